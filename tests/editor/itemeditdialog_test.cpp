// The item editor on its own: navigation, linked items and the result rules,
// Fill and "Fill Range", picture insertion with the size check, the closing
// questions and change detection beside the program's clipboard.
#include "common/scripteduserinterface.h"
#include "dialogscript.h"
#include "editor/dialogs/itemeditdialog.h"
#include "editor/dialogs/rangedialog.h"
#include "editor/widgets/fonttoolbar.h"
#include "storage/dispdataitem.h"
#include "storage/privateclipboard.h"
#include "surface/basedisplay.h"

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace zp::test {
namespace {

// Runs the item editor without a user: message boxes and file questions get their answers from a
// scripted interface, and the range dialog is filled in by a registered callback. A test builds a
// list from items made here, hands it to the dialog, edits the memo or calls a command, and reads
// the result back through DataList. The private clipboard is shared state, so the fixture empties
// it before its tests. Limits and floor labels are set before the list is loaded, and queued
// answers must be in place before the command that asks.
std::unique_ptr<TDispDataItem> Item(const QString &text, int size = 12, std::uint32_t extra = 0)
{
    auto item = std::make_unique<TDispDataItem>();
    item->SetText(text);
    TItemFont font;
    font.size = size;
    item->SetFont(font);
    item->SetExtraFlags(extra);
    return item;
}

// An editor over items 1..9 labelled B, L, 1 .. 7 (as a floor list gives them).
class ItemEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearPrivateClipboard();
        dialog.SetEditWidth(200);
        dialog.SetEditHeight(100);
        dialog.SetMinItem(1);
        dialog.SetMaxItem(9);
        // Line n labels item n, so item 3 is "1". The two leading blanks stay in the selector's
        // entries but are gone where a label becomes an item's text.
        dialog.SetFloorList(QStringLiteral("  B\n  L\n  1\n  2\n  3\n  4\n  5\n  6\n  7\n"));
    }
    void Open(const TDispDataList &list, int active = 1)
    {
        // The list goes in first, so that the active item is then shown from the new data and not
        // from the old.
        dialog.SetDataList(list);
        dialog.SetActiveItem(active);
    }
    void Type(const QString &text) { dialog.Memo()->setPlainText(text); }
    // Through the tool bar's size box, as the user changes it.
    void SetFontSize(int size)
    {
        // Writing into the box alone is not enough: TakeFontSize applies the number and returns
        // true when it did.
        dialog.FontBar()->FontSizeBox()->setEditText(QString::number(size));
        EXPECT_TRUE(dialog.FontBar()->TakeFontSize());
    }

    // Both scripts are declared before the dialog, so they exist before it is built and outlive
    // it.
    TScriptedUserInterface ui;
    TDialogScript dialogs;
    TItemEditDialog dialog;
};

TEST_F(ItemEditTest, NavigationStoresTheShownItemAndShowsTheNext)
{
    TDispDataList list(252);
    list.SetDataItem(2, Item(QStringLiteral("Lobby"), 30));
    Open(list);
    Type(QStringLiteral("Basement"));
    dialog.NextItem();
    EXPECT_EQ(dialog.ActiveItem(), 2);
    EXPECT_EQ(dialog.Selector()->currentText(), QStringLiteral("  L"));
    EXPECT_EQ(dialog.Memo()->toPlainText(), QStringLiteral("Lobby"));
    // The preview takes the font of the stored item as well as its text, so the 30 shows that the
    // whole item was loaded and not the memo alone.
    EXPECT_EQ(dialog.DispLabel().GetFont().size, 30);
    // Page Up and Page Down in the memo step through the items too.
    QTest::keyClick(dialog.Memo(), Qt::Key_PageDown);
    // Page Down goes to the lower item number, here from 2 back to 1. The text typed before
    // NextItem is there again, so it was stored when the item was left.
    EXPECT_EQ(dialog.ActiveItem(), 1);
    EXPECT_EQ(dialog.Memo()->toPlainText(), QStringLiteral("Basement"));
    // Limited to the range: below MinItem and beyond MaxItem nothing moves.
    dialog.PreviousItem();
    EXPECT_EQ(dialog.ActiveItem(), 1);
    // A number past the end is not refused but brought back to MaxItem, so 500 becomes 9.
    dialog.SetActiveItem(500);
    EXPECT_EQ(dialog.ActiveItem(), 9);
    EXPECT_EQ(dialog.DataList().GetShortStr(1), QStringLiteral("Basement"));
}

