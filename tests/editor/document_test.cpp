// Document commands of the main window: open, save, save as, the modified
// check and the close question, dropped files, recent files and settings,
// and the collection commands wired to the packaging code.
#include "editortestutil.h"

#include "editor/recentfiles.h"
#include "packaging/collectionbuilder.h"

#include <QDir>
#include <QMimeData>
#include <QProcess>
#include <QUrl>

namespace zp::test {
namespace {

using DocumentTest = EditorFixture;

// Adjacent string literals are joined at compile time, so ZP_VERSION_TEXT must be a macro that
// expands to a quoted literal. The blanks are part of the compared text: a save that wrote one
// blank after the version instead of two would not match.
const QString kVersionLine =
    QStringLiteral("DesignerVersion=\"V" ZP_VERSION_TEXT "  supports Multicar, Ascii Floors, Layers, Intercom, User Fonts\"");

// Copies the example with its pictures into folder; empty when there is no example.
QString CopyExample(const QString &folder)
{
    // QFile::copy neither creates the target folder nor replaces an existing file, so callers make
    // a fresh folder with mkpath first. Only files directly beside the example are taken;
    // subfolders are not.
    const QDir source(QFileInfo(ExamplePath()).absolutePath());
    if (!QFile::exists(ExamplePath()))
        return QString();
    for (const QString &name : source.entryList(QDir::Files))
        QFile::copy(source.filePath(name), folder + '/' + name);
    return folder + '/' + QFileInfo(ExamplePath()).fileName();
}

// Follows one unnamed design through a cancelled and then a completed save, and checks what each
// leaves behind: name, title, modified state, recent files and the bytes on disk.
TEST_F(DocumentTest, SaveOfANeverSavedDesignOpensSaveAs)
{
    form->ClickPlacement(plTime);
    // The drag spans the new element's rectangle: from 100,100 to 300,160 is 200 wide and 60 high,
    // which is the "Location=100,100,200,60," looked for in the saved bytes below.
    Drag(QPoint(100, 100), QPoint(300, 160), 300);
    ASSERT_EQ(Panel().ChildCount(), 1);
    EXPECT_TRUE(form->Document().IsDesignModified());
    EXPECT_FALSE(form->SaveAsAction()->isEnabled()); // no recent files yet

    // Cancelled: nothing written, the design stays unnamed.
    EXPECT_FALSE(form->FileSave());
    // No file answer was queued, so the dialog that came up counts as cancelled. The caption shows
    // that FileSave turned to Save As rather than failing without asking.
    EXPECT_EQ(ui.dialogCaptions, QStringList{QStringLiteral("Save As")});
    EXPECT_TRUE(form->Document().DesignFilename().isEmpty());

    // The answer has no extension on purpose: the save has to add ".zyn", and the name, title and
    // recent entry below must all carry the completed path.
    ui.fileAnswers.enqueue(TempPath(QStringLiteral("fresh")));
    EXPECT_TRUE(form->FileSave());
    const QString saved = TempPath(QStringLiteral("fresh.zyn"));
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_EQ(form->Document().DesignFilename(), saved);
    EXPECT_EQ(ShownTitle(*form), QStringLiteral("Zephra PI Designer V" ZP_VERSION_TEXT ": ") + saved);
    EXPECT_FALSE(form->Document().IsDesignModified());
    EXPECT_TRUE(form->SaveAsAction()->isEnabled());
    EXPECT_EQ(form->RecentFiles().Items(), QStringList{saved});
    // The file is read as raw bytes so that the CRLF line ends are checked too; reading it as text
    // could hide a change from "\r\n" to "\n".
    const QByteArray bytes = ReadBytes(saved);
    EXPECT_TRUE(bytes.startsWith("[Master]\r\n"));
    EXPECT_TRUE(bytes.contains(kVersionLine.toLatin1()));
    EXPECT_TRUE(bytes.contains("type=TTimeDateDisplay\r\nLocation=100,100,200,60,"));
}

using DesignDocumentTest = DocumentFixture;

// The first save brings a source into the designer's own form, so the source itself is not the
// yardstick. That first result is reopened and saved again, and the second save must give the same
// bytes.
TEST_F(DesignDocumentTest, SavedDesignReopensAndSavesToTheSameBytes)
{
    QStringList sources{WriteLayout(QStringLiteral("small.zyn"))};
    QDir().mkpath(TempPath(QStringLiteral("example")));
    const QString example = CopyExample(TempPath(QStringLiteral("example")));
    // The example is optional here, and without it the small layout alone is tested.
    // TheExampleOpensUnmodified is the test that insists on its presence.
    if (!example.isEmpty())
        sources << example;
    for (const QString &source : sources) {
        OpenForEditing(source);
        // Saved beside its source, so that relative picture names stay valid and no rewriting for
        // another folder can alter the bytes.
        const QString target = QFileInfo(source).absolutePath() + QStringLiteral("/resaved.zyn");
        ui.fileAnswers.enqueue(target);
        ASSERT_TRUE(doc.FileSaveAs());
        const QByteArray first = ReadBytes(target);
        ASSERT_FALSE(first.isEmpty());

        doc.OpenDocument(target, false);
        EXPECT_FALSE(doc.IsDesignModified()) << source.toStdString();
        // Guards against an empty success: a design that lost its elements on loading could still
        // save to stable bytes.
        EXPECT_GE(Panel().ChildCount(), 2);
        ASSERT_TRUE(doc.FileSave());
        EXPECT_EQ(ReadBytes(target), first) << source.toStdString();
    }
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join('|').toStdString();
}

// The example is what the designer itself writes, so opening and closing it
// asks nothing.
TEST_F(DesignDocumentTest, TheExampleOpensUnmodified)
{
    QDir().mkpath(TempPath(QStringLiteral("example")));
    const QString example = CopyExample(TempPath(QStringLiteral("example")));
    ASSERT_FALSE(example.isEmpty());
    OpenForEditing(example);
    EXPECT_FALSE(doc.IsDesignModified());
    // Also goes into the folder of the copy, because a different folder could change relative
    // references and with them the comparison with the original.
    ui.fileAnswers.enqueue(TempPath(QStringLiteral("example/resaved.zyn")));
    ASSERT_TRUE(doc.FileSaveAs());
    const QByteArray resaved = ReadBytes(TempPath(QStringLiteral("example/resaved.zyn")));
    // When the variable is set, the example is overwritten before it is read back below, so that
    // run compares the new bytes with themselves. Only a run without the variable tells whether
    // the format has changed.
    if (qEnvironmentVariableIsSet("ZP_REWRITE_EXAMPLE"))
        WriteBytes(ExamplePath(), resaved); // how the example is regenerated after a format change
    // Latin-1 maps each byte to one character, so equal strings mean equal files, while a failure
    // prints as readable text instead of a byte dump.
    EXPECT_EQ(QString::fromLatin1(resaved).toStdString(), QString::fromLatin1(ReadBytes(ExamplePath())).toStdString());
}

// The open design stays untouched while the file beneath it is rewritten. The answers can differ
// from case to case only if IsDesignModified compares with what is on disk at the time of the
// call, so a flag set by edits would not pass.
TEST_F(DesignDocumentTest, LinesThatDifferOnlyInDoubleQuotesCountAsUnmodified)
{
    OpenForEditing(WriteLayout(QStringLiteral("a.zyn")));
    const QString path = TempPath(QStringLiteral("saved.zyn"));
    ui.fileAnswers.enqueue(path);
    ASSERT_TRUE(doc.FileSaveAs());
    const QByteArray saved = ReadBytes(path);
    // The last case replaces exactly this text, and QByteArray::replace changes nothing when the
    // text is absent. Checking it here makes a changed layout fail at the cause.
    ASSERT_TRUE(saved.contains("Text0=\"Base\""));

    struct Case {
        const char *what;
        // Takes its argument by value: the replace calls edit a copy, and each case starts again
        // from the same saved bytes.
        std::function<QByteArray(QByteArray)> change;
        bool modified;
    } cases[] = {
        {"unchanged", [](QByteArray b) { return b; }, false},
        {"every double quote removed", [](QByteArray b) { return b.replace("\"", ""); }, false},
        {"quotes added around a number", [](QByteArray b) { return b.replace("MinScanSlot=1", "MinScanSlot=\"1\""); },
         false},
        {"a position changed", [](QByteArray b) { return b.replace("Location=20,20,", "Location=21,20,"); }, true},
        {"a line more", [](QByteArray b) { return b + "Extra=1\r\n"; }, true},
        {"a blank instead of a quote", [](QByteArray b) { return b.replace("Text0=\"Base\"", "Text0= Base "); }, true},
    };
    // The cases differ in what may be ignored: a missing or added double quote is no change, but a
    // blank in its place is one, as are a moved position and an additional line.
    for (const Case &c : cases) {
        WriteBytes(path, c.change(saved));
        EXPECT_EQ(doc.IsDesignModified(), c.modified) << c.what;
    }
    // With the original bytes back, the difference now comes from the other side: the file is as
    // saved and the element in the design has moved.
    WriteBytes(path, saved);
    Element(0)->SetTop(21);
    EXPECT_TRUE(doc.IsDesignModified());
}

// Runs the three answers through the same edit. Yes closes and writes, No closes without writing,
// Cancel does neither.
TEST_F(DesignDocumentTest, CloseQuestionSavesDiscardsOrStays)
{
    struct Case {
        TMsgResult answer;
        bool closes, saves;
    } cases[] = {{TMsgResult::mrYes, true, true}, {TMsgResult::mrNo, true, false}, {TMsgResult::mrCancel, false, false}};
    const QString path = WriteLayout(QStringLiteral("a.zyn"));
    for (const Case &c : cases) {
        // The Yes round leaves the moved element in the file. Without this reset the later rounds
        // would find "Location=21,20,100,100" there although they saved nothing.
        WriteBytes(path, SmallLayout());
        OpenForEditing(path);
        Element(0)->SetLeft(21);
        // Cleared after opening and editing, so that the single message expected below can only be
        // the question from CloseQuery.
        ui.messages.clear();
        ui.answers.enqueue(c.answer);
        EXPECT_EQ(doc.CloseQuery(), c.closes);
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages[0].text,
                  QStringLiteral("Do you want to save the changes you made to ") + path + QStringLiteral(" ?"));
        EXPECT_EQ(ui.messages[0].kind, TMsgKind::mkConfirmation);
        EXPECT_EQ(ui.messages[0].buttons, TMsgButtons::mbYesNoCancel);
        // SetLeft moved the element from 20 to 21, so this text is in the file exactly when the
        // change was written.
        EXPECT_EQ(ReadBytes(path).contains("Location=21,20,100,100"), c.saves);
    }
}

// What a window needs to follow the document: the old panel is still there
// when it is told the panel goes, names and recent files follow each step.
TEST_F(DesignDocumentTest, OpeningAndNewTellWhatChanged)
{
    // One list takes the events of five signals, so that their order relative to each other is
    // checked and not just that each one came.
    QStringList events;
    // Noted while panelAboutToChange is being delivered. It equals the panel from before the
    // opening only if the signal comes ahead of the swap; the pointers are compared, never
    // followed.
    const TMasterPanel *before = nullptr;
    QObject::connect(&doc, &TDesignDocument::panelAboutToChange, [&]() {
        before = doc.Panel();
        events << QStringLiteral("goes");
    });
    QObject::connect(&doc, &TDesignDocument::panelChanged, [&]() { events << QStringLiteral("new"); });
    // The child count is read inside the handler, so a signal sent before the elements exist would
    // record "loaded 0" instead of "loaded 2".
    QObject::connect(&doc, &TDesignDocument::layoutLoaded, [&]() {
        events << QStringLiteral("loaded %1").arg(doc.Panel()->ChildCount());
    });
    QObject::connect(&doc, &TDesignDocument::opened, [&]() { events << QStringLiteral("opened"); });
    QObject::connect(&doc, &TDesignDocument::fileUsed, [&](const QString &f) { events << QStringLiteral("used ") + f; });
    // Kept apart from the events, so the test fixes how often the name is told and with what
    // value, but not its place among the other signals.
    QStringList names;
    QObject::connect(&doc, &TDesignDocument::fileNameChanged, [&](const QString &f) { names << f; });

    const TMasterPanel *first = doc.Panel();
    const QString path = WriteLayout(QStringLiteral("a.zyn"));
    doc.OpenDocument(path, false);
    EXPECT_EQ(before, first);
    ASSERT_FALSE(events.isEmpty());
    // Each told once, the name when it is whole.
    EXPECT_EQ(events, QStringList({QStringLiteral("goes"), QStringLiteral("new"), QStringLiteral("loaded 2"),
                                   QStringLiteral("used ") + path, QStringLiteral("opened")}));
    // A single entry: no empty or partial name may be announced on the way to the full path.
    EXPECT_EQ(names, QStringList{path});
    EXPECT_EQ(doc.DesColFilename(), path);
    EXPECT_TRUE(doc.CanSave());
    EXPECT_TRUE(doc.CanCollect());

    events.clear();
    ui.answers.enqueue(TMsgResult::mrNo); // not as the designer writes it: the close question comes
    doc.FileNew();
    // A new design swaps the panel but uses no file, so "loaded", "used" and "opened" must stay
    // away.
    EXPECT_EQ(events, QStringList({QStringLiteral("goes"), QStringLiteral("new")}));
    EXPECT_EQ(names.last(), QString());
    EXPECT_EQ(doc.Panel()->ChildCount(), 0);
    EXPECT_EQ(doc.Panel()->Width(), 640);
    // The messages were not cleared since the start of the test, so this also shows that opening
    // the file asked and reported nothing.
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Do you want to save the changes you made to ") + path +
                                      QStringLiteral(" ?")});
}

