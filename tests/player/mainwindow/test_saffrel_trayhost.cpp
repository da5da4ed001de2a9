/*
 * Drives the main window's tray icon on an X display with a notification area, and checks how
 * hiding, minimizing and clicking move the window and its mini player into and out of the tray.
 * One TrayHost is started before the first test and shared by the others, which are skipped when
 * it can't start. Each test builds its own window, but the minimize option sits in the AppSettings
 * singleton and outlives it. Minimizes are reported by hand and take effect only when the window's
 * display timer slot runs.
 */
#include "player/dialogs/minipanel.h"
#include "player/dialogs/traymenu.h"
#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/trayhost.h"

#include <QHideEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QtTest/qtestspontaneevent.h>

using TestSupport::ModalBoxHelper;
using TestSupport::TrayHost;

namespace {

// Without a window manager nothing iconifies: the test reports the minimize
// as the window system would.
void minimizeAsTheSystemDoes(QWidget* widget)
{
    // The OR keeps other state bits, so a maximized window stays marked as maximized. The hide
    // event below reaches the widget's handlers but does not hide it: isVisible() is still true
    // afterwards.
    widget->setWindowState(widget->windowState() | Qt::WindowMinimized);
    QHideEvent hide;
    QSpontaneKeyEvent::setSpontaneous(&hide);
    QCoreApplication::sendEvent(widget, &hide);
}

} // namespace

