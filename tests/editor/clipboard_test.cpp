// Copy, cut and paste of elements as layout text, the design snapshot,
// stacking order, hiding and the Elements menu, and the order dialog.
#include "editortestutil.h"

#include "editor/dialogs/orderdialog.h"

#include <QImageReader>

namespace zp::test {
namespace {

using ClipboardTest = EditorFixture;

// Drives copy, cut, paste, hiding and restacking through the form's handlers, synthetic mouse
// clicks and key presses, then compares the panel's children, the clipboard text and the recorded
// messages. The tests open a layout holding an arrow display at index 0 and a floor display at
// index 1, and Element(i) follows that stacking order, so index 0 is the back. Copy, cut and hide
// work on the current selection, which is why a click comes before them; copying with no selection
// saves a picture instead. The final test checks the line-moving helper on plain lists, without a
// form.
QString ClipboardText() { return QGuiApplication::clipboard()->text(); }

TEST_F(ClipboardTest, CopyOfTwoElementsPastesTwoNewOnesSelectedAndOffset)
{
    // The click at 50,50 lands in the arrow at 20,20 sized 100 by 100, and the one at 300,200 in
    // the floor display at 200,150 sized 200 by 100. Shift adds the second to the selection
    // instead of replacing the first.
    OpenForEditing(WriteLayout(QStringLiteral("a.zyn")));
    Click(QPoint(50, 50));
    Click(QPoint(300, 200), Qt::ShiftModifier);
    ASSERT_EQ(form->StretchHandle().ChildCount(), 2);
    form->CopyBtnClick();
    const QString text = ClipboardText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("[0]\r\ntype=TArrowDisplay\r\nLocation=20,20,100,100,0,V,U,Direction Display\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n\r\n[1]\r\ntype=TFloorDisplay\r\nLocation=200,150,200,100,")));

    for (int round = 1; round <= 2; ++round) {
        form->PasteBtnClick();
        ASSERT_EQ(Panel().ChildCount(), 2 + 2 * round);
        // Pasted elements are appended, so round 1 yields indexes 2 and 3 and round 2 yields 4 and
        // 5. The offset of 10 is counted from the location in the clipboard text, not from the
        // previous paste, so both rounds land on 30,30 and 210,160.
        TBaseDisplay *arrow = Element(2 * round);
        TBaseDisplay *floor = Element(2 * round + 1);
        EXPECT_EQ(arrow->ClassName(), QStringLiteral("TArrowDisplay"));
        EXPECT_EQ(arrow->BoundsRect(), QRect(30, 30, 100, 100));
        EXPECT_EQ(floor->ClassName(), QStringLiteral("TFloorDisplay"));
        EXPECT_EQ(floor->BoundsRect(), QRect(210, 160, 200, 100));
        // The pasted pair replaces the old selection, and the arrow key below relies on that: it
        // moves the selected pair by one pixel.
        EXPECT_EQ(form->StretchHandle().Children(), (std::vector<TBaseDisplay *>{arrow, floor}));
        EXPECT_TRUE(arrow->DisplayState() & dsLayout);
    }
    // The two sets are independent: moving the last pair leaves the first.
    QTest::keyClick(Surface(), Qt::Key_Right);
    EXPECT_EQ(Element(4)->GetLeft(), 31);
    EXPECT_EQ(Element(2)->GetLeft(), 30);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join('|').toStdString();
}

TEST_F(ClipboardTest, PasteWithoutElementsOnTheClipboardWarns)
{
    OpenForEditing(WriteLayout(QStringLiteral("a.zyn")));
    // The last text has a section header but no type= key, so a header alone does not count as an
    // element.
    for (const QString &text : {QString(), QStringLiteral("just some words"), QStringLiteral("[0]\r\nkind=TFloorDisplay\r\n")}) {
        QGuiApplication::clipboard()->setText(text);
        ui.messages.clear();
        form->PasteBtnClick();
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages[0].text, QStringLiteral("Warning no elements to Paste"));
        EXPECT_EQ(ui.messages[0].kind, TMsgKind::mkWarning);
        EXPECT_EQ(Panel().ChildCount(), 2);
    }
}