// Yes to the close question is only a wish to save. When the save then fails or is cancelled, the
// window must stay open, or the work would be lost.
TEST_F(DocumentTest, CloseQuestionStaysWhenTheSaveDidNotHappen)
{
    // An unnamed design whose Save As is cancelled.
    form->ClickPlacement(plFloor);
    Drag(QPoint(100, 100), QPoint(150, 150), 300);
    // Only the question gets an answer. The Save As that follows finds none queued and is
    // therefore cancelled, which has to turn Yes into "do not close".
    ui.answers.enqueue(TMsgResult::mrYes);
    EXPECT_FALSE(form->FormCloseQuery());
    EXPECT_EQ(ui.messages.value(0).text, QStringLiteral("Do you want to save the changes you made to New File ?"));

    // A read-only layout: the warning, and the design stays open.
    const QString path = WriteLayout(QStringLiteral("ro.zyn"));
    OpenForEditing(path);
    // The point 50,50 lies inside the first element, which starts at 20,20 and is 100 by 100. The
    // click selects it and the key moves it, giving an unsaved change.
    Click(QPoint(50, 50));
    QTest::keyClick(Surface(), Qt::Key_Up);
    // Write permission goes only after the design is open and changed, so the save itself has to
    // notice it; a check made at opening would come too early.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    ui.messages.clear();
    ui.answers.enqueue(TMsgResult::mrYes);
    EXPECT_FALSE(form->FormCloseQuery());
    EXPECT_EQ(ui.texts(), QStringList({QStringLiteral("Do you want to save the changes you made to ") + path +
                                           QStringLiteral(" ?"),
                                       QStringLiteral("Can NOT Save. File is set as ReadOnly.  Please use SaveAs instead")}));
    EXPECT_EQ(ReadBytes(path), SmallLayout());
    // The file is made writable again so that it can be removed on platforms that refuse to delete
    // read-only files. The No below then lets FileNew drop the change that could not be saved.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ui.answers.enqueue(TMsgResult::mrNo);
    form->FileNew();
}

