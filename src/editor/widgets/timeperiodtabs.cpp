/*
 * Edits the four periods of one message through a single set of controls that is refilled when the
 * tab or message changes. showPeriod copies a record into the controls, ShownPeriod reads them
 * back, and StorePeriod writes the result to record 4 * message + tab. ShowMessage and tabChanged
 * store first, while fMessage and fShownTab still name the old period, and only then move on.
 * Dates and times go through TCheckedDateTimeEdit, which keeps a value behind its unchecked box
 * and reports -1 for it.
 */
#include "editor/widgets/timeperiodtabs.h"

#include "platform/clock.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace zp {

namespace {

// 23:59 as seconds since midnight (86340), the last minute an HH:mm field can show.
constexpr int kEndOfDay = 23 * 3600 + 59 * 60;

// The locale's short date, always with a four-digit year.
QString dateFormat()
{
    QString f = QLocale().dateFormat(QLocale::ShortFormat);
    // "dd.MM.yy" becomes "dd.MM.yyyy". The check is needed because replacing inside "yyyy" would
    // double it to eight letters.
    if (!f.contains(QLatin1String("yyyy"))) f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return f;
}

// The index is the day's bit in ActiveDays: Sundays are bit 0, Saturdays bit 6.
const char *const kDayNames[7] = {"Sundays", "Mondays", "Tuesdays", "Wednesdays", "Thursdays", "Fridays", "Saturdays"};

} // namespace

// ---------------------------------------------------------------------------

TCheckedDateTimeEdit::TCheckedDateTimeEdit(TKind kind, QWidget *parent) : QWidget(parent), fKind(kind)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    fCheck = new QCheckBox(this);
    row->addWidget(fCheck);
    // Unchecked, a blank disabled field stands in for the editor.
    auto *stack = new QStackedWidget(this);
    QAbstractSpinBox *editor;
    if (kind == kDate) {
        fDate = new QDateEdit(stack);
        fDate->setDisplayFormat(dateFormat());
        fDate->setCalendarPopup(true);
        // Day number 0 is the earliest date on offer, since negative values mean unchecked here.
        fDate->setDateRange(DayNumberToDate(0), DayNumberToDate(DateToDayNumber(QDate(3999, 12, 31))));
        editor = fDate;
        connect(fDate, &QDateEdit::dateChanged, this, [this](QDate d) {
            fKeptDate = d;
            emit changed();
        });
    } else {
        fTime = new QTimeEdit(stack);
        fTime->setDisplayFormat(QStringLiteral("HH:mm"));
        editor = fTime;
        connect(fTime, &QTimeEdit::timeChanged, this, [this](QTime t) {
            // Value() answers from the kept fields, not from the editor, so each edit must be
            // copied: 08:30 is kept as 30600.
            fKeptSeconds = t.msecsSinceStartOfDay() / 1000;
            emit changed();
        });
    }
    auto *blank = new QLineEdit(stack);
    blank->setEnabled(false);
    // The order fixes the page indexes used below: 0 is the editor, 1 the blank field.
    stack->addWidget(editor);
    stack->addWidget(blank);
    row->addWidget(stack, 1);
    // The check box takes the focus because the editor may be the hidden page.
    setFocusProxy(fCheck);
    fKeptDate = clock().now().date();
    connect(fCheck, &QCheckBox::toggled, this, [this, stack] {
        stack->setCurrentIndex(fCheck->isChecked() ? 0 : 1);
        emit changed();
    });
    // The box starts unchecked, so toggled has not fired and the blank page must be chosen by
    // hand.
    stack->setCurrentIndex(1);
    showState();
}

QWidget *TCheckedDateTimeEdit::Editor() const
{
    return fKind == kDate ? static_cast<QWidget *>(fDate) : fTime;
}

bool TCheckedDateTimeEdit::IsChecked() const { return fCheck->isChecked(); }

void TCheckedDateTimeEdit::SetChecked(bool value) { fCheck->setChecked(value); }

std::int32_t TCheckedDateTimeEdit::Value() const
{
    if (!fCheck->isChecked()) return -1;
    return fKind == kDate ? DateToDayNumber(fKeptDate) : fKeptSeconds;
}

void TCheckedDateTimeEdit::SetValue(std::int32_t value, std::int32_t proposal)
{
    // SetValue(-1, 28800) keeps 08:00 but unchecks the box; checking it later shows 08:00 and
    // Value() then gives 28800.
    const std::int32_t shown = value >= 0 ? value : proposal;
    if (fKind == kDate) {
        const QDate d = DayNumberToDate(shown);
        // A number that gives no valid date falls back to today, and a time outside the day to
        // midnight.
        fKeptDate = d.isValid() ? d : clock().now().date();
    } else {
        fKeptSeconds = shown >= 0 && shown < 86400 ? shown : 0;
    }
    // Runs before the check box changes, so a listener to changed() already reads the new value.
    // The editor's own signals are blocked meanwhile; changed() goes out only if the check state
    // flips.
    showState();
    fCheck->setChecked(value >= 0);
}

