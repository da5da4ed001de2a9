/*
 * Hides the window in a real notification area and checks each way it comes back: the icon's menu,
 * clicks on the icon, a second start of the program, and videos sent by Velmora. The tray host has
 * to run before the first window, whose icon needs an area to dock in. The hidden flag and the
 * window's visibility are checked separately, since the flag belongs to the window's own state and
 * the display may follow later.
 */
#include "tests/support/testmain.h"
#include "tests/support/trayhost.h"
#include "tests/videoplayer/windowtesting.h"

#include <QMenu>
#include <QSystemTrayIcon>

using TestSupport::TrayHost;
using WindowTesting::callsUpToNow;
using WindowTesting::report;

namespace {

QAction* minimizeAction(MainWindow& window)
{
    return window.findChild<QAction*>(QStringLiteral("actionMinimize_to_tray"));
}

QSystemTrayIcon* trayIcon(MainWindow& window)
{
    return window.findChild<QSystemTrayIcon*>();
}

} // namespace

// Corvane hidden in a real notification area (trayer on a private X
// server) and brought back from it.
class TestWindowTray : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Skipping here skips the tests of the class too, before a fixture is set up that they
        // could not use.
        if (!m_host.start())
            QSKIP("No X display with a notification area (Xvfb and trayer)");
        m_fixture.setUp();
    }
    void cleanup() { m_fixture.reset(); }

    void theIconIsShownWithItsMenu()
    {
        MainWindow& window = m_fixture.readyWindow();
        QSystemTrayIcon* icon = trayIcon(window);
        QVERIFY(icon->isVisible());
        QCOMPARE(icon->toolTip(), QStringLiteral("Velmora - Video Player"));
        QCOMPARE(icon->contextMenu()->actions().size(), 1);
        QCOMPARE(icon->contextMenu()->actions().constFirst()->text(), QStringLiteral("Show"));
        // isVisible tells only that the program asked for the icon. A valid area shows that the
        // tray really took it in, which may need some time.
        QTRY_VERIFY_WITH_TIMEOUT(TrayHost::iconArea().isValid(), 20000);
    }

    // Each way back from the tray, after Minimize hid the window.
    void theWindowComesBackFromTheTray_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Show") << "Show";
        QTest::newRow("click") << "click";
        QTest::newRow("double click") << "double click";
        QTest::newRow("second start") << "second start";
    }

    void theWindowComesBackFromTheTray()
    {
        QFETCH(QString, way);
        MainWindow& window = m_fixture.readyWindow();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        minimizeAction(window)->trigger();
        QVERIFY(!window.isVisible());
        QVERIFY(window.isHiddenInTray());

        // Show and the second start are called directly. The two click rows go through the X
        // server to the icon itself.
        if (way == QLatin1String("Show")) {
            trayIcon(window)->contextMenu()->actions().constFirst()->trigger();
        } else if (way == QLatin1String("second start")) {
            window.slot_oneInstance(QStringLiteral("Wake up!"));
        } else {
            // The tray may still be moving the icon, so its settled place is taken before the
            // click; an older one could miss it. "click" presses once, "double click" twice.
            const QRect area = TrayHost::settledIconArea();
            QVERIFY(area.isValid());
            TrayHost::click(area.center(), way == QLatin1String("click") ? 1 : 2);
        }
        QTRY_VERIFY_WITH_TIMEOUT(window.isVisible(), 20000);
        // Being visible is not enough: the window must also have the focus, or it could come back
        // behind others.
        QTRY_VERIFY(window.isActiveWindow());
        QVERIFY(!window.isHiddenInTray());
    }

    // A video Velmora sends plays in sight: the window comes out of the
    // tray, for a plain id and for a Play command alike.
    void aVideoFromVelmoraBringsTheWindowOutOfTheTray_data()
    {
        QTest::addColumn<uint>("command");
        QTest::addColumn<QString>("text");
        // The cast makes the value match the uint column, as QFETCH needs the exact type of the
        // column it reads.
        QTest::newRow("id") << uint(MainWindow::Received::PlayVideo) << QStringLiteral("abc");
        QTest::newRow("Play") << uint(MainWindow::Received::PlayCommand)
                              << QStringLiteral("{\"Command\":\"Play\",\"VideoID\":\"abc\"}");
    }
    void aVideoFromVelmoraBringsTheWindowOutOfTheTray()
    {
        QFETCH(uint, command);
        QFETCH(QString, text);
        MainWindow& window = m_fixture.readyWindow();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        minimizeAction(window)->trigger();
        QVERIFY(window.isHiddenInTray());
        QVERIFY(!window.isVisible());
        window.slot_commandReceived(command, text);
        // A plain id and a Play command must end in the same single call, with the id taken from
        // "VideoID" in the second case.
        QCOMPARE(callsUpToNow(window), QStringList({"loadPlayer('abc')"}));
        QVERIFY(!window.isHiddenInTray());
        QTRY_VERIFY_WITH_TIMEOUT(window.isVisible(), 20000);
    }

private:
    // Members are destroyed in reverse order, so the host declared first outlives the fixture and
    // its window.
    TrayHost m_host;
    WindowTesting::WindowFixture m_fixture;
};

VELMORA_TEST_MAIN_X11(TestWindowTray)
#include "test_windowtray.moc"