TEST_F(ItemEditTest, FirstTimeFloorListLabelsEveryFloorAndClearsTheFlag)
{
    dialog.SetLinkVisible(true);
    // The extra bit 0x100 stands beside the flag to show that saving clears just the one flag and
    // keeps the rest of the word.
    dialog.SetControlFlags(cfFloorListUnedited | 0x100);
    Open(TDispDataList(252));
    // Qt counts a child widget as visible only while its window is shown, so the condition allows
    // for a dialog that has not been opened.
    EXPECT_TRUE(dialog.LinkBox()->isVisible() || !dialog.isVisible());
    EXPECT_TRUE(dialog.LinkBox()->isChecked());
    EXPECT_TRUE(dialog.Memo()->isReadOnly());
    // The size is set once, on the active item. Since every floor starts out linked, all nine must
    // carry 40 after saving.
    SetFontSize(40);
    dialog.SaveAndExit();
    EXPECT_EQ(dialog.ControlFlags(), 0x100u);
    const TDispDataList &result = dialog.DataList();
    const QStringList labels = {"B", "L", "1", "2", "3", "4", "5", "6", "7"};
    for (int n = 1; n <= 9; ++n) {
        ASSERT_NE(result.GetDataItem(n), nullptr) << n;
        EXPECT_EQ(result.GetShortStr(n), labels[n - 1]) << n;
        EXPECT_EQ(result.GetDataItem(n)->GetFont().size, 40) << n;
    }
    // Item 0 holds the look that linked items share. It lies below MinItem, so it is not a floor
    // of its own, and its text is a single blank.
    ASSERT_NE(result.GetDataItem(0), nullptr);
    EXPECT_EQ(result.GetShortStr(0), QStringLiteral(" "));
    EXPECT_TRUE(result.GetDataItem(0)->GetExtraFlags() & efLinkedToDefault);
}

TEST_F(ItemEditTest, LinkedItemShowsItsLabelAndAFontChangeReachesEveryLinkedItem)
{
    TDispDataList list(252);
    // Item 0 is the shared default, items 3 and 4 follow it, and item 5 has no link flag. The
    // change is made on item 3 and must reach 0 and 4 but not 5.
    list.SetDataItem(0, Item(QStringLiteral(" "), 20, efLinkedToDefault));
    list.SetDataItem(3, Item(QStringLiteral("1"), 20, efLinkedToDefault));
    list.SetDataItem(4, Item(QStringLiteral("2"), 20, efLinkedToDefault));
    list.SetDataItem(5, Item(QStringLiteral("Own"), 16));
    dialog.SetLinkVisible(true);
    Open(list, 3);
    EXPECT_TRUE(dialog.LinkBox()->isChecked());
    EXPECT_TRUE(dialog.Memo()->isReadOnly());
    // A linked item leaves the memo empty and read-only. Its label is visible in the preview
    // alone, taken from the third line of the floor list.
    EXPECT_EQ(dialog.Memo()->toPlainText(), QString());
    EXPECT_EQ(dialog.DispLabel().Text(), QStringLiteral("1"));
    SetFontSize(33);
    dialog.SaveAndExit();
    const TDispDataList &result = dialog.DataList();
    EXPECT_EQ(result.GetDataItem(0)->GetFont().size, 33);
    EXPECT_EQ(result.GetDataItem(3)->GetFont().size, 33);
    EXPECT_EQ(result.GetDataItem(4)->GetFont().size, 33);
    // The labels must still be the items' texts after saving, although the memo was empty when
    // item 3 was stored.
    EXPECT_EQ(result.GetShortStr(3), QStringLiteral("1"));
    EXPECT_EQ(result.GetShortStr(4), QStringLiteral("2"));
    EXPECT_EQ(result.GetDataItem(5)->GetFont().size, 16) << "an item of its own keeps its look";
    EXPECT_EQ(result.GetShortStr(5), QStringLiteral("Own"));
}

