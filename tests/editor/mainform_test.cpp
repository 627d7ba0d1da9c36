// The main window driven like a user would: opening, selecting, dragging,
// placing with the rubber band, keys, locking and view state.
#include "editortestutil.h"

#include "surface/floordisplay.h"
#include "surface/masterpanel.h"

#include <QActionGroup>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QStatusTipEvent>
#include <QToolBar>

namespace zp::test {
namespace {

using MainFormTest = EditorFixture;

// Gives a point inside the element to click on. QRect counts its last pixel as part of the
// rectangle, so the centre is rounded down: (200, 150) sized 200 x 100 gives (299, 199).
QPoint Centre(const TBaseDisplay *e) { return e->BoundsRect().center(); }

TEST_F(MainFormTest, StartsAsAnEmptyDesignInLayoutState)
{
    EXPECT_EQ(ShownTitle(*form), QStringLiteral("Zephra PI Designer V" ZP_VERSION_TEXT));
    EXPECT_EQ(Panel().Size(), QSize(640, 480));
    EXPECT_EQ(Panel().MinScanSlot(), 1);
    EXPECT_EQ(Panel().MaxScanSlot(), 31);
    EXPECT_TRUE(form->InLayoutState());
    EXPECT_FALSE(form->Locked());
    EXPECT_TRUE(form->PlacementAction(plPointer)->isChecked());
    // Hidden until the action triggered at the end of this test brings it out.
    EXPECT_FALSE(form->PlacementAction(plTemperature)->isVisible());
    EXPECT_FALSE(form->Document().IsDesignModified());
    // The tool bar, the status line and the design fit the window.
    EXPECT_EQ(form->ScrollBox()->objectName(), QStringLiteral("ScrollBox1"));
    // The surface is as large as the design itself, so surface and design coordinates are the same
    // in these tests.
    EXPECT_EQ(Surface()->size(), QSize(640, 480));
    EXPECT_TRUE(ui.messages.isEmpty());

    form->ShowTempAction()->trigger();
    EXPECT_TRUE(form->PlacementAction(plTemperature)->isVisible());
}

TEST_F(MainFormTest, OpenedDesignIsLockedWithPlacementButtonsDisabled)
{
    // Uses the example design where it exists and a small written one otherwise, so the checks
    // below hold for both, such as at least two elements rather than an exact count.
    const QString path = QFile::exists(ExamplePath()) ? ExamplePath() : WriteLayout(QStringLiteral("a.zyn"));
    form->Document().OpenDocument(path, true);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join('|').toStdString();
    EXPECT_EQ(ShownTitle(*form), QStringLiteral("Zephra PI Designer V" ZP_VERSION_TEXT ": ") + path);
    EXPECT_EQ(form->Document().DesignFilename(), path);
    EXPECT_GE(Panel().ChildCount(), 2);
    EXPECT_TRUE(form->Locked());
    EXPECT_TRUE(form->InLayoutState());
    for (TPlacement p : {plTime, plFloor, plDirection, plMessages})
        EXPECT_FALSE(form->PlacementAction(p)->isEnabled()) << p;
    EXPECT_TRUE(form->PlacementAction(plPointer)->isChecked());
    EXPECT_FALSE(form->StatusText().isEmpty()); // the simulator's state

    // A locked design selects but does not move.
    TBaseDisplay *e = Element(Panel().ChildCount() - 1);
    const QRect before = e->BoundsRect();
    Click(Centre(e));
    EXPECT_EQ(form->CurrentControl(), e);
    // 300 ms is long enough for a drag to move an element of an unlocked design, so it is the lock
    // that keeps this one in place.
    Drag(Centre(e), Centre(e) + QPoint(30, 30), 300);
    EXPECT_EQ(e->BoundsRect(), before);
}

// An element with nothing to show yet shows its name in layout state, so
// the boxes of a new design can be told apart; in view state it is blank.
TEST_F(MainFormTest, AnEmptyElementShowsItsNameInLayoutStateOnly)
{
    OpenForEditing(WriteLayout(QStringLiteral("small.zyn")));
    TBaseDisplay *empty = form->Document().PlaceElement(QStringLiteral("TRealTimeDisplay"), QRect(300, 300, 160, 60));
    ASSERT_NE(empty, nullptr);
    ASSERT_TRUE(empty->GetCaption().isEmpty());
    TBaseDisplay *shows = form->Document().PlaceElement(QStringLiteral("TTempDisplay"), QRect(20, 300, 160, 60));
    ASSERT_NE(shows, nullptr);
    ASSERT_FALSE(shows->GetCaption().isEmpty());
    // Counts the pixels in exactly the grey of the name, leaving out a margin of 3 at each side so
    // that lines along the edges do not count. For (300, 300) sized 160 x 60 that covers x 303 to
    // 456 and y 303 to 356. Smoothed letter edges have other shades and are not counted.
    auto greyPixels = [&](const QRect &area) {
        const QImage shot = Surface()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int grey = 0;
        for (int y = area.top() + 3; y < area.bottom() - 2; ++y)
            for (int x = area.left() + 3; x < area.right() - 2; ++x)
                grey += shot.pixel(x, y) == qRgb(160, 160, 160);
        return grey;
    };
    // The limit is low because only the pixels in the full grey count; a few stray ones would
    // still not pass for a name.
    EXPECT_GT(greyPixels(QRect(300, 300, 160, 60)), 20) << "no name drawn in layout state";
    EXPECT_EQ(greyPixels(QRect(20, 300, 160, 60)), 0) << "a name over an element that shows its own text";

    // The action is a toggle: this trigger goes to view state and the one at the end comes back.
    form->LayoutStateAction()->trigger(); // view state
    ASSERT_FALSE(form->InLayoutState());
    EXPECT_EQ(greyPixels(QRect(300, 300, 160, 60)), 0) << "the name shown in view state";
    form->LayoutStateAction()->trigger();
}

TEST_F(MainFormTest, DragMovesByTheExactOffsetOnlyAfter200Ms)
{
    // The limit is exclusive: a drag of 201 ms moves the element, one of exactly 200 ms does not.
    struct Case {
        std::uint32_t delay;
        bool moves;
    } cases[] = {{250, true}, {201, true}, {200, false}, {0, false}};
    const QString path = WriteLayout(QStringLiteral("a.zyn"));
    for (const Case &c : cases) {
        // Opened again for each case, so that every drag starts from the same bounds and not from
        // where the last case left the element.
        OpenForEditing(path);
        TBaseDisplay *e = Element(1);
        ASSERT_EQ(e->BoundsRect(), QRect(200, 150, 200, 100));
        Click(QPoint(300, 200));
        ASSERT_EQ(form->CurrentControl(), e);
        // The offset is 37 right and 29 up, which takes the corner from (200, 150) to (237, 121).
        // No snapping to a grid may alter it.
        Drag(QPoint(300, 200), QPoint(337, 171), c.delay);
        EXPECT_EQ(e->BoundsRect(), c.moves ? QRect(237, 121, 200, 100) : QRect(200, 150, 200, 100)) << c.delay;
        // The handle's frame stands 2 outside the element at left and top and adds 5 to its size:
        // (200, 150, 200, 100) gives (198, 148, 205, 105).
        EXPECT_EQ(form->StretchHandle().Bounds(), e->BoundsRect().adjusted(-2, -2, 3, 3));
        EXPECT_EQ(form->CurrentControl(), e);
    }
}

TEST_F(MainFormTest, PressAndQuickReleaseOnAnUnselectedElementOnlySelectsIt)
{
    OpenForEditing(WriteLayout(QStringLiteral("a.zyn")));
    TBaseDisplay *e = Element(0);
    // There is no click beforehand: this one press has to select the element, and the moves that
    // follow must not drag it along.
    Press(QPoint(50, 50));
    Move(QPoint(60, 55));
    Move(QPoint(90, 95));
    // 120 ms is under the 200 ms limit, so even a way of 40 by 45 counts as a click.
    fClock.advance(120);
    Release(QPoint(90, 95));
    EXPECT_EQ(form->CurrentControl(), e);
    EXPECT_EQ(e->BoundsRect(), QRect(20, 20, 100, 100));
}

TEST_F(MainFormTest, ShiftDragOfACornerGripKeepsTheProportion)
{
    OpenForEditing(WriteLayout(QStringLiteral("a.zyn")));
    TBaseDisplay *e = Element(1);
    // The new bounds are set before the click, so that the grips are laid around them.
    e->SetBounds(100, 300, 100, 50); // frame (98, 298, 105, 55)
    Click(QPoint(150, 320));
    // The bottom-right grip, 20 right and 2 down, Shift held once the drag runs.
    Press(QPoint(200, 350));
    Move(QPoint(210, 351), Qt::LeftButton, Qt::ShiftModifier);
    Move(QPoint(220, 352), Qt::LeftButton, Qt::ShiftModifier);
    fClock.advance(300);
    Release(QPoint(220, 352), Qt::ShiftModifier);
    // The proportion is 2 to 1. The 2 down make the height 52, and the width follows as 104; the
    // 20 to the right are not taken.
    EXPECT_EQ(e->BoundsRect(), QRect(100, 300, 104, 52));
}

// A band counts only if it lasts longer than a click and is at least 16 in both directions;
// otherwise the element gets its default size of 100 x 50 at the point of the press. A band drawn
// up and left is turned round first: from (600, 450) to (560, 420) it starts at (560, 420).
TEST_F(MainFormTest, BandPlacesAnElementOfTheBandOrItsDefaultSize)
{
    struct Case {
        QPoint from, to;
        std::uint32_t delay;
        QRect placed;
    } cases[] = {
        {{450, 300}, {460, 340}, 250, {450, 300, 100, 50}}, // 10 x 40: default size
        {{450, 300}, {466, 316}, 250, {450, 300, 16, 16}},  // 16 x 16 taken as it is
        {{450, 300}, {465, 340}, 250, {450, 300, 100, 50}}, // 15 wide: default size
        {{600, 450}, {560, 420}, 250, {560, 420, 40, 30}},  // drawn up and left
        {{450, 300}, {480, 340}, 100, {450, 300, 100, 50}}, // a click: default size at the point
    };
    const QString path = WriteLayout(QStringLiteral("a.zyn"));
    for (const Case &c : cases) {
        OpenForEditing(path);
        // Has to be chosen again for each case, since placing an element goes back to the pointer.
        form->ClickPlacement(plFloor);
        ASSERT_TRUE(form->PlacementAction(plFloor)->isChecked());
        EXPECT_EQ(form->GetEditorControl(), QStringLiteral("TFloorDisplay"));
        Drag(c.from, c.to, c.delay);
        ASSERT_EQ(Panel().ChildCount(), 3);
        TBaseDisplay *placed = Element(2);
        EXPECT_EQ(placed->ClassName(), QStringLiteral("TFloorDisplay"));
        EXPECT_EQ(placed->BoundsRect(), c.placed) << c.to.x() << "," << c.to.y();
        EXPECT_EQ(form->CurrentControl(), placed);
        EXPECT_TRUE(form->PlacementAction(plPointer)->isChecked());
        EXPECT_TRUE(placed->DisplayState() & dsLayout);
    }
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join('|').toStdString();
}

TEST_F(MainFormTest, BandInPointerModeSelectsWhatLiesWhollyInside)
{
    OpenForEditing(WriteLayout(QStringLiteral("a.zyn")));
    // The elements take up (20, 20) to (119, 119) and (200, 150) to (399, 249), so this band holds
    // both.
    Drag(QPoint(10, 10), QPoint(410, 260), 300);
    EXPECT_EQ(form->StretchHandle().ChildCount(), 2);
    // The current control is that of a single selection; with two selected there is none.
    EXPECT_EQ(form->CurrentControl(), nullptr);

    // A band that cuts the floor display picks only the direction display.
    Drag(QPoint(10, 10), QPoint(300, 300), 300);
    ASSERT_EQ(form->StretchHandle().ChildCount(), 1);
    EXPECT_EQ(form->CurrentControl(), Element(0));

    // With Shift the band toggles: the direction display goes, the floor comes.
    Drag(QPoint(10, 10), QPoint(410, 260), 300, Qt::ShiftModifier);
    ASSERT_EQ(form->StretchHandle().ChildCount(), 1);
    EXPECT_EQ(form->CurrentControl(), Element(1));

    // Shift and a band over two selected elements and a third: the two are
    // released, the third is attached.
    TBaseDisplay *third = Panel().AppendChild(TElementClasses::Instance().Create(QStringLiteral("TFloorDisplay")));
    // Ends at (499, 349): outside the next band, which stops at (410, 260), and inside the one
    // after it, which reaches (520, 370).
    third->SetBounds(450, 300, 50, 50);
    // Without Shift a band replaces the selection, so the floor display left over from before does
    // not matter.
    Drag(QPoint(10, 10), QPoint(410, 260), 300);
    ASSERT_EQ(form->StretchHandle().ChildCount(), 2);
    Drag(QPoint(5, 5), QPoint(520, 370), 300, Qt::ShiftModifier);
    EXPECT_EQ(form->StretchHandle().Children(), std::vector<TBaseDisplay *>{third});
}

// Arrow keys move every element of the group by one pixel each, and none of them when the design
// is locked. Building and releasing a group works in both cases.
TEST_F(MainFormTest, ShiftClickBuildsAGroupAndArrowKeysMoveIt)
{
    struct Case {
        bool locked;
        int dx;
    } cases[] = {{false, 1}, {true, 0}};
    const QString path = WriteLayout(QStringLiteral("a.zyn"));
    for (const Case &c : cases) {
        OpenForEditing(path);
        Click(QPoint(50, 50));
        Click(QPoint(300, 200), Qt::ShiftModifier);
        ASSERT_EQ(form->StretchHandle().ChildCount(), 2);
        form->SetLock(c.locked);
        // Two steps right and one left leave 1, which shows that both directions count.
        QTest::keyClick(Surface(), Qt::Key_Right);
        QTest::keyClick(Surface(), Qt::Key_Right);
        QTest::keyClick(Surface(), Qt::Key_Left);
        EXPECT_EQ(Element(0)->GetLeft(), 20 + c.dx);
        EXPECT_EQ(Element(1)->GetLeft(), 200 + c.dx);
        // Shift-click again releases an element from the group.
        Click(QPoint(50, 50), Qt::ShiftModifier);
        EXPECT_EQ(form->CurrentControl(), Element(1));
    }
}

TEST_F(MainFormTest, CtrlClickOffersTheElementsUnderThePointer)
{
    OpenForEditing(WriteLayout(QStringLiteral("a.zyn")));
    Element(1)->SetBounds(60, 60, 200, 100); // overlaps the direction display
    // The choice is set before the click, because the popup opens and is answered within it. An
    // entry is the element's name followed by its L and ML values.
    popupChoice = Element(0)->ElementName() + QStringLiteral("  L = 1 ML =  ");
    Click(QPoint(100, 100), Qt::ControlModifier);
    // (100, 100) lies in both elements. The later child, which covers the other one, is listed
    // first.
    EXPECT_EQ(popupTexts, QStringList({QStringLiteral("Floor Position  L = 1 ML =  "),
                                       QStringLiteral("Direction Display  L = 1 ML =  ")}));
    // The element underneath gets selected, although the floor display covers it at the point
    // clicked.
    EXPECT_EQ(form->CurrentControl(), Element(0));
}

TEST_F(MainFormTest, DeleteAsksAndCancelKeepsTheElement)
{
    OpenForEditing(WriteLayout(QStringLiteral("a.zyn")));
    TBaseDisplay *floor = Element(1);
    Click(Centre(floor));
    // Only this one answer is queued; the second Delete finds the queue empty and gets the OK that
    // is given by default.
    ui.answers.enqueue(TMsgResult::mrCancel);
    QTest::keyClick(Surface(), Qt::Key_Delete);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Delete this item?"));
    EXPECT_EQ(ui.messages[0].kind, TMsgKind::mkConfirmation);
    EXPECT_EQ(ui.messages[0].buttons, TMsgButtons::mbOKCancel);
    EXPECT_EQ(Panel().ChildCount(), 2);

    QTest::keyClick(Surface(), Qt::Key_Delete); // answered OK
    EXPECT_EQ(Panel().ChildCount(), 1);
    // -1 means that the panel no longer has the element among its children.
    EXPECT_EQ(Panel().IndexOf(floor), -1);
    EXPECT_EQ(form->CurrentControl(), nullptr);

    // Locked: the warning, nothing deleted.
    Click(Centre(Element(0)));
    // The remaining element was selected just before, so there is something to delete and only the
    // lock can refuse it.
    form->SetLock(true);
    // Drops the two questions from above, so that the warning can be compared as the only message.
    ui.messages.clear();
    QTest::keyClick(Surface(), Qt::Key_Delete);
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Operation not allowed on a locked design")});
    EXPECT_EQ(Panel().ChildCount(), 1);
}

// A command refused for two reasons names both, the lock first and the state second, instead of
// stopping at the first.
TEST_F(MainFormTest, EditingCommandsWarnWhenLockedAndInViewState)
{
    OpenForEditing(WriteLayout(QStringLiteral("a.zyn")));
    form->SetLock(true);
    form->SetLayoutState(false);
    form->PasteBtnClick();
    EXPECT_EQ(ui.texts(), QStringList({QStringLiteral("Operation not allowed on a locked design"),
                                       QStringLiteral("Must be in Layout mode to perform this operation")}));
    for (const RecordedMessage &m : ui.messages)
        EXPECT_EQ(m.kind, TMsgKind::mkWarning);
    form->SetLayoutState(true);
}

TEST_F(MainFormTest, SelectionGripsInvertTheDesignBeneath)
{
    OpenForEditing(WriteLayout(QStringLiteral("a.zyn")));
    // Taken before the click, while nothing is selected, as the picture the grips are compared
    // with.
    const QImage plain = Surface()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    Click(QPoint(300, 200));
    const QImage selected = Surface()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const std::vector<QRect> grips = form->StretchHandle().GripRects();
    ASSERT_EQ(grips.size(), 8u);
    for (const QRect &g : grips) {
        const QPoint p = g.center();
        // A grip is the design's own colour with every bit turned over, so black beneath shows as
        // white and the grip stands out on either. The mask leaves out the top byte, which holds
        // no colour in this format.
        EXPECT_EQ(selected.pixel(p) & 0xFFFFFF, (plain.pixel(p) ^ 0xFFFFFF) & 0xFFFFFF) << p.x() << "," << p.y();
    }
    // A point outside both elements and the frame, to show that selecting changes nothing
    // elsewhere.
    const QPoint away(600, 40);
    EXPECT_EQ(selected.pixel(away), plain.pixel(away));
}

TEST_F(MainFormTest, LayoutAndViewStatesDriveTheTimerAndTheSimulator)
{
    const QString path = QFile::exists(ExamplePath()) ? ExamplePath() : WriteLayout(QStringLiteral("a.zyn"));
    form->Document().OpenDocument(path, false);
    form->SetLock(false);
    TFloorDisplay *floor = nullptr;
    // Takes the first floor display, wherever it is, as the example and the written layout need
    // not have it at the same index.
    for (int i = 0; i < Panel().ChildCount() && !floor; ++i)
        floor = dynamic_cast<TFloorDisplay *>(Element(i));
    ASSERT_NE(floor, nullptr);
    Click(Centre(floor));
    ASSERT_EQ(form->CurrentControl(), floor);

    form->LayoutStateAction()->trigger(); // up: view state
    EXPECT_FALSE(form->InLayoutState());
    EXPECT_TRUE(form->Timer().isActive());
    EXPECT_EQ(form->CurrentControl(), nullptr);
    EXPECT_FALSE(floor->DisplayState() & dsLayout);
    EXPECT_FALSE(form->StretchHandle().Attached());

    // Keys go to the simulator: Delete deletes nothing, G starts the cars.
    QTest::keyClick(Surface(), Qt::Key_Delete);
    // The simulator does not run by itself in view state; this key starts it.
    QTest::keyClick(Surface(), Qt::Key_G);
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(form->Demo().RunDemo());
    // A click in view state selects nothing.
    Click(Centre(floor));
    EXPECT_EQ(form->CurrentControl(), nullptr);

    const int floorBefore = floor->ActiveFloor();
    const QImage before = Surface()->grab().toImage();
    // The timer's work is called by hand with the clock set forward first: 50 ticks of 100 ms make
    // 5 seconds of simulated time without waiting for them.
    for (int tick = 0; tick < 50; ++tick) {
        fClock.advance(100);
        form->Timer1Timer();
    }
    EXPECT_NE(floor->ActiveFloor(), floorBefore);
    const QImage after = Surface()->grab().toImage();
    // Only the floor display's own rectangle is compared, so a change elsewhere cannot stand in
    // for a redraw of the floor.
    EXPECT_NE(before.copy(floor->BoundsRect()), after.copy(floor->BoundsRect()));
    EXPECT_TRUE(form->StatusText().endsWith(QStringLiteral("  (Running)"))) << form->StatusText().toStdString();
    EXPECT_TRUE(form->StatusText().startsWith(form->Demo().CurrentState()));

    form->LayoutStateAction()->trigger(); // down: layout state
    EXPECT_TRUE(form->InLayoutState());
    EXPECT_FALSE(form->Timer().isActive());
    EXPECT_FALSE(form->Demo().RunDemo());
    EXPECT_TRUE(floor->DisplayState() & dsLayout);
    // Back in layout state the status is the bare state again, without the "  (Running)" added
    // while the cars ran.
    EXPECT_EQ(form->StatusText(), form->Demo().CurrentState());
}

// A preview is not an edit. The sample data shown at opening and the cars
// running in view state dress the generic message in the look of the message
// they choose; the design is still the file it was opened from.
TEST_F(MainFormTest, SampleDataAndThePreviewLeaveTheDesignUnmodified)
{
    // A copy: were the close question answered, the example would be written.
    const QString example = fDir.filePath(QStringLiteral("intercom.zyn"));
    // Both files go into the test's own directory, side by side as in the examples. QFile::copy
    // does not overwrite, so a file already there would fail the test.
    for (const char *name : {"intercom.zyn", "background.jpg"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZP_SOURCE_DIR "/examples/intercom/") + QLatin1String(name),
                                fDir.filePath(QLatin1String(name))));
    form->Document().OpenDocument(example, false);
    TBaseDisplay *generic = Element(0);
    ASSERT_EQ(generic->ClassName(), QStringLiteral("TGenericDisplay"));
    // The file gives the element white text; the sample data dressed it in
    // the amber of the lobby message.
    EXPECT_EQ(generic->GetFont().colour, TColor(0x0060E0FF));
    EXPECT_FALSE(form->Document().IsDesignModified());
    // Writes the design to a second file and compares it byte by byte with the one opened. This
    // finds a preview value that slipped into the design even where the modified flag stayed
    // clear.
    const auto writtenEqualsTheExample = [&](const char *when) {
        const QString copy = fDir.filePath(QStringLiteral("written.zyn"));
        form->Document().WriteLayoutFile(copy);
        EXPECT_EQ(ReadBytes(copy), ReadBytes(example)) << when;
    };
    writtenEqualsTheExample("after opening");

