/*
 * Drives a real Saffrel window through genre, text and address searches and reads back the result
 * lists, tab texts, count line and playing streams. A local HTTP server stands in for the station
 * directory and an Icy server for a radio; both serve the whole class, while each test builds its
 * own window. A test that searches first waits until the start-up has met the closed directory,
 * then points the program at the local server, then searches and polls until the answer is in. The
 * cleanup step closes the directory again, because the next window's start-up has to find it
 * closed.
 */
#include "player/panes/searchboxpanel.h"
#include "player/panes/stationsmodel.h"
#include "player/panes/tabwidgetsearch.h"
#include "player/panes/tagslabel.h"
#include "player/panes/treequicksearchframe.h"
#include "player/panes/treequicksearchlistframe.h"
#include "player/panes/treesearchboxframe.h"
#include "player/panes/treestations.h"
#include "player/panes/treetabsframe.h"
#include "player/panes/stationpanel.h"
#include "player/storage/appsettings.h"
#include "player/storage/presetcache.h"
#include "qtextlib/lineeditex.h"
#include "qtextlib/lineeditfilter.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/player/panes/presetlisttesting.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/services/directorytest.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/icytestserver.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"

#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>

using namespace PlayingTesting;
using namespace WindowTesting;
using namespace PlayingTesting;
using TestSupport::HttpRequest;
using TestSupport::HttpRoute;

namespace {

// "g:Rock" finds 25 stations, four of them named Rock; any other search two.
HttpRoute searchPaneDirectoryReply(const HttpRequest& request)
{
    // The target is matched in its percent-encoded form, where the colon of "g:Rock" is %3A. A
    // plain colon would not match, and the genre search would get the two-station reply.
    if (!request.target.contains("search=g%3ARock"))
        return HttpRoute::text(DirectoryTest::stationsReply("Jazz", 2).toUtf8(), "text/xml");
    QStringList stations;
    for (int i = 1; i <= 25; ++i) {
        const QString id = QStringLiteral("g%1").arg(i);
        // Stations 1 to 4 become Rock 1 to Rock 4, and 5 to 25 become Guitar 5 to Guitar 25. The
        // filter test relies on "Guitar" not containing "rock".
        const QString name = i <= 4 ? QStringLiteral("Rock %1").arg(i) : QStringLiteral("Guitar %1").arg(i);
        stations << DirectoryTest::stationXml(id, name, QStringLiteral("http://stream.test/") + id);
    }
    return HttpRoute::text(DirectoryTest::stationsReply(stations).toUtf8(), "text/xml");
}

int shownStations(TreeStations* list)
{
    // Returns -1 while the list or its model does not exist, which keeps that apart from an empty
    // list (0) and lets a polling check call this early.
    return list && list->stationsModel() ? list->stationsModel()->stationCount() : -1;
}

QString tabTextOf(TreeQuickSearchFrame* pane, int kind)
{
    // Goes from the kind to its frame and from there to the tab, so the answer does not depend on
    // where the tab stands in the order.
    return pane->tabWidget()->tabText(pane->tabWidget()->indexOf(pane->resultFrame(kind)));
}

// The pane reaches the window the program publishes.
struct PublishedSearchWindow
{
    PublishedSearchWindow() { setMainWindow(&window); }
    // The destructor body runs before the members are destroyed, so the pointer is cleared while
    // the window still exists.
    ~PublishedSearchWindow() { setMainWindow(nullptr); }
    Saffrel window;
};

// The panes open with the deferred start-up, run here, which finds the directory
// closed; the searches then go to the test's directory.
bool waitForSearchPane(Saffrel& window)
{
    window.slot_selectFavs();
    // Waiting for the offline state as well as the pane ensures the start-up has met the closed
    // directory before a test swaps in its own.
    return TestSupport::waitFor([&] { return window.searchPane() && window.isOffline(); }, 15000);
}

} // namespace

