// The demo dialogs on a real main window: the sliders and their formulas,
// the OK checks, the multi-car sequences, the sample texts and the simulated
// clock, and that what they apply is a saved modification of the design.
#include "editortestutil.h"

#include "editor/dialogs/demoprmultidlg.h"
#include "editor/dialogs/demoproperdlg.h"
#include "editor/dialogs/sampdialog.h"
#include "editor/dialogs/simtdtdialog.h"
#include "editor/widgets/sliderwithlabel.h"
#include "storage/dispdataitem.h"
#include "surface/livedata.h"
#include "surface/messagedisplay.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTimer>

#include <functional>

namespace zp::test {
namespace {

// Opens the demo property, multi-car, sample text and simulated time dialogs on a design loaded
// from demo.zyn, operates their controls and presses the real OK button. The property dialogs read
// the panel's settings when constructed and hand their outcome back through Result(), so a dialog
// built directly leaves the panel alone until the test applies that result. Dialogs run through
// RunMenuItem go the whole way, and the panel, the modified flag and the saved file show the
// change. The tests on sample texts and simulated time also switch the form to view state, where
// the simulator feeds the displays.
class DemoDialogsTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        OpenForEditing(WriteLayout(QStringLiteral("demo.zyn")));
    }

    static void PressOk(QDialog &dialog)
    {
        auto *box = dialog.findChild<QDialogButtonBox *>();
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }
};

using TSliderOf = TSliderWithLabel *(TDemoProperDlg::*)() const;
using TSettingOf = int TDemoSettings::*;

TEST_F(DemoDialogsTest, SlidersStoreTheirSettingsAndLabelTheirValue)
{
    // Slots 0-31: a span of 31 floors for the minimum travel.
    Panel().SetMinScanSlot(0);
    Panel().SetMaxScanSlot(31);
    // Speed and AcDc store (103 - position) * 100 milliseconds, so 100 gives 300 and 48 gives
    // 5500. Stop and duration store position * 100. The minimum run is span * position / 100 in
    // whole numbers, at least 1: with 31 floors, 50 gives 15, and 1 would give 0 but is raised to
    // 1. Frequency stores (102 - position) * 6000, where position 1 gives 606000 and is labelled
    // as never.
    struct Case {
        TSliderOf slider;
        int position;
        TSettingOf setting;
        int stored;
        const char *label;
    } cases[] = {
        {&TDemoProperDlg::SpeedSlider, 100, &TDemoSettings::FloorRunTime, 300, "0.3 seconds"},
        {&TDemoProperDlg::SpeedSlider, 3, &TDemoSettings::FloorRunTime, 10000, "10.0 seconds"},
        {&TDemoProperDlg::AcDcSlider, 48, &TDemoSettings::FloorAcDcTime, 5500, "5.5 seconds"},
        {&TDemoProperDlg::StopSlider, 5, &TDemoSettings::FloorStopTime, 500, "0.5 seconds"},
        {&TDemoProperDlg::StopSlider, 300, &TDemoSettings::FloorStopTime, 30000, "30.0 seconds"},
        {&TDemoProperDlg::MinRunSlider, 1, &TDemoSettings::MinFloorRun, 1, "1 Floor"},
        {&TDemoProperDlg::MinRunSlider, 50, &TDemoSettings::MinFloorRun, 15, "15 Floors"},
        {&TDemoProperDlg::MinRunSlider, 100, &TDemoSettings::MinFloorRun, 31, "31 Floors"},
        {&TDemoProperDlg::FrequencySlider, 1, &TDemoSettings::PriorityOffTime, 606000, "Never"},
        {&TDemoProperDlg::FrequencySlider, 2, &TDemoSettings::PriorityOffTime, 600000, "10.0 minutes"},
        {&TDemoProperDlg::FrequencySlider, 101, &TDemoSettings::PriorityOffTime, 6000, "0.1 minutes"},
        {&TDemoProperDlg::DurationSlider, 10, &TDemoSettings::PriorityOnTime, 1000, "1.0 seconds"},
        {&TDemoProperDlg::DurationSlider, 255, &TDemoSettings::PriorityOnTime, 25500, "25.5 seconds"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.label << " at " << c.position);
        // A new dialog for each row keeps a slider moved in one row from counting as moved in the
        // next.
        TDemoProperDlg dialog(Panel(), form.get());
        TSliderWithLabel *slider = (dialog.*c.slider)();
        slider->Slider()->setFocus();
        // Moved as the user moves it: one key step away and the rest by value.
        const bool atMaximum = c.position == slider->Slider()->maximum();
        // The slider is set one step beside the target so that the key press makes the final move.
        // At the maximum there is no room above, so it starts one below and goes right; otherwise
        // it starts one above and goes left.
        slider->SetPosition(atMaximum ? c.position - 1 : c.position + 1);
        QTest::keyClick(slider->Slider(), atMaximum ? Qt::Key_Right : Qt::Key_Left);
        ASSERT_EQ(slider->Position(), c.position);
        EXPECT_EQ(slider->ValueText(), QLatin1String(c.label));
        PressOk(dialog);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // The member pointer picks the one setting this row is about, so a single loop can serve
        // all the sliders.
        EXPECT_EQ(dialog.Result().*c.setting, c.stored);
    }
}

