// Unsaved-work recovery on the real main window: the copy follows the
// modified state, and a copy left behind comes back as the design it was,
// under its own file name, still to be saved.
#include "editortestutil.h"

#include "editor/recovery.h"
#include "surface/designfile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QSysInfo>
#include <QThread>

namespace zp::test {
namespace {

class RecoveryTest : public EditorFixture {
protected:
    void SetUp() override
    {
        fOldState = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", TempPath(QStringLiteral("state")).toUtf8());
        EditorFixture::SetUp();
    }
    void TearDown() override
    {
        EditorFixture::TearDown();
        qputenv("XDG_STATE_HOME", fOldState);
    }
    QStringList StateFiles() const { return QDir(TRecoveryKeeper::Folder()).entryList(QDir::Files); }

    // The small design as the designer itself writes it, open and unmodified
    // (a hand-written file differs from what saving it would write).
    QString OpenSavedSmallDesign()
    {
        const QString layout = WriteLayout(QStringLiteral("small.zyn"));
        OpenForEditing(layout);
        EXPECT_TRUE(form->FileSave());
        EXPECT_FALSE(form->Document().IsDesignModified());
        return layout;
    }
    // Moves the direction display by (20, 30): selected first, as a drag
    // only starts on a selected element.
    void MoveDirectionDisplay()
    {
        Click(QPoint(70, 70));
        Drag(QPoint(70, 70), QPoint(90, 100), 500);
        ASSERT_EQ(Element(0)->GetLeft(), 40);
        ASSERT_EQ(Element(0)->GetTop(), 50);
    }

