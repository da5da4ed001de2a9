/*
 * Checks the call that brings one stored station up to date from the directory and returns the
 * outcome as a result code. A test routes a reply at the list path, takes the preset of
 * storedStation(), makes the call and compares the code, the website and the streams. The second
 * argument of the call decides whether a message box tells the user the outcome. The server and
 * the directory address are shared by the class, so a test that changes the address has to set it
 * back.
 */
#include "player/services/brontalradioapi.h"
#include "player/storage/appsettings.h"
#include "tests/player/services/directorytest.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QUrlQuery>

using namespace DirectoryTest;
using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;

namespace {

// The starting point of the tests: a current stream of type 1 from the directory and a
// user-defined one of type 4. The quotes in the name exercise the SQL quoting and the box text.
// Its ID, st-1, is the one the routed records carry.
Preset storedStation()
{
    Preset preset;
    preset.setStationId(QStringLiteral("st-1"));
    preset.setStationName(QStringLiteral("Rock 'n' Roll FM"));
    preset.setWebsite(QStringLiteral("http://old.example/"));
    PresetStream old;
    old.setUrl(QStringLiteral("http://127.0.0.1:9/old"));
    old.setBitrate(QStringLiteral("64"));
    old.setStreamTypeCode(1);
    // The second argument makes the stream current; the user's own stream below is added without
    // becoming so.
    preset.addStreamCopy(old, true);
    PresetStream own;
    own.setUrl(QStringLiteral("http://127.0.0.1:9/mine"));
    own.setBitrate(QStringLiteral("32"));
    own.setStreamTypeCode(4);
    own.setUserDefined(true);
    preset.addStreamCopy(own, false);
    return preset;
}

QStringList streamUrls(const Preset& preset)
{
    QStringList urls;
    // Keeps the preset's own order and marks the current stream with an asterisk, so one list
    // checks content, order and choice.
    for (const Preset::StreamPtr& stream : preset.streams())
        urls << stream->url() + (stream == preset.currentStream() ? QStringLiteral("*") : QString());
    return urls;
}

// The SQL text a form request carried.
QString sentFormQuery(const QByteArray& body)
{
    // Base64 text can hold +, / and =, which may travel as percent codes. They have to be decoded
    // before fromBase64(), which by default skips characters outside its alphabet and would give a
    // wrong text.
    const QUrlQuery form(QString::fromLatin1(body));
    return QString::fromUtf8(QByteArray::fromBase64(form.queryItemValue("sql", QUrl::FullyDecoded).toLatin1()));
}

} // namespace

