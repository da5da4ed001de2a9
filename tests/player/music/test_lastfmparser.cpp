/*
 * Checks LastFMParser's two request chains against a local radio server. A sign-in goes from the
 * radio handshake to the scrobbler handshake and leaves its results in global session and address
 * strings; tuning goes from the adjust request to the playlist, which fills the caller's song
 * slots. Progress and failure are reported through signals, so the tests attach spies before
 * starting a request and then wait for the signals to arrive. The radio session is cleared before
 * each test, and tests that tune with a session set it themselves.
 */
#include "bassqt/digesthelpers.h"
#include "player/music/lastfmparser.h"
#include "tests/support/lastfmradioserver.h"
#include "tests/support/logcapture.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QUrlQuery>

using TestSupport::HttpRoute;
using TestSupport::LastFMRadioServer;
using TestSupport::LogCapture;
using TestSupport::ModalBoxHelper;

namespace {

const QString kUser = QStringLiteral("listener");
// The parser is given this MD5 text, not the password itself.
const QString kHash = md5HexUtf8(QStringLiteral("secret password"));

// Turns the first argument of each recorded signal into a number, in order of emission, so that a
// whole run of states can be compared in one step.
QList<int> statuses(const QSignalSpy& spy)
{
    QList<int> values;
    for (const QList<QVariant>& arguments : spy)
        values << arguments.first().value<LastFMParser::Status>();
    return values;
}

// The song slots of one playlist, ten as the radio stream keeps them.
struct Slots
{
    // The parser gets a pointer to this list and fills it when the reply comes, so the tests
    // declare the slots before the parser and they outlive it.
    Slots()
    {
        for (int slot = 0; slot < 10; ++slot)
            songs.add(new BASS::Song);
    }
    // Counts over all slots, not just up to the first empty one, so an old entry left further back
    // is noticed.
    int filled() const
    {
        int count = 0;
        for (int slot = 0; slot < songs.count(); ++slot)
            count += songs.at(slot)->IsEmpty() ? 0 : 1;
        return count;
    }
    BASS::Songs songs {true};
};

} // namespace

