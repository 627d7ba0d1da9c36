// A design the designer wrote opens as it was written: not modified, saved
// back byte for byte by the designer and by zephra-cli resave, and a preview
// in view state with the simulator's keys leaves nothing in the saved file.
// The window's title says whether the design is modified.
#include "app/clitestutil.h"
#include "editortestutil.h"

#include "editor/undohistory.h"
#include "surface/elementclasses.h"
#include "surface/livedata.h"
#include "surface/masterpanel.h"

#include <QDir>

namespace zp::test {
namespace {

// The lines of a that b lacks, and of b that a lacks (marked - and +).
QStringList DifferentLines(const QByteArray &a, const QByteArray &b)
{
    const QStringList x = QString::fromLatin1(a).split(QStringLiteral("\r\n"));
    const QStringList y = QString::fromLatin1(b).split(QStringLiteral("\r\n"));
    QStringList lines;
    for (const QString &line : x)
        if (!y.contains(line))
            lines << QLatin1Char('-') + line;
    for (const QString &line : y)
        if (!x.contains(line))
            lines << QLatin1Char('+') + line;
    if (lines.isEmpty() && a != b)
        lines << QStringLiteral("(the same lines in another order or spacing)");
    return lines;
}

class UnchangedTest : public EditorFixture {
protected:
    // A copy of an example's folder in the test folder; its layout there.
    QString CopyExample(const QString &folder, const QString &into = QString())
    {
        const QString to = TempPath(into.isEmpty() ? folder : into);
        QDir().mkpath(to);
        copyFolderFiles(QStringLiteral(ZP_SOURCE_DIR "/examples/") + folder, to);
        const QStringList layouts = QDir(to).entryList({QStringLiteral("*.zyn")}, QDir::Files);
        EXPECT_EQ(layouts.size(), 1) << folder.toStdString();
        return layouts.isEmpty() ? QString() : QDir(to).filePath(layouts.first());
    }

    // The lobby with one element of every kind added, a real-time element on
    // an intercom design among them, saved by the designer.
    QString EveryKindDesign()
    {
        const QString lobby = CopyExample(QStringLiteral("lobby"), QStringLiteral("every-kind"));
        OpenForEditing(lobby);
        Panel().SetLiveDataType(ldtTraffic | ldtDestination | ldtGenericCar | ldtIntercom);
        int x = 0;
        for (const QString &kind : TElementClasses::Instance().ClassNames()) {
            EXPECT_NE(form->Document().PlaceElement(kind, QRect(10 + x, 300, 60, 40)), nullptr) << kind.toStdString();
            x += 70;
        }
        const QString saved = QFileInfo(lobby).dir().filePath(QStringLiteral("every-kind.zyn"));
        ui.fileAnswers.enqueue(saved);
        EXPECT_TRUE(form->FileSaveAs());
        EXPECT_TRUE(ui.messages.isEmpty()) << ui.texts().join(u'|').toStdString();
        ui.messages.clear();
        return saved;
    }

    void Tick(int ticks)
    {
        for (int i = 0; i < ticks; ++i) {
            fClock.advance(100);
            form->Timer1Timer();
        }
    }
};

TEST_F(UnchangedTest, OpeningPreviewingAndSavingGiveTheFileBackByteForByte)
{
    QStringList designs;
    for (const char *example : {"lobby", "intercom", "media", "multicar", "tower"})
        designs << CopyExample(QLatin1String(example));
    designs << EveryKindDesign();

    // Every key the simulator takes in view state, with time between them:
    // floors, priority messages (Shift), temperature (Ctrl), time options,
    // doors and directions, texts pushed at run time, cars.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    } keys[] = {
        {Qt::Key_G, {}},     {Qt::Key_Up, {}},        {Qt::Key_Up, Qt::ShiftModifier}, {Qt::Key_PageUp, {}},
        {Qt::Key_Up, Qt::ControlModifier}, {Qt::Key_Up, Qt::ControlModifier},  {Qt::Key_Right, {}},
        {Qt::Key_Left, {}},  {Qt::Key_T, {}},         {Qt::Key_E, {}},       {Qt::Key_A, {}},
        {Qt::Key_C, {}},     {Qt::Key_O, {}},         {Qt::Key_D, {}},       {Qt::Key_F, {}},
        {Qt::Key_L, {}},     {Qt::Key_M, {}},         {Qt::Key_H, {}},       {Qt::Key_R, {}},
        {Qt::Key_N, {}},     {Qt::Key_3, {}},         {Qt::Key_Space, {}},   {Qt::Key_Down, Qt::ControlModifier},
        {Qt::Key_Down, Qt::ShiftModifier}, {Qt::Key_Down, {}}, {Qt::Key_0, {}}, {Qt::Key_S, {}},
    };
    for (const QString &path : designs) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray written = ReadBytes(path);
        ASSERT_FALSE(written.isEmpty());

