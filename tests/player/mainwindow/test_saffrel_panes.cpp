/*
 * Opens the window's panes and switches between them as commands would, then checks which pane is
 * current and what the back history holds. Leaving a pane puts its tab index into the history, and
 * going back drops the last entry and shows the one before it. Panes are therefore compared by
 * type when asking what is current, but by tab index when reading the history. A new window has no
 * panes, so nearly all tests call openPanes() before the first switch.
 */
#include "player/dialogs/appwebbrowser.h"
#include "player/panes/treehelpframe.h"
#include "player/panes/treetabsframe.h"
#include "tests/player/storage/storagetest.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QFile>
#include <QWebElement>
#include <QWebFrame>

using namespace WindowTesting;

namespace {

// Plain int copies of the enum values, because QCOMPARE wants both sides to have the same type and
// currentPaneType() is compared as an int.
const int kSearch = TreeTabsFrame::SearchPane;
const int kRecordings = TreeTabsFrame::RecordingsPane;
const int kMusic = TreeTabsFrame::MusicPane;

} // namespace

// The window's way between its panes: accessors by type, the back history
// of switches and the toggled Music pane.
class TestSaffrelPanes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        useInstalledProgram();
        const QString html = StorageTest::installedFilesFolder() + QStringLiteral("/html");
        // The folder has to exist first, as QFile::copy creates no folders. It also refuses to
        // overwrite, so the page must not be there yet.
        QVERIFY(QDir().mkpath(html));
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_HTML_FOLDER "/key_help.html"), html + "/key_help.html"));
    }

    void theKeyboardPaneShowsItsPageOnItsFirstActivation()
    {
        Saffrel window;
        WindowTesting::openPanes(window);
        auto* pane = qobject_cast<TreeHelpFrame*>(window.tabsFrame->paneByType(TreeTabsFrame::KeyboardPane));
        QVERIFY(pane);
        QVERIFY(!pane->isInitialized());
        // The web engine starts only when the user opens the pane.
        QVERIFY(!pane->browser());
        window.tabsFrame->setCurrentPane(TreeTabsFrame::KeyboardPane);
        // The slot is called by hand after the switch; the header and the page are checked once it
        // has run.
        window.slot_treeTabsFrameSelectionChanged(TreeTabsFrame::KeyboardPane, false);
        QCOMPARE(pane->headerText(), QString("Keyboard Shortcuts"));
        // The page loads in the background. Until then the element is not found and its text is
        // empty, hence the repeated try.
        QTRY_COMPARE(pane->view()->page()->mainFrame()->findFirstElement("#idRecord").toPlainText(),
                     QString("Start recording"));
    }

    void accessorsAreNullWhileNoPaneIsOpen()
    {
        Saffrel window;
        QVERIFY(!window.favoritesPane());
        QVERIFY(!window.musicPane());
        QVERIFY(!window.schedulesPane());
        QCOMPARE(window.currentPaneType(), -1);
        // With no pane to switch to, the request is ignored and leaves no trace in the history.
        window.showPane(kSearch, false);
        QVERIFY(window.paneHistory().isEmpty());
        WindowTesting::openPanes(window);
        QVERIFY(window.favoritesPane());
        QCOMPARE(window.musicPane(), window.tabsFrame->paneByType(kMusic));
        // A type without a pane gives null even while the panes are open.
        QVERIFY(!window.paneOfType(7));
    }

    void historyKeepsEachPaneOnceTheLatestLast()
    {
        Saffrel window;
        WindowTesting::openPanes(window);
        const int start = window.tabsFrame->currentIndex();
        const int search = window.tabsFrame->tabIndexOf(kSearch);
        const int recordings = window.tabsFrame->tabIndexOf(kRecordings);
        window.showPane(kSearch, false);
        window.showPane(kRecordings, false);
        // What goes in is the pane being left, not the one entered: leaving the start pane adds
        // start, leaving Search adds search, and Recordings is missing as long as it is current.
        QCOMPARE(window.paneHistory(), (QList<int>{start, search}));
        window.showPane(kSearch, false);
        QCOMPARE(window.paneHistory(), (QList<int>{start, search, recordings}));
        QCOMPARE(window.currentPaneType(), kSearch);
    }

    void goingBackDropsTheLastEntryAndShowsTheOneBefore()
    {
        Saffrel window;
        WindowTesting::openPanes(window);
        const int start = window.tabsFrame->currentIndex();
        window.showPane(kSearch, false);
        window.showPane(kRecordings, false);
        // The history is now start, search, recordings, with Search current.
        window.showPane(kSearch, false);
        // The entry now last is the pane already current: no switch.
        window.showPreviousPane();
        QCOMPARE(window.currentPaneType(), kSearch);
        // The first call removed recordings and left search at the end. This one removes search
        // and shows start, which stays as the last entry, so going back does not empty the
        // history.
        window.showPreviousPane();
        QCOMPARE(window.tabsFrame->currentIndex(), start);
        QCOMPARE(window.paneHistory(), QList<int>{start});
    }

    void singleEntryHistorySwitchesNothingButGivesTheFocus()
    {
        Saffrel window;
        WindowTesting::openPanes(window);
        window.show();
        // Qt gives keyboard focus to widgets of the active window, so the window is shown and
        // activated before the focus is checked.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const int start = window.tabsFrame->currentIndex();
        window.showPane(kRecordings, false);
        QCOMPARE(window.paneHistory().size(), 1);
        window.showPreviousPane();
        QCOMPARE(window.currentPaneType(), kRecordings);
        // The single entry is neither used nor dropped.
        QCOMPARE(window.paneHistory(), QList<int>{start});
        // A pane may hand the focus on to its list.
        QWidget* pane = window.tabsFrame->currentPane();
        QTRY_VERIFY(pane->hasFocus() || pane->isAncestorOf(QApplication::focusWidget()));
    }

    void togglingMusicReturnsToThePaneItCameFrom()
    {
        Saffrel window;
        WindowTesting::openPanes(window);
        window.showPane(kRecordings, false);
        // The argument tells whether a current Music pane may be left again. With false Music is
        // shown; with true the call goes back if Music is current, and otherwise shows it as well.
        window.toggleMusicPane(false);
        QVERIFY(window.isMusicPaneCurrent());
        window.toggleMusicPane(true);
        QCOMPARE(window.currentPaneType(), kRecordings);
        // Back while Music is not current shows Music.
        window.toggleMusicPane(true);
        QVERIFY(window.isMusicPaneCurrent());
    }

    // The artist information and lyrics panel commands toggle their pane.
    void theToggleCommandsReturnToThePaneBefore_data()
    {
        QTest::addColumn<bool>("lyrics");
        QTest::addColumn<int>("target");
        QTest::newRow("artist information") << false << int(TreeTabsFrame::MusicPane);
        QTest::newRow("lyrics panel") << true << int(TreeTabsFrame::CurrentlyPlayingPane);
    }

    void theToggleCommandsReturnToThePaneBefore()
    {
        QFETCH(bool, lyrics);
        QFETCH(int, target);
        Saffrel window;
        WindowTesting::openPanes(window);
        // Starts from a pane that is neither target, so that both the way there and the way back
        // show as a change.
        window.showPane(kRecordings, false);
        // One command is triggered through its action, the other through its slot; both calls in
        // the test use the same route.
        const auto toggle = [&] {
            if (lyrics)
                window.actionShow_lyrics_panel->trigger();
            else
                window.slot_artistInfo();
        };
        toggle();
        QCOMPARE(window.currentPaneType(), target);
        toggle();
        QCOMPARE(window.currentPaneType(), kRecordings);
    }

    void theNowPlayingCommandShowsTheCurrentlyPlayingPane()
    {
        Saffrel window;
        WindowTesting::openPanes(window);
        window.showPane(kRecordings, false);
        window.slot_nowPlaying();
        QCOMPARE(window.currentPaneType(), int(TreeTabsFrame::CurrentlyPlayingPane));
    }
};

VELMORA_TEST_MAIN(TestSaffrelPanes)
#include "test_saffrel_panes.moc"
