/*
 * Runs QFtp against a local FTP test server and compares what the client signals with what the
 * server received. FtpLog collects the signals of one client in order. The tests queue a whole
 * session at once, let the event loop run until done arrives, then look at the events, the
 * server's command list and its stored files. Besides the full upload they cover ways in which a
 * queue ends early: wrong login, refused connection, abort, silence and a name that cannot be
 * sent.
 */
#include "qtextlib/qftp.h"
#include "tests/support/ftptestserver.h"
#include "tests/support/loopbackserver.h"
#include "tests/support/testmain.h"

#include <QSignalSpy>

using QT_EXT::QFtp;
using TestSupport::FtpTestServer;

namespace {

// Writes down what one QFtp reports, in order.
class FtpLog : public QObject
{
public:
    // The log is the context object of each connection, so they end with it; the tests create it
    // after the QFtp and thus destroy it first.
    explicit FtpLog(QFtp* ftp)
    {
        connect(ftp, &QFtp::commandStarted, this, [this](int id) { events << QStringLiteral("started %1").arg(id); });
        connect(ftp, &QFtp::commandFinished, this, [this](int id, bool error) {
            events << QStringLiteral("finished %1 %2").arg(id).arg(error ? "error" : "ok");
        });
        connect(ftp, &QFtp::done, this, [this](bool error) { events << (error ? "done error" : "done ok"); });
        connect(ftp, &QFtp::stateChanged, this, [this](int state) { states << state; });
        connect(ftp, &QFtp::dataTransferProgress, this, [this](qint64 done, qint64 total) {
            progress << qMakePair(done, total);
        });
    }

    // Holds lines such as "started 7", "finished 7 error" and "done ok", so one list comparison
    // checks order, ids and results together.
    QStringList events;
    QList<int> states;
    QList<QPair<qint64, qint64>> progress;
};

// The pattern repeats after 251 bytes, which fits no power-of-two block, so swapped blocks change
// the result; it also contains zero, CR and LF bytes, which a text-mode transfer could alter.
QByteArray uploadBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 300000; ++i)
        bytes += char(i % 251);
    return bytes;
}

} // namespace

// The FTP client: a queue of commands over one control connection, files
// sent through a passive data connection.
class TestQFtp : public QObject
{
    Q_OBJECT
private slots:
    void anUploadRunsItsCommandsInOrder_data()
    {
        QTest::addColumn<bool>("epsvRefused");
        QTest::addColumn<QString>("passiveCommand");
        QTest::newRow("extended passive") << false << "EPSV";
        QTest::newRow("falls back to passive") << true << "PASV";
    }

    void anUploadRunsItsCommandsInOrder()
    {
        QFETCH(bool, epsvRefused);
        QFETCH(QString, passiveCommand);
        FtpTestServer server;
        server.setExtendedPassiveRefused(epsvRefused);
        QVERIFY(server.start());
        QFtp ftp;
        FtpLog log(&ftp);
        QSignalSpy done(&ftp, &QFtp::done);
        const QByteArray data = uploadBytes();
        // A braced list is evaluated from left to right, so the ids stand in the order the
        // commands were queued.
        const int ids[] = {ftp.connectToHost("127.0.0.1", server.port()), ftp.login("editor", "secret"),
                           ftp.cd("Images"), ftp.cd("Logos"), ftp.put(data, "ABC.jpg")};
        QVERIFY(done.wait(20000));
        QStringList expected;
        for (int id : ids)
            expected << QStringLiteral("started %1").arg(id) << QStringLiteral("finished %1 ok").arg(id);
        QCOMPARE(log.events, expected << "done ok");
        QCOMPARE(ftp.errorString(), QString());
        // connectToHost adds no command of its own, login sends two, and put begins with TYPE I.
        // With EPSV refused the list goes on EPSV, PASV, STOR; otherwise EPSV alone leads to STOR.
        QStringList commands = {"USER editor", "PASS secret", "CWD Images", "CWD Logos", "TYPE I"};
        if (epsvRefused)
            commands << "EPSV";
        QCOMPARE(server.commands(), commands << passiveCommand << "STOR ABC.jpg");
        // The two cd calls add up: the second is relative to the first, which gives Images/Logos.
        QCOMPARE(server.files().value("Images/Logos/ABC.jpg"), data);
        QCOMPARE(log.states, QList<int>({QFtp::HostLookup, QFtp::Connecting, QFtp::Connected, QFtp::LoggedIn}));
        QVERIFY(!log.progress.isEmpty());
        QCOMPARE(log.progress.last(), qMakePair(qint64(data.size()), qint64(data.size())));
    }

