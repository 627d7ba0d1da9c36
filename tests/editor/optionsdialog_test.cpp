// Design Setup: the dialog's interlocks and what it shows of a design, and
// what the window applies to the design after OK, read back from the panel
// and from the saved layout.
#include "editor/dialogs/optionsdialog.h"
#include "editor/widgets/rangelistedit.h"
#include "editortestutil.h"
#include "usertyping.h"
#include "surface/realtimedisplay.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QDialogButtonBox>
#include <QImage>
#include <QSpinBox>
#include <QTabWidget>

#include <functional>

namespace zp::test {
namespace {

// Searches the whole dialog, hidden pages included, for an exact caption and returns the first
// match. Without a match it records a failure and returns null; most callers use the result
// directly, so a caption changed in the dialog has to be changed here as well.
QAbstractButton *Button(TOptionsDialog &dialog, const QString &text)
{
    for (QAbstractButton *b : dialog.findChildren<QAbstractButton *>())
        if (b->text() == text)
            return b;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

// Builds a layout with the given design size and, for car 1, the floor list "B, L, 1 - 31". Each
// extraMaster line must bring its own line end, because the blank line that closes the master
// section is added straight after it. ASCII data is off, which leaves the options it would lock
// free to click.
QByteArray Layout(int width, int height, const QByteArray &extraMaster = {}, const QByteArray &elements = {})
{
    return "[Master]\r\n"
           "BackgroundFileName=\"~\"\r\n"
           "UseAscii=FALSE\r\n"
           "DesignWidth=" +
           QByteArray::number(width) + "\r\nDesignHeight=" + QByteArray::number(height) +
           "\r\n"
           "FloorNames0=\"B, L, 1 - 31\"\r\n" +
           extraMaster + "\r\n" + elements;
}

// The round numbers make scaling easy to check: going from 640 x 480 to 800 x 600 multiplies each
// of them by 1.25 without a remainder.
const QByteArray kFloorElement = "[0]\r\n"
                                 "type=TFloorDisplay\r\n"
                                 "Location=100,100,200,40,0,V,U,Floor Position\r\n"
                                 "Font=Arial,20,$00FFFFFF,0\r\n"
                                 "Text0=\"Base\"\r\n";

const QByteArray kRealTimeElement = "[0]\r\n"
                                    "type=TRealTimeDisplay\r\n"
                                    "Location=10,10,300,60,0,V,U,Real Time\r\n"
                                    "Font=Arial,20,$00FFFFFF,0\r\n"
                                    "Text0=\"{1}\"\r\n";

class OptionsDialogTest : public EditorFixture {
protected:
    // Design Setup from the menu: edit runs on the shown dialog, then OK is
    // pressed. Returns whether the dialog closed with OK.
    bool RunSetup(const std::function<void(TOptionsDialog &)> &edit)
    {
        // Stays false when no dialog comes up at all, so an ASSERT_TRUE around RunSetup also
        // catches a menu action that opens nothing.
        bool accepted = false;
        // The handler has to be registered before the menu action below, which does not return
        // until the dialog is done. That is also why it may hold references to locals of this
        // call.
        dialogs.On<TOptionsDialog>([&](TOptionsDialog &dialog) {
            dialog.show();
            edit(dialog);
            // OK is clicked with the mouse, so the dialog's own checks run and may refuse. The
            // result is read only afterwards and tells the two outcomes apart.
            QTest::mouseClick(dialog.Buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
            accepted = dialog.result() == QDialog::Accepted;
            return accepted;
        });
        form->Options1Click();
        return accepted;
    }

    // Saves through Save As and returns the file's text. Saving also clears the design's modified
    // flag, which some tests use to get a clean starting point. A second call in the same test
    // writes to the same path.
    QString SaveAndRead()
    {
        const QString path = TempPath(QStringLiteral("saved.zyn"));
        // Queued first, because FileSaveAs asks for the file name while it runs.
        ui.fileAnswers.enqueue(path);
        EXPECT_TRUE(form->FileSaveAs());
        return QString::fromLatin1(ReadBytes(path));
    }
};

TEST_F(OptionsDialogTest, TheDesignSizeShowsAsItsResolutionAndAChosenOneResizesTheDesign)
{
    struct Row {
        QSize design;
        QString shown;
    };
    // Sizes taller than wide carry the portrait suffix. A design size that is not on offer, such
    // as 1000 x 700, shows as 640 x 480.
    const Row rows[] = {
        {{1280, 720}, QStringLiteral("1280 x 720")},
        {{800, 600}, QStringLiteral("800 x 600")},
        {{480, 640}, QStringLiteral("480 x 640 - Portrait Mode")},
        {{1080, 1920}, QStringLiteral("1080 x 1920 - Portrait Mode")},
        {{640, 480}, QStringLiteral("640 x 480")},
        {{1000, 700}, QStringLiteral("640 x 480")}, // no such resolution
    };
    for (const Row &row : rows) {
        OpenForEditing(WriteLayout(QStringLiteral("res.zyn"), Layout(row.design.width(), row.design.height())));
        QStringList checked;
        bool visible720 = false;
        // The return value is ignored, since this test is about what the dialog shows on opening,
        // not about what OK applies.
        RunSetup([&](TOptionsDialog &dialog) {
            // Collects the checked buttons of the resolution page instead of asking for the
            // expected one, so a second checked button would fail the comparison as well.
            for (QAbstractButton *b : dialog.Pages()->widget(2)->findChildren<QAbstractButton *>())
                if (b->isChecked())
                    checked << b->text();
            // isHidden() tells whether the button itself was hidden. isVisible() would also be
            // false merely because the button sits on a tab that is not the current one.
            visible720 = !dialog.ResolutionButton(QStringLiteral("1280 x 720"))->isHidden();
        });
        EXPECT_EQ(checked, QStringList{row.shown}) << row.shown.toStdString();
        EXPECT_TRUE(visible720);
    }
}

TEST_F(OptionsDialogTest, ANewResolutionScalesTheElementsOnlyWhenTheUserSaysYes)
{
    struct Row {
        TMsgResult answer;
        QRect bounds;
        int fontSize;
    };
    // Both sides grow by a quarter, 640 to 800 and 480 to 600. With Yes, 100,100,200,40 becomes
    // 125,125,250,50 and font size 20 becomes 25; with No the design grows but the element keeps
    // its numbers.
    const Row rows[] = {
        {TMsgResult::mrYes, QRect(125, 125, 250, 50), 25},
        {TMsgResult::mrNo, QRect(100, 100, 200, 40), 20},
    };
    for (const Row &row : rows) {
        OpenForEditing(WriteLayout(QStringLiteral("scale.zyn"), Layout(640, 480, {}, kFloorElement)));
        ASSERT_EQ(Panel().ChildCount(), 1);
        // An element is selected first so that the check for no current control after the resize
        // proves something.
        form->SetCurrentControl(Element(0));
        ui.messages.clear();
        // The answer must be waiting before the setup runs, because the question is asked before
        // RunSetup returns.
        ui.answers.enqueue(row.answer);
        ASSERT_TRUE(RunSetup([](TOptionsDialog &dialog) { dialog.ResolutionButton(QStringLiteral("800 x 600"))->click(); }));

        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages[0].text, QStringLiteral("Do you want to rezise the controls also?"));
        EXPECT_EQ(ui.messages[0].buttons, TMsgButtons::mbYesNo);
        EXPECT_EQ(form->CurrentControl(), nullptr);
        EXPECT_EQ(Panel().Size(), QSize(800, 600));
        EXPECT_EQ(Panel().Magnifier(), 100);
        EXPECT_EQ(Surface()->size(), QSize(800, 600));
        EXPECT_EQ(Element(0)->BoundsRect(), row.bounds);
        EXPECT_EQ(Element(0)->GetFont().size, row.fontSize);
        EXPECT_TRUE(form->Document().IsDesignModified());

        // The file has to carry the same numbers as the panel: the new design size in both rows,
        // and the element's bounds scaled or unscaled according to the answer.
        const QString saved = SaveAndRead();
        EXPECT_TRUE(saved.contains(QStringLiteral("DesignWidth=800\r\nDesignHeight=600\r\n"))) << saved.toStdString();
        EXPECT_TRUE(saved.contains(QStringLiteral("Location=%1,%2,%3,%4,")
                                       .arg(row.bounds.left())
                                       .arg(row.bounds.top())
                                       .arg(row.bounds.width())
                                       .arg(row.bounds.height())));
        EXPECT_FALSE(form->Document().IsDesignModified());
    }
}

TEST_F(OptionsDialogTest, TheSameResolutionOrAnEmptyDesignAsksNothing)
{
    // With no elements there is nothing to scale, so the new size is applied without a question.
    OpenForEditing(WriteLayout(QStringLiteral("empty.zyn"), Layout(640, 480)));
    ASSERT_TRUE(RunSetup([](TOptionsDialog &dialog) { dialog.ResolutionButton(QStringLiteral("1024 x 768"))->click(); }));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join('|').toStdString();
    EXPECT_EQ(Panel().Size(), QSize(1024, 768));

    OpenForEditing(WriteLayout(QStringLiteral("same.zyn"), Layout(640, 480, {}, kFloorElement)));
    SaveAndRead(); // the layout as this program writes it
    ASSERT_FALSE(form->Document().IsDesignModified());
    // Pressing OK with nothing changed must not mark the design as modified, or the user would be
    // asked to save a design they merely looked at.
    ASSERT_TRUE(RunSetup([](TOptionsDialog &) {}));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join('|').toStdString();
    EXPECT_EQ(Element(0)->BoundsRect(), QRect(100, 100, 200, 40));
    EXPECT_FALSE(form->Document().IsDesignModified());
}

// The option boxes, starting from a design without ASCII data: each row
// clicks the captions in turn and names the boxes it checks afterwards.
TEST(OptionsDialogRules, ClickedOptionsLockTheOptionsThatExcludeThem)
{
    // What one button should look like after the clicks: checked or not, and open to the user or
    // locked.
    struct State {
        const char *text;
        bool checked;
        bool enabled;
    };
    // carNumberEnabled applies to the car number and to its label, which are expected to switch
    // together.
    struct Row {
        QStringList clicks;
        std::vector<State> expected;
        bool carNumberEnabled;
    };
    // The locks are not symmetrical. Multi Car Support locks both ASCII data and V2, whereas V2
    // locks Multi Car Support but can be combined with ASCII data. The two-way choice and its two
    // boxes follow each other: Evac / Intercom checks both, clearing the intercom box leaves Deze
    // support, and clearing the EMS box as well leaves None.
    const Row rows[] = {
        {{"Use Ascii Data"},
         {{"Use Ascii Data", true, true}, {"Support Zero Scan", false, false}, {"Multi Car Support", false, false}},
         false},
        {{"Support Zero Scan", "Use Ascii Data"}, // refused while zero scan holds it
         {{"Use Ascii Data", false, false}, {"Support Zero Scan", true, true}},
         false},
        {{"Support Zero Scan", "Support Zero Scan"}, {{"Use Ascii Data", false, true}}, false},
        {{"Use Ascii Data", "Use Ascii Data"},
         {{"Support Zero Scan", false, true}, {"Multi Car Support", false, true}},
         false},
        {{"Multi Car Support"},
         {{"Use Ascii Data", false, false}, {"Multi Car Support V2", false, false}},
         true},
        {{"Multi Car Support", "Multi Car Support"},
         {{"Use Ascii Data", false, true}, {"Multi Car Support V2", false, true}},
         false},
        {{"Multi Car Support V2"},
         {{"Multi Car Support", false, false}, {"Use Ascii Data", false, true}},
         true},
        {{"Use Ascii Data", "Multi Car Support V2"}, {{"Use Ascii Data", true, true}}, true},
        {{"Evac / Intercom"}, {{"Intercom Display", true, true}, {"Ems Display", true, true}}, false},
        {{"Evac / Intercom", "None"}, {{"Intercom Display", false, true}, {"Ems Display", false, true}}, false},
        {{"Evac / Intercom", "Deze support"},
         {{"Intercom Display", false, true}, {"Ems Display", true, true}},
         false},
        {{"Intercom Display"}, {{"Evac / Intercom", true, true}, {"Ems Display", false, true}}, false},
        {{"Ems Display"}, {{"Deze support", true, true}}, false},
        {{"Evac / Intercom", "Intercom Display"}, {{"Deze support", true, true}}, false},
        {{"Evac / Intercom", "Intercom Display", "Ems Display"}, {{"None", true, true}}, false},
    };
    for (const Row &row : rows) {
        const std::string name = row.clicks.join(" > ").toStdString();
        TMasterPanel panel;
        // Must be set before LoadFromPanel, which takes the starting state of the boxes from the
        // panel. With ASCII data on, zero scan and multi car would be locked from the start.
        panel.DemoSettings().UseAscii = false;
        TOptionsDialog dialog;
        dialog.LoadFromPanel(panel);
        dialog.show();
        // click() does nothing on a disabled button, just as for a user. That is how the second
        // row can click Use Ascii Data and still expect it to be unchecked.
        for (const QString &text : row.clicks)
            if (QAbstractButton *b = Button(dialog, text))
                b->click();
        for (const State &state : row.expected) {
            QAbstractButton *b = Button(dialog, QString::fromLatin1(state.text));
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->isChecked(), state.checked) << name << ": " << state.text;
            EXPECT_EQ(b->isEnabled(), state.enabled) << name << ": " << state.text;
        }
        EXPECT_EQ(dialog.CarNumber()->isEnabled(), row.carNumberEnabled) << name;
        EXPECT_EQ(dialog.CarNumberLabel()->isEnabled(), row.carNumberEnabled) << name;
    }
}

TEST(OptionsDialogRules, MultiCarChoicesSetTheCarRangeAndTheTimeoutPageFollowsItsBox)
{
    TMasterPanel panel;
    panel.DemoSettings().UseAscii = false;
    TOptionsDialog dialog;
    dialog.LoadFromPanel(panel);
    dialog.show();
    EXPECT_EQ(dialog.CarNumber()->maximum(), 24);
    // 12 fits the range up to 24 but not the one up to 8. Choosing Multi Car Support sends the
    // number back to 1, where merely lowering the maximum would have left 8.
    dialog.CarNumber()->setValue(12);
    Button(dialog, QStringLiteral("Multi Car Support"))->click();
    EXPECT_EQ(dialog.CarNumber()->maximum(), 8);
    EXPECT_EQ(dialog.CarNumber()->value(), 1);
    // 5 fits both ranges, so the 1 found after the switch to V2 comes from a deliberate reset and
    // not from clamping.
    dialog.CarNumber()->setValue(5);
    // Multi Car Support has to be switched off first, because while it is checked it locks V2 and
    // the next click would be lost.
    Button(dialog, QStringLiteral("Multi Car Support"))->click();
    Button(dialog, QStringLiteral("Multi Car Support V2"))->click();
    EXPECT_EQ(dialog.CarNumber()->maximum(), 24);
    EXPECT_EQ(dialog.CarNumber()->value(), 1);

    // The timeout page is tab 3 and stays hidden until its box is checked. The enabled flag in the
    // redirect data follows the box at once, without waiting for OK.
    EXPECT_FALSE(dialog.Pages()->isTabVisible(3));
    Button(dialog, QStringLiteral("Support MC TimeOut"))->click();
    EXPECT_TRUE(dialog.Pages()->isTabVisible(3));
    EXPECT_EQ(dialog.Pages()->tabText(3), QStringLiteral("MC input timeout"));
    EXPECT_TRUE(dialog.GetMCRedirectData().GetEnabled());
    Button(dialog, QStringLiteral("Support MC TimeOut"))->click();
    EXPECT_FALSE(dialog.Pages()->isTabVisible(3));
    EXPECT_FALSE(dialog.GetMCRedirectData().GetEnabled());
}

TEST(OptionsDialogRules, TheLiveDataTypeShowsInTheChoicesAndReadsBack)
{
    // One live data value, how the dialog presents it, and what GetLiveDataType makes of the
    // dialog when the user changes nothing.
    struct Row {
        TLiveDataType type;
        const char *choice;       // the data choice checked
        bool choicesEnabled;      // the three visible data choices
        QStringList boxes;        // the check boxes checked
        const char *twoWay;
        TLiveDataType readBack;
    };
    // Not every bit survives the round trip. ldtForced locks the three data choices and is dropped
    // on reading back, so ldtTraffic | ldtForced returns as ldtTraffic; ldtMultiLarge is dropped
    // too. ldtEms and ldtIntercom also decide the two-way choice, and with both set Evac /
    // Intercom wins over Deze support.
    const Row rows[] = {
        {0, "No Live Data", true, {}, "None", 0},
        {ldtTraffic, "Traffic Data", true, {}, "None", ldtTraffic},
        {ldtStock, "Stock Ticker", true, {}, "None", ldtStock},
        {ldtTraffic | ldtStock, "Traffic with NO Stock", true, {}, "None", ldtTraffic | ldtStock},
        {ldtTraffic | ldtForced, "Traffic Data", false, {}, "None", ldtTraffic},
        {ldtDestination, "No Live Data", true, {"Destination Display"}, "None", ldtDestination},
        {ldtEms, "No Live Data", true, {"Ems Display"}, "Deze support", ldtEms},
        {ldtIntercom, "No Live Data", true, {"Intercom Display"}, "Evac / Intercom", ldtIntercom},
        {ldtIntercom | ldtEms, "No Live Data", true, {"Intercom Display", "Ems Display"}, "Evac / Intercom",
         ldtIntercom | ldtEms},
        {ldtMultiCar | ldtGenericCar | ldtMultiLarge, "No Live Data", true,
         {"Multi Car Support V2", "Generic Display"}, "None", ldtMultiCar | ldtGenericCar},
    };
    // Each row is compared with this whole list, so a box that a row does not name must be
    // unchecked.
    const QStringList allBoxes = {"Destination Display", "Generic Display", "Intercom Display", "Ems Display",
                                  "Multi Car Support V2"};
    for (const Row &row : rows) {
        const std::string name = std::to_string(row.type);
        TMasterPanel panel;
        panel.DemoSettings().UseAscii = false;
        panel.SetLiveDataType(row.type);
        TOptionsDialog dialog;
        dialog.LoadFromPanel(panel);
        dialog.show();
        EXPECT_TRUE(Button(dialog, QString::fromLatin1(row.choice))->isChecked()) << name;
        for (QAbstractButton *b : {dialog.NoLiveData(), dialog.TrafficData(), dialog.StockTicker()})
            EXPECT_EQ(b->isEnabled(), row.choicesEnabled) << name << ": " << b->text().toStdString();
        for (const QString &box : allBoxes)
            EXPECT_EQ(Button(dialog, box)->isChecked(), row.boxes.contains(box)) << name << ": " << box.toStdString();
        EXPECT_TRUE(Button(dialog, QString::fromLatin1(row.twoWay))->isChecked()) << name;
        EXPECT_EQ(dialog.GetLiveDataType(), row.readBack) << name;
        // The combined traffic and stock choice appears only when the loaded value has both bits.
        // It is then checked but disabled, so the user can leave it for another choice but cannot
        // pick it.
        const bool both = (row.type & ldtTraffic) && (row.type & ldtStock);
        EXPECT_EQ(!dialog.TrafficNoStock()->isHidden(), both) << name;
        EXPECT_EQ(dialog.TrafficNoStock()->isEnabled(), !both) << name;
    }

    // A forced destination display is shown as checked and cannot be cleared.
    TMasterPanel panel;
    panel.SetLiveDataType(ldtDestination | ldtDestForced);
    TOptionsDialog dialog;
    dialog.LoadFromPanel(panel);
    EXPECT_TRUE(dialog.DestinationBox()->isChecked());
    EXPECT_FALSE(dialog.DestinationBox()->isEnabled());
}

TEST_F(OptionsDialogTest, EachCarKeepsItsFloorListAndTimeoutRuleUntilTheLayoutIsSaved)
{
    OpenForEditing(WriteLayout(QStringLiteral("cars.zyn"), Layout(640, 480)));
    QStringList shownForCar1;
    QStringList messages;
    ASSERT_TRUE(RunSetup([&](TOptionsDialog &dialog) {
        EXPECT_EQ(dialog.Pages()->currentIndex(), 0);
        EXPECT_EQ(dialog.FloorList()->Text(), QStringLiteral("B, L, 1 - 31"));
        Button(dialog, QStringLiteral("Multi Car Support V2"))->click();
        Button(dialog, QStringLiteral("Support MC TimeOut"))->click();
        dialog.TimeoutSeconds()->setValue(45);
        // The list is typed here, not set, and in lower case. It comes back as "G, L, 1 - 9" once
        // the car has been changed.
        dialog.FloorList()->LineEdit()->clear();
        QTest::keyClicks(dialog.FloorList()->LineEdit(), QStringLiteral("g, l, 1 - 9"));
        dialog.InCar()->setValue(3);
        dialog.Scan()->setValue(7);
        // Moving to another car stores the fields of car 1 and loads those of car 2. Car 2 has no
        // rule yet, which shows as 0 for the linked car and -1 for the scan slot.
        dialog.CarNumber()->setValue(2);
        EXPECT_EQ(dialog.ChangeCar()->value(), 2);
        EXPECT_EQ(dialog.InCar()->value(), 0);
        EXPECT_EQ(dialog.Scan()->value(), -1);
        dialog.FloorList()->SetText(QStringLiteral("A-1, 2 - 4"));
        dialog.MessNum()->setValue(9);

        // An invalid list keeps car 2 on show.
        dialog.FloorList()->SetText(QStringLiteral("5, 5"));
        // "5, 5" names a floor twice, so the move is turned back: the number returns to 2 and the
        // one message expected below is shown. The valid list must be put back before the next
        // move can succeed.
        dialog.CarNumber()->setValue(1);
        EXPECT_EQ(dialog.CarNumber()->value(), 2);
        EXPECT_EQ(dialog.ShownCar(), 2);
        dialog.FloorList()->SetText(QStringLiteral("A-1, 2 - 4"));

        dialog.ChangeCar()->setValue(1); // the timeout page's car number moves the floor page too
        EXPECT_EQ(dialog.CarNumber()->value(), 1);
        shownForCar1 << dialog.FloorList()->Text() << QString::number(dialog.InCar()->value())
                     << QString::number(dialog.Scan()->value());
        dialog.CarNumber()->setValue(2);
        EXPECT_EQ(dialog.FloorList()->Text(), QStringLiteral("A-1, 2 - 4"));
        EXPECT_EQ(dialog.MessNum()->value(), 9);
        // Copied while the dialog is still open, before RunSetup presses OK, so the messages
        // counted are those that the car changes caused.
        for (const RecordedMessage &m : ui.messages)
            messages << m.text;
    }));
    EXPECT_EQ(shownForCar1, (QStringList{QStringLiteral("G, L, 1 - 9"), QStringLiteral("3"), QStringLiteral("7")}));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Floor Name can only be used once."))) << messages[0].toStdString();

    // The dialog counts cars from 1 and the panel from 0. The panel also holds the name typed as
    // A-1 in the form A=1, although the dialog went on showing A-1.
    EXPECT_EQ(Panel().FloorNames().GetFloorStr(0), QStringLiteral("G, L, 1 - 9"));
    EXPECT_EQ(Panel().FloorNames().GetFloorStr(1), QStringLiteral("A=1, 2 - 4"));
    // Eleven matches the names in car 1's list, G, L and 1 to 9; car 2's list has four.
    EXPECT_EQ(Panel().MaxScanSlot(), 11);
    // Linked car 3 is stored as 2, counted from 0, and the 0 that means no link is stored as -1.
    // The second value is the rule's own car.
    EXPECT_EQ(Panel().MCRedirectData().GetRule(0), (KRedirect_record{2, 0, 7, -1, -1}));
    EXPECT_EQ(Panel().MCRedirectData().GetRule(1), (KRedirect_record{-1, 1, -1, 9, -1}));
    EXPECT_TRUE(Panel().MCRedirectData().GetEnabled());
    EXPECT_EQ(Panel().MCRedirectData().GetTimeout(), 45);
    EXPECT_TRUE(form->Document().IsDesignModified());

    // In the file the last two values of a rule stand in the opposite order from the record: the 9
    // entered for car 2 is fourth in the record but fifth in the saved line.
    const QString saved = SaveAndRead();
    EXPECT_TRUE(saved.contains(QStringLiteral("FloorNames0=\"G, L, 1 - 9\"\r\n"))) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("FloorNames1=\"A=1, 2 - 4\"\r\n")));
    EXPECT_TRUE(saved.contains(QStringLiteral("MCRedirect0=2,0,7,-1,-1\r\n")));
    EXPECT_TRUE(saved.contains(QStringLiteral("MCRedirect1=-1,1,-1,-1,9\r\n")));
    EXPECT_TRUE(saved.contains(QStringLiteral("MCRedirectTimeout=45\r\n")));
    EXPECT_TRUE(saved.contains(QStringLiteral("LiveDataType=64\r\n")));
}

