// Saves are killed with SIGKILL at seeded random moments before, during and
// after the write. Whatever the moment, the target must be the old file byte
// for byte or the new one complete, leftovers of killed saves must not pile up
// beside it, and the next save must succeed and leave nothing behind.
#include "crashsafety/crashcontent.h"
#include "packaging/archive.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

using namespace zp;

namespace {

constexpr int kKills = 100;
constexpr quint32 kDefaultSeed = 20261215;

quint32 baseSeed()
{
    bool ok = false;
    const quint32 s = qEnvironmentVariable("ZP_CRASH_SEED").toUInt(&ok);
    return ok ? s : kDefaultSeed;
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Everything in folder but the target itself, hidden files included.
QStringList strays(const QString &folder, const QString &targetName)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.removeAll(targetName);
    return names;
}

struct SaveKind {
    const char *name;
    // The target's file name inside its own folder.
    const char *targetName;
    // Arguments for the saver after the mode, given the work folder, the target and the seed.
    std::function<QStringList(const QString &work, const QString &target, quint32 seed)> args;
    // True when bytes are the complete file a save with seed writes.
    std::function<bool(const QByteArray &bytes, quint32 seed, const QString &work)> isComplete;
    // Anything else that must hold of the target after every run.
    std::function<void(const QString &target)> extraCheck;
};

bool isCompleteCollection(const QByteArray &bytes, quint32 seed, const QString &work)
{
    QTemporaryDir out(work + QStringLiteral("/check-XXXXXX"));
    const QString copy = out.filePath(QStringLiteral("copy.zip"));
    QFile f(copy);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    try {
        TZipArchive zip;
        zip.openForReading(copy);
        if (zip.count() != 1 || zip.entries().first().name != QLatin1String(crashtest::kLayoutEntry))
            return false;
        const QString into = out.filePath(QStringLiteral("x"));
        QDir().mkpath(into);
        if (zip.extract(into, false) != 0)
            return false;
        return readBytes(into + '/' + crashtest::kLayoutEntry) == crashtest::layoutBytes(seed);
    } catch (const std::exception &) {
        return false;
    }
}

QByteArray settingsBytes(quint32 seed, const QString &work)
{
    const QString path = work + QStringLiteral("/expected.ini");
    QFile::remove(path);
    TSettings s(path);
    crashtest::fillSettings(s, seed);
    s.save();
    return readBytes(path);
}

const SaveKind kKinds[] = {
    {"layout", "big.clt",
     [](const QString &, const QString &target, quint32 seed) {
         return QStringList{QStringLiteral("layout"), target, QString::number(seed)};
     },
     [](const QByteArray &bytes, quint32 seed, const QString &) { return bytes == crashtest::layoutBytes(seed); },
     nullptr},
    {"collection", "big.zip",
     [](const QString &work, const QString &target, quint32 seed) {
         return QStringList{QStringLiteral("collection"), work + '/' + crashtest::kLayoutEntry, target,
                            QString::number(seed)};
     },
     isCompleteCollection, nullptr},
    {"settings", "ZephrapiDesigner18.ini",
     [](const QString &, const QString &target, quint32 seed) {
         return QStringList{QStringLiteral("settings"), target, QString::number(seed)};
     },
     [](const QByteArray &bytes, quint32 seed, const QString &work) { return bytes == settingsBytes(seed, work); },
     // The file may hold the installer password: no moment may expose it.
     [](const QString &target) {
         EXPECT_EQ(QFile::permissions(target) & ~(QFile::ReadUser | QFile::WriteUser),
                   QFile::ReadOwner | QFile::WriteOwner)
             << "settings file readable by others";
     }},
};

void PrintTo(const SaveKind &kind, std::ostream *os) { *os << kind.name; }

struct RunResult {
    bool killed = false;
    int exitCode = 0;
    QByteArray errors;
    qint64 startToReadyUs = 0;
    qint64 readyToExitUs = 0;
};

class SaverProcess {
public:
    SaverProcess(const QString &scratchTemp) { fEnv.insert(QStringLiteral("TMPDIR"), scratchTemp); }