TEST_F(ClipboardTest, PasteStopsAtAnUnknownClassAndKeepsWhatCameBefore)
{
    OpenForEditing(WriteLayout(QStringLiteral("a.zyn")));
    // The first section is created at 1,2 plus the offset of 10, which gives 11,12. The second
    // names an unknown class and ends the paste, so the valid third section is not created: 2
    // existing elements plus 1 make 3.
    QGuiApplication::clipboard()->setText(QStringLiteral("[0]\r\ntype=TArrowDisplay\r\nLocation=1,2,30,40\r\n\r\n"
                                                         "[1]\r\ntype=TNoSuchDisplay\r\n\r\n"
                                                         "[2]\r\ntype=TFloorDisplay\r\n"));
    form->findChild<QAction *>(QStringLiteral("PasteBtn"))->trigger();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].kind, TMsgKind::mkError);
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("TNoSuchDisplay")));
    ASSERT_EQ(Panel().ChildCount(), 3);
    EXPECT_EQ(Element(2)->BoundsRect(), QRect(11, 12, 30, 40));
    EXPECT_EQ(form->CurrentControl(), Element(2));
}

TEST_F(ClipboardTest, CutRemovesTheSelectionAndPasteBringsItBack)
{
    OpenForEditing(WriteLayout(QStringLiteral("a.zyn")));
    // Nothing has been selected yet, so cutting must report an error and not touch the panel.
    form->CutBtnClick();
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Error no elements to Cut")});
    EXPECT_EQ(ui.messages.value(0).kind, TMsgKind::mkError);

    Click(QPoint(300, 200));
    form->CutBtnClick();
    ASSERT_EQ(Panel().ChildCount(), 1);
    EXPECT_EQ(form->CurrentControl(), nullptr);
    form->PasteBtnClick();
    ASSERT_EQ(Panel().ChildCount(), 2);
    // The element comes back through the clipboard text, so it gets the paste offset too: 200,150
    // becomes 210,160 with the size kept.
    EXPECT_EQ(Element(1)->BoundsRect(), QRect(210, 160, 200, 100));
}

TEST_F(ClipboardTest, SnapshotWritesBmpOrJpgOnly)
{
    const QString layout = WriteLayout(QStringLiteral("a.zyn"));
    form->Document().OpenDocument(layout, false);
    struct Case {
        // The suffix decides the format and is compared with case: .jpg is written as jpeg, while
        // .JPG is refused just like .png.
        const char *name;
        const char *format; // nullptr: refused
    } cases[] = {{"shot.jpg", "jpeg"}, {"shot.bmp", "bmp"}, {"shot.JPG", nullptr}, {"shot.png", nullptr}};
    for (const Case &c : cases) {
        const QString path = TempPath(QLatin1String(c.name));
        ui.messages.clear();
        ui.fileAnswers.enqueue(path);
        form->CopyBtnClick(); // nothing selected: a snapshot
        EXPECT_EQ(ui.dialogCaptions.last(), QStringLiteral("Save Design Image As"));
        // The suggested name is built from the layout's own: a.zyn gives a-snap.jpg in the same
        // folder.
        EXPECT_EQ(ui.offered.last(), TempPath(QStringLiteral("a-snap.jpg")));
        if (!c.format) {
            EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Sorry only bmp and jpg files supported")}) << c.name;
            EXPECT_FALSE(QFile::exists(path));
            continue;
        }
        EXPECT_TRUE(ui.messages.isEmpty());
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), QByteArray(c.format));
        const QImage image = reader.read();
        EXPECT_EQ(image.size(), QSize(640, 480));
        // The point 5,5 lies outside both elements, so it shows the bare design. The mask drops
        // the alpha byte, which depends on the decoded image format.
        EXPECT_EQ(image.pixel(5, 5) & 0xFFFFFF, 0u); // black where the design has no background
    }
    const QByteArray bmp = readBytes(TempPath(QStringLiteral("shot.bmp")));
    ASSERT_GT(bmp.size(), 30);
    // In a BMP file a 14-byte file header precedes the info header, whose bit count sits at offset
    // 14, hence byte 28. The size check above keeps this index in range.
    EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 24); // bits per pixel
}

