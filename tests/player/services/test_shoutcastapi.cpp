/*
 * Runs Shoutcast searches against a local server and checks both the requests sent and the
 * stations read from the replies. A search text goes into ShoutcastAPI, which picks the keyword or
 * the genre address, emits a signal for each station and then reports the end; StationsAPI sits on
 * top and gathers the stations into a list without duplicates. The hosts come from a settings
 * file, so initTestCase() has to write them before the first search. Tests that change the
 * settings or the HTTP class put them back, since both outlive the test.
 */
#include "player/services/shoutcastapi.h"
#include "player/services/stationsapi.h"
#include "tests/player/services/directorytest.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/logcapture.h"
#include "tests/support/testmain.h"

#include <QSignalSpy>

using TestSupport::HttpRoute;
using namespace DirectoryTest;

namespace {

// Routes are set for the bare path and also answer requests that carry a query, so one route
// serves every search text.
const QByteArray kKeywordPath = "/shoutcast.php";
const QByteArray kGenrePath = "/legacy/genresearch";

// The tunein base is the path part of each station's address: tune-in host, then this path, then
// "?id=" and the station's id.
QByteArray stationList(const QByteArray& stations)
{
    return "<stationlist><tunein base=\"/sbin/tunein-station.pls\"/>" + stations + "</stationlist>";
}

const QString kKeywordHostKey = QStringLiteral("Services/ShoutcastKeywordSearch");
const QString kGenreHostKey = QStringLiteral("Services/ShoutcastGenreSearch");
const QString kTuneInHostKey = QStringLiteral("Services/ShoutcastTuneIn");
const QString kDeveloperKeyKey = QStringLiteral("Services/ShoutcastKey");

// ShoutcastAPI picks these values up from the file, so a test has to write them before it starts
// the search they are meant for.
void writeService(const QString& key, const QString& value)
{
    StorageTest::writeIni(StorageTest::sharedFile(), key, value);
}

// The two stations differ on purpose: the first has a ct attribute and the second has none, and
// their mt values must come out as MP3 and AAC.
const QByteArray kTwoStations =
    stationList("<station name=\"Jazz One\" mt=\"audio/mpeg\" id=\"101\" br=\"128\" genre=\"Jazz\" "
                "ct=\"Miles - So What\"/>"
                "<station name=\"AAC Two\" mt=\"audio/aacp\" id=\"102\" br=\"64\" genre=\"Pop\"/>");

} // namespace

// The Shoutcast directory: which of its two searches a text asks, the
// stations of its replies, and the station search front end over it.
class TestShoutcastAPI : public QObject
{
    Q_OBJECT
private slots:
    // The directory stays on its own host: requests to the directory's
    // host are sent another way.
    void initTestCase()
    {
        TestSupport::TempHome::setProgramFolder(StorageTest::portableProgramFolder());
        QVERIFY(m_server.start());
        const QString url = m_server.url().toString() + QStringLiteral("/");
        // All three hosts lead to the same server, so only the path of a request tells a keyword
        // search from a genre search.
        for (const QString& key : {kKeywordHostKey, kGenreHostKey, kTuneInHostKey})
            writeService(key, url);
    }

    // Qt Test calls this before every data row as well, which is why the tests can expect exactly
    // one request.
    void init()
    {
        m_server.route(kKeywordPath, HttpRoute::text(kTwoStations, "text/xml"));
        m_server.route(kGenrePath, HttpRoute::text(kTwoStations, "text/xml"));
        m_server.clearRequests();
    }

