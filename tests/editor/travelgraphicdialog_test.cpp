// "Direction Display Edit", opened on the real main window: pictures into the
// four slots, the signal followed and the hidden scan slots, and what reaches
// the element and the saved layout.
#include "editor/dialogs/travelgraphicdialog.h"
#include "editortestutil.h"
#include "surface/arrowdisplay.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>

namespace zp::test {
namespace {

// Drives the direction display's editor with mouse events on the main window and checks its effect
// in three places: the open dialog, the element after it closes and the layout file after a save.
// SetUp opens a layout and saves it, so a test starts from an unmodified design. Edit opens the
// dialog by double-click and hands it to the test's lambda, which has to press OK or Cancel
// itself. Answers to file questions wait in a queue, so a path must be enqueued before the slot
// asks for it. Edit looks arrow up again afterwards, so tests read the element through that member
// and not through an older pointer.
class TravelGraphicTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        layoutPath = WriteLayout(QStringLiteral("a.zyn"));
        OpenForEditing(layoutPath);
        ASSERT_TRUE(form->Document().FileSave());
        ASSERT_FALSE(form->Document().IsDesignModified());
        // The cast gives null if the first element is of another kind; the assertion then fails
        // SetUp and the test body is not run.
        arrow = dynamic_cast<TArrowDisplay *>(Element(0));
        ASSERT_NE(arrow, nullptr);
    }
    // Writes a real image file for the slots to decode. QImage picks the format from the suffix,
    // so name needs one that Qt can write.
    QString Picture(const QString &name, QSize size = QSize(40, 20))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = TempPath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // Double-clicks the direction display and runs the dialog with run; true when it closed with OK.
    bool Edit(const std::function<void(TTravelGraphicDialog &)> &run)
    {
        RunEditorWith<TTravelGraphicDialog>(dialogs, opened, run);
        // The point lies inside the first element, so this click selects it; the check after it
        // would catch a layout where something else is there.
        Click(QPoint(50, 50));
        EXPECT_EQ(form->CurrentControl(), arrow);
        // Taken before the dialog opens, because OK can put a newly made element in place of the
        // old one. The index still finds it then, while the old pointer would not.
        const int index = Panel().IndexOf(arrow);
        Send(QEvent::MouseButtonDblClick, QPoint(50, 50), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        Release(QPoint(50, 50));
        arrow = dynamic_cast<TArrowDisplay *>(Element(index));
        return opened == 1;
    }
    // Clicks the button instead of calling accept or reject, so its connection is tested too. The
    // box must have the button asked for, as button() gives null otherwise.
    static void PressButton(TTravelGraphicDialog &d, QDialogButtonBox::StandardButton which)
    {
        QTest::mouseClick(d.findChild<QDialogButtonBox *>()->button(which), Qt::LeftButton);
    }
    // Saves over the design's own file, which also clears the modified flag. Latin-1 turns each
    // byte into one character, so no byte is lost before the text is searched.
    QString Saved()
    {
        EXPECT_TRUE(form->Document().FileSave());
        return QString::fromLatin1(ReadBytes(layoutPath));
    }

    QString layoutPath;
    TArrowDisplay *arrow = nullptr;
    int opened = 0;
};

// The keys in the file run against the slots: the picture in slot 2, the up slot, belongs under
// DwnDirection, and the untouched slot 1 is written as an empty UpDirection. Matching the keys to
// the slot names would change what stored layouts mean.
TEST_F(TravelGraphicTest, PictureInTheUpSlotIsSavedUnderDwnDirection)
{
    const QString up = Picture(QStringLiteral("up.png"));
    ui.fileAnswers.enqueue(up);
    ASSERT_TRUE(Edit([&](TTravelGraphicDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Direction Display Edit"));
        EXPECT_EQ(d.Slot(2)->Shown(), QStringLiteral("<empty>"));
        QTest::mouseDClick(d.Slot(2), Qt::LeftButton);
        EXPECT_FALSE(d.Slot(2)->Picture().isNull());
        EXPECT_EQ(d.ImageNames()[2], QLatin1Char('~') + up);
        EXPECT_EQ(d.InitialDir(), fDir.path());
        PressButton(d, QDialogButtonBox::Ok);
    }));
    EXPECT_EQ(arrow->ImageNames()[2], QLatin1Char('~') + up);
    EXPECT_TRUE(arrow->ImageNames()[1].isEmpty());
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(form->Document().IsDesignModified());
    const QString saved = Saved();
    EXPECT_TRUE(saved.contains(QStringLiteral("DwnDirection=\"~") + up + QLatin1Char('"'))) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("UpDirection=\"\""))) << saved.toStdString();
    EXPECT_FALSE(form->Document().IsDesignModified());
}

