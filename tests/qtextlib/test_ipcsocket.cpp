/*
 * Runs IPCSocket servers and senders against each other over local sockets and checks what
 * arrives, in which order, and who may listen or connect. A message is a number, a bar and a text,
 * one per connection, and closing the connection ends it. Receiver records both signals in one
 * list, so their relative order is tested too. Raw clients send bytes that sendCommand would not
 * produce, or send them slowly or not at all. Receivers work on the test's own thread, so results
 * are awaited with the QTRY macros, which keep the event loop running.
 */
#include "tests/support/testmain.h"

#include "platform/win/userruntimepath.h"
#include "qtextlib/ipcsocket.h"
#include "tests/support/debugtrace.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>

#include <atomic>
#include <cstring>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using QT_EXT::IPCSocket;

namespace {

// A receiving IPCSocket that writes down what it emits, in emission order.
struct Receiver
{
    // The lambdas hold this, so a Receiver has to stay where it was built. The socket is the
    // connections' context, which ends them along with it.
    explicit Receiver(const QString& serverName)
        : socket(nullptr, serverName)
    {
        QObject::connect(&socket, &IPCSocket::signal_messageReceived, &socket,
                         [this](const QString& message) { events << "message " + message; });
        QObject::connect(&socket, &IPCSocket::signal_commandReceived, &socket,
                         [this](uint command, const QString& text) {
                             // The number is filled in before the text, so markers inside the
                             // text, as in "50%1 of %2", are left alone.
                             events << QString("command %1 %2").arg(command).arg(text);
                         });
    }

    IPCSocket socket;
    QStringList events;
};

// A client of another make: connects to the server's socket and writes the
// bytes as they are; the connection stays open until the caller closes it.
std::unique_ptr<QLocalSocket> connectRaw(const QString& serverName)
{
    auto client = std::make_unique<QLocalSocket>();
    client->connectToServer(Win::userRuntimePath(serverName));
    // Works although the server shares this thread: the kernel completes a connection to a
    // listening socket before the program accepts it.
    client->waitForConnected(5000);
    return client;
}

// Pushes the bytes out without an event loop, and fails if 5 seconds pass with no progress.
// Because it blocks the thread the receivers run on, it suits only messages that fit the socket's
// buffer.
bool writeAll(QLocalSocket& client, const QByteArray& bytes)
{
    client.write(bytes);
    while (client.bytesToWrite() > 0) {
        if (!client.waitForBytesWritten(5000))
            return false;
    }
    return true;
}

// A listening socket at the server name whose listener is another user:
// the kernel reports the user that called listen.
int listenAsAnotherUser(const QString& serverName, uid_t user)
{
    // Needs root. Returns the listening descriptor, which the caller has to close, or -1 on
    // failure.
    const QByteArray path = QFile::encodeName(Win::userRuntimePath(serverName));
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ::unlink(path.constData());
    // The file is created while still root, and only then is the effective user switched. If bind
    // fails, the switch isn't attempted.
    if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0
        || ::seteuid(user) != 0) {
        ::close(descriptor);
        return -1;
    }
    const bool listening = ::listen(descriptor, 4) == 0;
    // The switch back comes first in the condition, so it happens whether or not listen succeeded.
    // It is possible because seteuid leaves the real user as root.
    if (::seteuid(0) != 0 || !listening) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

} // namespace

class TestIpcSocket : public QObject
{
    Q_OBJECT
private slots:
    void commandArrivesAsSent_data()
    {
        QTest::addColumn<uint>("command");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << 4u << "Artist - Title";
        QTest::newRow("outside ASCII") << 13u << QString::fromUtf8("Björk – Jóga ♫ 東京");
        QTest::newRow("empty text") << 5u << "";
        // This row and the next hold characters that mean something to QString::arg or to the
        // message format, and must still arrive unchanged.
        QTest::newRow("place markers kept") << 12u << "50%1 of %2";
        QTest::newRow("bars in the text kept") << 4u << "AC|DC|Back in Black";
        // The highest value a 32-bit unsigned number holds; reading it as a signed number would
        // fail.
        QTest::newRow("largest number") << 4294967295u << "x";
    }

    void commandArrivesAsSent()
    {
        QFETCH(uint, command);
        QFETCH(QString, text);
        IPCSocket sender(nullptr, "Sender");
        Receiver receiver("Receiver");
        QVERIFY(sender.sendCommand(command, text, "Receiver"));
        // One send gives two signals: first the raw message, then the command split from it.
        const QStringList expected = {QString("message %1|%2").arg(command).arg(text),
                                      QString("command %1 %2").arg(command).arg(text)};
        QTRY_COMPARE(receiver.events, expected);
    }

