/*
 * Runs the command-line program as a child process and hands back its exit code and both output
 * streams. The sandbox folders are made before the environment that names them is built, and the
 * process starts last. A program that is missing, does not start or overruns its time is recorded
 * as a test failure here, so callers need check only what a finished run gave.
 */
#pragma once
// zephra-cli run the way its users meet it: the built program as a process.
#include "common/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace zp::test {

struct TProgramRun {
    // Stays -1 when the program was missing, overran or crashed, so no such run compares equal to
    // 0.
    int code = -1;
    QString out, err;
};

inline QString cliProgram() { return QStringLiteral(ZP_BINARY_DIR "/bin/zephra-cli"); }

// Runs zephra-cli with args; its temporary files, settings and runtime folder
// live under sandbox, never the user's; extra adds to its environment.
inline TProgramRun runCliProgram(const QStringList &args, const QString &sandbox,
                                 const QProcessEnvironment &extra = QProcessEnvironment())
{
    if (!QFileInfo(cliProgram()).isExecutable()) {
        ADD_FAILURE() << "zephra-cli is not built: " << cliProgram().toStdString();
        return {};
    }
    const QDir box(sandbox);
    for (const char *folder : {"tmp", "config", "runtime", "cache"})
        box.mkpath(QString::fromLatin1(folder));
    // Owner-only access is what the XDG rules ask of a runtime folder, and Qt checks it.
    QFile::setPermissions(box.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), box.filePath(QStringLiteral("tmp")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), box.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), box.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), box.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Goes in last, so a name in extra replaces the value set above.
    env.insert(extra);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(cliProgram(), args);
    if (!p.waitForStarted(10000) || !p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "zephra-cli did not run to the end: " << args.join(' ').toStdString();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

} // namespace zp::test