TEST_F(DemoDialogsTest, OpeningPlacesTheSlidersByTheInverseFormulas)
{
    Panel().SetMinScanSlot(0);
    Panel().SetMaxScanSlot(31);
    TDemoSettings s = Panel().DemoSettings();
    s.FloorRunTime = 1550;     // 103 - 15
    s.FloorAcDcTime = 10000;   // 103 - 100
    s.FloorStopTime = 8050;    // 80
    // Whole-number division gives 9, one floor less than stored when turned back: 31 * 9 / 100 is
    // 2. That is why the label below reads 2 floors while the setting is 3.
    s.MinFloorRun = 3;         // 300 / 31
    s.PriorityOffTime = 606000; // 102 - 101
    // The remainder is dropped, not rounded: 4999 / 100 gives 49.
    s.PriorityOnTime = 4999;   // 49
    s.ValidFloors = QStringLiteral("L, 3 - 9");
    s.ValidMessages = QStringLiteral("2,5");
    Panel().SetDemoSettings(s);

    TDemoProperDlg dialog(Panel(), form.get());
    EXPECT_EQ(dialog.SpeedSlider()->Position(), 88);
    EXPECT_EQ(dialog.AcDcSlider()->Position(), 3);
    EXPECT_EQ(dialog.StopSlider()->Position(), 80);
    EXPECT_EQ(dialog.MinRunSlider()->Position(), 9);
    EXPECT_EQ(dialog.MinRunSlider()->ValueText(), QStringLiteral("2 Floors"));
    EXPECT_EQ(dialog.FrequencySlider()->Position(), 1);
    EXPECT_EQ(dialog.FrequencySlider()->ValueText(), QStringLiteral("Never"));
    EXPECT_EQ(dialog.DurationSlider()->Position(), 49);
    EXPECT_EQ(dialog.ValidFloorsEdit()->text(), s.ValidFloors);
    EXPECT_EQ(dialog.ValidMessagesEdit()->text(), s.ValidMessages);

    // "All Floors" fills in the design's floors.
    QTest::mouseClick(dialog.AllFloorsButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.ValidFloorsEdit()->text(), QStringLiteral("B, L, 1 - 31"));
}