// Covers damaged contents under a known suffix, a path without a file and a suffix that is no
// picture format. In each case the picture loaded before has to go too, rather than stay behind
// the failed one.
TEST_F(TravelGraphicTest, FileThatCannotBeLoadedEmptiesItsSlotWithAnError)
{
    const QString broken = TempPath(QStringLiteral("broken.png"));
    WriteBytes(broken, "not a picture");
    const QString missing = TempPath(QStringLiteral("missing.bmp"));
    const QString unknown = TempPath(QStringLiteral("notes.xyz"));
    WriteBytes(unknown, "text");
    for (const QString &path : {broken, missing, unknown}) {
        // Messages pile up from pass to pass, so without this the count of one would fail on the
        // second path.
        ui.messages.clear();
        // Answers are used in order: the first double-click gets the good picture, the second the
        // bad path.
        ui.fileAnswers.enqueue(Picture(QStringLiteral("good.png")));
        ui.fileAnswers.enqueue(path);
        Edit([&](TTravelGraphicDialog &d) {
            QTest::mouseDClick(d.Slot(0), Qt::LeftButton); // a good one first
            ASSERT_FALSE(d.ImageNames()[0].isEmpty());
            QTest::mouseDClick(d.Slot(0), Qt::LeftButton);
            EXPECT_TRUE(d.ImageNames()[0].isEmpty()) << path.toStdString();
            EXPECT_TRUE(d.Slot(0)->Picture().isNull());
            // The caption still names the bad file, without its folder, although the slot holds
            // neither picture nor name. A caption is therefore no sign of a loaded picture.
            EXPECT_EQ(d.Slot(0)->Shown(), QFileInfo(path).fileName());
            PressButton(d, QDialogButtonBox::Ok);
        });
        ASSERT_EQ(ui.messages.size(), 1) << path.toStdString();
        EXPECT_EQ(ui.messages[0].text, QStringLiteral("Error loading file:  ") + path);
        EXPECT_EQ(ui.messages[0].kind, TMsgKind::mkError);
        EXPECT_TRUE(arrow->ImageNames()[0].isEmpty());
    }
}