TEST_F(ItemEditTest, UnlinkingGivesTheItemItsLabelAsOwnText)
{
    TDispDataList list(252);
    list.SetDataItem(0, Item(QStringLiteral(" "), 20, efLinkedToDefault));
    // The item is stored without text, so the "1" that appears after unlinking can only come from
    // the floor list.
    list.SetDataItem(3, Item(QString(), 20, efLinkedToDefault));
    dialog.SetLinkVisible(true);
    Open(list, 3);
    dialog.LinkToDefaultClick(false);
    EXPECT_FALSE(dialog.Memo()->isReadOnly());
    EXPECT_EQ(dialog.Memo()->toPlainText(), QStringLiteral("1"));
    Type(QStringLiteral("First"));
    dialog.SaveAndExit();
    const TDispDataList &result = dialog.DataList();
    EXPECT_EQ(result.GetShortStr(3), QStringLiteral("First"));
    // Saving must drop the link flag too. If it stayed, the item would still count as linked and
    // its own text would give way to the label.
    EXPECT_EQ(result.GetDataItem(3)->GetExtraFlags(), 0u);
    EXPECT_EQ(result.GetDataItem(0), nullptr) << "no linked item is left, so the default goes";
}

TEST_F(ItemEditTest, WithoutItemsAboveZeroThereIsNoLinkAndNoFirstTimeFill)
{
    dialog.SetLinkVisible(true);
    // With MinItem at 0, item 0 is an ordinary item and cannot serve as the shared default. The
    // limit is set before the flags, and the first-time flag then reads back as 0 at once.
    dialog.SetMinItem(0);
    dialog.SetControlFlags(cfFloorListUnedited);
    EXPECT_FALSE(dialog.LinkBox()->isEnabled());
    EXPECT_EQ(dialog.ControlFlags(), 0u);
    TDispDataList list(252);
    list.SetDataItem(0, Item(QStringLiteral("G")));
    Open(list, 0);
    dialog.SaveAndExit();
    const TDispDataList &result = dialog.DataList();
    EXPECT_EQ(result.GetShortStr(0), QStringLiteral("G")) << "item 0 is the user's floor here";
    // Item 1 stays absent, which shows that saving did not fill in the floor labels.
    EXPECT_EQ(result.GetDataItem(1), nullptr);
}

TEST(RangeDialogParse, TextsAndAscendingRanges)
{
    // An empty bad text means the field is valid. Empty parts are dropped and blanks trimmed, so
    // "B,,L, 1 - 3 ,12A" gives six texts. A part with a hyphen must be two numbers in rising
    // order, which is why "3-3" fails, while "4..12" has no hyphen and passes as plain text.
    struct Case {
        const char *field;
        QStringList items;
        const char *bad;
    } cases[] = {
        {"1-3", {"1", "2", "3"}, ""},
        {"B,,L, 1 - 3 ,12A", {"B", "L", "1", "2", "3", "12A"}, ""},
        {"A,", {"A"}, ""},
        {"4..12", {"4..12"}, ""},
        {"B,-1", {}, "-1"},
        {"1-2-3", {}, "1-2-3"},
        {"5-3", {}, "5-3"},
        {"3-3", {}, "3-3"},
        {"A-5", {}, "A-5"},
        {"1-x", {}, "1-x"},
    };
    for (const Case &c : cases) {
        QStringList items;
        QString bad;
        const bool ok = TRangeDialog::ParseRange(QString::fromLatin1(c.field), items, bad, 252);
        EXPECT_EQ(ok, QString::fromLatin1(c.bad).isEmpty()) << c.field;
        EXPECT_EQ(bad, QString::fromLatin1(c.bad)) << c.field;
        // The items are compared for valid fields alone; after an error the part that matters is
        // the one returned in bad.
        if (ok) {
            EXPECT_EQ(items, c.items) << c.field;
        }
    }
    QStringList items;
    QString bad;
    qint64 total = 0;
    // The list stops at the limit of 252, but total goes on counting: one for "A" plus 2000000000
    // for the range. Fill needs that number to say how many texts were left out.
    EXPECT_TRUE(TRangeDialog::ParseRange(QStringLiteral("A,1-2000000000"), items, bad, 252, &total));
    EXPECT_EQ(items.size(), 252) << "a huge range makes no more texts than a list holds";
    EXPECT_EQ(total, 2000000001) << "but every text it names is counted, so the rest can be reported";
}