TEST_F(DemoDialogsTest, OkChecksFloorsThenPrioritiesBeforeStoring)
{
    const QString floorsWarning = QStringLiteral("Following Valid to Stop at floors are not in design: \n");
    const QString priorityError = QStringLiteral("Only Priority messages 1 - 63 are possible: ");
    // The floor check comes first and can be overridden with OK; Cancel ends the attempt before
    // the priorities are looked at, so row 1 has one text. The priority check is final, as row 4
    // shows: its floor warning is accepted, and message 0 still blocks the OK. An unknown floor is
    // listed once even if typed twice, like 40 in row 1, and 63 is the highest priority accepted.
    struct Case {
        const char *floors;
        const char *messages;
        TMsgResult answer; // to the floor warning
        bool stored;
        QStringList texts;
    } cases[] = {
        {"L, 5, 40, ZZ, 40", "1-3", TMsgResult::mrCancel, false, {floorsWarning + "40, ZZ"}},
        {"L, 5, 40", "1-3", TMsgResult::mrOK, true, {floorsWarning + "40"}},
        {"B, L, 1 - 31", "1-70", TMsgResult::mrOK, false, {priorityError + "64, 65, 66, 67, 68, 69, 70"}},
        {"99", "0,7", TMsgResult::mrOK, false, {floorsWarning + "99", priorityError + "0"}},
        {"L, 1-3, 3, 2", "1-63", TMsgResult::mrOK, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.floors << " / " << c.messages);
        // Each row starts from the same known lists, L and 1, so a refused dialog that had written
        // to the panel would be noticed.
        TDemoSettings before = Panel().DemoSettings();
        before.ValidFloors = QStringLiteral("L");
        before.ValidMessages = QStringLiteral("1");
        Panel().SetDemoSettings(before);
        ui.messages.clear();
        // A row without a floor warning may leave its answer in the queue, and that answer must
        // not reach the next row's warning.
        ui.answers.clear();
        ui.answers.enqueue(c.answer);

        TDemoProperDlg dialog(Panel(), form.get());
        dialog.show();
        // Position 100 stands for 300 milliseconds. It shows whether the timings are stored or
        // held back together with the texts.
        dialog.SpeedSlider()->SetPosition(100);
        dialog.ValidFloorsEdit()->setText(QLatin1String(c.floors));
        dialog.ValidMessagesEdit()->setText(QLatin1String(c.messages));
        PressOk(dialog);

        QStringList texts;
        for (const RecordedMessage &m : ui.messages)
            texts << m.text;
        EXPECT_EQ(texts, c.texts);
        if (!ui.messages.isEmpty() && ui.messages.first().text.startsWith(floorsWarning)) {
            EXPECT_EQ(ui.messages.first().kind, TMsgKind::mkWarning);
            EXPECT_EQ(ui.messages.first().buttons, TMsgButtons::mbOKCancel);
        }
        // A refused OK leaves the dialog open so that the entries can be corrected.
        EXPECT_EQ(dialog.isVisible(), !c.stored);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.stored);
        // An accepted dialog is judged by its result, since nothing applies it to the panel here.
        // A refused one is judged by the panel, which must still hold the values set at the start
        // of the row.
        const TDemoSettings after = c.stored ? dialog.Result() : Panel().DemoSettings();
        EXPECT_EQ(after.ValidFloors, c.stored ? QLatin1String(c.floors) : QStringLiteral("L"));
        EXPECT_EQ(after.ValidMessages, c.stored ? QLatin1String(c.messages) : QStringLiteral("1"));
        EXPECT_EQ(after.FloorRunTime, c.stored ? 300 : before.FloorRunTime);
    }
}

