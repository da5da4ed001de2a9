/*
 * Runs BrontalRadioAPI against a local HTTP server and checks the exact request target that
 * arrives, or that none arrives. Table-driven tests name a request, start() turns the name into an
 * API call, and the server's record of the last request is compared with the expected text. The
 * server, the directory address and the sign-in state outlive a single test, so tests clear the
 * record before acting, put changed addresses back, and cleanup() signs out. Lists answered
 * locally are checked through the lines a Recorder collects, and date dialogs are answered from a
 * queue by a timer.
 */
#include "player/dialogs/datetimedlg.h"
#include "player/services/brontalradioapi.h"
#include "player/storage/appsettings.h"
#include "qtextlib/qhttpext.h"
#include "tests/player/services/directorytest.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/tlsfixture.h"

#include <QQueue>
#include <QRegularExpression>
#include <QScopeGuard>

using namespace DirectoryTest;
using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;

namespace {

// Compared character for character with the decoded query, so the capitals and spacing here must
// stay in step with what the API sends.
const QString kGenresQuery = "SELECT Distinct Genre FROM RadioStations ORDER By Genre ASC FOR XML AUTO, ELEMENTS";
const QString kNetworksQuery = "SELECT Distinct Network FROM RadioStations ORDER By Network ASC FOR XML AUTO, ELEMENTS";

// Casting to quint32 keeps a hash with its top bit set from printing with a minus sign: -1 would
// become 4294967295. The requests carry their check values in this unsigned decimal form.
QString unsignedHash(const QString& text)
{
    return QString::number(quint32(QT_EXT::QHttpExt::urlHash(text)));
}

// Answers the date dialogs as they open: a number of days back, or cancel.
class DateDialogAnswers : public QObject
{
public:
    // Shares the queue with real day counts, so it has to lie outside any offset a test would use;
    // small negative numbers are taken, since -2 means two days ahead.
    static const int kCancel = -1000;

    DateDialogAnswers()
    {
        // A modal dialog blocks the test inside the API call but runs its own event loop, and this
        // timer keeps firing there. That is how an answer can be given while the caller is still
        // waiting.
        connect(&m_timer, &QTimer::timeout, this, [this] { answerOpenDialog(); });
        m_timer.start(20);
    }
    void add(int daysBack) { m_answers.enqueue(daysBack); }
    int dialogsSeen() const { return m_seen; }

private:
    void answerOpenDialog()
    {
        auto* dialog = qobject_cast<DateTimeDlg*>(QApplication::activeModalWidget());
        // The cast gives null for no dialog or another kind, such as a message box. Comparing with
        // m_last stops a later tick from spending the next answer on a dialog already handled.
        // With an empty queue the dialog stays open, so queue one answer for each dialog expected.
        if (!dialog || dialog == m_last || m_answers.isEmpty())
            return;
        m_last = dialog;
        ++m_seen;
        const int daysBack = m_answers.dequeue();
        if (daysBack == kCancel) {
            dialog->reject();
            return;
        }
        dialog->setDateTime(QDateTime::currentDateTime().addDays(-daysBack));
        dialog->accept();
    }

    QTimer m_timer;
    QQueue<int> m_answers;
    // A QPointer turns null when its dialog is destroyed, so a second dialog created at the same
    // address is still seen as new.
    QPointer<DateTimeDlg> m_last;
    int m_seen = 0;
};

} // namespace