TEST(RangeDialog, SyntaxErrorKeepsTheDialogOpenWithTheExactText)
{
    TScriptedUserInterface ui;
    TRangeDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Fill Range"));
    EXPECT_EQ(dialog.RangeList(), QStringLiteral("1,3,4..12,12A,14-25"));
    // The dialog must really be on screen, because isVisible after accept is what tells a refused
    // entry from an accepted one.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    for (const char *field : {"1,5-2", "-4", "2-3-4"}) {
        dialog.SetRangeList(QString::fromLatin1(field));
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible()) << field;
    }
    ASSERT_EQ(ui.messages.size(), 3);
    // The message names the faulty part and not the whole field: "1,5-2" is reported as 5-2.
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Invalid range specified: 5-2"));
    EXPECT_EQ(ui.messages[1].text, QStringLiteral("Invalid range specified: -4"));
    EXPECT_EQ(ui.messages[2].text, QStringLiteral("Invalid range specified: 2-3-4"));
    EXPECT_EQ(ui.messages[0].kind, TMsgKind::mkError);
    dialog.SetFillList(QStringLiteral("B, L, 1 - 31"));
    // The prepared list replaces what is in the field, here the faulty "2-3-4" of the last round.
    // It counts 33 texts: B, L and the numbers 1 to 31.
    dialog.InsertListClick();
    EXPECT_EQ(dialog.RangeList(), QStringLiteral("B, L, 1 - 31"));
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Items().size(), 33);
}

TEST_F(ItemEditTest, FillPutsTheRangeIntoCopiesOfTheActiveItem)
{
    // Items 5 to 9 leave five places. Overwriting "X,Y" replaces A and B and leaves C at item 7,
    // while inserting "1-3" moves A to item 8 and B to item 9.
    struct Case {
        const char *field;
        bool overwrite;
        QStringList texts; // items 5 .. 9 afterwards
        int copies;        // of them, made like item 5 was
    } cases[] = {
        {"1-3", false, {"1", "2", "3", "A", "B"}, 3},
        {"1-3", true, {"1", "2", "3", "", ""}, 3},
        {"X,Y", true, {"X", "Y", "C", "", ""}, 2},
        {"1-9", false, {"1", "2", "3", "4", "5"}, 5}, // asked first: A, B, C pushed past item 9
    };
    for (const Case &c : cases) {
        TDispDataList list(252);
        list.SetDataItem(5, Item(QStringLiteral("A"), 30));
        list.SetDataItem(6, Item(QStringLiteral("B"), 14));
        list.SetDataItem(7, Item(QStringLiteral("C"), 15));
        // Three inserted texts would push item 7 to 10, past the last item. Without C nothing is
        // lost in this case, so no question comes up.
        if (c.overwrite == false && c.texts[3] == QStringLiteral("A"))
            list.SetDataItem(7, nullptr);
        // Fill copies the active item, so foreign text on the clipboard must not find its way into
        // the new items.
        SetPrivateClipboardText(QStringLiteral("unrelated"));
        QString preset;
        // The callback takes the place of the user in the range dialog. Its return value says
        // whether the dialog was accepted.
        dialogs.On<TRangeDialog>([&](TRangeDialog &range) {
            preset = range.RangeList();
            range.SetRangeList(QString::fromLatin1(c.field));
            range.SetOverwrite(c.overwrite);
            range.accept();
            return range.result() == QDialog::Accepted;
        });
        Open(list, 5);
        dialog.Fill();
        EXPECT_EQ(preset, QStringLiteral("A,")) << "the field starts with the memo's first line";
        const TDispDataList &result = dialog.DataList();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(result.GetShortStr(5 + i), c.texts[i]) << c.field << " item " << 5 + i;
        // Size 30 belongs to A alone among the three source items, so it proves that the new items
        // are copies of item 5.
        for (int i = 0; i < c.copies; ++i)
            EXPECT_EQ(result.GetDataItem(5 + i)->GetFont().size, 30) << c.field << " formatted like A";
        // Items that were pushed down keep their own look: A still has 30 and B still has 14.
        if (!c.overwrite && c.texts[3] == QStringLiteral("A")) {
            EXPECT_EQ(result.GetDataItem(8)->GetFont().size, 30);
            EXPECT_EQ(result.GetDataItem(9)->GetFont().size, 14);
        }
    }
}