TEST_F(DemoDialogsTest, OkWithoutMovingASliderKeepsEveryTimingAsStored)
{
    // Values between the sliders' steps, as a layout may hold them.
    Panel().SetMinScanSlot(0);
    Panel().SetMaxScanSlot(31);
    TDemoSettings s = Panel().DemoSettings();
    // None of these values survives a trip through its slider. For example, 2550 opens at 103 - 25
    // = 78, which would store 2500, and 100001 opens at 102 - 16 = 86, which would store 96000. OK
    // must therefore leave the setting of an unmoved slider as it was.
    s.FloorRunTime = 2550;
    s.FloorAcDcTime = 1234;
    s.FloorStopTime = 777;
    s.MinFloorRun = 7;
    s.PriorityOffTime = 100001;
    s.PriorityOnTime = 4321;
    Panel().SetDemoSettings(s);
    // Repeating the round shows losses that add up. If the minimum run were written back from its
    // slider, 7 would open at 22 and become 6, then open at 19 and become 5, and then open at 16
    // and become 4.
    for (int round = 0; round < 3; ++round) {
        RunMenuItem("DemoProperties1", [&](QDialog &d) { PressOk(d); });
        const TDemoSettings &after = Panel().DemoSettings();
        EXPECT_EQ(after.FloorRunTime, 2550) << round;
        EXPECT_EQ(after.FloorAcDcTime, 1234) << round;
        EXPECT_EQ(after.FloorStopTime, 777) << round;
        EXPECT_EQ(after.MinFloorRun, 7) << round;
        EXPECT_EQ(after.PriorityOffTime, 100001) << round;
        EXPECT_EQ(after.PriorityOnTime, 4321) << round;
    }
    // A slider moved and put back where it opened is not moved either; one
    // moved elsewhere stores its own value.
    RunMenuItem("DemoProperties1", [&](QDialog &d) {
        auto &dialog = static_cast<TDemoProperDlg &>(d);
        QSlider *speed = dialog.SpeedSlider()->Slider();
        speed->setFocus();
        // One step right and one left take the slider from 78 to 79 and back, so what counts is
        // the position at OK compared with the one at opening, not whether it was touched.
        QTest::keyClick(speed, Qt::Key_Right);
        QTest::keyClick(speed, Qt::Key_Left);
        QSlider *minRun = dialog.MinRunSlider()->Slider();
        minRun->setFocus();
        QTest::keyClick(minRun, Qt::Key_PageUp); // 22 -> 32
        PressOk(dialog);
    });
    EXPECT_EQ(Panel().DemoSettings().FloorRunTime, 2550);
    // The moved slider stores its formula value, 992 / 100 = 9 in whole numbers, in place of the
    // old 7.
    EXPECT_EQ(Panel().DemoSettings().MinFloorRun, 31 * 32 / 100);
}

