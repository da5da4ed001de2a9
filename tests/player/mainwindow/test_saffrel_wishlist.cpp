/*
 * Drives real Saffrel windows against a local HTTP server and checks that a bookmark reaches the
 * window's own maps, the application database and the bookmark service alike. The server's address
 * has to be in the settings file before the first window is made, so initTestCase() writes it;
 * init() then signs in with a new account, clears the wish lists and empties the request log. The
 * cases act on the window and read the result back from the database and from the server's log,
 * where requests of another account are left out. Requests can arrive after the call that caused
 * them has returned, so expected ones are awaited.
 */
#include "bassqt/trackinfo.h"
#include "player/playback/appstream.h"
#include "player/storage/appdatabase.h"
#include "player/storage/appsettings.h"
#include "player/storage/video.h"
#include "tests/player/mainwindow/companionprograms.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/storage/databasetest.h"
#include "tests/support/companionserver.h"
#include "tests/support/filecontents.h"
#include "tests/support/hostiledatabase.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/logcapture.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QSettings>
#include <QStatusBar>
#include <QTcpSocket>
#include <QThread>
#include <QUrlQuery>

using namespace WindowTesting;
using TestSupport::CompanionServer;
using TestSupport::HostileDatabase;
using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;
using TestSupport::ModalBoxHelper;

namespace {

// The look-up's answer. Its title differs from the titles in the JSON records below, so a stored
// title tells whether the look-up or the record supplied it.
const QByteArray kOembed = "<oembed><title>Blue in Green</title>"
                           "<thumbnail_url>http://img.test/v1.jpg</thumbnail_url></oembed>";

// Reads from the database and not from a window's map, so a comparison shows what was really
// stored. The result is keyed by video id.
AppDatabase::VideoMap storedVideos()
{
    AppDatabase::VideoMap videos;
    AppDatabase::instance().wishListVideos(videos);
    return videos;
}

// Joins the two parts into one text, "Miles Davis" and "So What" giving "Miles Davis - So What". A
// track filled this way has an id, the key of songBookmarks(); setting the artist alone gives
// none, which aSongWithoutIdIsNotBookmarked() uses.
BASS::TrackInfo wishedSong(const QString& artist, const QString& title)
{
    BASS::TrackInfo track;
    track.SetArtistTitle(artist + QStringLiteral(" - ") + title, false);
    return track;
}

} // namespace

