// The font size box of every element editor, typed into as the user does:
// through the element popup of the main window, keys to the focused widget.
#include "editor/widgets/fonttoolbar.h"
#include "editortestutil.h"
#include "usertyping.h"

#include <QComboBox>

namespace zp::test {
namespace {

// Types a fixed series of good and bad sizes into the font size box of one editor after another.
// Each element is created by class name, placed on the open design and edited through its popup,
// and the editor must stay open through the typing until OK is clicked. A refused entry brings
// this one message, keeps the focus and restores the last good size.
const QString kRefused = QStringLiteral("The number must be between 1 and 1000");

class FontSizeBoxTest : public EditorFixture {};

TEST_F(FontSizeBoxTest, TypedSizesAreCheckedOnLeavingAndOnEnterWhichNeverClosesTheEditor)
{
    OpenForEditing(WriteLayout(QStringLiteral("fonts.zyn")));
    struct Editor {
        const char *className;
        const char *entry;      // the popup entry that opens its editor
        bool elementTakesFont; // the element's own font is the edited one
    } editors[] = {
        {"TTimeDateDisplay", "&Edit", true},
        {"TTempDisplay", "&Edit", true},
        {"TStockTickerDisplay", "&Edit", true},
        {"TRealTimeDisplay", "&Edit", true},
        {"TChannelingDisplay", "&Edit", true},
        {"TGenericDisplay", "&Edit", false},
        {"TFloorDisplay", "&Edit", false},
        {"TFMTDisplay", "Edit &Floor Messages", false},
        {"TFMTDisplay", "Edit &Priority Messages", false},
        {"TFMTDisplay", "Edit &Scheduled Messages", false},
        {"TDestinationDisplay", "Edit Active &Destinations", false},
    };
    // The entries run in order within one open editor, so each refusal is judged against the size
    // accepted before it. 1 itself is refused and 999 is taken.
    struct Typing {
        const char *text;
        Qt::Key finish;
        bool refused;
    } typings[] = {
        {"abc", Qt::Key_Tab, true},   {"5000", Qt::Key_Tab, true},    {"abc", Qt::Key_Return, true},
        {"5000", Qt::Key_Enter, true}, {"1", Qt::Key_Return, true},   {"", Qt::Key_Tab, true},
        {"31", Qt::Key_Tab, false},   {"999", Qt::Key_Return, false}, {"24", Qt::Key_Enter, false},
    };
    for (const Editor &e : editors) {
        SCOPED_TRACE(std::string(e.className) + " " + e.entry);
        auto element = TElementClasses::Instance().Create(QLatin1String(e.className));
        ASSERT_NE(element, nullptr);
        // Each beside the others, under the two of the small design.
        const int at = Panel().ChildCount();
        // Eight places to a row, each wider and higher than the 75 x 50 element, so a click hits
        // one element only. The first new element has index 2 and goes to (166, 270); index 8
        // starts the next row at (10, 330).
        const QPoint place(10 + (at % 8) * 78, 270 + (at / 8) * 60);
        element->SetBounds(place.x(), place.y(), 75, 50);
        TItemFont font = element->GetFont();
        font.size = 20;
        element->SetFont(font);
        Panel().AppendChild(std::move(element));
        bool ok = false;
        ASSERT_TRUE(EditFromPopup<QDialog>(place + QPoint(30, 25), QLatin1String(e.entry), [&](QDialog &d) {
            auto *bar = d.findChild<TFontToolBar *>();
            // A failed assertion leaves only this lambda; ok then stays false and the check after
            // the editor fails as well.
            ASSERT_NE(bar, nullptr);
            QComboBox *box = bar->FontSizeBox();
            // The last accepted size, which the sample and the box must show again after a
            // refusal.
            int size = bar->Sample()->GetFont().size;
            for (const Typing &t : typings) {
                SCOPED_TRACE(std::string("typed \"") + t.text + "\"");
                ui.messages.clear();
                EXPECT_EQ(ClickInto(box), box); // the box holds the focus, not its line edit
                RetypeInFocus(QLatin1String(t.text), t.finish);
                EXPECT_TRUE(d.isVisible());
                EXPECT_NE(d.result(), QDialog::Accepted);
                if (t.refused) {
                    EXPECT_EQ(ui.texts(), QStringList{kRefused});
                    EXPECT_EQ(QApplication::focusWidget(), box);
                } else {
                    EXPECT_EQ(ui.texts(), QStringList{});
                    size = QString(QLatin1String(t.text)).toInt();
                }
                EXPECT_EQ(bar->Sample()->GetFont().size, size);
                EXPECT_EQ(box->currentText(), QString::number(size));
            }
            ClickOk(d);
            ok = d.result() == QDialog::Accepted;
        }));
        EXPECT_TRUE(ok);
        if (e.elementTakesFont) {
            // 24 is the last size typed. The element is fetched anew because OK replaced the one
            // created above.
            EXPECT_EQ(Element(at)->GetFont().size, 24);
        }
    }
}

} // namespace
} // namespace zp::test
