/*
 * Runs the Music pane against a loopback HTTP server that answers in place of Last.fm and the
 * artist radio. initTestCase points the service addresses at that server, and init clears its log
 * so that requestsWith counts the requests of the current test. A search returns with the tracks
 * in place, while albums and similar artists arrive later, so tests wait until isDownloading turns
 * false before they act on the pane. Routes and addresses are shared by the whole class; a test
 * that changes one puts it back with a scope guard.
 */
#include "bassqt/lastfm.h"
#include "bassqt/trackinfo.h"
#include "player/mainwindow/saffrel.h"
#include "player/panes/albumsview.h"
#include "player/panes/tagslabel.h"
#include "player/panes/treeartistplaylistframe.h"
#include "player/panes/treeartisttracks.h"
#include "player/panes/treeartisttracksframe.h"
#include "player/panes/treetabsframe.h"
#include "player/panes/treewidgetview.h"
#include "player/storage/appsettings.h"
#include "qtextlib/autocompleter.h"
#include "qtextlib/lineeditex.h"
#include "qtextlib/lineeditfilter.h"
#include "qtextlib/pictureflow.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/panes/recordingwindow.h"
#include "tests/player/panes/wishlisttesting.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"

#include <QListWidget>
#include <QScopeGuard>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTimer>
#include <QUrlQuery>

using TestSupport::HttpRoute;

namespace {

// The song of rank 2 stands before the song of rank 1, and the search test expects rank 1 at the
// top of the list. The bracketed "(Remix)" is needed by the test that plays a track without its
// addition.
const QByteArray kArtistTopTracks = R"(<lfm status="ok"><toptracks artist="Air">
<track rank="2"><name>Kelly Watch the Stars</name><artist><name>Air</name></artist></track>
<track rank="1"><name>Sexy Boy (Remix)</name><artist><name>Air</name></artist></track>
</toptracks></lfm>)";
// The second album has neither an image nor an id. It still has to get its slide, and its tracks
// are asked for by artist and name.
const QByteArray kArtistAlbums = R"(<lfm status="ok"><topalbums artist="Air">
<album rank="1"><name>Moon Safari</name><artist><name>Air</name></artist><image size="large">l.png</image></album>
<album rank="2"><name>Talkie-Walkie</name><artist><name>Air</name></artist></album>
</topalbums></lfm>)";
const QByteArray kAlbumTracks = R"(<lfm status="ok"><album><name>Talkie-Walkie</name><artist>Air</artist><tracks>
<track rank="1"><name>Venus</name><artist><name>Air</name></artist></track>
</tracks></album></lfm>)";
const QByteArray kTagArtists = R"(<lfm status="ok"><topartists tag="french">
<artist><name>Daft Punk</name></artist><artist><name>Justice</name></artist></topartists></lfm>)";
const QByteArray kTagMatches = R"(<lfm status="ok"><results><tagmatches>
<tag><name>jazz</name></tag><tag><name>french</name></tag></tagmatches></results></lfm>)";
// The artist radio, one song twice.
const QByteArray kArtistRadio = "<response><status><code>0</code></status><songs>"
                                "<song><id>S1</id><artist_name>Moby</artist_name><title>Porcelain</title></song>"
                                "<song><id>S2</id><artist_name>Moby</artist_name><title>Porcelain</title></song>"
                                "</songs></response>";

// One Last.fm address for every method: the answer follows the method.
HttpRoute artistTracksService()
{
    HttpRoute route;
    // A method not listed here gets a 404, so a request that a test did not plan for does not pass
    // for a good answer.
    route.handler = [](const TestSupport::HttpRequest& request) {
        const QByteArray query = request.query();
        if (query.contains("artist.gettoptracks"))
            return HttpRoute::text(kArtistTopTracks, "text/xml");
        if (query.contains("artist.gettopalbums"))
            return HttpRoute::text(kArtistAlbums, "text/xml");
        if (query.contains("album.getinfo"))
            return HttpRoute::text(kAlbumTracks, "text/xml");
        if (query.contains("tag.search"))
            return HttpRoute::text(kTagMatches, "text/xml");
        if (query.contains("tag.gettopartists"))
            return HttpRoute::text(kTagArtists, "text/xml");
        return HttpRoute::withStatus(404);
    };
    return route;
}