TEST_F(DemoDialogsTest, MultiCarSequencesAreKeptPerCarAndJoined)
{
    TDemoSettings s = Panel().DemoSettings();
    s.MultiCar = true;
    // The sequences of all cars share this one string. Car 1 comes first without a marker, later
    // cars follow DCAR and a two-digit number, and four blanks separate the steps. Here car 1 has
    // 1 and 2, car 3 has L and 5, and car 2 has none.
    s.ValidFloors = QStringLiteral("1    2DCAR03L    5");
    Panel().SetDemoSettings(s);

    TDemoPrMultiDlg dialog(Panel(), form.get());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Demo Properties"));
    // The MultiCar setting on its own allows 8 cars; the multi-car live data type used in the next
    // test allows 24.
    EXPECT_EQ(dialog.CarNumber()->maximum(), 8);
    EXPECT_EQ(dialog.SequenceEdit()->toPlainText(), QStringLiteral("1\n2"));
    const QStringList modifiers = dialog.ModifierBox()->toPlainText().split(u'\n');
    EXPECT_EQ(modifiers.first(),
              QStringLiteral("A- Turn on Arrival Arrow for this floor in current direction - Travel Arrows will be off "));
    EXPECT_EQ(modifiers.last(), QStringLiteral("the list. "));
    EXPECT_TRUE(modifiers.contains(QStringLiteral("P- Show Priority message # the follows the P. ")));
    EXPECT_TRUE(dialog.ModifierBox()->isReadOnly());

    // Car 1 edited, Page Up to car 2 (empty), which gets its own sequence.
    dialog.SequenceEdit()->setPlainText(QStringLiteral("L\nA5\n10"));
    dialog.SequenceEdit()->setFocus();
    // Page Up in the text box moves to the next car. The text on screen has to be put away under
    // car 1 before car 2's is loaded, or the edit would be lost.
    QTest::keyClick(dialog.SequenceEdit(), Qt::Key_PageUp);
    EXPECT_EQ(dialog.CarNumber()->value(), 2);
    EXPECT_EQ(dialog.SequenceEdit()->toPlainText(), QString());
    dialog.SequenceEdit()->setPlainText(QStringLiteral("3\nT"));
    QTest::keyClick(dialog.SequenceEdit(), Qt::Key_PageUp);
    EXPECT_EQ(dialog.SequenceEdit()->toPlainText(), QStringLiteral("L\n5"));
    // The button adds a line to the sequence already there instead of replacing it.
    QTest::mouseClick(dialog.AllFloorsButton(), Qt::LeftButton);
    // Car 3 has no floor names of its own in this design: the slots.
    EXPECT_EQ(dialog.SequenceEdit()->toPlainText(), QStringLiteral("L\n5\n1 - 33"));
    dialog.SequenceEdit()->setPlainText(QStringLiteral("P4\nD7"));
    // The page keys work from the number box as well. Two presses go from car 3 through car 2 to
    // car 1, whose edited text must come back unchanged.
    QTest::keyClick(dialog.CarNumber(), Qt::Key_PageDown);
    QTest::keyClick(dialog.CarNumber(), Qt::Key_PageDown);
    EXPECT_EQ(dialog.SequenceEdit()->toPlainText(), QStringLiteral("L\nA5\n10"));
    // Setting the number directly has to swap the texts in the same way as the keys do.
    dialog.CarNumber()->setValue(2);
    EXPECT_EQ(dialog.SequenceEdit()->toPlainText(), QStringLiteral("3\nT"));
    // The line break at the end leaves an empty last line, which must not become a step: car 2 is
    // joined as 3 and T with nothing after them.
    dialog.SequenceEdit()->setPlainText(QStringLiteral("3\nT\n"));
    dialog.ValidMessagesEdit()->setText(QStringLiteral("4,9"));
    PressOk(dialog);

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // What the menu command does with OK: the design takes them.
    ASSERT_TRUE(form->Document().SetDemoSettings(dialog.Result()));
    const TDemoSettings &after = Panel().DemoSettings();
    // The marker takes exactly two digits, so DCAR023 reads as car 02 followed by its first step,
    // 3. Cars come in rising order, and the steps are joined with four blanks in place of the line
    // breaks.
    EXPECT_EQ(after.ValidFloors, QStringLiteral("L    A5    10DCAR023    TDCAR03P4    D7"));
    EXPECT_EQ(after.ValidMessages, QStringLiteral("4,9"));
    EXPECT_EQ(after.FloorRunTime, 100);
    EXPECT_EQ(after.FloorAcDcTime, 100);
    EXPECT_EQ(after.FloorStopTime, 100);
    EXPECT_EQ(after.MinFloorRun, 1);
    EXPECT_EQ(after.PriorityOffTime, 6000);
    EXPECT_EQ(after.PriorityOnTime, 100);
    // The simulator was rebuilt from them: car 2 runs its sequence.
    ASSERT_NE(form->Demo().Car(1), nullptr);
    EXPECT_EQ(form->Demo().Settings().ValidFloors, after.ValidFloors);
}

TEST_F(DemoDialogsTest, MultiCarRefusesPrioritiesOutsideTheRangeAndOffersAllCars)
{
    // This type has to be set before the dialog is built, which takes its car limit from the
    // panel.
    Panel().SetLiveDataType(ldtMultiCar);
    const TDemoSettings before = Panel().DemoSettings();
    TDemoPrMultiDlg dialog(Panel(), form.get());
    dialog.show();
    EXPECT_EQ(dialog.CarNumber()->maximum(), 24);
    dialog.SequenceEdit()->setPlainText(QStringLiteral("1\n5"));
    dialog.ValidMessagesEdit()->setText(QStringLiteral("1-70"));
    PressOk(dialog);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.first().text,
              QStringLiteral("Only Priority messages 1 - 63 are possible: 64, 65, 66, 67, 68, 69, 70"));
    // There is no way past this error: the dialog stays open, and the panel keeps its sequences
    // and timings.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Panel().DemoSettings().ValidFloors, before.ValidFloors);
    EXPECT_EQ(Panel().DemoSettings().FloorRunTime, before.FloorRunTime);
}