TEST_F(OptionsDialogTest, ChangeCarReachesEveryCarTheCarNumberOffers)
{
    // The caption of a multi car box and the highest car number it allows.
    struct Row {
        const char *support;
        int cars;
    } rows[] = {{"Multi Car Support V2", 24}, {"Multi Car Support", 8}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.support);
        OpenForEditing(WriteLayout(QStringLiteral("cars.zyn"), Layout(640, 480)));
        ASSERT_TRUE(RunSetup([&](TOptionsDialog &dialog) {
            Button(dialog, QLatin1String(row.support))->click();
            Button(dialog, QStringLiteral("Support MC TimeOut"))->click();
            EXPECT_EQ(dialog.CarNumber()->maximum(), row.cars);
            EXPECT_EQ(dialog.ChangeCar()->maximum(), row.cars);
            // The first number is finished with Tab, so that it takes effect before the other
            // field is used.
            TypeInto(dialog.CarNumber(), QString::number(row.cars - 1), Qt::Key_Tab);
            // No finishing key here: the text is checked as typed, which shows that the field
            // takes both digits of 23 when 24 cars are allowed.
            TypeInto(dialog.ChangeCar(), QString::number(row.cars - 1));
            EXPECT_EQ(dialog.ChangeCar()->text(), QString::number(row.cars - 1)); // not stopped at 8
            TypeInto(dialog.ChangeCar(), QString::number(row.cars), Qt::Key_Tab);
            EXPECT_EQ(dialog.CarNumber()->value(), row.cars);
            TypeInto(dialog.InCar(), QString::number(row.cars - 1), Qt::Key_Tab); // the link of another car
        }));
        // With 24 cars, the rule of car 24 is at index 23 and its OutCar is 23. The 23 typed as
        // linked car is stored as 22.
        EXPECT_EQ(Panel().MCRedirectData().GetRule(row.cars - 1).OutCar, row.cars - 1);
        EXPECT_EQ(Panel().MCRedirectData().GetRule(row.cars - 1).InCar, row.cars - 2);
    }
}