    // Runs one save; killAfterUs >= 0 sends SIGKILL that long after the start
    // (beforeReady) or after the saver said it is about to save.
    RunResult run(const QStringList &args, qint64 killAfterUs = -1, bool beforeReady = false)
    {
        RunResult r;
        QProcess p;
        p.setProcessEnvironment(fEnv);
        QElapsedTimer clock;
        clock.start();
        p.start(QStringLiteral(ZP_CRASH_SAVER), args);
        if (!p.waitForStarted(-1)) {
            ADD_FAILURE() << "cannot start the saver: " << qPrintable(p.errorString());
            return r;
        }
        // Taken now: processId() turns 0 once the saver is reaped, and kill(0) hits our own group.
        const pid_t pid = pid_t(p.processId());
        const auto killLater = [&](qint64 us) {
            std::this_thread::sleep_for(std::chrono::microseconds(us));
            if (pid > 0)
                ::kill(pid, SIGKILL); // not reaped before waitForFinished: at worst it hits a zombie
        };
        if (killAfterUs >= 0 && beforeReady) {
            killLater(killAfterUs);
        } else {
            QByteArray out;
            while (!out.contains("ready\n") && p.state() == QProcess::Running) {
                p.waitForReadyRead(-1);
                out += p.readAllStandardOutput();
            }
            r.startToReadyUs = clock.nsecsElapsed() / 1000;
            if (killAfterUs >= 0 && out.contains("ready\n"))
                killLater(killAfterUs);
        }
        p.waitForFinished(-1);
        r.readyToExitUs = clock.nsecsElapsed() / 1000 - r.startToReadyUs;
        r.killed = p.exitStatus() == QProcess::CrashExit;
        r.exitCode = p.exitCode();
        r.errors = p.readAllStandardError();
        return r;
    }

private:
    QProcessEnvironment fEnv = QProcessEnvironment::systemEnvironment();
};

class KilledSave : public ::testing::TestWithParam<SaveKind> {};

TEST_P(KilledSave, LeavesOldOrNewFileAndNoPileOfTemporaries)
{
    const SaveKind &kind = GetParam();
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.filePath(QStringLiteral("target"));
    const QString work = root.filePath(QStringLiteral("work"));
    const QString temp = root.filePath(QStringLiteral("tmp"));
    for (const QString &d : {folder, work, temp})
        ASSERT_TRUE(QDir().mkpath(d));
    const QString targetName = QString::fromLatin1(kind.targetName);
    const QString target = folder + '/' + targetName;
    SaverProcess saver(temp);

    // Two complete saves: the starting file, and how long the parts of a save take.
    qint64 startUs = 0, saveUs = 0;
    bool first = true;
    for (quint32 seed : {1u, 2u}) {
        const RunResult r = saver.run(kind.args(work, target, seed));
        ASSERT_FALSE(r.killed);
        ASSERT_EQ(r.exitCode, 0) << r.errors.constData();
        startUs = first ? r.startToReadyUs : qMin(startUs, r.startToReadyUs);
        saveUs = first ? r.readyToExitUs : qMin(saveUs, r.readyToExitUs);
        first = false;
    }
    ASSERT_TRUE(kind.isComplete(readBytes(target), 2, work));

    const quint32 seed0 = baseSeed();
    QRandomGenerator rng(seed0 ^ qHash(QByteArray(kind.name)));
    int killed = 0, keptOld = 0, maxStrays = 0;
    for (int i = 0; i < kKills; ++i) {
        const quint32 seed = seed0 + 1000 + quint32(i);
        const QByteArray old = readBytes(target);
        // Mostly while saving (and a little beyond its end), some before it starts.
        const bool beforeReady = rng.bounded(100) < 15;
        const qint64 delay = beforeReady ? qint64(rng.bounded(quint64(startUs) + 1))
                                         : qint64(rng.bounded(quint64(saveUs) * 23 / 20 + 1));
        const RunResult r = saver.run(kind.args(work, target, seed), delay, beforeReady);
        const QString when = QStringLiteral("%1 kill %2 (seed %3, %4 us %5)")
                                 .arg(QLatin1String(kind.name)).arg(i).arg(seed0).arg(delay)
                                 .arg(beforeReady ? QLatin1String("after start") : QLatin1String("into the save"));
        const QByteArray now = readBytes(target);
        if (r.killed) {
            ++killed;
            if (now == old) {
                ++keptOld;
            } else {
                ASSERT_TRUE(kind.isComplete(now, seed, work))
                    << qPrintable(when) << ": the target is neither the old file nor the new one (" << now.size()
                    << " bytes, old " << old.size() << ")";
            }
            const QStringList left = strays(folder, targetName);
            maxStrays = qMax(maxStrays, int(left.size()));
            // One killed save may leave its own temporary; the saves before it must not.
            ASSERT_LE(left.size(), 1) << qPrintable(when) << ": " << qPrintable(left.join(QLatin1String(", ")));
        } else {
            ASSERT_EQ(r.exitCode, 0) << qPrintable(when) << ": " << r.errors.constData();
            ASSERT_TRUE(kind.isComplete(now, seed, work)) << qPrintable(when);
            ASSERT_EQ(strays(folder, targetName), QStringList()) << qPrintable(when);
        }
        if (kind.extraCheck)
            kind.extraCheck(target);
    }

    // After all that, a save goes through and cleans up.
    const RunResult last = saver.run(kind.args(work, target, 7));
    ASSERT_FALSE(last.killed);
    ASSERT_EQ(last.exitCode, 0) << last.errors.constData();
    EXPECT_TRUE(kind.isComplete(readBytes(target), 7, work));
    EXPECT_EQ(strays(folder, targetName), QStringList());

    std::printf("[ kills    ] %s: seed %u, %d kills sent, %d landed (%d kept the old file, %d after the rename), "
                "%d saves finished first; at most %d temporary left after a kill\n",
                kind.name, seed0, kKills, killed, keptOld, killed - keptOld, kKills - killed, maxStrays);
}

INSTANTIATE_TEST_SUITE_P(Saves, KilledSave, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<SaveKind> &kindInfo) { return std::string(kindInfo.param.name); });

} // namespace
