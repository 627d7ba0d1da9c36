// The lobby example built from an empty design the way a user builds it: New,
// Design Setup, the background, then each element placed with its tool and
// given its list or format in its editor, and saved under a new name. zephra-cli check must
// then list every element and find nothing wrong with the file.
#include "app/clitestutil.h"
#include "editor/dialogs/custlinedlg.h"
#include "editor/dialogs/genericeditdialog.h"
#include "editor/dialogs/itemeditdialog.h"
#include "editor/dialogs/optionsdialog.h"
#include "editor/dialogs/propdialog.h"
#include "editor/dialogs/rangedialog.h"
#include "editor/dialogs/stocktickereditdialog.h"
#include "editor/dialogs/temperaturedspdialog.h"
#include "editor/dialogs/timedspdialog.h"
#include "editor/dialogs/timeeditdialog.h"
#include "editor/dialogs/travelgraphicdialog.h"
#include "editor/widgets/fonttoolbar.h"
#include "editor/widgets/genericconditions.h"
#include "editor/widgets/rangelistedit.h"
#include "editor/widgets/timeperiodtabs.h"
#include "editortestutil.h"

#include <QColorDialog>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolBar>

#include <functional>

namespace zp::test {
namespace {

// Builds a whole lobby design through the editor's own commands and dialogs, saves it and examines
// the file. Design Setup comes first, then a table of steps is walked, each with a tool, a
// rectangle, the expected class and a function that edits the new element. A dialog's handler is
// registered, and a file name queued, before the command that asks for it, because the answer is
// taken while that command runs. At the end the saved text is searched for the values entered, and
// the check command must list the elements in the order of the table.
const char *const kLobby = ZP_SOURCE_DIR "/examples/lobby/";

// Adds to the editor fixture the actions that several steps of the build repeat. Their failures
// are reported with EXPECT or ADD_FAILURE, which do not stop the test, so one run can show more
// than one broken step.
class BuildExampleTest : public EditorFixture {
protected:
    // A file of the lobby example copied into the test folder; its path there.
    QString CopyFromLobby(const QString &name)
    {
        const QString to = TempPath(name);
        // QFile::copy does not overwrite, so asking for the same name twice in one test fails
        // here. The folder constant ends in a slash, which lets the name be appended directly.
        EXPECT_TRUE(QFile::copy(QLatin1String(kLobby) + name, to)) << name.toStdString();
        return to;
    }

    // Selects the element at `at`, right-clicks it and picks entry; the editor
    // that opens must be a D, which run drives. The editor must close with OK.
    template <class D> void EditFromPopup(QPoint at, const QString &entry, const std::function<void(D &)> &run)
    {
        // Kept apart from the result of the call so that a missing popup entry and an editor that
        // did not close with OK give different messages. It stays false when no editor opened.
        bool accepted = false;
        // The qualifier is needed: this template hides the base's one of the same name, and an
        // unqualified call would call itself without end.
        const bool opened = EditorFixture::EditFromPopup<D>(at, entry, [&](D &d) {
            run(d);
            accepted = d.result() == QDialog::Accepted;
        });
        EXPECT_TRUE(opened) << entry.toStdString() << " not in " << popupTexts.join(u'|').toStdString();
        EXPECT_TRUE(accepted) << entry.toStdString();
    }

