// The properties dialog: opened from the element popup ("&Properties") and
// from the group popup ("Position"), applied to the element or the frame.
#include "editor/dialogs/propdialog.h"
#include "editor/stretchhandle.h"
#include "editor/undohistory.h"
#include "editortestutil.h"
#include "surface/destinationdisplay.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace zp::test {
namespace {

// Drives the properties dialog on a live editor form and checks what OK, Cancel, preview and
// refused input do to the selected element or group. A test first selects by clicking the panel,
// then OpenProperties registers a handler for the dialog, sets the popup entry to pick and
// right-clicks. The handler works the dialog's widgets by object name, usually ending with Ok or
// Cancel, and the test then reads the result back from the form. After an OK the element must be
// looked up again by index, because the old pointer no longer stands for it.
class PropertiesTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        OpenForEditing(WriteLayout(QStringLiteral("a.zyn")));
        // A hand-written layout can differ from what saving it would write, so this save sets the
        // unmodified baseline that the IsDesignModified checks in the tests rely on.
        ASSERT_TRUE(form->Document().FileSave()); // the file as this program writes it
        ASSERT_FALSE(form->Document().IsDesignModified());
    }
    // Right-clicks the selected element (or group) at pos and picks choice,
    // the dialog being run by run.
    void OpenProperties(QPoint pos, const std::function<void(TPropDialog &)> &run,
                        const QString &choice = QStringLiteral("&Properties"))
    {
        // Must be registered before the right-click below. The handler holds run by reference, so
        // it serves only the dialog opened during this call.
        dialogs.On<TPropDialog>([&](TPropDialog &dialog) {
            // The window has to be really shown and exposed: the simulated mouse clicks and the
            // visibility checks in run depend on it.
            dialog.show(); // as exec shows it
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            run(dialog);
            dialog.hide();
            // Reports acceptance from the dialog's own result, so a run that ends after a refused
            // OK counts as not accepted.
            return dialog.result() == QDialog::Accepted;
        });
        // Set before the press, since the popup raised by the right-click takes its choice from
        // here.
        popupChoice = choice;
        Press(pos, Qt::NoModifier, Qt::RightButton);
        Release(pos, Qt::NoModifier, Qt::RightButton);
    }
    // Appends the new element last, so on the two-element layout it becomes Element(2). It is
    // given the panel's current display state to match the elements already there.
    TBaseDisplay *AddElement(const char *className, QRect r)
    {
        TBaseDisplay *e = Panel().AppendChild(TElementClasses::Instance().Create(QLatin1String(className)));
        e->SetBounds(r.left(), r.top(), r.width(), r.height());
        e->SetDisplayState(Panel().DisplayState());
        return e;
    }
    // Uses EXPECT because ASSERT needs a function returning void. A missing widget is reported by
    // name, and the null pointer still goes back to the caller.
    template <class W> static W *Find(TPropDialog &d, const char *name)
    {
        W *w = d.findChild<W *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Clicks the real button instead of calling accept, so the dialog's own checks run and may
    // keep it open.
    static void Ok(TPropDialog &d)
    {
        QTest::mouseClick(d.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }
    static void Cancel(TPropDialog &d)
    {
        QTest::mouseClick(d.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    }
    // Presses a dialog button by object name. Declaring this overload hides the fixture's Click
    // for panel points, which the using declaration below brings back.
    static void Click(TPropDialog &d, const char *name)
    {
        QTest::mouseClick(Find<QPushButton>(d, name), Qt::LeftButton);
    }
    using EditorFixture::Click;
};

TEST(PropDialogCars, ShownAndStoredCarNumbersSkipEightAndSeventeen)
{
    // The cases are the ends of three runs: stored 0 to 7 show one higher, 9 to 16 show unchanged
    // and 18 to 25 show one lower. That makes the shown numbers 1 to 24 without a gap, and each
    // pair is checked in both directions.
    struct Case {
        int stored, shown;
    } cases[] = {{0, 1}, {7, 8}, {9, 9}, {16, 16}, {18, 17}, {25, 24}};
    for (const Case &c : cases) {
        EXPECT_EQ(TPropDialog::CarShown(c.stored), c.shown) << c.stored;
        EXPECT_EQ(TPropDialog::CarStored(c.shown), c.stored) << c.shown;
    }
}

TEST_F(PropertiesTest, CarNumberIsShownAndStoredByTheCarMapping)
{
    // The second case chooses 17 and must store 18, and the third chooses 8 and must store 7, so
    // both gaps are crossed. Choosing 24 reaches the highest stored number, 25.
    struct Case {
        int stored, shown, chosen, storedAfter;
    } cases[] = {{9, 9, 9, 9}, {9, 9, 17, 18}, {9, 9, 8, 7}, {0, 1, 24, 25}, {18, 17, 16, 16}};
    // Adds the multi-car bit and keeps the other live data bits. With it the car spin box is
    // enabled and runs to 24; without it the box is disabled and stops at 8, as the next test
    // checks.
    Panel().SetLiveDataType(TLiveDataType(Panel().LiveDataType() | ldtMultiCar));
    // Each OK makes the element anew from its edited section: found by place.
    auto floor = [this]() { return Element(1); };
    for (const Case &c : cases) {
        floor()->SetCarNumber(c.stored);
        Click(QPoint(300, 200));
        OpenProperties(QPoint(300, 200), [&](TPropDialog &d) {
            EXPECT_TRUE(d.TabShown(QStringLiteral("MultiCar")));
            auto *car = Find<QSpinBox>(d, "CarSpin");
            EXPECT_TRUE(car->isEnabled());
            EXPECT_EQ(car->maximum(), 24);
            EXPECT_EQ(car->value(), c.shown) << c.stored;
            car->setValue(c.chosen);
            Ok(d);
        });
        EXPECT_EQ(floor()->CarNumber(), c.storedAfter) << c.chosen;
    }
}

TEST_F(PropertiesTest, WhichTabsShowDependsOnTheElementAndTheDesign)
{
    struct Case {
        const char *className;
        int car;
        bool door, settings, multiCar;
    } cases[] = {
        {"TFloorDisplay", 0, false, false, true},
        {"TFloorDisplay", -1, false, false, false}, // a negative car number hides the car tab
        {"TFMTDisplay", 3, true, false, true},
        {"TDestinationDisplay", 0, false, true, true},
    };
    for (const Case &c : cases) {
        TBaseDisplay *e = AddElement(c.className, QRect(450, 300, 120, 60));
        e->SetCarNumber(c.car);
        Click(QPoint(500, 330));
        ASSERT_EQ(form->CurrentControl(), e);
        // Set inside the handler, because the expectations there would be skipped silently if the
        // dialog never opened.
        bool opened = false;
        OpenProperties(QPoint(500, 330), [&](TPropDialog &d) {
            opened = true;
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Properties"));
            EXPECT_TRUE(d.TabShown(QStringLiteral("Position")));
            EXPECT_TRUE(d.TabShown(QStringLiteral("Background")));
            EXPECT_TRUE(d.TabShown(QStringLiteral("Layer")));
            EXPECT_EQ(d.TabShown(QStringLiteral("MultiCar")), c.multiCar) << c.className << c.car;
            EXPECT_EQ(d.TabShown(QStringLiteral("Door Signal")), c.door) << c.className;
            EXPECT_EQ(d.TabShown(QStringLiteral("Settings")), c.settings) << c.className;
            // Not a multi-car design: cars 1 to 8, and the car controls are off.
            EXPECT_EQ(Find<QSpinBox>(d, "CarSpin")->maximum(), 8);
            EXPECT_FALSE(Find<QSpinBox>(d, "CarSpin")->isEnabled());
            EXPECT_TRUE(Find<QLineEdit>(d, "WidthEdit")->isEnabled());
            Cancel(d);
        });
        EXPECT_TRUE(opened) << c.className;
        // Cancel must leave the stored number as it was, even the -1 that has no car tab. The
        // pointer e can still be used here because no OK has remade the element.
        EXPECT_EQ(e->CarNumber(), c.car);
        // Deselect before deleting, so the form does not keep a deleted element as its current
        // control.
        form->SetCurrentControl(nullptr);
        Panel().DeleteChild(e);
    }
}

TEST_F(PropertiesTest, OkKeepsOnlyTheControlFlagsTheDialogShows)
{
    // Only 0x100, 0x200, 0x1000 and 0x2000 can survive an OK; the other bits set here are dropped.
    // 0x2000 decides whether the HallIO box is offered, and 0x1000 is its checked state, kept only
    // together with 0x2000. So 0x1000 | 0x400 ends as 0.
    struct Case {
        std::uint32_t before;
        bool hallIOShown;
        std::uint32_t after;
    } cases[] = {
        {0x4000 | 0x100 | 0x1, false, 0x100},
        {0x8000 | 0x2000 | 0x1000 | 0x200 | 0x10, true, 0x2000 | 0x1000 | 0x200},
        {0x2000 | 0x4, true, 0x2000},
        {0x1000 | 0x400, false, 0}, // the chosen bit without the offer is not shown
    };
    // Each OK makes the element anew from its edited section: found by place.
    auto floor = [this]() { return Element(1); };
    for (const Case &c : cases) {
        floor()->SetControlFlags(c.before);
        Click(QPoint(300, 200));
        OpenProperties(QPoint(300, 200), [&](TPropDialog &d) {
            // isHidden asks whether the box itself was hidden. isVisible would also be false for a
            // box on a tab page that is not in front.
            EXPECT_EQ(!Find<QCheckBox>(d, "HallIO")->isHidden(), c.hallIOShown);
            Ok(d);
        });
        EXPECT_EQ(floor()->ControlFlags(), c.after) << std::hex << c.before;
    }
    // The check boxes set their bits.
    floor()->SetControlFlags(0x2000);
    Click(QPoint(300, 200));
    OpenProperties(QPoint(300, 200), [&](TPropDialog &d) {
        Find<QCheckBox>(d, "HideDBD")->setChecked(true);
        Find<QCheckBox>(d, "HideETA")->setChecked(true);
        Find<QCheckBox>(d, "HallIO")->setChecked(true);
        Ok(d);
    });
    EXPECT_EQ(floor()->ControlFlags(), 0x2000u | 0x1000u | 0x200u | 0x100u);
}

TEST_F(PropertiesTest, PositionEditsAndCentringMoveTheElement)
{
    // Centring a 100 x 100 element gives left (640 - 100) / 2 = 270 and top (480 - 100) / 2 = 190.
    // Typed values come in the order top, left, width, height, while QRect takes left first, so
    // 33, 44, 55, 66 becomes QRect(44, 33, 55, 66). The spaces around 33 are accepted.
    struct Case {
        const char *button;
        QString top, left, width, height; // typed before the button
        QRect after;
        bool cancel;
        const char *refusal = nullptr; // the error of a preview and an OK refused
    } cases[] = {
        // Centring works to the design's size (640 x 480 here) and shows the value in its edit.
        {"CenterHorzButton", {}, {}, {}, {}, QRect(270, 150, 100, 100), false},
        {"CenterVertButton", {}, {}, {}, {}, QRect(200, 190, 100, 100), false},
        {"PreviewButton", QStringLiteral(" 33 "), QStringLiteral("44"), QStringLiteral("55"), QStringLiteral("66"),
         QRect(44, 33, 55, 66), false},
        // Text that is not a whole number is refused: nothing moves, the dialog stays open.
        {"PreviewButton", QStringLiteral("abc"), QStringLiteral("12x"), QStringLiteral("55"), QStringLiteral(""),
         QRect(200, 150, 100, 100), false, "Top must be a whole number"},
        // Cancel after a preview or a centring puts the element back.
        {"PreviewButton", QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
         QRect(200, 150, 100, 100), true},
        {"CenterHorzButton", {}, {}, {}, {}, QRect(200, 150, 100, 100), true},
    };
    // Each OK makes the element anew from its edited section: found by place.
    auto floor = [this]() { return Element(1); };
    for (const Case &c : cases) {
        // Puts back the starting bounds, since an earlier case may have moved the element.
        floor()->SetBounds(200, 150, 100, 100);
        Click(QPoint(250, 200));
        ASSERT_EQ(form->CurrentControl(), floor());
        OpenProperties(QPoint(250, 200), [&](TPropDialog &d) {
            EXPECT_EQ(Find<QLineEdit>(d, "TopEdit")->text(), QStringLiteral("150"));
            EXPECT_EQ(Find<QLineEdit>(d, "LeftEdit")->text(), QStringLiteral("200"));
            // A null string, from the empty braces, means nothing is typed. The empty literal in
            // the refused case is not null, so it does get typed.
            if (!c.top.isNull()) {
                Find<QLineEdit>(d, "TopEdit")->setText(c.top);
                Find<QLineEdit>(d, "LeftEdit")->setText(c.left);
                Find<QLineEdit>(d, "WidthEdit")->setText(c.width);
                Find<QLineEdit>(d, "HeightEdit")->setText(c.height);
            }
            Click(d, c.button);
            if (QLatin1String(c.button) == QLatin1String("CenterHorzButton")) {
                EXPECT_EQ(Find<QLineEdit>(d, "LeftEdit")->text(), QStringLiteral("270"));
            }
            if (QLatin1String(c.button) == QLatin1String("CenterVertButton")) {
                EXPECT_EQ(Find<QLineEdit>(d, "TopEdit")->text(), QStringLiteral("190"));
            }
            if (c.refusal) {
                // The click above has already raised one error. Clearing it leaves exactly two to
                // count: one from the second preview and one from the OK.
                ui.messages.clear();
                Click(d, c.button);
                Ok(d);
                EXPECT_TRUE(d.isVisible());
                EXPECT_EQ(ui.texts(), (QStringList{QLatin1String(c.refusal), QLatin1String(c.refusal)}));
                Cancel(d);
                return;
            }
            // Checked while the dialog is still open: the button moves the element itself, so
            // Cancel has something to undo.
            EXPECT_NE(floor()->BoundsRect(), QRect(200, 150, 100, 100)); // applied at once
            if (c.cancel)
                Cancel(d);
            else
                Ok(d);
        });
        EXPECT_EQ(floor()->BoundsRect(), c.after) << c.button << " " << c.top.toStdString();
        EXPECT_EQ(form->CurrentControl(), floor()); // selected again
    }
}

TEST_F(PropertiesTest, DestinationSettingsCellSizeAndFloorListCheck)
{
    AddElement("TDestinationDisplay", QRect(300, 300, 300, 90));
    auto dest = [this]() { return static_cast<TDestinationDisplay *>(Element(2)); };
    // Starts the display with 3 rows and 3 columns, so the 300 x 90 element has cells of 100 x 30.
    // Two columns then give 300 / 2 = 150 wide, and five rows give 90 / 5 = 18 high.
    dest()->SetDestInfo(9, dfFixed, 50, 0, 3, 3, 5);
    Click(QPoint(400, 340));
    ASSERT_EQ(form->CurrentControl(), dest());
    int okPresses = 0;
    OpenProperties(QPoint(400, 340), [&](TPropDialog &d) {
        auto *cell = Find<QLabel>(d, "CellSizeLabel");
        EXPECT_EQ(cell->text(), QStringLiteral("100w x 30h"));
        Find<QSpinBox>(d, "ColsSpin")->setValue(2);
        EXPECT_EQ(cell->text(), QStringLiteral("150w x 30h"));
        Find<QSpinBox>(d, "RowsSpin")->setValue(5);
        EXPECT_EQ(cell->text(), QStringLiteral("150w x 18h"));
        EXPECT_TRUE(Find<QCheckBox>(d, "FixedList")->isChecked());
        Find<QCheckBox>(d, "Reversed")->setChecked(true);
        Find<QSpinBox>(d, "ScrollDelaySpin")->setValue(120);
        Find<QSpinBox>(d, "FlashRateSpin")->setValue(9);
        // A floor named twice: the checker's text, and the dialog stays open.
        Find<QLineEdit>(d, "FloorsEdit")->setText(QStringLiteral("1, 2, 2"));
        Ok(d);
        ++okPresses;
        EXPECT_NE(d.result(), QDialog::Accepted);
        // A failed ASSERT returns only from this lambda, not from the test. The okPresses count
        // checked afterwards shows whether the lambda ran to its end.
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages[0].kind, TMsgKind::mkError);
        EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Floor Name can only be used once."))) << ui.messages[0].text.toStdString();
        // "All Floors" takes the design's floor string, which passes.
        Click(d, "AllFloorsButton");
        EXPECT_EQ(Find<QLineEdit>(d, "FloorsEdit")->text(), QStringLiteral("B, L, 1 - 31"));
        Ok(d);
        ++okPresses;
    });
    EXPECT_EQ(okPresses, 2);
    EXPECT_EQ(dest()->NumRows(), 5);
    EXPECT_EQ(dest()->NumCols(), 2);
    EXPECT_EQ(dest()->NumCells(), 10);
    // dfFixed was there from the start and its box was left checked; dfReversed comes from the box
    // checked in the dialog.
    EXPECT_EQ(dest()->DestFlags(), dfFixed | dfReversed);
    EXPECT_EQ(dest()->ScrollDelay(), 120);
    EXPECT_EQ(dest()->FlashRate(), 9);
    EXPECT_EQ(dest()->ValidFloors(), QStringLiteral("B, L, 1 - 31"));
}

TEST_F(PropertiesTest, AppliedChangesAreModificationsAndSavingWritesThem)
{
    // Each OK makes the element anew from its edited section: found by place.
    auto floor = [this]() { return Element(1); };
    ASSERT_FALSE(form->Document().IsDesignModified());
    Click(QPoint(300, 200));
    OpenProperties(QPoint(300, 200), [&](TPropDialog &d) {
        Find<QSpinBox>(d, "LayerSpin")->setValue(5);
        Find<QLineEdit>(d, "HideLayersEdit")->setText(QStringLiteral("2-3"));
        Find<QLineEdit>(d, "NameEdit")->setText(QStringLiteral("Lobby Floor"));
        Find<QLineEdit>(d, "LeftEdit")->setText(QStringLiteral("210"));
        Ok(d);
    });
    EXPECT_EQ(floor()->Layer(), 5);
    EXPECT_EQ(floor()->ElementName(), QStringLiteral("Lobby Floor"));
    EXPECT_TRUE(form->Document().IsDesignModified());
    ASSERT_TRUE(form->Document().FileSave());
    EXPECT_FALSE(form->Document().IsDesignModified());
    // Reopening reads the file from disk, so the checks below test what was saved and not what was
    // still in memory.
    OpenForEditing(TempPath(QStringLiteral("a.zyn")));
    EXPECT_EQ(Element(1)->Layer(), 5);
    EXPECT_EQ(Element(1)->ElementName(), QStringLiteral("Lobby Floor"));
    EXPECT_EQ(Element(1)->GetLeft(), 210);
    // Layer n is bit n of the word, so "2-3" gives 4 + 8 = 12.
    EXPECT_EQ(Element(1)->HideLayersWord(), (1u << 2) | (1u << 3));
}

TEST_F(PropertiesTest, BackgroundCopyGoesToTheClipboardOrABitmapFile)
{
    Click(QPoint(300, 200));
    const QString file = TempPath(QStringLiteral("piece"));
    // Queued before the dialog opens, as the answer to the file prompt. The name has no extension,
    // so the .bmp checked later must be added by the copy.
    ui.fileAnswers.enqueue(file);
    OpenProperties(QPoint(300, 200), [&](TPropDialog &d) {
        EXPECT_TRUE(Find<QRadioButton>(d, "ToClipboard")->isChecked());
        Click(d, "CopyButton");
        Find<QRadioButton>(d, "ToFile")->setChecked(true);
        Click(d, "CopyButton");
        Cancel(d);
    });
    const QImage clip = QGuiApplication::clipboard()->image();
    EXPECT_EQ(clip.size(), QSize(200, 100));
    const QByteArray bmp = ReadBytes(file + QStringLiteral(".bmp")); // the default extension is added
    // Guards the read of byte 28 below, where a BMP header keeps the low byte of its
    // bits-per-pixel field.
    ASSERT_GT(bmp.size(), 30);
    EXPECT_EQ(bmp.left(2), QByteArray("BM"));
    EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 24); // bits per pixel
    EXPECT_FALSE(form->Document().IsDesignModified());
}

