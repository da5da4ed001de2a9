#pragma once

#include "bench/support/runbenchmarks.h"
#include "tests/support/temphome.h"

#include <QApplication>

// The main of a benchmark that needs nothing but widgets or pictures: it
// runs offscreen, in a home of its own.
#define VELMORA_WIDGET_BENCHMARK_MAIN()                                                                                \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        TestSupport::TempHome home;                                                                                    \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                                       \
        QApplication app(argc, argv);                                                                                  \
        return runBenchmarks(argc, argv);                                                                              \
    }