    // The list editors' Ok on their tool bar.
    static void PressOk(TListEditDialog &d)
    {
        // The action is found by its exact text, and the return after the trigger keeps the
        // failure below for a tool bar where nothing matched.
        for (QAction *a : d.ToolBar()->actions())
            if (a->text() == QStringLiteral("Ok")) {
                a->trigger();
                return;
            }
        ADD_FAILURE() << "no Ok on the tool bar of " << d.windowTitle().toStdString();
    }
    static void PressOk(QDialogButtonBox *buttons)
    {
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }
    static void SetFontSize(TFontToolBar *bar, int size)
    {
        // The size is put in as text, and TakeFontSize must then accept it.
        bar->FontSizeBox()->setEditText(QString::number(size));
        EXPECT_TRUE(bar->TakeFontSize());
    }
    void SetFontColour(TFontToolBar *bar, TColor colour)
    {
        const int handler = dialogs.On<QColorDialog>([colour](QColorDialog &d) {
            // TColor keeps red in the low byte, then green, then blue. 0x000000FF gives
            // QColor(255, 0, 0), and 0x0000FFFF gives QColor(255, 255, 0).
            d.setCurrentColor(QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)));
            return true;
        });
        bar->ColourAction(TFontToolBar::ckFont)->trigger();
        // The handler holds this one colour, so it is removed before a later call registers its
        // own.
        dialogs.Remove(handler);
    }
    // Fill with the element's own list ("Insert List" in "Fill Range").
    void FillWithList(TItemEditDialog &d, const QString &expectedList)
    {
        // Registered before the Fill command is triggered, since that command opens the range
        // dialog. The list the dialog inserts is compared with the expected one before it is
        // accepted.
        const int handler = dialogs.On<TRangeDialog>([&](TRangeDialog &range) {
            QTest::mouseClick(range.InsertListButton(), Qt::LeftButton);
            EXPECT_EQ(range.Field()->text(), expectedList);
            range.accept();
            return range.result() == QDialog::Accepted;
        });
        // QAction::text() keeps the mnemonic mark, so the ampersand is part of the comparison.
        for (QAction *a : d.EditMenu()->actions())
            if (a->text() == QStringLiteral("&Fill"))
                a->trigger();
        // The handler refers to this call's parameter and must not outlive it.
        dialogs.Remove(handler);
    }
    QAction *Command(const char *objectName)
    {
        auto *a = form->findChild<QAction *>(QLatin1String(objectName));
        EXPECT_NE(a, nullptr) << objectName;
        return a;
    }
};