// A character outside Windows-1252 cannot be stored: the save goes ahead and
// says so, naming the file; characters the code page has pass silently.
TEST_F(DocumentTest, SavingACharacterOutsideTheCodePageWarns)
{
    // The euro sign lies outside Latin-1 but has a place in Windows-1252, at 0x80, so it must be
    // stored without a warning. The Greek capital omega has none and is the case that warns.
    struct Case {
        QString name;
        bool warns;
    } cases[] = {{QStringLiteral("Lobby \u20AC"), false}, {QStringLiteral("Lobby \u03A9"), true}};
    for (const Case &c : cases) {
        OpenForEditing(WriteLayout(QStringLiteral("a.zyn")));
        Element(0)->SetElementName(c.name);
        const QString target = TempPath(QStringLiteral("saved.zyn"));
        ui.messages.clear();
        ui.fileAnswers.enqueue(target);
        QAction *saveAs = form->findChild<QAction *>(QStringLiteral("FileSaveAsItem"));
        ASSERT_NE(saveAs, nullptr);
        // Triggering a disabled QAction does nothing, so the action is enabled first; otherwise no
        // dialog would come and the file check below would fail.
        saveAs->setEnabled(true);
        saveAs->trigger();
        ASSERT_TRUE(QFile::exists(target));
        // 0x1A is the byte written in place of a character the code page lacks, so it appears in
        // the file exactly in the case that warns.
        EXPECT_EQ(ReadBytes(target).contains('\x1A'), c.warns);
        if (!c.warns) {
            EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join('|').toStdString();
            continue;
        }
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages[0].kind, TMsgKind::mkWarning);
        EXPECT_EQ(ui.messages[0].text,
                  target + QStringLiteral(": some characters are not in the Windows-1252 code page and were written as 0x1A"));
        // The warning does not undo the save: the design has taken the new name just as after a
        // save without losses.
        EXPECT_EQ(form->Document().DesignFilename(), target);
    }
}

