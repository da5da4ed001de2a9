/*
 * Runs a test radio server on loopback and reads its stream through a plain socket, checking
 * header, audio, titles, pace and failure modes byte by byte. Each test sets its options before
 * start(), connects a Client, then changes title or mode on the running server and looks at what
 * arrives next. The Client blocks in socket waits and runs no event loop, so the server must make
 * progress without the test thread's loop. Received bytes pile up in the Client, which lets a test
 * compare the stream before and after a change.
 */
#include "tests/support/icytestserver.h"
#include "tests/support/testmain.h"

#include <QTcpSocket>

using namespace TestSupport;

namespace {

// The values repeat every 251 bytes, and 5000 is not a multiple of 251, so the seam of a looped
// file shows. Byte 5000 of the stream is 0 again, where an unbroken pattern would have 5000 * 7 %
// 251 = 111. Lost, doubled or shifted bytes therefore fail a comparison.
QByteArray patternAudio()
{
    QByteArray audio;
    for (int i = 0; i < 5000; ++i)
        audio.append(char(i * 7 % 251));
    return audio;
}

// Connects, sends the request and reads until `bytes` body bytes arrived.
struct Client
{
    QTcpSocket socket;
    QByteArray header;
    QByteArray body;

    bool open(quint16 port, bool metadata)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (!socket.waitForConnected(5000))
            return false;
        socket.write(QByteArray("GET /stream HTTP/1.0\r\nUser-Agent: test\r\n")
                     + (metadata ? "Icy-MetaData: 1\r\n" : "") + "\r\n");
        return true;
    }

    // `bytes` is the total size wanted for body, not the number of new bytes: after 1000 bytes,
    // readBody(6000) waits for 5000 more. The body includes any metadata blocks. It returns false
    // on timeout or when the connection ends short of the total, but keeps what came, so a caller
    // may ignore the result and look at body.
    bool readBody(int bytes, int timeoutMs = 10000)
    {
        QElapsedTimer clock;
        clock.start();
        QByteArray all;
        while (clock.elapsed() < timeoutMs) {
            socket.waitForReadyRead(50);
            all += socket.readAll();
            const int end = (header.isEmpty() ? all : header + all).indexOf("\r\n\r\n");
            // The header is cut off once; what follows the blank line in the same read is already
            // body and stays in `all`.
            if (header.isEmpty() && end >= 0) {
                header = all.left(end + 4);
                all.remove(0, end + 4);
            }
            if (!header.isEmpty() && body.size() + all.size() >= bytes)
                break;
            // Checked after readAll(), so bytes that came together with the close still count.
            if (socket.state() != QAbstractSocket::ConnectedState)
                break;
        }
        body += all;
        return body.size() >= bytes;
    }
};

} // namespace

class TestIcyTestServer : public QObject
{
    Q_OBJECT
private slots:
    void headerCarriesTheStationValues()
    {
        IcyTestServer server;
        IcyTestServer::Options options;
        addHeader(options.extraHeaders, "icy-audio-info", "ice-bitrate=192");
        // The burst covers all that readBody() asks for, so the test need not wait for paced
        // audio.
        options.burstBytes = 100;
        QVERIFY(server.start(patternAudio(), options));
        Client client;
        QVERIFY(client.open(server.port(), true));
        QVERIFY(client.readBody(100));
        QVERIFY(client.header.startsWith("ICY 200 OK\r\n"));
        for (const char* line : {"icy-name: Velmora Test Radio\r\n", "icy-genre: Test\r\n", "icy-br: 128\r\n",
                                 "icy-metaint: 8192\r\n", "content-type: audio/mpeg\r\n",
                                 "icy-audio-info: ice-bitrate=192\r\n"})
            QVERIFY2(client.header.contains(line), line);
        QCOMPARE(server.lastRequest().header("Icy-MetaData"), QByteArray("1"));
    }

    void withoutMetadataRequestThereIsNoMetaint()
    {
        IcyTestServer server;
        IcyTestServer::Options options;
        options.statusLine = "HTTP/1.0 200 OK";
        // 6000 bytes run past the end of the 5000-byte pattern, so the comparison with audio +
        // audio also covers the first loop. They stay below the default interval of 8192, so the
        // missing icy-metaint line, not the body, shows that metadata is off.
        options.burstBytes = 6000;
        const QByteArray audio = patternAudio();
        QVERIFY(server.start(audio, options));
        Client client;
        QVERIFY(client.open(server.port(), false));
        QVERIFY(client.readBody(6000));
        QVERIFY(client.header.startsWith("HTTP/1.0 200 OK\r\n"));
        QVERIFY(!client.header.contains("icy-metaint"));
        QCOMPARE(client.body.left(6000), (audio + audio).left(6000));
    }

