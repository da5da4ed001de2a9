/*
 * Runs the downloads of Stream against a local HTTP server and checks what its signals report. A
 * download returns before its reply arrives, so the tests wait on signal spies or on the server's
 * request list, and they match each signal to its download by the request ID it carries. Stop
 * events go through the same Stream but must not raise the download signals.
 */
#include "bassqt/stream.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/testmain.h"

using BASS::Stream;
using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;

namespace {

// The entry addresses are only compared as text here.
const QByteArray kPlaylist = "[playlist]\nNumberOfEntries=2\nFile1=http://127.0.0.1:1/one\n"
                             "File2=http://127.0.0.1:1/two\n";

QString address(const LocalHttpServer& server, const QString& path)
{
    return server.url(path).toString();
}

} // namespace

class TestStationDownloads : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test, so routes and counted requests never carry over from one test to the
    // next.
    void init()
    {
        m_web = std::make_unique<LocalHttpServer>();
        QVERIFY(m_web->start());
    }
    void cleanup() { m_web.reset(); }

    void aPlaylistDownloadGivesTheReadySignalAndTheAddresses()
    {
        m_web->route("/radio.pls", HttpRoute::text(kPlaylist, "audio/x-scpls"));
        Stream stream;
        QSignalSpy ready(&stream, &Stream::sig_StreamReady);
        QSignalSpy failed(&stream, &Stream::sig_StreamError);
        stream.DownloadPlaylistFile(address(*m_web, "/radio.pls"));
        QVERIFY(!stream.IsDownloading()); // it starts 100 ms later
        QTRY_VERIFY(stream.IsDownloading());
        // The ID has to be read while the download runs, because it goes back to 0 once the reply
        // is in.
        const int id = stream.GetPlaylistRequestId();
        QVERIFY(id != 0);
        QTRY_COMPARE(ready.count(), 1);
        QCOMPARE(failed.count(), 0);
        // The signal carries the stream, the request ID and the reply text, in that order.
        QCOMPARE(ready.at(0).at(0).value<Stream*>(), &stream);
        QCOMPARE(ready.at(0).at(1).toInt(), id);
        const QString reply = ready.at(0).at(2).toString();
        QCOMPARE(reply, QString::fromLatin1(kPlaylist));
        QCOMPARE(stream.GetPlaylistRequestId(), 0);
        QVERIFY(!stream.IsDownloading());

        // The ready signal hands over the raw text, and the addresses are read from it in this
        // separate step.
        stream.ParsePLS(reply);
        QCOMPARE(stream.GetPlaylistURLs(), QStringList({"http://127.0.0.1:1/one", "http://127.0.0.1:1/two"}));
    }

    void aStationAddressFileIsReadAsUtf8()
    {
        m_web->route("/station", HttpRoute::text(QString("http://127.0.0.1:1/Grüße").toUtf8()));
        Stream stream;
        QSignalSpy ready(&stream, &Stream::sig_StreamReady);
        // The added spaces must be trimmed before the request is sent, as the target checked at
        // the end is plain "/station".
        stream.DownloadStationURL(address(*m_web, "/station") + "  ");
        QTRY_COMPARE(ready.count(), 1);
        QCOMPARE(ready.at(0).at(2).toString(), QStringLiteral("http://127.0.0.1:1/Grüße"));
        QCOMPARE(stream.GetStationRequestId(), 0);
        QCOMPARE(stream.GetPlaylistRequestId(), 0);
        QCOMPARE(m_web->requests().size(), 1);
        QCOMPARE(m_web->requests().at(0).target, QByteArray("/station"));
    }

    void aMissingFileGivesTheErrorSignalAndStaysPending()
    {
        Stream stream;
        QSignalSpy ready(&stream, &Stream::sig_StreamReady);
        QSignalSpy failed(&stream, &Stream::sig_StreamError);
        stream.DownloadPlaylistFile(address(*m_web, "/gone.pls"));
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(ready.count(), 0);
        // After an error the request ID is kept, unlike after a success, so the stream still
        // counts as downloading and pending.
        QCOMPARE(failed.at(0).at(1).toInt(), stream.GetPlaylistRequestId());
        QCOMPARE(failed.at(0).at(2).toString(),
                 QStringLiteral("The remote content was not found at the server (similar to HTTP error 404)"));
        QVERIFY(stream.IsDownloading());
        QVERIFY(stream.IsDownloadPending());
    }

    void aStopEventAndAPlaylistDownloadKeepTheirReplies()
    {
        m_web->route("/radio.pls", HttpRoute::text(kPlaylist));
        m_web->route("/stop", HttpRoute::text("stopped"));
        Stream stream;
        QSignalSpy ready(&stream, &Stream::sig_StreamReady);
        QSignalSpy failed(&stream, &Stream::sig_StreamError);
        QVERIFY(stream.sendStopEvent(address(*m_web, "/stop")) != 0);
        stream.DownloadPlaylistFile(address(*m_web, "/radio.pls"));
        QTRY_COMPARE(ready.count(), 1);
        // The wait gives a stop reply time to arrive late. The ready count must stay at 1 although
        // the server has seen two requests.
        QTest::qWait(300);
        QCOMPARE(ready.count(), 1);
        QCOMPARE(failed.count(), 0);
        QCOMPARE(ready.at(0).at(2).toString(), QString::fromLatin1(kPlaylist));
        QCOMPARE(m_web->requests().size(), 2);
    }

    void aFailedStopEventIsNoFailedDownload()
    {
        Stream stream;
        QSignalSpy failed(&stream, &Stream::sig_StreamError);
        stream.sendStopEvent(address(*m_web, "/no-stop"));
        QTRY_COMPARE(m_web->requests().size(), 1);
        // The server has the request by now, and the pause leaves time for its error reply. Only
        // then does a count of 0 mean anything.
        QTest::qWait(400);
        QCOMPARE(failed.count(), 0);
    }

    void twoRepliesInQuickSuccessionAreBothReported()
    {
        m_web->route("/a.pls", HttpRoute::text("first"));
        m_web->route("/b.pls", HttpRoute::text("second"));
        Stream stream;
        QSignalSpy ready(&stream, &Stream::sig_StreamReady);
        const int first = stream.GetURLs(address(*m_web, "/a.pls"));
        // Waits until the first request is at the server before starting the second, which gives
        // the replies a settled order. Each signal must then carry its own ID and text, not those
        // of the latest request.
        QTRY_COMPARE(m_web->requests().size(), 1);
        const int second = stream.GetURLs(address(*m_web, "/b.pls"));
        QTRY_COMPARE(ready.count(), 2);
        QCOMPARE(ready.at(0).at(1).toInt(), first);
        QCOMPARE(ready.at(0).at(2).toString(), QStringLiteral("first"));
        QCOMPARE(ready.at(1).at(1).toInt(), second);
        QCOMPARE(ready.at(1).at(2).toString(), QStringLiteral("second"));
    }

    void resetCancelsTheDownloadsAndTheStatus()
    {
        HttpRoute silent = HttpRoute::text("never");
        // The request stays unanswered, so Reset meets a download that is still under way.
        silent.silentRequests = -1;
        m_web->route("/slow.pls", silent);
        Stream stream;
        stream.SetStatus(BASS::Stream::STATUS_CONNECTING);
        QSignalSpy ready(&stream, &Stream::sig_StreamReady);
        stream.GetURLs(address(*m_web, "/slow.pls"));
        // Without this wait Reset could run before the request was sent, and the test would not
        // show that a running download is cancelled.
        QTRY_COMPARE(m_web->requests().size(), 1);
        stream.Reset();
        QCOMPARE(stream.GetStatus(), 0);
        QTest::qWait(300);
        QCOMPARE(ready.count(), 0);
    }

private:
    std::unique_ptr<LocalHttpServer> m_web;
};

VELMORA_TEST_MAIN(TestStationDownloads)
#include "test_stationdownloads.moc"
