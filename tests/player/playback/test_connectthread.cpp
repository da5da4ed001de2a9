/*
 * Runs the station checking thread against local servers and compares all it says and leaves
 * behind. runCheck() gives the worker its stations, records the log, progress and finished signals
 * and returns when the thread has ended. The tests then compare these records line by line and
 * read the XML report that a run writes to the cache folder. Old reports are removed before each
 * test, because readReport() accepts exactly one file. The worker itself is quiet about some
 * stations and addresses it doesn't test, so several cases check what is skipped without counting
 * as a failure.
 */
#include "bassqt/baseradioapi.h"
#include "player/playback/connectthread.h"
#include "player/storage/appsettings.h"
#include "player/storage/presets.h"
#include "tests/player/playback/streamtesting.h"
#include "tests/support/icytestserver.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <atomic>
#include <functional>

using namespace StreamTesting;

using nsConnectLog::ConnectThread;
using TestSupport::HttpRoute;
using TestSupport::IcyTestServer;
using TestSupport::LocalHttpServer;

// Has to stand outside any namespace and before the tests, which pass routes through QTest columns
// and QFETCH.
Q_DECLARE_METATYPE(HttpRoute)

namespace {

const QString kCountry = QStringLiteral("Austria");

// The country is part of each station's log lines, so the expected texts below need it set.
Presets::PresetPtr threadStation(const QStringList& urls, const QString& name = QStringLiteral("Radio One"))
{
    Presets::PresetPtr preset = Presets::PresetPtr::create(stationPreset(urls, name));
    preset->setCountry(kCountry);
    return preset;
}

// The worker's log lines as the dialog shows them, oldest first, with its
// progress and result.
struct CheckRun
{
    QStringList lines;
    // The tests expect a value for each station that is tested and, when the run ends, the number
    // of stations once more: two tested stations give 1, 2, 2.
    QList<int> progress;
    // A list, so that a finished signal sent twice would show as a second entry.
    QList<int> finished;
};

// Runs the worker to its end; `onLine` may stop it from the worker thread.
CheckRun runCheck(ConnectThread& worker, const Presets::PresetList& stations, bool reverse = false,
                  bool ignoreCountryOnly = false, const std::function<void(const QString&)>& onLine = {})
{
    CheckRun run;
    // The direct connection runs the lambda in the worker thread at the moment of the signal. The
    // worker object belongs to the calling thread, so a default connection would queue the calls
    // there, where wait() blocks the event loop and nothing would be recorded. It also lets
    // `onLine` ask for a stop between two steps of the walk.
    const auto logged = QObject::connect(&worker, &ConnectThread::signal_setLogMess, &worker,
                                         [&run, &onLine](const QString& first, const QString& second) {
                                             run.lines << first + QStringLiteral(" - ") + second;
                                             if (onLine)
                                                 onLine(run.lines.last());
                                         },
                                         Qt::DirectConnection);
    const auto progressed = QObject::connect(&worker, &ConnectThread::signal_setProgress, &worker,
                                             [&run](int count) { run.progress << count; }, Qt::DirectConnection);
    const auto ended = QObject::connect(&worker, &ConnectThread::signal_setFinished, &worker,
                                        [&run](int failed) { run.finished << failed; }, Qt::DirectConnection);
    worker.setStations(stations, reverse, ignoreCountryOnly);
    // Takes back a stop from an earlier run, so that the same worker can be started again. It has
    // to come before start().
    worker.clearStopRequest();
    worker.start();
    // `run` is filled by the worker without a lock; this thread reads it only after waiting here.
    worker.wait(60000);
    // The lambdas hold references to `run` and `onLine`, which end with this call, while the
    // caller may go on using the worker.
    QObject::disconnect(logged);
    QObject::disconnect(progressed);
    QObject::disconnect(ended);
    return run;
}

// Gives the three lines of one stream in the order they are logged. For "A - Austria", stream 1,
// they are "A - Austria - Connecting...", "Stream (1) <address> - " and "A - Austria - Connected".
// A caller that can't foresee the error text takes the first two only.
QStringList connectLines(const QString& line, int number, const QString& url, const QString& result)
{
    return {line + QStringLiteral(" - Connecting..."), QStringLiteral("Stream (%1) %2 - ").arg(number).arg(url),
            line + QStringLiteral(" - ") + result};
}

QStringList reportFiles()
{
    return QDir(AppSettings::instance().cacheFolder())
        .entryList({QStringLiteral("badstationreport_*.xml")}, QDir::Files, QDir::Name);
}

void removeReports()
{
    for (const QString& name : reportFiles())
        QFile::remove(AppSettings::instance().cacheFilePath(name));
}

// The stations of the one report file written.
Presets::PresetList readReport()
{
    const QStringList files = reportFiles();
    // No file and several files both give an empty list, the same as a report without stations. A
    // test that needs to tell them apart has to count reportFiles() first.
    if (files.size() != 1)
        return {};
    Presets report;
    report.loadFrom(AppSettings::instance().cacheFilePath(files.first()), true);
    Presets::PresetList list;
    report.listByPosition(list);
    return list;
}

} // namespace

