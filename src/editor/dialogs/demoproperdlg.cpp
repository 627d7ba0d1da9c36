/*
 * Turns a design's demo settings into slider positions and text, and back into settings when the
 * user is done. The constructor maps each stored time to a position and Result() applies the
 * inverse formula, so the two sets of formulas have to change together. Sliders whose right end
 * means faster or more often run backwards against the stored time. The floor and message lists
 * stay text throughout; accept() asks about unknown floors but refuses bad message numbers
 * outright. The panel is held by reference and only read, so it has to outlive the dialog, and the
 * caller has to store what Result() returns.
 */
#include "editor/dialogs/demoproperdlg.h"

#include "demo/demodataprocess.h"
#include "editor/widgets/sliderwithlabel.h"
#include "editor/widgets/widgethint.h"
#include "platform/userinterface.h"
#include "storage/floornames.h"
#include "surface/masterpanel.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace zp {

namespace {

// Dividing by 10.0 keeps the fraction, and one decimal is printed even for whole values: 25 gives
// "2.5" and 30 gives "3.0".
QString tenths(int value) { return QString::number(value / 10.0, 'f', 1); }

// The keys of a floor text read as a stop sequence (repeats allowed).
std::vector<TAsciiToScan::TEntry> sequenceEntries(const QString &text)
{
    TAsciiToScan list;
    list.SetAllowRepeats(true);
    list.SetTransString(text);
    return list.Entries();
}

} // namespace

QStringList FloorsNotInDesign(const QString &validFloors, const TMasterPanel &panel)
{
    return FloorsNotIn(validFloors, panel.FloorNames(), 0);
}

// Text that is not a whole number is reported just like a number out of range: the entries 5, 64
// and abc give back 64 and abc.
QStringList PrioritiesOutOfRange(const QString &validMessages)
{
    QStringList bad;
    for (const TAsciiToScan::TEntry &e : sequenceEntries(validMessages)) {
        bool ok = false;
        const int n = e.Floor.trimmed().toInt(&ok);
        if (!ok || n < 1 || n > 63)
            bad << e.Floor.trimmed();
    }
    return bad;
}

// One message names all the bad entries together, so the user can correct them in one go.
bool CheckPriorityList(const QString &validMessages)
{
    const QStringList bad = PrioritiesOutOfRange(validMessages);
    if (bad.isEmpty())
        return true;
    showMessage(QStringLiteral("Only Priority messages 1 - 63 are possible: ") + bad.join(QStringLiteral(", ")),
                TMsgKind::mkError);
    return false;
}