TEST_F(DemoDialogsTest, DemoPropertiesMenuPicksTheFormAndTheChangeIsSaved)
{
    // Saving first gives the modified check a clean starting point, so the flag raised further
    // down can come only from the dialog.
    ASSERT_TRUE(form->FileSave()); // the design as this program writes it
    ASSERT_FALSE(form->Document().IsDesignModified());
    QString opened;
    RunMenuItem("DemoProperties1", [&](QDialog &d) {
        opened = d.objectName();
        // The cast is unchecked and relies on the single-car form having been opened. The object
        // name recorded before it shows which form it was.
        auto &dialog = static_cast<TDemoProperDlg &>(d);
        // Position 100 gives (103 - 100) * 100 = 300, the number looked for in the panel and then
        // in the saved file.
        dialog.SpeedSlider()->SetPosition(100);
        PressOk(dialog);
    });
    EXPECT_EQ(opened, QStringLiteral("DemoProperDlg"));
    EXPECT_EQ(Panel().DemoSettings().FloorRunTime, 300);
    EXPECT_TRUE(form->Document().IsDesignModified());
    ASSERT_TRUE(form->FileSave());
    EXPECT_TRUE(ReadBytes(TempPath(QStringLiteral("demo.zyn"))).contains("FloorRunTime=300\r\n"));
    EXPECT_FALSE(form->Document().IsDesignModified());

    // A multi-car design gets the multi-car form; Cancel changes nothing.
    TDemoSettings multi = Panel().DemoSettings();
    multi.MultiCar = true;
    Panel().SetDemoSettings(multi);
    // The switch to multi-car is itself a change to the design. Saving it here means that a
    // modified flag after the dialog would have to come from the dialog.
    ASSERT_TRUE(form->FileSave());
    // The callback presses nothing, so the dialog ends without OK.
    RunMenuItem("DemoProperties1", [&](QDialog &d) { opened = d.objectName(); });
    EXPECT_EQ(opened, QStringLiteral("DemoPrMultiDlg"));
    EXPECT_FALSE(form->Document().IsDesignModified());
}

TEST_F(DemoDialogsTest, SampleTextsReplaceThePlaceholdersAtOnce)
{
    // A message display showing "{1}" at every floor.
    auto element = std::make_unique<TFMTDisplay>();
    // The plain pointer is taken before the move, because the panel owns the element afterwards
    // and the unique_ptr is empty.
    TFMTDisplay *display = element.get();
    Panel().AppendChild(std::move(element));
    TDispDataList floors(TFMTDisplay::FloorCapacity);
    // Forty slots get the same text, so the result does not depend on which of these floors the
    // simulator is at.
    for (int scan = 0; scan < 40; ++scan) {
        auto item = std::make_unique<TDispDataItem>();
        item->SetText(QStringLiteral("Next {1} {2}"));
        floors.SetDataItem(scan, std::move(item));
    }
    display->SetIgnoreDoorSignal(true); // the floor message whether the door is open or not
    display->SetFloorMessages(floors);
    Panel().SetLiveDataType(ldtTraffic);
    form->UpdateButtons();
    form->LayoutStateAction()->trigger(); // view state
    ASSERT_FALSE(form->InLayoutState());
    // Sends the position by hand so that the display has a floor message to show before the sample
    // texts are changed.
    form->Demo().SendCurrentPosition();
    ASSERT_FALSE(display->Text().isEmpty()) << display->Text().toStdString();

    QString title;
    RunMenuItem("SampleTrafficData1", [&](QDialog &d) {
        title = d.windowTitle();
        auto &dialog = static_cast<TSampDialog &>(d);
        EXPECT_EQ(dialog.LineEdit(1)->text(), Panel().TrafficData().GetText(1));
        dialog.LineEdit(1)->setText(QStringLiteral("Sky lobby"));
        dialog.LineEdit(2)->setText(QStringLiteral("Gym"));
        PressOk(dialog);
    });
    EXPECT_EQ(title, QStringLiteral("Deze Data Entry"));
    EXPECT_EQ(Panel().TrafficData().GetText(1), QStringLiteral("Sky lobby"));
    // No position is sent after the dialog, so the text already on the display must have been
    // expanded again: Next {1} {2} becomes Next Sky lobby Gym.
    EXPECT_EQ(display->Text(), QStringLiteral("Next Sky lobby Gym"));
    // Goes back to layout state before the design is checked and saved.
    form->LayoutStateAction()->trigger();
    EXPECT_TRUE(form->Document().IsDesignModified());
    ASSERT_TRUE(form->FileSave());
    EXPECT_TRUE(ReadBytes(TempPath(QStringLiteral("demo.zyn"))).contains("Sky lobby"));

    Panel().SetLiveDataType(ldtIntercom);
    TSampDialog intercom(Panel(), form.get());
    EXPECT_EQ(intercom.windowTitle(), QStringLiteral("Evac/Intercom Data"));
}

