/*
 * Runs TrackAPI against a local HTTP server and checks both sides of the exchange: the exact
 * targets that reach the server, and the songs, videos, error texts and signals that come of its
 * replies. A test sets a route where it needs one, makes its own TrackAPI, starts a request, waits
 * on a QSignalSpy and then compares. The server is shared by all tests. The request log is cleared
 * before each test but the routes stay, so a test that changes a bookmark route has to put the
 * "OK" reply back.
 */
#include "bassqt/trackinfo.h"
#include "player/services/trackapi.h"
#include "player/storage/downloadvideo.h"
#include "player/storage/video.h"
#include "tests/player/services/websitetest.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QSignalSpy>
#include <QUrlQuery>

using TestSupport::HttpRoute;
using namespace WebSiteTest;

namespace {

// The values are chosen to need encoding: the spaces in the artist and title and the colon and
// slashes in the cover address must come out as %20, %3A and %2F in the expected targets.
void track(BASS::TrackInfo& info)
{
    info.SetID(QStringLiteral("T42"));
    info.SetArtistTitle(QStringLiteral("Miles Davis - So What"), false);
    info.SetFile(QStringLiteral("http://covers.test/kob.jpg"));
}

void video(Video& clip)
{
    DownloadVideo record;
    record.id = QStringLiteral("V9");
    record.title = QStringLiteral("Live at Newport");
    record.thumbnail = QStringLiteral("http://thumbs.test/v9.jpg");
    clip.setRecord(record);
}

// "artist - title|unique id|file" per song.
QStringList songLines(const TrackAPI& api)
{
    QStringList lines;
    // A song without a cover file leaves the last part empty, so its line ends in a bar, as in "A
    // - S|9|".
    for (const QSharedPointer<BASS::TrackInfo>& song : api.tracks())
        lines << song->GetArtistTitle(false) + '|' + song->GetUniqueID() + '|' + song->GetFile();
    return lines;
}

// "id|title|thumbnail" per video.
QStringList videoLines(const TrackAPI& api)
{
    QStringList lines;
    for (const QSharedPointer<Video>& clip : api.videos())
        lines << clip->videoId() + '|' + clip->title() + '|' + clip->thumbnail();
    return lines;
}

// Each constant serves as the route to answer and as the target expected in the request. The songs
// are asked for with type 0 and the name passed to downloadTracks, the videos with type 1 and the
// name that init signs in.
const QByteArray kSongList = "/bookmarks.php?format=json&type=0&userid=alice";
const QByteArray kVideoList = "/bookmarks.php?format=json&type=1&userid=bob";

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table whose rows
// are fed to the slot of the same name.
class TestTrackAPI : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before the first test. Both bookmark routes answer "OK" from here on, so a test
    // sets them only when it wants another reply.
    void initTestCase()
    {
        QVERIFY(startWebSite(m_server));
        m_server.route("/add_bookmark.php", HttpRoute::text("OK"));
        m_server.route("/remove_bookmark.php", HttpRoute::text("OK"));
    }

    // Runs before each test and before each row of a table. Signing in again undoes a
    // signOutOfSite of the test before, and clearing the log makes requestCount start at zero. The
    // id 42 appears in the bookmark requests, the name bob in the video list request.
    void init()
    {
        signInToSite(QStringLiteral("42"), QStringLiteral("bob"));
        m_server.clearRequests();
    }

