#pragma once

#include "tests/support/busywaits.h"
#include "tests/support/ownchildren.h"
#include "tests/support/temphome.h"
#include "tests/support/testregistry.h"
#include "tests/support/xvfbserver.h"

#include <QApplication>
#include <QtTest>

// Registers its last argument, an int(int argc, char** argv), as this file's test.
#define VELMORA_TEST_RUN(TestObject, ...)                                            \
    [[maybe_unused]] static const bool velmoraRegistered##TestObject =               \
        TestSupport::TestRegistry::add(__FILE__, __VA_ARGS__);

// Every test process first gets a home of its own and runs on the offscreen
// platform unless told otherwise; no program it starts outlives it.
#define VELMORA_TEST_MAIN(TestObject)                                                \
    VELMORA_TEST_RUN(TestObject, [](int argc, char** argv) {                         \
        TestSupport::TempHome home;                                                  \
        TestSupport::OwnChildren children;                                           \
        QApplication app(argc, argv);                                                \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                     \
        TestObject test;                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                   \
        return TestSupport::TestRegistry::exec(&test, argc, argv);                   \
    })

// For tests that need an X display: starts a private Xvfb and runs on the
// xcb platform. When Xvfb cannot start, the test runs offscreen and should
// skip what needs X (QGuiApplication::platformName() tells).
#define VELMORA_TEST_MAIN_X11(TestObject) VELMORA_TEST_MAIN_X11_SCREEN(TestObject, "1280x1024x24")

// The same on a screen of the given size, as Xvfb takes it ("1366x768x24").
#define VELMORA_TEST_MAIN_X11_SCREEN(TestObject, screen)                             \
    VELMORA_TEST_RUN(TestObject, [](int argc, char** argv) {                         \
        TestSupport::TempHome home;                                                  \
        TestSupport::OwnChildren children;                                           \
        TestSupport::XvfbServer xvfb;                                                \
        if (xvfb.start(screen)) {                                                    \
            qunsetenv("XAUTHORITY");                                                 \
            qputenv("DISPLAY", xvfb.display().toLocal8Bit());                        \
            qputenv("QT_QPA_PLATFORM", "xcb");                                       \
        }                                                                            \
        QApplication app(argc, argv);                                                \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                     \
        TestObject test;                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                   \
        return TestSupport::TestRegistry::exec(&test, argc, argv);                   \
    })
