// The item editor as the main window opens it: from the element popups, with
// the element's list, range and labels, and what the element keeps on OK.
#include "editor/dialogs/itemeditdialog.h"
#include "editor/widgets/fonttoolbar.h"
#include "editor/widgets/samplepanel.h"
#include "editortestutil.h"
#include "storage/dispdataitem.h"
#include "surface/destinationdisplay.h"
#include "surface/floordisplay.h"
#include "surface/messagedisplay.h"
#include "surface/realtimedisplay.h"
#include "usertyping.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolBar>

namespace zp::test {
namespace {

// Opens one small design for each test and gives the helpers that bring the item editor up through
// an element's popup. A test hands its checks over as a callback that runs while the dialog is
// open; once that returns, the test looks at the element, the modified flag and the saved file. OK
// replaces the edited element by a new one, so pointers taken before the dialog are stale after it
// and elements are looked up again by index.
class ListEditorsTest : public EditorFixture {
protected:
    void SetUp() override
    {
        // The base must run first: it makes the form that the next lines use.
        EditorFixture::SetUp();
        OpenForEditing(WriteLayout(QStringLiteral("a.zyn")));
        // Saving at once gives every test a design with no pending change, so a modified flag seen
        // later comes from the test's own edit. A fatal failure here keeps the test body from
        // running.
        ASSERT_TRUE(form->Document().FileSave());
        ASSERT_FALSE(form->Document().IsDesignModified());
    }
    // Puts an element on the panel directly, without the mouse and without the document. It goes
    // in as the last child, so with the two elements of the small layout the first one added is
    // Element(2) and the next Element(3).
    TBaseDisplay *AddElement(const char *className, QRect r)
    {
        TBaseDisplay *e = Panel().AppendChild(TElementClasses::Instance().Create(QLatin1String(className)));
        e->SetBounds(r.left(), r.top(), r.width(), r.height());
        // The element takes on the panel's present state, so that it is in layout state like its
        // neighbours when the popup is asked for.
        e->SetDisplayState(Panel().DisplayState());
        return e;
    }
    // Selects the element at pos, right-clicks it and picks choice; run drives
    // the item editor. False when no item editor opened.
    bool OpenEditor(QPoint pos, const QString &choice, const std::function<void(TItemEditDialog &)> &run)
    {
        return EditFromPopup<TItemEditDialog>(pos, choice, run);
    }
    static void SetFontSize(TItemEditDialog &d, int size)
    {
        // setEditText only changes what stands in the box and sends no key, so the size has to be
        // taken over by the call that follows.
        d.FontBar()->FontSizeBox()->setEditText(QString::number(size));
        EXPECT_TRUE(d.FontBar()->TakeFontSize());
    }
    // Saves under the name opened in SetUp and returns the file's text. The save also clears the
    // modified flag, so a test that wants to see the flag set must check it before calling this.
    QString SavedLayout()
    {
        EXPECT_TRUE(form->Document().FileSave());
        return QString::fromLatin1(ReadBytes(TempPath(QStringLiteral("a.zyn"))));
    }
};

// Text the display would cut off is marked in the preview as it is typed:
// the border on the side it overflows turns red and the tip says so.
TEST_F(ListEditorsTest, ThePreviewMarksTextTheDisplayCutsOff)
{
    form->ClickPlacement(plFloor);
    Drag(QPoint(450, 300), QPoint(550, 350), 300); // 100 x 50
    // Two elements come from the layout, so the one just placed is the third, Element(2).
    ASSERT_EQ(Panel().ChildCount(), 3);
    // An ASSERT that fails inside this callback leaves only the callback, not the test; the checks
    // after the dialog still run.
    const bool opened = OpenEditor(QPoint(500, 325), QStringLiteral("&Edit"), [&](TItemEditDialog &d) {
        SetFontSize(d, 40);
        TSamplePanel &preview = *d.SamplePanel();
        // Looks at one pixel of the preview, halfway down and one column in from the right edge.
        // In a picture 104 wide that is column 102.
        auto redBorder = [&]() {
            const QImage shot = preview.Panel()->grab().toImage();
            return shot.pixel(shot.width() - 2, shot.height() / 2) == qRgb(255, 0, 0);
        };
        // A newly placed floor display opens with this box ticked. The click goes to x = 4, on the
        // tick mark itself, because the middle of a box wider than its label need not toggle it.
        if (d.LinkBox()->isChecked())
            QTest::mouseClick(d.LinkBox(), Qt::LeftButton, Qt::NoModifier, QPoint(4, d.LinkBox()->height() / 2));
        ClickInto(d.Memo()->viewport());
        ASSERT_TRUE(d.Memo()->hasFocus());
        const struct {
            const char *text;
            bool cutOff;
        } cases[] = {{"Penthouse", true}, {"3", false}};
        // The long text comes first, so the second pass also shows that the red border and the tip
        // go away again once the text fits.
        for (const auto &c : cases) {
            SCOPED_TRACE(c.text);
            RetypeInFocus(QLatin1String(c.text));
            EXPECT_EQ(preview.SampleTextFit().tooWide, c.cutOff)
                << preview.Sample()->GetCaption().toStdString() << " " << preview.Sample()->GetFont().size << " in "
                << preview.SampleSize().width() << "x" << preview.SampleSize().height() << " memo "
                << d.Memo()->toPlainText().toStdString();
            EXPECT_EQ(redBorder(), c.cutOff);
            EXPECT_EQ(preview.Panel()->toolTip().contains(QStringLiteral("the display cuts it off")), c.cutOff)
                << preview.Panel()->toolTip().toStdString();
        }
        d.SaveAndExit();
    });
    ASSERT_TRUE(opened);
}

// A floor display that was just placed carries cfFloorListUnedited. The first OK fills its list
// and clears the flag, even though no item text was typed.
TEST_F(ListEditorsTest, NewFloorDisplayIsFilledWithItsFloorsOnFirstOk)
{
    form->ClickPlacement(plFloor);
    Drag(QPoint(450, 300), QPoint(600, 380), 300);
    ASSERT_EQ(Panel().ChildCount(), 3);
    auto *floor = dynamic_cast<TFloorDisplay *>(Element(2));
    ASSERT_NE(floor, nullptr);
    // Without this flag the test would prove nothing, as the list might have been filled before
    // the editor opened.
    ASSERT_TRUE(floor->ControlFlags() & cfFloorListUnedited);
    const bool opened = OpenEditor(QPoint(520, 340), QStringLiteral("&Edit"), [&](TItemEditDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Floor Position Edit"));
        EXPECT_TRUE(d.LinkBox()->isVisible());
        EXPECT_TRUE(d.LinkBox()->isChecked());
        EXPECT_EQ(d.Selector()->count(), 33);
        EXPECT_EQ(d.ActiveItem(), 1);
        SetFontSize(d, 40);
        d.SaveAndExit();
    });
    ASSERT_TRUE(opened);
    floor = dynamic_cast<TFloorDisplay *>(Element(2)); // made anew from its edited section
    EXPECT_FALSE(floor->ControlFlags() & cfFloorListUnedited);
    const TDispDataList &list = floor->FloorList();
    // Items 1 and 2 are the basement and lobby labels; from item 3 on the text is the item number
    // less 2, so item 3 reads "1" and item 33 reads "31".
    EXPECT_EQ(list.GetShortStr(1), QStringLiteral("B"));
    EXPECT_EQ(list.GetShortStr(2), QStringLiteral("L"));
    EXPECT_EQ(list.GetShortStr(3), QStringLiteral("1"));
    EXPECT_EQ(list.GetShortStr(33), QStringLiteral("31"));
    // The size was set while item 1 was the active one and the link box was ticked, yet the last
    // item has it too.
    EXPECT_EQ(list.GetDataItem(33)->GetFont().size, 40);
    // The list ends at the 33 items the selector offered; asking for one past the end gives null.
    EXPECT_EQ(list.GetDataItem(34), nullptr);
    // Has to be checked before SavedLayout, which saves and so resets the flag.
    EXPECT_TRUE(form->Document().IsDesignModified());
    const QString saved = SavedLayout();
    EXPECT_TRUE(saved.contains(QStringLiteral("FScan33-Text0=\"31\""))) << saved.toStdString();
}

TEST_F(ListEditorsTest, OkIsOneModificationAndCancelLeavesTheDesign)
{
    // Cancel runs first on purpose: both passes share one design, and after an OK the text would
    // already be "Lobby" and the design already modified.
    struct Case {
        bool ok;
    } cases[] = {{false}, {true}};
    for (const Case &c : cases) {
        const bool opened = OpenEditor(QPoint(300, 200), QStringLiteral("&Edit"), [&](TItemEditDialog &d) {
            EXPECT_FALSE(d.LinkBox()->isChecked());
            d.Memo()->setPlainText(QStringLiteral("Lobby"));
            if (c.ok) {
                d.SaveAndExit();
            } else {
                // The answer is queued before CancelClick because the question is asked, and
                // answered from the queue, within that call.
                ui.answers.enqueue(TMsgResult::mrYes); // discard
                d.CancelClick();
            }
        });
        ASSERT_TRUE(opened);
        auto *floor = static_cast<TFloorDisplay *>(Element(1));
        // After Cancel item 1 is still without text; QString() compares equal to any empty string.
        EXPECT_EQ(floor->FloorList().GetShortStr(1), c.ok ? QStringLiteral("Lobby") : QString()) << c.ok;
        EXPECT_EQ(floor->FloorList().GetShortStr(0), QStringLiteral("--")) << "item 0 keeps its own text";
        EXPECT_EQ(form->Document().IsDesignModified(), c.ok);
    }
    EXPECT_TRUE(SavedLayout().contains(QStringLiteral("FScan1-Text0=\"Lobby\"")));
    // The save made inside SavedLayout on the line before has reset the flag that OK had set.
    EXPECT_FALSE(form->Document().IsDesignModified());
}

TEST_F(ListEditorsTest, MessageAndDestinationListsOpenFromTheirPopups)
{
    AddElement("TFMTDisplay", QRect(450, 300, 160, 60));
    // This pointer is good only until the first OK on the element; it is used below just to set
    // the valid floors.
    auto *destinations = static_cast<TDestinationDisplay *>(AddElement("TDestinationDisplay", QRect(450, 20, 120, 90)));
    // Each OK makes the element anew: they are found by place.
    auto Messages = [this]() -> TFMTDisplay & { return static_cast<TFMTDisplay &>(*Element(2)); };
    auto Destinations = [this]() -> TDestinationDisplay & { return static_cast<TDestinationDisplay &>(*Element(3)); };
    // G and 1 to 9 make ten floors, which is the count both destination cases expect in the
    // selector. It must be set before the editor opens.
    destinations->SetValidFloors(QStringLiteral("G, 1 - 9"));
    // Each row names a point inside its element, the popup entry and what the dialog must then
    // show. The sample of a message has the element's full 160 x 60, that of a destination its
    // width of 120 but only 30 of its 90 in height. The list is a function, so that it is looked
    // up after OK, on the new element.
    struct Case {
        QPoint at;
        const char *choice, *caption, *selector;
        int count;
        QSize sample;
        std::function<const TDispDataList &()> list;
    } cases[] = {
        {{500, 330}, "Edit &Priority Messages", "Priority Message Edit", "Priority Number:", 63, {160, 60},
         [&]() -> const TDispDataList & { return Messages().PriorityMessages(); }},
        {{500, 330}, "Edit &Floor Messages", "Floor Message Edit", "Floor:", 33, {160, 60},
         [&]() -> const TDispDataList & { return Messages().FloorMessages(); }},
        {{500, 50}, "Edit Active &Destinations", "Active Destinations Edit", "Floor:", 10, {120, 30},
         [&]() -> const TDispDataList & { return Destinations().SelectedList(); }},
        {{500, 50}, "Edit &NonActive Destinations", "NON-Active Destinations Edit", "Floor:", 10, {120, 30},
         [&]() -> const TDispDataList & { return Destinations().NotSelectedList(); }},
    };
    for (const Case &c : cases) {
        const bool opened = OpenEditor(c.at, QString::fromLatin1(c.choice), [&](TItemEditDialog &d) {
            EXPECT_EQ(d.windowTitle(), QString::fromLatin1(c.caption));
            EXPECT_EQ(d.SelectorLabel()->text(), QString::fromLatin1(c.selector));
            EXPECT_EQ(d.Selector()->count(), c.count) << c.choice;
            EXPECT_EQ(QSize(d.EditWidth(), d.EditHeight()), c.sample) << c.choice;
            EXPECT_FALSE(d.LinkBox()->isVisible());
            // One step on from the first item, so the text typed next belongs to item 2, the one
            // read back after OK.
            d.NextItem();
            d.Memo()->setPlainText(QString::fromLatin1(c.caption));
            d.SaveAndExit();
        });
        ASSERT_TRUE(opened) << c.choice;
        EXPECT_EQ(c.list().GetShortStr(2), QString::fromLatin1(c.caption)) << c.choice;
    }
}

TEST_F(ListEditorsTest, RealTimeDisplayEditsItsItemAndNoDisplaySlots)
{
    auto *rt = static_cast<TRealTimeDisplay *>(AddElement("TRealTimeDisplay", QRect(450, 300, 160, 60)));
    // These values are set before the editor opens, so that the dialog can be seen to take them
    // from the element.
    rt->SetNoDisplayText(QStringLiteral("3-5,"));
    rt->SetHalfScreen(true);
    // Slot 1 of the traffic data is what {1} in the text stands for: "Evacuate {1}" is shown as
    // "Evacuate Car 2" when the test lines are on.
    Panel().TrafficData().SetText(1, QStringLiteral("Car 2"));
    const bool opened = OpenEditor(QPoint(500, 330), QStringLiteral("&Edit"), [&](TItemEditDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Deze Display Edit"));
        EXPECT_TRUE(d.NoDisplayField()->isVisible());
        EXPECT_EQ(d.NoDisplayField()->text(), QStringLiteral("3-5,"));
        EXPECT_FALSE(d.Selector()->isVisible());
        EXPECT_FALSE(d.ItemMenu()->menuAction()->isVisible());
        EXPECT_TRUE(d.HalfScreenBox()->isVisible());
        EXPECT_TRUE(d.HalfScreenBox()->isChecked());
        // The box reports half screen but cannot be changed here; the check after OK shows that
        // the setting is carried over all the same.
        EXPECT_FALSE(d.HalfScreenBox()->isEnabled());
        EXPECT_TRUE(d.TestMenu()->menuAction()->isVisible());
        d.Memo()->setPlainText(QStringLiteral("Evacuate {1}"));
        d.SetShowTestLines(true);
        EXPECT_TRUE(d.DispLabel().Text().startsWith(QStringLiteral("Evacuate Car 2")));
        d.NoDisplayField()->setText(QStringLiteral("7,"));
        d.SaveAndExit();
    });
    ASSERT_TRUE(opened);
    rt = static_cast<TRealTimeDisplay *>(Element(2));
    // The element keeps the text with its placeholder, although the dialog was showing the
    // filled-in form when OK came.
    EXPECT_EQ(rt->BaseText(), QStringLiteral("Evacuate {1}"));
    EXPECT_EQ(rt->NoDisplayText(), QStringLiteral("7,"));
    EXPECT_TRUE(rt->HalfScreen());
    EXPECT_TRUE(form->Document().IsDesignModified());
}


// A design holding a real-time and a channeling display, as a layout file has them.
QByteArray RunTimeTextLayout()
{
    // The sections continue the numbering of the small layout, which has two elements, so [2] and
    // [3] become Element(2) and Element(3).
    return SmallLayout() +
           "\r\n"
           "[2]\r\n"
           "type=TRealTimeDisplay\r\n"
           "Location=20,300,200,60,0,V,U,Real Time Display\r\n"
           "Font=Arial,20,$00FFFFFF,0\r\n"
           "Effects=2,$00000000,$00000000,1,0,4,0,0,0\r\n"
           "Text0=\"Evacuate {1}\"\r\n"
           "NoDisplay=\"3-5,\"\r\n"
           "\r\n"
           "[3]\r\n"
           "type=TChannelingDisplay\r\n"
           "Location=300,300,200,60,0,V,U,Channeling Display\r\n"
           "Font=Arial,20,$00FFFFFF,0\r\n"
           "Effects=2,$00000000,$00000000,1,0,4,0,0,0\r\n"
           "Text0=\"Car {1} to lobby\"\r\n"
           "NoDisplay=\"7,\"\r\n";
}

// The index is both the section number and the child index. The point lies inside the Location of
// that section: 100,330 is within 20,300,200,60.
struct RunTimeTextCase {
    int index;
    QPoint at;
    const char *caption;
    const char *baseText;
} const kRunTimeTextCases[] = {
    {2, QPoint(100, 330), "Deze Display Edit", "Evacuate {1}"},
    {3, QPoint(400, 330), "Channeling Display Edit", "Car {1} to lobby"},
};

class RunTimeTextEditTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        OpenForEditing(WriteLayout(QStringLiteral("rt.zyn"), RunTimeTextLayout()));
        ASSERT_EQ(Panel().ChildCount(), 4);
    }
    // Looks the element up anew at each call, since OK and undo may put another object in its
    // place. The result is null when the element is of another kind.
    auto *RunTimeText(int index) { return dynamic_cast<TRunTimeTextDisplay *>(Element(index)); }
    static void ClickToolButton(TItemEditDialog &d, const QString &text)
    {
        // The button is found by its text and clicked with the mouse, through the widget the tool
        // bar made for the action. The failure below is reached only when no action matched.
        for (QAction *a : d.ToolBar()->actions())
            if (a->text() == text) {
                QTest::mouseClick(d.ToolBar()->widgetForAction(a), Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no tool button " << text.toStdString();
    }
};

TEST_F(RunTimeTextEditTest, EditedTextIsShownOnOkAndUndoRestoresIt)
{
    // Both elements are edited in one design; the undo at the end of a pass takes the edit back
    // before the next one starts.
    for (const RunTimeTextCase &c : kRunTimeTextCases) {
        SCOPED_TRACE(c.caption);
        ASSERT_NE(RunTimeText(c.index), nullptr);
        EXPECT_EQ(RunTimeText(c.index)->Text(), QLatin1String(c.baseText));
        const bool opened = EditFromPopup<TItemEditDialog>(c.at, QStringLiteral("&Edit"), [&](TItemEditDialog &d) {
            EXPECT_EQ(d.windowTitle(), QLatin1String(c.caption));
            EXPECT_EQ(d.Memo()->toPlainText(), QLatin1String(c.baseText));
            TypeInto(d.Memo(), QStringLiteral("Now {1}"));
            ClickToolButton(d, QStringLiteral("Ok"));
        });
        ASSERT_TRUE(opened);
        EXPECT_EQ(RunTimeText(c.index)->BaseText(), QStringLiteral("Now {1}"));
        EXPECT_EQ(RunTimeText(c.index)->Text(), QStringLiteral("Now {1}")); // what the design shows
        EXPECT_TRUE(form->Document().IsDesignModified());
        // Ctrl+Z reaches the form's shortcut only while its window is active, and the dialog had
        // the focus until now, so the test waits for the form to get it back.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(Surface(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(RunTimeText(c.index)->BaseText(), QLatin1String(c.baseText));
        EXPECT_EQ(RunTimeText(c.index)->Text(), QLatin1String(c.baseText));
    }
}

// With no text left there is nothing that shows the chosen look, yet size, bold and shadow must
// still reach the element.
TEST_F(RunTimeTextEditTest, EmptiedTextKeepsTheFontAndEffectsChosen)
{
    for (const RunTimeTextCase &c : kRunTimeTextCases) {
        SCOPED_TRACE(c.caption);
        const bool opened = EditFromPopup<TItemEditDialog>(c.at, QStringLiteral("&Edit"), [&](TItemEditDialog &d) {
            TypeInto(d.Memo(), QString());
            // Tab leaves the box after typing, which ends the entry of the size before the next
            // button is clicked.
            TypeInto(d.FontBar()->FontSizeBox(), QStringLiteral("33"), Qt::Key_Tab);
            ClickToolButton(d, QStringLiteral("B"));
            d.FontBar()->EffectBox(TFontToolBar::ebShadowDirection)->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // None -> Up
            ClickToolButton(d, QStringLiteral("Ok"));
        });
        ASSERT_TRUE(opened);
        TRunTimeTextDisplay *e = RunTimeText(c.index);
        EXPECT_EQ(e->BaseText(), QString());
        EXPECT_EQ(e->GetFont().size, 33);
        // Masking with fsBold leaves other style bits out of the comparison.
        EXPECT_EQ(e->GetFont().style & fsBold, fsBold);
        EXPECT_EQ(e->GetDirectionShadow(), edUp);
    }
}

} // namespace
} // namespace zp::test