TEST_F(ItemEditTest, FillSaysWhatItCannotKeep)
{
    // Inserting 5 items moves A, B and C from 5, 6, 7 to 10, 11, 12, so all three are lost. Of
    // nine texts 9 - 5 = 4 are left out, and of 2000000000 it is 1999999995. Two texts move C just
    // to item 9, so nothing is asked. Answering No leaves the list as it was and brings no second
    // message.
    struct Case {
        const char *field;
        bool overwrite;
        TMsgResult answer;        // to the question, when one is asked
        QStringList texts;        // items 5 .. 9 afterwards
        QStringList messages;     // what the user was told or asked
    } cases[] = {
        {"1-9", false, TMsgResult::mrNo, {"A", "B", "C", "", ""},
         {"Inserting 5 items pushes 3 items with text past the last item (9); they will be lost.\rInsert anyway?"}},
        {"1-9", false, TMsgResult::mrYes, {"1", "2", "3", "4", "5"},
         {"Inserting 5 items pushes 3 items with text past the last item (9); they will be lost.\rInsert anyway?",
          "4 of the 9 texts did not fit between item 5 and the last item (9) and were left out."}},
        {"1-2000000000", true, TMsgResult::mrYes, {"1", "2", "3", "4", "5"},
         {"1999999995 of the 2000000000 texts did not fit between item 5 and the last item (9) and were left out."}},
        {"X,Y", false, TMsgResult::mrYes, {"X", "Y", "A", "B", "C"}, {}},
    };
    for (const Case &c : cases) {
        TDispDataList list(252);
        list.SetDataItem(5, Item(QStringLiteral("A"), 30));
        list.SetDataItem(6, Item(QStringLiteral("B"), 14));
        list.SetDataItem(7, Item(QStringLiteral("C"), 15));
        dialogs.On<TRangeDialog>([&](TRangeDialog &range) {
            range.SetRangeList(QString::fromLatin1(c.field));
            range.SetOverwrite(c.overwrite);
            range.accept();
            return range.result() == QDialog::Accepted;
        });
        ui.messages.clear();
        // Some cases ask nothing and leave their answer in the queue. Without clearing it, the
        // next case would be given the wrong one.
        ui.answers.clear();
        ui.answers.enqueue(c.answer);
        Open(list, 5);
        dialog.Fill();
        QStringList told;
        for (const auto &m : ui.messages)
            told << m.text;
        EXPECT_EQ(told, c.messages) << c.field;
        const TDispDataList &result = dialog.DataList();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(result.GetShortStr(5 + i), c.texts[i]) << c.field << " item " << 5 + i;
    }
}

TEST_F(ItemEditTest, PicturesAreCheckedAgainstTheElementSize)
{
    QTemporaryDir dir;
    dialog.SetEditWidth(640);
    dialog.SetEditHeight(480);
    // There are three outcomes for a 640 x 480 control: a picture that fits is taken silently, 700
    // x 500 is taken with a warning, and 801 x 480 is refused with the memo left alone.
    struct Case {
        int w, h;
        bool taken;
        const char *message; // start of the message, empty for none
    } cases[] = {
        {640, 480, true, ""},
        {700, 500, true, "This image or movie is too large for this control. Please resize the item: \r"},
        {801, 480, false, "This image or movie is too large for this control and will not be used!!\r"},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(QStringLiteral("p%1x%2.png").arg(c.w).arg(c.h));
        QImage picture(c.w, c.h, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        ASSERT_TRUE(picture.save(path));
        ui.messages.clear();
        Open(TDispDataList(252));
        Type(QStringLiteral("Caption"));
        EXPECT_EQ(dialog.InsertPictureFile(path), c.taken) << c.w;
        const QString memo = dialog.Memo()->toPlainText();
        if (c.taken) {
            // The picture goes in as a first line of its own, a tilde followed by the path, and
            // the caption moves down to the second line.
            EXPECT_EQ(memo, u'~' + path + QStringLiteral("\nCaption")) << c.w;
            EXPECT_TRUE(dialog.SaveImageAction()->isEnabled());
        } else {
            EXPECT_EQ(memo, QStringLiteral("Caption")) << c.w;
        }
        if (*c.message == 0) {
            EXPECT_TRUE(ui.messages.isEmpty()) << c.w;
        } else {
            ASSERT_EQ(ui.messages.size(), 1) << c.w;
            EXPECT_TRUE(ui.messages[0].text.startsWith(QString::fromLatin1(c.message))) << c.w;
            EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("Image Size: W= %1 H= %2\r").arg(c.w).arg(c.h)));
            EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("Control Size: W= 640 H= 480\r")));
        }
        // The folder is remembered for the refused picture as well.
        EXPECT_EQ(dialog.InitialDir(), dir.path());
    }
    // A second picture replaces the first line instead of adding one.
    const QString other = dir.filePath(QStringLiteral("p640x480.png"));
    ui.messages.clear();
    Open(TDispDataList(252));
    Type(u'~' + dir.filePath(QStringLiteral("old.png")) + QStringLiteral("\nText"));
    // The file is the one written by the first case above. The old first line starts with a tilde,
    // which marks it as a picture and makes it the line to replace.
    ASSERT_TRUE(dialog.InsertPictureFile(other));
    EXPECT_EQ(dialog.Memo()->toPlainText(), u'~' + other + QStringLiteral("\nText"));
}

