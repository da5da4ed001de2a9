#pragma once

#include "bench/support/runbenchmarks.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/temphome.h"

#include <QApplication>

// The main of a benchmark of the program's widgets and settings: it runs
// offscreen, in a home of its own, as a portable copy that keeps its data
// there.
#define VELMORA_PORTABLE_BENCHMARK_MAIN()                                                                              \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        TestSupport::TempHome home;                                                                                    \
        TestSupport::TempHome::setProgramFolder(StorageTest::portableProgramFolder());                                 \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                                       \
        QApplication app(argc, argv);                                                                                  \
        return runBenchmarks(argc, argv);                                                                              \
    }