class TestConnectThread : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(openAudioLibrary());
        QVERIFY(startRadio(m_radio));
        QVERIFY(m_web.start());
        m_web.route("/missing", HttpRoute::withStatus(404));
        m_good = m_radio.url(QStringLiteral("/good")).toString();
        m_missing = m_web.url(QStringLiteral("/missing")).toString();
    }
    void cleanupTestCase() { BASS::CBass::Free(); }
    // A run leaves a report even when nothing failed, so each test has to start without those of
    // the one before.
    void init() { removeReports(); }

    void everyStepIsLoggedAndOnlyTheFailingStreamIsReported()
    {
        ConnectThread worker;
        const QString other = m_radio.url(QStringLiteral("/other")).toString();
        // The failing stream stands between two good ones, which shows that a failure doesn't end
        // the station and that the streams keep their own numbers.
        const CheckRun run = runCheck(worker, {threadStation({m_good, m_missing, other})});

        const QString line = QStringLiteral("Radio One - Austria");
        QCOMPARE(run.lines.size(), 9);
        QCOMPARE(run.lines.mid(0, 3), connectLines(line, 1, m_good, QStringLiteral("Connected")));
        QCOMPARE(run.lines.mid(3, 2), connectLines(line, 2, m_missing, QString()).mid(0, 2));
        // Cuts off the station's text and the " - " behind it: "Radio One - Austria" has 19
        // characters, so the error starts at 22.
        const QString error = run.lines.at(5).mid(line.size() + 3);
        QVERIFY(!error.isEmpty());
        QVERIFY(error != QLatin1String("Connected"));
        QCOMPARE(run.lines.mid(6, 3), connectLines(line, 3, other, QStringLiteral("Connected")));
        // Progress goes by station, not by stream: three streams of one station give a single step
        // and the closing value.
        QCOMPARE(run.progress, (QList<int> {1, 1}));
        QCOMPARE(run.finished, QList<int> {1});
        QCOMPARE(worker.failedCount(), 1);

        const Presets::PresetList report = readReport();
        QCOMPARE(report.size(), 1);
        QCOMPARE(report.first()->stationName(), QStringLiteral("Radio One"));
        QCOMPARE(report.first()->country(), kCountry);
        // The report keeps the error in the station's comment and, of its three streams, only the
        // one that failed.
        QCOMPARE(report.first()->comment(), error);
        QCOMPARE(report.first()->streamCount(), 1);
        QCOMPARE(report.first()->streams().first()->url(), m_missing);
        QVERIFY(!report.first()->streams().first()->isCurrent());
    }

    void twoFailingStreamsOfOneStationLeaveOneEntryWithTheLaterStream()
    {
        ConnectThread worker;
        const QString gone = m_web.url(QStringLiteral("/gone")).toString();
        const CheckRun run = runCheck(worker, {threadStation({m_missing, gone})});
        // Failures are counted by station, so two bad streams make 1. The later stream takes the
        // place of the earlier one in the report.
        QCOMPARE(run.finished, QList<int> {1});
        const Presets::PresetList report = readReport();
        QCOMPARE(report.size(), 1);
        QCOMPARE(report.first()->streamCount(), 1);
        QCOMPARE(report.first()->streams().first()->url(), gone);
    }

    void skippedStationsAreLoggedAndCostNoProgressStep_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("streamType");
        QTest::addColumn<bool>("withStream");
        QTest::addColumn<bool>("ignoreCountryOnly");
        QTest::addColumn<bool>("skipped");
        const QString name = QStringLiteral("Radio One");
        // The "only" comments count in any case of letters, but just with the option on. "To be
        // deleted" needs its capital T and works without the option, as do the website type, a
        // missing stream and a missing name.
        QTest::newRow("national only, option on") << name << "Plays usa only" << "" << true << true << true;
        QTest::newRow("national only, option off") << name << "Plays usa only" << "" << true << false << false;
        QTest::newRow("uk only, option on") << name << "UK ONLY" << "" << true << true << true;
        QTest::newRow("to be deleted") << name << "To be deleted soon" << "" << true << false << true;
        QTest::newRow("to be deleted, lower case") << name << "to be deleted soon" << "" << true << false << false;
        QTest::newRow("a website") << name << "" << "Website" << true << false << true;
        QTest::newRow("no stream") << name << "" << "" << false << false << true;
        QTest::newRow("no name") << "" << "" << "" << true << false << true;
    }

    void skippedStationsAreLoggedAndCostNoProgressStep()
    {
        QFETCH(QString, name);
        QFETCH(QString, comment);
        QFETCH(QString, streamType);
        QFETCH(bool, withStream);
        QFETCH(bool, ignoreCountryOnly);
        QFETCH(bool, skipped);
        Presets::PresetPtr tested = threadStation(withStream ? QStringList {m_good} : QStringList {}, name);
        tested->setComment(comment);
        // A station without streams has no first() to set the type on.
        if (withStream)
            tested->streams().first()->setStreamType(streamType);
        // The first station is tested, so the last one of the walk is the case.
        ConnectThread worker;
        const CheckRun run =
            runCheck(worker, {threadStation({m_good}, QStringLiteral("First")), tested}, false, ignoreCountryOnly);

        // The skip line has no " - " before "Skipping..." and ends with the comment. Without name
        // and comment it reads " - Austria Skipping... - ".
        const QString skipLine = name + QStringLiteral(" - ") + kCountry + QStringLiteral(" Skipping... - ") + comment;
        if (skipped) {
            // Three lines for the first station and one for the skipped one; a tested second
            // station would bring it to six.
            QCOMPARE(run.lines.size(), 4);
            QCOMPARE(run.lines.last(), skipLine);
            // The 2 is the closing value alone. A tested second station adds its own 2 before it.
            QCOMPARE(run.progress, (QList<int> {1, 2}));
        } else {
            QCOMPARE(run.lines.size(), 6);
            QCOMPARE(run.lines.last(), name + QStringLiteral(" - ") + kCountry + QStringLiteral(" - Connected"));
            QCOMPARE(run.progress, (QList<int> {1, 2, 2}));
        }
        // A skipped station doesn't count as failed.
        QCOMPARE(run.finished, QList<int> {0});
    }

    void playlistsAreDownloadedAndTheirFirstAddressTested_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<HttpRoute>("route");
        QTest::addColumn<QStringList>("lines");

        // The good address comes first and the failing one second, so a run without failures shows
        // that only the first was tried.
        const QByteArray list = "#EXTM3U\n#EXTINF:-1,One\n" + m_good.toUtf8() + "\n#EXTINF:-1,Two\n" + m_missing.toUtf8()
                                + "\n";
        // Body of the 301 answer. Its address fails, so parsing it instead of following the
        // redirect would show up in the log.
        const QByteArray decoy = "#EXTM3U\n#EXTINF:-1,Decoy\n" + m_missing.toUtf8() + "\n";
        m_web.route("/target.m3u", HttpRoute::text(list, "audio/x-mpegurl"));
        const QString target = m_web.url(QStringLiteral("/target.m3u")).toString();
        const QString found = QStringLiteral("Found url:  - ") + m_good;

        QTest::newRow(".m3u") << QByteArray("/radio.m3u") << HttpRoute::text(list) << QStringList {found};
        QTest::newRow(".php") << QByteArray("/listen.php?id=4") << HttpRoute::text(list) << QStringList {found};
        HttpRoute moved = HttpRoute::text(decoy);
        moved.status = 301;
        moved.redirectTo = target.toUtf8();
        QTest::newRow("301 is followed")
            << QByteArray("/moved.m3u") << moved << QStringList {QStringLiteral("Redirecting:  - ") + target, found};
        // The other way round from 301: the body holds the good list, and no "Redirecting" line is
        // expected, so the redirect target must not be asked for.
        HttpRoute found302 = HttpRoute::text(list);
        found302.status = 302;
        found302.redirectTo = m_web.url(QStringLiteral("/decoy.m3u")).toString().toUtf8();
        QTest::newRow("302 body is parsed") << QByteArray("/found.m3u") << found302 << QStringList {found};
    }

    void playlistsAreDownloadedAndTheirFirstAddressTested()
    {
        QFETCH(QByteArray, path);
        QFETCH(HttpRoute, route);
        QFETCH(QStringList, lines);
        m_web.route(path, route);
        const QString url = m_web.url(QString::fromUtf8(path)).toString();
        ConnectThread worker;
        const CheckRun run = runCheck(worker, {threadStation({url})});

        // The playlist steps come before the usual three lines, which name the address found in
        // the list and not that of the playlist.
        const QStringList expected = QStringList {QStringLiteral("Downloading playlist file - ") + url} + lines
                                     + connectLines(QStringLiteral("Radio One - Austria"), 1, m_good,
                                                    QStringLiteral("Connected"));
        QCOMPARE(run.lines, expected);
        QCOMPARE(run.finished, QList<int> {0});
    }

    void aPlaylistWithoutAddressesIsNotConnectedNorReported_data()
    {
        QTest::addColumn<HttpRoute>("route");
        QTest::addColumn<int>("redirects");
        QTest::newRow("empty list") << HttpRoute::text("#EXTM3U\n") << 0;
        QTest::newRow("not found") << HttpRoute::withStatus(404) << 0;
        HttpRoute toFile;
        toFile.status = 301;
        // A redirect that leaves the web for a local file isn't followed, and no "Redirecting"
        // line is logged for it.
        toFile.redirectTo = "file:///etc/passwd";
        QTest::newRow("redirect to a local file") << toFile << 0;
        HttpRoute loop;
        loop.status = 301;
        // The target is relative and resolves to the requested address itself. The worker gives up
        // after ten redirects, each logged with the full address.
        loop.redirectTo = "/loop.m3u";
        QTest::newRow("redirect to itself") << loop << 10;
    }

    void aPlaylistWithoutAddressesIsNotConnectedNorReported()
    {
        QFETCH(HttpRoute, route);
        QFETCH(int, redirects);
        // One path serves all rows, because the looping row needs its target to be the very
        // address that was requested.
        m_web.route("/loop.m3u", route);
        const QString url = m_web.url(QStringLiteral("/loop.m3u")).toString();
        ConnectThread worker;
        const CheckRun run = runCheck(worker, {threadStation({url})});

        QStringList expected {QStringLiteral("Downloading playlist file - ") + url};
        for (int i = 0; i < redirects; ++i)
            expected << QStringLiteral("Redirecting:  - ") + url;
        // Two lines close the attempt, and they differ in the case of "url". There is no
        // "Connecting..." line after them.
        expected << QStringLiteral("No url found - ") << QStringLiteral("No URL found - ");
        QCOMPARE(run.lines, expected);
        // Finding no address isn't a failed connection: the count stays 0 and the report holds no
        // station.
        QCOMPARE(run.finished, QList<int> {0});
        QCOMPARE(readReport().size(), 0);
    }

    void anAddressStartingWithThePlaylistExtensionIsConnectedDirectly()
    {
        const QString url = QStringLiteral(".m3u") + m_good;
        ConnectThread worker;
        const CheckRun run = runCheck(worker, {threadStation({url})});
        QVERIFY(run.lines.size() >= 2);
        QCOMPARE(run.lines.at(0), QStringLiteral("Radio One - Austria - Connecting..."));
        QCOMPARE(run.lines.at(1), QStringLiteral("Stream (1) %1 - ").arg(url));
    }

    void reverseOrderWalksFromTheLastStation_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("tested");
        QTest::newRow("one station") << QStringList {"A"} << QStringList {"A"};
        QTest::newRow("three stations") << QStringList {"A", "B", "C"} << QStringList {"C", "B", "A"};
    }

    void reverseOrderWalksFromTheLastStation()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, tested);
        Presets::PresetList stations;
        for (const QString& name : names)
            stations << threadStation({m_good}, name);
        ConnectThread worker;
        const CheckRun run = runCheck(worker, stations, true);
        QStringList connecting;
        for (const QString& line : run.lines) {
            // Only success lines are picked, one for each station. The name is what stands before
            // the first space, "C" in "C - Austria - Connected", so the names in the table must be
            // single words.
            if (line.endsWith(QLatin1String(" - Connected")))
                connecting << line.section(QLatin1Char(' '), 0, 0);
        }
        QCOMPARE(connecting, tested);
    }

    void theReportIsWrittenAlsoWithoutFailures_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("pattern");
        // The name carries two pairs of digits, four digits, a double underscore and three more
        // pairs. The user id follows as "_42" only when somebody is signed in.
        QTest::newRow("nobody signed in") << "" << R"(^badstationreport_\d\d_\d\d_\d{4}__\d\d_\d\d_\d\d\.xml$)";
        QTest::newRow("signed in") << "42" << R"(^badstationreport_\d\d_\d\d_\d{4}__\d\d_\d\d_\d\d_42\.xml$)";
    }

    void theReportIsWrittenAlsoWithoutFailures()
    {
        QFETCH(QString, userId);
        QFETCH(QString, pattern);
        // An account's files carry its user id.
        BASS::BaseRadioAPI::User signedIn;
        signedIn.userId = userId;
        signedIn.userName = userId.isEmpty() ? QString() : QStringLiteral("ann");
        // The user is shared by the whole process. It is set back right after the run and before
        // the first check, since a failing check leaves the test early and would keep later tests
        // signed in.
        BASS::BaseRadioAPI::setUser(signedIn);
        ConnectThread worker;
        const CheckRun run = runCheck(worker, {threadStation({m_good})});
        BASS::BaseRadioAPI::setUser(BASS::BaseRadioAPI::User());
        QCOMPARE(run.finished, QList<int> {0});
        const QStringList files = reportFiles();
        // Counted before the report is read, so that the empty list from readReport() below does
        // mean a report without stations.
        QCOMPARE(files.size(), 1);
        QVERIFY2(QRegularExpression(pattern).match(files.first()).hasMatch(), qPrintable(files.first()));
        QCOMPARE(readReport().size(), 0);
        // Writing the report must not leave a backup copy beside it.
        QVERIFY(!QFileInfo::exists(AppSettings::instance().cacheFilePath(files.first()).replace(".xml", "_bak.xml")));
    }

    void aStopEndsTheWalkAndTheNextStartBeginsAgain()
    {
        ConnectThread worker;
        const Presets::PresetList stations = {threadStation({m_good}, QStringLiteral("A")),
                                               threadStation({m_good}, QStringLiteral("B"))};
        // The stop is asked for from inside the worker thread, right after A has connected, so it
        // falls exactly between the two stations.
        const CheckRun stopped = runCheck(worker, stations, false, false, [&worker](const QString& line) {
            if (line.endsWith(QLatin1String(" - Connected")))
                worker.requestStop();
        });
        QCOMPARE(stopped.lines, connectLines(QStringLiteral("A - Austria"), 1, m_good, QStringLiteral("Connected")));
        // The 1 belongs to A. The 2 is the closing value, the number of stations, and is sent
        // although B was never tried.
        QCOMPARE(stopped.progress, (QList<int> {1, 2}));
        QVERIFY(!worker.isChecking());

        const CheckRun again = runCheck(worker, stations);
        // The same worker starts over at A and logs three lines for each of the two stations.
        QCOMPARE(again.lines.size(), 6);
        QCOMPARE(again.lines.first(), QStringLiteral("A - Austria - Connecting..."));
    }

    void aStopEndsTheWaitForAPlaylist()
    {
        HttpRoute silent = HttpRoute::text("#EXTM3U\n");
        silent.silentRequests = -1;
        m_web.route("/silent.m3u", silent);
        ConnectThread worker;
        // Written in the worker thread and read here in the polling loop, hence atomic.
        std::atomic<bool> downloading {false};
        connect(&worker, &ConnectThread::signal_setLogMess, &worker,
                [&downloading](const QString& first) { downloading = downloading || first.startsWith("Downloading"); },
                Qt::DirectConnection);
        worker.setStations({threadStation({m_web.url(QStringLiteral("/silent.m3u")).toString()})}, false, false);
        worker.start();
        // The log line comes before the request itself, so a further 300 ms let the download get
        // as far as waiting for an answer before the stop is sent.
        QTRY_VERIFY(downloading);
        QTest::qWait(300);
        worker.requestStop();
        // Well before the server would be given up.
        QVERIFY(worker.wait(5000));
    }

private:
    IcyTestServer m_radio;
    LocalHttpServer m_web;
    QString m_good;
    QString m_missing;
};

VELMORA_TEST_MAIN(TestConnectThread)
#include "test_connectthread.moc"