// A design named on the command line relative to the working folder is
// shown and remembered in full, so the recent entry still opens from
// anywhere else.
TEST_F(DocumentTest, ARelativePathFromTheCommandLineIsKeptInFull)
{
    const QString path = WriteLayout(QStringLiteral("relative.zyn"));
    const QString before = QDir::currentPath();
    // The working folder belongs to the whole process, so the old one is kept and set again
    // further down for the tests that follow.
    ASSERT_TRUE(QDir::setCurrent(fDir.path()));
    const bool started = form->StartUp({QStringLiteral("relative.zyn")});
    // Moved away before anything is checked. From the root folder the bare name "relative.zyn" no
    // longer leads to the file, so a name kept in relative form would fail the steps below.
    QDir::setCurrent(QDir::rootPath());
    EXPECT_TRUE(started);
    EXPECT_EQ(ShownTitle(*form), QStringLiteral("Zephra PI Designer V" ZP_VERSION_TEXT ": ") + path);
    EXPECT_EQ(form->Document().DesignFilename(), path);
    EXPECT_EQ(form->RecentFiles().Items(), QStringList{path});

    // Another design, then the recent entry from another working folder.
    form->Document().OpenDocument(WriteLayout(QStringLiteral("other.zyn")), false);
    ui.messages.clear();
    ui.answers.enqueue(TMsgResult::mrNo); // the close question for the other design
    // The list runs from oldest to newest, so the first entry is still the design from the command
    // line although another one was opened after it.
    QAction *recent = form->findChild<QAction *>(QStringLiteral("RecentFile1"));
    ASSERT_NE(recent, nullptr);
    recent->trigger();
    QDir::setCurrent(before);
    // Looks only for the not-found message, since the close question for the other design may
    // properly be among the texts.
    for (const QString &text : ui.texts())
        EXPECT_FALSE(text.startsWith(QStringLiteral("Configuration File not Found"))) << text.toStdString();
    EXPECT_EQ(form->Document().DesignFilename(), path);
    EXPECT_EQ(Panel().ChildCount(), 2);
}