    form->LayoutStateAction()->trigger(); // view state
    QTest::keyClick(Surface(), Qt::Key_G);
    QStringList shown;
    // 400 ticks of 100 ms are 40 seconds of simulated time. Each text is noted once, so the list
    // holds what was shown and not for how long.
    for (int tick = 0; tick < 400; ++tick) {
        fClock.advance(100);
        form->Timer1Timer();
        if (!generic->Text().isEmpty() && !shown.contains(generic->Text()))
            shown << generic->Text();
    }
    // Shows that the preview did dress the element with a message; without it the comparisons
    // around it would pass for a preview that did nothing.
    EXPECT_TRUE(shown.contains(QStringLiteral("Floor 3 - Conference Centre"))) << shown.join('|').toStdString();
    writtenEqualsTheExample("during the preview");
    form->LayoutStateAction()->trigger(); // layout state

    EXPECT_FALSE(form->Document().IsDesignModified());
    writtenEqualsTheExample("after the preview");
    ui.messages.clear();
    // An unmodified design may close without a question: the result is true and no message was
    // recorded.
    EXPECT_TRUE(form->FormCloseQuery());
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join('|').toStdString();
}

TEST_F(MainFormTest, ButtonsFollowTheLiveDataType)
{
    // Each row gives the live data flags, the buttons they bring out, and whether sample data can
    // be chosen and under what caption. With no flag, or only the destination one, the caption
    // stays the general one while the action is disabled.
    struct Case {
        TLiveDataType ldt;
        bool stock, destination, generic, realTime, sample;
        const char *sampleCaption;
    } cases[] = {
        {0, false, false, false, false, false, "&Sample Traffic/Intercomm Data"},
        {ldtDestination, false, true, false, false, false, "&Sample Traffic/Intercomm Data"},
        {ldtGenericCar | ldtEms, false, false, true, true, true, "Sample Deze data"},
        {ldtIntercom | ldtEms | ldtTraffic, false, false, false, true, true, "Sample Evac/Intercom data"},
    };
    for (const Case &c : cases) {
        Panel().SetLiveDataType(c.ldt);
        // The buttons are brought up to date by this call after the panel's type was set.
        form->UpdateButtons();
        EXPECT_EQ(form->PlacementAction(plDestination)->isVisible(), c.destination);
        // The design is not locked here, so a button that is visible is also enabled.
        EXPECT_EQ(form->PlacementAction(plDestination)->isEnabled(), c.destination);
        EXPECT_EQ(form->PlacementAction(plGeneric)->isVisible(), c.generic);
        EXPECT_EQ(form->PlacementAction(plRealTime)->isVisible(), c.realTime);
        EXPECT_EQ(form->PlacementAction(plStockTicker)->isVisible(), c.stock);
        EXPECT_EQ(form->SampleDataEnabled(), c.sample);
        EXPECT_EQ(form->SampleDataAction()->text(), QLatin1String(c.sampleCaption));
    }
    // Locked: every visible placement button is disabled.
    Panel().SetLiveDataType(ldtDestination);
    // No UpdateButtons call is made here: by the time SetLock returns, the buttons follow both the
    // new type and the lock.
    form->SetLock(true);
    EXPECT_TRUE(form->PlacementAction(plDestination)->isVisible());
    EXPECT_FALSE(form->PlacementAction(plDestination)->isEnabled());
    EXPECT_FALSE(form->PlacementAction(plTime)->isEnabled());
}

TEST_F(MainFormTest, HintsGoToTheStatusLine)
{
    QStatusTipEvent tip(QStringLiteral("Create a new File"));
    // sendEvent delivers the event before it returns, so the labels can be checked at once.
    QApplication::sendEvent(form.get(), &tip);
    EXPECT_EQ(form->HintLabel()->text(), QStringLiteral("Create a new File"));
    EXPECT_TRUE(form->HintLabel()->isVisible());
    EXPECT_FALSE(form->StatusLabel()->isVisible());
    // An empty tip is what ends a hint: the hint label goes and the status label takes its place
    // again.
    QStatusTipEvent none{QString()};
    QApplication::sendEvent(form.get(), &none);
    EXPECT_FALSE(form->HintLabel()->isVisible());
    EXPECT_TRUE(form->StatusLabel()->isVisible());
}

TEST_F(MainFormTest, DemoKeysAreListedLineByLine)
{
    form->ShowDemoKeys();
    ASSERT_EQ(ui.messages.size(), 1);
    const QString text = ui.messages[0].text;
    EXPECT_EQ(ui.messages[0].kind, TMsgKind::mkInformation);
    EXPECT_TRUE(text.startsWith(QStringLiteral(" O - Open Door \r C - Close Door \r")));
    EXPECT_TRUE(text.endsWith(QStringLiteral(" M - Fire Main Toggle On/Off \r L - Fire Alt Toggle On/Off \r")));
    // Each key's line ends in a carriage return, the last one too, so the count is that of the
    // lines.
    EXPECT_EQ(text.count('\r'), 29);
}

TEST(ScreenCheck, RefusesNarrowOrFewColourScreens)
{
    // Width 800 is accepted and 799 is not. Less than 8 bits of colour refuses the screen, exactly
    // 8 only warns, and more says nothing. The last row fails on height as well, but the one
    // message it gives is about colour, so that reason takes precedence.
    struct Case {
        int width, height, depth;
        bool runs;
        const char *message;
        TMsgKind kind;
    } cases[] = {
        {1024, 768, 16, true, nullptr, TMsgKind::mkError},
        {800, 600, 32, true, nullptr, TMsgKind::mkError},
        {1024, 768, 8, true, "Display is only set for 8 bit color (256 colors)\nImage quality will be poor",
         TMsgKind::mkWarning},
        {799, 1200, 24, false,
         "Display MUST be set to Desktop area of 800 x 600 pixels or more to run this program\n"
         "Display Currently set for Desktop area of 799 x 1200 pixels.",
         TMsgKind::mkError},
        {1024, 300, 4, false,
         "Display MUST be set to 8 bit color (256 Colors) or more to run this program.\n"
         "Display Currently set for 4 bit color",
         TMsgKind::mkError},
    };
    for (const Case &c : cases) {
        // A new one for each case, so that the messages are counted from zero.
        TScriptedUserInterface ui;
        EXPECT_EQ(TMainForm::CheckScreen(c.width, c.height, c.depth), c.runs);
        // A null message marks a screen that is accepted silently; the kind in such a row is not
        // used.
        if (!c.message) {
            EXPECT_TRUE(ui.messages.isEmpty());
            continue;
        }
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages[0].text, QString::fromLatin1(c.message));
        EXPECT_EQ(ui.messages[0].kind, c.kind);
    }
}

} // namespace
} // namespace zp::test