    // What a designer that was killed leaves: a copy and its name, no live lock.
    TRecoveryCopy LeaveOrphan(const QByteArray &layout, const QString &original)
    {
        QDir().mkpath(TRecoveryKeeper::Folder());
        const QString base = QDir(TRecoveryKeeper::Folder()).filePath(QStringLiteral("424242-1"));
        WriteBytes(base + QStringLiteral(".zyn"), layout);
        WriteBytes(base + QStringLiteral(".path"), original.toUtf8());
        // A lock of a process that is gone, on this machine.
        WriteBytes(base + QStringLiteral(".lock"), "999999999\nzephra-designer\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        return {base + QStringLiteral(".zyn"), original, {}};
    }

    QByteArray fOldState;
};

TEST_F(RecoveryTest, TheCopyIsWrittenWhileModifiedAndGoesWithASave)
{
    OpenSavedSmallDesign();
    TRecoveryKeeper keeper(form->Document());
    keeper.Tick();
    EXPECT_FALSE(keeper.HasCopy()) << "an unmodified design needs no copy";

    MoveDirectionDisplay();
    keeper.Tick();
    ASSERT_TRUE(keeper.HasCopy());
    EXPECT_EQ(ReadBytes(keeper.CopyPath()), LayoutBytes(Panel()));
    EXPECT_TRUE(TRecoveryKeeper::Orphans().empty()) << "a running designer's copy is not offered";

    ASSERT_TRUE(form->FileSave());
    EXPECT_FALSE(keeper.HasCopy()) << "saving removes the copy";
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join('|').toStdString();
}

TEST_F(RecoveryTest, ALeftCopyIsRecoveredAsTheDesignItWasOrDiscarded)
{
    const QString layout = OpenSavedSmallDesign();
    MoveDirectionDisplay();
    const QByteArray modified = LayoutBytes(Panel());
    form->Document().OpenDocument(layout, false); // back to the file as saved
    ASSERT_NE(LayoutBytes(Panel()), modified);

    struct {
        TMsgResult answer;
        bool recovered;
    } cases[] = {{TMsgResult::mrNo, false}, {TMsgResult::mrYes, true}};
    for (const auto &c : cases) {
        LeaveOrphan(modified, layout);
        ASSERT_EQ(TRecoveryKeeper::Orphans().size(), 1u);
        ui.messages.clear();
        ui.answers.enqueue(c.answer);
        EXPECT_EQ(OfferRecovery(form->Document()), c.recovered);
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages[0].buttons, TMsgButtons::mbRecoverDiscard);
        EXPECT_TRUE(ui.messages[0].text.contains(layout)) << ui.messages[0].text.toStdString();
        EXPECT_TRUE(StateFiles().isEmpty()) << StateFiles().join(' ').toStdString();
        EXPECT_EQ(LayoutBytes(Panel()) == modified, c.recovered);
    }
    // Recovered: the modified design under its own name, unsaved.
    EXPECT_EQ(form->Document().DesignFilename(), QFileInfo(layout).absoluteFilePath());
    EXPECT_EQ(Element(0)->GetLeft(), 40);
    EXPECT_TRUE(form->Document().IsDesignModified());
    ASSERT_TRUE(form->FileSave());
    EXPECT_EQ(ReadBytes(layout), modified);
}

// The first recovery copy in folder (other than `except`) that satisfies
// accept, waited for while the designer runs; empty when none came.
QString WaitForCopy(const QString &folder, QProcess &designer, const QString &except,
                    const std::function<bool(const QByteArray &)> &accept)
{
    for (QDeadlineTimer deadline(120000); !deadline.hasExpired(); QThread::msleep(100)) {
        if (designer.state() != QProcess::Running)
            return QString();
        for (const QFileInfo &f : QDir(folder).entryInfoList({QStringLiteral("*.zyn")}, QDir::Files))
            if (f.absoluteFilePath() != except && accept(ReadBytes(f.absoluteFilePath())))
                return f.absoluteFilePath();
    }
    return QString();
}

// The designer as a process: it holds a design that differs from its file
// (the file was changed behind it, so what the window shows is unsaved work),
// writes the copy and is killed; the next start answers "Recover" and holds
// that design again, not the file's.
TEST(RecoveryProcess, AKilledDesignerOffersItsUnsavedDesignAtTheNextStart)
{
    const QString binary = QStringLiteral(ZP_BINARY_DIR "/bin/zephra-designer");
    ASSERT_TRUE(QFile::exists(binary)) << "zephra-designer is not built";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir source(QFileInfo(ExamplePath()).absolutePath());
    for (const QString &name : source.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(source.filePath(name), dir.filePath(name)));
    const QString layout = QFileInfo(dir.filePath(QFileInfo(ExamplePath()).fileName())).absoluteFilePath();
    const QByteArray opened = ReadBytes(layout);
    QByteArray changed = opened;
    changed.replace("Location=270,30,100,100,", "Location=250,40,100,100,");
    ASSERT_NE(changed, opened) << "the example's direction display moved";
    QDir().mkpath(dir.filePath(QStringLiteral("config")));
    WriteBytes(dir.filePath(QStringLiteral("config/ZephrapiDesigner18.ini")), "[Recovery]\r\nIntervalSeconds=1\r\n");
    const QString folder = dir.filePath(QStringLiteral("state/zephra-designer/recovery"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), dir.filePath(QStringLiteral("state")));

    QProcess first;
    first.setProcessEnvironment(env);
    first.setWorkingDirectory(dir.path());
    first.start(binary, {layout});
    ASSERT_TRUE(first.waitForStarted(10000));
    // Its lock appears once the design is open; then the file changes.
    for (QDeadlineTimer deadline(120000);
         !deadline.hasExpired() && first.state() == QProcess::Running &&
         QDir(folder).entryList({QStringLiteral("*.lock")}, QDir::Files).isEmpty();
         QThread::msleep(50)) {
    }
    WriteBytes(layout, changed);
    const QString copy = WaitForCopy(folder, first, QString(), [](const QByteArray &b) { return !b.isEmpty(); });
    first.kill(); // SIGKILL: nothing of the designer's own ending runs
    first.waitForFinished(10000);
    ASSERT_FALSE(copy.isEmpty()) << "no copy of the unsaved design was written\n"
                                 << first.readAllStandardError().toStdString();
    const QByteArray kept = ReadBytes(copy);
    EXPECT_EQ(kept, opened) << "the copy holds the design as the window had it";
    EXPECT_EQ(QString::fromUtf8(ReadBytes(QFileInfo(copy).path() + '/' + QFileInfo(copy).completeBaseName() +
                                          QStringLiteral(".path"))),
              layout);

    QProcess second;
    env.insert(QStringLiteral("ZEPHRA_DESIGNER_PRESS"), QStringLiteral("Recover"));
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(dir.path());
    second.start(binary, {});
    ASSERT_TRUE(second.waitForStarted(10000));
    // The recovered design is unsaved against its file, so the new designer
    // keeps a copy of it in turn: what it holds, written by the program.
    const QString again = WaitForCopy(folder, second, copy, [](const QByteArray &b) { return !b.isEmpty(); });
    const QByteArray held = again.isEmpty() ? QByteArray() : ReadBytes(again);
    const QString heldFor = again.isEmpty() ? QString()
                                            : QString::fromUtf8(ReadBytes(QFileInfo(again).path() + '/' +
                                                                          QFileInfo(again).completeBaseName() +
                                                                          QStringLiteral(".path")));
    const bool oldGone = !QFileInfo::exists(copy);
    second.kill();
    second.waitForFinished(10000);
    const QString asked = QString::fromUtf8(second.readAllStandardError());
    ASSERT_FALSE(again.isEmpty()) << "the recovered design was not held\n" << asked.toStdString();
    EXPECT_EQ(held, kept);
    EXPECT_EQ(heldFor, layout) << "recovered under its own file name";
    EXPECT_TRUE(oldGone) << "the answered copy was removed";
    EXPECT_TRUE(asked.contains(QStringLiteral("Unsaved work on ") + layout)) << asked.toStdString();
    EXPECT_EQ(ReadBytes(layout), changed) << "nothing was saved over the file";
}

} // namespace
} // namespace zp::test
