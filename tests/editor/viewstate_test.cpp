// View state as the user meets it in the main window: the layout-state
// button starts the simulation, the status line and the design tell the same
// state, the keys reach the simulator through the design, and times and dates
// are written the way the computer writes them.
#include "common/scheduledsupport.h"
#include "editortestutil.h"

#include "storage/dispdataitem.h"
#include "storage/floornames.h"
#include "storage/timeperiods.h"
#include "surface/arrowdisplay.h"
#include "surface/designfile.h"
#include "surface/floordisplay.h"
#include "surface/masterpanel.h"
#include "surface/messagedisplay.h"
#include "surface/timedatedisplay.h"

#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <map>
#include <set>

namespace zp::test {
namespace {

class ViewStateTest : public EditorFixture {
protected:
    template <class T> T *Find()
    {
        for (int i = 0; i < Panel().ChildCount(); ++i)
            if (auto *e = dynamic_cast<T *>(Element(i)))
                return e;
        return nullptr;
    }

    void OpenExample()
    {
        ASSERT_TRUE(QFile::exists(ExamplePath()));
        form->Document().OpenDocument(ExamplePath(), false);
        ASSERT_TRUE(ui.messages.isEmpty()) << ui.texts().join('|').toStdString();
    }

    // One tick of the window's 100 ms timer.
    void Tick()
    {
        fClock.advance(100);
        form->Timer1Timer();
    }

