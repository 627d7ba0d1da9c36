// Group alignment: the group popup's "Alignment" lines up the elements of the
// selection frame on its first element; Cancel puts them back.
#include "editor/dialogs/alignmentdialog.h"
#include "editor/stretchhandle.h"
#include "editor/undohistory.h"
#include "editortestutil.h"

#include <QDialogButtonBox>
#include <QPushButton>

namespace zp::test {
namespace {

class AlignmentTest : public EditorFixture {
protected:
    // The arrow (20, 20, 100 x 100) first, then the floor (200, 150, 200 x 100).
    void SelectBoth()
    {
        ASSERT_TRUE(form->Document().FileSave()); // the file as this program writes it
        Click(QPoint(50, 50));
        Click(QPoint(300, 200), Qt::ShiftModifier);
        ASSERT_EQ(form->StretchHandle().ChildCount(), 2);
        ASSERT_EQ(form->StretchHandle().GetChildControl(0), Element(0));
    }
    void RightClickGroup(const QString &choice)
    {
        popupChoice = choice;
        Press(QPoint(300, 200), Qt::NoModifier, Qt::RightButton);
        Release(QPoint(300, 200), Qt::NoModifier, Qt::RightButton);
    }
    static void PressButton(QDialog &dialog, QDialogButtonBox::StandardButton which)
    {
        QTest::mouseClick(dialog.findChild<QDialogButtonBox *>()->button(which), Qt::LeftButton);
    }
};

TEST_F(AlignmentTest, ChoicesFromTheGroupPopupLineUpOnTheFirstElement)
{
    struct Case {
        int horz, vert;
        QPoint arrow, floor; // top-left corners afterwards
    } cases[] = {
        {haRightSides, vaNoChange, {20, 20}, {-80, 150}},
        {haLeftSides, vaTops, {20, 20}, {20, 20}},
        {haCenters, vaBottoms, {20, 20}, {-30, 20}},
        {haNoChange, vaCenters, {20, 20}, {200, 20}},
        // The frame (2 outside the elements, 5 larger) is centred on 640 x 480.
        {haCenterGroup, vaCenterGroup, {129, 124}, {309, 254}},
    };
    for (const Case &c : cases) {
        OpenForEditing(WriteLayout(QStringLiteral("a.zyn")));
        SelectBoth();
        dialogs.On<TAlignmentDialog>([&](TAlignmentDialog &dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Group Alignment"));
            EXPECT_EQ(dialog.HorzChoice(), haNoChange);
            EXPECT_EQ(dialog.VertChoice(), vaNoChange);
            dialog.SetHorzChoice(c.horz);
            dialog.SetVertChoice(c.vert);
            PressButton(dialog, QDialogButtonBox::Ok);
            return dialog.result() == QDialog::Accepted;
        });
        RightClickGroup(QStringLiteral("Alignment"));
        EXPECT_EQ(Element(0)->BoundsRect().topLeft(), c.arrow) << c.horz << "/" << c.vert;
        EXPECT_EQ(Element(1)->BoundsRect().topLeft(), c.floor) << c.horz << "/" << c.vert;
        EXPECT_EQ(Element(1)->BoundsRect().size(), QSize(200, 100));
        // The frame follows the elements, still a group of both with the same first element.
        const QRect united = Element(0)->BoundsRect().united(Element(1)->BoundsRect());
        EXPECT_EQ(form->StretchHandle().Bounds(), united.adjusted(-2, -2, 3, 3));
        EXPECT_EQ(form->StretchHandle().GetChildControl(0), Element(0));
        EXPECT_TRUE(form->Document().IsDesignModified());
    }
}

// A locked design is not aligned: the warning every locked edit gives, and
// the elements stay where they are.
TEST_F(AlignmentTest, ALockedDesignIsNotAligned)
{
    OpenForEditing(WriteLayout(QStringLiteral("a.zyn")));
    SelectBoth();
    form->SetLock(true);
    bool opened = false;
    dialogs.On<TAlignmentDialog>([&](TAlignmentDialog &) { return opened = true; });
    ui.messages.clear();
    RightClickGroup(QStringLiteral("Alignment"));
    EXPECT_FALSE(opened);
    ASSERT_EQ(ui.messages.size(), 1) << ui.texts().join('|').toStdString();
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Operation not allowed on a locked design"));
    EXPECT_EQ(Element(1)->BoundsRect().topLeft(), QPoint(200, 150));
    EXPECT_FALSE(form->Document().IsDesignModified());
}

TEST_F(AlignmentTest, RightSidesLinesUpEveryElementOfALargeGroup)
{
    OpenForEditing(WriteLayout(QStringLiteral("a.zyn")));
    for (int i = 0; i < 38; ++i) {
        TBaseDisplay *e = Panel().AppendChild(TElementClasses::Instance().Create(QStringLiteral("TFloorDisplay")));
        e->SetBounds(5 * i, 4 * i, 10 + i, 12);
    }
    ASSERT_EQ(Panel().ChildCount(), 40);
    std::vector<TBaseDisplay *> group;
    for (int i = 0; i < Panel().ChildCount(); ++i)
        group.push_back(Element(i));
    ASSERT_TRUE(form->Document().AlignElements(group, haRightSides, vaTops));
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(Element(i)->GetLeft() + Element(i)->GetWidth(), 120) << i;
        EXPECT_EQ(Element(i)->GetTop(), 20) << i;
    }
    EXPECT_EQ(form->History().Stack().count(), 1); // one step for the whole group
}

TEST_F(AlignmentTest, CancelAfterPreviewPutsEveryElementBack)
{
    OpenForEditing(WriteLayout(QStringLiteral("a.zyn")));
    SelectBoth();
    const QRect arrow = Element(0)->BoundsRect(), floor = Element(1)->BoundsRect();
    const QRect frame = form->StretchHandle().Bounds();
    ASSERT_FALSE(form->Document().IsDesignModified());
    dialogs.On<TAlignmentDialog>([&](TAlignmentDialog &dialog) {
        dialog.SetHorzChoice(haCenterGroup);
        dialog.SetVertChoice(vaBottoms);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("PreviewButton")), Qt::LeftButton);
        EXPECT_NE(Element(1)->BoundsRect(), floor); // the preview moved it
        // A second preview starts again from the recorded places.
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("PreviewButton")), Qt::LeftButton);
        EXPECT_EQ(Element(0)->GetLeft(), 129);
        PressButton(dialog, QDialogButtonBox::Cancel);
        return dialog.result() == QDialog::Accepted;
    });
    RightClickGroup(QStringLiteral("Alignment"));
    EXPECT_EQ(Element(0)->BoundsRect(), arrow);
    EXPECT_EQ(Element(1)->BoundsRect(), floor);
    EXPECT_EQ(form->StretchHandle().Bounds(), frame);
    EXPECT_FALSE(form->Document().IsDesignModified());
}

} // namespace
} // namespace zp::test
