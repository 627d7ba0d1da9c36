// The generic-message editor: its condition panel on its own, then the
// dialog on real lists and through the main window.
#include "editor/widgets/genericconditions.h"
#include "editortestutil.h"
#include "storage/dispdataitem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

namespace zp::test {
namespace {

int box(const char *caption)
{
    for (int i = 0; i < TGenericConditionPanel::FlagBoxCount; ++i)
        if (QString::fromLatin1(TGenericConditionPanel::FlagBoxes[i].caption) == QLatin1String(caption)) return i;
    ADD_FAILURE() << caption;
    return 0;
}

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
        again.StoreItem(back);
        EXPECT_EQ(back.GetFloorR(), item.GetFloorR());
        EXPECT_EQ(back.GetMessR(), item.GetMessR());
    }
}

TEST(GenericConditions, ListsAndBitsNoBoxEdits)
{
    TGenericConditionPanel panel;
    panel.SetFloorList({"  B", "  L", "  1"});
    ASSERT_EQ(panel.FloorCombo()->count(), 4);
    EXPECT_EQ(panel.FloorCombo()->itemText(0), "***");
    EXPECT_EQ(panel.MessageCombo()->itemText(1), " FM");
    EXPECT_EQ(panel.MessageCombo()->count(), 9);
    TDispDataItem item;
    item.SetFlagsR({0x10001, 0x10003}); // bits without a box
    panel.ShowItem(&item);
    TDispDataItem back;
    panel.StoreItem(back);
    EXPECT_EQ(back.GetFlagsR(), item.GetFlagsR());
}

} // namespace
} // namespace zp::test