QStringList artistTrackRows(const TreeArtistTracks* list)
{
    QStringList rows;
    for (const BASS::TrackInfo* track : list->allTracks())
        rows << track->GetArtistTitle(false);
    return rows;
}

QStringList similarArtistRows(const AlbumsView* view)
{
    QStringList rows;
    for (int row = 0; row < view->similarList()->count(); ++row)
        rows << view->similarList()->item(row)->text();
    return rows;
}

// Looks for the given bytes anywhere in the query, so a caller may pass a method name alone or a
// longer run of parameters, as the tag box test does.
int requestsWith(const TestSupport::LocalHttpServer& server, const QByteArray& method)
{
    int count = 0;
    for (const TestSupport::HttpRequest& request : server.requests())
        count += request.query().contains(method) ? 1 : 0;
    return count;
}

} // namespace

// The Music pane: an artist's top tracks, albums and similar artists from
// the loopback discovery service, the album tracks, the tag search and
// the playlist commands.
class TestTreeArtistTracksFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Removed from the environment before any window is built, so code that looks there for
        // the desktop's session bus does not find it.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        TestSupport::TempHome::setProgramFolder(QDir::homePath() + QStringLiteral("/Velmora"));
        QVERIFY(m_server.start());
        // Its first use sets the built-in addresses.
        AppSettings::instance();
        // Asked for only after the server has started, when its address is settled. These calls
        // also have to follow the first use of AppSettings, which would otherwise put the built-in
        // addresses over them.
        const QString base = m_server.url(QString()).toString();
        BASS::LastFM::setServiceUrls(base, base);
        LastFMTracks::setDiscoveryServices({QStringLiteral("key"), base, QStringLiteral("key")});
        m_server.route("/2.0/", artistTracksService());
        m_server.route("/api/v4/playlist/static", HttpRoute::text(kArtistRadio, "text/xml"));
        m_server.route("/2.0/artist/Air/similar.txt", HttpRoute::text("1,a,Phoenix\n1,b,Moby\n"));
        m_server.route("/2.0/artist/Justice/similar.txt", HttpRoute::text("1,c,Kavinsky\n"));
    }

    // The kept playlist is forgotten because the last test opens a real window, whose playlist
    // pane would bring an old list back and upset the counts.
    void init()
    {
        m_server.clearRequests();
        WishListTesting::forgetKeptPlaylist();
    }

    void thePaneHoldsTheSearchBarAboveTheAlbumsView()
    {
        TreeArtistTracksFrame pane(nullptr, 1);
        QCOMPARE(pane.objectName(), QString("TreeArtistTracksFrame"));
        QCOMPARE(pane.headerText(), QString("Artists"));
        auto* stack = qobject_cast<QStackedWidget*>(pane.centerWidget());
        QVERIFY(stack);
        QCOMPARE(stack->currentWidget(), static_cast<QWidget*>(pane.albumsView()));
        QCOMPARE(pane.topHeight(), 70);
        QCOMPARE(pane.optionsButton()->text(), QString("Options"));
        QCOMPARE(pane.tagsLabel()->objectName(), QString("ArtistTagsLabel"));
        QVERIFY(pane.tagsLabel()->toolTip().contains("Right click to configure"));
        QCOMPARE(pane.artistSearch()->minimumWidth(), 120);
        // Building the pane does not initialise it; that waits for initPane, which the window's
        // pane selection leads to in the last test.
        QVERIFY(!pane.isInitialized());
        pane.initPane();
        QVERIFY(pane.isInitialized());
    }

    // The tracks come first, in the answer's order; the albums and the
    // similar artists follow.
    void searchingAnArtistFillsTracksAlbumsAndSimilarArtists()
    {
        TreeArtistTracksFrame pane(nullptr, 1);
        pane.searchArtist("Air", true);
        AlbumsView* view = pane.albumsView();
        QCOMPARE(artistTrackRows(view->topTracks()),
                 (QStringList{"Air - Sexy Boy (Remix)", "Air - Kelly Watch the Stars"}));
        QCOMPARE(pane.artistSearch()->lineEdit()->text(), QString("Air"));
        QCOMPARE(pane.tagsLabel()->items().size(), 1);
        // The albums come after searchArtist has returned, so their number is polled, whereas the
        // tracks above are compared at once.
        QTRY_COMPARE(view->albumFlow()->slideCount(), 2);
        QCOMPARE(view->albumFlow()->centerIndex(), 0);
        // A slide carries the index of its album, here 1 for the second, the same number that
        // slot_albumClicked takes.
        QCOMPARE(view->albumFlow()->dataFromIndex(1).toInt(), 1);
        // The server sends Phoenix before Moby, so this order shows that the similar artists are
        // sorted by name.
        QTRY_COMPARE(similarArtistRows(view), (QStringList{"Moby", "Phoenix"}));
        QTRY_VERIFY(!pane.isDownloading());
        QCOMPARE(pane.albumsArtist(), QString("Air"));
        // The albums shown are not asked for again.
        pane.showArtistAlbums("Air");
        QCOMPARE(requestsWith(m_server, "artist.gettopalbums"), 1);
    }

    // Offline, the search's first answer says why; nothing else is asked,
    // and no list stays waiting.
    void anOfflineSearchSaysSoOnceAndEndsItsWaiting()
    {
        // Nothing is expected to listen on this loopback port, so connections are refused at once
        // and the test need not sit through a timeout.
        const QString closed = QStringLiteral("http://127.0.0.1:9");
        BASS::LastFM::setServiceUrls(closed, closed);
        LastFMTracks::setDiscoveryServices({QStringLiteral("key"), closed, QStringLiteral("key")});
        // The addresses are static and outlive this test. A scope guard restores them even when a
        // failed check returns early; without it the later tests would keep asking the closed
        // port.
        const auto reopen = qScopeGuard([this] {
            const QString base = m_server.url(QString()).toString();
            BASS::LastFM::setServiceUrls(base, base);
            LastFMTracks::setDiscoveryServices({QStringLiteral("key"), base, QStringLiteral("key")});
        });
        TreeArtistTracksFrame pane(nullptr, 1);
        TestSupport::ModalBoxHelper boxes;
        pane.searchArtist("Air", true);
        QTRY_VERIFY(!pane.isDownloading());
        // Tracks, albums and similar artists all lack an answer, yet one box is shown and not one
        // for each list.
        QCOMPARE(boxes.boxes().size(), 1);
        QVERIFY2(boxes.texts().first().contains("refused"), qPrintable(boxes.texts().first()));
        QCOMPARE(similarArtistRows(pane.albumsView()), QStringList());
        QCOMPARE(pane.albumsView()->albumFlow()->slideCount(), 0);
    }

    // The empty text is turned away before a request is made, and it does not become the current
    // artist.
    void anEmptySearchAsksNothing()
    {
        TreeArtistTracksFrame pane(nullptr, 1);
        pane.slot_Search(QString());
        QVERIFY(m_server.requests().isEmpty());
        QVERIFY(pane.currentArtist().isEmpty());
    }

    // "Talkie-Walkie" has no id: artist and name joined by "-" give three
    // parts, an album look-up; the album then heads the list.
    void anAlbumChosenShowsItsTracksUnderItsName()
    {
        TreeArtistTracksFrame pane(nullptr, 1);
        pane.searchArtist("Air", true);
        QTRY_COMPARE(pane.albumsView()->albumFlow()->slideCount(), 2);
        QTRY_VERIFY(!pane.isDownloading());
        // The call waits for the answer before it returns, so the tracks can be compared directly.
        pane.slot_albumClicked(1);
        QCOMPARE(artistTrackRows(pane.albumsView()->topTracks()), QStringList{"Air - Venus"});
        QCOMPARE(pane.albumsView()->currentPage()->headerText(), QString("Air - Talkie-Walkie"));
        QCOMPARE(requestsWith(m_server, "album.getinfo"), 1);
        // Index 7 lies beyond the two albums. It is ignored, and the number of album requests
        // stays at 1.
        pane.slot_albumClicked(7);
        QCOMPARE(requestsWith(m_server, "album.getinfo"), 1);
    }

    // The album goes by its id, else by its artist and name as they are,
    // "-" and all.
    void anAlbumIsAskedForByItsIdElseItsArtistAndName_data()
    {
        // The dashes are the point of the first two rows: if "A-ha" and the album were joined by
        // "-" and cut again at the dashes, the request would ask for an artist named "A".
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("album");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("fields"); // "name=value" as the server received them
        QTest::newRow("a dash in the artist") << "A-ha" << "Hunting High and Low" << ""
                                              << QStringList({"artist=A-ha", "album=Hunting High and Low"});
        QTest::newRow("a dash and a short name") << "Jay-Z" << "The Blueprint" << ""
                                                 << QStringList({"artist=Jay-Z", "album=The Blueprint"});
        QTest::newRow("an id") << "Air" << "Moon Safari" << "a1-b2-c3-d4-e5" << QStringList({"mbid=a1-b2-c3-d4-e5"});
    }

    void anAlbumIsAskedForByItsIdElseItsArtistAndName()
    {
        QFETCH(QString, artist);
        QFETCH(QString, album);
        QFETCH(QString, id);
        QFETCH(QStringList, fields);
        // The artist has an mbid of its own in the answer, "x-x-x-x". It must not be taken for the
        // album's id, which is empty in the first two rows.
        const QByteArray albums = "<lfm status=\"ok\"><topalbums><album rank=\"1\"><name>" + album.toUtf8()
            + "</name><mbid>" + id.toUtf8() + "</mbid><artist><name>" + artist.toUtf8()
            + "</name><mbid>x-x-x-x</mbid></artist></album></topalbums></lfm>";
        HttpRoute service = artistTracksService();
        HttpRoute withAlbum;
        // Replaces only the album list and passes other methods on to the usual service. Both
        // captures are copies because the server keeps the handler beyond this statement.
        withAlbum.handler = [albums, service](const TestSupport::HttpRequest& request) {
            return request.query().contains("artist.gettopalbums") ? HttpRoute::text(albums, "text/xml")
                                                                   : service.handler(request);
        };
        m_server.route("/2.0/", withAlbum);
        const auto restore = qScopeGuard([this] { m_server.route("/2.0/", artistTracksService()); });
        TestSupport::ModalBoxHelper boxes;
        TreeArtistTracksFrame pane(nullptr, 1);
        pane.searchArtist(artist, true);
        QTRY_COMPARE(pane.albumsView()->albumFlow()->slideCount(), 1);
        QTRY_VERIFY(!pane.isDownloading());
        // The search has ended by now, so the log holds only what the click on the album asks for.
        m_server.clearRequests();

        pane.slot_albumClicked(0);
        QCOMPARE(requestsWith(m_server, "album.getinfo"), 1);
        QUrlQuery query;
        for (const TestSupport::HttpRequest& request : m_server.requests()) {
            if (request.query().contains("album.getinfo"))
                query.setQuery(QString::fromUtf8(request.query()));
        }
        // Each field is split at its first "=": "artist=A-ha" gives the name "artist" and the
        // value "A-ha". Values are compared decoded, since spaces do not travel as they are in a
        // query.
        for (const QString& field : fields)
            QCOMPARE(query.queryItemValue(field.section('=', 0, 0), QUrl::FullyDecoded), field.section('=', 1));
        // The id is sent exactly when the album has one; an empty mbid parameter would count as a
        // failure too.
        QCOMPARE(query.hasQueryItem("mbid"), !id.isEmpty());
    }

    // A similar artist keeps the list it came from.
    void aTagListsArtistsToExploreAndTheirListStays()
    {
        TreeArtistTracksFrame pane(nullptr, 1);
        pane.slot_tagSearch("french");
        AlbumsView* view = pane.albumsView();
        QCOMPARE(similarArtistRows(view), (QStringList{"Daft Punk", "Justice"}));
        QCOMPARE(pane.tagSearch()->lineEdit()->text(), QString("french"));
        // Item 1 is Justice. The server offers Kavinsky as similar to Justice, so the unchanged
        // list at the end shows that the answer for the new artist did not replace the tag's
        // artists.
        pane.slot_similarTrackActivated(view->similarList()->item(1));
        QCOMPARE(pane.currentArtist(), QString("Justice"));
        QTRY_VERIFY(!pane.isDownloading());
        QCOMPARE(similarArtistRows(view), (QStringList{"Daft Punk", "Justice"}));
    }

    // Choosing a suggestion searches its tag as Return does.
    void theTagBoxSuggestsLastFmTags()
    {
        TreeArtistTracksFrame pane(nullptr, 1);
        pane.resize(500, 400);
        pane.show();
        // The typed keys go to the line edit that has the focus, and the suggestions belong to it,
        // so the pane is made the active window first.
        QApplication::setActiveWindow(&pane);
        QT_EXT::LineEditFilter* box = pane.tagSearch();
        box->lineEdit()->setFocus();
        QTest::keyClicks(box->lineEdit(), "jaz");
        QListWidget* popup = box->completer()->popup();
        // The suggestions need an answer from the server after the typing, hence the wait of up to
        // 5 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(popup->isVisible(), 5000);
        QCOMPARE(requestsWith(m_server, "method=tag.search&tag=jaz&limit=10&api_key=key"), 1);
        QCOMPARE(popup->count(), 2);
        QCOMPARE(popup->item(0)->text(), QString("jazz"));
        QCOMPARE(popup->item(1)->text(), QString("french"));
        // The first Down reaches "jazz" and the second "french", which Return then takes over into
        // the box and searches.
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
        QCOMPARE(box->lineEdit()->text(), QString("french"));
        QTRY_COMPARE(similarArtistRows(pane.albumsView()), (QStringList{"Daft Punk", "Justice"}));
        QCOMPARE(requestsWith(m_server, "tag.gettopartists"), 1);
    }

    void backspaceSwitchesPagesOnlyAfterASearch()
    {
        TreeArtistTracksFrame pane(nullptr, 1);
        // Before a search Backspace leaves the page as it is, so the top tracks stay current.
        QTest::keyClick(&pane, Qt::Key_Backspace);
        QCOMPARE(pane.albumsView()->currentTracks(), pane.albumsView()->topTracks());
        pane.searchArtist("Air", true);
        QTRY_VERIFY(!pane.isDownloading());
        QTest::keyClick(&pane, Qt::Key_Backspace);
        QCOMPARE(pane.albumsView()->currentTracks(), pane.albumsView()->playlistTracks());
        QCOMPARE(pane.albumsView()->currentPage()->headerText(), QString("Playlist"));
        // The key press returns with the radio already loaded. Its answer holds the song under two
        // ids, S1 and S2, but equal texts give one row.
        QCOMPARE(artistTrackRows(pane.albumsView()->playlistTracks()), QStringList{"Moby - Porcelain"});
        QTest::keyClick(&pane, Qt::Key_Backspace);
        QCOMPARE(pane.albumsView()->currentTracks(), pane.albumsView()->topTracks());
    }

    // Rows: the row activated, a title put in its place ("" keeps it) and
    // the song the window is asked to play.
    void activatingATrackPlaysItWithoutItsBracketedAddition_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("played");
        QTest::newRow("a bracketed addition") << 0 << "" << "Air - Sexy Boy";
        QTest::newRow("no bracket") << 1 << "" << "Air - Kelly Watch the Stars";
        // "(Intro)" begins with the bracket, so cutting there would leave no title at all. Such a
        // title is played whole.
        QTest::newRow("a title that begins with one") << 1 << "(Intro)" << "Air - (Intro)";
    }

    void activatingATrackPlaysItWithoutItsBracketedAddition()
    {
        QFETCH(int, row);
        QFETCH(QString, title);
        QFETCH(QString, played);
        RecordingWindow window;
        TreeArtistTracksFrame pane(nullptr, 1);
        pane.searchArtist("Air", true);
        QTRY_VERIFY(!pane.isDownloading());
        TreeArtistTracks* list = pane.albumsView()->topTracks();
        if (!title.isEmpty())
            list->trackAt(row)->SetTitle(title);
        list->slot_Activated(list->model()->index(row, 0));
        QCOMPARE(window.calls, QStringList{"playSong " + played + " 0"});
    }

    // Choosing an album while the artist radio is on its way cancels that
    // request instead of asking for the album's tracks.
    void anAlbumChosenWhileARequestRunsCancelsItInstead()
    {
        HttpRoute slowRadio = HttpRoute::text(kArtistRadio, "text/xml");
        // The answer has more than 200 bytes, so at one byte every half second it would take over
        // 100 seconds. The request is therefore still running when the album is chosen.
        slowRadio.pieceSize = 1;
        slowRadio.pieceDelayMs = 500;
        m_server.route("/api/v4/playlist/static", slowRadio);
        const auto restore = qScopeGuard(
            [this] { m_server.route("/api/v4/playlist/static", HttpRoute::text(kArtistRadio, "text/xml")); });
        TestSupport::ModalBoxHelper boxes;
        TreeArtistTracksFrame pane(nullptr, 1);
        pane.searchArtist("Air", true);
        QTRY_COMPARE(pane.albumsView()->albumFlow()->slideCount(), 2);
        QTRY_VERIFY(!pane.isDownloading());
        m_server.clearRequests();
        bool whileDownloading = false;
        // The key press below does not return until the radio request has ended, so the click is
        // queued beforehand. The timer fires in the event loop that runs during that wait, while
        // the two locals it refers to still exist.
        QTimer::singleShot(0, &pane, [&pane, &whileDownloading] {
            whileDownloading = pane.isDownloading();
            pane.slot_albumClicked(1);
        });
        // The artist radio is waited for; the album is chosen meanwhile.
        QTest::keyClick(&pane, Qt::Key_Backspace);
        QVERIFY(whileDownloading);
        QVERIFY(!pane.isDownloading());
        QCOMPARE(requestsWith(m_server, "album.getinfo"), 0);
        // The cancelled answer must not leave part of its songs behind, so the playlist page stays
        // empty.
        QCOMPARE(artistTrackRows(pane.albumsView()->playlistTracks()), QStringList());
    }

    // In the window: equal texts give one playlist entry, and the ticks go.
    void theWindowShowsThePaneAndTakesItsTracksIntoThePlaylist()
    {
        Saffrel window;
        setMainWindow(&window);
        WindowTesting::openPanes(window);
        auto* pane = qobject_cast<TreeArtistTracksFrame*>(window.tabsFrame->paneByType(TreeTabsFrame::MusicPane));
        QVERIFY(pane);
        // Selecting the pane in the window is what initialises it, as the next check shows.
        window.slot_treeTabsFrameSelectionChanged(TreeTabsFrame::MusicPane, false);
        QVERIFY(pane->isInitialized());
        pane->searchArtist("Air", true);
        QTRY_VERIFY(!pane->isDownloading());
        TreeArtistTracks* list = pane->albumsView()->topTracks();
        // Row 1 is "Air - Kelly Watch the Stars", so "Add checked" has to put this one song into
        // the playlist and then bring the Playlist pane to the front.
        list->trackAt(1)->SetChecked(true);
        TestSupport::PopupMenuHelper menu;
        QVERIFY(menu.run([&] { pane->optionsButton()->click(); }, "Add checked to playlist"));
        QCOMPARE(menu.texts(), (QStringList{"Add checked to playlist", "Add all to playlist", "Configure tags",
                                            "Clear tags"}));
        auto* playlist = qobject_cast<TreeArtistPlaylistFrame*>(window.playlistPane());
        QCOMPARE(playlist->tracks().size(), 1);
        QCOMPARE(playlist->tracks().first()->GetArtistTitle(false), QString("Air - Kelly Watch the Stars"));
        QCOMPARE(window.tabsFrame->currentPaneType(), int(TreeTabsFrame::PlaylistPane));
        QVERIFY(list->checkedTracks().isEmpty());
        QVERIFY(menu.run([&] { pane->optionsButton()->click(); }, "Add all to playlist"));
        // Two entries, not three: "Add all" hands over both songs, but Kelly Watch the Stars is
        // already listed and unplayed, so only Sexy Boy is new.
        QCOMPARE(playlist->tracks().size(), 2);
        // The pane's refresh goes to the window, which shows the pane again.
        emit pane->signal_RefreshClicked();
        QCOMPARE(window.tabsFrame->currentPaneType(), int(TreeTabsFrame::MusicPane));
    }

private:
    // Started once for the class and used by its tests in turn, so a route changed by one test
    // stays changed for the next unless it is put back.
    TestSupport::LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestTreeArtistTracksFrame)
#include "test_treeartisttracksframe.moc"