TEST_F(OptionsDialogTest, AnInvalidFloorListOnOkKeepsTheDialogOpen)
{
    OpenForEditing(WriteLayout(QStringLiteral("bad.zyn"), Layout(640, 480)));
    bool stillOpen = false;
    // Registered directly instead of through RunSetup, because OK has to be pressed twice: once
    // with a bad list and once with a good one.
    dialogs.On<TOptionsDialog>([&](TOptionsDialog &dialog) {
        dialog.show();
        dialog.FloorList()->SetText(QStringLiteral("1, 1"));
        QTest::mouseClick(dialog.Buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        // Read between the two clicks, since the second OK closes the dialog.
        stillOpen = dialog.isVisible();
        dialog.FloorList()->SetText(QStringLiteral("1 - 5"));
        QTest::mouseClick(dialog.Buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        return dialog.result() == QDialog::Accepted;
    });
    form->Options1Click();
    EXPECT_TRUE(stillOpen);
    // One message for two clicks on OK shows that the corrected list was accepted silently. The
    // expected text comes from the same function that words floor list errors, so the test does
    // not repeat the wording.
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, TRangeListEdit::FloorError(QStringLiteral("1, 1")));
    EXPECT_EQ(ui.messages[0].kind, TMsgKind::mkError);
    EXPECT_EQ(Panel().FloorNames().GetFloorStr(0), QStringLiteral("1 - 5"));
}

TEST_F(OptionsDialogTest, RealTimeElementsFollowTheTwoWayChoice)
{
    struct Row {
        const char *choice;
        bool halfScreen;
        bool warned;
    };
    // Half screen goes together with two-way data. Choosing None turns it off and asks the user to
    // remove the element, but the element itself stays in the design; Deze support keeps half
    // screen without a message.
    const Row rows[] = {
        {"None", false, true},
        {"Deze support", true, false},
        {"Evac / Intercom", true, false}, // the design's own choice: nothing changes
    };
    for (const Row &row : rows) {
        // A design for intercom and EMS data with a real-time element on half screen.
        OpenForEditing(WriteLayout(QStringLiteral("rt.zyn"),
                                   Layout(640, 480, "LiveDataType=512\r\n", kRealTimeElement)));
        // The pointer is used again after the setup, so applying the options has to change the
        // existing element and not replace it.
        auto *rt = dynamic_cast<TRealTimeDisplay *>(Element(0));
        ASSERT_NE(rt, nullptr);
        rt->SetHalfScreen(true);
        // Cleared so that the comparison below sees what this setup reports and nothing from
        // opening the layout or from earlier rows.
        ui.messages.clear();
        ASSERT_TRUE(RunSetup([&](TOptionsDialog &dialog) { Button(dialog, QString::fromLatin1(row.choice))->click(); }));
        EXPECT_EQ(rt->HalfScreen(), row.halfScreen) << row.choice;
        const QStringList expected =
            row.warned ? QStringList{QStringLiteral(
                             "Design is set for no 2 Way but still has control so please remove the control")}
                       : QStringList{};
        EXPECT_EQ(ui.texts(), expected) << row.choice;
        if (row.warned) {
            EXPECT_EQ(ui.messages[0].kind, TMsgKind::mkInformation);
        }
    }
}

TEST_F(OptionsDialogTest, DataOptionsReachThePanelAndTheSavedLayout)
{
    OpenForEditing(WriteLayout(QStringLiteral("opts.zyn"), Layout(640, 480)));
    ASSERT_TRUE(RunSetup([](TOptionsDialog &dialog) {
        Button(dialog, QStringLiteral("Multi Car Support"))->click();
        Button(dialog, QStringLiteral("Stock Ticker"))->click();
    }));
    EXPECT_TRUE(Panel().DemoSettings().MultiCar);
    EXPECT_FALSE(Panel().DemoSettings().UseAscii);
    EXPECT_EQ(Panel().LiveDataType(), ldtStock);
    EXPECT_TRUE(form->Document().IsDesignModified());
    const QString saved = SaveAndRead();
    EXPECT_TRUE(saved.contains(QStringLiteral("MultiCar=TRUE\r\n"))) << saved.toStdString();

    // The second visit opens on the same design, so it also proves that the dialog reads the multi
    // car setting back from the panel. Multi car must be cleared before ASCII data is clicked,
    // because it locks that box.
    ASSERT_TRUE(RunSetup([](TOptionsDialog &dialog) {
        EXPECT_TRUE(dialog.MultiCarBox()->isChecked());
        Button(dialog, QStringLiteral("Multi Car Support"))->click();
        Button(dialog, QStringLiteral("Use Ascii Data"))->click();
    }));
    EXPECT_FALSE(Panel().DemoSettings().MultiCar);
    EXPECT_TRUE(Panel().DemoSettings().UseAscii);
}

TEST_F(OptionsDialogTest, ABackgroundAQuarterLargerThanTheDesignIsTheLimit)
{
    // The limit is a quarter more than the design on each side: 800 x 480 allows 1000 x 600. The
    // first picture hits that exactly and the second is one pixel too wide.
    OpenForEditing(WriteLayout(QStringLiteral("bg.zyn"), Layout(800, 480)));
    // The folder has to exist before the picture is saved, as QImage::save does not create it.
    // Keeping the two pictures in different folders lets the test see which one a later file
    // dialog starts in.
    QDir().mkpath(TempPath(QStringLiteral("pics")));
    const QString fits = TempPath(QStringLiteral("pics/fits.bmp"));
    const QString large = TempPath(QStringLiteral("large.bmp"));
    QImage(1000, 600, QImage::Format_RGB32).save(fits);
    QImage(1001, 600, QImage::Format_RGB32).save(large);

    ui.fileAnswers.enqueue(fits);
    form->SelectBackground();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join('|').toStdString();
    EXPECT_EQ(Panel().BackgroundFileName(), fits);
    EXPECT_TRUE(form->Document().IsDesignModified());

    ui.fileAnswers.enqueue(large);
    form->SelectBackground();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("This image is too large for this design and will NOT be used: \r") +
                                      large +
                                      QStringLiteral("\rImage Size: W= 1001 H= 600\rDesign Size: W= 800 H= 480\r"
                                                     "Please resize the image and try again")});
    EXPECT_EQ(ui.messages[0].kind, TMsgKind::mkError);
    // The refused picture must leave the earlier background in place.
    EXPECT_EQ(Panel().BackgroundFileName(), fits);

    // The dialog starts where the last picture came from, refused or not.
    form->SelectBackground();
    // offered holds one start folder for each of the three file dialogs. The second started in
    // pics, after the accepted picture, and the third in the folder of the refused one.
    ASSERT_EQ(ui.offered.size(), 3);
    EXPECT_EQ(QDir(ui.offered[1]), QDir(TempPath(QStringLiteral("pics"))));
    EXPECT_EQ(QDir(ui.offered[2]), QDir(fDir.path()));

    const QString saved = SaveAndRead();
    EXPECT_TRUE(saved.contains(QStringLiteral("fits.bmp"))) << saved.toStdString();
}

} // namespace
} // namespace zp::test