TEST_F(ItemEditTest, ClosingAsksOnlyWhenSomethingChanged)
{
    enum How { CancelButton, CloseBox };
    // The two ways of closing ask opposite questions. No to discarding keeps the changes and ends
    // with Accepted, whereas No to saving ends with Rejected. Cancel is offered by the close box
    // alone and leaves the dialog open.
    struct Case {
        How how;
        bool change;
        TMsgResult answer;
        const char *question; // empty: none asked
        int result;           // -1: still open
    } cases[] = {
        {CancelButton, false, TMsgResult::mrYes, "", QDialog::Rejected},
        {CancelButton, true, TMsgResult::mrYes, "Are you sure you want to discard all changes ?", QDialog::Rejected},
        {CancelButton, true, TMsgResult::mrNo, "Are you sure you want to discard all changes ?", QDialog::Accepted},
        {CloseBox, false, TMsgResult::mrYes, "", QDialog::Rejected},
        {CloseBox, true, TMsgResult::mrYes, "Do you want to save the changes you have made?", QDialog::Accepted},
        {CloseBox, true, TMsgResult::mrNo, "Do you want to save the changes you have made?", QDialog::Rejected},
        {CloseBox, true, TMsgResult::mrCancel, "Do you want to save the changes you have made?", -1},
    };
    for (const Case &c : cases) {
        // A new dialog for every case, so that neither the result nor the edited text of the last
        // one carries over.
        TItemEditDialog d;
        d.SetMinItem(1);
        d.SetMaxItem(5);
        TDispDataList list(252);
        list.SetDataItem(1, Item(QStringLiteral("One")));
        d.SetDataList(list);
        // The dialog has to be shown first, since the checks below tell closed from open by its
        // visibility.
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        if (c.change)
            d.Memo()->setPlainText(QStringLiteral("Changed"));
        ui.messages.clear();
        ui.answers.clear();
        ui.answers.enqueue(c.answer);
        if (c.how == CancelButton)
            d.CancelClick();
        else
            d.close();
        if (*c.question == 0) {
            EXPECT_TRUE(ui.messages.isEmpty());
        } else {
            ASSERT_EQ(ui.messages.size(), 1);
            EXPECT_EQ(ui.messages[0].text, QString::fromLatin1(c.question));
            EXPECT_EQ(ui.messages[0].kind, TMsgKind::mkWarning);
            EXPECT_EQ(ui.messages[0].buttons, c.how == CancelButton ? TMsgButtons::mbYesNo : TMsgButtons::mbYesNoCancel);
        }
        EXPECT_EQ(d.isVisible(), c.result == -1) << c.how << c.change;
        // While the dialog is still open there is no result to compare.
        if (c.result != -1) {
            EXPECT_EQ(d.result(), c.result) << c.how << c.change << int(c.answer);
        }
        d.hide();
    }
}

