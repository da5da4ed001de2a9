/*
 * Checks the forms that station and stream edits post to the directory, and how the reply ends up
 * in stationEditFailed(), lastMessage() and the recorded signals. An edit blocks until its
 * transfer has ended, so the tests read the server's last request or the outcome straight after
 * the call, without waiting. init() clears the request log but no routes, so a test that needs a
 * certain reply sets it before it makes the edit. The helpers build a station to send and take the
 * posted form apart again.
 */
#include "player/services/brontalradioapi.h"
#include "player/storage/appsettings.h"
#include "tests/player/services/directorytest.h"
#include "tests/support/testmain.h"

#include <QUrlQuery>

using namespace DirectoryTest;
using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;

namespace {

// withStream decides whether the station has an address from which ids can be made; in both cases
// no network is set.
Preset editedStation(bool withStream)
{
    Preset preset;
    // The & has to be percent-encoded in the form, or the name would be cut off there and a stray
    // field would follow.
    preset.setStationName(QStringLiteral("Edit & Co Radio"));
    preset.setGenre(QStringLiteral("Jazz"));
    preset.setCountry(QStringLiteral("Norway"));
    preset.setCountryState(QStringLiteral("Vestland"));
    preset.setCity(QStringLiteral("Bergen"));
    preset.setComment(QStringLiteral("Late jazz"));
    preset.setWebsite(QStringLiteral("http://127.0.0.1:9/site"));
    if (withStream) {
        PresetStream stream;
        stream.setUrl(QStringLiteral("http://127.0.0.1:9/edit"));
        stream.setBitrate(QStringLiteral("128"));
        stream.setStreamTypeCode(1);
        preset.addStreamCopy(stream, true);
    }
    return preset;
}

// Keeps the order of the body, duplicates included, so that one comparison checks order and
// completeness together.
QStringList fieldNames(const QByteArray& body)
{
    QStringList names;
    for (const auto& item : QUrlQuery(QString::fromLatin1(body)).queryItems())
        names << item.first;
    return names;
}

// Percent escapes are decoded fully. A missing field gives an empty string, the same as a field
// with an empty value.
QString field(const QByteArray& body, const QString& name)
{
    return QUrlQuery(QString::fromLatin1(body)).queryItemValue(name, QUrl::FullyDecoded);
}

} // namespace