// Qt Test runs the private slots in order of declaration. A slot ending in _data supplies the rows
// for the slot of the same name, and init runs again before every row.
class TestLastFMParser : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The spies store signal arguments as QVariant, which needs both enum types to be known to
        // the meta-type system before a spy is created.
        qRegisterMetaType<LastFMParser::Status>();
        qRegisterMetaType<LastFMParser::Errors>();
        QVERIFY(m_radio.startService());
        LastFMParser::setServiceUrls(m_radio.url().toString(), m_radio.url().toString());
    }

    void init()
    {
        m_radio.serveDefaults();
        m_radio.clearRequests();
        // Keeps the session of an earlier sign-in from reaching the next test.
        g_sRadioSession.clear();
    }

    void aSignInSendsTheRadioThenTheScrobblerHandshake()
    {
        LastFMParser parser;
        QSignalSpy status(&parser, &LastFMParser::signal_Status);
        parser.login(kUser, kHash);
        // State 2 belongs to the radio handshake, 3 to the scrobbler handshake that follows it,
        // and 4 is reached only when both have succeeded.
        QTRY_COMPARE(statuses(status), QList<int>({2, 3, 4}));
        QVERIFY(!parser.isBusy());
        const auto handshakes = m_radio.requestsTo("/radio/handshake.php");
        QCOMPARE(handshakes.size(), 1);
        // Compared as raw text, so the order of the parameters and the encoding "%20" count as
        // well.
        QCOMPARE(handshakes.first().query(),
                 "version=1.5.2.38918&platform=win32&platformversion=Windows%20Vista&username=listener&passwordmd5="
                     + kHash.toLatin1() + "&language=en&player=winamp");
        const auto scrobbler = m_radio.requestsTo("/");
        QCOMPARE(scrobbler.size(), 1);
        const QUrlQuery query(QString::fromLatin1(scrobbler.first().query()));
        QCOMPARE(query.queryItemValue("hs"), QStringLiteral("true"));
        QCOMPARE(query.queryItemValue("v"), QStringLiteral("1.5.2.38918"));
        QCOMPARE(query.queryItemValue("u"), kUser);
        const QString time = query.queryItemValue("t");
        // Allows a minute either way between the time that was sent and the time of this check.
        QVERIFY(qAbs(time.toLongLong() - QDateTime::currentSecsSinceEpoch()) < 60);
        // The password leaves only as the MD5 of its own MD5 text and the time.
        QCOMPARE(query.queryItemValue("a"), md5HexUtf8(kHash + time));
        // The globals hold what later requests depend on: the two session ids and the address for
        // submissions.
        QCOMPARE(g_sRadioSession, QString::fromLatin1(LastFMRadioServer::kRadioSession));
        QCOMPARE(g_sScrobbleSession2, QString::fromLatin1(LastFMRadioServer::kScrobbleSession));
        QCOMPARE(g_sSubmissionURL, m_radio.url(QStringLiteral("/submit")).toString());
    }

    void theLogShowsNeitherPasswordHashNorSessionIds()
    {
        // Has to exist before the sign-in, or the lines to be searched would not be captured.
        LogCapture log;
        LastFMParser parser;
        QSignalSpy status(&parser, &LastFMParser::signal_Status);
        parser.login(kUser, kHash);
        QTRY_COMPARE(status.count(), 3);
        // Proves that the log did record the sign-in; an empty log would pass the checks below
        // without showing anything.
        QVERIFY(log.text().contains(QStringLiteral("g_sSubmissionURL=")));
        for (const QString& secret : {kHash, QString::fromLatin1(LastFMRadioServer::kRadioSession),
                                      QString::fromLatin1(LastFMRadioServer::kScrobbleSession)})
            QVERIFY2(!log.text().contains(secret), qPrintable(secret));
    }

    void aSignInWithoutBothCredentialsIsCancelledWithoutARequest_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("hash");
        QTest::newRow("no user name") << QString() << kHash;
        QTest::newRow("no password") << kUser << QString();
    }

    void aSignInWithoutBothCredentialsIsCancelledWithoutARequest()
    {
        QFETCH(QString, user);
        QFETCH(QString, hash);
        LastFMParser parser;
        QSignalSpy errors(&parser, &LastFMParser::signal_Error);
        QSignalSpy status(&parser, &LastFMParser::signal_Status);
        parser.login(user, hash);
        // Checked right after the call, so the error must be emitted inside login itself.
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.first().first().value<LastFMParser::Errors>(), LastFMParser::ErrorLoginCancelled);
        QCOMPARE(status.count(), 0);
        QTest::qWait(200);
        QCOMPARE(m_radio.requestCount(), 0);
        // A null pointer means that no wait cursor was left behind by the cancelled sign-in.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void aSignInThatCannotGetItsSessionsEndsAsAFailedConnect_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        // The states expected before the failure: a radio failure stops at 2, a scrobbler failure
        // at 3.
        QTest::addColumn<QList<int>>("statusValues");
        QTest::newRow("radio handshake: server error") << QByteArray("/radio/handshake.php") << 500 << QByteArray()
                                                       << QList<int> {2};
        // The transfer succeeds here, but the empty body holds no session, which must count as a
        // failed connect too.
        QTest::newRow("radio handshake: no session") << QByteArray("/radio/handshake.php") << 200 << QByteArray()
                                                     << QList<int> {2};
        QTest::newRow("scrobbler handshake: server error") << QByteArray("/") << 500 << QByteArray()
                                                           << QList<int> {2, 3};
    }

    void aSignInThatCannotGetItsSessionsEndsAsAFailedConnect()
    {
        QFETCH(QByteArray, path);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QList<int>, statusValues);
        HttpRoute answer = HttpRoute::text(reply);
        answer.status = status;
        m_radio.route(path, answer);
        ModalBoxHelper boxes;
        LastFMParser parser;
        QSignalSpy errors(&parser, &LastFMParser::signal_Error);
        QSignalSpy statusSpy(&parser, &LastFMParser::signal_Status);
        parser.login(kUser, kHash);
        QTRY_COMPARE(errors.count(), 1);
        QCOMPARE(errors.first().first().value<LastFMParser::Errors>(), LastFMParser::ErrorConnectFailed);
        // Leaves time for a repeated request or a further state, either of which would break the
        // counts below.
        QTest::qWait(300);
        QCOMPARE(statuses(statusSpy), statusValues);
        QCOMPARE(m_radio.requestsTo("/radio/handshake.php").size(), 1);
        // The number of scrobbler requests follows from the states: {2} gives 0, as the radio
        // handshake already failed, and {2, 3} gives 1.
        QCOMPARE(m_radio.requestsTo("/").size(), statusValues.size() - 1);
        // No box with an empty text may have been shown for the failure.
        QVERIFY(!boxes.texts().contains(QString()));
        QVERIFY(!parser.isBusy());
    }

    void aRefusedScrobblerHandshakeShowsWhyAndAsksAgain_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("bad password") << QByteArray("BADAUTH\n") << "Authorization Failed";
        QTest::newRow("wrong clock") << QByteArray("BADTIME\n") << "An incorrect time was sent";
        QTest::newRow("banned") << QByteArray("BANNED\n")
                                << "I'm afraid the username you specified has been banned. Please contact Last.fm if "
                                   "the problem persists.";
        // A reply that matches no known word is shown whole, without its line break.
        QTest::newRow("anything else, shown as it came") << QByteArray("FAILED Plugin bug\n") << "FAILED Plugin bug";
    }

    void aRefusedScrobblerHandshakeShowsWhyAndAsksAgain()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        m_radio.setScrobblerReply(reply);
        ModalBoxHelper boxes;
        LastFMParser parser;
        QSignalSpy errors(&parser, &LastFMParser::signal_Error);
        QSignalSpy status(&parser, &LastFMParser::signal_Status);
        parser.login(kUser, kHash);
        // Asked again without the password: the sign-in cannot go on by itself.
        QTRY_COMPARE(errors.count(), 1);
        QCOMPARE(errors.first().first().value<LastFMParser::Errors>(), LastFMParser::ErrorLoginCancelled);
        QCOMPARE(boxes.texts(), QStringList {message});
        // State 4 is missing because the scrobbler refused, although the radio handshake had gone
        // through.
        QCOMPARE(statuses(status), QList<int>({2, 3}));
        // init resets only the radio session, so after an earlier successful sign-in this also
        // shows that the old scrobbler session was dropped.
        QVERIFY(g_sScrobbleSession2.isEmpty());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void anAdjustReplyLeadsToThePlaylistOrAnError_data()
    {
        QTest::addColumn<QByteArray>("reply");
        // 0 marks the row that expects a playlist; the others hold the number of the expected
        // error.
        QTest::addColumn<int>("error");
        QTest::newRow("tuned") << QByteArray("response=OK\nstationname=Band Radio\n") << 0;
        QTest::newRow("failed") << QByteArray("response=FAILED\n") << int(LastFMParser::ErrorConnectFailed);
        QTest::newRow("failed in lower case") << QByteArray("response=failed\n")
                                              << int(LastFMParser::ErrorConnectFailed);
        // This reply has no "response=" line, so it has to be recognized by the word itself.
        QTest::newRow("session unknown") << QByteArray("BADSESSION\n") << int(LastFMParser::ErrorBadSession);
    }

    void anAdjustReplyLeadsToThePlaylistOrAnError()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, error);
        m_radio.setAdjustReply(reply);
        // Needed because init cleared it; the playlist request sends this value as "sk".
        g_sRadioSession = QString::fromLatin1(LastFMRadioServer::kRadioSession);
        Slots target;
        LastFMParser parser;
        QSignalSpy errors(&parser, &LastFMParser::signal_Error);
        QSignalSpy ready(&parser, &LastFMParser::signal_tracksReady);
        parser.requestAdjust(m_radio.url(QStringLiteral("/radio/adjust.php")).toString(), &target.songs);
        if (error == 0) {
            QVERIFY(ready.wait(5000));
            const auto playlists = m_radio.requestsTo("/radio/xspf.php");
            QCOMPARE(playlists.size(), 1);
            const QUrlQuery query(QString::fromLatin1(playlists.first().query()));
            QCOMPARE(query.queryItemValue("sk"), g_sRadioSession);
            QCOMPARE(query.queryItemValue("desktop"), QStringLiteral("1.5.2.38918"));
        } else {
            QTRY_COMPARE(errors.count(), 1);
            QCOMPARE(int(errors.first().first().value<LastFMParser::Errors>()), error);
            // A playlist request wrongly sent after the error would arrive within this time.
            QTest::qWait(200);
            QVERIFY(m_radio.requestsTo("/radio/xspf.php").isEmpty());
            QCOMPARE(ready.count(), 0);
        }
    }

    void anAdjustThatCannotReachTheServiceFailsToConnect()
    {
        Slots target;
        LastFMParser parser;
        QSignalSpy errors(&parser, &LastFMParser::signal_Error);
        // Nothing listens on this port, so the transfer itself fails; it must give the same error
        // as a reply of "response=FAILED".
        parser.requestAdjust(QStringLiteral("http://127.0.0.1:%1/radio/adjust.php").arg(TestSupport::closedLoopbackPort()),
                             &target.songs);
        QTRY_COMPARE(errors.count(), 1);
        QCOMPARE(errors.first().first().value<LastFMParser::Errors>(), LastFMParser::ErrorConnectFailed);
    }

    void aPlaylistFillsAtMostTheTenSlots_data()
    {
        QTest::addColumn<int>("tracks");
        QTest::addColumn<int>("filled");
        QTest::newRow("three tracks") << 3 << 3;
        // Two more tracks than slots: the surplus must be dropped, not written past the end of the
        // list.
        QTest::newRow("twelve tracks") << 12 << 10;
    }

    void aPlaylistFillsAtMostTheTenSlots()
    {
        QFETCH(int, tracks);
        QFETCH(int, filled);
        QList<LastFMRadioServer::Track> list;
        // Only the first track has a duration, in milliseconds: 215999 must become 215 seconds, as
        // the rest is cut off and not rounded up to 216. The artist is written as XML text, so
        // "&amp;" has to come back as "&".
        for (int n = 1; n <= tracks; ++n)
            list << LastFMRadioServer::Track {"Band &amp; Co", "Song " + QByteArray::number(n), "", n == 1 ? 215999 : 0};
        m_radio.setTracks(list);
        Slots target;
        // With three tracks the parser must empty this last slot, or filled() would give 4 instead
        // of 3.
        target.songs.at(9)->SetArtist(QStringLiteral("left from the last playlist"));
        LastFMParser parser;
        QSignalSpy ready(&parser, &LastFMParser::signal_tracksReady);
        parser.requestAdjust(m_radio.url(QStringLiteral("/radio/adjust.php")).toString(), &target.songs);
        QVERIFY(ready.wait(5000));
        QCOMPARE(target.filled(), filled);
        const BASS::Song& first = *target.songs.at(0);
        // The track was given an empty address, for which the test server supplies one of its own.
        QCOMPARE(first.GetURL(), m_radio.url(QStringLiteral("/track/1?auth=1")).toString());
        QCOMPARE(first.GetArtist(), QStringLiteral("Band & Co"));
        QCOMPARE(first.GetTitle(), QStringLiteral("Song 1"));
        QCOMPARE(first.GetAlbum(), QStringLiteral("Album 1"));
        QCOMPARE(first.GetTrackAuth(), QStringLiteral("auth1"));
        QCOMPARE(first.GetCoverArt(), QStringLiteral("http://127.0.0.1/cover.jpg"));
        QCOMPARE(first.GetDuration(), 215);
        QCOMPARE(target.songs.at(1)->GetDuration(), 0);
        // Shows that the tracks keep their order and that the first ten are kept: for twelve
        // tracks, slot 9 holds "Song 10".
        QCOMPARE(target.songs.at(filled - 1)->GetTitle(), QStringLiteral("Song %1").arg(filled));
    }

    void aSecondPlaylistRequestWhileOneIsPendingDoesNothing()
    {
        LastFMParser parser;
        QSignalSpy status(&parser, &LastFMParser::signal_Status);
        const QString playlist = m_radio.url(QStringLiteral("/radio/xspf.php")).toString();
        // No song list was passed in beforehand, so only the requests and the busy state are
        // looked at here.
        parser.requestPlaylist(playlist);
        parser.requestPlaylist(playlist);
        // One state for two calls, read before any reply could be handled: the second call
        // returned without reporting anything.
        QCOMPARE(status.count(), 1);
        QVERIFY(parser.isBusy());
        QTRY_VERIFY(!parser.isBusy());
        QCOMPARE(m_radio.requestsTo("/radio/xspf.php").size(), 1);
    }

    // Both replies arrive within the 100 ms before the first is handled.
    void twoRepliesEndingTogetherAreBothHandled()
    {
        // A failed adjust does not ask for a playlist, so the single tracksReady below can come
        // only from the direct request.
        m_radio.setAdjustReply("response=FAILED\n");
        Slots target;
        LastFMParser parser;
        QSignalSpy errors(&parser, &LastFMParser::signal_Error);
        QSignalSpy ready(&parser, &LastFMParser::signal_tracksReady);
        parser.requestAdjust(m_radio.url(QStringLiteral("/radio/adjust.php")).toString(), &target.songs);
        // Unlike a second playlist request, this one is accepted although an adjust is still
        // pending.
        parser.requestPlaylist(m_radio.url(QStringLiteral("/radio/xspf.php")).toString());
        QTRY_COMPARE(ready.count(), 1);
        QTRY_COMPARE(errors.count(), 1);
        QCOMPARE(errors.first().first().value<LastFMParser::Errors>(), LastFMParser::ErrorConnectFailed);
        // Both requests must be off the books; a reply that was passed over would leave the parser
        // busy.
        QVERIFY(!parser.isBusy());
    }

private:
    // Shared by all tests; init restores its default replies and empties its list of requests.
    LastFMRadioServer m_radio;
};

VELMORA_TEST_MAIN(TestLastFMParser)
#include "test_lastfmparser.moc"