TEST_F(DemoDialogsTest, SimulatedDateRunsOnWithTheClock)
{
    form->LayoutStateAction()->trigger(); // view state: the simulator runs
    std::vector<TimeDate_record> dates;
    std::vector<Temperature_record> temperatures;
    // Records what the simulator sends. Both lists are captured by reference, so the hook must not
    // outlive this test.
    form->Demo().SetSentHook([&](const TLiveDataMessage &m) {
        if (m.Msg == wmTimeDate)
            dates.push_back(m.As<TimeDate_record>());
        if (m.Msg == wmTemperature)
            temperatures.push_back(m.As<Temperature_record>());
    });

    {
        TSimTDTDialog dialog(form->Demo(), form.get());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Set Simulated Time/Date and Temperture"));
        EXPECT_EQ(dialog.DateEdit()->date(), QDate(2026, 1, 1));
        EXPECT_EQ(dialog.TimeEdit()->time(), QTime(12, 0));
        // The dialog opens at noon on January 1. The new values lie 25 and a half hours ahead of
        // that, and the simulated clock has to keep this distance from then on.
        dialog.DateEdit()->setDate(QDate(2026, 1, 2)); // one day ahead
        dialog.TimeEdit()->setTime(QTime(13, 30));
        dialog.TemperatureEdit()->setValue(-12);
        QTest::mouseClick(dialog.CelsiusButton(), Qt::LeftButton);
        PressOk(dialog);
    }
    // Sent at once by one simulator step.
    ASSERT_FALSE(dates.empty());
    EXPECT_EQ(dates.back().Day, 2);
    EXPECT_EQ(dates.back().Hour, 13);
    EXPECT_EQ(dates.back().Minutes, 30);
    ASSERT_FALSE(temperatures.empty());
    EXPECT_EQ(temperatures.back().Temperature, -12);
    // Format 0 goes with the Celsius button clicked above.
    EXPECT_EQ(temperatures.back().Format, 0);

    // Twelve hours on the clock: the simulated clock runs on past midnight.
    fClock.advance(12 * 3600 * 1000);
    // Moving the clock sends nothing by itself; the timer step is called by hand to make the
    // simulator report the new time.
    form->Demo().OnTimer();
    EXPECT_EQ(dates.back().Day, 3);
    EXPECT_EQ(dates.back().Hour, 1);
    EXPECT_EQ(dates.back().Minutes, 30);

    // Reopened, the pickers show the simulated values.
    TSimTDTDialog again(form->Demo(), form.get());
    EXPECT_EQ(again.DateEdit()->date(), QDate(2026, 1, 3));
    EXPECT_EQ(again.TimeEdit()->time(), QTime(1, 30));
    EXPECT_EQ(again.TemperatureEdit()->value(), -12);
    EXPECT_TRUE(again.CelsiusButton()->isChecked());
    // The hook is removed before the state change below, which could send more messages, and
    // before the two lists it refers to go out of scope while the form still exists.
    form->Demo().SetSentHook({});
    form->LayoutStateAction()->trigger();
}

} // namespace
} // namespace zp::test
