// The generic-message editor: its condition panel on its own, then the
// dialog on real lists and through the main window.
#include "editor/dialogs/genericeditdialog.h"
#include "editor/widgets/genericconditions.h"
#include "editortestutil.h"
#include "storage/dispdataitem.h"
#include "storage/privateclipboard.h"
#include "surface/genericdisplay.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QSpinBox>

namespace zp::test {
namespace {

// These tests follow message conditions from the check boxes to the saved file. The panel tests
// store controls into an item and show that item in a second panel, to prove that both directions
// agree. The dialog tests cover when the panel appears and how OK closes gaps in the list. The
// window tests open the editor from the element's popup and check the element and the file after
// OK and after Cancel. Flag boxes are looked up here by caption, so the tables do not depend on
// their order; an unknown caption fails the test and gives index 0.
int box(const char *caption)
{
    for (int i = 0; i < TGenericConditionPanel::FlagBoxCount; ++i)
        if (QString::fromLatin1(TGenericConditionPanel::FlagBoxes[i].caption) == QLatin1String(caption)) return i;
    ADD_FAILURE() << caption;
    return 0;
}

// A grayed box sets no condition, so its bit stays out of the mask. A checked box sets its bit in
// mask and data, an unchecked one in the mask only. Arrival Up checked (0x80) with Arrival Dn
// unchecked (0x40) gives mask 0xC0 and data 0x80.
TEST(GenericConditions, TriStateBoxesGiveTheFlagsMaskAndData)
{
    struct Case {
        std::vector<std::pair<const char *, Qt::CheckState>> boxes; // the others grayed
        std::uint32_t mask;
        std::uint32_t data;
    } cases[] = {
        {{}, 0, 0},
        {{{"Door:", Qt::Checked}}, 0x20, 0x20},
        {{{"Door:", Qt::Unchecked}}, 0x20, 0},
        {{{"Arrival Up", Qt::Checked}, {"Arrival Dn", Qt::Unchecked}, {"Travel Up", Qt::PartiallyChecked}}, 0xC0, 0x80},
        {{{"Travel Up", Qt::Unchecked}, {"Travel Dn", Qt::Checked}}, 0x0C, 0x04},
        {{{"Message Block:", Qt::Checked}, {"Message Flash:", Qt::Unchecked}}, 0x6000, 0x2000},
        {{{"Fire Main:", Qt::Checked}, {"Fire Alt:", Qt::Checked}}, 0x300, 0x300},
    };
    for (const Case &c : cases) {
        TGenericConditionPanel panel;
        for (const auto &[caption, state] : c.boxes) panel.FlagBox(box(caption))->setCheckState(state);
        TDispDataItem item;
        panel.StoreItem(item);
        EXPECT_EQ(item.GetMaskFlags(), c.mask) << std::hex << c.mask;
        EXPECT_EQ(item.GetMCFlags(), c.data) << std::hex << c.mask;

        TGenericConditionPanel again; // and the boxes show it back
        again.ShowItem(&item);
        for (int i = 0; i < TGenericConditionPanel::FlagBoxCount; ++i)
            EXPECT_EQ(again.FlagBox(i)->checkState(), panel.FlagBox(i)->checkState()) << i;
    }
}

TEST(GenericConditions, FloorMessageAndSecondaryFields)
{
    // Three characters and a number are packed into 32 bits: the first character in the lowest
    // byte, the number in the highest. "*" and the number -1 match anything and leave their mask
    // byte 0. "1*A" with 5 gives data 0x05410031 and mask 0xFFFF00FF. A shorter text is set to the
    // right, so "L" is stored as two spaces and L, 0x004C2020.
    struct Case {
        const char *floor;
        int floorNum;
        const char *message;
        int messageNum;
        int secondary;
        DataMaskRecord floorR; // {Data, Mask}
        DataMaskRecord messR;
    } cases[] = {
        {"***", -1, "***", -1, 0, {0, 0}, {0, 0}},
        {"1*A", -1, "***", -1, 0, {0x00410031, 0x00FF00FF}, {0, 0}},
        {"1*A", 5, " FM", -1, 12, {0x05410031, 0xFFFF00FF}, {0x004D4620, 0x00FFFFFF}},
        {"L", -1, "***", 63, 0, {0x004C2020, 0x00FFFFFF}, {0x3F000000, 0xFF000000}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.floor);
        TGenericConditionPanel panel;
        panel.FloorCombo()->setEditText(QString::fromLatin1(c.floor));
        panel.FloorNumber()->setValue(c.floorNum);
        panel.MessageCombo()->setEditText(QString::fromLatin1(c.message));
        panel.MessageNumber()->setValue(c.messageNum);
        panel.SecondaryNumber()->setValue(c.secondary);
        TDispDataItem item;
        // The item starts with values of its own, to show what storing overwrites. The extra flags
        // and the third secondary number are cleared, the first takes the box's value, and the
        // second and fourth are kept.
        item.SetExtraFlags(0x4000);
        item.SetSecondaryRecd({1, 2, 3, 4});
        panel.StoreItem(item);
        EXPECT_EQ(item.GetFloorR(), c.floorR) << std::hex << item.GetMCFloor() << " " << item.GetMaskFloor();
        EXPECT_EQ(item.GetMessR(), c.messR) << std::hex << item.GetMCMess() << " " << item.GetMaskMess();
        EXPECT_EQ(item.GetSecondaryRecd(), (TSecondary_Num_record{std::uint8_t(c.secondary), 2, 0, 4}));
        EXPECT_EQ(item.GetExtraFlags(), 0u);

        TGenericConditionPanel again;
        again.ShowItem(&item);
        EXPECT_EQ(again.FloorNumber()->value(), c.floorNum);
        EXPECT_EQ(again.MessageNumber()->value(), c.messageNum);
        EXPECT_EQ(again.SecondaryNumber()->value(), c.secondary);
        TDispDataItem back;
        // The texts are compared by storing them again, because a short text such as "L" is padded
        // in the item and need not be shown as it was typed.
        again.StoreItem(back);
        EXPECT_EQ(back.GetFloorR(), item.GetFloorR());
        EXPECT_EQ(back.GetMessR(), item.GetMessR());
    }
}

TEST(GenericConditions, ListsAndBitsNoBoxEdits)
{
    TGenericConditionPanel panel;
    panel.SetFloorList({"  B", "  L", "  1"});
    // The three floors follow the "***" entry that matches any floor.
    ASSERT_EQ(panel.FloorCombo()->count(), 4);
    EXPECT_EQ(panel.FloorCombo()->itemText(0), "***");
    EXPECT_EQ(panel.MessageCombo()->itemText(1), " FM");
    EXPECT_EQ(panel.MessageCombo()->count(), 9);
    TDispDataItem item;
    item.SetFlagsR({0x10001, 0x10003}); // bits without a box
    panel.ShowItem(&item);
    // A fresh item has none of these bits, so they can come only from what the panel kept when it
    // was shown the first item. Losing them would drop conditions the user never saw.
    TDispDataItem back;
    panel.StoreItem(back);
    EXPECT_EQ(back.GetFlagsR(), item.GetFlagsR());
}

// ---- The dialog ------------------------------------------------------------------

TEST(GenericEditDialog, MenusAndTheConditionPanelFollowTheList)
{
    TGenericEditDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Generic Message Edit ");
    QStringList edit;
    for (QAction *a : dialog.EditMenu()->actions())
        if (a->isVisible()) edit << a->text();
    EXPECT_EQ(edit, (QStringList{"Cu&t", "&Copy", "&Paste"}));
    EXPECT_EQ(dialog.AdvancedChoicesAction()->text(), "Advanced C&hoices");

    TDispDataList plain(250);
    plain.SetShortStr(1, QStringLiteral("Hello"));
    dialog.SetDataList(plain);
    EXPECT_FALSE(dialog.AdvancedChoices());
    // isHidden is asked instead of isVisible because the dialog itself is never shown here, and a
    // child of an unshown window is not visible in either case.
    EXPECT_TRUE(dialog.Conditions()->isHidden());

    TDispDataList conditioned(250);
    conditioned.SetShortStr(1, QStringLiteral("Door open"));
    // The record is {Data, Mask}, so this item requires the Door flag to be set. One condition in
    // the list is enough to open the panel.
    conditioned.GetDataItem(1)->SetFlagsR({0x20, 0x20});
    dialog.SetDataList(conditioned);
    EXPECT_TRUE(dialog.AdvancedChoices());
    EXPECT_FALSE(dialog.Conditions()->isHidden());
    EXPECT_EQ(dialog.Conditions()->FlagBox(box("Door:"))->checkState(), Qt::Checked);
    // The menu entry can still put the panel away although the list has conditions.
    dialog.AdvancedChoicesAction()->trigger();
    EXPECT_TRUE(dialog.Conditions()->isHidden());
}

TEST(GenericEditDialog, OkRemovesUnusedItemsBelowUsedOnes)
{
    ClearPrivateClipboard();
    // After OK the range ends one past the number of used items, but not below 2: two used items
    // give 3, one or none gives 2, three give 4. The active number is only limited to that range
    // and does not follow its text, so 5 becomes 3 while the text of item 5 is now in item 2.
    struct Case {
        std::vector<int> used; // items with text
        int active;
        int maxItem;
        int activeAfter;
    } cases[] = {
        {{1, 5}, 5, 3, 3},   // 5 moves to 2; the active number stays where it was, within the range
        {{3}, 1, 2, 1},      // at least 2
        {{}, 1, 2, 1},
        {{1, 2, 3}, 2, 4, 2},
    };
    for (const Case &c : cases) {
        TGenericEditDialog dialog;
        dialog.SetMinItem(1);
        dialog.SetMaxItem(33);
        TDispDataList list(250);
        for (int i : c.used) list.SetShortStr(i, QStringLiteral("Item %1").arg(i));
        dialog.SetDataList(list);
        dialog.SetActiveItem(c.active);
        dialog.SaveAndExit();
        EXPECT_EQ(dialog.MaxItem(), c.maxItem);
        EXPECT_EQ(dialog.ActiveItem(), c.activeAfter);
        const TDispDataList &result = dialog.DataList();
        // The used items must now stand without gaps from 1 on, in their old order.
        for (int k = 0; k < int(c.used.size()); ++k)
            EXPECT_EQ(result.GetShortStr(k + 1), QStringLiteral("Item %1").arg(c.used[k]));
    }
}

// ---- Through the main window -------------------------------------------------------

class GenericEditWindowTest : public EditorFixture {
protected:
    void SetUp() override
    {
        // The base must come first: it sets up the settings and creates the window that the design
        // is opened in.
        EditorFixture::SetUp();
        ClearPrivateClipboard();
        path = WriteLayout(QStringLiteral("generic.zyn"),
                           "[Master]\r\n"
                           "BackgroundFileName=\"~\"\r\n"
                           "MinScanSlot=1\r\n"
                           "MaxScanSlot=33\r\n"
                           "DesignWidth=640\r\n"
                           "DesignHeight=480\r\n"
                           "FloorNames0=\"B, L, 1 - 31\"\r\n"
                           "\r\n"
                           "[0]\r\n"
                           "type=TGenericDisplay\r\n"
                           "Location=40,40,300,120,0,V,U,Generic\r\n"
                           "Font=Arial,20,$00FFFFFF,0\r\n"
                           "Effects=2,$00000000,$00000000,0,0,0,0,0,0\r\n"
                           "Text0=\"Base\"\r\n"
                           "GMess1-Font=Arial,24,$0000FFFF,1\r\n"
                           "GMess1-Effects=2,$00000000,$00808080,1,2,4,4,0,0\r\n"
                           "GMess1-Text0=\"Generic Messages\"\r\n"
                           "GMess40-Font=Arial,24,$0000FFFF,1\r\n"
                           "GMess40-Effects=2,$00000000,$00808080,1,2,4,4,0,0\r\n"
                           "GMess40-Text0=\"Far\"\r\n");
        OpenForEditing(path);
        // Saving once makes the file the program's own output, so the bytes kept here can later
        // show whether the file was touched.
        ASSERT_TRUE(form->Document().FileSave());
        saved = ReadBytes(path);
        display = dynamic_cast<TGenericDisplay *>(Element(0));
        ASSERT_NE(display, nullptr);
    }
    bool Edit(const std::function<void(TGenericEditDialog &)> &run)
    {
        // The point lies inside the element, which covers (40, 40) to (340, 160).
        const bool opened = EditFromPopup<TGenericEditDialog>(QPoint(100, 80), QStringLiteral("&Edit"), run);
        // OK replaces the element, so the old pointer must not be used after the editor has
        // closed.
        display = dynamic_cast<TGenericDisplay *>(Element(0));
        return opened;
    }
    QString path;
    QByteArray saved;
    TGenericDisplay *display = nullptr;
};

TEST_F(GenericEditWindowTest, ConditionsReachTheElementAndTheFileOnOk)
{
    ASSERT_TRUE(Edit([&](TGenericEditDialog &d) {
        EXPECT_EQ(d.windowTitle(), "Generic Messages Edit");
        // The range goes one past the last used item, 40 + 1, although the design's own slots end
        // at 33.
        EXPECT_EQ(d.MaxItem(), 41); // item 40 stays reachable
        EXPECT_EQ(d.ActiveItem(), 1);
        // Index 0 is "***" and index 1 is "  B"; the floors come from the design's FloorNames0,
        // padded to three characters.
        EXPECT_EQ(d.Conditions()->FloorCombo()->itemText(2), "  L");
        d.AdvancedChoicesAction()->trigger();
        d.Conditions()->FlagBox(box("Door:"))->setCheckState(Qt::Checked);
        d.Conditions()->FlagBox(box("Fire Main:"))->setCheckState(Qt::Unchecked);
        d.Conditions()->FloorCombo()->setEditText(QStringLiteral("1*A"));
        d.Conditions()->MessageNumber()->setValue(5);
        d.Conditions()->SecondaryNumber()->setValue(7);
        d.SaveAndExit();
    }));
    const TDispDataItem *item = display->GenericList().GetDataItem(1);
    ASSERT_NE(item, nullptr);
    // Door is checked and adds 0x20 to data and mask; Fire Main is unchecked and adds 0x100 to the
    // mask only, which makes the mask 0x120.
    EXPECT_EQ(item->GetFlagsR(), (DataMaskRecord{0x20, 0x120}));
    EXPECT_EQ(item->GetFloorR(), (DataMaskRecord{0x00410031, 0x00FF00FF}));
    // The message text was left at "***", so only the number's byte is compared.
    EXPECT_EQ(item->GetMessR(), (DataMaskRecord{0x05000000, 0xFF000000}));
    EXPECT_EQ(item->GetSecondaryRecd().num, 7);
    EXPECT_EQ(display->GenericList().GetShortStr(2), "Far"); // 40 moved down on OK
    EXPECT_TRUE(form->Document().IsDesignModified());
    ASSERT_TRUE(form->Document().FileSave());
    const QString text = QString::fromLatin1(ReadBytes(path));
    // The conditions follow the font on the same line, and each pair is written mask first, the
    // reverse of the {Data, Mask} order in memory. The last value carries the secondary number 7.
    EXPECT_TRUE(text.contains("GMess1-Font=Arial,24,$0000FFFF,1,$00000120,$00000020,$00FF00FF,$00410031,$FF000000,"
                              "$05000000,$00000000,$00000007\r\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("GMess2-Text0=\"Far\"\r\n"));
    // The item was renumbered to 2, so its old section keys must be gone from the file, or the
    // text would be there twice.
    EXPECT_FALSE(text.contains("GMess40"));
}

TEST_F(GenericEditWindowTest, CancelLeavesTheElementAsItWas)
{
    // The answer must be waiting before the editor opens, since the question comes up while it is
    // being closed.
    ui.answers.enqueue(TMsgResult::mrNo);
    ASSERT_TRUE(Edit([&](TGenericEditDialog &d) {
        d.Memo()->setPlainText(QStringLiteral("Changed"));
        d.reject(); // "E&xit" and the close box
    }));
    // One question is expected, and after No the items keep their old numbers as well as their
    // texts: 40 is not moved down.
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, "Do you want to save the changes you have made?");
    EXPECT_EQ(display->GenericList().GetShortStr(1), "Generic Messages");
    EXPECT_EQ(display->GenericList().GetShortStr(40), "Far");
    EXPECT_FALSE(form->Document().IsDesignModified());
    EXPECT_EQ(ReadBytes(path), saved);
}

} // namespace
} // namespace zp::test