// A ".zyn" that is not a layout is refused with the reason, and the design
// that was open stays as it was, unasked.
// Pictures and movies that are not there are said once, all in one message,
// naming each file; the design opens with their names kept and unmodified.
TEST_F(DocumentTest, MissingFilesAreListedInOneMessageOnOpening)
{
    QImage(10, 10, QImage::Format_RGB32).save(TempPath(QStringLiteral("here.png")));
    // A leading "~" marks a name relative to the design's folder, with backslashes as separators.
    // Four references lead to missing files, but up.png is named twice and counts once, which
    // gives the 3 in the message; here.png exists and must not be listed.
    const QString design = WriteLayout(QStringLiteral("gaps.zyn"),
                                       "[Master]\r\nBackgroundFileName=\"~gone-back.jpg\"\r\nDesignWidth=640\r\nDesignHeight=480\r\n\r\n"
                                       "[0]\r\ntype=TArrowDisplay\r\nLocation=20,20,100,100,0,V,U,Direction Display\r\n"
                                       "NoDirection=\"~here.png\"\r\nUpDirection=\"~pics\\up.png\"\r\nDwnDirection=\"~pics\\up.png\"\r\n\r\n"
                                       "[1]\r\ntype=TFloorDisplay\r\nLocation=200,150,200,100,0,V,U,Floor Position\r\n"
                                       "FScan1-Text0=\"~lobby.avi\"\r\n");
    form->Document().OpenDocument(design, false);
    ASSERT_EQ(ui.messages.size(), 1) << ui.texts().join('|').toStdString();
    EXPECT_EQ(ui.messages[0].kind, TMsgKind::mkWarning);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("3 file(s) this design names could not be found:\n") +
                                       TempPath(QStringLiteral("gone-back.jpg")) + '\n' +
                                       TempPath(QStringLiteral("pics/up.png")) + '\n' + TempPath(QStringLiteral("lobby.avi")) +
                                       QStringLiteral("\nThe design keeps their names; nothing is shown in their place."));
    // Missing files must not alter the design in memory, or closing it straight away would ask
    // about a change nobody made.
    EXPECT_FALSE(form->isWindowModified());
    EXPECT_EQ(Panel().ChildCount(), 2);

    // A design whose files are all there opens without a word.
    ui.messages.clear();
    form->Document().OpenDocument(WriteLayout(QStringLiteral("whole.zyn")), false);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join('|').toStdString();
}

// The foreign file has to be judged before anything happens to the open design. That design
// carries an unsaved change here, so asking about it or replacing it too early would show.
TEST_F(DocumentTest, AFileThatIsNotALayoutIsRefused)
{
    const QString design = WriteLayout(QStringLiteral("design.zyn"));
    OpenForEditing(design);
    Click(QPoint(50, 50));
    QTest::keyClick(Surface(), Qt::Key_Right); // an unsaved change
    const QByteArray foreign = "just some notes\r\nnot=a layout\r\n";
    const QString notes = WriteLayout(QStringLiteral("notes.zyn"), foreign);
    ui.messages.clear();
    ui.fileAnswers.enqueue(notes);
    QAction *open = form->findChild<QAction *>(QStringLiteral("FileOpenItem"));
    ASSERT_NE(open, nullptr);
    open->trigger();
    // Exactly one message, the error: had the close question come first, there would be two.
    ASSERT_EQ(ui.messages.size(), 1) << ui.texts().join('|').toStdString();
    EXPECT_EQ(ui.messages[0].kind, TMsgKind::mkError);
    EXPECT_EQ(ui.messages[0].text, notes + QStringLiteral(": no [Master] section: not a layout written by this system"));
    EXPECT_EQ(form->Document().DesignFilename(), design);
    // Still the design with its unsaved change, and the title says so.
    EXPECT_EQ(ShownTitle(*form), QStringLiteral("Zephra PI Designer V" ZP_VERSION_TEXT ": ") + design + QStringLiteral("*"));
    ASSERT_EQ(Panel().ChildCount(), 2);
    // The element started at 20 and the right arrow moved it by one, so 21 proves that the unsaved
    // change survived and the design was not reloaded from its file.
    EXPECT_EQ(Element(0)->GetLeft(), 21);
    EXPECT_EQ(ReadBytes(notes), foreign);
    EXPECT_EQ(form->RecentFiles().Items(), QStringList{design});
}

// A recent file that has gone is reported before the close question, and the
// design that was open stays with its unsaved change.
TEST_F(DocumentTest, AMissingFileIsReportedBeforeTheOpenDesignGoes)
{
    // Opened once so that it enters the recent files; it is removed from disk only after the other
    // design has taken its place.
    const QString gone = WriteLayout(QStringLiteral("gone.zyn"));
    form->Document().OpenDocument(gone, false);
    const QString design = WriteLayout(QStringLiteral("design.zyn"));
    OpenForEditing(design);
    Click(QPoint(50, 50));
    QTest::keyClick(Surface(), Qt::Key_Right); // an unsaved change
    ASSERT_TRUE(QFile::remove(gone));
    ui.messages.clear();
    QAction *recent = nullptr;
    // The entry is searched for by its path rather than by a fixed number, so the test does not
    // depend on where the list puts it.
    for (QAction *a : form->findChildren<QAction *>())
        if (a->objectName().startsWith(QStringLiteral("RecentFile")) && a->data().toString() == gone)
            recent = a;
    if (!recent) // the entries may carry their path only in their text
        for (QAction *a : form->findChildren<QAction *>())
            if (a->objectName().startsWith(QStringLiteral("RecentFile")) && a->text().contains(QStringLiteral("gone.zyn")))
                recent = a;
    ASSERT_NE(recent, nullptr);
    recent->trigger();
    // One message means that the missing file was noticed before the close question, which would
    // otherwise have been asked for a file that cannot be opened.
    ASSERT_EQ(ui.messages.size(), 1) << ui.texts().join('|').toStdString();
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Configuration File not Found\n") + gone);
    EXPECT_EQ(form->Document().DesignFilename(), design);
    ASSERT_EQ(Panel().ChildCount(), 2);
    EXPECT_EQ(Element(0)->GetLeft(), 21);
    EXPECT_TRUE(form->Document().IsDesignModified());
}

