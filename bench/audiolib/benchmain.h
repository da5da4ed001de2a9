#pragma once

#include <QCoreApplication>
#include <benchmark/benchmark.h>

// The benchmarks' main: a Qt application object for the fixtures and servers.
#define VELMORA_BENCHMARK_MAIN()                  \
    int main(int argc, char** argv)               \
    {                                             \
        QCoreApplication app(argc, argv);         \
        benchmark::Initialize(&argc, argv);       \
        benchmark::RunSpecifiedBenchmarks();      \
        benchmark::Shutdown();                    \
        return 0;                                 \
    }