TEST_F(PropertiesTest, GroupPositionMovesTheSelectionFrame)
{
    Click(QPoint(50, 50));
    Click(QPoint(300, 200), Qt::ShiftModifier);
    ASSERT_EQ(form->StretchHandle().ChildCount(), 2);
    // The frame lies 2 pixels outside the leftmost element, whose left is 20.
    ASSERT_EQ(form->StretchHandle().Left(), 18);
    OpenProperties(
        QPoint(300, 200),
        [&](TPropDialog &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Properties"));
            EXPECT_FALSE(Find<QLineEdit>(d, "WidthEdit")->isEnabled());
            EXPECT_FALSE(Find<QLineEdit>(d, "HeightEdit")->isEnabled());
            EXPECT_FALSE(d.TabShown(QStringLiteral("Background")));
            EXPECT_FALSE(d.TabShown(QStringLiteral("MultiCar")));
            // Names and layers are each element's own: a group's position does not offer them.
            EXPECT_FALSE(d.TabShown(QStringLiteral("Layer")));
            EXPECT_FALSE(Find<QLineEdit>(d, "NameEdit")->isVisible());
            EXPECT_EQ(Find<QLineEdit>(d, "LeftEdit")->text(), QStringLiteral("18"));
            Find<QLineEdit>(d, "LeftEdit")->setText(QStringLiteral("100"));
            Find<QLineEdit>(d, "TopEdit")->setText(QStringLiteral("8"));
            Ok(d);
        },
        QStringLiteral("Position"));
    EXPECT_EQ(form->StretchHandle().Left(), 100);
    // Both elements move by the same offset as the frame. Left goes from 18 to 100, which is +82,
    // so 20 becomes 102 and 200 becomes 282. A top of 8 puts the first element at 10, which is
    // -10, so the second goes from 150 to 140.
    EXPECT_EQ(Element(0)->BoundsRect(), QRect(102, 10, 100, 100));
    EXPECT_EQ(Element(1)->BoundsRect(), QRect(282, 140, 200, 100));
    EXPECT_EQ(Element(0)->CarNumber(), 0); // the group form leaves the elements' settings alone
    EXPECT_TRUE(form->Document().IsDesignModified());
}