// The wish lists of songs and videos the window keeps: the application
// database, the online bookmark service and the video player's caption.
class TestSaffrelWishList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        useInstalledProgram();
        // The server has to be started before its url(), port included, goes into the settings
        // below.
        QVERIFY(m_site.start());
        m_site.route("/oembed", HttpRoute::text(kOembed, "text/xml"));
        m_site.route("/add_bookmark.php", HttpRoute::text("OK"));
        m_site.route("/remove_bookmark.php", HttpRoute::text("OK"));
        // Read once, at the settings' first use.
        QSettings shared(StorageTest::defaultDataFolder() + "/Ondrel/Velmora.ini", QSettings::IniFormat);
        // Both services point to the same server; the path tells their requests apart, "/oembed"
        // for a look-up and the two scripts for bookmarks.
        shared.setValue("Services/WebSite", m_site.url().toString());
        shared.setValue("Services/YouTube", m_site.url().toString());
        // QSettings may hold changes back for a while, so they are written to the file now, before
        // the program's own settings read it.
        shared.sync();
    }

    // Each case signs in with an account of its own: a bookmark request of
    // an earlier case's window, gone by now, may still reach a busy server.
    void init()
    {
        // The counter is raised before it is used, so the first case gets account 4701 and the
        // second 4702. Qt Test calls init() for every data row as well, so rows have accounts of
        // their own too.
        m_account = QString::number(4700 + ++m_cases);
        StorageTest::settings().setAccount(m_account, QStringLiteral("bob"));
        // The database file's name carries the account, so the account has to be set before the
        // lists are cleared.
        AppDatabase::instance().clearWishLists();
        m_site.clearRequests();
    }

    void cleanup() { StorageTest::settings().setAccount(QString(), QString()); }

    void aVideoAddedTwiceIsStoredOnceAndTheSecondTimeReported()
    {
        // A modal box holds up the call that shows it until it is closed, so the helper is in
        // place before the window can show one.
        ModalBoxHelper boxes;
        Saffrel window;
        window.addVideoToWishList(QStringLiteral("v1"));
        window.addVideoToWishList(QStringLiteral("v1"));
        QCOMPARE(boxes.texts(), QStringList({"Video already exists in your wish list"}));
        const AppDatabase::VideoMap stored = storedVideos();
        QCOMPARE(QStringList(stored.keys()), QStringList({"v1"}));
        QCOMPARE(stored.value("v1")->title(), QStringLiteral("Blue in Green"));
        QCOMPARE(stored.value("v1")->thumbnail(), QStringLiteral("http://img.test/v1.jpg"));
        // Two additions but one look-up: the second is recognised as a duplicate before the
        // service is asked again.
        QCOMPARE(queriesTo("/oembed").size(), 1);
    }

    // The Bookmarks pane was never opened: the database and the service
    // get the video, the video player its new caption, and the window's
    // map holds it for the pane's first showing.
    void aBookmarkedVideoGoesToDatabaseServiceAndVideoPlayer()
    {
        const QString folder = StorageTest::installedProgramFolder();
        CompanionPrograms::installArgumentWriter(folder, QStringLiteral("corvane"));
        CompanionServer videoPlayer(QStringLiteral("Corvane"));
        Saffrel window;
        // This command is the first message the companion gets and the caption is the second,
        // which is why two are awaited below.
        QVERIFY(window.sendPlayerCommand(3, QStringLiteral("x"), true));
        window.addVideoToWishList(QStringLiteral("v7"));
        QVERIFY(AppDatabase::instance().isVideoInWishList(QStringLiteral("v7")));
        QTRY_COMPARE(queriesTo("/add_bookmark.php").size(), 1);
        const QUrlQuery added = queriesTo("/add_bookmark.php").first();
        QCOMPARE(added.queryItemValue("trackid"), QStringLiteral("v7"));
        // The service tells the kinds apart by this parameter: 1 for a video, 0 for a song, as
        // aSongIsBookmarkedOnce() checks.
        QCOMPARE(added.queryItemValue("type"), QStringLiteral("1"));
        QVERIFY(videoPlayer.waitForMessages(2));
        // A message is a number and a text joined by "|". The caption names what the command would
        // do next, so it offers removal once the video is bookmarked.
        QCOMPARE(videoPlayer.messages().last(), QStringLiteral("11|Remove from bookmarks"));
        QCOMPARE(window.videoBookmarks().keys(), QStringList{"v7"});
        QFile::remove(QDir(folder).filePath(QStringLiteral("corvane")));
    }

    void aLookUpWithoutInformationAddsNothing_data()
    {
        // In both rows exactly one box is expected; failed tells which. With false it must be the
        // window's own "No video information found", with true some other text.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("failed");
        QTest::newRow("empty answer: said so") << 200 << false;
        // The download dialog has told why; nothing more is said.
        QTest::newRow("failed request") << 500 << true;
    }

    void aLookUpWithoutInformationAddsNothing()
    {
        QFETCH(int, status);
        QFETCH(bool, failed);
        HttpRoute empty = HttpRoute::withStatus(status);
        // Without a body even the row with status 200 has no title or thumbnail to offer.
        empty.body.clear();
        m_site.route("/oembed", empty);
        ModalBoxHelper boxes;
        Saffrel window;
        window.addVideoToWishList(QStringLiteral("v2"));
        // Routes outlive the case, so the normal answer is put back before the checks, where a
        // failure would leave the function early.
        m_site.route("/oembed", HttpRoute::text(kOembed, "text/xml"));
        QCOMPARE(boxes.texts().size(), 1);
        // Compares two booleans: for status 200 the text equals the message, so the left side is
        // false like failed; for status 500 the text differs and both are true.
        QCOMPARE(boxes.texts().first() != QLatin1String("No video information found"), failed);
        QVERIFY(storedVideos().isEmpty());
        QVERIFY(queriesTo("/add_bookmark.php").isEmpty());
    }

    void removingAVideo_data()
    {
        // The case bookmarks v3 and then removes id. The column left holds the ids still stored
        // afterwards, so removing "zz" has to leave v3 alone and say so in a box.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("bookmarked") << "v3" << QStringList() << QStringList();
        QTest::newRow("unknown") << "zz" << QStringList({"v3"}) << QStringList({"Video not found in your wish list"});
    }

    void removingAVideo()
    {
        QFETCH(QString, id);
        QFETCH(QStringList, left);
        QFETCH(QStringList, messages);
        ModalBoxHelper boxes;
        Saffrel window;
        window.addVideoFromJson(QStringLiteral(R"({"id":"v3","title":"So What"})"));
        // The addition of v3 is reported to the service as well; what counts from here on is the
        // removal.
        m_site.clearRequests();
        window.removeVideoFromWishList(id);
        QCOMPARE(boxes.texts(), messages);
        QCOMPARE(QStringList(storedVideos().keys()), left);
        QCOMPARE(window.isVideoInWishList(QStringLiteral("v3")), !left.isEmpty());
        // An empty left means v3 itself was removed, and the service has to hear of it. While no
        // request has come in, value(0) gives an empty query whose trackid is empty, so the macro
        // can go on polling; first() must not be called on an empty list.
        if (left.isEmpty())
            QTRY_COMPARE(queriesTo("/remove_bookmark.php").value(0).queryItemValue("trackid"), id);
    }

    void aVideoFromJsonNeedsAnId()
    {
        ModalBoxHelper boxes;
        Saffrel window;
        window.addVideoFromJson(QStringLiteral(R"({"title":"No id"})"));
        QCOMPARE(boxes.texts(), QStringList({"Video not found"}));
        // The title is stored with its entity decoded, "&amp;" becoming "&". The second record has
        // the same id, so it is refused and the first title stays. Records from JSON bring their
        // own title, hence no look-up at the end.
        window.addVideoFromJson(QStringLiteral(R"({"id":"v4","title":"Freddie &amp; Co"})"));
        window.addVideoFromJson(QStringLiteral(R"({"id":"v4","title":"Again"})"));
        QCOMPARE(boxes.texts().last(), QStringLiteral("Video already exists in your wish list"));
        QCOMPARE(storedVideos().value("v4")->title(), QStringLiteral("Freddie & Co"));
        QCOMPARE(queriesTo("/oembed").size(), 0);
    }

    void aBookmarkedVideosTitleIsStored()
    {
        Saffrel window;
        window.addVideoFromJson(QStringLiteral(R"({"id":"v5","title":"Old"})"));
        // A separate object, not the window's entry: the id v5 is what links it to the bookmark
        // whose title changes.
        Video video;
        video.fromJson(QStringLiteral(R"({"id":"v5","title":"New title"})"));
        window.updateVideoBookmarkTitle(&video);
        QCOMPARE(storedVideos().value("v5")->title(), QStringLiteral("New title"));
    }

    void aSongIsBookmarkedOnce()
    {
        // A busy machine: the server reads late, and a bookmark request of
        // another account's window comes in after this case began.
        occupyServer();
        StorageTest::settings().setAccount(QStringLiteral("earlier"), QStringLiteral("bob"));
        Saffrel earlier;
        earlier.addVideoFromJson(QStringLiteral(R"({"id":"v8","title":"Earlier"})"));
        // The case's own account is set again before the second window is made, so that its
        // requests carry the userid queriesTo() looks for.
        StorageTest::settings().setAccount(m_account, QStringLiteral("bob"));
        // This cannot remove the request for v8, which the server has yet to read while it is
        // busy. It is the account filter in queriesTo() that keeps it out of the count of 1 below.
        m_site.clearRequests();

        Saffrel window;
        const BASS::TrackInfo track = wishedSong(QStringLiteral("Miles Davis"), QStringLiteral("So What"));
        window.addToWishList(track);
        window.addToWishList(track);
        QVERIFY(AppDatabase::instance().isTrackInWishList(track));
        QVERIFY(window.songBookmarks().value(track.GetID())->IsWishList());
        QTRY_COMPARE(queriesTo("/add_bookmark.php").size(), 1);
        QCOMPARE(queriesTo("/add_bookmark.php").first().queryItemValue("type"), QStringLiteral("0"));
        // A second request would arrive a little after the first. The wait gives it time to come
        // in, so that the repeated count means something.
        QTest::qWait(200);
        QCOMPARE(queriesTo("/add_bookmark.php").size(), 1);

        QVERIFY(window.isSongBookmarked(track));
        // Letter case makes no difference to the match, but the title does: the same artist with
        // another title is not bookmarked.
        QVERIFY(window.isSongBookmarked(wishedSong(QStringLiteral("MILES DAVIS"), QStringLiteral("so what"))));
        QVERIFY(!window.isSongBookmarked(wishedSong(QStringLiteral("Miles Davis"), QStringLiteral("Blue in Green"))));
    }

    void aSongWithoutIdIsNotBookmarked()
    {
        Saffrel window;
        BASS::TrackInfo track;
        // With the artist alone the track has no id, and without that there is no key to keep the
        // bookmark under.
        track.SetArtist(QStringLiteral("Nobody"));
        window.addToWishList(track);
        QVERIFY(window.songBookmarks().isEmpty());
        // Nothing was played in this window, so there is no current song to bookmark and the
        // command reports false.
        QVERIFY(!window.bookmarkCurrentTrack());
    }

    // The played song has no id: its bookmark is found by the id its
    // artist and title give, also once the window was made anew.
    void theBookmarkCommandIsOffWhileABookmarkedSongPlaysAlsoAfterARestart_data()
    {
        QTest::addColumn<bool>("fromTray");
        QTest::newRow("window command") << false;
        QTest::newRow("tray command") << true;
    }

    void theBookmarkCommandIsOffWhileABookmarkedSongPlaysAlsoAfterARestart()
    {
        QFETCH(bool, fromTray);
        {
            // The inner scope ends this window before the next one is made, so the second one has
            // to learn of the bookmark from the database.
            Saffrel window;
            QAction* command = fromTray ? window.trayBookmarkAction : window.actionBookmark_Song;
            QVERIFY(command);
            playSong(window, QStringLiteral("Nina"), QStringLiteral("Sinnerman"));
            QVERIFY(command->isEnabled());
            command->trigger();
            // Whichever of the two commands was used, both have to go off, since they stand for
            // the same action.
            QVERIFY(!window.actionBookmark_Song->isEnabled());
            QVERIFY(!window.trayBookmarkAction->isEnabled());
            QCOMPARE(wishListRows(QStringLiteral("Nina - Sinnerman")), 1);
            QTRY_COMPARE(queriesTo("/add_bookmark.php").size(), 1);
            // A disabled QAction ignores trigger(), so the number of rows must stay at 1.
            command->trigger();
            QCOMPARE(wishListRows(QStringLiteral("Nina - Sinnerman")), 1);
        }
        ModalBoxHelper boxes;
        Saffrel window;
        // The new window's map is filled some time after the window is made. Playing the song
        // before that would test it against an empty map.
        QTRY_VERIFY_WITH_TIMEOUT(!window.songBookmarks().isEmpty(), 10000);
        playSong(window, QStringLiteral("Nina"), QStringLiteral("Sinnerman"));
        QVERIFY(!window.actionBookmark_Song->isEnabled());
        // Another song by the same artist has to switch the command on again.
        playSong(window, QStringLiteral("Nina"), QStringLiteral("Feeling Good"));
        QVERIFY(window.actionBookmark_Song->isEnabled());
        // Both windows' requests are counted here. Reading stored bookmarks back must not report
        // them to the service anew, so the one from the first window remains the only one.
        QCOMPARE(queriesTo("/add_bookmark.php").size(), 1);
    }

    // The Bookmarks pane's video commands: added after a look-up, replaced
    // with its new fields (online too), removed.
    void theVideoSlotsAddReplaceAndRemove()
    {
        ModalBoxHelper boxes;
        Saffrel window;
        Video video;
        video.fromJson(QStringLiteral(R"({"id":"v9","title":"Old title"})"));
        // The slot looks the video up by its id, so the title stored is the one from kOembed and
        // not the record's "Old title".
        window.slot_addToWishList(&video);
        QCOMPARE(storedVideos().value("v9")->title(), QStringLiteral("Blue in Green"));
        QTRY_COMPARE(queriesTo("/add_bookmark.php").size(), 1);

        video.setTitle(QStringLiteral("New title"));
        // Here the record's own title is stored. For the service a replacement is a removal and a
        // new addition, which makes two additions and one removal in all.
        window.slot_updateWishList(&video);
        QCOMPARE(storedVideos().value("v9")->title(), QStringLiteral("New title"));
        QTRY_COMPARE(queriesTo("/add_bookmark.php").size(), 2);
        QCOMPARE(queriesTo("/add_bookmark.php").last().queryItemValue("trackid"), QStringLiteral("v9"));
        QTRY_COMPARE(queriesTo("/remove_bookmark.php").size(), 1);

        window.slot_removeFromWishList(&video);
        QVERIFY(storedVideos().isEmpty());
        // The cast picks the overload, as a bare nullptr would fit the one for songs just as well.
        // A null record leaves the list as it is.
        window.slot_updateWishList(static_cast<const Video*>(nullptr));
        QVERIFY(storedVideos().isEmpty());
        QVERIFY(boxes.texts().isEmpty());
    }

    // The record handed in may be the window's own entry, which the
    // replacement takes out of its map first.
    // A bookmarks file that is not the program's, found at the start (an
    // endless view where a table should be): kept aside with one message,
    // the start reads a fresh copy of the shipped file, and a bookmark made
    // then is kept.
    void aBookmarksFileNotOursIsKeptAsideAtTheStart()
    {
        // An account not used so far: 4701, for example, gives 47010. init() has already worked
        // with the database of m_account, while this file has to be in place before its account's
        // database is first used.
        const QString account = m_account + QStringLiteral("0");
        StorageTest::settings().setAccount(account, QStringLiteral("bob"));
        const QString path = StorageTest::settings().databaseFilePath(account + QStringLiteral("_Application.sqlite"));
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QVERIFY(HostileDatabase::write(path, HostileDatabase::EndlessBookmarkedTracks,
                                       QStringLiteral(VELMORA_DATABASE_TEMPLATES "/Application.sqlite")));
        // Taken before the window starts, so that the file kept aside can be compared byte for
        // byte: it may get a new name but no new content.
        const QByteArray before = TestSupport::fileContents(path);
        ModalBoxHelper boxes;
        Saffrel window;
        // The message may come after the constructor has returned, so it is awaited, for up to 20
        // seconds.
        QVERIFY(boxes.waitForBoxes(1, 20000));
        QVERIFY2(boxes.texts().first().contains(QStringLiteral("_damaged")), qPrintable(boxes.texts().first()));
        // "47010_Application.sqlite" is expected to be kept as "47010_Application_damaged.sqlite"
        // in the same folder.
        QString kept = path;
        kept.replace(QStringLiteral(".sqlite"), QStringLiteral("_damaged.sqlite"));
        QCOMPARE(TestSupport::fileContents(kept), before);
        const BASS::TrackInfo track = wishedSong(QStringLiteral("Nina"), QStringLiteral("Sinnerman"));
        window.addToWishList(track);
        QVERIFY(AppDatabase::instance().isTrackInWishList(track));
        QCOMPARE(window.songBookmarks().size(), 1);
        // Still the one box from the start: adding to the fresh file brings no further message.
        QCOMPARE(boxes.texts().size(), 1);
    }

    void replacingAVideoWithTheWindowsOwnEntryKeepsIt()
    {
        ModalBoxHelper boxes;
        Video video;
        video.fromJson(QStringLiteral(R"({"id":"v9","title":"Kept title"})"));
        // Stored before the window exists, so the window meets it like a bookmark from an earlier
        // run.
        AppDatabase::instance().addWishListVideo(video);
        Saffrel window;
        QVERIFY(window.isVideoInWishList(QStringLiteral("v9")));
        // The first answer comes from the file; the map is read on a worker.
        QTRY_VERIFY(window.videoBookmarks().contains(QStringLiteral("v9")));
        // A borrowed pointer that does not keep the record alive. The slot is about to take this
        // very record out of the map, so it must have what it needs from it before the entry goes.
        const Video* own = window.videoBookmarks().value(QStringLiteral("v9")).data();
        QVERIFY(own);
        window.slot_updateWishList(own);
        QCOMPARE(storedVideos().value("v9")->title(), QStringLiteral("Kept title"));
        QVERIFY(boxes.texts().isEmpty());
    }

    // Ids come from the video player and web pages; one that could name a
    // file outside the video folder is never looked up or stored.
    void aVideoIdThatNamesAPathIsRefused()
    {
        ModalBoxHelper boxes;
        Saffrel window;
        window.addVideoToWishList(QStringLiteral("../x"));
        window.addVideoFromJson(QStringLiteral(R"({"id":"a/b","title":"T"})"));
        // Two refused ids but one message, so one of the two calls refuses without a box.
        QCOMPARE(boxes.texts(), QStringList({"Video not found"}));
        QVERIFY(storedVideos().isEmpty());
        QVERIFY(queriesTo("/oembed").isEmpty());
    }

    // A song taken off the list is not reported to the service, unlike a removed video. Replacing
    // a song does send a removal, as updatingASongBookmarkStoresItAgainUnderItsId() shows.
    void removingASongBookmarkIsLocal()
    {
        Saffrel window;
        const BASS::TrackInfo track = wishedSong(QStringLiteral("Chet Baker"), QStringLiteral("Alone Together"));
        window.addToWishList(track);
        QTRY_COMPARE(queriesTo("/add_bookmark.php").size(), 1);
        const BASS::TrackInfo other = wishedSong(QStringLiteral("Chet Baker"), QStringLiteral("Not Bookmarked"));
        // A song that was never bookmarked is passed over, and the one entry stays.
        window.slot_removeFromWishList(&other);
        QCOMPARE(window.songBookmarks().size(), 1);

        window.slot_removeFromWishList(&track);
        QVERIFY(window.songBookmarks().isEmpty());
        QCOMPARE(wishListRows(QStringLiteral("Chet Baker - Alone Together")), 0);
        // A check made at once would pass even with a request still on its way, so there is a
        // short wait first.
        QTest::qWait(200);
        QVERIFY(queriesTo("/remove_bookmark.php").isEmpty());
    }

    // A song heard again carries an id of its own: its text finds the
    // bookmark, before and after the bookmarks change.
    void aSongIsFoundByItsTextAsTheBookmarksChange()
    {
        Saffrel window;
        BASS::TrackInfo heard;
        // This id belongs to no bookmark and the letter case differs from the bookmark's, so
        // artist and title are all that can make the match.
        heard.SetID(QStringLiteral("heard-id"));
        heard.SetArtist(QStringLiteral("CHET BAKER"));
        heard.SetTitle(QStringLiteral("alone together"));
        // Asked once before the bookmark exists, so that an answer remembered from this call would
        // show up as wrong after the addition, and again after the removal.
        QVERIFY(!window.isSongBookmarked(heard));
        const BASS::TrackInfo track = wishedSong(QStringLiteral("Chet Baker"), QStringLiteral("Alone Together"));
        window.addToWishList(track);
        QVERIFY(window.isSongBookmarked(heard));
        window.slot_removeFromWishList(&track);
        QVERIFY(!window.isSongBookmarked(heard));
    }

    void updatingASongBookmarkStoresItAgainUnderItsId()
    {
        Saffrel window;
        BASS::TrackInfo track = wishedSong(QStringLiteral("Bill Evans"), QStringLiteral("Peace Piece"));
        window.addToWishList(track);
        // The genre has no part in the id, so the replaced record is found below under the same
        // key.
        track.SetGenre(QStringLiteral("Jazz"));
        window.slot_updateWishList(&track);
        QCOMPARE(wishListRows(QStringLiteral("Bill Evans - Peace Piece")), 1);
        QCOMPARE(window.songBookmarks().size(), 1);
        QCOMPARE(window.songBookmarks().value(track.GetID())->GetGenre(), QStringLiteral("Jazz"));
        QVERIFY(window.songBookmarks().value(track.GetID())->IsWishList());
        QTRY_COMPARE(queriesTo("/add_bookmark.php").size(), 2);
        // The original addition and the replacement's make two, the replacement's removal one. The
        // removal is not waited for, so it has to be in by the time the second addition is.
        QCOMPARE(queriesTo("/remove_bookmark.php").size(), 1);
        window.slot_updateWishList(static_cast<const BASS::TrackInfo*>(nullptr));
        QCOMPARE(wishListRows(QStringLiteral("Bill Evans - Peace Piece")), 1);
    }

    // The bookmarks stay here; the service's failure is said once a run in
    // the status bar and the log, not in a box per bookmark (a replaced
    // bookmark is two requests).
    void theBookmarkServicesFailureIsSaidOnceInTheStatusBar()
    {
        m_site.route("/add_bookmark.php", HttpRoute::withStatus(500));
        m_site.route("/remove_bookmark.php", HttpRoute::withStatus(500));
        ModalBoxHelper boxes;
        TestSupport::LogCapture log;
        Saffrel window;
        QStringList said;
        // Other texts pass through the status bar too, so only those naming the bookmark service
        // are collected. Listening to the signal catches a message even if another soon takes its
        // place.
        connect(window.statusBar, &QStatusBar::messageChanged, this, [&said](const QString& text) {
            if (text.contains(QLatin1String("bookmark service")))
                said << text;
        });
        BASS::TrackInfo first = wishedSong(QStringLiteral("Art Pepper"), QStringLiteral("Straight Life"));
        window.addToWishList(first);
        window.addToWishList(wishedSong(QStringLiteral("Hank Mobley"), QStringLiteral("Soul Station")));
        first.SetGenre(QStringLiteral("Jazz"));
        window.slot_updateWishList(&first);
        // Four failing requests: an addition for each of the two songs, then the removal and the
        // addition of the replacement. All have to be in before a single message proves anything.
        QTRY_COMPARE(queriesTo("/add_bookmark.php").size() + queriesTo("/remove_bookmark.php").size(), 4);
        QTRY_COMPARE(said.size(), 1);
        QVERIFY2(said.first().startsWith(QLatin1String("Bookmarks are kept on this computer")), qPrintable(said.first()));
        QVERIFY2(said.first().contains(QLatin1String("Failed - ")), qPrintable(said.first()));
        QCOMPARE(log.linesStartingWith(QStringLiteral("Bookmarks are kept")).size(), 1);
        QVERIFY(boxes.texts().isEmpty());
        QCOMPARE(window.songBookmarks().size(), 2);
        QCOMPARE(wishListRows(QStringLiteral("Art Pepper - Straight Life")), 1);
        // Later cases need a working service again, as the routes stay with the server.
        m_site.route("/add_bookmark.php", HttpRoute::text("OK"));
        m_site.route("/remove_bookmark.php", HttpRoute::text("OK"));
    }

