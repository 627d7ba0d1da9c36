// Undo and redo on the real main window: every kind of change undone gives
// back the saved file of before, redone the saved file of after; arrow keys
// move the selection in runs that are one step each; a drag is one step.
#include "editor/dialogs/alignmentdialog.h"
#include "editor/dialogs/demoproperdlg.h"
#include "editor/dialogs/optionsdialog.h"
#include "editor/dialogs/orderdialog.h"
#include "editor/dialogs/propdialog.h"
#include "editor/dialogs/travelgraphicdialog.h"
#include "editor/commands/editelement.h"
#include "editor/undohistory.h"
#include "editor/widgets/sliderwithlabel.h"
#include "editortestutil.h"
#include "editor/widgets/rangelistedit.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QTimer>
#include <QUndoStack>

#include <algorithm>
#include <functional>

namespace zp::test {
namespace {

// The small design and a hidden third element, for "Show All".
QByteArray UndoLayout()
{
    // The leading line break separates the new section from the last one of the small layout, and
    // its number continues from the two elements there. The twenty-step test finds this element in
    // the Elements menu by the name Hidden Arrow.
    return SmallLayout() + "\r\n"
                           "[2]\r\n"
                           "type=TArrowDisplay\r\n"
                           "Location=450,20,60,60,0,H,U,Hidden Arrow\r\n"
                           "Font=Arial,15,$00FFFFFF,0\r\n"
                           "Effects=2,$00000000,$00000000,1,0,4,0,0,0\r\n"
                           "Text0=\"Base\"\r\n";
}

// Clicks the OK button instead of calling accept, so the dialog can still refuse its input;
// callers read result() afterwards to learn whether it closed as accepted. The dialog must contain
// a button box with an OK button.
void PressOk(QDialog &dialog)
{
    QTest::mouseClick(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// Judges undo by whole files instead of single properties: the bytes Saved returns before and
// after a change are compared with those after undo and redo. ChangeCases holds the changes as
// lambdas, which run one at a time on a freshly opened design or by name, through Change, within a
// longer sequence. They work on the form itself, so the selection and any dialog handlers left by
// one change are met by the next.
class UndoTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        layoutPath = WriteLayout(QStringLiteral("undo.zyn"), UndoLayout());
        OpenForEditing(layoutPath);
        ASSERT_TRUE(form->Document().FileSave()); // the file as this program writes it
        ASSERT_FALSE(form->Document().IsDesignModified());
        ASSERT_EQ(Panel().ChildCount(), 3);
    }

    // The design as saving writes it, without touching the design's own file.
    QByteArray Saved()
    {
        const QString probe = TempPath(QStringLiteral("probe.zyn"));
        // FileSave would make the present state the unmodified one, and the tests check that undo
        // leads back to the state that was saved in SetUp.
        form->Document().WriteLayoutFile(probe);
        return ReadBytes(probe);
    }

    QUndoStack &Stack() { return form->History().Stack(); }
    QAction *UndoAct() { return form->History().UndoAction(); }
    QAction *RedoAct() { return form->History().RedoAction(); }

    // The keys, as the user presses them on the design.
    void PressUndo() { QTest::keyClick(Surface(), Qt::Key_Z, Qt::ControlModifier); }
    void PressRedo(bool shiftZ)
    {
        if (shiftZ)
            QTest::keyClick(Surface(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        else
            QTest::keyClick(Surface(), Qt::Key_Y, Qt::ControlModifier);
    }

    // The first element becomes the current control and the second joins it through the stretch
    // handle, so commands that follow act on both.
    void SelectBoth()
    {
        form->SetCurrentControl(Element(0));
        form->StretchHandle().Attach(Element(1));
    }

    QString Picture(const QString &name, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = TempPath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // Registers the handler before Options1Click opens the dialog. The handler refers to edit, so
    // it is good only during this call; changes clear the handlers before the next one runs.
    void RunSetup(const std::function<void(TOptionsDialog &)> &edit)
    {
        dialogs.On<TOptionsDialog>([&](TOptionsDialog &dialog) {
            dialog.show();
            edit(dialog);
            QTest::mouseClick(dialog.Buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
            return dialog.result() == QDialog::Accepted;
        });
        form->Options1Click();
    }

    // The name is what Change looks up and what a failure shows; undoText is what must follow
    // "&Undo " and "&Redo " in the actions' texts.
    struct TChangeCase {
        const char *name;
        const char *undoText; // what the Undo entry names
        std::function<void()> change;
    };

    // The change of that name.
    void Change(const char *name)
    {
        // The list is built afresh for each call, but only the matching lambda runs. The loop
        // keeps the list alive until it ends, so c stays valid while its change is made.
        for (const TChangeCase &c : ChangeCases())
            if (qstrcmp(c.name, name) == 0) {
                dialogs.Clear(); // each change answers its own dialogs
                c.change();
                return;
            }
        ADD_FAILURE() << "no change " << name;
    }

    // One of each kind of change, made as the user makes it, on the opened design.
    std::vector<TChangeCase> ChangeCases()
    {
        // An entry must alter the saved file and add exactly one step to the history, since the
        // first test asserts both. A new kind of change added here is covered by that test without
        // more code.
        return {
        {"drag move", "Move",
         [this]() {
             Click(QPoint(70, 70));
             Drag(QPoint(70, 70), QPoint(110, 95), 300);
         }},
        {"drag resize", "Resize",
         [this]() {
             Click(QPoint(70, 70));
             // The first element covers 20 to 120 both ways, so this point lies just outside its
             // lower right corner. There the drag takes hold of the handle and resizes by 30 and
             // 15 instead of moving.
             Drag(QPoint(121, 121), QPoint(151, 136), 300);
         }},
        {"arrow key", "Move",
         [this]() {
             Click(QPoint(70, 70));
             QTest::keyClick(Surface(), Qt::Key_Left, Qt::ShiftModifier);
         }},
        {"properties dialog", "Properties",
         [this]() {
             form->SetCurrentControl(Element(1));
             dialogs.On<TPropDialog>([](TPropDialog &d) {
                 // The edits are found by object name, so renaming them in the dialog breaks this
                 // lookup at run time and not when compiling.
                 d.findChild<QLineEdit *>(QStringLiteral("WidthEdit"))->setText(QStringLiteral("150"));
                 d.findChild<QLineEdit *>(QStringLiteral("TopEdit"))->setText(QStringLiteral("170"));
                 PressOk(d);
                 return d.result() == QDialog::Accepted;
             });
             form->PropertiesClick();
         }},
        {"group position dialog", "Position",
         [this]() {
             SelectBoth();
             dialogs.On<TPropDialog>([](TPropDialog &d) {
                 d.findChild<QLineEdit *>(QStringLiteral("LeftEdit"))->setText(QStringLiteral("40"));
                 PressOk(d);
                 return d.result() == QDialog::Accepted;
             });
             form->Position1Click();
         }},
        {"alignment", "Alignment",
         [this]() {
             SelectBoth();
             dialogs.On<TAlignmentDialog>([](TAlignmentDialog &d) {
                 d.SetHorzChoice(haLeftSides);
                 d.SetVertChoice(vaBottoms);
                 PressOk(d);
                 return d.result() == QDialog::Accepted;
             });
             form->Alignment1Click();
         }},
        {"place", "Place",
         [this]() {
             // The placement has to be chosen first; the drag over the surface then draws the
             // frame of the new element.
             form->ClickPlacement(plFloor);
             Drag(QPoint(450, 300), QPoint(600, 380), 300);
         }},
        {"delete", "Delete",
         [this]() {
             form->SetCurrentControl(Element(0));
             // Delete asks before it acts, so the answer is queued ahead of the key.
             ui.answers.enqueue(TMsgResult::mrOK);
             QTest::keyClick(Surface(), Qt::Key_Delete);
         }},
        {"cut", "Cut",
         [this]() {
             SelectBoth();
             form->CutBtnClick();
         }},
        {"paste", "Paste",
         [this]() {
             // Copying leaves the design as it is and adds no step, so the two calls together
             // count as one, named after the paste.
             SelectBoth();
             form->CopyBtnClick();
             form->PasteBtnClick();
         }},
        {"bring to front", "Bring To Front",
         [this]() {
             form->SetCurrentControl(Element(0));
             form->BringToFront1Click();
         }},
        {"send to back", "Send To Back",
         [this]() {
             // Takes the second element, because the first is already at the back and sending it
             // there would change nothing in the file.
             form->SetCurrentControl(Element(1));
             form->SendToBack1Click();
         }},
        {"change order", "Change Order",
         [this]() {
             dialogs.On<TOrderDialog>([](TOrderDialog &d) {
                 QStringList lines = d.GetElements();
                 std::reverse(lines.begin(), lines.end());
                 d.SetElements(lines);
                 // No button is pressed in this dialog, so the handler reports acceptance itself
                 // instead of reading result().
                 return true;
             });
             form->ChangeOrderClick();
         }},
        {"hide", "Hide",
         [this]() {
             form->SetCurrentControl(Element(1));
             form->Hide1Click();
         }},
        {"show all", "Show All", [this]() { form->ShowAllClick(); }},
        {"element editor OK", "Edit",
         [this]() {
             const QString up = Picture(QStringLiteral("up.png"), QSize(40, 20));
             // On a freshly opened design nothing is selected, so the first element is taken. An
             // existing selection is kept, which lets the twenty-step test aim this change at
             // another element.
             if (!form->CurrentControl())
                 form->SetCurrentControl(Element(0)); // the direction display
             dialogs.On<QDialog>([up](QDialog &d) {
                 // Registered for any dialog, so the type is checked here; another dialog is
                 // answered as not accepted.
                 auto *dialog = dynamic_cast<TTravelGraphicDialog *>(&d);
                 if (!dialog)
                     return false;
                 dialog->LoadSlot(2, up);
                 PressOk(d);
                 return d.result() == QDialog::Accepted;
             });
             form->EditCurrentControl();
         }},
        {"design setup", "Design Setup",
         [this]() {
             RunSetup(
                 [](TOptionsDialog &d) { d.FloorList()->SetText(QStringLiteral("B, L, 1 - 20")); });
         }},
        {"design setup with a rescale", "Design Setup",
         [this]() {
             // The question about resizing comes up while the setup is being accepted, so its
             // answer has to be waiting already.
             ui.answers.enqueue(TMsgResult::mrYes); // the elements are resized too
             RunSetup([](TOptionsDialog &d) { d.ResolutionButton(QStringLiteral("800 x 600"))->click(); });
             EXPECT_EQ(Panel().Size(), QSize(800, 600));
         }},
        {"demo settings", "Demo Properties",
         [this]() {
             RunMenuItem("DemoProperties1", [](QDialog &d) {
                 auto *dialog = dynamic_cast<TDemoProperDlg *>(&d);
                 ASSERT_NE(dialog, nullptr);
                 TSliderWithLabel *slider = dialog->SpeedSlider();
                 slider->SetPosition(101); // and one step as the user moves it
                 QTest::keyClick(slider->Slider(), Qt::Key_Left);
                 PressOk(d);
             });
         }},
        {"background", "Background",
         [this]() {
             ui.fileAnswers.enqueue(Picture(QStringLiteral("back.bmp"), QSize(64, 48)));
             form->SelectBackground();
         }},
        };
    }

    QString layoutPath;
};

TEST_F(UndoTest, EveryChangeUndoneGivesTheFileOfBeforeAndRedoneTheFileOfAfter)
{
    int row = 0;
    for (const TChangeCase &c : ChangeCases()) {
        SCOPED_TRACE(c.name);
        // Opening again empties the history and clears the modified flag, so no change depends on
        // the one before it.
        OpenForEditing(layoutPath);
        ASSERT_FALSE(UndoAct()->isEnabled());
        ui.messages.clear();
        const QByteArray before = Saved();

        // Two of the changes answer the same dialog class with different input, so a handler left
        // over could fill in the wrong values.
        dialogs.Clear();
        c.change();
        const QByteArray after = Saved();
        // If the change did nothing, the comparisons after undo and redo would pass without
        // proving anything.
        ASSERT_NE(after, before);
        EXPECT_EQ(Stack().count(), 1);
        EXPECT_EQ(UndoAct()->text(), QStringLiteral("&Undo ") + QLatin1String(c.undoText));
        EXPECT_TRUE(form->Document().IsDesignModified());

        // Twice: the second undo and redo work from what the first ones made.
        for (int round = 0; round < 2; ++round) {
            PressUndo();
            EXPECT_EQ(Saved(), before) << "round " << round;
            EXPECT_FALSE(form->Document().IsDesignModified());
            EXPECT_EQ(RedoAct()->text(), QStringLiteral("&Redo ") + QLatin1String(c.undoText));
            EXPECT_FALSE(UndoAct()->isEnabled());
            // Row 0 redoes with Ctrl+Shift+Z in round 0 and Ctrl+Y in round 1, row 1 the other way
            // round, so each change is redone with both shortcuts.
            PressRedo((row + round) % 2 == 0);
            EXPECT_EQ(Saved(), after) << "round " << round;
            EXPECT_TRUE(form->Document().IsDesignModified());
        }
        // The last round ended with a redo, so one more undo is needed to reach the unmodified
        // design.
        PressUndo();
        // Nothing to save: closing asks nothing.
        ui.messages.clear();
        EXPECT_TRUE(form->FormCloseQuery());
        EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join('|').toStdString();
        ++row;
    }
}

TEST_F(UndoTest, TwentyMixedStepsUndoneToTheStartLeaveTheDesignUnmodified)
{
    const QByteArray start = Saved();
    // Each change on what the ones before it left; elements are chosen by
    // place, never a hidden one (selecting shows it).
    const std::vector<std::function<void()>> steps = {
        [&]() { form->SetCurrentControl(Element(0)); QTest::keyClick(Surface(), Qt::Key_Right); },
        [&]() { Change("place"); },
        [&]() { Change("bring to front"); }, // the first arrow goes on top
        [&]() { Change("show all"); },
        [&]() { form->SetCurrentControl(Element(0)); QTest::keyClick(Surface(), Qt::Key_Down, Qt::ShiftModifier); },
        [&]() { Change("properties dialog"); }, // of the second
        [&]() { Change("paste"); },             // the first two again
        [&]() { Change("design setup"); },
        [&]() { Change("hide"); }, // the second
        [&]() { Change("change order"); },
        [&]() { Change("group position dialog"); },
        [&]() { Change("background"); },
        [&]() { Change("alignment"); },
        [&]() { Change("delete"); },
        [&]() { Change("demo settings"); },
        [&]() { Change("cut"); }, // the first two
        [&]() {
            // Three elements remain here: 3 at the start, 1 placed and 2 pasted, less 1 deleted
            // and 2 cut. Index 2 is thus the last, and sending it to the back changes the order.
            form->SetCurrentControl(Element(2));
            form->SendToBack1Click();
        },
        [&]() { Change("design setup with a rescale"); },
        [&]() {
            // The hidden arrow shown again from the Elements menu.
            form->ElementsClick();
            QAction *item = nullptr;
            for (QAction *a : form->ElementsMenu()->actions())
                if (a->text().startsWith(QStringLiteral("Hidden Arrow")))
                    item = a;
            ASSERT_NE(item, nullptr);
            // An unchecked entry is a hidden element, so triggering it shows the arrow. On a
            // checked one the step would not be the change meant here.
            ASSERT_FALSE(item->isChecked());
            item->trigger();
        },
        [&]() {
            // The editor change keeps a selection it finds, so this one directs it to the arrow.
            // For another kind of element its handler would turn the dialog down and the design
            // would stay the same.
            form->SetCurrentControl(Element(2));
            ASSERT_EQ(Element(2)->ClassName(), QStringLiteral("TArrowDisplay"));
            Change("element editor OK");
        },
    };
    // The undo and redo loops below count to 20, so the list and those loops have to be changed
    // together.
    ASSERT_EQ(steps.size(), 20u);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "step " << i);
        const QByteArray before = Saved();
        steps[i]();
        EXPECT_NE(Saved(), before);
        // Each step adds exactly one entry: 1 after the first, 20 after the last. Two steps merged
        // into one, or one split in two, would show here at once.
        EXPECT_EQ(Stack().count(), int(i + 1));
    }
    const QByteArray end = Saved();
    EXPECT_TRUE(form->Document().IsDesignModified());

    for (int i = 0; i < 20; ++i)
        PressUndo();
    EXPECT_EQ(Saved(), start);
    EXPECT_FALSE(form->Document().IsDesignModified());
    EXPECT_FALSE(UndoAct()->isEnabled());
    // With nothing left to undo, the entry drops the name of the change and shows the bare
    // command.
    EXPECT_EQ(UndoAct()->text(), QStringLiteral("&Undo"));
    ui.messages.clear();
    EXPECT_TRUE(form->FormCloseQuery());
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join('|').toStdString();

    for (int i = 0; i < 20; ++i)
        PressRedo(i % 2 == 0);
    EXPECT_EQ(Saved(), end);
}

TEST_F(UndoTest, OneDragIsOneStep)
{
    Click(QPoint(70, 70));
    Press(QPoint(70, 70));
    // Thirty moves from 72 to 130, with y going half as far as x. The pointer ends at (130, 100),
    // 60 and 30 from the press, which takes the element from (20, 20) to (80, 50). All of it has
    // to be a single step that one undo takes back.
    for (int x = 72; x <= 130; x += 2)
        Move(QPoint(x, 70 + (x - 70) / 2));
    fClock.advance(300);
    Release(QPoint(130, 100));
    EXPECT_EQ(Element(0)->BoundsRect().topLeft(), QPoint(80, 50));
    EXPECT_EQ(Stack().count(), 1);
    EXPECT_EQ(form->StatusText(), QStringLiteral("Left 80  Top 50  Width 100  Height 100"));
    PressUndo();
    EXPECT_EQ(Element(0)->BoundsRect().topLeft(), QPoint(20, 20));
    EXPECT_FALSE(form->Document().IsDesignModified());
    // The element is selected again where it went back to.
    EXPECT_EQ(form->CurrentControl(), Element(0));
}

TEST_F(UndoTest, ArrowKeysMoveTheSelectionInRunsThatAreOneStepEach)
{
    Click(QPoint(70, 70));
    // A plain key moves by 1 and one with Shift by 10: three to the right give 20 + 3 = 23, two
    // down give 20 + 20 = 40. The run stays one step although direction and distance change within
    // it.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(Surface(), Qt::Key_Right);
    QTest::keyClick(Surface(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(Surface(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Element(0)->BoundsRect(), QRect(23, 40, 100, 100));
    EXPECT_EQ(form->StatusText(), QStringLiteral("Left 23  Top 40  Width 100  Height 100"));
    EXPECT_EQ(Stack().count(), 1);
    EXPECT_EQ(UndoAct()->text(), QStringLiteral("&Undo Move"));

    // A click ends the run: the next keys are a step of their own.
    Click(QPoint(70, 70));
    QTest::keyClick(Surface(), Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(Surface(), Qt::Key_Up);
    // From (23, 40), Shift with Left takes 10 off the left edge and Up takes 1 off the top. The
    // undo presses after this go back run by run, not key by key.
    EXPECT_EQ(Element(0)->BoundsRect(), QRect(13, 39, 100, 100));
    EXPECT_EQ(Stack().count(), 2);

    PressUndo();
    EXPECT_EQ(Element(0)->BoundsRect(), QRect(23, 40, 100, 100));
    PressUndo();
    EXPECT_EQ(Element(0)->BoundsRect(), QRect(20, 20, 100, 100));
    EXPECT_FALSE(form->Document().IsDesignModified());

    // A group moves together, and a locked design does not move.
    SelectBoth();
    QTest::keyClick(Surface(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(Element(0)->BoundsRect().topLeft(), QPoint(10, 20));
    EXPECT_EQ(Element(1)->BoundsRect().topLeft(), QPoint(190, 150));
    form->SetLock(true);
    // Selected again after locking, so that the element staying at 10 is due to the lock and not
    // to an empty selection.
    SelectBoth();
    QTest::keyClick(Surface(), Qt::Key_Left);
    EXPECT_EQ(Element(0)->BoundsRect().topLeft(), QPoint(10, 20));
}

// Five steps more than the limit are made, each moving by one pixel. The oldest five are dropped,
// so undoing all that is left stops at 20 + 5 = 25 and not at the starting position of 20.
TEST_F(UndoTest, TheHistoryKeepsTheLastStepsOnly)
{
    const int steps = TUndoHistory::StepLimit + 5;
    form->SetCurrentControl(Element(0));
    for (int i = 0; i < steps; ++i) {
        form->History().EndRun(); // each key a step of its own
        QTest::keyClick(Surface(), Qt::Key_Right);
    }
    EXPECT_EQ(Element(0)->GetLeft(), 20 + steps);
    EXPECT_EQ(Stack().count(), TUndoHistory::StepLimit);
    for (int i = 0; i < TUndoHistory::StepLimit; ++i)
        PressUndo();
    EXPECT_FALSE(UndoAct()->isEnabled());
    EXPECT_EQ(Element(0)->GetLeft(), 20 + steps - TUndoHistory::StepLimit);
}

TEST_F(UndoTest, AnEditorsChangeIsUndoneOnItsElementAlone)
{
    // Only the element is made again: the rest of the design stays as it is
    // and the element is selected again.
    for (const char *name : {"element editor OK", "properties dialog"}) {
        SCOPED_TRACE(name);
        OpenForEditing(layoutPath);
        Change(name);
        ASSERT_EQ(Stack().count(), 1);
        EXPECT_NE(dynamic_cast<const TEditElement *>(Stack().command(0)), nullptr);
        // Picks the element the change did not touch: the properties dialog works on index 1, the
        // element editor on index 0. After the undo this same pointer must still be found in the
        // panel, which would fail if the whole design had been built anew.
        TBaseDisplay *other = Element(qstrcmp(name, "properties dialog") == 0 ? 0 : 1);
        PressUndo();
        EXPECT_EQ(Panel().IndexOf(other), qstrcmp(name, "properties dialog") == 0 ? 0 : 1);
        ASSERT_NE(form->CurrentControl(), nullptr);
        EXPECT_EQ(Panel().IndexOf(form->CurrentControl()), qstrcmp(name, "properties dialog") == 0 ? 1 : 0);
    }
}

TEST_F(UndoTest, UndoIsOfferedInLayoutStateOnlyAndANewDesignStartsAfresh)
{
    form->SetCurrentControl(Element(0));
    // Any change would do here; it only gives the history something to undo. Switching the state
    // has to disable the action and keep the step, as it is offered again afterwards.
    form->BringToFront1Click();
    ASSERT_TRUE(UndoAct()->isEnabled());
    form->SetLayoutState(false);
    EXPECT_FALSE(UndoAct()->isEnabled());
    form->SetLayoutState(true);
    EXPECT_TRUE(UndoAct()->isEnabled());

    // The Edit menu and the tool bar carry both.
    ASSERT_NE(form->EditMenu(), nullptr);
    EXPECT_EQ(form->EditMenu()->title(), QStringLiteral("&Edit"));
    EXPECT_TRUE(form->EditMenu()->actions().contains(UndoAct()));
    EXPECT_TRUE(form->EditMenu()->actions().contains(RedoAct()));
    // The lists are compared in order, and the first shortcut is the one Qt shows in the menu, so
    // Ctrl+Y has to stay in front.
    EXPECT_EQ(RedoAct()->shortcuts(),
              (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));

    // The design is modified at this point, so FileNew asks about saving first. The steps belong
    // to the old design's elements, and none of them may remain for the new one.
    ui.answers.enqueue(TMsgResult::mrNo); // do not save
    form->FileNew();
    EXPECT_EQ(Stack().count(), 0);
    EXPECT_FALSE(UndoAct()->isEnabled());
}

} // namespace
} // namespace zp::test
