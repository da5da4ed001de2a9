/*
 * Plays songs by name through the main window, with the track-file search, the video feed and the
 * song file all served by one local web server. A test sets the search reply, asks the window for
 * a song, wish list or playlist entry, and then checks the stream that results, the requests the
 * server logged and the marks left on the entry. The service addresses are set in initTestCase,
 * before a window is built. The default search reply and an empty request log come back before
 * each test, so a test may replace the route without restoring it.
 */
#include "bassqt/station.h"
#include "bassqt/trackinfo.h"
#include "player/mainwindow/saffrel.h"
#include "player/panes/treeartistplaylistframe.h"
#include "player/panes/treeartisttracks.h"
#include "player/panes/treetabsframe.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/companionprograms.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/panes/wishlisttesting.h"
#include "tests/support/companionserver.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"

#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <memory>

using namespace PlayingTesting;
using TestSupport::CompanionServer;
using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;
using TestSupport::MediaFixtures;

namespace {

const QByteArray kFile = "/files/song.mp3";

// Takes ready JSON objects separated by commas. An empty argument gives an empty response array,
// which is a valid answer with no hits rather than a failed request.
QByteArray searchReply(const QByteArray& files)
{
    return "{\"response\":[" + files + "]}";
}

// The ampersand after the id is written as an entity because the link stands inside an XML
// attribute. The id is what lies between v= and that ampersand, and the permission decides whether
// the entry may be embedded.
QByteArray feedEntry(const QByteArray& id, const QByteArray& permission)
{
    return "<entry><link rel='alternate' type='text/html' href='http://site.test/watch?v=" + id
           + "&amp;feature=youtube_gdata'/><yt:accessControl action='embed' permission='" + permission
           + "'/></entry>";
}

// The yt prefix used by the entries is declared here on the root element; without it the
// accessControl elements would have an unbound prefix.
QByteArray feed(const QByteArray& entries)
{
    return "<?xml version='1.0'?><feed xmlns='http://www.w3.org/2005/Atom' "
           "xmlns:yt='http://gdata.youtube.com/schemas/2007'>" + entries + "</feed>";
}

} // namespace