// Save As into another folder: relative picture references are rewritten to
// find the same files from there, and the status line says how many.
TEST_F(DocumentTest, SaveAsIntoAnotherFolderKeepsRelativePicturesWorking)
{
    ASSERT_TRUE(QDir().mkpath(TempPath(QStringLiteral("old/pics"))));
    ASSERT_TRUE(QDir().mkpath(TempPath(QStringLiteral("new/deeper"))));
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(TempPath(QStringLiteral("old/pics/back.bmp"))));
    QByteArray layout = SmallLayout();
    layout.replace("BackgroundFileName=\"~\"", "BackgroundFileName=\"~pics\\back.bmp\"");
    OpenForEditing(WriteLayout(QStringLiteral("old/design.zyn"), layout));
    // Makes sure that the replace above found its text and that the picture loads from the old
    // folder; without that, the rewritten reference would prove nothing.
    ASSERT_GT(Panel().GetBackground().Width(), 0);

    const QString moved = TempPath(QStringLiteral("new/deeper/moved.zyn"));
    ui.statusTexts.clear();
    ui.fileAnswers.enqueue(moved);
    ASSERT_TRUE(form->FileSaveAs());
    // From new/deeper two steps up lead to the folder that holds both old and new, and from there
    // the path goes down again: "..\..\old\pics\back.bmp".
    EXPECT_TRUE(ReadBytes(moved).contains("~..\\..\\old\\pics\\back.bmp")) << ReadBytes(moved).left(200).toStdString();
    ASSERT_FALSE(ui.statusTexts.isEmpty());
    EXPECT_EQ(ui.statusTexts.last(), QStringLiteral("1 relative picture reference(s) rewritten for the new folder"));
    EXPECT_EQ(form->Document().DesignFilename(), moved);
    EXPECT_FALSE(form->Document().IsDesignModified());
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join('|').toStdString();
    // The design shows its picture from the new place.
    ASSERT_GT(Panel().GetBackground().Width(), 0);
    // The pixel 5,5 lies within the 64 by 48 picture and clear of the element at 20,20, so its red
    // comes from the background. BMP stores colours without loss, which allows an exact
    // comparison.
    EXPECT_EQ(Panel().RenderImage().pixelColor(5, 5), QColor(Qt::red));

    // Into the same folder nothing needs rewriting.
    const QString again = TempPath(QStringLiteral("new/deeper/again.zyn"));
    // Emptied so that the rewrite message from the first save cannot be taken for one from the
    // second.
    ui.statusTexts.clear();
    ui.fileAnswers.enqueue(again);
    ASSERT_TRUE(form->FileSaveAs());
    EXPECT_TRUE(ReadBytes(again).contains("~..\\..\\old\\pics\\back.bmp"));
    EXPECT_TRUE(ui.statusTexts.filter(QStringLiteral("rewritten")).isEmpty());
}

TEST_F(DocumentTest, DroppedFilesOpenOneLayoutAtATime)
{
    const QString a = WriteLayout(QStringLiteral("a.zyn"));
    const QString b = WriteLayout(QStringLiteral("b.zyn"));
    const QString text = WriteLayout(QStringLiteral("notes.txt"), "hello\r\n");
    // The refused cases come before the one that opens. They expect a design without name or
    // elements, which no longer holds once b.zyn has been opened.
    struct Case {
        QStringList files;
        QString message;
        bool opens;
    } cases[] = {
        {{a, b}, QStringLiteral("Please only drop one file at a time"), false},
        {{text}, QStringLiteral("Invalid file type ") + text, false},
        {{b}, QString(), true},
    };
    for (const Case &c : cases) {
        ui.messages.clear();
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &f : c.files)
            urls << QUrl::fromLocalFile(f);
        data.setUrls(urls);
        // The event keeps a pointer to the mime data and does not own it. sendEvent delivers at
        // once, so data on the stack lives long enough for both events.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &enter);
        // The drag is accepted even for files that will be refused: without that no drop would
        // follow, and the user would not learn the reason.
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &drop);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(ui.messages.isEmpty());
        } else {
            ASSERT_EQ(ui.messages.size(), 1);
            EXPECT_EQ(ui.messages[0].text, c.message);
            EXPECT_EQ(ui.messages[0].kind, TMsgKind::mkInformation);
        }
        EXPECT_EQ(form->Document().DesignFilename(), c.opens ? b : QString());
        EXPECT_EQ(Panel().ChildCount(), c.opens ? 2 : 0);
    }
}

