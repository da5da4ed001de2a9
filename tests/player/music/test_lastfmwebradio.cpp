/*
 * Runs LastFMApi against two local HTTP servers, m_web answering the web service and m_radio the
 * radio protocol, and uses their request logs to see which of the two a station went through.
 * WebRadioWindow supplies the BASS::LastFM client, records the pages it would open and stores the
 * key that an authorisation yields. initTestCase points the service addresses at the servers once.
 * init then puts back the default replies and empties the logs, the session globals and the stored
 * key, so a test can replace a route or a key without affecting the next one.
 */
#include "bassqt/digesthelpers.h"
#include "bassqt/lastfm.h"
#include "player/music/lastfmapi.h"
#include "player/storage/appsettings.h"
#include "tests/player/panes/recordingwindow.h"
#include "tests/support/lastfmradioserver.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QUrlQuery>

using TestSupport::HttpRequest;
using TestSupport::HttpRoute;
using TestSupport::LastFMRadioServer;
using TestSupport::LocalHttpServer;
using TestSupport::ModalBoxHelper;

namespace {

const QString kWebKey = QStringLiteral("d580d57f32848f5dcf574d1ce18d78b2");

// The method is read from the form-encoded request body, not from the address. A body without that
// field gives an empty string, which webServiceReplies answers with status 400 unless its map
// holds an empty name.
QString webMethodOf(const HttpRequest& request)
{
    return QUrlQuery(QString::fromLatin1(request.body)).queryItemValue(QStringLiteral("method"));
}

// The web service: each method with its own reply, unknown ones refused.
HttpRoute webServiceReplies(const QMap<QString, QByteArray>& replies)
{
    HttpRoute route;
    // The map is captured by value because the handler runs on later requests, after the argument
    // passed to this function is gone.
    route.handler = [replies](const HttpRequest& request) {
        const QString method = webMethodOf(request);
        return replies.contains(method) ? HttpRoute::text(replies.value(method), "text/xml")
                                        : HttpRoute::withStatus(400);
    };
    return route;
}

// Numbers the tracks from 1, so list position 0 holds "Song 1". Durations are in milliseconds:
// 215000 must come out of the parser as 215 seconds.
QByteArray webPlaylist(int tracks)
{
    QByteArray list = "<lfm status=\"ok\"><playlist><trackList>";
    for (int n = 1; n <= tracks; ++n)
        list += "<track><location>http://127.0.0.1/play/" + QByteArray::number(n) + ".mp3</location><title>Song "
            + QByteArray::number(n) + "</title><creator>Band</creator><duration>215000</duration>"
              "<image>http://127.0.0.1/cover.jpg</image></track>";
    return list + "</trackList></playlist></lfm>";
}

// The window's web-service client, its browser caught, and its
// authorisation storing the key as the window does.
class WebRadioWindow : public RecordingWindow
{
public:
    // The opener collects addresses instead of starting a browser, so a test can count the pages
    // asked for. It captures this, which holds as long as the client because the client is a
    // member of the same window.
    WebRadioWindow() { client.setUrlOpener([this](const QString& url) { opened << url; }); }
    BASS::LastFM* lastFM() override { return &client; }
    bool authorizeLastFM() override
    {
        QString key;
        if (!client.authorize(nullptr, key))
            return false;
        // Reached only when authorize succeeded, so a refused or failed authorisation leaves the
        // stored key as it was.
        AppSettings::instance().SetLastFMSessionKey(key);
        return true;
    }

    BASS::LastFM client;
    QStringList opened;
};

} // namespace

