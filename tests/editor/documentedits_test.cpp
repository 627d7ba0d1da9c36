// The document's editing operations without a window: each asks whether
// editing is allowed in one place (a locked design or view state changes
// nothing and says why), and each pushes one step whose redo makes the
// change and whose undo gives back the saved layout of before.
#include "editortestutil.h"

#include "editor/undohistory.h"
#include "media/flashpictobj.h"
#include "surface/demosettings.h"
#include "surface/designfile.h"
#include "surface/designsetup.h"
#include "surface/elementclipboard.h"
#include "surface/elementproperties.h"

#include <QSignalSpy>

#include <sys/inotify.h>
#include <unistd.h>

namespace zp::test {
namespace {

using TScope = TDesignDocument::TEditScope;

// Every test starts with edits.zyn freshly written and open for editing. The closures made by
// Operations() look up their elements when they run instead of holding pointers, so they stay
// usable after a test opens the file again.
class DocumentEditsTest : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        path = WriteLayout(QStringLiteral("edits.zyn"));
        OpenForEditing(path);
    }
    // Two states of the design count as equal here when their layout bytes are equal.
    QByteArray Saved() { return LayoutBytes(Panel()); }
    QUndoStack &Stack() { return doc.History().Stack(); }
    std::vector<TBaseDisplay *> Both() { return {Element(0), Element(1)}; }
    // Writes a plain picture to a temporary file and returns its path. A failed save is reported
    // with EXPECT because ASSERT can only be used in functions returning void.
    QString Picture(const QString &name, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString file = TempPath(name);
        EXPECT_TRUE(image.save(file));
        return file;
    }

    // The scope is this test's own expectation of what may refuse the operation. It is not handed
    // to the document, so a wrong entry shows up as a failed comparison of messages.
    struct TOperation {
        const char *name;
        TScope scope;
        std::function<bool()> run; // true when the document says it changed
    };
    // One of each operation, as the window calls it on the small design.
    std::vector<TOperation> Operations()
    {
        // The editing calls return different things, so each closure turns its result into a bool:
        // a non-null element for placing, a non-empty list for pasting.
        return {
            {"place", TScope::esLayout,
             [this]() { return doc.PlaceElement(QStringLiteral("TFloorDisplay"), QRect(400, 300, 120, 60)) != nullptr; }},
            {"paste", TScope::esLayout,
             [this]() { return !doc.PasteElements(ElementsToClipboardText({Element(0)})).empty(); }},
            {"delete", TScope::esLayout, [this]() { return doc.DeleteElements(QStringLiteral("Delete"), {Element(0)}); }},
            {"move", TScope::esLayout,
             [this]() { return doc.MoveElements(QStringLiteral("Move"), {{1, QRect(210, 160, 200, 100)}}); }},
            {"nudge", TScope::esLayout, [this]() { return doc.NudgeElements(Both(), -10, 0); }},
            {"group position", TScope::esLayout, [this]() { return doc.MoveGroup(Both(), QPoint(5, 7)); }},
            {"alignment", TScope::esLayout, [this]() { return doc.AlignElements(Both(), haLeftSides, vaTops); }},
            {"properties", TScope::esLayout,
             [this]() {
                 // Starting from the element's present properties leaves only the left edge and
                 // the name changed.
                 TElementProperties p = ReadElementProperties(*Element(1));
                 p.Bounds.moveLeft(300);
                 p.Name = QStringLiteral("Lobby Floor");
                 return doc.SetElementProperties(Element(1), p);
             }},
            {"design setup", TScope::esLayout,
             [this]() {
                 TDesignSetup setup = ReadDesignSetup(Panel());
                 setup.FloorNames.SetFloorStr(0, QStringLiteral("B, L, 1 - 20"));
                 return doc.ChangeDesignSetup(setup);
             }},
            {"background", TScope::esLayout,
             [this]() { return doc.SetBackground(Picture(QStringLiteral("back.bmp"), QSize(64, 48))); }},
            {"bring to front", TScope::esContent, [this]() { return doc.BringToFront(Element(0)); }},
            {"hide", TScope::esContent,
             [this]() { return doc.SetElementsHidden(QStringLiteral("Hide"), {Element(1)}, true); }},
            {"element editor", TScope::esContent,
             [this]() {
                 // The change is made to a copy outside the panel, so the design itself stays as
                 // it was until EditElement is given the captured copy. The 0 is the index of the
                 // element that was copied.
                 std::unique_ptr<TBaseDisplay> copy = Panel().DetachedCopy(*Element(0));
                 copy->SetElementName(QStringLiteral("Edited Arrow"));
                 return doc.EditElement(QStringLiteral("Edit"), CaptureElementAt(*copy, 0));
             }},
            {"demo settings", TScope::esSettings,
             [this]() {
                 TDemoSettings s = Panel().DemoSettings();
                 // The value must differ from the one in the layout, or the operation would make
                 // no step.
                 s.FloorStopTime = 4000;
                 return doc.SetDemoSettings(s);
             }},
            {"sample data", TScope::esSettings,
             [this]() {
                 QStringList texts;
                 for (int i = 1; i <= 9; ++i)
                     texts << QStringLiteral("Line %1").arg(i);
                 return doc.SetSampleData(texts);
             }},
        };
    }

