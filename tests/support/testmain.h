#pragma once

#include "tests/support/temphome.h"

#include <QApplication>
#include <QtTest>

// Like QTEST_MAIN, but every test process first gets a home of its own and
// runs on the offscreen platform unless told otherwise.
#define VELMORA_TEST_MAIN(TestObject)                                  \
    int main(int argc, char** argv)                                    \
    {                                                                  \
        TestSupport::TempHome home;                                    \
        QApplication app(argc, argv);                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                       \
        TestObject test;                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                     \
        return QTest::qExec(&test, argc, argv);                        \
    }
