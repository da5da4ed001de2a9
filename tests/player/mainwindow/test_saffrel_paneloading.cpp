/*
 * Checks when the panes of the Library list load and what they show then. LibraryWindow publishes
 * a window, opens its panes and connects the tab selection to it, so that open() takes the path of
 * a click: row, tab, selection slot, load. Loads are observed through a counting list, through the
 * requests a local Last.fm service receives, or through the station names shown. That service
 * lives as long as the test object, while init() clears its request log and the login between
 * tests.
 */
#include "bassqt/lastfm.h"
#include "bassqt/trackinfo.h"
#include "player/mainwindow/eventplaylisttrack.h"
#include "player/panes/treeartistplaylistframe.h"
#include "player/panes/treebasestations.h"
#include "player/panes/treebrowserframe.h"
#include "player/panes/treebrowserinfo.h"
#include "player/panes/treelastfm.h"
#include "player/panes/treelisttabs.h"
#include "player/panes/treenewstationsframe.h"
#include "player/panes/treenewstationsview.h"
#include "player/panes/treetabsframe.h"
#include "player/storage/favoritestations.h"
#include "player/storage/recentstationlist.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "player/storage/stationhistorydatabase.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/player/mainwindow/stationpanestesting.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/panes/wishlisttesting.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"

#include <QScopeGuard>

using namespace StationPanesTesting;
using namespace WindowTesting;
using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;

namespace PaneLoadingTest {

// A station list that counts the loads the window asks of it.
class CountingList : public TreeBaseStations
{
public:
    // Marking the list as loaded is part of the job: the window goes by that mark, and without it
    // the next opening would count as a first one again.
    void reload() override
    {
        ++loads;
        setListLoaded(true);
    }
    int loads = 0;
};

// The window with its panes, told of every pane made current as the
// start-up tells it; a station list may be added first.
struct LibraryWindow
{
    // The order matters. The window is published first, an added list takes its page before the
    // panes are opened, and the selection is connected last, so that opening the panes does not
    // yet cause loads.
    explicit LibraryWindow(TreeBase* list = nullptr, int type = 0)
    {
        setMainWindow(&window);
        if (list)
            window.tabsFrame->addStationList(list, type, QString::number(type));
        WindowTesting::openPanes(window);
        QObject::connect(window.tabsFrame, &TreeTabsFrame::signal_selectionChanged, &window,
                         &Saffrel::slot_treeTabsFrameSelectionChanged);
    }
    // Runs before the member window is destroyed, so the published pointer does not outlive the
    // window.
    ~LibraryWindow() { setMainWindow(nullptr); }

    // A click on the pane's row of the Library list.
    void open(int type)
    {
        // Rows carry the tab index and not the pane type, hence the conversion. Selecting the row
        // that is current already reports no change, which is why tests open another pane first.
        TreeListTabs* library = window.tabsFrame->paneList();
        for (int row = 0; row < library->count(); ++row) {
            if (library->item(row)->data(Qt::UserRole).toInt() == window.tabsFrame->tabIndexOf(type))
                library->setCurrentRow(row);
        }
    }
    // Calls the slot directly, because clicking the current row again would report no change and
    // so could not ask for a refresh.
    void refresh(int type) { window.slot_treeTabsFrameSelectionChanged(uint(type), true); }
    QWidget* pane(int type) const { return window.paneOfType(type); }

    Saffrel window;
};

// The Last.fm web service of user "Listener": no playlists, one tag.
HttpRoute lastFMService()
{
    const QByteArray tags = "<lfm status=\"ok\"><toptags><tag><name>jazz</name><url>"
                            + QUrl(BASS::LastFM::siteUrl()).host().toUtf8() + "/tag/jazz</url></tag></toptags></lfm>";
    HttpRoute service;
    // Only the request for top tags gets the tag; any other method is answered with the empty
    // playlist reply.
    service.handler = [tags](const TestSupport::HttpRequest& request) {
        if (request.target.contains("method=tag.gettoptags"))
            return HttpRoute::text(tags, "text/xml");
        return HttpRoute::text("<lfm status=\"ok\"><playlists user=\"Listener\"/></lfm>", "text/xml");
    };
    return service;
}

int askedFor(const LocalHttpServer& service, const QByteArray& method)
{
    int count = 0;
    for (const TestSupport::HttpRequest& request : service.requests())
        count += request.target.contains("method=" + method + "&") ? 1 : 0;
    return count;
}

// Kept from the window: playing it would ask the music search service.
class PlaylistTrackEvents : public QObject
{
public:
    explicit PlaylistTrackEvents(QObject* window) { window->installEventFilter(this); }

protected:
    // Returning true ends the event's delivery, so the window does not see the playlist event;
    // other events pass as usual.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == EventPlaylistTrack::kType; }
};

} // namespace PaneLoadingTest

