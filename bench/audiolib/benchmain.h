#pragma once

#include "bench/support/runbenchmarks.h"

#include <QCoreApplication>

// The benchmarks' main: a Qt application object for the fixtures and servers.
#define VELMORA_BENCHMARK_MAIN()                  \
    int main(int argc, char** argv)               \
    {                                             \
        QCoreApplication app(argc, argv);         \
        return runBenchmarks(argc, argv);         \
    }