private:
    // The current stream announces the song.
    static void playSong(Saffrel& window, const QString& artist, const QString& title)
    {
        // The first call for a window makes its stream; later calls change the song on that same
        // stream, as a station does when it moves on. showTrackInfo() then has the window look at
        // the song anew, which switches the bookmark commands.
        AppStream* stream = window.currentStream();
        if (!stream) {
            stream = window.streamManager().createStream(QStringLiteral("http://127.0.0.1:9/song"));
            window.streamManager().setCurrentStream(stream);
        }
        stream->GetSong().SetArtist(artist);
        stream->GetSong().SetTitle(title);
        window.showTrackInfo(stream);
    }

    // Counts rows in the database file itself. A song stored twice shows up as 2 here, while a map
    // keyed by id would hide it. Without a result, value(0) is empty and the count is 0.
    static int wishListRows(const QString& name)
    {
        return DatabaseTest::column(AppDatabase::instance().filePath(),
                                    QStringLiteral("select count(*) from WishListTracks where TrackName=?"), {name})
            .value(0)
            .toInt();
    }

    // The bookmark service's requests of this case's account to one
    // script, with their parameters; requests without account are all taken.
    QList<QUrlQuery> queriesTo(const QByteArray& path) const
    {
        QList<QUrlQuery> queries;
        const QList<TestSupport::HttpRequest> requests = m_site.requests();
        for (const TestSupport::HttpRequest& request : requests) {
            const QUrlQuery query(QString::fromLatin1(request.query()));
            // With m_account at 4702, a request with userid=4701 is skipped, and one with no
            // userid at all is taken.
            const QString account = query.queryItemValue(QStringLiteral("userid"));
            if (request.path() == path && (account.isEmpty() || account == m_account))
                queries << query;
        }
        return queries;
    }

    // The server's thread answers a request for a second before it reads
    // the next ones.
    void occupyServer()
    {
        HttpRoute slow;
        slow.handler = [](const TestSupport::HttpRequest&) {
            QThread::sleep(1);
            return HttpRoute::text("OK");
        };
        m_site.route("/busy", slow);
        // Drops a connection that may be left from an earlier call, so that the socket can connect
        // again.
        m_occupier.abort();
        m_occupier.connectToHost(QHostAddress::LocalHost, quint16(m_site.url().port()));
        QVERIFY(m_occupier.waitForConnected(5000));
        // The request is written by hand and its answer is not read: all it has to do is keep the
        // server busy.
        m_occupier.write("GET /busy HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        // Returns once the server has taken up "/busy", so requests sent after this call have to
        // wait behind it.
        QTRY_VERIFY(!m_site.requests().isEmpty() && m_site.lastRequest().path() == "/busy");
    }

    LocalHttpServer m_site;
    // A member and not a local of occupyServer(), because destroying the socket would close the
    // connection when the helper returns.
    QTcpSocket m_occupier;
    QString m_account;
    int m_cases = 0;
};

VELMORA_TEST_MAIN(TestSaffrelWishList)
#include "test_saffrel_wishlist.moc"