    // Kept so that a test can open the same unchanged file again between operations.
    QString path;
};

TEST_F(DocumentEditsTest, EachOperationIsOneStepThatUndoAndRedoTakeBackAndMakeAgain)
{
    for (const TOperation &op : Operations()) {
        SCOPED_TRACE(op.name);
        // Opening again gives each operation the same starting design and an empty history, which
        // the step count of exactly 1 below depends on.
        OpenForEditing(path);
        ui.messages.clear();
        const QByteArray before = Saved();
        // A failure here ends the whole test, so the operations after it in the table are not run.
        ASSERT_TRUE(op.run());
        const QByteArray after = Saved();
        // Without this check, an operation that changed nothing would pass the undo and redo
        // comparisons below.
        EXPECT_NE(after, before);
        EXPECT_EQ(Stack().count(), 1);
        EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join('|').toStdString();
        // The second round undoes a change made by redo rather than by the operation itself, so a
        // redo that leaves the design unfit for another undo is noticed.
        for (int round = 0; round < 2; ++round) {
            Stack().undo();
            EXPECT_EQ(Saved(), before) << "round " << round;
            Stack().redo();
            EXPECT_EQ(Saved(), after) << "round " << round;
        }
    }
}

// The lock holds the elements' places and sizes and what is on the design;
// view state holds everything drawn; the simulator's settings are open to
// both. A refused operation says why, changes nothing and makes no step.
TEST_F(DocumentEditsTest, LockedOrInViewStateAnOperationSaysWhyAndChangesNothing)
{
    const QString locked = QStringLiteral("Operation not allowed on a locked design");
    const QString view = QStringLiteral("Must be in Layout mode to perform this operation");
    // Unlocked in layout state is left out because the test above runs every operation that way.
    struct TState {
        bool locked, layout;
    } states[] = {{true, true}, {false, false}, {true, false}};
    for (const TState &state : states)
        for (const TOperation &op : Operations()) {
            SCOPED_TRACE(::testing::Message() << op.name << (state.locked ? " locked" : "")
                                              << (state.layout ? "" : " in view state"));
            OpenForEditing(path);
            doc.SetLocked(state.locked);
            doc.SetLayoutState(state.layout);
            ui.messages.clear();
            // Taken after the lock and the view state are set, so that setting them cannot pass
            // for a change made by the operation.
            const QByteArray before = Saved();
            QStringList refused;
            // The lock is reported before the view state, and both are reported when both apply.
            // On a locked design in view state, "move" gives two messages, "hide" only the second,
            // and "demo settings" none, so that one goes through as one step.
            if (op.scope == TScope::esLayout && state.locked)
                refused << locked;
            if (op.scope != TScope::esSettings && !state.layout)
                refused << view;
            const bool changed = op.run();
            EXPECT_EQ(ui.texts(), refused);
            EXPECT_EQ(changed, refused.isEmpty());
            EXPECT_EQ(Stack().count(), refused.isEmpty() ? 1 : 0);
            // An allowed operation is only counted here; what it does to the layout is checked by
            // the test above.
            if (!refused.isEmpty()) {
                EXPECT_EQ(Saved(), before);
            }
            // The same document object serves every round, so both states are put back before the
            // file is opened again.
            doc.SetLocked(false);
            doc.SetLayoutState(true);
        }
}

