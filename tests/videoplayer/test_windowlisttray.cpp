/*
 * Checks that Velmora's Search command brings a window hidden in a real notification area back
 * with its results. The tray host must run before the fixture and window are made; the test then
 * minimizes the shown window, gives the command and follows it to the list page.
 */
#include "tests/support/testmain.h"
#include "tests/support/trayhost.h"
#include "tests/videoplayer/listpagefixture.h"
#include "tests/videoplayer/windowtesting.h"
#include "videoplayer/videolistbrowser.h"

#include <QAction>
#include <QLineEdit>
#include <QStackedWidget>

// A search from Velmora while Corvane is hidden in a real notification
// area (trayer on a private X server): the window comes back with the
// search page.
class TestWindowListTray : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // QSKIP in initTestCase skips the tests of the class as well, so a machine without the
        // display reports a skip, not a failure.
        if (!m_host.start())
            QSKIP("No X display with a notification area (Xvfb and trayer)");
        m_fixture.setUp();
        ListPageFixture::servePage(m_fixture.site);
        m_fixture.site.addSearch(QStringLiteral("jazz"), {{"j1", QStringLiteral("Jazz One"), QString()}});
    }
    void cleanup() { m_fixture.reset(); }

    void aSearchBringsTheWindowOutOfTheTray()
    {
        MainWindow& window = m_fixture.readyWindow();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.findChild<QAction*>(QStringLiteral("actionMinimize_to_tray"))->trigger();
        QVERIFY(window.isHiddenInTray());
        window.slot_commandReceived(20, QStringLiteral("{\"Command\":\"Search\",\"Title\":\"jazz\"}"));
        // The hidden state must end within the command itself, while becoming visible may take the
        // X server a moment, hence the wait below.
        QVERIFY(!window.isHiddenInTray());
        QTRY_VERIFY(window.isVisible());
        QCOMPARE(window.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"))->currentWidget(),
                 window.searchPage());
        QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("teSearch"))->text(), QStringLiteral("jazz"));
        QVERIFY(ListPageFixture::waitForTitles(window.searchPage(), {"Jazz One"}));
    }

private:
    TestSupport::TrayHost m_host;
    WindowTesting::WindowFixture m_fixture;
};

VELMORA_TEST_MAIN_X11(TestWindowListTray)
#include "test_windowlisttray.moc"