    // Parameter values go out percent-encoded, in a fixed order.
    void eachBookmarkChangeIsOneRequestThatReportsItsId_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QString>("id");
        // The one text "Miles Davis - So What" goes out split at the dash, as artist=Miles%20Davis
        // and song=So%20What.
        QTest::newRow("add song") << "add track"
                                  << QByteArray("/add_bookmark.php?userid=42&trackid=T42&artist=Miles%20Davis"
                                                "&song=So%20What&cover_art=http%3A%2F%2Fcovers.test%2Fkob.jpg&type=0")
                                  << "T42";
        QTest::newRow("remove song") << "remove track"
                                     << QByteArray("/remove_bookmark.php?userid=42&trackid=T42&type=0") << "T42";
        // A video's title travels as the artist. The song parameter is still sent, but empty, and
        // type=1 tells the entry from a song's type=0.
        QTest::newRow("add video") << "add video"
                                   << QByteArray("/add_bookmark.php?userid=42&trackid=V9&artist=Live%20at%20Newport"
                                                 "&song=&cover_art=http%3A%2F%2Fthumbs.test%2Fv9.jpg&type=1")
                                   << "V9";
        QTest::newRow("remove video") << "remove video"
                                      << QByteArray("/remove_bookmark.php?userid=42&trackid=V9&type=1") << "V9";
    }

    void eachBookmarkChangeIsOneRequestThatReportsItsId()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, target);
        QFETCH(QString, id);
        TrackAPI api;
        QSignalSpy finished(&api, &TrackAPI::signal_trackFinished);
        QVERIFY(send(api, operation));
        // The wait counts only signals that arrive while it runs, so this also requires that the
        // report comes after the call has returned and not from inside it.
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().at(0).toString(), id);
        // The second argument is the error text; empty means success. On failure it begins with
        // "Failed - ", as aFailedRequestReportsWhy checks.
        QCOMPARE(finished.first().at(1).toString(), QString());
        QCOMPARE(m_server.requestCount(), 1);
        QCOMPARE(m_server.lastRequest().target, target);
    }

    // The caller moves on after an abort: the aborted request's failure
    // must not arrive as the next request's answer.
    void anAbortedUploadEndsUnreported()
    {
        // The first removal must still be open when abortUploads runs; a route that answered could
        // finish it first and there would be nothing left to abort.
        HttpRoute silent = HttpRoute::text("OK");
        silent.silentRequests = -1;
        m_server.route("/remove_bookmark.php", silent);
        TrackAPI api;
        QSignalSpy finished(&api, &TrackAPI::signal_trackFinished);
        QVERIFY(api.removeVideo(QStringLiteral("V1")));
        // Aborting only after the server has seen the request makes sure that a request under way
        // is ended, not one that was never sent.
        QVERIFY(m_server.waitForRequests(1));
        api.abortUploads();
        // The route has to answer again before the second removal starts, as the same TrackAPI now
        // expects a normal report for V2.
        m_server.route("/remove_bookmark.php", HttpRoute::text("OK"));
        QVERIFY(api.removeVideo(QStringLiteral("V2")));
        QVERIFY(finished.wait(10000));
        // A report for V1 would make two signals, or would come first and carry the wrong id.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(0).toString(), QStringLiteral("V2"));
    }

    // A title with "&" and "=" must not end its parameter or add one.
    void aValueCannotRewriteTheRequest()
    {
        TrackAPI api;
        QSignalSpy finished(&api, &TrackAPI::signal_trackFinished);
        Video clip;
        DownloadVideo record;
        record.id = QStringLiteral("V9");
        record.title = QStringLiteral("x&userid=7#y");
        clip.setRecord(record);
        QVERIFY(api.addVideo(&clip));
        QVERIFY(finished.wait(10000));
        // The text after the question mark is parsed back into parameters, as a receiver would do
        // it, instead of being compared as a string.
        const QUrlQuery query(QString::fromLatin1(m_server.lastRequest().target.mid(
            m_server.lastRequest().target.indexOf('?') + 1)));
        // Sent unencoded, the title "x&userid=7#y" would end at the ampersand and add a second
        // userid, giving 42 and 7 here instead of 42 alone.
        QCOMPARE(query.allQueryItemValues(QStringLiteral("userid")), QStringList({QStringLiteral("42")}));
        // Full decoding is asked for because the default form may leave delimiters such as "&"
        // percent-encoded, and the comparison with the raw title would then fail.
        QCOMPARE(query.queryItemValue(QStringLiteral("artist"), QUrl::FullyDecoded), record.title);
        QCOMPARE(query.queryItemValue(QStringLiteral("type")), QStringLiteral("1"));
    }

    // The song list is the typed user's, the video list the account's.
    void theListsAreAskedForTheirUser()
    {
        m_server.route(kSongList, HttpRoute::text("[]"));
        m_server.route(kVideoList, HttpRoute::text("[]"));
        TrackAPI api;
        QSignalSpy songs(&api, &TrackAPI::signal_audioTracksFinished);
        QSignalSpy videos(&api, &TrackAPI::signal_videoTracksFinished);
        QVERIFY(api.downloadTracks(QStringLiteral("alice")));
        QVERIFY(songs.wait(10000));
        // The target is checked before the video request starts, since lastRequest holds just the
        // newest one.
        QCOMPARE(m_server.lastRequest().target, kSongList);
        QVERIFY(api.downloadVideos());
        QVERIFY(videos.wait(10000));
        QCOMPARE(m_server.lastRequest().target, kVideoList);
        // Still one after both downloads: the video reply must not be announced through the signal
        // for songs.
        QCOMPARE(songs.size(), 1);
        QCOMPARE(m_server.requestCount(), 2);
    }

    void aListIsNotAskedForWithoutAUser_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("videos");
        QTest::addColumn<QString>("error");
        QTest::newRow("songs, signed out") << false << false << "";
        // The one row with a signed-in account: what is missing is the typed name, and this case
        // leaves an error text while the two signed-out rows leave none.
        QTest::newRow("songs, nothing typed") << true << false << "No user is currently signed in";
        QTest::newRow("videos, signed out") << false << true << "";
    }

    void aListIsNotAskedForWithoutAUser()
    {
        QFETCH(bool, signedIn);
        QFETCH(bool, videos);
        QFETCH(QString, error);
        if (!signedIn)
            signOutOfSite();
        TrackAPI api;
        // The signed-out song row passes "alice", so the refusal can only come from the missing
        // account. The signed-in row passes an empty name, so there it comes from the name.
        QVERIFY(!(videos ? api.downloadVideos() : api.downloadTracks(signedIn ? QString() : QStringLiteral("alice"))));
        // Runs the event loop for a moment, so that a request sent by mistake could reach the
        // server before the count is read.
        QTest::qWait(100);
        QCOMPARE(m_server.requestCount(), 0);
        QCOMPARE(api.errorText(), error);
    }

    void aSongListReplyGivesItsSongs_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("songs");
        QTest::newRow("artist and title")
            << QByteArray("[{\"Artist\":\"A\",\"SongTitle\":\"S\",\"TrackID\":\"9\",\"UserID\":\"bob\"}]")
            << QStringList({"A - S|9|"});
        // The id is a JSON number here and a string in the other rows; both must give the same
        // text, 9 becoming "9".
        QTest::newRow("no title: the artist alone")
            << QByteArray("[{\"Artist\":\"A\",\"TrackID\":9,\"CoverArt\":\"http://c.test/a.jpg\"}]")
            << QStringList({"A|9|http://c.test/a.jpg"});
        QTest::newRow("objects at any depth, in order")
            << QByteArray("{\"list\":[{\"Artist\":\"A\",\"TrackID\":\"1\"},"
                          "{\"Artist\":\"B\",\"SongTitle\":\"T\",\"TrackID\":\"2\"}]}")
            << QStringList({"A|1|", "B - T|2|"});
        // An object without an artist starts no new song. Its title and id are written over those
        // of the song before, so "A|1|" turns into "A - T|2|" and the list keeps one entry.
        QTest::newRow("a song without artist changes the one before")
            << QByteArray("[{\"Artist\":\"A\",\"TrackID\":\"1\"},{\"SongTitle\":\"T\",\"TrackID\":\"2\"}]")
            << QStringList({"A - T|2|"});
        QTest::newRow("without artist at the start nothing") << QByteArray("[{\"SongTitle\":\"T\",\"TrackID\":\"2\"}]")
                                                              << QStringList();
        // A reply that does not parse still ends with the finished signal, which the test waits
        // for, and leaves an empty list.
        QTest::newRow("no JSON") << QByteArray("<html>busy</html>") << QStringList();
    }

    void aSongListReplyGivesItsSongs()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, songs);
        m_server.route(kSongList, HttpRoute::text(reply, "application/json"));
        TrackAPI api;
        QSignalSpy finished(&api, &TrackAPI::signal_audioTracksFinished);
        QVERIFY(api.downloadTracks(QStringLiteral("alice")));
        QVERIFY(finished.wait(10000));
        QCOMPARE(songLines(api), songs);
    }

    void aVideoListReplyGivesItsVideos_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("videos");
        // The second video has no cover, so it shows the first one's thumbnail. Its title is put
        // together from artist and song title as "W - Live".
        QTest::newRow("a member a video lacks keeps the one before")
            << QByteArray("[{\"Artist\":\"V\",\"CoverArt\":\"http://t.test/1.jpg\",\"TrackID\":\"a1\"},"
                          "{\"Artist\":\"W\",\"SongTitle\":\"Live\",\"TrackID\":\"b2\"}]")
            << QStringList({"a1|V|http://t.test/1.jpg", "b2|W - Live|http://t.test/1.jpg"});
        // What counts is that the member is there, not that it has text: an empty song title still
        // adds the separator and gives "V - ", while a missing one gives "V".
        QTest::newRow("an empty song title") << QByteArray("[{\"Artist\":\"V\",\"SongTitle\":\"\",\"TrackID\":\"a1\"}]")
                                             << QStringList({"a1|V - |"});
        // The video is listed, but its artist does not reach the title: without an id all three
        // parts stay blank.
        QTest::newRow("a video without id stays empty") << QByteArray("[{\"Artist\":\"V\"}]") << QStringList({"||"});
    }

    void aVideoListReplyGivesItsVideos()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, videos);
        m_server.route(kVideoList, HttpRoute::text(reply, "application/json"));
        TrackAPI api;
        QSignalSpy finished(&api, &TrackAPI::signal_videoTracksFinished);
        QVERIFY(api.downloadVideos());
        QVERIFY(finished.wait(10000));
        QCOMPARE(videoLines(api), videos);
    }

    // An empty reply empties the list; a failed one is shown and keeps it;
    // both signal. A reply that is no longer pending changes nothing.
    void eachListReplyEndsOnceAndOnlyASuccessReplacesTheList()
    {
        TrackAPI api;
        QSignalSpy finished(&api, &TrackAPI::signal_audioTracksFinished);
        // All downloads here share one TrackAPI and one spy, so the list carries over from step to
        // step. The wait needs a new signal each time, which makes every reply report for itself.
        const auto download = [&](const HttpRoute& route) {
            m_server.route(kSongList, route);
            return api.downloadTracks(QStringLiteral("alice")) && finished.wait(10000);
        };
        QVERIFY(download(HttpRoute::text("[{\"Artist\":\"A\",\"SongTitle\":\"S\",\"TrackID\":\"9\"}]")));
        QCOMPARE(songLines(api), QStringList({"A - S|9|"}));

        // Has to exist before the failing download, because that one shows a message box, which
        // the helper records.
        TestSupport::ModalBoxHelper boxes;
        QVERIFY(download(HttpRoute::withStatus(500)));
        QCOMPARE(boxes.boxes().size(), 1);
        QVERIFY(!boxes.texts().first().isEmpty());
        QCOMPARE(songLines(api), QStringList({"A - S|9|"}));

        // A reply with an id that belongs to no open request. Its "[]" would empty the list if it
        // were accepted, so the unchanged list shows that it was turned away.
        QT_EXT::QHttpExt::httpInfo stale;
        stale.id = 7;
        stale.text = QStringLiteral("[]");
        api.slot_httpDownloadTracksReady(&stale);
        QCOMPARE(songLines(api), QStringList({"A - S|9|"}));
        QCOMPARE(finished.size(), 2);

        // The same "[]" as an answer to a real request does empty the list, so the stale reply was
        // ignored for its id and not for its text.
        QVERIFY(download(HttpRoute::text("[]")));
        QCOMPARE(songLines(api), QStringList());
        QCOMPARE(finished.size(), 3);
    }

    void aFailedRequestReportsWhy()
    {
        m_server.route("/remove_bookmark.php", HttpRoute::withStatus(500));
        TrackAPI api;
        QSignalSpy finished(&api, &TrackAPI::signal_trackFinished);
        QVERIFY(api.removeVideo(QStringLiteral("V9")));
        QVERIFY(finished.wait(10000));
        // Put back before the comparisons: a failed QCOMPARE leaves the function at once, and
        // later tests would then meet the status 500.
        m_server.route("/remove_bookmark.php", HttpRoute::text("OK"));
        QCOMPARE(finished.first().at(0).toString(), QStringLiteral("V9"));
        QVERIFY(finished.first().at(1).toString().startsWith(QStringLiteral("Failed - ")));
        QVERIFY(finished.first().at(1).toString().length() > QStringLiteral("Failed - ").length());
    }

    void withoutASignedInUserNothingIsSent_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("error");
        // Adding a song is the one operation here that leaves an error text; the other three
        // refuse by their return value alone.
        QTest::newRow("add track") << "add track" << "No user is currently signed in";
        QTest::newRow("remove track") << "remove track" << "";
        QTest::newRow("add video") << "add video" << "";
        QTest::newRow("remove video") << "remove video" << "";
    }

    void withoutASignedInUserNothingIsSent()
    {
        QFETCH(QString, operation);
        QFETCH(QString, error);
        signOutOfSite();
        TrackAPI api;
        QVERIFY(!send(api, operation));
        QTest::qWait(100);
        QCOMPARE(m_server.requestCount(), 0);
        QCOMPARE(api.errorText(), error);
    }

    void theOwnErrorTextIsGivenOnce()
    {
        signOutOfSite();
        TrackAPI api;
        BASS::TrackInfo info;
        track(info);
        QVERIFY(!api.addTrack(&info));
        QCOMPARE(api.errorText(), QStringLiteral("No user is currently signed in"));
        // Reading the text clears it, so a caller that needs it twice has to keep its own copy.
        QCOMPARE(api.errorText(), QString());
    }

    void abortedRequestsEndUnreported()
    {
        // The lambda is called on the spot and yields the route. "OK" goes out one byte at a time
        // with 500 ms between pieces, to keep the reply unfinished when the TrackAPI is destroyed.
        m_server.route("/remove_bookmark.php", [] {
            HttpRoute slow = HttpRoute::text("OK");
            slow.pieceSize = 1;
            slow.pieceDelayMs = 500;
            return slow;
        }());
        // Declared outside the block, since the connected lambda refers to it and may be called
        // while the TrackAPI is being destroyed.
        int reports = 0;
        {
            TrackAPI api;
            connect(&api, &TrackAPI::signal_trackFinished, this, [&] { ++reports; });
            QVERIFY(api.removeVideo(QStringLiteral("V9")));
            QVERIFY(m_server.waitForRequests(1));
        }
        QTest::qWait(100);
        QCOMPARE(reports, 0);
        m_server.route("/remove_bookmark.php", HttpRoute::text("OK"));
    }

private:
    // Turns an operation name from the tables into a call and returns whether it was started. The
    // song and video are locals that are gone on return, before the server has answered, so
    // TrackAPI must have taken what it needs by then. A name that matches none of the three
    // comparisons ends as a video removal.
    static bool send(TrackAPI& api, const QString& operation)
    {
        BASS::TrackInfo info;
        track(info);
        Video clip;
        video(clip);
        if (operation == "add track")
            return api.addTrack(&info);
        if (operation == "remove track")
            return api.removeTrack(&info);
        if (operation == "add video")
            return api.addVideo(&clip);
        return api.removeVideo(QStringLiteral("V9"));
    }

    TestSupport::LocalHttpServer m_server;
};

// The class is declared in a .cpp file with Q_OBJECT, so moc's output has to be included here,
// after the class.
VELMORA_TEST_MAIN(TestTrackAPI)
#include "test_trackapi.moc"