// On a locked design Properties and a group's Position give the warning
// every locked edit gives, open nothing and move nothing; the same on an
// unlocked design in view state is refused for view state.
TEST_F(PropertiesTest, ALockedDesignRefusesPropertiesAndGroupPosition)
{
    struct Case {
        const char *entry;
        bool group;
    } cases[] = {{"&Properties", false}, {"Position", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        // Starts from no selection, so the previous case's selection does not carry over into this
        // one.
        form->SetCurrentControl(nullptr);
        Click(QPoint(50, 50));
        if (c.group)
            Click(QPoint(300, 200), Qt::ShiftModifier);
        form->SetLock(true);
        bool opened = false;
        OpenProperties(
            c.group ? QPoint(300, 200) : QPoint(50, 50),
            [&](TPropDialog &d) {
                // Should not run. If the dialog did open, the edit and OK here would also show up
                // in the bounds and modified checks below.
                opened = true;
                Find<QLineEdit>(d, "LeftEdit")->setText(QStringLiteral("300"));
                Ok(d);
            },
            QLatin1String(c.entry));
        // Selected while unlocked, the frame is the right one; the popup ran.
        EXPECT_TRUE(popupTexts.contains(QLatin1String(c.entry))) << popupTexts.join('|').toStdString();
        EXPECT_FALSE(opened);
        EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Operation not allowed on a locked design")});
        EXPECT_EQ(Element(0)->BoundsRect(), QRect(20, 20, 100, 100));
        EXPECT_EQ(Element(1)->BoundsRect(), QRect(200, 150, 200, 100));
        EXPECT_FALSE(form->Document().IsDesignModified());
        // A refused command must not leave an undo step behind either.
        EXPECT_EQ(form->History().Stack().count(), 0);
        ui.messages.clear();
        // Unlocks again so the next case can make its selection on an unlocked design.
        form->SetLock(false);
    }
}

} // namespace
} // namespace zp::test