void TCheckedDateTimeEdit::showState()
{
    // Only one of the two editors exists; QSignalBlocker accepts the null pointer of the other.
    const QSignalBlocker b1(fDate), b2(fTime);
    if (fDate) fDate->setDate(fKeptDate);
    if (fTime) fTime->setTime(QTime(0, 0).addSecs(fKeptSeconds));
}

// ---------------------------------------------------------------------------

TTimePeriodTabs::TTimePeriodTabs(QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    fTabs = new QTabBar(this);
    for (int k = 1; k <= 4; ++k) fTabs->addTab(tr("Time Period %1").arg(k));
    fTabs->setExpanding(false);
    outer->addWidget(fTabs);

    auto *page = new QFrame(this);
    page->setFrameShape(QFrame::StyledPanel);
    outer->addWidget(page);
    auto *grid = new QGridLayout(page);

    // Puts the label in col and its control in col + 1, so the pairs start at columns 0 and 2.
    auto labelled = [&](const QString &text, QWidget *w, int row, int col) {
        auto *l = new QLabel(text, page);
        l->setBuddy(w);
        grid->addWidget(l, row, col);
        grid->addWidget(w, row, col + 1);
    };
    fStartDate = new TCheckedDateTimeEdit(TCheckedDateTimeEdit::kDate, page);
    fStartTime = new TCheckedDateTimeEdit(TCheckedDateTimeEdit::kTime, page);
    fEndDate = new TCheckedDateTimeEdit(TCheckedDateTimeEdit::kDate, page);
    fEndTime = new TCheckedDateTimeEdit(TCheckedDateTimeEdit::kTime, page);
    labelled(tr("Start Date:"), fStartDate, 0, 0);
    labelled(tr("Start Time:"), fStartTime, 0, 2);
    labelled(tr("End Date:"), fEndDate, 1, 0);
    labelled(tr("End Time:"), fEndTime, 1, 2);

    fDuration = new QSpinBox(page);
    // The upper limit is what the 16-bit DisplayFor can hold; ShownPeriod casts without a check.
    fDuration->setRange(0, 65535);
    labelled(tr("Duration:"), fDuration, 2, 0);
    auto *dirs = new QHBoxLayout;
    fValidUp = new QCheckBox(tr("Valid Up:"), page);
    fValidDown = new QCheckBox(tr("Valid Down:"), page);
    dirs->addWidget(fValidUp);
    dirs->addWidget(fValidDown);
    dirs->addStretch(1);
    grid->addLayout(dirs, 2, 2, 1, 2);

    auto *days = new QGridLayout;
    for (int d = 0; d < 7; ++d) {
        fDays[d] = new QCheckBox(tr(kDayNames[d]), page);
        // Four days to a row: Friday (5) goes to row 1, column 1.
        days->addWidget(fDays[d], d / 4, d % 4);
    }
    grid->addLayout(days, 3, 0, 1, 4);

    auto *buttons = new QHBoxLayout;
    fSetAsValid = new QPushButton(tr("Set As Valid"), page);
    fClear = new QPushButton(tr("Clear Period"), page);
    buttons->addStretch(1);
    buttons->addWidget(fSetAsValid);
    buttons->addWidget(fClear);
    grid->addLayout(buttons, 4, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    fMenu = new QMenu(this);
    fMenu->addAction(tr("Always Valid Time Period"), this, &TTimePeriodTabs::SetAsValid);
    fMenu->addAction(tr("Clear Time Period"), this, &TTimePeriodTabs::ClearPeriod);
    page->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal's position is relative to page, while popup() wants screen coordinates.
    connect(page, &QWidget::customContextMenuRequested, this,
            [this, page](const QPoint &at) { fMenu->popup(page->mapToGlobal(at)); });

    connect(fSetAsValid, &QPushButton::clicked, this, &TTimePeriodTabs::SetAsValid);
    connect(fClear, &QPushButton::clicked, this, &TTimePeriodTabs::ClearPeriod);
    connect(fTabs, &QTabBar::currentChanged, this, &TTimePeriodTabs::tabChanged);
    // Filling the controls in showPeriod also fires their signals; fShowing keeps those from being
    // reported as edits.
    auto edited = [this] {
        if (!fShowing) emit changed();
    };
    for (TCheckedDateTimeEdit *e : {fStartDate, fStartTime, fEndDate, fEndTime})
        connect(e, &TCheckedDateTimeEdit::changed, this, edited);
    connect(fDuration, &QSpinBox::valueChanged, this, edited);
    for (QCheckBox *c : {fValidUp, fValidDown}) connect(c, &QCheckBox::toggled, this, edited);
    for (QCheckBox *c : fDays) connect(c, &QCheckBox::toggled, this, edited);

    setEnabled(false);
}

void TTimePeriodTabs::SetPeriods(TTimePeriodCollection *periods)
{
    // The shown period is not stored here. Edits still in the controls reach the old collection
    // only if StorePeriod is called first.
    fPeriods = periods;
    fMessage = -1;
    setEnabled(false);
}

int TTimePeriodTabs::CurrentTab() const { return fTabs->currentIndex(); }

// The tab bar signals only a real change, so choosing the current tab again neither stores nor
// reloads.
void TTimePeriodTabs::SetCurrentTab(int tab) { fTabs->setCurrentIndex(tab); }

void TTimePeriodTabs::ShowMessage(int m)
{
    // Must come before fMessage changes, or the old controls would be written into the new
    // message's record.
    StorePeriod();
    fMessage = m;
    // With a negative m the controls keep their old contents but are disabled, and StorePeriod
    // writes nothing.
    setEnabled(fPeriods && m >= 0);
    if (fPeriods && m >= 0) showPeriod(fPeriods->GetTimePeriod(4 * m + fShownTab));
}

void TTimePeriodTabs::tabChanged(int tab)
{
    // The tab bar already reports the new tab at this point; fShownTab still names the period to
    // store.
    StorePeriod();
    fShownTab = tab;
    if (fPeriods && fMessage >= 0) showPeriod(fPeriods->GetTimePeriod(4 * fMessage + tab));
}

void TTimePeriodTabs::StorePeriod()
{
    if (!fPeriods || fMessage < 0) return;
    // Message 3 on the third tab (2) is record 14.
    const int index = 4 * fMessage + fShownTab;
    if (index >= fPeriods->RecCount()) return;
    fPeriods->SetTimePeriod(index, ShownPeriod());
    fPeriods->FindMaxRecordUsed();
}

TimePeriodRecord TTimePeriodTabs::ShownPeriod() const
{
    TimePeriodRecord r;
    r.StartDate = fStartDate->Value();
    r.StartTime = fStartTime->Value();
    r.EndDate = fEndDate->Value();
    r.EndTime = fEndTime->Value();
    // Starts from the bit without a check box, so a load and store leaves it unchanged. Monday and
    // Wednesday then add 0x02 and 0x08.
    r.ActiveDays = fOtherDays;
    for (int d = 0; d < 7; ++d)
        if (fDays[d]->isChecked()) r.ActiveDays |= std::uint8_t(1 << d);
    r.DisplayFor = std::uint16_t(fDuration->value());
    // With no message shown fMessage is -1, which the cast would turn into 255.
    r.TimeMessNum = std::uint8_t(std::max(fMessage, 0));
    // Up is the value 2 and down the value 1, so both together give 3; the remaining bits come
    // back as they were loaded.
    r.ValidDirection = std::uint8_t(fOtherDirections | (fValidUp->isChecked() ? 2 : 0) |
                                    (fValidDown->isChecked() ? 1 : 0));
    return r;
}

TimePeriodRecord TTimePeriodTabs::Proposal(const QDate &today)
{
    TimePeriodRecord r;
    r.StartDate = DateToDayNumber(today);
    r.StartTime = 8 * 3600;
    // addMonths stays within the shorter month: 31 January leads to the last day of February.
    r.EndDate = DateToDayNumber(today.addMonths(1));
    r.EndTime = 17 * 3600;
    return r;
}

void TTimePeriodTabs::showPeriod(const TimePeriodRecord &rec)
{
    fShowing = true;
    // The proposal matters only for fields that are -1 in rec; they stay unchecked and offer it
    // when checked.
    const TimePeriodRecord p = Proposal(clock().now().date());
    fStartDate->SetValue(rec.StartDate, p.StartDate);
    fStartTime->SetValue(rec.StartTime, p.StartTime);
    fEndDate->SetValue(rec.EndDate, p.EndDate);
    fEndTime->SetValue(rec.EndTime, p.EndTime);
    fDuration->setValue(rec.DisplayFor);
    fValidUp->setChecked(rec.ValidDirection & 2);
    fValidDown->setChecked(rec.ValidDirection & 1);
    // Bits 0 and 1 belong to the two check boxes; the others are set aside for ShownPeriod.
    fOtherDirections = rec.ValidDirection & ~3;
    // The shift binds tighter than &, so this tests bit d.
    for (int d = 0; d < 7; ++d) fDays[d]->setChecked(rec.ActiveDays >> d & 1);
    fOtherDays = rec.ActiveDays & 0x80;
    fShowing = false;
}

// Fills the controls only; the collection gets the period with the next StorePeriod. As r has no
// bits beyond those of the check boxes, the ones kept from the loaded record are dropped.
void TTimePeriodTabs::SetAsValid()
{
    const QDate today = clock().now().date();
    TimePeriodRecord r;
    r.StartDate = DateToDayNumber(today.addYears(-20));
    r.StartTime = 0;
    r.EndDate = DateToDayNumber(today.addYears(20));
    r.EndTime = kEndOfDay;
    // Bits 0 to 6, all seven days.
    r.ActiveDays = 0x7F;
    r.DisplayFor = 15;
    r.ValidDirection = 3;
    showPeriod(r);
    // showPeriod mutes the single controls, so the whole replacement is announced once here.
    emit changed();
}

void TTimePeriodTabs::ClearPeriod()
{
    showPeriod(TimePeriodRecord{});
    emit changed();
}

// Counts as an edit: changed() is emitted if the value differs. The spin box limits it to its
// range of 0 to 65535.
void TTimePeriodTabs::SetDuration(int seconds) { fDuration->setValue(seconds); }

} // namespace zp
