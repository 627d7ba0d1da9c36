// Unsaved-work recovery on the real main window: the copy follows the
// modified state, and a copy left behind comes back as the design it was,
// under its own file name, still to be saved.
#include "editortestutil.h"

#include "editor/recovery.h"
#include "surface/designfile.h"

#include <QDir>
#include <QSysInfo>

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
    const QString layout = WriteLayout(QStringLiteral("small.zyn"));
    OpenForEditing(layout);
    TRecoveryKeeper keeper(form->Document());
    keeper.Tick();
    EXPECT_FALSE(keeper.HasCopy()) << "an unmodified design needs no copy";

    Drag(QPoint(70, 70), QPoint(90, 100), 500); // the direction display moves
    ASSERT_EQ(Element(0)->GetLeft(), 40);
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
    const QString layout = WriteLayout(QStringLiteral("small.zyn"));
    OpenForEditing(layout);
    Drag(QPoint(70, 70), QPoint(90, 100), 500);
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

} // namespace
} // namespace zp::test