    // The status line and the direction and floor displays of car 0 agree.
    void ExpectStatusMatchesDesign(const std::string &when)
    {
        const auto *arrow = Find<TArrowDisplay>();
        const auto *floor = Find<TFloorDisplay>();
        ASSERT_TRUE(arrow && floor);
        const QString status = form->StatusText();
        const bool saysUp = status.contains(QStringLiteral(" Dir: UP"));
        ASSERT_TRUE(saysUp || status.contains(QStringLiteral(" Dir: DOWN"))) << status.toStdString();
        EXPECT_EQ(saysUp, (arrow->Direction() & 2) != 0)
            << when << ": \"" << status.toStdString() << "\", arrow picture " << arrow->Direction();
        EXPECT_EQ(arrow->Text(), arrow->ImageNames()[std::size_t(arrow->Direction())]) << when;
        const QRegularExpressionMatch scan = QRegularExpression(QStringLiteral("\\((\\d+)\\)")).match(status);
        ASSERT_TRUE(scan.hasMatch()) << status.toStdString();
        EXPECT_EQ(scan.captured(1).toInt(), floor->ActiveFloor()) << when << ": " << status.toStdString();
    }
};

TEST_F(ViewStateTest, SwitchingToViewRunsTheDemoWithoutAKey)
{
    OpenExample();
    const auto *floor = Find<TFloorDisplay>();
    ASSERT_NE(floor, nullptr);
    // The first view after opening, a view after the previous one was stopped
    // by a key, and a view after the run had been left running.
    const struct {
        const char *name;
        bool stopWithKey;
    } rounds[] = {{"first view", true}, {"after a stopped view", false}, {"after a running view", false}};
    for (const auto &r : rounds) {
        form->LayoutStateAction()->trigger(); // up: view state, as the user clicks it
        ASSERT_FALSE(form->InLayoutState()) << r.name;
        EXPECT_TRUE(form->Timer().isActive()) << r.name;
        // The example's car runs a floor every 1.5 s after leaving: six
        // seconds show it on several floors.
        std::set<int> floors{floor->ActiveFloor()};
        for (int tick = 0; tick < 60; ++tick) {
            Tick();
            floors.insert(floor->ActiveFloor());
        }
        EXPECT_GE(floors.size(), 3u) << r.name;
        EXPECT_TRUE(form->Demo().RunDemo()) << r.name;
        EXPECT_TRUE(form->StatusText().endsWith(QStringLiteral("  (Running)"))) << r.name;
        if (r.stopWithKey)
            QTest::keyClick(Surface(), Qt::Key_S);
        form->LayoutStateAction()->trigger(); // down: layout state
        ASSERT_TRUE(form->InLayoutState()) << r.name;
        EXPECT_FALSE(form->Demo().RunDemo()) << r.name;
    }
}

// Right and Left step through the scheduled messages in view state, also to
// a message whose only period is for the other direction, and the rotation
// carries on afterwards.
TEST_F(ViewStateTest, RightAndLeftShowEveryScheduledMessage)
{
    TMasterPanel design;
    TFloorNames names;
    names.SetFloorStr(0, "1 - 10");
    design.SetFloorNames(names);
    auto display = std::make_unique<TFMTDisplay>();
    display->SetLeft(10);
    display->SetTop(10);
    display->SetWidth(200);
    display->SetHeight(40);
    // ONE for both directions, TWO going down only, THREE for both.
    setScheduledMessages(*display, fClock.clock().now().date(), {{"ONE", 3}, {"TWO", 1}, {"THREE", 3}});
    design.AppendChild(std::move(display));
    const QString path = TempPath(QStringLiteral("scheduled.zyn"));
    SaveLayoutFile(design, path);

    form->Document().OpenDocument(path, false);
    ASSERT_TRUE(ui.messages.isEmpty()) << ui.texts().join('|').toStdString();
    const auto *shown = Find<TFMTDisplay>();
    ASSERT_NE(shown, nullptr);
    form->LayoutStateAction()->trigger(); // view state
    QTest::keyClick(Surface(), Qt::Key_Up); // the car goes up a floor, the run stops
    ASSERT_TRUE(form->StatusText().contains(QStringLiteral(" Dir: UP"))) << form->StatusText().toStdString();
    EXPECT_EQ(shown->Text(), QStringLiteral("ONE"));
    const struct {
        Qt::Key key;
        const char *shown;
    } steps[] = {{Qt::Key_Right, "TWO"}, {Qt::Key_Right, "THREE"}, {Qt::Key_Left, "TWO"}, {Qt::Key_Left, "ONE"}};
    for (const auto &step : steps) {
        QTest::keyClick(Surface(), step.key);
        EXPECT_EQ(shown->Text(), QString::fromLatin1(step.shown));
    }
    form->SetLayoutState(true);
}

// A multi-car design with demo floors: only the cars the demo floors name
// move in view state; the others stand at their lowest floor.
TEST_F(ViewStateTest, MultiCarDesignMovesOnlyTheCarsWithDemoFloors)
{
    TMasterPanel design;
    TFloorNames names;
    for (int car = 0; car < TFloorNames::CarCount; ++car)
        names.SetFloorStr(car, "1 - 10");
    design.SetFloorNames(names);
    design.DemoSettings().MultiCar = true;
    design.DemoSettings().ValidFloors = QStringLiteral("DCAR024,5,6");
    const QString path = TempPath(QStringLiteral("multicar.zyn"));
    SaveLayoutFile(design, path);

    form->Document().OpenDocument(path, false);
    ASSERT_TRUE(ui.messages.isEmpty()) << ui.texts().join('|').toStdString();
    form->LayoutStateAction()->trigger(); // view state starts the run
    std::map<int, std::set<int>> scans; // car slot -> floors it showed
    for (int tick = 0; tick < 200; ++tick) {
        Tick();
        for (int slot = 0; slot < 27; ++slot)
            if (const TDemoDataObject *car = form->Demo().Car(slot))
                scans[slot].insert(car->Scan());
    }
    ASSERT_FALSE(scans.empty());
    std::set<int> moving;
    for (const auto &[slot, visited] : scans)
        if (visited.size() > 1)
            moving.insert(slot);
    EXPECT_EQ(moving, std::set<int>{1}) << "only car 2 (slot 1) has demo floors";
    form->SetLayoutState(true);
}

TEST_F(ViewStateTest, StatusLineAndDesignTellTheSameState)
{
    OpenExample();
    ExpectStatusMatchesDesign("after opening");

    form->LayoutStateAction()->trigger(); // view state
    ExpectStatusMatchesDesign("on entering view state");
    for (int tick = 1; tick <= 80; ++tick) {
        Tick();
        ExpectStatusMatchesDesign("after tick " + std::to_string(tick));
    }

    // Keys step the car by hand: the status follows what the keys showed.
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_O, Qt::Key_C}) {
        QTest::keyClick(Surface(), key);
        ExpectStatusMatchesDesign("after key " + QKeySequence(key).toString().toStdString());
    }

