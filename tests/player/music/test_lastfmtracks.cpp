/*
 * Checks the file search of LastFMTracks: how a JSON reply becomes track files, how a title picks
 * one of them, how a request is signed and how rejected credentials are replaced. The last test
 * covers the track list filled from bookmarks and the position that trackAt, nextTrack and
 * selectTrack share. The search address and credentials are static and set once for all tests.
 * Since init clears only the recorded requests, a test that expects a reply sets its own route
 * first.
 */
#include "bassqt/digesthelpers.h"
#include "player/music/lastfmtracks.h"
#include "player/storage/serviceaddresses.h"
#include "qtextlib/json.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"

#include <QUrlQuery>

using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;

namespace {

// Two files among things the walk passes over: a number in a list and
// an object without an artist.
const QString kReply = QStringLiteral(
    R"({"response":[2,{"aid":7,"artist":"A","title":"T","duration":215,"url":"U"},)"
    R"({"artist":"B &amp; C","title":"S"},{"title":"no artist"}]})");

const QStringList kCredentials = {QStringLiteral("111111:2000001:secretAAAA"),
                                  QStringLiteral("222222:2000002:secretBBBB"),
                                  QStringLiteral("333333:2000003:secretCCCC")};

// Reads the application id out of a recorded request, which shows which credential signed it.
QString apiId(const TestSupport::HttpRequest& request)
{
    return QUrlQuery(QString::fromLatin1(request.query())).queryItemValue(QStringLiteral("api_id"));
}

} // namespace

