/*
 * Checks how the main window and the mini player take each other's place, and what mouse input on
 * the labels of the player panel leads to. Each test builds a fresh window, mostly calls its slots
 * directly, and reads the result from the window: visibility, the last directory query, menu texts
 * or the quick search line. No station plays here. Where a click or a position on the screen
 * matters, the window is shown and its exposure awaited first.
 */
#include "player/dialogs/lineeditlabel.h"
#include "player/dialogs/logolabel.h"
#include "player/dialogs/minipanel.h"
#include "player/services/stationsapi.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

using TestSupport::PopupMenuHelper;

// The mini player shown from the main window, and the clicks on the player
// panel's labels.
class TestSaffrelMiniPlayer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WindowTesting::useInstalledProgram(); }

    void openingTheMiniPlayerSwapsItWithTheMainWindow_data()
    {
        QTest::addColumn<bool>("windowShown");
        QTest::newRow("visible window") << true;
        QTest::newRow("hidden window") << false;
    }
    // The slot is a swap and not a plain hide: the main window ends up in the opposite state,
    // hidden if it was shown and shown if it was hidden, while the mini player is visible in both
    // cases.
    void openingTheMiniPlayerSwapsItWithTheMainWindow()
    {
        QFETCH(bool, windowShown);
        Saffrel window;
        if (windowShown)
            window.show();
        window.slot_miniPanel();
        QVERIFY(window.miniPanel());
        QVERIFY(window.miniPanel()->isVisible());
        QVERIFY(window.isMiniMode());
        QCOMPARE(window.isVisible(), !windowShown);
    }

    void closingTheMiniPlayerBringsTheWindowBack()
    {
        Saffrel window;
        // The mini player reaches the window as main does it.
        setMainWindow(&window);
        window.show();
        window.slot_miniPanel();
        QVERIFY(!window.isVisible());
        // The guarded pointer tells hiding from deletion: after close() the object must still
        // exist and merely be invisible.
        QPointer<MiniPanel> mini = window.miniPanel();
        mini->close();
        QVERIFY(mini);
        QVERIFY(!mini->isVisible());
        // The window may come back after close() has returned, so its return is polled.
        QTRY_VERIFY(window.isVisible());
        // The window is a local object, so the global pointer to it is cleared before it is
        // destroyed.
        setMainWindow(nullptr);
    }

    // Once after it was shown, not at every tick: the user may have gone
    // to another window since.
    void theNextTickBringsTheMiniPlayerToTheFrontOnce()
    {
        Saffrel window;
        // With the timer stopped, the direct calls of its slot below are the only ticks, and the
        // test decides when each one happens.
        window.displayTimer->stop();
        window.slot_miniPanel();
        // A second window takes the activation away, so that a tick bringing the mini player
        // forward can be seen.
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &other);

        window.slot_displayTimerUpdate();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(window.miniPanel()));

        other.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &other);
        window.slot_displayTimerUpdate();
        // Gives a wrong activation the chance to arrive. A polling check would succeed at once,
        // because the other window is still active at that moment.
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activeWindow(), &other);
    }

    // The second call of the slot must hand out the same mini player. Its title is the window's
    // with " (Mini)" put in before the first " - "; the later separators stay as they are.
    void theMiniPlayerIsMadeOnceAndTitledAfterTheWindow()
    {
        Saffrel window;
        window.setWindowTitle(QStringLiteral("Velmora 1.80 - Jazz FM - A - B"));
        window.slot_miniPanel();
        MiniPanel* mini = window.miniPanel();
        window.slot_miniPanel();
        QCOMPARE(window.miniPanel(), mini);
        QCOMPARE(mini->windowTitle(), QStringLiteral("Velmora 1.80 (Mini) - Jazz FM - A - B"));
    }

    // The caption is itself the query, so it must reach the directory unchanged, with the state
    // part included. Without a caption the last query stays empty.
    void theFlagSearchesTheDirectoryForItsCaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::newRow("country") << "c:France";
        QTest::newRow("country and state") << "c:United States|s:Texas";
        QTest::newRow("no caption") << "";
    }
    void theFlagSearchesTheDirectoryForItsCaption()
    {
        QFETCH(QString, caption);
        Saffrel window;
        window.lblFlag->setToolTipCaption(caption);
        window.slot_lblFlagMouseLeftButton(window.lblFlag, QPoint());
        QCOMPARE(window.stationsApi().lastQuery(), caption);
    }

    // Uses a mouse click where the test above calls the slot, and so covers the connection from
    // the label as well. The label is shown explicitly so that it can be clicked.
    void aClickOnTheFlagStartsItsSearch()
    {
        Saffrel window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.lblFlag->show();
        window.lblFlag->setToolTipCaption(QStringLiteral("c:France"));
        QTest::mouseClick(window.lblFlag, Qt::LeftButton);
        QCOMPARE(window.stationsApi().lastQuery(), QStringLiteral("c:France"));
    }

    // The cover art has a menu of its own.
    void theTrackPanelOffersPlayFromClipboardExceptOverTheCoverArt_data()
    {
        QTest::addColumn<bool>("overCoverArt");
        QTest::newRow("cover art") << true;
        QTest::newRow("status line") << false;
    }
    void theTrackPanelOffersPlayFromClipboardExceptOverTheCoverArt()
    {
        QFETCH(bool, overCoverArt);
        Saffrel window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.lblCoverArt->show();
        // The cast gives both branches of the conditional the common type QWidget pointer.
        QWidget* target = overCoverArt ? static_cast<QWidget*>(window.lblCoverArt) : window.lblStatus;
        // The slot receives nothing but a global position, from which it must find out whether the
        // cover art lies under it.
        const QPoint position = target->mapToGlobal(target->rect().center());

        PopupMenuHelper menu;
        const bool shown = menu.run([&] { window.slot_frameTrackPanelMouseRightButton(position); });

        QCOMPARE(shown, !overCoverArt);
        // The whole list is compared, so outside the cover art the menu must have exactly this one
        // entry.
        QCOMPARE(menu.texts(), overCoverArt ? QStringList() : QStringList{QStringLiteral("Play from clipboard")});
    }

    void clickingTheStatusLineOpensTheQuickSearchOverIt()
    {
        Saffrel window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.slot_lblStatusMouseLeftButton(window.lblStatus, QPoint());
        LineEditLabel* line = window.quickSearchLine();
        QVERIFY(line);
        QCOMPARE(line->parentWidget(), window.frameTrackPanel);
        // The line covers the label and reaches 2 pixels further down: a label of 200 by 20 gives
        // a line of 200 by 22.
        QCOMPARE(line->geometry(), window.lblStatus->geometry().adjusted(0, 0, 0, 2));
        QVERIFY(line->isVisible());
        // A second click must find the line already made and not create another one.
        window.slot_lblStatusMouseLeftButton(window.lblStatus, QPoint());
        QCOMPARE(window.quickSearchLine(), line);
    }
};

VELMORA_TEST_MAIN(TestSaffrelMiniPlayer)
#include "test_saffrel_miniplayer.moc"