    form->LayoutStateAction()->trigger(); // back to layout state
    ExpectStatusMatchesDesign("back in layout state");
}

TEST_F(ViewStateTest, KeysReachTheSimulatorThroughTheDesignOnly)
{
    OpenExample();
    // A text field of the window's own keeps what is typed into it, in
    // either state.
    auto *field = new QLineEdit(form.get());
    field->setGeometry(600, 5, 80, 20);
    field->show();

    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->LayoutStateAction()->trigger(); // view state
    ASSERT_EQ(QApplication::focusWidget(), Surface()) << "the design takes the keys in view state";

    const int temperature = form->Demo().Temperature();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End); // stops the run, one degree down
    EXPECT_EQ(form->Demo().Temperature(), temperature - 1);
    EXPECT_FALSE(form->Demo().RunDemo());
    EXPECT_FALSE(form->StatusText().endsWith(QStringLiteral("(Running)")));
    EXPECT_EQ(form->StatusText(), form->Demo().CurrentState());

    // A key no control took, arriving at the window itself.
    QTest::keyClick(form.get(), Qt::Key_Home);
    EXPECT_EQ(form->Demo().Temperature(), temperature);

    // Typing into the field goes to the field, not to the simulator.
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("go"));
    EXPECT_EQ(field->text(), QStringLiteral("go"));
    EXPECT_FALSE(form->Demo().RunDemo()); // "g" would have restarted it

    QTest::keyClick(Surface(), Qt::Key_G);
    EXPECT_TRUE(form->Demo().RunDemo());
    form->SetLayoutState(true);
}

TEST_F(ViewStateTest, WheelOverTheDesignScrollsByAThirdOfItsTurn)
{
    QByteArray tall = SmallLayout();
    tall.replace("DesignHeight=480", "DesignHeight=1600");
    form->Document().OpenDocument(WriteLayout(QStringLiteral("tall.zyn"), tall), false);
    QScrollBar *bar = form->ScrollBox()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 200);
    bar->setValue(0);
    const QPoint at(100, 100);
    QWheelEvent wheel(QPointF(at), QPointF(Surface()->mapToGlobal(at)), QPoint(), QPoint(0, -360), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Surface(), &wheel);
    EXPECT_EQ(bar->value(), 120);
}

TEST_F(ViewStateTest, TimeAndDateAreWrittenInTheComputersLocale)
{
    // The window as it starts on a German desktop.
    struct LocaleGuard {
        QLocale saved;
        ~LocaleGuard() { QLocale::setDefault(saved); }
    } guard;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    form.reset();
    form = std::make_unique<TMainForm>();
    form->show();

    QByteArray layout = SmallLayout();
    layout += "\r\n"
              "[2]\r\n"
              "type=TTimeDateDisplay\r\n"
              "Location=400,20,220,60,-1,V,U,Time Display\r\n"
              "Font=Arial,15,$00FFFFFF,0\r\n"
              "Effects=2,$00000000,$00000000,1,0,4,0,0,0\r\n"
              "Text0=\"Base\"\r\n"
              "FirstLineFormat=\"dddd, d. mmmm\"\r\n"
              "SecondLineFormat=\"ddddd\"\r\n";
    form->Document().OpenDocument(WriteLayout(QStringLiteral("time.zyn"), layout), false);
    const auto *time = Find<TTimeDateDisplay>();
    ASSERT_NE(time, nullptr);
    // The clock stands at Thursday 1 January 2026, 12:00.
    EXPECT_EQ(time->Text(), QStringLiteral("Donnerstag, 1. Januar\n01.01.26"));

    form->LayoutStateAction()->trigger(); // the simulator's time keeps the language
    Tick();
    EXPECT_TRUE(time->Text().startsWith(QStringLiteral("Donnerstag, 1. Januar\n"))) << time->Text().toStdString();
    form->LayoutStateAction()->trigger();
}

} // namespace
} // namespace zp::test