// A Last.fm station through the web service: its session, its tuning and
// its tracks, and the radio protocol when there is no session.
class TestLastFMWebRadio : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // QSignalSpy keeps signal arguments as QVariant, so the status type is registered before a
        // test reads it back with value().
        qRegisterMetaType<LastFMParser::Status>();
        QVERIFY(m_radio.startService());
        QVERIFY(m_web.start());
        AppSettings::instance().SetUseLastFMApi(true);
        LastFMParser::setServiceUrls(m_radio.url().toString(), m_radio.url().toString());
        // These addresses come after the first use of AppSettings above, which sets the built-in
        // ones and would otherwise replace them.
        const QString web = m_web.url(QString()).toString();
        BASS::LastFM::setServiceUrls(web, web + QStringLiteral("/site"));
    }

    void init()
    {
        m_radio.serveDefaults();
        m_radio.clearRequests();
        m_web.clearRequests();
        // The playlist offers twelve tracks, two more than the api loads. The last two replies
        // serve the authorisation: first a token, then the session that carries kWebKey.
        m_web.route("/2.0/", webServiceReplies({{"radio.tune", "<lfm status=\"ok\"><station/></lfm>"},
                                                {"radio.getPlaylist", webPlaylist(12)},
                                                {"auth.gettoken", "<lfm status=\"ok\"><token>tok</token></lfm>"},
                                                {"auth.getSession", "<lfm status=\"ok\"><session><key>"
                                                                        + kWebKey.toLatin1() + "</key></session></lfm>"}}));
        // These globals outlive a test. A key left over from a successful authorisation would let
        // the next test skip the step it wants to see.
        g_sLastFMSessionKey.clear();
        g_sRadioSession.clear();
        AppSettings::instance().SetLastFMSessionKey(QString());
    }

    void aStoredKeyTunesThroughTheWebService()
    {
        AppSettings::instance().SetLastFMSessionKey(kWebKey);
        WebRadioWindow window;
        window.client.setSessionKey(kWebKey);
        LastFMApi api;
        QSignalSpy ready(&api.parser(), &LastFMParser::signal_tracksReady);
        // Login takes the password as the MD5 hex digest of its UTF-8 bytes, not as plain text.
        api.Login(QStringLiteral("bob"), md5HexUtf8(QStringLiteral("secret")));
        QVERIFY(api.hasApiSession());
        api.tune(QStringLiteral("lastfm://artist/Band/similarartists"));
        // Checked without waiting: on the web-service path the tracks must be there when tune
        // returns.
        QCOMPARE(ready.count(), 1);
        // Of the twelve tracks offered ten are loaded, so slots 0 to 9 hold "Song 1" to "Song 10".
        QCOMPARE(api.loadedCount(), 10);
        const BASS::Song& first = *api.slot(0);
        QCOMPARE(first.GetArtist(), QStringLiteral("Band"));
        QCOMPARE(first.GetTitle(), QStringLiteral("Song 1"));
        QCOMPARE(first.GetURL(), QStringLiteral("http://127.0.0.1/play/1.mp3"));
        QCOMPARE(first.GetCoverArt(), QStringLiteral("http://127.0.0.1/cover.jpg"));
        QCOMPARE(first.GetDuration(), 215);
        QCOMPARE(api.slot(9)->GetTitle(), QStringLiteral("Song 10"));
        // A web-service track address is already playable, so openStream must hand it back
        // unchanged.
        QCOMPARE(api.openStream(first.GetURL()), first.GetURL());
        QVERIFY(window.opened.isEmpty());
        QCOMPARE(m_radio.requestCount(), 0);
        QStringList methods;
        for (const HttpRequest& request : m_web.requests())
            methods << webMethodOf(request);
        // Exactly two calls in this order. An auth method in the list would mean that the stored
        // key had been ignored.
        QCOMPARE(methods, QStringList({"radio.tune", "radio.getPlaylist"}));
    }

    void withoutAKeyTheAuthorisationRunsOnce()
    {
        WebRadioWindow window;
        ModalBoxHelper boxes;
        // The answer is prepared before Login, because a modal box opened inside it blocks until
        // somebody answers.
        boxes.answer(QMessageBox::Yes);
        LastFMApi api;
        api.Login(QStringLiteral("bob"), md5HexUtf8(QStringLiteral("secret")));
        QCOMPARE(window.opened.size(), 1);
        // The new key must reach both the global that the running session uses and the setting
        // that survives it.
        QCOMPARE(g_sLastFMSessionKey, kWebKey);
        QCOMPARE(AppSettings::instance().GetLastFMSessionKey(), kWebKey);
        QCOMPARE(m_radio.requestCount(), 0);
    }

    void aFailedAuthorisationLeavesTheRadioProtocol()
    {
        // Replaces the route from init, so the token request fails and no key can be obtained.
        m_web.route("/2.0/", HttpRoute::withStatus(503));
        WebRadioWindow window;
        ModalBoxHelper boxes;
        boxes.answer(QMessageBox::Yes);
        LastFMApi api;
        QSignalSpy status(&api.parser(), &LastFMParser::signal_Status);
        api.Login(QStringLiteral("bob"), md5HexUtf8(QStringLiteral("secret")));
        QVERIFY(!api.hasApiSession());
        QVERIFY(AppSettings::instance().GetLastFMSessionKey().isEmpty());
        // The radio login finishes through the event loop, hence the retrying compare. Three
        // status signals are expected, the last of them StatusLoggedIn.
        QTRY_COMPARE(status.count(), 3);
        QCOMPARE(status.last().first().value<LastFMParser::Status>(), LastFMParser::StatusLoggedIn);
        QCOMPARE(m_radio.requestsTo("/radio/handshake.php").size(), 1);
        // The spy is made after the login, so it sees just the tracks that the tuning below
        // brings.
        QSignalSpy ready(&api.parser(), &LastFMParser::signal_tracksReady);
        api.tune(QStringLiteral("lastfm://artist/Band/similarartists"));
        // Unlike the web-service path, the radio protocol delivers its tracks after tune has
        // returned.
        QVERIFY(ready.wait(5000));
        QCOMPARE(m_radio.requestsTo("/radio/adjust.php").size(), 1);
    }

private:
    LastFMRadioServer m_radio;
    LocalHttpServer m_web;
};

VELMORA_TEST_MAIN(TestLastFMWebRadio)
#include "test_lastfmwebradio.moc"