TDemoProperDlg::TDemoProperDlg(const TMasterPanel &panel, QWidget *parent) : QDialog(parent), fPanel(panel)
{
    setObjectName(QStringLiteral("DemoProperDlg"));
    setWindowTitle(QStringLiteral("Demo Properties"));
    const TDemoSettings &s = panel.DemoSettings();
    // The minimum travel is stored in floors, but its slider works in percent of this range.
    const int range = scanRange();

    auto seconds = [](int v) { return tenths(v) + QStringLiteral(" seconds"); };
    // Subtracting from 103 maps the range 3 to 100 onto itself in reverse: position 3 reads 10.0
    // seconds and position 100 reads 0.3 seconds.
    auto reversedSeconds = [](int v) { return tenths(103 - v) + QStringLiteral(" seconds"); };
    fSpeed = new TSliderWithLabel(3, 100, QStringLiteral("Slow"), QStringLiteral("Fast"), reversedSeconds, this);
    fAcDc = new TSliderWithLabel(3, 100, QStringLiteral("Slow"), QStringLiteral("Fast"), reversedSeconds, this);
    fStop = new TSliderWithLabel(5, 300, QStringLiteral("0.5 Sec"), QStringLiteral("30 Seconds"), seconds, this);
    fMinRun = new TSliderWithLabel(1, 100, QStringLiteral("Small"), QStringLiteral("Large"),
                                   [range](int v) {
                                       // Rounds down: with a range of 20, position 14 gives 280 /
                                       // 100 = 2 floors. Position 4 gives 0, which reads as 1
                                       // floor because Result() raises it to 1.
                                       const int floors = range * v / 100;
                                       return floors == 0 ? QStringLiteral("1 Floor")
                                                          : QString::number(floors) + QStringLiteral(" Floors");
                                   },
                                   this);
    fFrequency = new TSliderWithLabel(1, 101, QStringLiteral("Never"), QStringLiteral("Often"),
                                      [](int v) {
                                          // (102 - v) tenths of a minute; the far left means never
                                          if (102 - v >= 101)
                                              return QStringLiteral("Never");
                                          // Position 2 reads 10.0 minutes and position 101, the
                                          // far right, reads 0.1 minutes.
                                          return tenths(102 - v) + QStringLiteral(" minutes");
                                      },
                                      this);
    fDuration = new TSliderWithLabel(10, 300, QStringLiteral("1 Second"), QStringLiteral("30 Seconds"), seconds, this);

    // Integer division as the settings were computed, so reopening shows
    // the same positions.
    fSpeed->SetStartPosition(103 - s.FloorRunTime / 100);
    // A stored 2500 opens at 103 - 25 = 78. So does 2550, as the division drops the remainder.
    fAcDc->SetStartPosition(103 - s.FloorAcDcTime / 100);
    fStop->SetStartPosition(s.FloorStopTime / 100);
    // 3 floors of a range of 20 open at 15 percent. A range of zero would divide by zero, so the
    // slider then opens at its lowest position.
    fMinRun->SetStartPosition(range > 0 ? s.MinFloorRun * 100 / range : 1);
    fFrequency->SetStartPosition(102 - s.PriorityOffTime / 6000);
    fDuration->SetStartPosition(s.PriorityOnTime / 100);

    fValidFloors = new QLineEdit(s.ValidFloors, this);
    SetWidgetHint(fValidFloors, QStringLiteral("Scan Slots|Seperate each number by a comma or - for a run."));
    fAllFloors = new QPushButton(QStringLiteral("All Floors"), this);
    // Push buttons in a dialog are auto-default unless told otherwise, so Enter could press this
    // one and overwrite the typed floor list.
    fAllFloors->setAutoDefault(false);
    connect(fAllFloors, &QPushButton::clicked, this,
            [this]() { fValidFloors->setText(fPanel.FloorNames().GetFloorStr(0)); });
    auto *floorsRow = new QHBoxLayout;
    floorsRow->addWidget(fValidFloors, 1);
    floorsRow->addWidget(fAllFloors);

    fValidMessages = new QLineEdit(s.ValidMessages, this);
    SetWidgetHint(fValidMessages, QStringLiteral("Message Numbers|Seperate each number by a comma or - for a run."));

    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->addRow(QStringLiteral("Elevator Speed"), fSpeed);
    form->addRow(QStringLiteral("Acceleration/Deacceleration"), fAcDc);
    form->addRow(QStringLiteral("Time at a Floor"), fStop);
    form->addRow(QStringLiteral("Minimum Floor Travel"), fMinRun);
    form->addRow(QStringLiteral("Frequency of Priority Messages"), fFrequency);
    form->addRow(QStringLiteral("Priority Message Duration"), fDuration);
    form->addRow(QStringLiteral("Valid Floors to\nStop At:"), floorsRow);
    form->addRow(QStringLiteral("Valid Priority Messages:"), fValidMessages);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(buttons);
}

// The distance between the end slots, not their count: slots 1 to 21 give 20. The constructor and
// Result() both scale by it.
int TDemoProperDlg::scanRange() const { return fPanel.MaxScanSlot() - fPanel.MinScanSlot(); }

void TDemoProperDlg::accept()
{
    // This check is only a warning: OK in the message carries on to the next check, any other
    // answer leaves the dialog open with its text intact.
    const QStringList missing = FloorsNotInDesign(fValidFloors->text(), fPanel);
    if (!missing.isEmpty() &&
        showMessage(QStringLiteral("Following Valid to Stop at floors are not in design: \n") +
                        missing.join(QStringLiteral(", ")),
                    TMsgKind::mkWarning, TMsgButtons::mbOKCancel) != TMsgResult::mrOK)
        return;
    if (!CheckPriorityList(fValidMessages->text()))
        return;
    QDialog::accept();
}

TDemoSettings TDemoProperDlg::Result() const
{
    // Starting from a copy carries over whatever the dialog has no control for.
    TDemoSettings s = fPanel.DemoSettings();
    // A slider left where it opened keeps the stored value: its steps are
    // coarser than the values a layout may hold, so reading it back would
    // round them down a little on every OK.
    auto take = [](const TSliderWithLabel *slider, int &setting, int value) {
        if (slider->Moved())
            setting = value;
    };
    // Position 78 gives (103 - 78) * 100 = 2500 again.
    take(fSpeed, s.FloorRunTime, (103 - fSpeed->Position()) * 100);
    take(fAcDc, s.FloorAcDcTime, (103 - fAcDc->Position()) * 100);
    take(fStop, s.FloorStopTime, fStop->Position() * 100);
    // The lower bound of 1 matters for short ranges and low positions: range 20 at position 4
    // works out as 0 floors.
    take(fMinRun, s.MinFloorRun, std::max(1, scanRange() * fMinRun->Position() / 100));
    // "Never" has no flag of its own: position 1 stores 101 * 6000 = 606000, which opens at
    // position 1 again.
    take(fFrequency, s.PriorityOffTime, (102 - fFrequency->Position()) * 6000);
    take(fDuration, s.PriorityOnTime, fDuration->Position() * 100);
    s.ValidFloors = fValidFloors->text();
    s.ValidMessages = fValidMessages->text();
    return s;
}

} // namespace zp