// The Search pane in the window: a search fills the list of its kind and
// the count line, the search box reaches the window, Ctrl+W shows it.
class TestSaffrelSearchPane : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
        QVERIFY(m_directory.start());
        HttpRoute route;
        route.handler = searchPaneDirectoryReply;
        m_directory.route(DirectoryTest::kListPath, route);
        // The station page's look-up of what is on now stays on loopback.
        m_directory.route("/search/", HttpRoute::text("<html></html>", "text/html"));
        const QString settings = AppSettings::instance().settingsFilePath();
        const QString site = m_directory.url().toString(QUrl::StripTrailingSlash);
        StorageTest::writeIni(settings, QStringLiteral("Services/RadioTime"), site);
        StorageTest::writeIni(settings, QStringLiteral("Services/TuneIn"), site);
        // QSignalSpy keeps signal arguments as QVariants, so pointer types such as this one must
        // be known to the meta-type system.
        qRegisterMetaType<Preset*>();
    }
    void cleanupTestCase() { m_world.reset(); }
    void init()
    {
        // Tab order and search history are stored settings and would carry over from one test to
        // the next; the search button test counts on finding exactly one history entry.
        AppSettings::instance().SetSearchTabsOrder(QString());
        AppSettings::instance().ClearSearchHistory();
    }
    void cleanup() { useDirectory(kClosedDirectory); }

    void aFinishedSearchFillsTheListOfItsKindAndTheCount()
    {
        Saffrel window;
        QVERIFY(waitForSearchPane(window));
        useDirectory(m_directory.url().toString());
        TreeQuickSearchFrame* pane = window.searchPane();
        QVERIFY(pane);
        QCOMPARE(pane->headerText(), QStringLiteral("Search Results"));
        window.searchGenre(QStringLiteral("Rock"), true);
        // The answer arrives through the event loop, so the list is polled. Kind 2 holds genre
        // results, kind 0 text results.
        QTRY_COMPARE_WITH_TIMEOUT(shownStations(pane->resultList(2)), 25, 10000);
        QCOMPARE(pane->countLabel()->text(), QStringLiteral("25 stations found"));
        QCOMPARE(pane->tabWidget()->currentWidget(), pane->resultFrame(2));
        QCOMPARE(tabTextOf(pane, 2), QStringLiteral("Rock"));
        QCOMPARE(window.currentPaneType(), int(TreeTabsFrame::SearchPane));

        TreeQuickSearchListFrame* genres = pane->resultFrame(2);
        genres->slot_startFiltering(QChar());
        // Case does not matter: "rock" keeps Rock 1 to Rock 4 out of 25, and the count line adds
        // the filter text in brackets.
        genres->slot_filterSearch(QStringLiteral("rock"));
        QCOMPARE(pane->countLabel()->text(), QStringLiteral("4 stations found (rock)"));
        genres->slot_filterClear();
        QCOMPARE(pane->countLabel()->text(), QStringLiteral("25 stations found"));

        // A text search of its own kind leaves the genre results whole.
        window.searchText(QStringLiteral("jazz"));
        QTRY_COMPARE_WITH_TIMEOUT(shownStations(pane->resultList(0)), 2, 10000);
        QCOMPARE(pane->searchBox()->searchLine()->lineEdit()->text(), QStringLiteral("jazz"));
        QCOMPARE(tabTextOf(pane, 0), QStringLiteral("jazz"));
        QCOMPARE(window.searchResults(2).size(), 25);
        int rockStations = 0;
        for (const Preset* station : window.searchResults(2))
            rockStations += station->stationName().startsWith(QLatin1String("Rock ")) ? 1 : 0;
        QCOMPARE(rockStations, 4);
        // The count line follows the visible kind, so going back must show 25 again and not keep
        // the 2 of the text search.
        pane->setListView(2);
        QCOMPARE(pane->countLabel()->text(), QStringLiteral("25 stations found"));
    }

    // The page beside the list still shows a record the refilled list holds.
    void aRepeatedSearchLeavesTheShownStationsRecordAlive()
    {
        Saffrel window;
        QVERIFY(waitForSearchPane(window));
        useDirectory(m_directory.url().toString());
        TreeQuickSearchFrame* pane = window.searchPane();
        window.searchGenre(QStringLiteral("Rock"), true);
        TreeStations* genres = pane->resultList(2);
        QTRY_COMPARE_WITH_TIMEOUT(shownStations(genres), 25, 10000);
        // The spy has to exist before the selection changes. The signal comes some time after it,
        // and only then is the station panel asked for its record.
        QSignalSpy shown(pane->resultFrame(2), &TreeQuickSearchListFrame::signal_timerSelChanged);
        genres->setCurrentIndex(genres->model()->index(0, 0));
        QVERIFY(shown.wait(5000));
        Preset* station = pane->resultFrame(2)->stationPanel()->station();
        QVERIFY(station);
        // Copied by value before the list is refilled, so the later look-up by id does not read
        // through the pointer under test.
        const QString id = station->stationId();

        QSignalSpy finished(&window.stationsApi(), &StationsAPI::signal_Finished);
        window.searchGenre(QStringLiteral("Rock"), true);
        // The list already holds 25 stations, so polling the count would pass at once; the
        // finished signal is what marks the second answer.
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 10000);
        QCOMPARE(shownStations(genres), 25);
        // Compares addresses, not contents: an equal but newly built record would fail here.
        QCOMPARE(PresetCache::find(id).data(), station);
        QCOMPARE(pane->resultFrame(2)->stationPanel()->station()->stationId(), id);
        QVERIFY(window.searchResults(2).contains(station));
    }

    void theSearchButtonPlaysAnAddressAndSearchesText()
    {
        PublishedSearchWindow published;
        Saffrel& window = published.window;
        QVERIFY(waitForSearchPane(window));
        useDirectory(m_directory.url().toString());
        TreeQuickSearchFrame* pane = window.searchPane();
        // Leaves the result tabs first, so that finding the text results in front afterwards
        // proves the button brought them there.
        pane->setMapView();
        QLineEdit* line = pane->searchBox()->searchLine()->lineEdit();
        line->setText(m_radio.url(QStringLiteral("/")).toString());
        QTest::mouseClick(pane->searchBox()->panel()->btSearch, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(window.streamManager().streams().size(), 1, 10000);
        QCOMPARE(pane->tabWidget()->currentWidget(), pane->resultFrame(0));
        window.stopStreams(false, false);

        line->setText(QStringLiteral("blues"));
        QTest::mouseClick(pane->searchBox()->panel()->btSearch, Qt::LeftButton);
        // The query is checked straight after the click without waiting for the reply; stopAll at
        // the end drops the request.
        QCOMPARE(window.stationsApi().lastQuery(), QStringLiteral("blues"));
        SearchHistoryList stored;
        AppSettings::instance().GetSearchHistory(stored);
        // The history was emptied before the test, so a single entry also shows that the played
        // address was not stored as a search.
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first()->text(), QStringLiteral("blues"));
        window.stationsApi().stopAll();
    }

    void ctrlWShowsTheTextResults()
    {
        Saffrel window;
        QVERIFY(waitForSearchPane(window));
        TreeQuickSearchFrame* pane = window.searchPane();
        pane->setMapView();
        // Starts from another pane and from the map view, so the shortcut has to change both the
        // pane and the tab inside it.
        window.tabsFrame->setCurrentPane(TreeTabsFrame::KeyboardPane);
        QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(window.currentPaneType(), int(TreeTabsFrame::SearchPane));
        QCOMPARE(pane->tabWidget()->currentWidget(), pane->resultFrame(0));
    }

    void groupingBySearchRegroupsEveryResultList()
    {
        Saffrel window;
        QVERIFY(waitForSearchPane(window));
        useDirectory(m_directory.url().toString());
        TreeQuickSearchFrame* pane = window.searchPane();
        window.searchGenre(QStringLiteral("Rock"), true);
        QTRY_COMPARE_WITH_TIMEOUT(shownStations(pane->resultList(2)), 25, 10000);
        // Brings the text results to the front, so the check below covers a genre list that is
        // hidden while the grouping changes.
        pane->setListView(0);
        QAction* byName = nullptr;
        for (QAction* action : window.searchGroupByMenu()->actions()) {
            if (plainText(action) == QStringLiteral("Name"))
                byName = action;
        }
        QVERIFY(byName);
        window.slot_groupBySearch(byName);
        // "Name" groups by column 0, and the count stays 25 because the rows that head the groups
        // are not counted as stations.
        QCOMPARE(pane->resultList(2)->groupColumn(), 0);
        QCOMPARE(shownStations(pane->resultList(2)), 25);
    }

private:
    std::unique_ptr<PlayingWorld> m_world;
    TestSupport::IcyTestServer m_radio;
    TestSupport::LocalHttpServer m_directory;
};

VELMORA_TEST_MAIN(TestSaffrelSearchPane)
#include "test_saffrel_searchpane.moc"