// Slots 0 and 1 start with a. Clear empties slot 0, the menu loads b into slot 3 and the drop puts
// b into slot 2, so the element ends with nothing, a, b, b.
TEST_F(TravelGraphicTest, SlotMenuLoadsAndClearsAndADropLoadsTheFirstFile)
{
    const QString a = Picture(QStringLiteral("a.png"));
    const QString b = Picture(QStringLiteral("b.png"), QSize(10, 50));
    arrow->SetImageNames({QLatin1Char('~') + a, QLatin1Char('~') + a, QString(), QString()});
    QStringList checked; // files given to the codec check
    // The hook is static and so shared by all these dialogs. The old one is put back after Edit,
    // because the replacement refers to locals of this test and must not outlive them.
    const auto codecCheck = TTravelGraphicDialog::VideoCodecCheck;
    TTravelGraphicDialog::VideoCodecCheck = [&](const QString &file, bool show) {
        EXPECT_TRUE(show);
        checked << file;
        return true;
    };
    QString choice;
    Edit([&](TTravelGraphicDialog &d) {
        // Filled from the element.
        EXPECT_FALSE(d.Slot(0)->Picture().isNull());
        EXPECT_FALSE(d.Slot(1)->Picture().isNull());
        EXPECT_TRUE(checked.isEmpty()); // not for the element's own pictures
        QStringList offered;
        // Takes the place of showing the menu: it records the entries and returns the one whose
        // text equals choice. It reads choice at each call, so a new value there is enough for the
        // next menu. No match gives null, like a menu closed without a choice.
        d.PopupExec = [&](QMenu &menu, QPoint) -> QAction * {
            offered.clear();
            for (QAction *act : menu.actions())
                offered << act->text();
            for (QAction *act : menu.actions())
                if (act->text() == choice)
                    return act;
            return nullptr;
        };
        choice = QStringLiteral("&Clear");
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
        QApplication::sendEvent(d.Slot(0), &menuEvent);
        EXPECT_EQ(offered, QStringList({QStringLiteral("&Load"), QStringLiteral("&Clear")}));
        EXPECT_EQ(d.Slot(0)->Shown(), QStringLiteral("<empty>"));
        EXPECT_TRUE(d.ImageNames()[0].isEmpty());

        choice = QStringLiteral("&Load");
        ui.fileAnswers.enqueue(b);
        QApplication::sendEvent(d.Slot(3), &menuEvent);
        EXPECT_EQ(d.ImageNames()[3], QLatin1Char('~') + b);

        QMimeData mime;
        // The file b comes first and a second, so a slot that took the last file would end with
        // the wrong name.
        mime.setUrls({QUrl::fromLocalFile(b), QUrl::fromLocalFile(a)});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(d.Slot(2), &enter);
        EXPECT_TRUE(enter.isAccepted());
        // Qt delivers a drop only where the drag was accepted, hence the check before this. Both
        // events merely point to mime, which has to live until the drop is handled.
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(d.Slot(2), &drop);
        EXPECT_EQ(d.ImageNames()[2], QLatin1Char('~') + b);
        PressButton(d, QDialogButtonBox::Ok);
    });
    TTravelGraphicDialog::VideoCodecCheck = codecCheck;
    EXPECT_EQ(checked, QStringList({b, b})); // the chosen and the dropped file
    const TArrowDisplay::TImageNames expected = {QString(), QLatin1Char('~') + a, QLatin1Char('~') + b,
                                                 QLatin1Char('~') + b};
    EXPECT_EQ(arrow->ImageNames(), expected);
}

// Cancel runs first with the same edits as OK. The second pass then opens on an element that must
// still be untouched, so its first checks also catch anything Cancel let through.
TEST_F(TravelGraphicTest, SignalAndHiddenSlotsReachTheElementOnlyOnOk)
{
    const QString up = Picture(QStringLiteral("up.png"));
    for (bool ok : {false, true}) {
        ui.fileAnswers.enqueue(up);
        Edit([&](TTravelGraphicDialog &d) {
            EXPECT_TRUE(d.TravelingButton()->isChecked());
            EXPECT_EQ(d.NoDisplayEdit()->text(), QString());
            EXPECT_EQ(d.NoDisplayEdit()->toolTip(), QStringLiteral("Scan Slots"));
            QTest::mouseDClick(d.Slot(2), Qt::LeftButton);
            d.ArrivalButton()->setChecked(true);
            d.NoDisplayEdit()->setText(QStringLiteral("3-5,7"));
            PressButton(d, ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        });
        if (!ok) {
            EXPECT_TRUE(arrow->FollowTraveling());
            EXPECT_TRUE(arrow->ImageNames()[2].isEmpty());
            EXPECT_EQ(arrow->NoDisplayText(), QString());
            EXPECT_FALSE(form->Document().IsDesignModified());
        }
    }
    EXPECT_FALSE(arrow->FollowTraveling());
    // The list gets a comma after its last entry: 3-5,7 as typed is kept and saved as 3-5,7, with
    // the comma.
    EXPECT_EQ(arrow->NoDisplayText(), QStringLiteral("3-5,7,"));
    const QString saved = Saved();
    EXPECT_TRUE(saved.contains(QStringLiteral("FollowTraveling=FALSE"))) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("NoDisplay=3-5,7,"))) << saved.toStdString();
}