namespace zp::test {
namespace {

TEST_F(OptionsDialogTest, TheConfigurationMenuOpensDesignSetup)
{
    // The entry is looked up by its captions, ampersands included, so the test covers the path
    // through the menu bar and not just the slot that the other tests call.
    QAction *entry = nullptr;
    for (QAction *menu : form->menuBar()->actions())
        if (menu->text() == QStringLiteral("&Configuration Setup") && menu->menu())
            for (QAction *a : menu->menu()->actions())
                if (a->text() == QStringLiteral("Design &Setup"))
                    entry = a;
    ASSERT_NE(entry, nullptr);
    QString title;
    // Returning false makes this a cancelled dialog. The resolution, the floor list and the
    // two-way choice are each changed first, so that the checks below would notice if one of them
    // reached the design.
    dialogs.On<TOptionsDialog>([&](TOptionsDialog &dialog) {
        title = dialog.windowTitle();
        // Changes made and then cancelled reach nothing.
        dialog.ResolutionButton(QStringLiteral("1024 x 768"))->click();
        dialog.FloorList()->SetText(QStringLiteral("1 - 5"));
        dialog.TwoWayEvac()->click();
        return false;
    });
    entry->trigger();
    EXPECT_EQ(title, QStringLiteral("Design Setup"));
    // No layout was opened here, so these are the values the form starts with: 640 x 480, the
    // default floor list and no live data.
    EXPECT_EQ(Panel().Size(), QSize(640, 480));
    EXPECT_EQ(Panel().FloorNames().GetFloorStr(0), TFloorNames::DefaultFloorStr);
    EXPECT_EQ(Panel().LiveDataType(), 0);
    EXPECT_FALSE(form->Document().IsDesignModified());
}

} // namespace
} // namespace zp::test