class TestLastFMTracks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_search.start());
        LastFMTracks::setTrackSearchService(m_search.url().toString(), kCredentials);
    }

    void init() { m_search.clearRequests(); }

    void theReplyWalkTakesAFilePerArtistAndPassesOverTheRest()
    {
        LastFMTracks tracks(nullptr);
        tracks.parseTrackFiles(QT_EXT::parseJson(kReply));
        QVERIFY(!tracks.trackFilesEmpty());
        // Two files are held at 0 and 1, so position 2 gives null.
        QVERIFY(!tracks.trackFileAt(2));
        const LastFMTracks::TrackFile* first = tracks.trackFileAt(0);
        QCOMPARE(first->artist, QStringLiteral("A"));
        QCOMPARE(first->title, QStringLiteral("T"));
        QCOMPARE(first->duration, 215);
        QCOMPARE(first->url, QStringLiteral("U"));
        const LastFMTracks::TrackFile* second = tracks.trackFileAt(1);
        // The reply holds "B &amp; C": entities are decoded while the reply is read.
        QCOMPARE(second->artist, QStringLiteral("B & C"));
        QCOMPARE(second->title, QStringLiteral("S"));
        // This entry has neither duration nor url; they come out as 0 and empty, and the file is
        // still kept.
        QCOMPARE(second->duration, 0);
        QVERIFY(second->url.isEmpty());
        QList<LastFMTracks::TrackFile*> files;
        tracks.trackFiles(files);
        QCOMPARE(files.size(), 2);
        // trackFiles hands out the same objects as trackFileAt, in the same order.
        QCOMPARE(files.at(0), tracks.trackFileAt(0));
        QCOMPARE(files.at(1), tracks.trackFileAt(1));
    }

    void findTrackTakesTheFileNamedInTheTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("file");
        // "B & C" and "S" are both found in this title although the case differs and "(live)"
        // follows.
        QTest::newRow("second file, other letter case") << "b & c - s (live)" << 1;
        QTest::newRow("first file") << "A - T" << 0;
        QTest::newRow("neither: the first file") << "Someone - Else" << 0;
    }

    void findTrackTakesTheFileNamedInTheTitle()
    {
        QFETCH(QString, title);
        QFETCH(int, file);
        LastFMTracks tracks(nullptr);
        // With no files read yet there is no first file to fall back on, so the result is null.
        QVERIFY(!tracks.findTrack(title));
        tracks.parseTrackFiles(QT_EXT::parseJson(kReply));
        QCOMPARE(tracks.findTrack(title), tracks.trackFileAt(file));
    }

    void aSearchIsSignedWithTheRawTextAndSendsItEncoded()
    {
        m_search.route("/api.php", HttpRoute::text(kReply.toUtf8(), "application/json"));
        LastFMTracks tracks(nullptr);
        // The expected signature is built from whichever credential is current, so the test does
        // not depend on which one that is.
        const QSharedPointer<LastFMTracks::Credential> credential = tracks.currentCredential();
        QVERIFY(credential);
        QSignalSpy ready(&tracks, &LastFMTracks::signal_Ready);
        // One letter lies within Latin-1 and one outside it, which separates the signed text from
        // the sent one.
        const QString text = QStringLiteral("Sigur Rós & \u0416uk");
        tracks.searchTrackFiles(text, false);
        // The call waits for the reply.
        QCOMPARE(ready.count(), 1);
        QCOMPARE(ready.first().first().toInt(), int(LastFMTracks::KindTrackFiles));
        QCOMPARE(tracks.findTrack(QStringLiteral("A - T"))->url, QStringLiteral("U"));
        // The signed text is the user id, the parameters in alphabetical order without separators,
        // then the secret. The letter outside Latin-1 is signed as "?", while the address below
        // carries it percent-encoded.
        const QString signature = md5HexAscii(credential->userId + "api_id=" + credential->applicationId
                                              + "count=10format=jsonmethod=audio.searchq=Sigur Rós & ?uk"
                                              + "test_mode=1" + credential->secret);
        QCOMPARE(m_search.lastRequest().target,
                 "/api.php?api_id=" + credential->applicationId.toLatin1() + "&method=audio.search&format=json&sig="
                     + signature.toLatin1() + "&test_mode=1&count=10&q=" + QUrl::toPercentEncoding(text));
    }

    void rejectedCredentialsAreTriedInTurnUntilEachFailed()
    {
        m_search.route("/api.php", HttpRoute::text("{\"error\":\"Invalid application API ID\"}"));
        LastFMTracks tracks(nullptr);
        const QString firstId = tracks.currentCredential()->applicationId;
        QSignalSpy ready(&tracks, &LastFMTracks::signal_Ready);
        // This call returns before the reply, so the wait below can still catch the signal.
        tracks.searchTrackFiles(QStringLiteral("Band Song"), true);
        QVERIFY(ready.wait(5000));
        QCOMPARE(ready.count(), 1);
        QVERIFY(tracks.trackFilesEmpty());
        QStringList ids;
        for (const TestSupport::HttpRequest& request : m_search.requests())
            ids << apiId(request);
        // Three requests with three different ids mean each credential was tried exactly once,
        // beginning with the current one.
        QCOMPARE(ids.size(), kCredentials.size());
        QCOMPARE(ids.first(), firstId);
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), kCredentials.size());
        // Every credential failed: a later rejection gives up at once.
        m_search.clearRequests();
        tracks.searchTrackFiles(QStringLiteral("Band Song"), false);
        QCOMPARE(ready.count(), 2);
        // Leaves time for an unwanted retry to reach the server before the requests are counted.
        QTest::qWait(300);
        QCOMPARE(m_search.requestCount(), 1);
    }

    void anEmptyTextSearchesNothing()
    {
        LastFMTracks tracks(nullptr);
        QSignalSpy started(&tracks, &LastFMTracks::signal_Started);
        tracks.searchTrackFiles(QString(), false);
        QCOMPARE(started.count(), 0);
        QCOMPARE(m_search.requestCount(), 0);
    }

    void bookmarkedSongsBecomeTheListWithTheChosenOneFirst()
    {
        BASS::TrackInfo one;
        one.SetArtist(QStringLiteral("A"));
        one.SetTitle(QStringLiteral("One"));
        BASS::TrackInfo two;
        two.SetArtist(QStringLiteral("B"));
        two.SetTitle(QStringLiteral("Two"));
        LastFMTracks tracks(nullptr);
        // Each pair is an id and its song. The chosen id 9 belongs to "Two", which therefore moves
        // ahead of "One".
        tracks.fillFromTracks({{5, &one}, {9, &two}}, 9);
        QCOMPARE(tracks.trackCount(), 2);
        QCOMPARE(tracks.trackAt(0)->name, QStringLiteral("Two"));
        // trackAt(0) above made position 0 the current one, so the next track is "One" by A; after
        // it the list ends.
        QCOMPARE(tracks.nextTrack()->artist.name, QStringLiteral("A"));
        QVERIFY(!tracks.nextTrack());
        QVERIFY(!tracks.trackAt(-1));
        const LastFMTracks::Track* chosen = tracks.trackAt(0);
        // Moves the position to the last track, from where nextTrack would give null. Selecting
        // the first track again brings "One" back as the next.
        tracks.trackAt(1);
        tracks.selectTrack(chosen);
        QCOMPARE(tracks.nextTrack()->name, QStringLiteral("One"));
    }

private:
    LocalHttpServer m_search;
};

VELMORA_TEST_MAIN(TestLastFMTracks)
#include "test_lastfmtracks.moc"