// The tray icon in a real notification area (trayer on a private X server),
// clicked through the X server as a user clicks it.
class TestSaffrelTrayHost : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        WindowTesting::useDirectory(WindowTesting::kClosedDirectory);
        // A skip in initTestCase() skips every test of the class, so the tests can rely on a
        // running host.
        if (!m_host.start())
            QSKIP("No X display with a notification area (Xvfb and trayer)");
    }
    // Runs after each test and each data row, also when a check failed midway, so the next one
    // starts with the option off.
    void cleanup() { AppSettings::instance().SetMinimizeToTray(false); }

    void theIconShowsWithItsMenuLettered()
    {
        Saffrel window;
        QVERIFY(window.trayIcon()->isVisible());
        const QStringList letters = WindowTesting::mnemonics(window.trayMenu());
        // Keeps entries whose first character is not a dash; empty ones drop out too, as the
        // pattern needs one character.
        const QStringList entries =
            WindowTesting::menuEntries(window.trayMenu()).filter(QRegularExpression(QStringLiteral("^[^—]")));
        QCOMPARE(letters.size(), entries.size());
        // A set swallows duplicates: letters A, B, A would give 2 against 3 and fail.
        QCOMPARE(QSet<QString>(letters.begin(), letters.end()).size(), letters.size());
        // Docking is finished by another process, so a visible icon may not have its area yet.
        QTRY_VERIFY_WITH_TIMEOUT(TrayHost::iconArea().isValid(), 20000);
    }

    void aClickOnTheIconBringsTheWindowBack_data()
    {
        QTest::addColumn<int>("clicks");
        QTest::newRow("click") << 1;
        QTest::newRow("double click") << 2;
    }

    void aClickOnTheIconBringsTheWindowBack()
    {
        QFETCH(int, clicks);
        Saffrel window;
        window.hide();
        QVERIFY(!window.isVisible());

        const QRect icon = TrayHost::settledIconArea();
        QVERIFY(icon.isValid());
        // Connected before the click, so that no activation is missed.
        QSignalSpy activated(window.trayIcon(), &QSystemTrayIcon::activated);

        TrayHost::click(icon.center(), clicks);

        // Waiting for the signal first tells a click that never arrived from a window that ignored
        // it.
        QTRY_VERIFY_WITH_TIMEOUT(!activated.isEmpty(), 20000);

        QTRY_VERIFY_WITH_TIMEOUT(window.isVisible(), 20000);
    }

    void minimizingToTheTrayHidesTheWindowWhenTheOptionIsOn()
    {
        Saffrel window;
        window.show();
        // canHideToTray(true) does more than answer: when it returns true the window is hidden as
        // well, as the second half shows.
        QVERIFY(!window.canHideToTray(true));
        QVERIFY(window.isVisible());

        AppSettings::instance().SetMinimizeToTray(true);
        QVERIFY(window.canHideToTray(true));
        QVERIFY(!window.isVisible());
    }

    void aMinimizeGoesToTheTrayAtTheNextTick_data()
    {
        QTest::addColumn<bool>("option");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("option on") << true << true;
        QTest::newRow("option off") << false << false;
    }
    void aMinimizeGoesToTheTrayAtTheNextTick()
    {
        QFETCH(bool, option);
        QFETCH(bool, hidden);
        AppSettings::instance().SetMinimizeToTray(option);
        Saffrel window;
        // With the timer stopped, only the direct call of the slot below counts as a tick.
        window.displayTimer->stop();
        window.show();
        minimizeAsTheSystemDoes(&window);
        // The minimize alone must leave the window shown, whatever the option says.
        QVERIFY(window.isVisible());

        window.slot_displayTimerUpdate();

        QCOMPARE(window.isVisible(), !hidden);
    }

    // The mini player leaves with the window and comes back a second later.
    void aMinimizeKeepsAShownMiniPlayer()
    {
        AppSettings::instance().SetMinimizeToTray(true);
        Saffrel window;
        window.displayTimer->stop();
        window.slot_miniPanel();
        window.show();
        MiniPanel* mini = window.miniPanel();
        minimizeAsTheSystemDoes(&window);

        window.slot_displayTimerUpdate();
        QVERIFY(!window.isVisible());
        QVERIFY(!mini->isVisible());

        // Polling runs the event loop, which the delayed return needs; the main window must stay
        // hidden meanwhile.
        QTRY_VERIFY(mini->isVisible());
        QVERIFY(!window.isVisible());
    }

    void aMinimizedMiniPlayerTakesBothToTheTray()
    {
        AppSettings::instance().SetMinimizeToTray(true);
        Saffrel window;
        window.displayTimer->stop();
        window.slot_miniPanel();
        window.show();
        MiniPanel* mini = window.miniPanel();
        // Here the mini player gets the minimize, yet the tick of the main window hides both.
        minimizeAsTheSystemDoes(mini);

        window.slot_displayTimerUpdate();

        QVERIFY(!window.isVisible());
        QVERIFY(!mini->isVisible());
    }

    void theCleanUpReportIsABalloonOfTheIcon()
    {
        Saffrel window;
        QTRY_VERIFY_WITH_TIMEOUT(TrayHost::iconArea().isValid(), 20000);
        ModalBoxHelper boxes;

        window.slot_cleanupRecsFinished(3, true);

        QWidget* balloon = nullptr;
        // The assignment is repeated at every poll, so balloon ends up holding the widget that
        // passed.
        QTRY_VERIFY((balloon = shownBalloon()) != nullptr);
        QStringList texts;
        const QList<QLabel*> labels = balloon->findChildren<QLabel*>();
        for (const QLabel* label : labels)
            texts << label->text();
        // contains() compares whole label texts, so "13 recordings deleted" would not pass for the
        // 3 given above.
        QVERIFY2(texts.contains(QStringLiteral("3 recordings deleted")), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY(texts.contains(QStringLiteral("Information")));
        QVERIFY(boxes.boxes().isEmpty());
    }

private:
    // QBalloonTip is private to Qt, so it is recognised by class name. Null means none is shown
    // yet and lets the caller poll again.
    static QWidget* shownBalloon()
    {
        const QList<QWidget*> windows = QApplication::topLevelWidgets();
        for (QWidget* window : windows) {
            if (window->inherits("QBalloonTip") && window->isVisible())
                return window;
        }
        return nullptr;
    }

    TrayHost m_host;
};

VELMORA_TEST_MAIN_X11(TestSaffrelTrayHost)
#include "test_saffrel_trayhost.moc"
