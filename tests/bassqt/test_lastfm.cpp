/*
 * Drives the LastFM client against a local HTTP server and checks the requests it sends, the
 * replies it reads and the message boxes it shows. Before each test the client's service addresses
 * are pointed at a fresh server, and afterwards the real ones are restored. A test installs a
 * route for the service path, prepares the answers for modal boxes, calls the client and then
 * inspects the recorded requests. Request bodies are decoded into sorted maps, so signatures can
 * be recomputed independently of the client.
 */
#include "bassqt/constants.h"
#include "bassqt/lastfm.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"

#include <QCryptographicHash>
#include <QUrlQuery>

#include <memory>

using BASS::LastFM;
using namespace TestSupport;

namespace {

// Scrobble and playlist requests must carry exactly this User-Agent, while the token request of
// the authorisation must carry a different one.
const QByteArray kBrowserId = "NotMoz/5.0 (Windows; U; Windows NT 6.";
const QString kConsent = "You will need to allow this application to scrobble to your LastFM account.\n\n"
                         "A browser window will now open allowing you to grant access to this application.\n\n"
                         "Do you wish to continue?";

// Decodes a form body into a map sorted by name. FullyDecoded turns tok%26123 back into tok&123,
// while a plus sign stays a plus. If a name occurs twice, the last value wins.
QMap<QString, QString> fieldsOf(const HttpRequest& request)
{
    QMap<QString, QString> fields;
    const QUrlQuery query(QString::fromLatin1(request.body));
    for (const auto& item : query.queryItems(QUrl::FullyDecoded))
        fields.insert(item.first, item.second);
    return fields;
}

// The signature as the service computes it, written out independently.
QString expectedSignature(QMap<QString, QString> fields, const QString& secret)
{
    // A signature cannot cover itself. The map was passed by value, so the caller's fields keep
    // their api_sig.
    fields.remove("api_sig");
    QByteArray text;
    // Names and values are joined in key order without separators, so api_key=KEY and
    // method=auth.gettoken become "api_keyKEYmethodauth.gettoken", followed by the secret. The
    // order comes from QMap; an unsorted container would give a different hash.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        text += it.key().toUtf8() + it.value().toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(text + secret.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Answers each method with its own reply.
HttpRoute byMethod(const QMap<QString, QByteArray>& replies)
{
    HttpRoute route;
    // The replies are captured by value because the handler runs long after this function has
    // returned. All methods are posted to the same path, so the method field in the body has to
    // select the reply.
    route.handler = [replies](const HttpRequest& request) {
        const QString method = fieldsOf(request).value("method");
        // The lookup is exact, including letter case, so the keys must be spelled as the client
        // sends them. A method without an entry gets status 400, which makes an unexpected call
        // show up as an error.
        return replies.contains(method) ? HttpRoute::text(replies.value(method), "text/xml")
                                        : HttpRoute::withStatus(400);
    };
    return route;
}
} // namespace

// The service addresses are static in LastFM and thus shared by all clients, which is why init()
// and cleanup() set and restore them around every test and every data row. A client created in a
// test therefore needs no address of its own.
class TestLastFM : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_server = std::make_unique<LocalHttpServer>();
        // The server has to be listening before its address is read on the next line.
        QVERIFY(m_server->start());
        m_base = m_server->url(QString()).toString();
        LastFM::setServiceUrls(m_base, m_base + "/site");
    }

    void cleanup()
    {
        // Qt Test calls this after a failed test too, so no later test inherits an address that
        // points to a server already gone.
        LastFM::setServiceUrls(BASS::kLastFmServiceUrl, BASS::kLastFmSiteUrl);
        m_server.reset();
    }

    // Signatures

    void signaturesArePinned_data()
    {
        QTest::addColumn<QString>("apiKey");
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("session");
        QTest::addColumn<QStringList>("parameters"); // name, value, ...
        QTest::addColumn<QString>("signature");
        // An empty key and secret select the built-in pair. The expected hashes are fixed
        // literals, so a change to the built-in pair, the field order or the text encoding breaks
        // these rows.
        QTest::newRow("scrobble with the built-in pair")
            << "" << "" << "track.scrobble" << "SESSION"
            << QStringList{"artist", "Cher", "track", "Believe", "ChosenByUser", "1", "timestamp", "1300000000"}
            << "a576be522c5e1bbbd6d1fd11334407f2";
        QTest::newRow("token without session") << "" << "" << "auth.gettoken" << "" << QStringList()
                                               << "7fb0808acf0cc52e57ebceed4ecddd11";
        // The umlauts and accents show that values are hashed in one fixed encoding; the
        // independent helper above uses UTF-8.
        QTest::newRow("own pair and non-ascii values")
            << "KEY" << "SECRET" << "playlist.addTrack" << "SESSION"
            << QStringList{"playlistID", "42", "artist", "Björk", "track", "Jóga"} << "41dd971b3be722374a206aeb5227f522";
    }

    void signaturesArePinned()
    {
        QFETCH(QString, apiKey);
        QFETCH(QString, secret);
        QFETCH(QString, method);
        QFETCH(QString, session);
        QFETCH(QStringList, parameters);
        QFETCH(QString, signature);
        const LastFM client(apiKey, secret);
        LastFM::Parameters signedParameters;
        // The list alternates names and values, so the loop steps by two; the i + 1 bound keeps it
        // from reading past the end if a last name had no value.
        for (int i = 0; i + 1 < parameters.size(); i += 2)
            signedParameters.insert(parameters.at(i), parameters.at(i + 1));
        // Signing extends the caller's map in place: it adds the method, the key and the
        // signature, and adds "sk" just when there is a session.
        client.signParameters(method, session, signedParameters);
        QCOMPARE(signedParameters.value("api_sig"), signature);
        QCOMPARE(signedParameters.value("method"), method);
        QCOMPARE(signedParameters.value("api_key"), apiKey.isEmpty() ? QString(BASS::kLastFmApiKey) : apiKey);
        QCOMPARE(signedParameters.contains("sk"), !session.isEmpty());
    }

    // Scrobbles

    void aScrobbleIsPostedSigned()
    {
        m_server->route("/2.0/", HttpRoute::text("<lfm status=\"ok\"></lfm>", "text/xml"));
        LastFM client;
        client.setSessionKey("SESSION");
        // Taken before the call, so the timestamp sent can be compared with it; five seconds of
        // slack cover a slow machine.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        client.scrobble("Cher", "Believe", true);
        // scrobble() returns no result, so the test must wait for the request to arrive before
        // reading it.
        QVERIFY(m_server->waitForRequests(1));
        const HttpRequest sent = m_server->lastRequest();
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(sent.target, QByteArray("/2.0/"));
        QCOMPARE(sent.header("User-Agent"), kBrowserId);
        const QMap<QString, QString> fields = fieldsOf(sent);
        // QMap orders by character code, which puts the capital C of ChosenByUser before the
        // lower-case names. Comparing the whole list also catches extra fields.
        QCOMPARE(fields.keys(), QStringList({"ChosenByUser", "api_key", "api_sig", "artist", "method", "sk", "timestamp", "track"}));
        QCOMPARE(fields.value("method"), QString("track.scrobble"));
        QCOMPARE(fields.value("ChosenByUser"), QString("1"));
        QCOMPARE(fields.value("sk"), QString("SESSION"));
        QVERIFY(qAbs(fields.value("timestamp").toLongLong() - before) <= 5);
        QCOMPARE(fields.value("api_sig"), expectedSignature(fields, BASS::kLastFmSecret));
        // The request has arrived, but the client may not have handled the reply yet; the pause
        // gives a late error time to appear.
        QTest::qWait(200);
        QVERIFY(client.lastError().isEmpty());
    }

    void someTitlesAreNotScrobbled_data()
    {
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("track");
        // The first three rows lack something the service call needs. The others hold text that
        // looks like an address or a station placeholder rather than a song, and one such mark in
        // either artist or track is enough to suppress the scrobble.
        QTest::newRow("no session") << "" << "Cher" << "Believe";
        QTest::newRow("no artist") << "S" << "" << "Believe";
        QTest::newRow("no track") << "S" << "Cher" << "";
        QTest::newRow("artist is an address") << "S" << "http://radio.example" << "Believe";
        QTest::newRow("track is an address") << "S" << "Cher" << "Visit www.radio.example";
        QTest::newRow("underscore") << "S" << "Cher" << "Song_Name";
        QTest::newRow("square brackets") << "S" << "Cher" << "Believe [Live]";
        QTest::newRow("braces") << "S" << "{Station}" << "Believe";
        QTest::newRow("hash") << "S" << "Cher" << "#1 hit";
        QTest::newRow("percent") << "S" << "100% Radio" << "Jingle";
    }

    void someTitlesAreNotScrobbled()
    {
        QFETCH(QString, session);
        QFETCH(QString, artist);
        QFETCH(QString, track);
        // The route would accept a scrobble, so a request sent by mistake would be counted
        // normally.
        m_server->route("/2.0/", HttpRoute::text("<lfm status=\"ok\"></lfm>"));
        LastFM client;
        client.setSessionKey(session);
        client.scrobble(artist, track, false);
        // Nothing signals that a request was not sent, so the test gives a delayed one 300 ms to
        // turn up before counting.
        QTest::qWait(300);
        QCOMPARE(m_server->requestCount(), 0);
    }

    void aFailedScrobbleLeavesItsError()
    {
        // A port with no listener refuses the connection, which produces a transfer error without
        // any reply.
        LastFM::setServiceUrls(QStringLiteral("http://127.0.0.1:%1").arg(closedLoopbackPort()), m_base);
        LastFM client;
        client.setSessionKey("SESSION");
        client.scrobble("Cher", "Believe", false);
        // The failure is noticed asynchronously, so lastError() is polled for up to 20 seconds
        // instead of being read once.
        QVERIFY(TestSupport::waitFor([&] { return !client.lastError().isEmpty(); }, 20000));
    }

    // Authorisation

    void authorizeRunsTheWebFlow()
    {
        // The token holds an escaped ampersand to follow it through each encoding: tok&amp;123 in
        // the XML is tok&123 in memory and must become tok%26123 in the page address, or the
        // browser would see a second parameter.
        m_server->route("/2.0/", byMethod({{"auth.gettoken", "<lfm status=\"ok\"><token>tok&amp;123</token></lfm>"},
                                           {"auth.getSession", "<lfm status=\"ok\"><session><name>u</name>"
                                                               "<key>d580d57f32848f5dcf574d1ce18d78b2</key></session></lfm>"}}));
        ModalBoxHelper boxes;
        boxes.answer(QMessageBox::Yes);
        LastFM client;
        QStringList opened;
        // The opener replaces the real browser and records the address. It captures a local by
        // reference, so the list must still exist when authorize() runs.
        client.setUrlOpener([&](const QString& url) { opened << url; });
        QString session;
        QVERIFY(client.authorize(nullptr, session));

        QCOMPARE(session, QString("d580d57f32848f5dcf574d1ce18d78b2"));
        QCOMPARE(client.sessionKey(), session);
        QCOMPARE(opened, QStringList(m_base + "/site/api/auth/?api_key=" + BASS::kLastFmApiKey + "&token=tok%26123"));
        // The order matters: consent comes first, then the pause while the user grants access in
        // the browser, and the confirmation last.
        QCOMPARE(boxes.texts(), QStringList({kConsent, "Click OK when you have finished.", "Access has been granted."}));
        const QList<HttpRequest> requests = m_server->requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(fieldsOf(requests.at(0)).keys(), QStringList({"api_key", "api_sig", "method"}));
        const QMap<QString, QString> second = fieldsOf(requests.at(1));
        QCOMPARE(second.value("method"), QString("auth.getSession"));
        QCOMPARE(second.value("token"), QString("tok&123"));
        // No session exists at this point, so "sk" must be absent here, and the signature is
        // computed without it.
        QVERIFY(!second.contains("sk"));
        QCOMPARE(second.value("api_sig"), expectedSignature(second, BASS::kLastFmSecret));
        QVERIFY(requests.at(0).header("User-Agent") != kBrowserId);
    }

    void declinedConsentSendsNothing()
    {
        ModalBoxHelper boxes;
        boxes.answer(QMessageBox::No);
        LastFM client;
        bool opened = false;
        client.setUrlOpener([&](const QString&) { opened = true; });
        QString session = "old";
        QVERIFY(!client.authorize(nullptr, session));
        // The caller's string is an output written on success; declining has to leave the previous
        // value in place.
        QCOMPARE(session, QString("old"));
        QCOMPARE(m_server->requestCount(), 0);
        QVERIFY(!opened);
    }

    void authorizeStopsWithoutTokenOrKey_data()
    {
        QTest::addColumn<QByteArray>("tokenReply");
        QTest::addColumn<QByteArray>("sessionReply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("pagesOpened");
        // The page count shows where the flow stops. Without a token it ends before the browser
        // opens, so 0 pages; without a key the page has already been shown, so 1.
        QTest::newRow("no token") << QByteArray("<lfm status=\"failed\"><error code=\"8\">Failed</error></lfm>")
                                  << QByteArray() << "No token found" << 0;
        QTest::newRow("no key") << QByteArray("<lfm status=\"ok\"><token>t</token></lfm>")
                                << QByteArray("<lfm status=\"failed\"><error code=\"14\">Unauthorized</error></lfm>")
                                << "No key found" << 1;
    }

    void authorizeStopsWithoutTokenOrKey()
    {
        QFETCH(QByteArray, tokenReply);
        QFETCH(QByteArray, sessionReply);
        QFETCH(QString, message);
        QFETCH(int, pagesOpened);
        m_server->route("/2.0/", byMethod({{"auth.gettoken", tokenReply}, {"auth.getSession", sessionReply}}));
        ModalBoxHelper boxes;
        boxes.answer(QMessageBox::Yes);
        LastFM client;
        // A failed attempt must not cost the user an existing session, so this key is checked
        // again at the end.
        client.setSessionKey("kept");
        int opened = 0;
        client.setUrlOpener([&](const QString&) { ++opened; });
        QString session;
        QVERIFY(!client.authorize(nullptr, session));
        QCOMPARE(boxes.texts().last(), message);
        QCOMPARE(opened, pagesOpened);
        QVERIFY(session.isEmpty());
        QCOMPARE(client.sessionKey(), QString("kept"));
    }

    // Playlists

    void playlistsAreReadFromTheReply()
    {
        // Of the three entries, the one without an id is skipped, because tracks can only be added
        // to a playlist by its id. The last has an empty description and is still listed.
        m_server->route("/2.0/", byMethod({{"user.getPlaylists",
                                            "<lfm status=\"ok\"><playlists user=\"rj\">"
                                            "<playlist><id>2614993</id><title>Doglist</title><description>Dogs</description>"
                                            "<size>4</size></playlist>"
                                            "<playlist><title>No id</title></playlist>"
                                            "<playlist><id>7</id><title>Empty &amp; new</title><description/></playlist>"
                                            "</playlists></lfm>"}}));
        LastFM client;
        client.setSessionKey("SESSION");
        LastFM::Playlists playlists;
        // The list starts with one stale entry. It must be replaced rather than appended to, so
        // the result is 2 playlists and not 3.
        playlists.append(QSharedPointer<LastFM::Playlist>::create());
        QVERIFY(client.getPlaylists(nullptr, "rj", playlists));
        QCOMPARE(playlists.size(), 2);
        QCOMPARE(playlists.at(0)->id, QString("2614993"));
        QCOMPARE(playlists.at(0)->title, QString("Doglist"));
        QCOMPARE(playlists.at(0)->description, QString("Dogs"));
        QCOMPARE(playlists.at(1)->id, QString("7"));
        QCOMPARE(playlists.at(1)->title, QString("Empty & new"));
        const HttpRequest sent = m_server->lastRequest();
        QCOMPARE(sent.header("User-Agent"), kBrowserId);
        QCOMPARE(fieldsOf(sent).value("user"), QString("rj"));
        // A session key is set, yet this request must go out without it.
        QVERIFY(!fieldsOf(sent).contains("sk"));
    }

    void playlistsNeedAUser()
    {
        LastFM client;
        LastFM::Playlists playlists;
        QVERIFY(!client.getPlaylists(nullptr, QString(), playlists));
        QCOMPARE(m_server->requestCount(), 0);
    }

    void addingATrackTellsTheOutcome_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("added");
        QTest::addColumn<QString>("message");
        QTest::newRow("ok") << 200 << QByteArray("<lfm status=\"ok\"></lfm>") << true << "Björk - Jóga\nSucceeded";
        // A 200 reply with an empty body counts as success, whereas an explicit failed status does
        // not, even though it also arrives with 200. In that case the raw reply is the message.
        QTest::newRow("empty reply") << 200 << QByteArray() << true << "Björk - Jóga\nSucceeded";
        const QByteArray failed = "<lfm status=\"failed\"><error code=\"6\">Track not found</error></lfm>";
        QTest::newRow("failed") << 200 << failed << false << QString::fromLatin1(failed);
    }

    void addingATrackTellsTheOutcome()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(bool, added);
        QFETCH(QString, message);
        HttpRoute route = HttpRoute::text(reply, "text/xml");
        route.status = status;
        m_server->route("/2.0/", route);
        ModalBoxHelper boxes;
        LastFM client;
        client.setSessionKey("SESSION");
        QCOMPARE(client.addTrackToPlaylist(nullptr, "42", "Björk - Jóga", nullptr), added);
        // Comparing the whole list also proves that exactly one box was shown.
        QCOMPARE(boxes.texts(), QStringList(message));
        const QMap<QString, QString> fields = fieldsOf(m_server->lastRequest());
        QCOMPARE(fields.value("method"), QString("playlist.addTrack"));
        QCOMPARE(fields.value("playlistID"), QString("42"));
        QCOMPARE(fields.value("artist"), QString("Björk"));
        QCOMPARE(fields.value("track"), QString("Jóga"));
        QCOMPARE(fields.value("sk"), QString("SESSION"));
    }

    void aTransferErrorIsNeverASuccess_data()
    {
        QTest::addColumn<bool>("serverDown");
        // The two rows cover the two ways a transfer fails: a server that answers 503, and a
        // connection that is refused so that no status exists at all.
        QTest::newRow("server error") << false;
        QTest::newRow("no server") << true;
    }

    void aTransferErrorIsNeverASuccess()
    {
        QFETCH(bool, serverDown);
        m_server->route("/2.0/", HttpRoute::withStatus(503));
        // This overrides the address set by init() before the client sends anything; cleanup()
        // puts the real one back.
        if (serverDown)
            LastFM::setServiceUrls(QStringLiteral("http://127.0.0.1:%1").arg(closedLoopbackPort()), m_base);
        ModalBoxHelper boxes;
        LastFM client;
        client.setSessionKey("SESSION");
        QVERIFY(!client.addTrack(nullptr, "42", "Cher", "Believe", nullptr));
        // The wording of the error is left open; what counts is that no box claims success.
        QVERIFY(boxes.texts().filter("Succeeded").isEmpty());
    }

    void aPlaylistEntryIsSplitIntoArtistAndTitle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("track");
        // The text is cut at the first hyphen with blanks around it, so later ones stay in the
        // title. A bare hyphen, as in Jay-Z, does not separate, and "Artist-Title" yields no parts
        // at all.
        QTest::newRow("the rest is the title") << "Artist - Title - Remix" << "Artist" << "Title - Remix";
        QTest::newRow("hyphen in the artist") << "Jay-Z - Song" << "Jay-Z" << "Song";
        QTest::newRow("blanks trimmed") << "  Artist  -  Title " << "Artist" << "Title";
        QTest::newRow("no separator") << "Artist-Title" << "" << "";
        QTest::newRow("empty title") << "Artist - " << "Artist" << "";
    }

    void aPlaylistEntryIsSplitIntoArtistAndTitle()
    {
        QFETCH(QString, text);
        QFETCH(QString, artist);
        QFETCH(QString, track);
        m_server->route("/2.0/", HttpRoute::text("<lfm status=\"ok\"></lfm>", "text/xml"));
        ModalBoxHelper boxes;
        LastFM client;
        // Both parts are needed for a request. "Artist - " has an artist but an empty title, so
        // the call must return false and the server must count 0 requests.
        const bool sent = !artist.isEmpty() && !track.isEmpty();
        QCOMPARE(client.addTrackToPlaylist(nullptr, "42", text, nullptr), sent);
        QCOMPARE(m_server->requestCount(), sent ? 1 : 0);
        if (sent) {
            QCOMPARE(fieldsOf(m_server->lastRequest()).value("artist"), artist);
            QCOMPARE(fieldsOf(m_server->lastRequest()).value("track"), track);
        }
    }

    // Radio

    void tuningFillsTheTrackList()
    {
        // Tuning takes two calls: the first selects the station, the second fetches its tracks.
        // The second track lacks a location, duration and image, and must still be listed.
        m_server->route("/2.0/", byMethod({{"radio.tune", "<lfm status=\"ok\"><station><name>Rock</name></station></lfm>"},
                                           {"radio.getPlaylist",
                                            "<lfm status=\"ok\"><playlist xmlns=\"http://xspf.org/ns/0/\">"
                                            "<title>Rock Tag Radio</title><trackList>"
                                            "<track><location>http://play/1.mp3</location><title>One</title>"
                                            "<creator>Band A</creator><duration>215000</duration>"
                                            "<image>http://img/1.jpg</image></track>"
                                            "<track><title>Two</title><creator>Band B</creator></track>"
                                            "</trackList></playlist></lfm>"}}));
        LastFM client;
        client.setSessionKey("SESSION");
        QVERIFY(client.tuneTag(nullptr, "rock"));
        const QList<HttpRequest> requests = m_server->requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(fieldsOf(requests.at(0)).value("station"), QString("lastfm://globaltags/rock"));
        QCOMPARE(fieldsOf(requests.at(1)).value("method"), QString("radio.getPlaylist"));
        // The station is named just once, in the tuning call; the playlist request carries the
        // session key instead.
        QVERIFY(!fieldsOf(requests.at(1)).contains("station"));
        QCOMPARE(fieldsOf(requests.at(1)).value("sk"), QString("SESSION"));
        QCOMPARE(client.tracks().size(), 2);
        // The reference points into the client's track list, so it must not be used after the
        // client tunes again or is destroyed.
        const BASS::TrackInfo& first = *client.tracks().at(0);
        QCOMPARE(first.GetArtist(), QString("Band A"));
        QCOMPARE(first.GetTitle(), QString("One"));
        QCOMPARE(first.GetURL(), QString("http://play/1.mp3"));
        QCOMPARE(first.GetPreview(), QString("http://img/1.jpg"));
        // The duration is handed on as the text of the reply, without conversion.
        QCOMPARE(first.GetDuration(), QString("215000"));
        QCOMPARE(client.tracks().at(1)->GetTitle(), QString("Two"));
    }

    void tuningNeedsASessionAndAStation_data()
    {
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("artist");
        QTest::newRow("no session") << "" << "Cher";
        QTest::newRow("no artist") << "SESSION" << "";
    }

    void tuningNeedsASessionAndAStation()
    {
        QFETCH(QString, session);
        QFETCH(QString, artist);
        LastFM client;
        client.setSessionKey(session);
        // A missing session and a missing artist are both refused before anything is sent, which
        // the request count of 0 confirms.
        QVERIFY(!client.tuneSimilarArtists(nullptr, artist));
        QCOMPARE(m_server->requestCount(), 0);
    }

    void aFailedTuneIsReported()
    {
        m_server->route("/2.0/", HttpRoute::withStatus(500));
        ModalBoxHelper boxes;
        LastFM client;
        client.setSessionKey("SESSION");
        QVERIFY(!client.tuneSimilarArtists(nullptr, "Cher"));
        QCOMPARE(fieldsOf(m_server->lastRequest()).value("station"), QString("lastfm://artist/Cher/similarartists"));
        // After the failed tuning call the client must stop; a second request would mean it asked
        // for tracks of a station that was never set.
        QCOMPARE(m_server->requestCount(), 1);
    }

private:
    // Owned by the test object and replaced for each test, so request counts start at zero every
    // time.
    std::unique_ptr<LocalHttpServer> m_server;
    QString m_base;
};

VELMORA_TEST_MAIN(TestLastFM)
#include "test_lastfm.moc"