    void bodyWithoutMetadataEqualsTheLoopedFile()
    {
        IcyTestServer server;
        IcyTestServer::Options options;
        options.metaInt = 1000;
        options.burstBytes = 12000;
        const QByteArray audio = patternAudio();
        QVERIFY(server.start(audio, options));
        server.setTitle("First - Song");
        Client client;
        QVERIFY(client.open(server.port(), true));
        // 12000 audio bytes at an interval of 1000 hold 12 metadata blocks. With up to 49 bytes
        // for each, a length byte and 48 of text, 12588 raw bytes are enough to leave 12000 of
        // audio once splitStream() has taken the blocks out.
        QVERIFY(client.readBody(12000 + 12 * 49));
        QByteArray received;
        QList<QByteArray> titles;
        IcyTestServer::splitStream(client.body, options.metaInt, &received, &titles);
        QVERIFY(received.size() >= 12000);
        QCOMPARE(received.left(12000), (audio + audio + audio).left(12000));
        // The title goes out once, then empty blocks until it changes.
        QCOMPARE(titles, QList<QByteArray>{"StreamTitle='First - Song';"});
    }

    void titleChangesReachTheClient()
    {
        IcyTestServer server;
        IcyTestServer::Options options;
        options.metaInt = 500;
        options.bytesPerSecond = 50000;
        QVERIFY(server.start(patternAudio(), options));
        server.setTitle("One");
        Client client;
        QVERIFY(client.open(server.port(), true));
        // With an interval of 500, 2000 bytes take in the first metadata block, so title One has
        // arrived before it is replaced.
        QVERIFY(client.readBody(2000));
        server.setTitle(QByteArray("Caf\xe9 Two")); // Latin-1 bytes pass unchanged
        // Another 5000 bytes span several intervals, which leaves room for audio sent before the
        // change.
        QVERIFY(client.readBody(client.body.size() + 5000));
        QByteArray audio;
        QList<QByteArray> titles;
        IcyTestServer::splitStream(client.body, options.metaInt, &audio, &titles);
        QCOMPARE(titles.value(0), QByteArray("StreamTitle='One';"));
        QCOMPARE(titles.value(1), QByteArray("StreamTitle='Caf\xe9 Two';"));
    }

    void paceFollowsTheBitRate()
    {
        IcyTestServer server;
        IcyTestServer::Options options;
        options.bytesPerSecond = 20000;
        QVERIFY(server.start(patternAudio(), options));
        Client client;
        // No metadata is requested, so all bytes counted below are audio.
        QVERIFY(client.open(server.port(), false));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(client.readBody(10000));
        // Half a second of audio cannot arrive much sooner than half a second.
        QVERIFY2(clock.elapsed() >= 400, qPrintable(QString::number(clock.elapsed())));
    }

    void stallPausesAndResumes()
    {
        IcyTestServer server;
        IcyTestServer::Options options;
        options.bytesPerSecond = 50000;
        QVERIFY(server.start(patternAudio(), options));
        Client client;
        QVERIFY(client.open(server.port(), false));
        QVERIFY(client.readBody(1000));
        server.setMode(IcyTestServer::Mode::Stall);
        client.readBody(client.body.size() + 1, 300); // let what is under way arrive
        const int before = client.body.size();
        // At 50000 bytes a second, 500 ms would bring about 25000 bytes; a single new one fails
        // the test.
        QVERIFY(!client.readBody(before + 1, 500));
        server.setMode(IcyTestServer::Mode::Normal);
        QVERIFY(client.readBody(before + 5000));
    }

    void silentModeNeverAnswers()
    {
        IcyTestServer server;
        QVERIFY(server.start(patternAudio(), {}));
        server.setMode(IcyTestServer::Mode::Silent);
        Client client;
        QVERIFY(client.open(server.port(), true));
        QVERIFY(!client.readBody(1, 700));
        QVERIFY(client.header.isEmpty());
        // The empty header alone could also mean that the request never got through; this shows
        // that the server did receive it.
        QVERIFY(server.waitForRequests(1));
    }

    void htmlModeSendsAPage()
    {
        IcyTestServer server;
        QVERIFY(server.start(patternAudio(), {}));
        server.setMode(IcyTestServer::Mode::Html);
        Client client;
        QVERIFY(client.open(server.port(), true));
        // The result is ignored because the page may be shorter than 1000 bytes; the checks need
        // only its header and beginning.
        client.readBody(1000, 2000);
        QVERIFY(client.header.contains("Content-Type: text/html"));
        QVERIFY(client.body.startsWith("<html>"));
    }

    void dropClosesRunningStreams()
    {
        IcyTestServer server;
        IcyTestServer::Options options;
        options.bytesPerSecond = 50000;
        QVERIFY(server.start(patternAudio(), options));
        Client client;
        QVERIFY(client.open(server.port(), false));
        QVERIFY(client.readBody(1000));
        QTRY_COMPARE(server.openConnections(), 1);
        server.dropConnections();
        // Audio sent before the drop may still be coming in, so either a closed socket or 100 ms
        // without new data counts as the end of the stream.
        QTRY_VERIFY(client.socket.state() != QAbstractSocket::ConnectedState
                    || !client.socket.waitForReadyRead(100));
        QTRY_COMPARE(server.openConnections(), 0);
    }
};

VELMORA_TEST_MAIN(TestIcyTestServer)
#include "test_icytestserver.moc"