TEST_F(ClipboardTest, PopupAndKeysChangeTheStackingOrder)
{
    OpenForEditing(WriteLayout(QStringLiteral("a.zyn")));
    TBaseDisplay *arrow = Element(0);
    TBaseDisplay *floor = Element(1);
    Click(QPoint(300, 200));
    // The choice has to be set before the right press, because the popup is answered during the
    // click.
    popupChoice = QStringLiteral("Send To &Back");
    Press(QPoint(300, 200), Qt::NoModifier, Qt::RightButton);
    Release(QPoint(300, 200), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(popupTexts, QStringList({QStringLiteral("&Edit"), QStringLiteral("Delete"), QStringLiteral("&Properties"), QStringLiteral("Bring To &Front"),
                                       QStringLiteral("Send To &Back"), QStringLiteral("&Hide")}));
    EXPECT_EQ(Panel().IndexOf(floor), 0);
    // With two elements the front is index 1 and the back index 0, so Ctrl+F and Ctrl+B must swap
    // the floor display between them.
    QTest::keyClick(Surface(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(Panel().IndexOf(floor), 1);
    QTest::keyClick(Surface(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(Panel().IndexOf(floor), 0);
    EXPECT_EQ(Panel().IndexOf(arrow), 1);
    QTest::keyClick(Surface(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(form->CurrentControl(), nullptr);
}

TEST_F(ClipboardTest, RightClickOnTheFrameOffersTheElementsPopup)
{
    struct Case {
        const char *className;
        QStringList entries;
    } cases[] = {
        {"TFloorDisplay", {"&Edit", "Delete", "&Properties", "Bring To &Front", "Send To &Back", "&Hide"}},
        {"TFMTDisplay",
         {"Edit &Priority Messages", "Edit &Floor Messages", "Edit &Scheduled Messages", "Delete", "&Properties",
          "Send To &Back", "Bring To &Front", "&Hide"}},
        {"TDestinationDisplay",
         {"Edit Active &Destinations", "Edit &NonActive Destinations", "Delete", "&Properties", "Send To &Back",
          "Bring To &Front"}},
    };
    for (const Case &c : cases) {
        for (bool locked : {false, true}) {
            form->Document().OpenDocument(WriteLayout(QStringLiteral("a.zyn")), false);
            // The previous pass may have left the form locked, and the element has to be added and
            // selected while unlocked. The lock under test is set after the selection.
            form->SetLock(false);
            TBaseDisplay *e = Panel().AppendChild(TElementClasses::Instance().Create(QLatin1String(c.className)));
            // These bounds keep clear of the floor display, which ends before x 400 and y 250, so
            // the click at 500,330 can hit nothing but the new element.
            e->SetBounds(450, 300, 120, 60);
            e->SetDisplayState(Panel().DisplayState());
            Click(QPoint(500, 330));
            ASSERT_EQ(form->CurrentControl(), e) << c.className;
            form->SetLock(locked);
            popupTexts.clear();
            Press(QPoint(500, 330), Qt::NoModifier, Qt::RightButton);
            Release(QPoint(500, 330), Qt::NoModifier, Qt::RightButton);
            EXPECT_EQ(popupTexts, c.entries) << c.className;
            // popupEnabled runs parallel to popupTexts, so the position of Delete in one list
            // finds its state in the other. The position differs by class, for example 1 for the
            // floor display and 3 for TFMTDisplay.
            EXPECT_EQ(popupEnabled.value(popupTexts.indexOf(QStringLiteral("Delete"))), !locked)
                << c.className; // Delete only while unlocked
        }
    }
    // A group has its own popup.
    form->SetLock(false);
    Click(QPoint(50, 50));
    Click(QPoint(300, 200), Qt::ShiftModifier);
    popupTexts.clear();
    Press(QPoint(300, 200), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(popupTexts, QStringList({QStringLiteral("Alignment"), QStringLiteral("Position")}));
}

TEST_F(ClipboardTest, HiddenElementShowsUncheckedInTheElementsMenu)
{
    form->ElementsClick();
    QStringList empty;
    for (QAction *a : form->ElementsMenu()->actions())
        empty << a->text();
    EXPECT_EQ(empty, QStringList({QStringLiteral("&Show All"), QStringLiteral("&Change Order"),
                                  QStringLiteral("NO Elements")}));

    OpenForEditing(WriteLayout(QStringLiteral("a.zyn")));
    TBaseDisplay *arrow = Element(0);
    // Sets bits 8 and 9, which the menu line further down shows as F = D,E.
    arrow->SetControlFlags(0x300);
    Click(QPoint(50, 50));
    form->Hide1Click();
    EXPECT_FALSE(arrow->Visible());
    EXPECT_EQ(form->CurrentControl(), nullptr);
    EXPECT_TRUE(arrow->DisplayState() & dsHidden);

    form->ElementsClick();
    // Two fixed entries come first, then the elements from front to back, so the floor display is
    // at 2 and the arrow at 3.
    const QList<QAction *> items = form->ElementsMenu()->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[2]->text(), QStringLiteral("Floor Position  L = 1 ML =  F = "));
    EXPECT_TRUE(items[2]->isChecked());
    EXPECT_EQ(items[3]->text(), QStringLiteral("Direction Display  L = 1 ML =  F = D,E"));
    EXPECT_FALSE(items[3]->isChecked());
    // Triggering an element's entry flips its visibility: the hidden arrow appears, and the
    // visible floor display then disappears.
    items[3]->trigger();
    EXPECT_TRUE(arrow->Visible());
    items[2]->trigger();
    EXPECT_FALSE(Element(1)->Visible());

    form->ShowAllClick();
    EXPECT_TRUE(Element(1)->Visible());
    EXPECT_TRUE(Panel().DisplayState() & dsLayout); // new elements still come in layout state

    form->SetLayoutState(false);
    // The menu is filled by this call, so it has to run again after the state change before the
    // entries are inspected.
    form->ElementsClick();
    EXPECT_FALSE(form->ElementsMenu()->actions()[0]->isEnabled());
    EXPECT_FALSE(form->ElementsMenu()->actions()[2]->isEnabled());
    form->SetLayoutState(true);
}

TEST_F(ClipboardTest, OrderDialogMovingTheLastLineToTheTopBringsItToTheFront)
{
    OpenForEditing(WriteLayout(QStringLiteral("a.zyn")));
    TBaseDisplay *arrow = Element(0);
    QStringList shown;
    // The handler runs in place of a user when ChangeOrderClick opens the dialog, so it must be
    // registered first. Returning true lets the new order take effect.
    dialogs.On<TOrderDialog>([&](TOrderDialog &dialog) {
        shown = dialog.GetElements();
        dialog.ListBox()->item(1)->setSelected(true);
        dialog.ListBox()->DropAt(0);
        return true;
    });
    form->ChangeOrderClick();
    EXPECT_EQ(shown, QStringList({QStringLiteral("1 -  Floor Position"), QStringLiteral("2 -  Direction Display")}));
    EXPECT_EQ(Panel().IndexOf(arrow), 1);
}

TEST(OrderLines, SelectedLinesMoveTogetherToTheDropPoint)
{
    struct Case {
        const char *selected; // one flag per line of ABCDE
        // The drop point counts lines of the list before the move. For 10001 at 2, A and E are
        // taken out; of the two lines above the drop point only B stays, so A and E go in after B:
        // BAECD. A drop point of 5 means after the last line.
        int drop;
        const char *result;
    } cases[] = {
        {"00001", 0, "EABCD"}, {"11000", 3, "CABDE"}, {"10100", 5, "BDEAC"}, {"01010", 0, "BDACE"},
        {"00100", 2, "ABCDE"}, {"00000", 1, "ABCDE"}, {"10001", 2, "BAECD"},
    };
    for (const Case &c : cases) {
        QStringList lines{"A", "B", "C", "D", "E"};
        std::vector<bool> selected;
        for (const char *p = c.selected; *p; ++p)
            selected.push_back(*p == '1');
        MoveSelectedLines(lines, selected, c.drop);
        EXPECT_EQ(lines.join(QString()), QLatin1String(c.result)) << c.selected << " onto " << c.drop;
        // The flags belong to the old positions, so the move clears them.
        EXPECT_EQ(std::count(selected.begin(), selected.end(), true), 0);
    }
    EXPECT_EQ(TOrderDialog::OrderLine(12, QStringLiteral("Floor")), QStringLiteral("12 -  Floor"));
    // The number is read from the start of the line, so leading blanks and a second dash in the
    // name do no harm. A line without a number gives -1.
    EXPECT_EQ(TOrderDialog::LineNumber(QStringLiteral(" 12 -  Floor - two")), 12);
    EXPECT_EQ(TOrderDialog::LineNumber(QStringLiteral("Floor")), -1);
}

} // namespace
} // namespace zp::test