using namespace PaneLoadingTest;

// Panes opened from the Library list fill themselves the first time, and
// again only when a refresh is asked for.
class TestSaffrelPaneLoading : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        useInstalledProgram();
        QVERIFY(m_lastFM.start());
        // The settings set the built-in address when they are first used.
        AppSettings::instance();
        BASS::LastFM::setServiceUrls(m_lastFM.url().toString(QUrl::StripTrailingSlash),
                                     QStringLiteral("http://site.test"));
        m_lastFM.route("/2.0/", lastFMService());
    }

    // Runs before each data row too. With the log emptied, the request counts of 1 and 2 belong to
    // the current test alone, and without a login the user's own nodes are not asked for by
    // accident.
    void init()
    {
        WishListTesting::forgetKeptPlaylist();
        m_lastFM.clearRequests();
        AppSettings::instance().SetLastFMLogin(QString(), QString());
    }

    // The directory lists the host may give a pane of these types.
    void aStationListLoadsWhenFirstOpenedAndOnRefresh_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("own stations") << 7;
        QTest::newRow("directory list 18") << 18;
        QTest::newRow("directory list 19") << 19;
        // The counting list is added before the panes are opened, so it is the page that answers
        // to this type here.
        QTest::newRow("Last.fm") << int(TreeTabsFrame::LastFMPane);
    }

    void aStationListLoadsWhenFirstOpenedAndOnRefresh()
    {
        QFETCH(int, type);
        auto* list = new CountingList;
        LibraryWindow library(list, type);
        // The list came first: its page is the current one.
        library.open(TreeTabsFrame::SearchPane);
        // The loads run 0, 1, 1, 2: none while another pane is open, one at the first opening,
        // none at the second, one more for the refresh.
        QCOMPARE(list->loads, 0);
        library.open(type);
        QCOMPARE(library.window.currentPaneType(), type);
        QCOMPARE(list->loads, 1);
        library.open(TreeTabsFrame::SearchPane);
        library.open(type);
        QCOMPARE(list->loads, 1);
        library.refresh(type);
        QCOMPARE(list->loads, 2);
    }

    void theLastFMPaneAsksTheServiceWhenFirstOpened()
    {
        // The login has to be stored before the pane opens, as the request for playlists is made
        // for that user.
        AppSettings::instance().SetLastFMLogin(QStringLiteral("Listener"), QStringLiteral("pw"));
        LibraryWindow library;
        auto* list = qobject_cast<TreeLastFM*>(library.pane(TreeTabsFrame::LastFMPane));
        QVERIFY(list);
        library.open(TreeTabsFrame::LastFMPane);
        // Not being busy also holds before the requests begin, so the wait asks for the tag's row
        // as well.
        QTRY_VERIFY_WITH_TIMEOUT(
            !list->directory()->isBusy() && !list->findItems("lastfm://globaltags/jazz", Qt::MatchExactly).isEmpty(),
            30000);
        QCOMPARE(askedFor(m_lastFM, "user.getplaylists"), 1);
        QCOMPARE(list->topLevelItem(0), list->playlistsNode());
        QVERIFY(!list->findItems("lastfm://user/Listener/personal", Qt::MatchExactly).isEmpty());

        library.open(TreeTabsFrame::FavoritesPane);
        library.open(TreeTabsFrame::LastFMPane);
        // A reload would make the directory busy at once, as the refresh below does, so an idle
        // directory here means that nothing was asked again.
        QVERIFY(!list->directory()->isBusy());

        library.refresh(TreeTabsFrame::LastFMPane);
        QVERIFY(list->directory()->isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(!list->directory()->isBusy() && list->inputRow(), 30000);
        QCOMPARE(askedFor(m_lastFM, "user.getplaylists"), 2);
    }

    // The stores are read from the database when the pane first shows.
    void storedStationsShowWhenTheirPaneIsFirstOpened_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("Favorites") << int(TreeTabsFrame::FavoritesPane);
        QTest::newRow("Recently Played") << int(TreeTabsFrame::RecentPane);
    }

    void storedStationsShowWhenTheirPaneIsFirstOpened()
    {
        QFETCH(int, type);
        Preset stored = PlayingTesting::station(QStringLiteral("Stored Radio %1").arg(type), {"http://127.0.0.1:9/s"});
        stored.setFavorite(type == TreeTabsFrame::FavoritesPane);
        // The station stores are reached without a window and keep their entries between tests.
        // Emptied first, they can show the stored name only if it is read from the database.
        StationHistoryDatabase::instance().clear();
        Saffrel::favoriteStations().stations().clear();
        Saffrel::recentStations().clear();
        if (type == TreeTabsFrame::FavoritesPane)
            QVERIFY(StationFavoritesDatabase::instance().saveStation(&stored, 0));
        else
            QVERIFY(StationHistoryDatabase::instance().saveStation(&stored, 1));
        LibraryWindow library;
        library.open(TreeTabsFrame::SearchPane);
        library.open(type);
        QVERIFY(shownNames(stationsOf(library.window, type)).contains(stored.stationName()));
    }

    void theFavouritesAreReadAgainOnlyOnRefresh()
    {
        Saffrel::favoriteStations().stations().clear();
        LibraryWindow library;
        library.open(TreeTabsFrame::SearchPane);
        library.open(TreeTabsFrame::FavoritesPane);
        TreeStations* list = stationsOf(library.window, TreeTabsFrame::FavoritesPane);
        Preset added = PlayingTesting::station(QStringLiteral("Added Radio"), {"http://127.0.0.1:9/a"});
        added.setFavorite(true);
        // Added to the store while the pane has loaded already: opening it again must not show the
        // station, the refresh must.
        Saffrel::favoriteStations().addStation(added);
        library.open(TreeTabsFrame::SearchPane);
        library.open(TreeTabsFrame::FavoritesPane);
        QVERIFY(!shownNames(list).contains("Added Radio"));
        library.refresh(TreeTabsFrame::FavoritesPane);
        QVERIFY(shownNames(list).contains("Added Radio"));
    }

    // Its bar asks for the days or the country first.
    void theNewStationsPaneWaitsForTheUsersChoice()
    {
        LibraryWindow library;
        library.open(TreeTabsFrame::NewStationsPane);
        auto* pane = qobject_cast<TreeNewStationsFrame*>(library.pane(TreeTabsFrame::NewStationsPane));
        QCOMPARE(library.window.currentPaneType(), int(TreeTabsFrame::NewStationsPane));
        // An idle directory client and an empty list together show that opening the pane has
        // neither asked for stations nor filled it.
        QVERIFY(!pane->newStationsView()->directoryClient()->isBusy());
        QVERIFY(pane->newStationsView()->stations().isEmpty());
    }

    // Without a stream of its own the track-information pane names the
    // Playlist pane's track.
    void theTrackInformationPaneShowsThePlaylistTrack_data()
    {
        QTest::addColumn<bool>("playNext");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("title");
        QTest::newRow("the pane opened") << false << "Air" << "One";
        QTest::newRow("the next track played") << true << "Beck" << "Two";
    }

    void theTrackInformationPaneShowsThePlaylistTrack()
    {
        QFETCH(bool, playNext);
        QFETCH(QString, artist);
        QFETCH(QString, title);
        LibraryWindow library;
        PlaylistTrackEvents kept(&library.window);
        TreeArtistPlaylistFrame* playlist = library.window.playlistFrame();
        playlist->loadTracksFromText(QStringLiteral("Air - One (Live)\nBeck - Two\n"));
        // Moves to the first line, "Air - One (Live)". The pane is expected to name it "One",
        // without the part in brackets.
        QVERIFY(playlist->nextTrack(true));
        library.open(TreeTabsFrame::CurrentlyPlayingPane);
        // The pane is open by now, so "Beck - Two" has to reach it through the change of track and
        // not through another opening.
        if (playNext)
            library.window.playNextTrack(nullptr, true);
        auto* pane = qobject_cast<TreeBrowserFrame*>(library.pane(TreeTabsFrame::CurrentlyPlayingPane));
        QCOMPARE(pane->info()->artist(), artist);
        QCOMPARE(pane->info()->title(), title);
    }

private:
    // Shared by all tests, because the service address is set once in initTestCase() and has to
    // stay reachable until the last test has run.
    LocalHttpServer m_lastFM;
};

VELMORA_TEST_MAIN(TestSaffrelPaneLoading)
#include "test_saffrel_paneloading.moc"
