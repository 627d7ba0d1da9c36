// The design view keeps its last frame and draws again only what changed:
// after each edit made with the mouse and keys, what the surface shows is
// what a fresh render of the design shows (nothing left where an element
// was, nothing missing where it went).
#include "editortestutil.h"

#include "editor/undohistory.h"

#include <QUndoStack>

namespace zp::test {
namespace {

using KeptViewTest = EditorFixture;

QPoint MiddleOf(const TBaseDisplay *e) { return e->BoundsRect().center(); }

TEST_F(KeptViewTest, TheViewShowsEveryEditAsAFreshRenderWould)
{
    struct TEdit {
        const char *name;
        std::function<void()> make;
        bool differs = true; // the design ends other than it began
    };
    const TEdit edits[] = {
        {"drag", [this] { Drag(MiddleOf(Element(1)), MiddleOf(Element(1)) + QPoint(-90, 60), 300); }},
        {"drag onto the other element",
         [this] { Drag(MiddleOf(Element(0)), MiddleOf(Element(0)) + QPoint(200, 150), 300); }},
        {"arrow key",
         [this] {
             Click(MiddleOf(Element(0)));
             for (int i = 0; i < 7; ++i)
                 QTest::keyClick(Surface(), Qt::Key_Down);
         }},
        {"band and drag of both",
         [this] {
             Drag(QPoint(5, 5), QPoint(450, 300), 300);
             Drag(MiddleOf(Element(0)), MiddleOf(Element(0)) + QPoint(100, 120), 300);
         }},
        {"undo of a drag",
         [this] {
             Drag(MiddleOf(Element(1)), MiddleOf(Element(1)) + QPoint(-150, -100), 300);
             Surface()->grab();
             form->History().Stack().undo();
         },
         false},
        {"redo of a drag",
         [this] {
             Drag(MiddleOf(Element(1)), MiddleOf(Element(1)) + QPoint(-150, -100), 300);
             form->History().Stack().undo();
             Surface()->grab();
             form->History().Stack().redo();
         }},
    };
    for (const TEdit &edit : edits) {
        SCOPED_TRACE(edit.name);
        OpenForEditing(WriteLayout(QStringLiteral("small.zyn")));
        const QImage before = Surface()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(before, Panel().RenderImage());
        edit.make();
        Click(QPoint(630, 470)); // nothing selected: no grips over the design
        const QImage shown = Surface()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (edit.differs) {
            EXPECT_NE(shown, before) << "the edit shows";
        }
        EXPECT_EQ(shown, Panel().RenderImage());
    }
}

} // namespace
} // namespace zp::test
