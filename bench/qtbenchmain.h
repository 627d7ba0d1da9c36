#pragma once
// The main() of a benchmark that paints: a Qt application offscreen, then
// Google Benchmark. Include it once, at the end of the benchmark's file.
#include "platform/memory.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    // Memory is kept for reuse as in the programs measured.
    zp::KeepFreedMemoryForReuse();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