    void rawMessageIsDispatched_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected");
        // The first bar divides number from text. Without a bar there is a message but no command,
        // and a number that can't be read counts as 0.
        QTest::newRow("number and bar alone") << QByteArray("5|") << QStringList{"message 5|", "command 5 "};
        QTest::newRow("no bar") << QByteArray("7") << QStringList{"message 7"};
        QTest::newRow("no number") << QByteArray("x|some text")
                                   << QStringList{"message x|some text", "command 0 some text"};
        QTest::newRow("two bars") << QByteArray("3|a|b") << QStringList{"message 3|a|b", "command 3 a|b"};
        // The length of 7 is given because the constructor would otherwise stop at the zero byte
        // itself and the receiver would have nothing to cut.
        QTest::newRow("cut at a zero byte") << QByteArray("4|ab\0cd", 7)
                                            << QStringList{"message 4|ab", "command 4 ab"};
        QTest::newRow("UTF-8") << QByteArray("9|Sigur R\xc3\xb3s")
                               << QStringList{QString::fromUtf8("message 9|Sigur Rós"),
                                              QString::fromUtf8("command 9 Sigur Rós")};
        QTest::newRow("nothing sent") << QByteArray() << QStringList{"message "};
    }

    void rawMessageIsDispatched()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        Receiver receiver("Receiver");
        auto client = connectRaw("Receiver");
        QVERIFY(writeAll(*client, bytes));
        // Closing the connection marks the end of the message.
        client.reset();
        QTRY_COMPARE(receiver.events, expected);
    }

    void messagesAreDispatchedOldestFirst()
    {
        IPCSocket sender(nullptr, "Sender");
        Receiver receiver("Receiver");
        for (uint command = 1; command <= 3; ++command)
            QVERIFY(sender.sendCommand(command, "t", "Receiver"));
        // All six events are compared as one list, so a command slipping in between another
        // message and its command would be noticed.
        const QStringList expected = {"message 1|t", "command 1 t", "message 2|t",
                                      "command 2 t", "message 3|t", "command 3 t"};
        QTRY_COMPARE(receiver.events, expected);
    }

    void slowSenderIsNotOvertakenByALaterOne()
    {
        IPCSocket sender(nullptr, "Sender");
        Receiver receiver("Receiver");
        auto slow = connectRaw("Receiver");
        QVERIFY(writeAll(*slow, "1|fir"));
        QVERIFY(sender.sendCommand(2, "second", "Receiver"));
        // Waits with the event loop running, so the second message, already complete, would show
        // up here if it were not held back behind the first connection.
        QTest::qWait(300);
        QVERIFY(receiver.events.isEmpty());
        QVERIFY(writeAll(*slow, "st"));
        slow.reset();
        const QStringList expected = {"message 1|first", "command 1 first", "message 2|second",
                                      "command 2 second"};
        QTRY_COMPARE(receiver.events, expected);
    }

    void silentConnectionDoesNotHoldUpTheProgram()
    {
        Receiver receiver("Receiver");
        auto silent = connectRaw("Receiver");
        QElapsedTimer clock;
        clock.start();
        // Stays at -1 until the timer fires, so QTRY_VERIFY can tell a timer still pending from
        // one that has fired.
        qint64 timerFiredAfter = -1;
        QTimer::singleShot(50, [&] { timerFiredAfter = clock.elapsed(); });
        QTRY_VERIFY(timerFiredAfter >= 0);
        // The timer is due after 50 ms. If the receiver blocked the thread while waiting for the
        // silent client, it would fire far later.
        QVERIFY2(timerFiredAfter < 1500, qPrintable(QString::number(timerFiredAfter)));
        // The connection is given up after its time-out with what it sent: nothing.
        QTRY_COMPARE_WITH_TIMEOUT(receiver.events, QStringList{"message "}, 10000);
    }

    void longMessageArrivesWhole()
    {
        Receiver receiver("Receiver");
        // Larger than the socket buffer, so the sender must wait for the
        // receiver to read; the receiver runs on this thread.
        const QString text(600 * 1024, QChar('a'));
        std::atomic<int> sent{-1};
        // writeToServer blocks until the bytes are taken, so it gets a thread of its own while
        // this one runs the receiver.
        std::thread sender([&] { sent = IPCSocket::writeToServer("6|" + text, "Receiver", 5000); });
        QTRY_COMPARE_WITH_TIMEOUT(receiver.events.size(), 2, 15000);
        // The result is stored as the thread's last act, after the receiver may already have
        // everything, so it is read only after joining.
        sender.join();
        QCOMPARE(sent.load(), 1);
        QCOMPARE(receiver.events.last(), "command 6 " + text);
    }

    void oversizedMessageIsDroppedAndLaterOnesArrive()
    {
        TestSupport::DebugTrace trace;
        IPCSocket sender(nullptr, "Sender");
        Receiver receiver("Receiver");
        // Has to be registered before the flood is sent. It also makes the test fail if the
        // message doesn't come.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^IPCSocket::readIncoming .* dropped$"));
        auto flood = connectRaw("Receiver");
        // This makes 1048578 bytes, while the 614402 of longMessageArrivesWhole still pass, so the
        // limit lies between the two. The data is only queued here; waiting for it to go out would
        // keep the receiver from reading.
        flood->write("8|" + QByteArray(1024 * 1024, 'x'));
        // The receiver ends the connection itself, since the client doesn't close it.
        QTRY_COMPARE(flood->state(), QLocalSocket::UnconnectedState);
        QVERIFY(sender.sendCommand(2, "after", "Receiver"));
        const QStringList expected = {"message 2|after", "command 2 after"};
        QTRY_COMPARE(receiver.events, expected);
    }

    void sendingToAbsentServerFails()
    {
        IPCSocket sender(nullptr, "Sender");
        QVERIFY(!sender.sendCommand(1, "", "Nobody"));
    }

    void staleSocketFileDoesNotStopANewServer()
    {
        // A socket file with no program behind it, as a crash leaves it.
        const QString path = Win::userRuntimePath("Receiver");
        {
            QLocalServer crashed;
            // QLocalServer removes its socket file when it closes. Renaming the file first leaves
            // it behind under the receiver's name, with nobody listening.
            QVERIFY(crashed.listen(path + ".old"));
            QVERIFY(QFile::rename(path + ".old", path));
        }
        QVERIFY(QFileInfo::exists(path));

        IPCSocket sender(nullptr, "Sender");
        Receiver receiver("Receiver");
        QVERIFY(sender.sendCommand(1, "back", "Receiver"));
        const QStringList expected = {"message 1|back", "command 1 back"};
        QTRY_COMPARE(receiver.events, expected);
    }

    void nameOfARunningServerIsNotTakenOver()
    {
        IPCSocket sender(nullptr, "Sender");
        Receiver first("Receiver");
        Receiver second("Receiver");
        QVERIFY(sender.sendCommand(7, "to the first", "Receiver"));
        QTRY_VERIFY(first.events.contains("command 7 to the first"));
        // Gives the second receiver time to show a message it should not have got.
        QTest::qWait(300);
        QVERIFY(second.events.isEmpty());
    }

    void aSecondServerOfTheNameSaysItDoesNotListen()
    {
        IPCSocket first(nullptr, "Receiver");
        IPCSocket second(nullptr, "Receiver");
        QVERIFY(first.isListening());
        // A taken name is no error at construction, so a caller has to ask isListening to find
        // out.
        QVERIFY(!second.isListening());
    }

    // Runs as root only: another user's program listens under our name (as
    // in a shared temporary folder it could). Neither a message nor the
    // start-up's probe is taken by it.
    void aServerOfAnotherUserIsNoProgramOfOurs_data()
    {
        QTest::addColumn<bool>("probe");
        QTest::newRow("a message") << false;
        QTest::newRow("the probe of a starting program") << true;
    }

    void aServerOfAnotherUserIsNoProgramOfOurs()
    {
        QFETCH(bool, probe);
        // Only root may switch to another user and back.
        if (::getuid() != 0)
            QSKIP("needs root to listen as another user");
        const int foreign = listenAsAnotherUser("Receiver", 65534);
        QVERIFY(foreign >= 0);
        if (!probe) {
            // The kernel would accept the connection, so the refusal has to come from checking who
            // listens.
            QVERIFY(!IPCSocket::writeToServer("1|secret", "Receiver", 1000));
            ::close(foreign);
            return;
        }
        // Starts while the foreign socket is still listening. It must not take that for a running
        // program of its own user, but claim the name.
        Receiver receiver("Receiver");
        ::close(foreign);
        // Succeeds before the receiver has read anything, as a message this short fits the
        // socket's buffer.
        QVERIFY(IPCSocket::writeToServer("3|ours", "Receiver", 1000));
        QTRY_VERIFY(receiver.events.contains("command 3 ours"));
    }

    void onlyTheUserCanReachTheServer()
    {
        Receiver receiver("Receiver");
        const QFileInfo socketFile(Win::userRuntimePath("Receiver"));
        QVERIFY(socketFile.exists());
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
            | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        // Connecting to a socket file takes write permission on it, so no bit may be set for group
        // or others. The owner's bits are left out of the comparison.
        QCOMPARE(socketFile.permissions() & others, QFile::Permissions());
    }
};

VELMORA_TEST_MAIN(TestIpcSocket)
#include "test_ipcsocket.moc"