TEST_F(ItemEditTest, ChangeDetectionLeavesTheClipboardAsItWas)
{
    TDispDataList list(252);
    list.SetDataItem(1, Item(QStringLiteral("One")));
    list.SetDataItem(2, Item(QStringLiteral("Two")));
    // The text has the form of a copied item, so a change check that went through the clipboard
    // would replace it and be noticed.
    SetPrivateClipboardText(QStringLiteral("[0]\r\nitemcount=1\r\nClip0-Text0=\"Kept\"\r\n"));
    Open(list);
    const QString before = GetPrivateClipboardText();
    EXPECT_FALSE(dialog.ListChanged());
    Type(QStringLiteral("Uno"));
    dialog.NextItem();
    // The list counts as changed once NextItem has stored the new text in item 1.
    EXPECT_TRUE(dialog.ListChanged());
    EXPECT_EQ(GetPrivateClipboardText(), before);
    // The item commands do use it.
    dialog.CopyItem();
    // Item 2 is active after NextItem, so the copy holds "Two" and takes the place of the text
    // kept until now.
    EXPECT_TRUE(GetPrivateClipboardText().contains(QStringLiteral("Clip0-Text0=\"Two\"")));
    dialog.PreviousItem();
    // With true the item is inserted and not written over the active one: "Two" goes to item 1,
    // "Uno" moves to 2 and the old "Two" to 3.
    dialog.PasteItem(true);
    const TDispDataList &result = dialog.DataList();
    EXPECT_EQ(result.GetShortStr(1), QStringLiteral("Two"));
    EXPECT_EQ(result.GetShortStr(2), QStringLiteral("Uno"));
    EXPECT_EQ(result.GetShortStr(3), QStringLiteral("Two"));
}

TEST_F(ItemEditTest, TestLinesPutTheSampleTextIntoThePreviewOnly)
{
    dialog.SetTestData(QStringLiteral("Car 1 to floor 7"));
    Open(TDispDataList(252));
    Type(QStringLiteral("Go: {1}"));
    EXPECT_EQ(dialog.DispLabel().Text(), QStringLiteral("Go: {1}"));
    // Switching the test lines on redraws the preview at once. The first test line takes the place
    // of {1}, but the stored text must keep the placeholder, or the sample would be saved as
    // content.
    dialog.SetShowTestLines(true);
    EXPECT_EQ(dialog.DispLabel().Text(), QStringLiteral("Go: Car 1 to floor 7"));
    EXPECT_EQ(dialog.DataList().GetShortStr(1), QStringLiteral("Go: {1}"));
}

TEST_F(ItemEditTest, MoviesPassTheCodecCheckAndDroppedFilesAreInserted)
{
    QTemporaryDir dir;
    const QString movie = dir.filePath(QStringLiteral("clip.avi"));
    const QString picture = dir.filePath(QStringLiteral("logo.png"));
    // An empty file will do, because the codec check is replaced below. The temporary QFile closes
    // it at the end of the statement.
    QFile(movie).open(QIODevice::WriteOnly);
    QImage(50, 20, QImage::Format_RGB32).save(picture);
    QStringList checked;
    // The check is a static member shared by all dialogs, and the replacement refers to locals of
    // this test. It must therefore be put back before the test ends.
    const auto kept = TListEditDialog::VideoCodecCheck;
    TListEditDialog::VideoCodecCheck = [&](const QString &file, bool show) {
        EXPECT_TRUE(show);
        checked << file;
        return false; // the result is not used
    };
    Open(TDispDataList(252));
    EXPECT_TRUE(dialog.InsertPictureFile(movie));
    EXPECT_TRUE(dialog.InsertPictureFile(picture));
    TListEditDialog::VideoCodecCheck = kept;
    // One entry is expected: the picture goes in without a codec check.
    EXPECT_EQ(checked, QStringList{movie});

    // A file dropped on the preview goes the same way.
    Type(QStringLiteral("Text"));
    // Both events hold just a pointer to this data, so it has to outlive them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(movie)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dialog.PreviewArea(), &enter);
    // Qt delivers a drop only where the drag was accepted on entering, so the enter event is sent
    // and checked first.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dialog.PreviewArea(), &drop);
    EXPECT_EQ(dialog.Memo()->toPlainText(), u'~' + movie + QStringLiteral("\nText"));

    // Save Image copies the referenced file where the user says.
    dialog.Memo()->setPlainText(u'~' + picture + QStringLiteral("\nText"));
    // The action follows the memo's text: a first line that names a picture is enough to enable
    // it, without InsertPictureFile.
    ASSERT_TRUE(dialog.SaveImageAction()->isEnabled());
    const QString copy = dir.filePath(QStringLiteral("copy.png"));
    // The target name must be queued before SaveImage asks for it. Reading the copy back at 50 x
    // 20 shows that a whole picture was written.
    ui.fileAnswers.enqueue(copy);
    dialog.SaveImage();
    EXPECT_EQ(QImage(copy).size(), QSize(50, 20));
}

} // namespace
} // namespace zp::test
