/*
 * Lets the user pick the two line patterns and the time zone of a time/date element. The sample
 * element holds the edited state: the lists, the customize dialog and the zone dialog write into
 * it, and WriteElement reads it back. A row number in either list is an index into fPatterns, so a
 * pattern added there must be followed by FillLists, which rebuilds both lists and selects the
 * rows that match the sample. While fFilling is set, row changes made by code are not taken for
 * the user's choice.
 */
#include "editor/dialogs/timedspdialog.h"

#include "editor/modaldialog.h"
#include "editor/dialogs/custlinedlg.h"
#include "editor/dialogs/edtzdlg.h"
#include "editor/elementeditors.h"
#include "platform/clock.h"
#include "storage/dispdataitem.h"
#include "surface/timedatedisplay.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>

namespace zp {

const QStringList &TTimeDspDialog::StandardPatterns()
{
    // Built once and shared; the constructor copies it into fPatterns, so patterns added later
    // belong to that one dialog. The 21 entries take rows 0 to 20, and the first added pattern
    // gets row 21.
    static const QStringList patterns = {
        QString(),
        QStringLiteral("h:mm AM/PM"),
        QStringLiteral("hh:mm AM/PM"),
        QStringLiteral("h:mm"),
        QStringLiteral("hh:mm"),
        QStringLiteral("m/dd/yy"),
        QStringLiteral("mm/dd/yy"),
        QStringLiteral("m/dd/yyyy"),
        QStringLiteral("mm/dd/yyyy"),
        QStringLiteral("dddd, mmmm d, yyyy"),
        QStringLiteral("dddd, mmmm dd, yyyy"),
        QStringLiteral("d mmmm, yyyy"),
        QStringLiteral("dd mmmm, yyyy"),
        QStringLiteral("mmmm d, yyyy"),
        QStringLiteral("mmmm dd, yyyy"),
        QStringLiteral("d-mmm-yy"),
        QStringLiteral("dd-mmm-yy"),
        QStringLiteral("d/m/yy"),
        QStringLiteral("dd/mm/yy"),
        QStringLiteral("d/m/yyyy"),
        QStringLiteral("dd/mm/yyyy"),
    };
    return patterns;
}

QString TTimeDspDialog::EntryText(const QString &pattern, const QDateTime &now)
{
    if (pattern.isEmpty())
        return QStringLiteral("blank");
    // The pattern in brackets tells apart entries whose times look alike, as "h:mm" and "hh:mm" do
    // at an hour of two digits.
    return FormatDateTimePattern(pattern, now, TDateTimeFormatSettings::Default()) + QStringLiteral("   ( ") + pattern +
           QStringLiteral(" )");
}

TTimeDspDialog::TTimeDspDialog(QWidget *parent)
    : TFormatDialog(parent), fPatterns(StandardPatterns())
{
    setObjectName(QStringLiteral("TimeDspDialog"));
    setWindowTitle(QStringLiteral("Time Display Edit"));
    // The cast holds because the object handed over on this same line is a TTimeDateDisplay.
    fSample = static_cast<TTimeDateDisplay *>(SetSample(std::make_unique<TTimeDateDisplay>()));
    fSample->SetBootCount(TCustLineDlg::BootCountText());

    QMenu *advanced = AddMenu(QStringLiteral("&Advanced"));
    QAction *zone = advanced->addAction(QStringLiteral("&Time Zone"));
    zone->setObjectName(QStringLiteral("TimeZoneAction"));
    connect(zone, &QAction::triggered, this, &TTimeDspDialog::EditTimeZone);

    fFirstList = new QListWidget(this);
    fFirstList->setObjectName(QStringLiteral("FirstLineList"));
    fSecondList = new QListWidget(this);
    fSecondList->setObjectName(QStringLiteral("SecondLineList"));
    fFirstCustomize = new QPushButton(QStringLiteral("Customize"), this);
    fFirstCustomize->setObjectName(QStringLiteral("FirstCustomize"));
    fSecondCustomize = new QPushButton(QStringLiteral("Customize"), this);
    fSecondCustomize->setObjectName(QStringLiteral("SecondCustomize"));
    for (QListWidget *list : {fFirstList, fSecondList}) {
        list->setMinimumHeight(list->fontMetrics().height() * 8);
    }

    auto *lines = new QGridLayout;
    auto *firstLabel = new QLabel(QStringLiteral("First line:"), this);
    firstLabel->setBuddy(fFirstList);
    auto *secondLabel = new QLabel(QStringLiteral("Second Line:"), this);
    secondLabel->setBuddy(fSecondList);
    lines->addWidget(firstLabel, 0, 0);
    lines->addWidget(secondLabel, 0, 1);
    lines->addWidget(fFirstList, 1, 0);
    lines->addWidget(fSecondList, 1, 1);
    lines->addWidget(fFirstCustomize, 2, 0, Qt::AlignLeft);
    lines->addWidget(fSecondCustomize, 2, 1, Qt::AlignLeft);

    Body()->addLayout(lines);
    setTabOrder(fFirstList, fFirstCustomize);
    setTabOrder(fFirstCustomize, fSecondList);
    setTabOrder(fSecondList, fSecondCustomize);

    // currentRowChanged is also emitted when code moves the row, not just on a click, so
    // LineChosen has to check fFilling.
    connect(fFirstList, &QListWidget::currentRowChanged, this, [this] { LineChosen(true); });
    connect(fSecondList, &QListWidget::currentRowChanged, this, [this] { LineChosen(false); });
    connect(fFirstCustomize, &QPushButton::clicked, this, &TTimeDspDialog::CustomizeFirstLine);
    connect(fSecondCustomize, &QPushButton::clicked, this, &TTimeDspDialog::CustomizeSecondLine);
    FillLists();
}

TTimeDspDialog::~TTimeDspDialog() = default;

// The sample must have its formats and fPatterns must contain them before FillLists runs;
// otherwise the search for the sample's pattern finds no row and the list shows no selection.
void TTimeDspDialog::ReadElement(const TTimeDateDisplay &element)
{
    ReadCommon(element);
    fSample->SetBootCount(TCustLineDlg::BootCountText());
    fSample->SetTimeZoneInfo(element.TimeZoneInfo());
    fSample->SetFirstLineFormat(element.FirstLineFormat());
    fSample->SetSecondLineFormat(element.SecondLineFormat());
    AddPattern(element.FirstLineFormat());
    AddPattern(element.SecondLineFormat());
    FillLists();
}

// The patterns come from the sample and not from the list rows, so a line with no row selected
// still keeps its pattern.
void TTimeDspDialog::WriteElement(TTimeDateDisplay &element) const
{
    const TDispDataItem item = Item();
    element.SetDispData(&item);
    element.SetTimeZoneInfo(fSample->TimeZoneInfo());
    element.SetFirstLineFormat(fSample->FirstLineFormat());
    element.SetSecondLineFormat(fSample->SecondLineFormat());
}

// The comparison is exact and respects case. Keeping duplicates out gives a pattern one row, and
// appending at the end leaves the existing row numbers valid.
void TTimeDspDialog::AddPattern(const QString &pattern)
{
    if (!fPatterns.contains(pattern))
        fPatterns.append(pattern);
}

void TTimeDspDialog::FillLists()
{
    // Read once, so that the entries of both lists show the same moment.
    const QDateTime now = clock().now();
    // Clearing a list resets its current row; without the flag LineChosen would see row -1 and
    // write an empty pattern into the sample.
    fFilling = true;
    for (QListWidget *list : {fFirstList, fSecondList}) {
        list->clear();
        int widest = 0;
        for (const QString &pattern : fPatterns) {
            const QString entry = EntryText(pattern, now);
            list->addItem(entry);
            widest = std::max(widest, list->fontMetrics().horizontalAdvance(entry));
        }
        // Wide enough for every entry, up to a limit that keeps the dialog
        // on an 800 pixel screen.
        const int chrome = 2 * list->frameWidth() + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 12;
        // With a widest entry of 300 and chrome of 31 the minimum is 331; an entry of 400 is held
        // at 360 and may need scrolling. The layout can still make the list wider.
        list->setMinimumWidth(std::min(widest + chrome, 360));
    }
    // The flag is a plain bool and does not nest: SelectPatterns sets it again and clears it at
    // its own end.
    fFilling = false;
    SelectPatterns();
}

// Derives both selections from the sample. indexOf gives -1 for a pattern that is not in the list,
// and setCurrentRow(-1) then leaves no row selected.
void TTimeDspDialog::SelectPatterns()
{
    fFilling = true;
    fFirstList->setCurrentRow(int(fPatterns.indexOf(fSample->FirstLineFormat())));
    fSecondList->setCurrentRow(int(fPatterns.indexOf(fSample->SecondLineFormat())));
    fFilling = false;
}

void TTimeDspDialog::LineChosen(bool firstLine)
{
    if (fFilling)
        return;
    QListWidget *list = firstLine ? fFirstList : fSecondList;
    const int row = list->currentRow();
    // No current row, or one beyond fPatterns, counts as the empty pattern.
    const QString pattern = row >= 0 && row < fPatterns.size() ? fPatterns[row] : QString();
    if (firstLine)
        fSample->SetFirstLineFormat(pattern);
    else
        fSample->SetSecondLineFormat(pattern);
}

// Starts from the line's present pattern and changes nothing on Cancel. The sample is set before
// FillLists, since the rebuilt list finds its row from the sample; a pattern that was already
// listed is just selected again.
void TTimeDspDialog::Customize(bool firstLine)
{
    TCustLineDlg dialog(this);
    dialog.SetMask(firstLine ? fSample->FirstLineFormat() : fSample->SecondLineFormat());
    if (!DialogAccepted(dialog))
        return;
    const QString pattern = dialog.Mask();
    if (firstLine)
        fSample->SetFirstLineFormat(pattern);
    else
        fSample->SetSecondLineFormat(pattern);
    AddPattern(pattern);
    FillLists();
}

void TTimeDspDialog::CustomizeFirstLine() { Customize(true); }

void TTimeDspDialog::CustomizeSecondLine() { Customize(false); }

// Only the sample changes. The list entries are laid out from clock().now(), not from the sample's
// zone, so they need no refill.
void TTimeDspDialog::EditTimeZone()
{
    TEdTzDlg dialog(this);
    dialog.SetTimeZone(fSample->TimeZoneInfo());
    if (DialogAccepted(dialog))
        fSample->SetTimeZoneInfo(dialog.TimeZone());
}

// Rebuilding the lists loses no choice, because the rows are selected again from the sample.
void TTimeDspDialog::Activated()
{
    fSample->SetTime(clock().now());
    FillLists();
}

// Opening the dialog can bring both events and so run Activated twice; the second run just lays
// out the same patterns again.
bool TTimeDspDialog::event(QEvent *e)
{
    // Shown or back from a sub-dialog: the times shown are the current ones.
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)
        Activated();
    return QDialog::event(e);
}

bool EditTimeDisplay(TEditRequest &request) { return EditWithFormatDialog<TTimeDspDialog, TTimeDateDisplay>(request); }

} // namespace zp