// Songs played as one-track stations from the file the track-file search
// finds, the wish list as a track list, and the entries of a playlist.
class TestSaffrelTracks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Comes first because the settings path and the program folder used further down are asked
        // for afterwards.
        WindowTesting::useInstalledProgram();
        QVERIFY(openAudioLibrary());
        QVERIFY(m_web.start());
        m_web.route(kFile, HttpRoute::text(MediaFixtures::contents(MediaFixtures::Mp3), "audio/mpeg"));
        LastFMTracks::setTrackSearchService(m_web.url().toString(), {QStringLiteral("1:2:secret")});
        QSettings shared(StorageTest::defaultDataFolder() + "/Ondrel/Velmora.ini", QSettings::IniFormat);
        shared.setValue("Services/VideoFeed", m_web.url().toString());
        // Writes the value to disk now instead of leaving it to the destructor or the event loop,
        // so it is in the file before the first window exists.
        shared.sync();
        m_folder = StorageTest::installedProgramFolder();
    }
    void cleanupTestCase() { BASS::CBass::Free(); }

    void init()
    {
        WishListTesting::forgetKeptPlaylist();
        // Tests read the first logged request by index, so the log must not begin with one from an
        // earlier test.
        m_web.clearRequests();
        // The first hit is for another song and has a useless address, the second fits "A - B". A
        // search that simply took the first hit would fail the tests that compare the address.
        m_web.route("/api.php", HttpRoute::text(searchReply("{\"artist\":\"Other\",\"title\":\"Thing\",\"url\":\"x\"},"
                                                            "{\"artist\":\"A\",\"title\":\"B\",\"url\":\"" + fileUrl()
                                                            + "\"}")));
    }

    // The program is installed by the video test only. For the other tests the removal finds no
    // file and just returns false.
    void cleanup() { QFile::remove(QDir(m_folder).filePath(QStringLiteral("corvane"))); }

    void aSongPlaysAsAOneTrackStationOfTheFileFound()
    {
        Saffrel window;
        AppStream* stream = window.playTrack(QStringLiteral("A - B"), false);
        QVERIFY(stream);
        // The stream is returned while it is still connecting, so its state and tags are checked
        // only after this wait.
        QVERIFY(waitForPlaying(stream));
        QVERIFY(stream->isTrack());
        QCOMPARE(stream->GetStation().GetCountry(), QStringLiteral("UK"));
        // A song played on its own gets the artist as the name of its station; a song from a
        // playlist file gets the playlist's name instead.
        QCOMPARE(stream->GetStation().GetName(), QStringLiteral("A"));
        QCOMPARE(stream->GetURL(), QString::fromLatin1(fileUrl()));
        QCOMPARE(stream->GetSong().GetArtist(), QStringLiteral("A"));
        QCOMPARE(stream->GetSong().GetTitle(), QStringLiteral("B"));
        window.stopStation(stream, false, false);
    }

    // The file is copied into the event: the list it came from may change.
    void aChosenTrackFilePlaysThroughThePostedEvent()
    {
        Saffrel window;
        auto file = std::make_unique<LastFMTracks::TrackFile>();
        file->artist = QStringLiteral("A");
        file->title = QStringLiteral("B");
        file->url = QString::fromLatin1(fileUrl());
        window.slot_trackFileActivated(file.get());
        file.reset();
        // The slot only posts an event, so there is no track stream until this wait lets the event
        // loop deliver it.
        QTRY_VERIFY(window.streamManager().findTrackStream());
        AppStream* stream = window.streamManager().findTrackStream();
        QVERIFY(waitForPlaying(stream));
        QCOMPARE(stream->GetSong().GetTitle(), QStringLiteral("B"));
        window.stopStation(stream, false, false);
    }

    void withoutAFileNothingPlaysAndTheStatusIsCleared()
    {
        m_web.route("/api.php", HttpRoute::text(searchReply("")));
        Saffrel window;
        // A search without a hit is reported as a null stream, and no station is left behind, as
        // the count of active streams below confirms.
        QVERIFY(!window.playTrack(QStringLiteral("A - B"), false));
        QCOMPARE(window.lblStatus->text(), QString());
        QCOMPARE(window.streamManager().activeCount(true), 0);
    }

    // A song that finds nothing says so: what was looked for, and why.
    void withoutAFileTheStatusBarSaysWhatWasLookedForAndWhy_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QStringList>("accounts");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        const QString here = m_web.url().toString();
        const QStringList account{QStringLiteral("1:2:secret")};
        // A reason ending in a colon and a space is followed by an error text that differs between
        // systems, so the rows give only the fixed part.
        QTest::newRow("nothing found") << here << account << 200
                                       << "The song search (127.0.0.1) found no file of it";
        QTest::newRow("service fails") << here << account << 503
                                       << "The song search (127.0.0.1) could not be reached: ";
        // Nothing is expected to listen on this port, so the connection itself fails and the
        // status column plays no part.
        QTest::newRow("unreachable") << "http://127.0.0.1:9" << account << 200
                                     << "The song search (127.0.0.1) could not be reached: ";
        // The service is reachable here but there is no account to use, and the message
        // accordingly names no host.
        QTest::newRow("no account") << here << QStringList() << 200 << "The song search has no account to ask with";
    }
    void withoutAFileTheStatusBarSaysWhatWasLookedForAndWhy()
    {
        QFETCH(QString, service);
        QFETCH(QStringList, accounts);
        QFETCH(int, status);
        QFETCH(QString, reason);
        m_web.route("/api.php", status == 200 ? HttpRoute::text(searchReply("")) : HttpRoute::withStatus(status));
        LastFMTracks::setTrackSearchService(service, accounts);
        Saffrel window;
        const bool played = window.playTrack(QStringLiteral("Miles Davis - So What"), false);
        // Restored before the first check, because a failing QVERIFY leaves the function at once
        // and later tests would go on with this row's service.
        LastFMTracks::setTrackSearchService(m_web.url().toString(), {QStringLiteral("1:2:secret")});
        QVERIFY(!played);
        const QString said = window.statusBar->currentMessage();
        QVERIFY2(said.startsWith(QStringLiteral("No file found for \"Miles Davis - So What\". ") + reason),
                 qPrintable(said));
        // For a reason that ends in a colon the message must be longer than its fixed part,
        // meaning that an error text really follows. For the other reasons the second condition is
        // already true.
        QVERIFY2(said.size() > QStringLiteral("No file found for \"Miles Davis - So What\". ").size() + reason.size()
                     || !reason.endsWith(QLatin1String(": ")),
                 qPrintable(said));
    }

    void aDiscoveredTrackIsSearchedWithoutItsBracket_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("searched");
        // Cutting "Song (Live)" at the bracket leaves "Song", without the space before it. In
        // "(Intro) Song" the bracket is at position 0 and a cut would leave nothing to search for,
        // so the title stays whole.
        QTest::newRow("cut before the bracket") << "Song (Live)" << "A - Song";
        QTest::newRow("a bracket first stays") << "(Intro) Song" << "A - (Intro) Song";
    }

    void aDiscoveredTrackIsSearchedWithoutItsBracket()
    {
        QFETCH(QString, title);
        QFETCH(QString, searched);
        // Only the query matters here, so the search finds nothing and no stream has to be stopped
        // afterwards.
        m_web.route("/api.php", HttpRoute::text(searchReply("")));
        Saffrel window;
        LastFMTracks::Track track;
        track.name = title;
        track.artist.name = QStringLiteral("A");
        QVERIFY(!window.playDiscoveredTrack(&track));
        // value(0) gives a default request when the log is empty, so a search that was never sent
        // fails the comparison below instead of reading past the list.
        const QUrlQuery query(QString::fromLatin1(m_web.requests().value(0).query()));
        QCOMPARE(query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), searched);
    }

    void theWishListPlaysItsFirstSongAsATrackList()
    {
        Saffrel window;
        // With an empty wish list the call has to do nothing: no stream may be active after it.
        window.playWishList();
        QCOMPARE(window.streamManager().activeCount(true), 0);

        BASS::TrackInfo bookmark;
        // The text is split at the dash into artist and title, which is why the stream's title is
        // expected to be "B" alone.
        bookmark.SetArtistTitle(QStringLiteral("A - B"), false);
        window.addToWishList(bookmark);
        window.playWishList();
        QTRY_VERIFY(window.streamManager().findTrackListStream());
        AppStream* stream = window.streamManager().findTrackListStream();
        QVERIFY(waitForPlaying(stream));
        QCOMPARE(stream->GetSong().GetTitle(), QStringLiteral("B"));
        QCOMPARE(stream->trackList().trackCount(), 1);

        // A track list already open: nothing more.
        m_web.clearRequests();
        window.playWishList();
        // Looking up the song would leave an entry in the log, so an empty log shows that the
        // second call did not start over.
        QVERIFY(m_web.requests().isEmpty());
        window.stopStation(stream, false, false);
    }

    void aPlaylistFileEntryConnectsWithoutASearch()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("local.mp3"));
        QVERIFY(StorageTest::writeFile(path, MediaFixtures::contents(MediaFixtures::Mp3)));
        Saffrel window;
        BASS::TrackInfo entry;
        entry.SetArtistTitle(QStringLiteral("A - B"), false);
        // The file path is what makes the search unnecessary; artist and title alone would send
        // the entry through the web service.
        entry.SetFile(path);
        window.playPlaylistTrack(&entry, true, false);
        AppStream* stream = window.currentStream();
        QVERIFY(stream);
        QVERIFY(stream->isPlaylistTrack());
        // The log was cleared before the test, so this covers the search and the video feed
        // together.
        QVERIFY(m_web.requests().isEmpty());
        window.stopStation(stream, false, false);
    }

    void aPlaylistSongIsFoundAndMarkedHandled()
    {
        Saffrel window;
        BASS::TrackInfo entry;
        entry.SetArtistTitle(QStringLiteral("A - B"), false);
        window.playPlaylistTrack(&entry, true, true);
        AppStream* stream = window.streamManager().findPlaylistTrackStream();
        QVERIFY(stream);
        QVERIFY(stream->playlistTrackFlag());
        // The mark is set on a song as well, not just on videos. It tells the playlist that the
        // entry has been dealt with and can be passed over.
        QVERIFY(entry.HasVideoLink());
        QVERIFY(waitForPlaying(stream));
        window.stopStation(stream, false, false);
    }

    // A song found for the Playlist pane plays under the playlist's name.
    void aPlaylistSongPlaysUnderThePlaylistsName()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Road Trip.txt"));
        QVERIFY(StorageTest::writeFile(path, "A - B\n"));
        Saffrel window;
        setMainWindow(&window);
        WindowTesting::openPanes(window);
        TreeArtistPlaylistFrame* pane = window.playlistFrame();
        QVERIFY(pane);
        // The spy has to exist before loading starts, or a signal sent early would be lost and the
        // wait below would run into its limit.
        QSignalSpy read(pane, &TreeArtistPlaylistFrame::signal_fileRead);
        pane->loadPlaylistFile(path);
        QVERIFY(read.wait(10000));
        // The title is the file name without its folder and extension.
        QCOMPARE(pane->playlistTitle(), QStringLiteral("Road Trip"));
        // Activates the first row through the list's own slot, so the path from the pane to the
        // window is covered as well.
        pane->trackList()->slot_Activated(pane->trackList()->model()->index(0, 0));
        AppStream* stream = window.streamManager().findPlaylistTrackStream();
        QVERIFY(stream);
        QCOMPARE(stream->GetStation().GetName(), QStringLiteral("Road Trip"));
        window.stopStation(stream, false, false);
        // The window is a local of this test. The global pointer has to be cleared before it is
        // destroyed, or it would point to a dead object.
        setMainWindow(nullptr);
    }

    // An entry the search does not find hands over to the next one.
    void anEntryNotFoundPlaysTheNextOne()
    {
        HttpRoute search;
        const QByteArray found = searchReply("{\"artist\":\"A\",\"title\":\"B\",\"url\":\"" + fileUrl() + "\"}");
        // The reply is captured by value because the server calls the handler later, for each
        // request. A query containing "Missing" gets no hits, any other the file.
        search.handler = [found](const TestSupport::HttpRequest& request) {
            return HttpRoute::text(request.query().contains("Missing") ? searchReply("") : found);
        };
        m_web.route("/api.php", search);
        Saffrel window;
        setMainWindow(&window);
        WindowTesting::openPanes(window);
        TreeArtistPlaylistFrame* pane = window.playlistFrame();
        QVERIFY(pane);
        pane->loadTracksFromText(QStringLiteral("Nobody - Missing\nA - B\n"));
        // Only the first row is activated; reaching the second entry is left to the window.
        pane->trackList()->slot_Activated(pane->trackList()->model()->index(0, 0));
        // The stream is there without a wait, so the step to the next entry happens within the
        // activation itself.
        AppStream* stream = window.streamManager().findPlaylistTrackStream();
        QVERIFY(stream);
        QVERIFY(waitForPlaying(stream));
        QCOMPARE(stream->GetURL(), QString::fromLatin1(fileUrl()));
        QCOMPARE(pane->currentTrack(), pane->tracks().at(1).data());
        // The entry that was not found is marked too. Without the mark the search for an unplayed
        // entry would come back to it.
        QVERIFY(pane->tracks().at(0)->HasVideoLink());
        QVERIFY(pane->trackList()->model()->index(0, 0).data(Qt::FontRole).value<QFont>().italic());
        window.stopStation(stream, false, false);
        setMainWindow(nullptr);
    }

    // A video entry plays in the video player: by its id, else by the first
    // embeddable video the feed finds for its text.
    void aPlaylistVideoEntryGoesToTheVideoPlayer_data()
    {
        QTest::addColumn<QString>("videoId");
        QTest::addColumn<QByteArray>("feedReply");
        QTest::addColumn<QStringList>("videoPlayer");
        QTest::addColumn<QString>("infoLine");
        // With an id the feed is not needed, so its reply is empty. In the next row "no1" may not
        // be embedded and is skipped, which leaves "ok2" as the id sent.
        QTest::newRow("with an id") << "ID1" << QByteArray() << QStringList({"3|ID1"}) << "";
        QTest::newRow("the first embeddable feed entry")
            << "" << feed(feedEntry("no1", "denied") + feedEntry("ok2", "allowed")) << QStringList({"3|ok2"}) << "";
        QTest::newRow("no embeddable entry")
            << "" << feed(feedEntry("no1", "denied")) << QStringList() << "Video not found";
    }

    void aPlaylistVideoEntryGoesToTheVideoPlayer()
    {
        QFETCH(QString, videoId);
        QFETCH(QByteArray, feedReply);
        QFETCH(QStringList, videoPlayer);
        QFETCH(QString, infoLine);
        m_web.route("/feeds/api/videos/", HttpRoute::text(feedReply, "application/atom+xml"));
        CompanionPrograms::installArgumentWriter(m_folder, QStringLiteral("corvane"));
        // Has to be listening before the window is asked to play, since the messages checked below
        // are sent to it.
        CompanionServer player(QStringLiteral("Corvane"));
        Saffrel window;
        BASS::TrackInfo entry;
        entry.SetArtistTitle(QStringLiteral("A & B - C (Live)"), true);
        entry.SetVideoID(videoId);
        window.playPlaylistTrack(&entry, true, false);
        // In the row without an embeddable video the expected count is 0, and the comparison that
        // follows then checks that no message came.
        QVERIFY(player.waitForMessages(videoPlayer.size()));
        QCOMPARE(player.messages(), videoPlayer);
        // Holds for each row: an entry whose video was not found counts as handled as well.
        QVERIFY(entry.HasVideoLink());
        if (!infoLine.isEmpty())
            QCOMPARE(window.lblInfo->text(), infoLine);
        // The bracket is cut from "A & B - C (Live)" as for a song search. The ampersand has to
        // travel as %26, because a bare one would end the q parameter after "A ".
        if (videoId.isEmpty())
            QCOMPARE(m_web.requests().value(0).target,
                     QByteArray("/feeds/api/videos/?max-results=5&start-index=1&orderby=relevance&v=2&q=A%20%26%20B%20-%20C"));
    }

private:
    // Used both inside the JSON replies and as the expected stream address, so the two sides
    // cannot drift apart in their encoding.
    QByteArray fileUrl() const { return m_web.url(QString::fromLatin1(kFile)).toEncoded(); }

    LocalHttpServer m_web;
    QString m_folder;
};

VELMORA_TEST_MAIN(TestSaffrelTracks)
#include "test_saffrel_tracks.moc"
