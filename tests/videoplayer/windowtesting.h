#pragma once

#include "tests/support/companionserver.h"
#include "tests/support/temphome.h"
#include "tests/support/videositeserver.h"
#include "tests/support/waitfor.h"
#include "tests/videoplayer/testpage.h"
#include "videoplayer/mainwindow.h"
#include "videoplayer/videoplayerbrowser.h"

#include <QtTest>

#include <QRegularExpression>

#include <memory>

// Corvane's window driven as its player page and the user drive it: the
// page (the recording test page) reports through the bridge, and every
// call the window made is read back from the page.
namespace WindowTesting {

inline void report(MainWindow& window, const QString& call)
{
    TestPage::evaluate(window.playerPage(), QStringLiteral("AppBrowserEvents.") + call);
}

// Every call given so far has reached the page once the marker has.
inline QStringList callsUpToNow(MainWindow& window)
{
    window.playerPage()->runJavaScript(QStringLiteral("record('end')"));
    QStringList calls;
    const bool done = TestSupport::waitFor(
        [&] {
            calls = TestPage::calls(window.playerPage());
            return calls.contains(QStringLiteral("end"));
        },
        5000);
    if (!done)
        qWarning("the page took no calls");
    calls.removeAll(QStringLiteral("end"));
    return calls;
}

inline void forgetCalls(MainWindow& window)
{
    callsUpToNow(window);
    TestPage::evaluate(window.playerPage(), QStringLiteral("calls = []"));
}

inline void holdControl(MainWindow& window, bool held)
{
    if (held)
        QTest::keyPress(&window, Qt::Key_Control, Qt::ControlModifier);
    else
        QTest::keyRelease(&window, Qt::Key_Control, Qt::NoModifier);
}

// The window of a program folder whose settings point at a loopback video
// site serving the test page, with Velmora listening.
class WindowFixture
{
public:
    // In initTestCase.
    void setUp()
    {
        programFolder = QDir::homePath() + QStringLiteral("/corvane");
        TestSupport::TempHome::setProgramFolder(programFolder);
        TestPage::serve(site);
        TestPage::usePages(programFolder, site);
        QSettings settings(QDir(programFolder).filePath(QStringLiteral("Ondrel/Corvane.ini")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Services/VideoSite"), site.siteUrl());
    }

    // A window of the form's own size, as at a first start.
    MainWindow& readyWindow()
    {
        QSettings(QDir(programFolder).filePath(QStringLiteral("Ondrel/Corvane.ini")), QSettings::IniFormat)
            .remove(QStringLiteral("WindowMainWindow"));
        velmora = std::make_unique<TestSupport::CompanionServer>(QStringLiteral("Velmora"));
        window = std::make_unique<MainWindow>();
        if (!TestSupport::waitFor([this] { return window->playerPage()->isPageReady(); }, 10000))
            qWarning("the test page did not load");
        return *window;
    }

    // In cleanup.
    void reset()
    {
        window.reset();
        velmora.reset();
    }

    QString programFolder;
    TestSupport::VideoSiteServer site;
    std::unique_ptr<TestSupport::CompanionServer> velmora;
    std::unique_ptr<MainWindow> window;
};

} // namespace WindowTesting