// Station edits go to the directory as one form each, waited for inside the
// call, and the status reply tells the outcome.
class TestBrontalRadioApiStationEdits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(startDirectory(m_server)); }
    void init() { m_server.clearRequests(); }

    // The form leaves empty values out; a station of the user's has no network.
    void aNewStationWithAStreamSendsItsFieldsInNameOrder()
    {
        m_server.route(kListPath, HttpRoute::text("<return>ok</return>"));
        Preset preset = editedStation(true);
        BrontalRadioAPI api;
        api.addStation(preset);
        QCOMPARE(m_server.requestCount(), 1);
        const QByteArray body = m_server.lastRequest().body;
        QCOMPARE(m_server.lastRequest().method, QByteArray("POST"));
        // The names are sorted as text: country before country_state, station_id before stream_id.
        // There is no network field because its value is empty.
        QCOMPARE(fieldNames(body),
                 QStringList({"action", "app_version", "bitrate", "city", "comment", "country", "country_state", "genre",
                              "key", "metadata", "station_id", "station_name", "stream_id", "stream_type", "stream_url",
                              "token", "website"}));
        QCOMPARE(field(body, "action"), QStringLiteral("new_station"));
        // The bare version, not the program's title.
        QCOMPARE(field(body, "app_version"), QStringLiteral("1.80"));
        QCOMPARE(field(body, "station_name"), QStringLiteral("Edit & Co Radio"));
        QCOMPARE(field(body, "metadata"), QStringLiteral("0"));
        QCOMPARE(field(body, "stream_type"), QStringLiteral("1"));
        QVERIFY(!field(body, "station_id").isEmpty());
        QVERIFY(!field(body, "stream_id").isEmpty());
        // addStation() makes the id and stores it in the preset it was given, so the caller's
        // object and the posted form agree.
        QCOMPARE(field(body, "station_id"), preset.stationId());
    }

    // Without a stream address there is nothing to make a station id from.
    void aNewStationWithoutStreamsSendsOnlyTheStationFields()
    {
        m_server.route(kListPath, HttpRoute::text("<return>ok</return>"));
        Preset preset = editedStation(false);
        BrontalRadioAPI api;
        api.addStation(preset);
        // The full form without the two ids and the stream's own fields: 17 names become 11.
        QCOMPARE(fieldNames(m_server.lastRequest().body),
                 QStringList({"action", "app_version", "city", "comment", "country", "country_state", "genre", "key",
                              "station_name", "token", "website"}));
    }

    void theStatusReplyTellsTheOutcome_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("message");
        // OK in capitals counts as success, and the message is handed on in both outcomes.
        QTest::newRow("ok in capitals") << "<return><status>OK</status><message>Saved</message></return>" << false
                                        << "Saved";
        QTest::newRow("refused") << "<return><status>error</status><message>Bad key</message></return>" << true
                                 << "Bad key";
    }

    void theStatusReplyTellsTheOutcome()
    {
        QFETCH(QString, reply);
        QFETCH(bool, failed);
        QFETCH(QString, message);
        m_server.route(kListPath, HttpRoute::text(reply.toUtf8(), "text/xml"));
        Preset preset = editedStation(true);
        BrontalRadioAPI api;
        Recorder recorder(api);
        api.updateStation(preset);
        QCOMPARE(field(m_server.lastRequest().body, "action"), QStringLiteral("update_station"));
        QCOMPARE(api.stationEditFailed(), failed);
        QCOMPARE(api.lastMessage(), message);
        // The edit runs under request id 100 and reports one start and one finish. A refusal by
        // the directory finishes as error although the transfer itself succeeded.
        QCOMPARE(recorder.lines, QStringList({"started 100", QStringLiteral("finished 100 %1").arg(failed ? "error" : "ok")}));
    }

    // Taken for success, the edit would be applied locally as if the directory had it.
    void aTransferThatFailsEndsFailedWithItsError()
    {
        // Nothing is expected to listen on port 9 of the local machine, so the connection is
        // refused.
        AppSettings::setDirectoryUrl(QStringLiteral("http://127.0.0.1:9/"));
        Preset preset = editedStation(true);
        BrontalRadioAPI api;
        Recorder recorder(api);
        api.deleteStation(preset);
        // Put back before the checks, because a failing QVERIFY leaves the function at once and
        // the later tests would keep the dead address.
        AppSettings::setDirectoryUrl(m_server.url().toString());
        QVERIFY(api.stationEditFailed());
        QVERIFY(!api.lastMessage().isEmpty());
        QCOMPARE(recorder.lines, QStringList({"started 100", "finished 100 error"}));
    }

    void streamEditsNameTheirAction_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("withStation");
        QTest::newRow("add") << 0 << "new_stream" << true;
        QTest::newRow("update") << 1 << "update_stream" << true;
        // A delete names the stream alone; add and update also say which station it belongs to.
        QTest::newRow("delete") << 2 << "delete_stream" << false;
    }

    void streamEditsNameTheirAction()
    {
        QFETCH(int, kind);
        QFETCH(QString, action);
        QFETCH(bool, withStation);
        m_server.route(kListPath, HttpRoute::text("<return>ok</return>"));
        PresetStream stream;
        stream.setUrl(QStringLiteral("http://127.0.0.1:9/s"));
        stream.setMetadata(true);
        BrontalRadioAPI api;
        if (kind == 0)
            api.addStream(QStringLiteral("st-9"), stream);
        else if (kind == 1)
            api.updateStream(QStringLiteral("st-9"), stream);
        else
            api.deleteStream(QStringLiteral("st-9"), stream);
        const QByteArray body = m_server.lastRequest().body;
        QCOMPARE(field(body, "action"), action);
        QCOMPARE(fieldNames(body).contains("station_id"), withStation);
        QCOMPARE(field(body, "metadata"), QStringLiteral("1"));
        // No id was set on the stream above: the call itself gives it one, and the same id is in
        // the form, for a delete too.
        QCOMPARE(field(body, "stream_id"), stream.streamId());
        QVERIFY(!stream.streamId().isEmpty());
    }

private:
    LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestBrontalRadioApiStationEdits)
#include "test_brontalradioapi_stationedits.moc"