    void aKeywordPrefixAsksTheKeywordSearchAndAnythingElseTheGenreSearch_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("keyword") << "scg:jazz" << QByteArray("/shoutcast.php?search=jazz&limit=100");
        // An empty keyword is still sent as a search, with nothing after "search=".
        QTest::newRow("prefix alone") << "scg:" << QByteArray("/shoutcast.php?search=&limit=100");
        QTest::newRow("genre") << "rock"
                               << QByteArray("/legacy/genresearch?k=Qw4pr2TzkVbH_r7e&genre=rock&limit=100");
        // The prefix counts only in lower case and at the very start. Otherwise the whole text,
        // prefix included, becomes the genre.
        QTest::newRow("prefix in capitals") << "SCG:rock"
                                            << QByteArray("/legacy/genresearch?k=Qw4pr2TzkVbH_r7e&genre=SCG:rock&limit=100");
        QTest::newRow("prefix later on") << "pop,scg:x"
                                         << QByteArray("/legacy/genresearch?k=Qw4pr2TzkVbH_r7e&genre=pop,scg:x&limit=100");
        // Characters with a meaning in a query must be escaped, or they would split or change the
        // value: & becomes %26 and + becomes %2B. The colon and comma in the rows above stay as
        // they are.
        QTest::newRow("keyword with & and +")
            << "scg:R&B+soul" << QByteArray("/shoutcast.php?search=R%26B%2Bsoul&limit=100");
        QTest::newRow("genre with & and blank")
            << "R&B = soul" << QByteArray("/legacy/genresearch?k=Qw4pr2TzkVbH_r7e&genre=R%26B%20%3D%20soul&limit=100");
        QTest::newRow("genre with # and %") << "#1 100%"
                                            << QByteArray("/legacy/genresearch?k=Qw4pr2TzkVbH_r7e&genre=%231%20100%25&limit=100");
    }
    void aKeywordPrefixAsksTheKeywordSearchAndAnythingElseTheGenreSearch()
    {
        QFETCH(QString, query);
        QFETCH(QByteArray, target);
        ShoutcastAPI api;
        QSignalSpy finished(&api, &ShoutcastAPI::signal_requestFinished);
        // A started search returns a number other than 0. The reply arrives later, through the
        // event loop that wait() runs.
        QVERIFY(api.searchStations(query, true) != 0);
        QVERIFY(finished.wait(20000));
        QCOMPARE(m_server.requests().size(), 1);
        QCOMPARE(m_server.requests().first().target, target);
    }

    void eachStationOfAReplyComesWithItsOwnFieldsAndATuneInAddress()
    {
        ShoutcastAPI api;
        QStringList lines;
        connect(&api, &ShoutcastAPI::signal_stationFound, this, [&](const BASS::Station* station) {
            const StationStream& stream = station->GetStream();
            // The fields are copied into text inside the handler, so the test does not hold on to
            // the station pointer after the signal.
            lines << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                         .arg(station->GetStationID(), station->GetName(), station->GetGenre(),
                              station->GetCountry(), station->GetLocation(), stream.GetTypeName(),
                              stream.GetBitrateText(), stream.GetURL());
        });
        QSignalSpy finished(&api, &ShoutcastAPI::signal_requestFinished);
        api.searchStations(QStringLiteral("jazz"), true);
        QVERIFY(finished.wait(20000));
        const QString tuneIn = m_server.url().toString() + QStringLiteral("/sbin/tunein-station.pls?id=");
        // The ct text appears twice because it fills both country and location. The second station
        // has no ct, so both of its fields are empty. Comparing whole lists also fixes the number
        // and order of the stations.
        QCOMPARE(lines, (QStringList {
                            QStringLiteral("101|Jazz One|Jazz|Miles - So What|Miles - So What|MP3|128|") + tuneIn + "101",
                            QStringLiteral("102|AAC Two|Pop|||AAC|64|") + tuneIn + "102"}));
    }

    // Read for each request: no restart needed. A host may come without
    // its "/".
    void theHostsAndTheKeyOfTheSettingsFileAreTheOnesAsked()
    {
        TestSupport::LocalHttpServer other;
        QVERIFY(other.start());
        other.route(kGenrePath, HttpRoute::text(kTwoStations, "text/xml"));
        writeService(kGenreHostKey, other.url().toString());
        // This host has a path of its own and no "/" at the end, so the parts must be joined as
        // "/tune" + "/sbin/tunein-station.pls". Only the finished address is compared.
        writeService(kTuneInHostKey, QStringLiteral("http://127.0.0.1:9/tune"));
        writeService(kDeveloperKeyKey, QStringLiteral("own_key-1"));
        ShoutcastAPI api;
        QStringList urls;
        connect(&api, &ShoutcastAPI::signal_stationFound, this,
                [&](const BASS::Station* station) { urls << station->GetStream().GetURL(); });
        QSignalSpy finished(&api, &ShoutcastAPI::signal_requestFinished);
        api.searchStations(QStringLiteral("jazz"), true);
        QVERIFY(finished.wait(20000));
        const QString here = m_server.url().toString() + QStringLiteral("/");
        // The shared hosts are put back before the comparisons, because a failed comparison leaves
        // the function at once and later tests would then ask the wrong server.
        writeService(kGenreHostKey, here);
        writeService(kTuneInHostKey, here);
        writeService(kDeveloperKeyKey, QString());
        // The genre host was the one replaced, so a request at the shared server would mean the
        // old setting was used.
        QVERIFY(m_server.requests().isEmpty());
        QCOMPARE(other.requests().size(), 1);
        QCOMPARE(other.requests().first().target, QByteArray("/legacy/genresearch?k=own_key-1&genre=jazz&limit=100"));
        QCOMPARE(urls, (QStringList {"http://127.0.0.1:9/tune/sbin/tunein-station.pls?id=101",
                                     "http://127.0.0.1:9/tune/sbin/tunein-station.pls?id=102"}));
    }

    void theDeveloperKeyIsNeverLogged_data()
    {
        QTest::addColumn<bool>("networkManager");
        QTest::newRow("network manager") << true;
        QTest::newRow("older HTTP class") << false;
    }
    void theDeveloperKeyIsNeverLogged()
    {
        QFETCH(bool, networkManager);
        // This switch is static and so applies to every client made afterwards. It is set before
        // the client exists and turned back on before the checks that could end the test early.
        BASS::BaseRadioAPI::setUseNetworkManager(networkManager);
        TestSupport::LogCapture log;
        {
            // The inner block destroys the client before the log is read, so lines written while
            // it shuts down are searched too.
            ShoutcastAPI api;
            QSignalSpy finished(&api, &ShoutcastAPI::signal_requestFinished);
            api.searchStations(QStringLiteral("jazz"), true);
            QVERIFY(finished.wait(20000));
        }
        BASS::BaseRadioAPI::setUseNetworkManager(true);
        // Without these two checks the test could pass for nothing: a request must really have
        // gone out, and the capture must have caught some lines.
        QCOMPARE(m_server.requests().size(), 1);
        QVERIFY(!log.lines().isEmpty());
        QVERIFY2(!log.text().contains(QStringLiteral("Qw4pr2TzkVbH_r7e")), qPrintable(log.text()));
    }

    void theSignInCheckAsksNothing()
    {
        ShoutcastAPI api;
        QString message;
        // The check answers false, and no request was needed to find that out.
        QVERIFY(!api.checkLogin(message, false));
        QVERIFY(m_server.requests().isEmpty());
    }

    // "sc:" is the window's kind of every Shoutcast search.
    void theSearchFrontEndDropsTheShoutcastKindAndListsEachStationOnce()
    {
        StationsAPI api;
        Preset::PresetPtr known(new Preset);
        known->setStationId(QStringLiteral("101"));
        known->setStationName(QStringLiteral("Found before"));
        QSignalSpy finished(&api, &StationsAPI::signal_Finished);
        // Two prefixes are taken off in turn: StationsAPI removes "sc:" and keeps "scg:jazz" as
        // its last query, then ShoutcastAPI removes "scg:" and asks for "jazz".
        api.searchShoutcast(QStringLiteral("sc:scg:jazz"), false);
        // Added after the search has emptied the list but before the reply can arrive. The known
        // preset therefore holds id 101 first, and "Jazz One" from the reply is dropped as a
        // duplicate.
        api.slot_presetFound(known);
        QVERIFY(finished.wait(20000));
        QCOMPARE(api.lastQuery(), QStringLiteral("scg:jazz"));
        QCOMPARE(m_server.requests().first().target, QByteArray("/shoutcast.php?search=jazz&limit=100"));
        QStringList names;
        for (const Preset::PresetPtr& preset : api.presets())
            names << preset->stationName();
        QCOMPARE(names, (QStringList {"Found before", "AAC Two"}));
        // The client is made once and kept.
        api.searchShoutcast(QStringLiteral("rock"), false);
        // The old results go as soon as the search starts, before any reply. Id 101 is then free
        // again, so both stations are listed.
        QVERIFY(api.presets().isEmpty());
        QVERIFY(finished.wait(20000));
        QCOMPARE(api.presets().size(), 2);
    }

private:
    TestSupport::LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestShoutcastAPI)
#include "test_shoutcastapi.moc"