        const TProgramRun resave = runCliProgram({QStringLiteral("resave"), path, path + QStringLiteral(".cli")},
                                                 TempPath(QStringLiteral("cli")));
        EXPECT_EQ(resave.code, 0) << resave.err.toStdString();
        EXPECT_EQ(ReadBytes(path + QStringLiteral(".cli")), written) << "zephra-cli resave";

        form->Document().OpenDocument(path, false);
        EXPECT_FALSE(form->Document().IsDesignModified()) << "right after opening";
        EXPECT_FALSE(form->isWindowModified()) << "right after opening";

        form->LayoutStateAction()->trigger(); // view state, as the user clicks it
        ASSERT_FALSE(form->InLayoutState());
        Tick(20);
        for (const auto &k : keys) {
            QTest::keyClick(Surface(), k.key, k.mods);
            Tick(15);
        }
        EXPECT_FALSE(form->Document().IsDesignModified()) << "during the preview";
        form->LayoutStateAction()->trigger();
        ASSERT_TRUE(form->InLayoutState());
        EXPECT_FALSE(form->Document().IsDesignModified()) << "after the preview";
        EXPECT_FALSE(form->isWindowModified()) << "after the preview";

        form->SaveAction()->trigger();
        EXPECT_EQ(DifferentLines(ReadBytes(path), written), QStringList()) << "saved after the preview";
        ui.messages.clear();
    }
}

// The title's mark follows the design: an edit marks it, undoing back to
// what was saved clears it, saving clears it, an edit after saving marks it.
TEST_F(UnchangedTest, TheTitleSaysWhenTheDesignIsModified)
{
    // Written once by the designer, so that the file is what saving writes.
    const QString path = WriteLayout(QStringLiteral("small.zyn"));
    OpenForEditing(path);
    form->SaveAction()->trigger();
    EXPECT_FALSE(form->isWindowModified());

    TUndoHistory &history = form->Document().History();
    const struct {
        const char *step;
        std::function<void()> act;
        bool modified;
    } steps[] = {
        {"move", [&] { form->Document().NudgeElements({Element(0)}, 5, 0); }, true},
        {"undo to the opened design", [&] { history.Undo(); }, false},
        {"redo", [&] { history.Redo(); }, true},
        {"save", [&] { form->SaveAction()->trigger(); }, false},
        {"undo after saving", [&] { history.Undo(); }, true},
        {"redo to the saved design", [&] { history.Redo(); }, false},
        {"another edit", [&] { history.EndRun(); form->Document().NudgeElements({Element(1)}, 0, 3); }, true},
        {"opened again", [&] { ui.answers.enqueue(TMsgResult::mrNo); form->Document().OpenDocument(path, true); }, false},
    };
    for (const auto &s : steps) {
        s.act();
        EXPECT_EQ(ShownTitle(*form), QStringLiteral("Zephra PI Designer V" ZP_VERSION_TEXT ": ") + path +
                                         (s.modified ? QStringLiteral("*") : QString())) << s.step;
        EXPECT_EQ(form->Document().IsDesignModified(), s.modified) << s.step;
    }
}

} // namespace
} // namespace zp::test
