#pragma once

#include <QLoggingCategory>
#include <benchmark/benchmark.h>

// Runs the registered benchmarks with the program's debug lines off, so that
// the figures stand alone. The caller makes the application object first.
inline int runBenchmarks(int argc, char** argv)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
