#pragma once
// Whole processes timed from start to end, for the benchmarks that run the
// programs as a user does. Header-only: each benchmark is its own program.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <initializer_list>

namespace zp::bench {

// The built zephra-cli, or another build named by ZP_BENCH_CLI (to compare).
inline QString cliProgram()
{
    const QString other = qEnvironmentVariable("ZP_BENCH_CLI");
    return other.isEmpty() ? QStringLiteral(ZP_CLI_PROGRAM) : other;
}

// Seconds the program takes as a process; < 0 when it did not end with one
// of okCodes. Its output goes nowhere; its errors to ours when forwardErrors.
inline double timedProcess(const QString &program, const QStringList &args, std::initializer_list<int> okCodes = {0},
                           const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
                           bool forwardErrors = false)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    if (forwardErrors)
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    else
        p.setStandardErrorFile(QProcess::nullDevice());
    const auto t0 = std::chrono::steady_clock::now();
    p.start(program, args);
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (p.exitStatus() != QProcess::NormalExit)
        return -1;
    for (int code : okCodes)
        if (p.exitCode() == code)
            return s;
    return -1;
}

} // namespace zp::bench