class TestBrontalRadioApiRequests : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Installed before any test runs, because the picked-day tests depend on the API opening a
        // DateTimeDlg that DateDialogAnswers can find.
        BrontalRadioAPI::setNewStationDaysAsker(&DateTimeDlg::askNewStationDays);
        QVERIFY(startDirectory(m_server));
        m_server.route(kListPath, HttpRoute::text("<stations/>", "text/xml"));
    }

    // Qt Test calls this after every test function and every data row, so a signed-in row cannot
    // add account parameters to the signed-out row after it.
    void cleanup() { signOut(); }

    // The directory list endpoint with its common parameters, then rest.
    void listRequestsCarryTheCommonParametersThenTheirOwn_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("rest");
        // The encoded form of the account signed in below: the space in "u 1" becomes %20 and the
        // @ becomes %40.
        const QString account = "&user_id=u%201&username=anna%40example.org";
        QTest::newRow("popular") << "popular" << false << "&search=popular&max_stations=100";
        QTest::newRow("recommended") << "recommended" << false << "&search=recommended&max_stations=100";
        QTest::newRow("new stations of a week") << "new 7" << false << "&new_stations=7";
        QTest::newRow("every new station") << "new all" << false << "&new_stations=0";
        // Signed out, a search still sends both account parameters, only empty. In the search text
        // & and / are escaped so they stay part of the value, and ü goes as its two UTF-8 bytes,
        // %C3%BC.
        QTest::newRow("text search signed out")
            << "search" << false << "&search=Jazz%20%26%20Blues%2F%C3%BC&max_stations=5000&user_id=&username=";
        QTest::newRow("text search signed in")
            << "search" << true << "&search=Jazz%20%26%20Blues%2F%C3%BC&max_stations=5000" + account;
        QTest::newRow("favourites") << "favourites" << true << "&search=favorites" + account;
        // Parameter order matters here, as the whole tail is compared: history puts the account
        // before max_stations, while search puts it after. The top ten reuses search=history and
        // sends topten=20 in place of max_stations.
        QTest::newRow("history") << "history" << true << "&search=history" + account + "&max_stations=50";
        QTest::newRow("top ten") << "top ten" << true << "&search=history" + account + "&topten=20";
    }
    void listRequestsCarryTheCommonParametersThenTheirOwn()
    {
        QFETCH(QString, request);
        QFETCH(bool, signedIn);
        QFETCH(QString, rest);
        if (signedIn)
            signIn("u 1", "anna@example.org");
        BrontalRadioAPI api;
        m_server.clearRequests();
        // The token is the current time in seconds, which the test cannot predict, so it is
        // bracketed by clock readings taken before the call and after the request has arrived.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        QVERIFY(start(api, request) != 0);
        QVERIFY(m_server.waitForRequests(1));
        const qint64 after = QDateTime::currentSecsSinceEpoch();

        static const QRegularExpression form(
            "^/radiostations3xml\\.aspx\\?&app_version=Velmora%201\\.80&token=(\\d+)&key=(\\d+)(.*)$");
        const QRegularExpressionMatch match = form.match(QString::fromUtf8(m_server.lastRequest().target));
        QVERIFY2(match.hasMatch(), m_server.lastRequest().target.constData());
        const qint64 token = match.captured(1).toLongLong();
        QVERIFY(token >= before && token <= after);
        // The key is the hash of the token's decimal text as sent, not of its numeric value.
        QCOMPARE(match.captured(2), unsignedHash(match.captured(1)));
        QCOMPARE(match.captured(3), rest);
    }

    void listsThatNeedAnAccountAskForNothingWhileSignedOut()
    {
        BrontalRadioAPI api;
        Recorder recorder(api);
        m_server.clearRequests();
        QCOMPARE(api.requestHistory(false), 0);
        QCOMPARE(api.requestHistory(true), 0);
        QCOMPARE(api.requestFavorites(true), 0);
        // Unlike the three calls above, this one returns 1 although it sends nothing, so its
        // result does not tell whether a request went out.
        QCOMPARE(api.getExternalFavorites(true), 1);
        // Sending is asynchronous, so a count of 0 straight after the calls would prove little.
        // The wait runs the event loop long enough for a stray request to show up.
        QTest::qWait(100);
        QCOMPARE(m_server.requestCount(), 0);
        QVERIFY(recorder.lines.isEmpty());
    }

    void fileRequestsGoToTheirOwnPaths_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("exclude list") << "exclude list" << QByteArray("/downloads/excludelist.xml");
        QTest::newRow("own stations") << "own stations" << QByteArray("/externalstationsxml.aspx?user_id=u%201");
        // The id passed in is "12 &x=1"; with & and = escaped it stays one station_id value
        // instead of adding a parameter x. The whole target is compared, so these paths must also
        // come without the token and key of the list endpoint.
        QTest::newRow("failed station") << "failed station"
                                        << QByteArray("/add_failed_station_post.php?station_id=12%20%26x%3D1");
    }
    void fileRequestsGoToTheirOwnPaths()
    {
        QFETCH(QString, request);
        QFETCH(QByteArray, target);
        signIn("u 1", "anna@example.org");
        BrontalRadioAPI api;
        m_server.clearRequests();
        start(api, request);
        QVERIFY(m_server.waitForRequests(1));
        QCOMPARE(m_server.lastRequest().target, target);
    }

    // The query goes base64-encoded, with its check value.
    void genreAndNetworkListsSendTheirFixedQueries_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("query");
        QTest::newRow("genres") << "genres" << kGenresQuery;
        QTest::newRow("networks") << "networks" << kNetworksQuery;
    }
    void genreAndNetworkListsSendTheirFixedQueries()
    {
        QFETCH(QString, request);
        QFETCH(QString, query);
        BrontalRadioAPI api;
        m_server.clearRequests();
        QVERIFY(start(api, request) != 0);
        QVERIFY(m_server.waitForRequests(1));
        const QByteArray target = m_server.lastRequest().target;
        QCOMPARE(m_server.lastRequest().path(), kListPath);
        // Takes what follows "&sql=" up to the next &, still percent-encoded.
        const QString sqlItem = QString::fromLatin1(target).section("&sql=", 1).section('&', 0, 0);
        // Base64 text can hold +, / and =, which have meanings of their own in a query string, so
        // none may appear unescaped. Decoding therefore undoes the percent-encoding first and the
        // base64 second.
        QVERIFY(!sqlItem.contains('+') && !sqlItem.contains('/') && !sqlItem.contains('='));
        QCOMPARE(QString::fromUtf8(QByteArray::fromBase64(QByteArray::fromPercentEncoding(sqlItem.toLatin1()))), query);
        // The check value is computed over the plain query text, not over its base64 form.
        QVERIFY(target.endsWith("&sql_key=" + unsignedHash(query).toLatin1() + "&max_stations=5000"));
    }

    void sqlPostFieldsCarryThePlainBase64Text()
    {
        BrontalRadioAPI api;
        // Chosen so that the base64 text contains a slash: "SELECT N'" fills nine bytes, and the
        // next three, C3 BC 3F, encode to "w7w/". An escaped value would thus differ from the
        // plain one expected below.
        const QString sql = "SELECT N'\xc3\xbc?' FROM RadioStations";
        const QMap<QString, QString> fields = api.sqlPostFields(sql);
        // QMap returns its keys sorted, so the expected names are in alphabetical order.
        QCOMPARE(fields.keys(), QStringList({"max_stations", "sql", "sql_key"}));
        QCOMPARE(fields.value("sql"), QString::fromLatin1(sql.toUtf8().toBase64()));
        QCOMPARE(fields.value("sql_key"), unsignedHash(sql));
        QCOMPARE(fields.value("max_stations"), QString("5000"));
        QVERIFY(api.sqlUrl(sql, false).contains("&sql=" + fields.value("sql") + "&sql_key="));
    }

    void accountParametersEndInCustomWhenTheProgramHasItsOwnLogo()
    {
        signIn("7", "bo");
        BrontalRadioAPI api;
        QCOMPARE(api.userParams(true), QString("&user_id=7&username=bo&password=5eb65d433a752f20d1da4eb86c784c8a"));
        // The override replaces both user_id and username of the signed-in account, for this API
        // object.
        api.setUserIdOverride("other@example.org");
        QCOMPARE(api.userParams(false), QString("&user_id=other%40example.org&username=other%40example.org"));
        // An empty file is enough: its presence alone adds the parameter. The API object already
        // exists by now, so the lookup happens when userParams() is called. The file is removed
        // again because it would alter the account parameters of later tests.
        const QString logo = AppSettings::instance().appFilePath("custom_logo.png");
        QVERIFY(QDir().mkpath(QFileInfo(logo).path()));
        QFile file(logo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(api.userParams(false).endsWith("&custom=true"));
        QVERIFY(QFile::remove(logo));
    }

    void directoryAddressesFollowTheConfiguredBase()
    {
        AppSettings::setDirectoryUrl("https://dir.example:8443");
        QCOMPARE(AppSettings::directoryBaseUrl(), QString("https://dir.example:8443/"));
        QCOMPARE(AppSettings::imagesBaseUrl(), QString("https://dir.example:8443/images/"));
        QCOMPARE(AppSettings::stationLogoUrl("42"), QString("https://dir.example:8443/images/logos/42.jpg"));
        // Escaping the slash and question mark keeps the id a single file name, rather than a
        // subfolder followed by a query.
        QCOMPARE(AppSettings::stationLogoUrl("a/b?c"), QString("https://dir.example:8443/images/logos/a%2Fb%3Fc.jpg"));
        // Surrounding spaces are dropped, and a missing scheme and closing slash are filled in.
        AppSettings::setDirectoryUrl(" dir.example ");
        QCOMPARE(AppSettings::directoryBaseUrl(), QString("http://dir.example/"));
        BrontalRadioAPI::setStationReportUrl("reports.example:81");
        QCOMPARE(BrontalRadioAPI::stationReportBaseUrl(), QString("http://reports.example:81/"));
        // Both addresses are static settings, so they are pointed back at the shared server for
        // the tests that follow.
        BrontalRadioAPI::setStationReportUrl(m_server.url().toString());
        AppSettings::setDirectoryUrl(m_server.url().toString());
        QCOMPARE(AppSettings::stationLogoUrl("42"), m_server.url("/images/logos/42.jpg").toString());
    }

    // Ids met in any order, again or for the first time, each answer the
    // address of their own.
    void logoAddressesKeepToTheirIds()
    {
        AppSettings::setDirectoryUrl(m_server.url().toString());
        const QStringList ids{"5", "1", "9", "3", "10", "1", "5", "0", "99", "3"};
        // In the second round every id has been met before. Pairs such as 1 and 10, or 9 and 99,
        // share a beginning and must still not be mixed up.
        for (int round = 0; round < 2; ++round) {
            for (const QString& id : ids)
                QCOMPARE(AppSettings::stationLogoUrl(id), m_server.url("/images/logos/" + id + ".jpg").toString());
        }
    }

    // Over either transport the setting UseOldNetworkManager picks; the
    // older HTTP class sends the directory's query as a form body.
    void aDirectoryOverHttpsIsReached_data()
    {
        QTest::addColumn<bool>("oldHttpClass");
        QTest::newRow("network access manager") << false;
        QTest::newRow("older HTTP class") << true;
    }
    void aDirectoryOverHttpsIsReached()
    {
        QFETCH(bool, oldHttpClass);
        QVERIFY(TestSupport::TlsFixture::ensure());
        // Set up before anything is changed, so the settings return to normal even when a failed
        // check leaves the function early. Being declared first, it also runs last, after the API
        // object and the HTTPS server have been destroyed.
        const auto restore = qScopeGuard([this] {
            QT_EXT::QHttpExt::setCaCertificates({});
            AppSettings::instance().SetUseOldNetworkManager(false);
            BrontalRadioAPI::applyNetworkManagerSetting();
            AppSettings::setDirectoryUrl(m_server.url().toString());
        });
        QT_EXT::QHttpExt::setCaCertificates({TestSupport::TlsFixture::caCertificate()});
        AppSettings::instance().SetUseOldNetworkManager(oldHttpClass);
        LocalHttpServer secure;
        QVERIFY(secure.start(true));
        secure.route(kListPath, HttpRoute::text(stationsReply("Tls", 2).toUtf8(), "text/xml"));
        AppSettings::setDirectoryUrl(secure.url().toString());
        QVERIFY(AppSettings::directoryBaseUrl().startsWith("https://127.0.0.1:"));

        BrontalRadioAPI api;
        // The test does not call applyNetworkManagerSetting() itself: the stored setting must
        // already have taken effect once the API object exists.
        QCOMPARE(BASS::BaseRadioAPI::useNetworkManager(), !oldHttpClass);
        Recorder recorder(api);
        const int id = api.requestPopular(true);
        QVERIFY(id != 0);
        QVERIFY(recorder.waitForFinish(id));
        QVERIFY(recorder.lines.contains(QString("finished %1 ok").arg(id)));
        QCOMPARE(recorder.linesStartingWith("station Tls ").size(), 2);
        QCOMPARE(secure.lastRequest().path(), kListPath);
        // One comparison serves both rows: the older class must have the search in the body, the
        // network access manager must not.
        QCOMPARE(secure.lastRequest().body.contains("search=popular"), oldHttpClass);
    }

    void localListsAnswerInsideTheCall()
    {
        BrontalRadioAPI api;
        Recorder recorder(api);
        // The result is 1, yet the recorded lines carry id 100, so the return value cannot be used
        // to match them. No waiting is needed, as the lines are there when the call returns.
        QCOMPARE(api.requestRegions(), 1);
        const QStringList regionLines = recorder.linesStartingWith("region ");
        QStringList regions;
        // "region " is seven characters long, so "region Europe" leaves "Europe".
        for (const QString& line : regionLines)
            regions << line.mid(7);
        QCOMPARE(regions, AppSettings::instance().countriesFile().regions().keys());
        QVERIFY(regions.contains("Europe"));
        QCOMPARE(recorder.lines.first(), QString("started 100"));
        QCOMPARE(recorder.lines.last(), QString("finished 100 ok"));

        recorder.clear();
        BASS::WorldRegion europe;
        europe.SetName("Europe");
        QCOMPARE(api.requestCountries(europe), BrontalRadioAPI::LocalRequestId);
        QVERIFY(recorder.lines.contains("country Germany"));
        QVERIFY(!recorder.lines.contains("country Japan"));
        QCOMPARE(recorder.lines.first(), QString("started 100"));
        QCOMPARE(recorder.lines.last(), QString("finished 100 ok"));

        recorder.clear();
        QCOMPARE(api.getCountryStates("USA"), BrontalRadioAPI::LocalRequestId);
        QCOMPARE(recorder.lines.mid(0, 3), QStringList({"started 100", "state Alabama", "state Alaska"}));
        QCOMPARE(recorder.lines.last(), QString("finished 100 ok"));
        QVERIFY(api.isStationEditRequest());
    }

    void statesOfAnUnknownOrStatelessCountryEndTheRequestAtOnce_data()
    {
        QTest::addColumn<QString>("country");
        QTest::newRow("unknown") << "Atlantis";
        QTest::newRow("without states") << "Germany";
    }
    void statesOfAnUnknownOrStatelessCountryEndTheRequestAtOnce()
    {
        QFETCH(QString, country);
        BrontalRadioAPI api;
        Recorder recorder(api);
        // Returns 0 yet still reports a start and a finish, so a listener waiting for the end is
        // released. The signed-out lists differ: they return 0 and report nothing.
        QCOMPARE(api.getCountryStates(country), 0);
        QCOMPARE(recorder.lines, QStringList({"started 100", "finished 100 ok"}));
    }

    void newStationsFromAPickedDayAskAgainPastAWeek()
    {
        BrontalRadioAPI api;
        TestSupport::ModalBoxHelper boxes;
        DateDialogAnswers dates;
        // Ten days back is past the limit, so the message box appears and the date is asked for
        // again; the second answer, 3, is the one sent. The call returns only after both dialogs
        // have been answered.
        dates.add(10);
        dates.add(3);
        m_server.clearRequests();
        QVERIFY(api.getNewStations(true, 0) != 0);
        QCOMPARE(dates.dialogsSeen(), 2);
        QCOMPARE(boxes.texts(), QStringList({"7 days is maximum. Please try again."}));
        QVERIFY(m_server.waitForRequests(1));
        QVERIFY(m_server.lastRequest().target.endsWith("&new_stations=3"));
    }

    void newStationsFromADayToComeAskForAWeek()
    {
        BrontalRadioAPI api;
        DateDialogAnswers dates;
        // Minus two days back is a date two days ahead. It leads to a request for 7 days without a
        // second dialog, for which no answer is queued.
        dates.add(-2);
        m_server.clearRequests();
        QVERIFY(api.getNewStations(true, 0) != 0);
        QVERIFY(m_server.waitForRequests(1));
        QVERIFY(m_server.lastRequest().target.endsWith("&new_stations=7"));
    }

    void cancelledDateAsksForNothing()
    {
        BrontalRadioAPI api;
        DateDialogAnswers dates;
        dates.add(DateDialogAnswers::kCancel);
        m_server.clearRequests();
        // Cancelling yields 0, the same result as other calls that start no request.
        QCOMPARE(api.getNewStations(true, 0), 0);
        QCOMPARE(dates.dialogsSeen(), 1);
        QTest::qWait(100);
        QCOMPARE(m_server.requestCount(), 0);
    }

private:
    // Row names must match these strings exactly, since a name that matches none falls through to
    // the failed-station report at the end.
    static int start(BrontalRadioAPI& api, const QString& request)
    {
        if (request == "popular")
            return api.requestPopular(true);
        if (request == "recommended")
            return api.requestRecommended(true);
        if (request == "new 7")
            return api.getNewStations(true, 7);
        if (request == "new all")
            return api.getNewStations(false, 0);
        if (request == "search")
            return api.searchStations(QString::fromUtf8("Jazz & Blues/\xc3\xbc"), true);
        if (request == "favourites")
            return api.requestFavorites(true);
        if (request == "history")
            return api.requestHistory(false);
        if (request == "top ten")
            return api.requestHistory(true);
        if (request == "exclude list")
            return api.getExcludeList(true);
        if (request == "own stations")
            return api.getExternalFavorites(true);
        if (request == "genres")
            return api.requestGenres(true);
        if (request == "networks")
            return api.requestNetworks(true);
        // No id is taken from this call, so a fixed 1 is returned; the test using it looks only at
        // the request that arrives.
        api.reportFailedStation("12 &x=1");
        return 1;
    }

    LocalHttpServer m_server;
};

// The test class is declared in a source file, so its moc output has to be included here, after
// the full class definition.
VELMORA_TEST_MAIN(TestBrontalRadioApiRequests)
#include "test_brontalradioapi_requests.moc"