TEST_F(DocumentEditsTest, AnOperationThatChangesNothingMakesNoStep)
{
    // The cases share one open design without opening it again, which works because each must
    // leave both the layout and the history as they were. A case that did push a step would also
    // fail the count in the cases after it.
    struct Case {
        const char *name;
        std::function<bool()> run;
    } cases[] = {
        {"move to where it is", [this]() { return doc.MoveElements(QStringLiteral("Move"), doc.BoundsOf(Both())); }},
        {"front element to the front", [this]() { return doc.BringToFront(Element(1)); }},
        {"back element to the back", [this]() { return doc.SendToBack(Element(0)); }},
        {"show what shows", [this]() { return doc.ShowAllElements(); }},
        {"the same demo settings", [this]() { return doc.SetDemoSettings(Panel().DemoSettings()); }},
        {"the same setup", [this]() { return doc.ChangeDesignSetup(ReadDesignSetup(Panel())); }},
        {"an editor that changed nothing",
         [this]() { return doc.EditElement(QStringLiteral("Edit"), CaptureElement(Panel(), Element(0))); }},
        {"paste of no elements", [this]() { return !doc.PasteElements(QStringLiteral("no elements")).empty(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = Saved();
        EXPECT_FALSE(c.run());
        EXPECT_EQ(Stack().count(), 0);
        EXPECT_EQ(Saved(), before);
    }
}

// With the history full, the stack's size no longer grows: whether a step
// was made must still be told right.
TEST_F(DocumentEditsTest, AFullHistoryStillTellsAChangeFromNone)
{
    // The left edge goes 202, 201, 202 and so on. It never equals the 200 it starts from or the
    // value just before, so each move is a real change and makes a step.
    for (int i = 0; i < TUndoHistory::StepLimit; ++i)
        ASSERT_TRUE(doc.MoveElements(QStringLiteral("Move"), {{1, QRect(200 + (i % 2 ? 1 : 2), 150, 200, 100)}}));
    ASSERT_EQ(Stack().count(), TUndoHistory::StepLimit);
    // The count is the same after this refused change and after the accepted one below, so only
    // the returned values tell them apart.
    EXPECT_FALSE(doc.ChangeDesignSetup(ReadDesignSetup(Panel())));
    TDesignSetup setup = ReadDesignSetup(Panel());
    setup.FloorNames.SetFloorStr(0, QStringLiteral("B, L, 1 - 20"));
    EXPECT_TRUE(doc.ChangeDesignSetup(setup));
    // The new step has pushed out the oldest one, which keeps the count at the limit.
    EXPECT_EQ(Stack().count(), TUndoHistory::StepLimit);
}

// A paste that fails part way keeps what came before the failure, as one step.
TEST_F(DocumentEditsTest, APasteThatFailsPartWayKeepsWhatCameBeforeAsOneStep)
{
    // The first section is a complete arrow and the second names a class that does not exist, so
    // the failure comes after one element has been made.
    const QByteArray before = Saved();
    const std::vector<TBaseDisplay *> pasted =
        doc.PasteElements(QStringLiteral("[0]\r\ntype=TArrowDisplay\r\nLocation=1,2,30,40\r\n\r\n"
                                         "[1]\r\ntype=TNoSuchDisplay\r\n"));
    ASSERT_EQ(pasted.size(), 1u);
    // The size is asserted because the next line reads the first message.
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("TNoSuchDisplay")));
    EXPECT_EQ(Stack().count(), 1);
    Stack().undo();
    EXPECT_EQ(Saved(), before);
}

// Flash movies' kept state goes with a new or opened design only: a preview's
// panel or a design read again for undo keeps it.
TEST_F(DocumentEditsTest, FlashStateIsEmptiedOnlyByANewOrOpenedDesign)
{
    // The value is written with quotes around it and read back without them, so the checks compare
    // with plain level=3. When nothing is kept, reading gives the empty default.
    auto keep = []() { FlashSavedState().WriteString(QStringLiteral("Flash"), QStringLiteral("game.swf"), "\"level=3\""); };
    auto kept = []() { return FlashSavedState().ReadString(QStringLiteral("Flash"), QStringLiteral("game.swf"), QString()); };
    keep();
    { TMasterPanel preview; } // as an editor's preview builds one
    // The preview panel has been both built and destroyed by now, so neither end of its life may
    // empty the state.
    EXPECT_EQ(kept(), QStringLiteral("level=3"));
    ui.answers.enqueue(TMsgResult::mrYes); // the elements follow the new size
    TDesignSetup setup = ReadDesignSetup(Panel());
    setup.DesignRes = QSize(800, 600);
    ASSERT_TRUE(doc.ChangeDesignSetup(setup));
    Stack().undo(); // the design read again from its layout text
    // Shows that the undo really brought the old design back, so the check of the kept state after
    // it means something.
    EXPECT_EQ(Panel().Size(), QSize(640, 480));
    EXPECT_EQ(kept(), QStringLiteral("level=3"));

    doc.OpenDocument(path, false);
    EXPECT_EQ(kept(), QString());
    // Opening has just emptied the state, so it is filled again; otherwise the check after FileNew
    // would pass without FileNew doing anything.
    keep();
    ui.answers.enqueue(TMsgResult::mrNo);
    doc.FileNew();
    EXPECT_EQ(kept(), QString());
}

// Opening a layout reads its file once and tells its name and use once.
TEST_F(DocumentEditsTest, OpeningReadsTheLayoutOnceAndTellsItsNameOnce)
{
    // Non-blocking, so that the read loop below ends when no events are left instead of waiting
    // for more.
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(path).constData(), IN_OPEN), 0);
    // The spies are attached after SetUp has already opened the file, so only the opening below is
    // counted.
    QSignalSpy names(&doc, &TDesignDocument::fileNameChanged);
    QSignalSpy used(&doc, &TDesignDocument::fileUsed);
    doc.OpenDocument(path, false);
    int opens = 0;
    alignas(inotify_event) char buffer[4096];
    // One read can return several events of differing length, each a header followed by len bytes
    // of name. The inner loop therefore steps by both, and the buffer is aligned so that its start
    // can be read as an event.
    for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;)
        for (char *p = buffer; p < buffer + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event *>(p)->len)
            opens += (reinterpret_cast<inotify_event *>(p)->mask & IN_OPEN) != 0;
    close(watch);
    EXPECT_EQ(opens, 1);
    ASSERT_EQ(names.count(), 1);
    EXPECT_EQ(names[0][0].toString(), path);
    ASSERT_EQ(used.count(), 1);
    EXPECT_EQ(used[0][0].toString(), path);
    EXPECT_EQ(Panel().ChildCount(), 2);
}

} // namespace
} // namespace zp::test
