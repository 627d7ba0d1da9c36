// Number fields of the dialogs refuse what is not a number, name the field
// and stay open; nothing typed becomes -1 or an emptied list.
#include "editortestutil.h"
#include "usertyping.h"

#include <QLineEdit>

namespace zp::test {
namespace {

// The small design with a real-time display under it.
QByteArray NumberFieldsLayout()
{
    // The new section follows the elements of the small design and is read below as Element(2).
    // Its box starts at 20,300 and is 200 by 60, so it covers x 20 to 220 and y 300 to 360.
    return SmallLayout() +
           "\r\n"
           "[2]\r\n"
           "type=TRealTimeDisplay\r\n"
           "Location=20,300,200,60,0,V,U,Real Time Display\r\n"
           "Font=Arial,20,$00FFFFFF,0\r\n"
           "Text0=\"Evacuate {1}\"\r\n"
           "NoDisplay=\"3-5,\"\r\n";
}

class NumberFieldsTest : public EditorFixture {};

TEST_F(NumberFieldsTest, TextThatIsNoNumberIsRefusedNamingTheFieldAndTheDialogStaysOpen)
{
    OpenForEditing(WriteLayout(QStringLiteral("numbers.zyn"), NumberFieldsLayout()));
    const QPoint arrow(60, 60), realTime(100, 330);
    // A refused list names just the bad entries: from "2, x, 20" the 2 is fine, while x is no
    // number and 20 lies above 16. A descending range such as 9-3 is bad too, but blanks around a
    // number, a trailing comma and ranges written 4..7 or 9-12 pass. The rows share one open
    // layout, so an accepted value stays for the rows after it.
    struct Case {
        QPoint element;
        const char *entry;
        const char *field; // the object name of the edit
        const char *typed;
        const char *refusal; // none: OK closes the dialog
    } cases[] = {
        {arrow, "&Properties", "TopEdit", "abc", "Top must be a whole number"},
        {arrow, "&Properties", "LeftEdit", "12x", "Left must be a whole number"},
        {arrow, "&Properties", "WidthEdit", "", "Width must be a whole number of at least 1"},
        {arrow, "&Properties", "HeightEdit", "-4", "Height must be a whole number of at least 1"},
        {arrow, "&Properties", "HideLayersEdit", "2, x, 20",
         "Hide Layer List must list whole numbers from 1 to 16: x, 20"},
        {arrow, "&Properties", "LeftEdit", " 35 ", nullptr},
        {arrow, "&Edit", "NoDisplayEdit", "4, five, 9-3", "Is Not Displayed At must list whole numbers from 0 to 128: five, 9-3"},
        {arrow, "&Edit", "NoDisplayEdit", "0, 4..7, 9-12,", nullptr},
        {realTime, "&Edit", "NoDisplayEdit", "3-5, 70, all",
         "Overriden by Priority Messages must list whole numbers from 1 to 64: 70, all"},
        {realTime, "&Edit", "NoDisplayEdit", "3-5, 64", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " " + c.field + " \"" + c.typed + "\"");
        ui.messages.clear();
        const int index = c.element == arrow ? 0 : 2;
        // Taken before the dialog opens, so that a refused row can prove the element's position
        // and size are unchanged.
        const QByteArray before = Element(index)->LocationText().toUtf8();
        bool closedWithOk = false;
        // A failed assertion inside the lambda leaves only the lambda; closedWithOk then keeps its
        // false.
        ASSERT_TRUE(EditFromPopup<QDialog>(c.element, QLatin1String(c.entry), [&](QDialog &d) {
            auto *field = d.findChild<QLineEdit *>(QLatin1String(c.field));
            ASSERT_NE(field, nullptr);
            TypeInto(field, QLatin1String(c.typed));
            ClickOk(d);
            closedWithOk = d.result() == QDialog::Accepted;
            if (c.refusal) {
                EXPECT_TRUE(d.isVisible());
            }
        }));
        if (c.refusal) {
            EXPECT_EQ(ui.texts(), QStringList{QLatin1String(c.refusal)});
            EXPECT_FALSE(closedWithOk);
            EXPECT_EQ(Element(index)->LocationText().toUtf8(), before); // nothing reached the element
        } else {
            EXPECT_EQ(ui.texts(), QStringList{});
            EXPECT_TRUE(closedWithOk);
        }
    }
    // The accepted " 35 " reached the element without its blanks, and the later rows, which edit
    // other fields, left it alone.
    EXPECT_EQ(Element(0)->GetLeft(), 35);
}

} // namespace
} // namespace zp::test