TEST_F(DocumentTest, OpenDialogRefusesOtherFilesAndNamesMissingOnes)
{
    const QString text = WriteLayout(QStringLiteral("notes.txt"), "x\r\n");
    const QString missing = TempPath(QStringLiteral("missing.zyn"));
    QAction *open = form->findChild<QAction *>(QStringLiteral("FileOpenItem"));
    ASSERT_NE(open, nullptr);
    ui.fileAnswers.enqueue(text);
    open->trigger();
    ui.fileAnswers.enqueue(missing);
    open->trigger();
    EXPECT_EQ(ui.texts(), QStringList({QStringLiteral("Invalid file type ") + text,
                                       QStringLiteral("Configuration File not Found\n") + missing}));
    EXPECT_EQ(ui.messages.value(1).kind, TMsgKind::mkError);
    // One dialog for each trigger: after a refused or missing file the command ends and does not
    // ask for another.
    EXPECT_EQ(ui.dialogCaptions, QStringList({QStringLiteral("Open"), QStringLiteral("Open")}));
}

TEST_F(DocumentTest, RecentFilesKeepTheLastFiveInTheSettingsFile)
{
    QStringList paths;
    for (int i = 1; i <= 6; ++i) {
        paths << WriteLayout(QStringLiteral("design%1.zyn").arg(i));
        form->Document().OpenDocument(paths.last(), false);
    }
    // Opening a listed design again neither moves nor repeats its entry: design4 stays between
    // design3 and design5.
    form->Document().OpenDocument(paths[3], false); // listed already: no change
    // Six designs were opened and five are kept, so design1 drops out and design2 to design6
    // remain, oldest first.
    EXPECT_EQ(form->RecentFiles().Items(), paths.mid(1));
    // Another reader of the same settings file sees the same list.
    TSettings reread(fSettings->path());
    // The second reader goes by the file alone while the window is still open, so the list has to
    // be written as designs are opened and not just at closing.
    EXPECT_EQ(TRecentFiles(&reread).Items(), paths.mid(1));
    EXPECT_EQ(QDir::fromNativeSeparators(reread.readString(QStringLiteral("InitialDirectories"),
                                                           QStringLiteral("OpenDialog"))),
              fDir.path());

    const QList<QAction *> actions = form->FileMenu()->actions();
    QStringList shown;
    for (QAction *a : actions)
        if (a->objectName().startsWith(QStringLiteral("RecentFile")))
            shown << a->text();
    ASSERT_EQ(shown.size(), 5);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("&1 ")));
    // The caption is "&", a digit and a blank, three characters, followed by at most 40 characters
    // of path.
    EXPECT_LE(shown[0].size(), 3 + 40);

    EXPECT_EQ(TRecentFiles::Caption(0, QStringLiteral("/a/b.zyn")), QStringLiteral("&1 /a/b.zyn"));
    const QString longPath = QStringLiteral("/home/someone/designs/lobby/level-two/entrance-hall.zyn");
    // The path has 55 characters and is shortened to 40 in the middle, so that both its start and
    // the file name stay readable. Index 4 gives the number 5, as captions count from one.
    const QString caption = TRecentFiles::Caption(4, longPath);
    EXPECT_EQ(caption.size(), 3 + 40);
    EXPECT_TRUE(caption.startsWith(QStringLiteral("&5 /home/some")));
    EXPECT_TRUE(caption.endsWith(QStringLiteral("entrance-hall.zyn")));
    // A single "&" in a menu text marks the shortcut letter and is not shown, so one that belongs
    // to the path has to be doubled.
    EXPECT_EQ(TRecentFiles::Caption(0, QStringLiteral("/a&b.zyn")), QStringLiteral("&1 /a&&b.zyn"));
}

TEST_F(DocumentTest, ClosingStoresTheWindowPlacement)
{
    form->resize(900, 700);
    EXPECT_TRUE(form->close());
    TSettings reread(fSettings->path());
    EXPECT_EQ(reread.readInteger(QStringLiteral("MainForm"), QStringLiteral("Width"), 0), 900);
    EXPECT_EQ(reread.readInteger(QStringLiteral("MainForm"), QStringLiteral("Height"), 0), 700);

    // A new window comes back at that size.
    form = std::make_unique<TMainForm>();
    // The new window is complete before the assignment destroys the old one. The size must
    // therefore have been stored by close(), not by the destructor.
    EXPECT_EQ(form->size(), QSize(900, 700));
}

