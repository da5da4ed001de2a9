/*
 * Sends four kinds of web request to a local server and checks how they end. The helper functions
 * give each kind the same shape: build a client, start the request, wait for its end and hand back
 * the error text, so that one table-driven test can compare them. initTestCase has to run first,
 * as it starts the server, adds the two routes and shortens the time-outs on objects that all
 * later requests share.
 */
#include "bassqt/ccoverarthttp.h"
#include "qtextlib/networkaccessmanager.h"
#include "qtextlib/qhttp.h"
#include "qtextlib/qhttpext.h"
#include "qtextlib/settings.h"
#include "tests/bassqt/testradioapi.h"
#include "tests/qtextlib/httprecorder.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"

#include <QElapsedTimer>
#include <QPixmap>

using BASS::CCoverArtHttp;
using QT_EXT::QHttpExt;
using TestRadio::TestRadioAPI;
using namespace TestSupport;

namespace {

// The wait must stay far longer than the time-out, so that "no end" appears only when a request
// really hangs.
const int kTimeoutMs = 300;
const int kWaitMs = 20000;

QNetworkAccessManager* sharedManager()
{
    return QT_EXT::Settings::networkAccessManager();
}

// Each returns the error text the request ended with, empty after success.
QString directoryRequest(const QString& url)
{
    TestRadioAPI api;
    const int id = api.searchByUrl(url);
    if (!api.waitForFinish(id, kWaitMs))
        return QStringLiteral("no end");
    // The last event decides between error and success. An error text is asked for only after a
    // failed end.
    return api.events.last() == QStringLiteral("finished %1 error").arg(id) ? api.requestErrorString(id) : QString();
}

QString coverRequest(const QString& url)
{
    CCoverArtHttp http(nullptr);
    QString error;
    bool ended = false;
    // Connected before get, so an end reported early isn't missed.
    QObject::connect(&http, &CCoverArtHttp::sig_Finished, [&](const CCoverArtHttp::httpInfo* record) {
        error = record->error ? http.errorString() : QString();
        ended = true;
    });
    if (!http.get(url, true) || !TestSupport::waitFor([&] { return ended; }, kWaitMs))
        return QStringLiteral("no end");
    return error;
}

QString clientRequest(const QString& url)
{
    QHttpExt http;
    // Attached before the request starts, for the same reason as the connection above.
    TestHttp::HttpRecorder recorder(&http);
    if (!http.get(url, false) || !recorder.waitFinished(1, kWaitMs))
        return QStringLiteral("no end");
    return recorder.last().errorText;
}

QString pixmapFetch(const QString& url)
{
    QHttpExt http;
    QPixmap pixmap;
    // The fetch gives its result directly, so no waiting is needed here.
    return http.fetchPixmap(url, &pixmap) ? QString() : http.lastError();
}

// Takes the wording from the client class itself, so the test doesn't break when that text
// changes.
QString timeoutText()
{
    return QHttpExt::networkErrorText(QNetworkReply::TimeoutError);
}

} // namespace

// The program's web requests against a server that accepts and never
// answers, with the time-outs set short: the shared network manager's
// transfer time-out, and the old HTTP class's silence time-out.
class TestWebRequests : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // QSignalSpy can record the reply argument of the finished signal only if its type is
        // registered.
        qRegisterMetaType<QNetworkReply*>();
        QVERIFY(m_server.start());
        HttpRoute silent;
        silent.silentRequests = -1;
        m_server.route("/silent", silent);
        m_server.route("/list", HttpRoute::text("<stations/>", "text/xml"));
        sharedManager()->setTransferTimeout(kTimeoutMs);
        QT_EXT::QHttp::setSilenceTimeout(kTimeoutMs);
    }

    void aSilentServerEndsEachKindOfRequestWithATimeOut_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error");
        QTest::newRow("directory") << "directory" << timeoutText();
        // Covers go through the old HTTP class, which words the error itself and names the host.
        QTest::newRow("cover") << "cover" << QStringLiteral("Server 127.0.0.1 did not answer in time");
        QTest::newRow("web client") << "client" << timeoutText();
        QTest::newRow("picture") << "pixmap" << timeoutText();
    }

    void aSilentServerEndsEachKindOfRequestWithATimeOut()
    {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        const QString url = m_server.url("/silent").toString();
        // Shows that the error came from waiting and not from an instant refusal: with 300 ms set,
        // at least 270 ms must have passed.
        QElapsedTimer clock;
        clock.start();
        QString ended;
        if (kind == QLatin1String("directory"))
            ended = directoryRequest(url);
        else if (kind == QLatin1String("cover"))
            ended = coverRequest(url);
        else if (kind == QLatin1String("client"))
            ended = clientRequest(url);
        else
            ended = pixmapFetch(url);
        QCOMPARE(ended, error);
        // Timers may fire a little early.
        QVERIFY2(clock.elapsed() >= kTimeoutMs * 9 / 10, qPrintable(QString::number(clock.elapsed())));
    }

    // Seen from the manager: each request passes through it.
    void theDirectoryClientAndTheWebClientsShareOneManager()
    {
        // Must watch before the first request goes out, as it counts only what ends after it was
        // made.
        QSignalSpy passed(sharedManager(), &QNetworkAccessManager::finished);
        const QString url = m_server.url("/list").toString();
        QCOMPARE(directoryRequest(url), QString());
        QCOMPARE(clientRequest(url), QString());
        // These two clients send nothing, so the count below stays at two, one for each request
        // above.
        QHttpExt first;
        QHttpExt second;
        QCOMPARE(first.networkManager(), sharedManager());
        QCOMPARE(second.networkManager(), sharedManager());
        QCOMPARE(passed.count(), 2);
    }

private:
    // A member, so the server and its routes last through all the tests.
    LocalHttpServer m_server;
};

// The moc output is included below because the Q_OBJECT class is defined in this .cpp file.
VELMORA_TEST_MAIN(TestWebRequests)
#include "test_webrequests.moc"