TEST_F(BuildExampleTest, TheLobbyBuiltWithTheDesignersCommandsPassesCheck)
{
    const QString background = CopyFromLobby(QStringLiteral("background.jpg"));
    // The index here is the slot number used in the direction display's step below.
    const QString arrows[] = {CopyFromLobby(QStringLiteral("arrow-none.png")),
                              CopyFromLobby(QStringLiteral("arrow-down.png")),
                              CopyFromLobby(QStringLiteral("arrow-up.png")),
                              CopyFromLobby(QStringLiteral("arrow-both.png"))};

    // ---- File -> New, Design Setup, the background ----
    Command("New1")->trigger();
    ASSERT_EQ(Panel().ChildCount(), 0);
    dialogs.On<TOptionsDialog>([&](TOptionsDialog &d) {
        d.show();
        d.ResolutionButton(QStringLiteral("800 x 600"))->click();
        d.FloorList()->LineEdit()->clear();
        QTest::keyClicks(d.FloorList()->LineEdit(), QStringLiteral("B, L, 1 - 20"));
        d.StockTicker()->click();
        d.DestinationBox()->click();
        d.GenericBox()->click();
        PressOk(d.Buttons());
        return d.result() == QDialog::Accepted;
    });
    Command("Options1")->trigger();
    ASSERT_EQ(Panel().Size(), QSize(800, 600));
    // The mask leaves just the three kinds ticked above, so other live data bits do not affect the
    // result.
    ASSERT_EQ(Panel().LiveDataType() & (ldtStock | ldtDestination | ldtGenericCar), ldtStock | ldtDestination | ldtGenericCar);
    ui.fileAnswers.enqueue(background);
    Command("BackgroundBtn")->trigger();
    ASSERT_EQ(Panel().BackgroundFileName(), background);
    form->ShowTempAction()->trigger(); // the temperature tool is hidden until asked for

    // ---- Each element: its tool, a band on the design, its editors ----
    struct Step {
        TPlacement tool;
        QRect band;
        const char *className;
        std::function<void(QPoint)> edit; // given a point inside the new element
    };
    // The design starts empty, so a step's place in this table is also its element's index: the
    // time display is 0 and the generic display is 7. The check at the end relies on this.
    const Step steps[] = {
        {plTime, {30, 30, 260, 110}, "TTimeDateDisplay",
         [&](QPoint at) {
             EditFromPopup<TTimeDspDialog>(at, QStringLiteral("&Edit"), [&](TTimeDspDialog &d) {
                 // The row is looked up by pattern rather than written as a number, which needs
                 // the list to show the patterns in the order of StandardPatterns().
                 d.FirstLineList()->setCurrentRow(int(TTimeDspDialog::StandardPatterns().indexOf(QStringLiteral("h:mm AM/PM"))));
                 // Not a standard pattern: typed in "Customize Time Display".
                 const int customize = dialogs.On<TCustLineDlg>([](TCustLineDlg &c) {
                     c.MaskEdit()->clear();
                     QTest::keyClicks(c.MaskEdit(), QStringLiteral("mmm d, yyyy"));
                     return true;
                 });
                 QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("SecondCustomize")), Qt::LeftButton);
                 dialogs.Remove(customize);
                 d.ToolBar()->BoldAction()->trigger();
                 PressOk(d.ButtonBox());
             });
         }},
        {plDirection, {340, 30, 100, 100}, "TArrowDisplay",
         [&](QPoint at) {
             EditFromPopup<TTravelGraphicDialog>(at, QStringLiteral("&Edit"), [&](TTravelGraphicDialog &d) {
                 // Stationary, down, up, both: each slot answered with its picture.
                 for (int slot = 0; slot < 4; ++slot) {
                     // One file name is queued for each double click, so slot and picture stay in
                     // step.
                     ui.fileAnswers.enqueue(arrows[slot]);
                     QTest::mouseDClick(d.Slot(slot), Qt::LeftButton);
                     EXPECT_FALSE(d.Slot(slot)->Picture().isNull()) << slot;
                 }
                 PressOk(d.findChild<QDialogButtonBox *>());
             });
         }},
        {plFloor, {150, 170, 450, 250}, "TFloorDisplay",
         [&](QPoint at) {
             EditFromPopup<TItemEditDialog>(at, QStringLiteral("&Edit"), [&](TItemEditDialog &d) {
                 EXPECT_EQ(d.windowTitle(), QStringLiteral("Floor Position Edit"));
                 EXPECT_EQ(d.Selector()->count(), 22); // B, L, 1 - 20 from Design Setup
                 // Size and colour are looked for later in the font of FScan22, the last floor,
                 // which shows that they reached the whole list and not just the first item.
                 SetFontSize(d.FontBar(), 110);
                 SetFontColour(d.FontBar(), 0x0000FFFF);
                 PressOk(d); // the first OK fills the list with the floors
             });
         }},
        {plTemperature, {650, 180, 120, 70}, "TTempDisplay",
         [&](QPoint at) {
             // The edit command as the Elements menu and a double click run it.
             Click(at);
             int opened = 0;
             // Registered for QDialog itself, so the cast checks that the command opened the
             // temperature editor and not some other dialog. The counter then proves that it
             // opened exactly once.
             const int handler = dialogs.On<QDialog>([&](QDialog &dialog) {
                 auto *d = dynamic_cast<TTemperatureDspDialog *>(&dialog);
                 EXPECT_NE(d, nullptr);
                 if (!d)
                     return false;
                 ++opened;
                 d->show();
                 d->ScaleButton(1)->click();
                 d->DegreeBox()->setChecked(true);
                 d->SampleValueEdit()->clear();
                 QTest::keyClicks(d->SampleValueEdit(), QStringLiteral("70"));
                 PressOk(d->ButtonBox());
                 // Hiding the dialog leaves its result as it was, so it can still be read on the
                 // next line.
                 d->hide();
                 return d->result() == QDialog::Accepted;
             });
             form->EditCurrentControl();
             dialogs.Remove(handler);
             EXPECT_EQ(opened, 1);
         }},
        {plDestination, {500, 30, 270, 120}, "TDestinationDisplay",
         [&](QPoint at) {
             // Its floors and cells in Properties, then both lists filled with those floors.
             const int handler = dialogs.On<TPropDialog>([&](TPropDialog &d) {
                 d.show();
                 // 2 rows of 3 columns make 6 cells, one for each of the floors 1 - 6.
                 d.findChild<QSpinBox *>(QStringLiteral("RowsSpin"))->setValue(2);
                 d.findChild<QSpinBox *>(QStringLiteral("ColsSpin"))->setValue(3);
                 d.findChild<QLineEdit *>(QStringLiteral("FloorsEdit"))->setText(QStringLiteral("1 - 6"));
                 PressOk(d.findChild<QDialogButtonBox *>());
                 d.hide();
                 return d.result() == QDialog::Accepted;
             });
             Click(at);
             // The choice must be set before the right click, which opens the popup and takes it.
             popupChoice = QStringLiteral("&Properties");
             Press(at, Qt::NoModifier, Qt::RightButton);
             Release(at, Qt::NoModifier, Qt::RightButton);
             dialogs.Remove(handler);
             for (const char *entry : {"Edit Active &Destinations", "Edit &NonActive Destinations"})
                 EditFromPopup<TItemEditDialog>(at, QLatin1String(entry), [&](TItemEditDialog &d) {
                     // The selector now follows the floors given in Properties, 6 of them, and not
                     // the 22 of the whole design.
                     EXPECT_EQ(d.Selector()->count(), 6) << entry;
                     SetFontSize(d.FontBar(), 24);
                     FillWithList(d, QStringLiteral("1 - 6"));
                     PressOk(d);
                 });
         }},
        {plStockTicker, {30, 440, 740, 50}, "TStockTickerDisplay",
         [&](QPoint at) {
             EditFromPopup<TStockTickerEditDialog>(at, QStringLiteral("&Edit"), [&](TStockTickerEditDialog &d) {
                 d.CaptionEdit()->setPlainText(QStringLiteral("ZEPH 3.25\nACME 12.50"));
                 // Step and delay are saved together with the delay first: ScrollInfo=40,3.
                 d.StepBox()->setValue(3);
                 d.DelayBox()->setValue(40);
                 PressOk(d.ButtonBox());
             });
         }},
        {plMessages, {30, 510, 740, 70}, "TFMTDisplay",
         [&](QPoint at) {
             EditFromPopup<TItemEditDialog>(at, QStringLiteral("Edit &Floor Messages"), [&](TItemEditDialog &d) {
                 // Items count from 1 in the order of the floor list, so B is 1 and L is 2, saved
                 // as FMessage2.
                 d.SetActiveItem(2); // L
                 d.Memo()->setPlainText(QStringLiteral("Lobby - Main Entrance"));
                 PressOk(d);
             });
             EditFromPopup<TItemEditDialog>(at, QStringLiteral("Edit &Priority Messages"), [&](TItemEditDialog &d) {
                 d.SetActiveItem(1);
                 d.Memo()->setPlainText(QStringLiteral("FIRE SERVICE - PLEASE EXIT"));
                 SetFontColour(d.FontBar(), 0x000000FF);
                 PressOk(d);
             });
             EditFromPopup<TTimeEditDialog>(at, QStringLiteral("Edit &Scheduled Messages"), [&](TTimeEditDialog &d) {
                 EXPECT_EQ(d.ActiveItem(), 1);
                 d.Memo()->setPlainText(QStringLiteral("Welcome to Zephra Tower"));
                 d.PeriodTabs()->SetAsValidButton()->click();
                 // This is the 10 after the 127 in the TPeriods4 line expected below.
                 d.PeriodTabs()->Duration()->setValue(10);
                 PressOk(d);
             });
         }},
        {plGeneric, {650, 280, 120, 130}, "TGenericDisplay",
         [&](QPoint at) {
             EditFromPopup<TGenericEditDialog>(at, QStringLiteral("&Edit"), [&](TGenericEditDialog &d) {
                 EXPECT_EQ(d.ActiveItem(), 1);
                 d.Memo()->setPlainText(QStringLiteral("Car at the door"));
                 d.AdvancedChoicesAction()->trigger();
                 // The box is found by its caption, so the order of the flag boxes may change
                 // without breaking this step.
                 for (int i = 0; i < TGenericConditionPanel::FlagBoxCount; ++i)
                     if (QLatin1String(TGenericConditionPanel::FlagBoxes[std::size_t(i)].caption) == QLatin1String("Door:"))
                         d.Conditions()->FlagBox(i)->setCheckState(Qt::Checked);
                 PressOk(d);
             });
         }},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.className);
        // A new element is appended last, so the count before the drag is its index afterwards.
        const int before = Panel().ChildCount();
        form->ClickPlacement(step.tool);
        // QRect's bottom right is the last point inside: the band (30, 30, 260, 110) is dragged to
        // (289, 139).
        Drag(step.band.topLeft(), step.band.bottomRight(), 300);
        // These checks stop the test, because the edit function would otherwise work on the wrong
        // element or on none.
        ASSERT_EQ(Panel().ChildCount(), before + 1);
        ASSERT_EQ(form->CurrentControl(), Element(before));
        ASSERT_EQ(Element(before)->ClassName(), QLatin1String(step.className));
        // The bands do not overlap and lie within 800 x 600, so a click on a band's centre meets
        // just its own element.
        step.edit(step.band.center());
    }
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(u'|').toStdString();

    // ---- Save (Save As while the recent list is empty), then the file as zephra-cli sees it ----
    EXPECT_FALSE(Command("FileSaveAsItem")->isEnabled());
    const QString saved = TempPath(QStringLiteral("lobby-built.zyn"));
    // The design has no file yet, so the save command asks for a name and takes this one.
    ui.fileAnswers.enqueue(saved);
    Command("FileSaveItem")->trigger();
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_FALSE(form->Document().IsDesignModified());
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(u'|').toStdString();

    const QString text = QString::fromLatin1(ReadBytes(saved));
    // Floors are numbered from 1 in list order, with B and L first, so floor 20 is FScan22. The
    // first key also fixes the CR LF line ends and that height directly follows width.
    for (const char *key : {
             "DesignWidth=800\r\nDesignHeight=600\r\n",
             "FloorNames0=\"B, L, 1 - 20\"",
             "background.jpg",
             "FirstLineFormat=\"h:mm AM/PM\"",
             "SecondLineFormat=\"mmm d, yyyy\"",
             "NoDirection=\"~",
             "DwnDirection=\"~",
             "FScan1-Text0=\"B\"",
             "FScan2-Text0=\"L\"",
             "FScan22-Text0=\"20\"",
             "FScan22-Font=Arial,110,$0000FFFF,",
             "OutputFormat=1",
             "ValidFloors=\"1 - 6\"",
             "FSelDest6-Text0=\"6\"",
             "FNSDest1-Text0=\"1\"",
             "ScrollInfo=40,3,",
             "Text0=\"ZEPH 3.25",
             "FMessage2-Text0=\"Lobby - Main Entrance\"",
             "PMessage1-Font=Arial,",
             "PMessage1-Text0=\"FIRE SERVICE - PLEASE EXIT\"",
             "TMessage1-Text0=\"Welcome to Zephra Tower\"",
             "TPeriods4=01/01/2006,00:00,01/01/2046,23:59,127,10,1,3",
             "GMess1-Text0=\"Car at the door\"",
         })
        EXPECT_TRUE(text.contains(QLatin1String(key))) << key << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("DwnDirection=\"~") + arrows[2])) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("UpDirection=\"~") + arrows[1])) << text.toStdString();

    // The saved file is read again by the command line program, so it is also judged outside the
    // editor that wrote it.
    const TProgramRun check = runCliProgram({QStringLiteral("check"), saved}, TempPath(QStringLiteral("cli")));
    EXPECT_EQ(check.code, 0) << check.out.toStdString() << check.err.toStdString();
    EXPECT_TRUE(check.err.isEmpty()) << check.err.toStdString();
    EXPECT_TRUE(check.out.contains(QStringLiteral("problems: none"))) << check.out.toStdString();
    EXPECT_TRUE(check.out.contains(QStringLiteral("design size: 800 x 600"))) << check.out.toStdString();
    EXPECT_TRUE(check.out.contains(QRegularExpression(QStringLiteral("background: .*background\\.jpg")))) << check.out.toStdString();
    EXPECT_TRUE(check.out.contains(QStringLiteral("elements: %1").arg(int(std::size(steps))))) << check.out.toStdString();
    // Each line must carry the step's index and class name, such as [0] TTimeDateDisplay, so the
    // order of the elements is checked along with their number.
    for (int i = 0; i < int(std::size(steps)); ++i)
        EXPECT_TRUE(check.out.contains(QStringLiteral("[%1] %2 \"").arg(i).arg(QLatin1String(steps[i].className))))
            << steps[i].className << "\n" << check.out.toStdString();
}

} // namespace
} // namespace zp::test