// One station brought up to date from the directory, inside the call.
class TestBrontalRadioApiRefresh : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(startDirectory(m_server)); }

    // A changed record replaces the website and the directory's streams, while the user-defined
    // stream and the stored name stay.
    void theDirectoryRecordReplacesTheStreamsButTheUsersOwn()
    {
        m_server.route(kListPath, HttpRoute::text(stationsReply({stationXml(
                                      "st-1", "Rock FM", "http://127.0.0.1:9/new",
                                      "<Website>http://new.example/</Website>")})
                                                      .toUtf8(),
                                                  "text/xml"));
        Preset preset = storedStation();
        BrontalRadioAPI api;
        TestSupport::ModalBoxHelper boxes;
        QCOMPARE(api.updatePresetFromDirectory(&preset, true), int(BrontalRadioAPI::Updated));
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.texts(),
                 QStringList{"<b>Rock 'n' Roll FM</b> Has been updated from the online database"});
        QCOMPARE(preset.website(), QStringLiteral("http://new.example/"));
        // The list starts as old*, mine. The old stream goes and the new one is added behind the
        // user's own, taking over as current.
        QCOMPARE(streamUrls(preset), QStringList({"http://127.0.0.1:9/mine", "http://127.0.0.1:9/new*"}));
        // 128 can only come from the record, as the stored streams had 64 and 32.
        QCOMPARE(preset.currentStream()->bitrate(), QStringLiteral("128"));
        // The record says "Rock FM", but the name the preset had is kept.
        QCOMPARE(preset.stationName(), QStringLiteral("Rock 'n' Roll FM"));
    }

    void theQueryAsksByIdOrNameWithQuotesKeptInsideTheLiteral()
    {
        // Only the request matters here, so an empty list is enough as the reply.
        m_server.route(kListPath, HttpRoute::text("<stations></stations>", "text/xml"));
        m_server.clearRequests();
        Preset preset = storedStation();
        BrontalRadioAPI api;
        api.updatePresetFromDirectory(&preset, false);
        const QList<TestSupport::HttpRequest> requests = m_server.requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().method, QByteArray("POST"));
        QCOMPARE(requests.first().path(), kListPath);
        // The SQL text travels Base64 coded in the form. The name's quotes have to arrive doubled,
        // as in N'Rock ''n'' Roll FM', or the literal would end after "Rock ".
        const QString sql = sentFormQuery(requests.first().body);
        QVERIFY(sql.startsWith("SELECT TOP 1 \n\t\tRadioStations.StationID,"));
        QVERIFY(sql.endsWith("WHERE RadioStations.StationID='st-1' OR RadioStations.StationName=N'Rock ''n'' Roll FM' "
                             "FOR XML AUTO, ELEMENTS"));
        const QUrlQuery form(QString::fromLatin1(requests.first().body));
        QStringList names;
        for (const auto& item : form.queryItems())
            names << item.first;
        // Sorted because the order of the fields is not part of the check; the set of them is, so
        // a field added to or dropped from the form fails here.
        names.sort();
        QCOMPARE(names, QStringList({"app_version", "key", "max_stations", "sql", "sql_key", "token"}));
        QCOMPARE(form.queryItemValue("max_stations"), QStringLiteral("5000"));
    }

    // The listener keeps the kind of stream they had chosen.
    void theNewStreamOfTheFormerTypeBecomesCurrent()
    {
        // The type 2 stream comes first and the type 1 stream second. The stored current stream is
        // of type 1, so the second has to become current, which simply taking the first would get
        // wrong. The website equals the stored one, so the streams alone make this an update.
        const QString reply = QStringLiteral(
            "<stations><RadioStations><StationID>st-1</StationID><StationName>Rock FM</StationName>"
            "<Website>http://old.example/</Website>"
            "<RadioStreams><StreamID>s-1</StreamID><URL>http://127.0.0.1:9/aac</URL><Bitrate>64</Bitrate><StreamType>2</StreamType>"
            "</RadioStreams><RadioStreams><StreamID>s-2</StreamID><URL>http://127.0.0.1:9/mp3</URL><Bitrate>128</Bitrate>"
            "<StreamType>1</StreamType></RadioStreams></RadioStations></stations>");
        m_server.route(kListPath, HttpRoute::text(reply.toUtf8(), "text/xml"));
        Preset preset = storedStation();
        BrontalRadioAPI api;
        QCOMPARE(api.updatePresetFromDirectory(&preset, false), int(BrontalRadioAPI::Updated));
        QCOMPARE(streamUrls(preset),
                 QStringList({"http://127.0.0.1:9/mine", "http://127.0.0.1:9/aac", "http://127.0.0.1:9/mp3*"}));
    }

    void aStationTheDirectoryDoesNotChangeOrNoLongerHasStaysAsItWas_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");
        const QString unchanged = QStringLiteral("No changes found in the online database");
        // A station missing from the directory counts as unchanged, not as deleted; only a
        // deletion mark in the comment gives MarkedForDeletion.
        QTest::newRow("nothing found") << "<stations></stations>" << 200 << int(BrontalRadioAPI::NotChanged)
                                       << unchanged;
        QTest::newRow("marked for deletion")
            << stationsReply({stationXml("st-1", "Rock FM", "http://127.0.0.1:9/new",
                                         "<Comment>To be deleted</Comment>")})
            << 200 << int(BrontalRadioAPI::MarkedForDeletion)
            << "Has probably been deleted from the online database";
        // The website differs from the stored one, yet a record without a stream is not applied
        // even in part.
        QTest::newRow("a record without stream")
            << "<stations><RadioStations><StationID>st-1</StationID><Website>http://new.example/</Website>"
               "</RadioStations></stations>"
            << 200 << int(BrontalRadioAPI::NotChanged) << unchanged;
        // The body would be a valid update with status 200; the status 500 alone keeps it from
        // being used.
        QTest::newRow("a server error")
            << stationsReply({stationXml("st-1", "Rock FM", "http://127.0.0.1:9/new")}) << 500
            << int(BrontalRadioAPI::NotChanged) << unchanged;
    }

    void aStationTheDirectoryDoesNotChangeOrNoLongerHasStaysAsItWas()
    {
        QFETCH(QString, reply);
        QFETCH(int, status);
        QFETCH(int, result);
        QFETCH(QString, message);
        HttpRoute route = HttpRoute::text(reply.toUtf8(), "text/xml");
        route.status = status;
        m_server.route(kListPath, route);
        Preset preset = storedStation();
        BrontalRadioAPI api;
        // The first call runs without a box and must leave the preset alone. That lets the second,
        // with a box, start from the same state and give the same result.
        QCOMPARE(api.updatePresetFromDirectory(&preset, false), result);
        QCOMPARE(preset.website(), QStringLiteral("http://old.example/"));
        QCOMPARE(streamUrls(preset), QStringList({"http://127.0.0.1:9/old*", "http://127.0.0.1:9/mine"}));
        TestSupport::ModalBoxHelper boxes;
        QCOMPARE(api.updatePresetFromDirectory(&preset, true), result);
        QVERIFY(boxes.waitForBoxes(1));
        // The stored name, not the one in the record, heads the message.
        QCOMPARE(boxes.texts().last(), QStringLiteral("<b>Rock 'n' Roll FM</b> ") + message);
    }

    void aStationLikeItsRecordKeepsItsOwnStreamRecords()
    {
        m_server.route(kListPath, HttpRoute::text(stationsReply({stationXml("st-1", "Rock FM", "http://127.0.0.1:9/old",
                                                                            "<Website>http://old.example/</Website>")})
                                                      .toUtf8(),
                                                  "text/xml"));
        Preset preset = storedStation();
        // The preset is trimmed to match the record: the user's own stream goes, and the bitrate
        // is raised from 64 to the 128 the record carries.
        preset.removeStream(preset.findStreamByUrl("http://127.0.0.1:9/mine")->streamId());
        preset.currentStream()->setBitrate(QStringLiteral("128"));
        // Stream pointers are compared, not contents, so replacing the stream by an equal copy
        // would fail the test.
        const Preset::StreamPtr before = preset.currentStream();
        BrontalRadioAPI api;
        QCOMPARE(api.updatePresetFromDirectory(&preset, false), int(BrontalRadioAPI::NotChanged));
        QCOMPARE(preset.currentStream(), before);
        QCOMPARE(streamUrls(preset), QStringList({"http://127.0.0.1:9/old*"}));
    }

    void aDirectoryOutOfReachFindsNothing()
    {
        // Nothing is expected to listen on this loopback port, so the request fails. An
        // unreachable directory gives NotChanged, the same as a station not found.
        AppSettings::setDirectoryUrl(QStringLiteral("http://127.0.0.1:9/"));
        Preset preset = storedStation();
        BrontalRadioAPI api;
        QCOMPARE(api.updatePresetFromDirectory(&preset, false), int(BrontalRadioAPI::NotChanged));
        QCOMPARE(streamUrls(preset), QStringList({"http://127.0.0.1:9/old*", "http://127.0.0.1:9/mine"}));
        // The address is shared by the whole class; without this step later tests would ask the
        // dead port.
        AppSettings::setDirectoryUrl(m_server.url().toString());
    }

private:
    LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestBrontalRadioApiRefresh)
#include "test_brontalradioapi_refresh.moc"