TEST_F(DocumentTest, CollectionsOpenSaveAndLeaveNoNameBehind)
{
    // A collection of a layout as the designer writes it.
    form->Document().OpenDocument(WriteLayout(QStringLiteral("source.zyn")), false);
    // Saved through the designer first, so the layout in the collection has the form the designer
    // writes. Otherwise the check for an unmodified design after opening the collection could not
    // hold.
    const QString copy = TempPath(QStringLiteral("source.clt"));
    ui.fileAnswers.enqueue(copy);
    ASSERT_TRUE(form->FileSaveAs());
    const QString zip = TempPath(QStringLiteral("lobby.zip"));
    BuildCollection(copy, zip);
    ASSERT_TRUE(QFile::exists(zip));

    ui.messages.clear();
    form->Document().OpenDocument(zip, false);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join('|').toStdString();
    EXPECT_EQ(form->Document().CollectionFilename(), zip);
    EXPECT_EQ(form->Document().DesColFilename(), zip);
    EXPECT_EQ(ShownTitle(*form), QStringLiteral("Zephra PI Designer V" ZP_VERSION_TEXT ": ") + zip);
    // Two names are in play while a collection is open: the collection name is the zip the user
    // chose, and the design name is the layout unpacked into a working folder.
    EXPECT_TRUE(form->Document().DesignFilename().endsWith(QStringLiteral("/source.clt")));
    const QString workingFolder = QFileInfo(form->Document().DesignFilename()).absolutePath();
    EXPECT_NE(workingFolder, fDir.path());
    // An open collection is already packed, so collecting it again is not offered, while Save
    // stays available and writes back to the zip.
    EXPECT_FALSE(form->CollectAction()->isEnabled());
    EXPECT_TRUE(form->SaveAction()->isEnabled());
    EXPECT_EQ(Panel().ChildCount(), 2);
    EXPECT_FALSE(form->Document().IsDesignModified());

    // Save rebuilds the collection and opens it again in a fresh working folder.
    form->SetLock(false);
    // The lock was taken off just before; this design was opened directly with OpenDocument, and
    // the click and key have to be able to move the element.
    Click(QPoint(50, 50));
    QTest::keyClick(Surface(), Qt::Key_Right);
    ASSERT_TRUE(form->FileSave());
    EXPECT_EQ(form->Document().CollectionFilename(), zip);
    // Read after the collection was opened again, so 21 shows that the change went into the zip
    // and came back out of it.
    EXPECT_EQ(Element(0)->GetLeft(), 21);
    // The path was noted before the save. The save opens the collection in a new folder, and the
    // previous one must not be left behind on disk.
    EXPECT_FALSE(QFileInfo::exists(workingFolder));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join('|').toStdString();

    // A new design forgets the collection: Save As offers the layout dialog.
    ui.answers.enqueue(TMsgResult::mrNo);
    form->FileNew();
    EXPECT_TRUE(form->Document().CollectionFilename().isEmpty());
    EXPECT_TRUE(form->CollectAction()->isEnabled());
    form->ClickPlacement(plFloor);
    Drag(QPoint(10, 10), QPoint(20, 20), 300);
    const QString plain = TempPath(QStringLiteral("plain.zyn"));
    ui.fileAnswers.enqueue(plain);
    ASSERT_TRUE(form->FileSaveAs());
    // A layout is plain text that starts with its first section, whereas a zip archive starts with
    // "PK". A collection name still remembered would show here as the wrong kind of file.
    EXPECT_TRUE(ReadBytes(plain).startsWith("[Master]"));
    EXPECT_TRUE(form->Document().CollectionFilename().isEmpty());
}

TEST_F(DocumentTest, CollectForTransferBuildsAnArchiveUnzipCanRead)
{
    QAction *collect = form->CollectAction();
    // Collecting works from a file on disk, so an unnamed design gets only the message and no
    // dialog.
    collect->trigger(); // nothing saved yet
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Current work must be saved\nor a previous file must be opened")});

    const QString layout = WriteLayout(QStringLiteral("lobby.zyn"));
    OpenForEditing(layout);
    Click(QPoint(50, 50));
    QTest::keyClick(Surface(), Qt::Key_Right); // an unsaved change, which goes into the collection
    // Confirms that the key press made a change; without one the later check that collecting saved
    // the design first would be empty.
    ASSERT_TRUE(form->isWindowModified());
    ui.messages.clear();
    const QString zip = TempPath(QStringLiteral("transfer.zip"));
    ui.fileAnswers.enqueue(zip);
    collect->trigger();
    // Said when done, and that the design was saved first.
    ASSERT_EQ(ui.messages.size(), 1) << ui.texts().join('|').toStdString();
    EXPECT_EQ(ui.messages[0].kind, TMsgKind::mkInformation);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Collection made: ") + zip + QStringLiteral("\nThe design was saved to ") +
                                       layout + QStringLiteral(" first, then collected with its pictures, movies and fonts."));
    EXPECT_FALSE(form->isWindowModified());
    EXPECT_FALSE(form->Document().IsDesignModified());
    ASSERT_TRUE(QFile::exists(zip));
    // The dialog proposed the layout's own name with ".zip" in the same folder; the answer
    // transfer.zip replaced it, so proposal and result can be told apart.
    EXPECT_EQ(ui.offered.last(), TempPath(QStringLiteral("lobby.zip")));
    EXPECT_FALSE(ui.progress.isEmpty());
    // The progress must end at 0, so that no bar is left standing after the work is done.
    EXPECT_EQ(ui.progress.last(), 0);

    // Needs the unzip tool on the search path. If it cannot be started, waitForFinished returns
    // false and the test fails at once. A separate program is used so that the archive is not
    // judged by the code that wrote it.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-l"), zip});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    EXPECT_EQ(unzip.exitCode(), 0);
    // The layout goes into the archive under its own base name with the extension of a collected
    // layout: lobby.zyn becomes lobby.clt.
    EXPECT_TRUE(unzip.readAllStandardOutput().contains("lobby.clt"));
}

} // namespace
} // namespace zp::test