// Unlike a file that fails when the user picks it, a stored name whose picture cannot be loaded
// survives OK. Otherwise opening the dialog on a machine without the pictures would erase them
// from the layout.
TEST_F(TravelGraphicTest, PicturesMissingOnDiskAreSaidAndKeptThroughOk)
{
    QByteArray layout = SmallLayout();
    // Inserts the names at the end of the section before [1]. If the small layout changed and this
    // text no longer matched, replace would do nothing and the check of stored[1] would stop the
    // test.
    layout.replace("Text0=\"Base\"\r\n\r\n[1]",
                   "Text0=\"Base\"\r\n"
                   "NoDirection=\"~Arrows\\still.bmp\"\r\n"
                   "UpDirection=\"~Arrows\\down.bmp\"\r\n"
                   "DwnDirection=\"~Arrows\\up.bmp\"\r\n"
                   "\r\n[1]");
    layoutPath = WriteLayout(QStringLiteral("missing.zyn"), layout);
    OpenForEditing(layoutPath);
    // The element found in SetUp belongs to the layout opened before, so it is looked up again in
    // this one.
    arrow = dynamic_cast<TArrowDisplay *>(Element(0));
    ASSERT_NE(arrow, nullptr);
    const TArrowDisplay::TImageNames stored = arrow->ImageNames();
    ASSERT_EQ(stored[1], QStringLiteral("~Arrows\\down.bmp"));
    ui.messages.clear();
    ASSERT_TRUE(Edit([&](TTravelGraphicDialog &d) {
        EXPECT_TRUE(d.Slot(1)->Shown().endsWith(QStringLiteral("down.bmp"))) << d.Slot(1)->Shown().toStdString();
        EXPECT_EQ(d.Slot(3)->Shown(), QStringLiteral("<empty>"));
        PressButton(d, QDialogButtonBox::Ok);
    }));
    // Three names fail to load; the fourth slot has no name and gives no message.
    EXPECT_EQ(ui.texts().size(), 3); // each missing picture is said
    for (const QString &text : ui.texts())
        EXPECT_TRUE(text.startsWith(QStringLiteral("Error loading file:  "))) << text.toStdString();
    EXPECT_EQ(arrow->ImageNames(), stored);
    const QString saved = Saved();
    EXPECT_TRUE(saved.contains(QStringLiteral("UpDirection=\"~Arrows\\down.bmp\""))) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("NoDirection=\"~Arrows\\still.bmp\""))) << saved.toStdString();
}

TEST_F(TravelGraphicTest, PopupEditOpensTheDialog)
{
    Click(QPoint(50, 50));
    popupChoice = QStringLiteral("&Edit");
    int editors = 0;
    // The handler is asked for any dialog but counts only this editor. Returning false reports it
    // as not accepted, so the design has to stay unmodified.
    dialogs.On<QDialog>([&](QDialog &d) {
        editors += dynamic_cast<TTravelGraphicDialog *>(&d) != nullptr;
        return false;
    });
    Press(QPoint(50, 50), Qt::NoModifier, Qt::RightButton);
    Release(QPoint(50, 50), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(editors, 1);
    EXPECT_EQ(form->CurrentControl(), arrow); // selected again afterwards
    EXPECT_FALSE(form->Document().IsDesignModified());
}

} // namespace
} // namespace zp::test