    void aFailedLoginDropsTheRestOfTheQueue()
    {
        FtpTestServer server;
        QVERIFY(server.start());
        QFtp ftp;
        FtpLog log(&ftp);
        QSignalSpy done(&ftp, &QFtp::done);
        const int connectId = ftp.connectToHost("127.0.0.1", server.port());
        const int loginId = ftp.login("editor", "wrong");
        ftp.cd("Images");
        ftp.put("x", "ABC.jpg");
        // cd and put are dropped without a started or finished signal; a single done with an error
        // ends the whole queue.
        QVERIFY(done.wait(20000));
        QCOMPARE(log.events, QStringList({QStringLiteral("started %1").arg(connectId),
                                          QStringLiteral("finished %1 ok").arg(connectId),
                                          QStringLiteral("started %1").arg(loginId),
                                          QStringLiteral("finished %1 error").arg(loginId), "done error"}));
        QVERIFY2(ftp.errorString().startsWith("Login failed"), qPrintable(ftp.errorString()));
        QCOMPARE(server.commands(), QStringList({"USER editor", "PASS wrong"}));
        QVERIFY(!ftp.hasPendingCommands());
    }

    void aRefusedConnectionFails()
    {
        QFtp ftp;
        QSignalSpy done(&ftp, &QFtp::done);
        ftp.connectToHost("127.0.0.1", TestSupport::closedLoopbackPort());
        ftp.login("editor", "secret");
        QVERIFY(done.wait(20000));
        QCOMPARE(done.first().first().toBool(), true);
        QCOMPARE(ftp.error(), QFtp::ConnectionRefused);
        QCOMPARE(ftp.state(), QFtp::Unconnected);
    }

    // The owner learns of the end from the event loop, after abort returned,
    // also when the first command had not started yet.
    void abortEndsTheCurrentCommandLater_data()
    {
        QTest::addColumn<bool>("started");
        QTest::newRow("while connecting") << true;
        QTest::newRow("before the first command") << false;
    }

    void abortEndsTheCurrentCommandLater()
    {
        QFETCH(bool, started);
        FtpTestServer server;
        QVERIFY(server.start());
        QFtp ftp;
        QSignalSpy done(&ftp, &QFtp::done);
        QSignalSpy finished(&ftp, &QFtp::commandFinished);
        // Stays -1 if abort was never called, so the later comparison with 0 shows both that it
        // ran and that done had not been emitted by the time it returned.
        int doneAtAbort = -1;
        const int connectId = ftp.connectToHost("127.0.0.1", server.port());
        const auto abort = [&] {
            ftp.abort();
            doneAtAbort = done.count();
        };
        // Here abort is called from inside the client's own signal, while the connect command is
        // just starting.
        if (started)
            connect(&ftp, &QFtp::commandStarted, this, [&](int id) { if (id == connectId) abort(); });
        ftp.login("editor", "secret");
        ftp.put(uploadBytes(), "ABC.jpg");
        if (!started)
            abort();
        QVERIFY(done.wait(10000));
        QCOMPARE(doneAtAbort, 0);
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.first().first().toBool(), true);
        // Just the connect command is reported as finished; the queued login and put get no
        // commandFinished of their own.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toInt(), connectId);
        QCOMPARE(ftp.errorString(), QStringLiteral("Aborted"));
        QCOMPARE(ftp.state(), QFtp::Unconnected);
        QVERIFY(server.commands().isEmpty());
        QVERIFY(server.files().isEmpty());
        QCOMPARE(server.connectionCount(), 0);
    }

    void aSilentServerFailsTheCommand()
    {
        FtpTestServer server;
        server.setSilent(true);
        QVERIFY(server.start());
        // The time-out is static and so shared with later tests. It is put back before the first
        // check after the wait, because a failing QVERIFY leaves the function at once.
        const int saved = QFtp::silenceTimeout();
        QFtp::setSilenceTimeout(200);
        QFtp ftp;
        QSignalSpy done(&ftp, &QFtp::done);
        ftp.connectToHost("127.0.0.1", server.port());
        ftp.login("editor", "secret");
        const bool ended = done.wait(10000);
        QFtp::setSilenceTimeout(saved);
        QVERIFY(ended);
        QCOMPARE(done.first().first().toBool(), true);
        QCOMPARE(ftp.errorString(), QStringLiteral("Connection timed out"));
        QCOMPARE(ftp.state(), QFtp::Unconnected);
        QVERIFY(!ftp.hasPendingCommands());
    }

    void aLineBreakInANameSendsNothingOfIt()
    {
        FtpTestServer server;
        QVERIFY(server.start());
        QFtp ftp;
        QSignalSpy done(&ftp, &QFtp::done);
        ftp.connectToHost("127.0.0.1", server.port());
        ftp.login("editor", "secret");
        // Sent as it stands, this name would reach the server as two lines, CWD Images and a DELE
        // command. The client refuses the whole command, so not even the part before the line
        // break goes out.
        ftp.cd("Images\r\nDELE Logos/ABC.jpg");
        QVERIFY(done.wait(10000));
        QCOMPARE(done.first().first().toBool(), true);
        QCOMPARE(ftp.errorString(), QStringLiteral("Invalid character in command"));
        QCOMPARE(server.commands(), QStringList({"USER editor", "PASS secret"}));
    }
};

VELMORA_TEST_MAIN(TestQFtp)
#include "test_qftp.moc"
