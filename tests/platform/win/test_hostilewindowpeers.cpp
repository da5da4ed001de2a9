/*
 * Puts misbehaving peers next to well-behaved windows and checks that windows are still found. A
 * search asks the sockets of other processes for their window lists, so one test serves such a
 * socket itself with damaged replies. The others keep this process's own side busy, with a slow
 * receiver or silent connections, while a WindowPeer searches from outside. Threads and semaphores
 * fix the order of events, so the answers are known to come while the obstacle is still there.
 */
#include "platform/win/messagewindow.h"
#include "platform/win/windowmessages.h"
#include "platform/win/windowserver.h"
#include "platform/win/windowsocket.h"
#include "tests/support/testmain.h"
#include "tests/support/windowpeer.h"

#include <QDataStream>
#include <QProcess>
#include <QSemaphore>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using TestSupport::WindowPeer;

namespace {

// Returns a listening descriptor, or -1 when the path can't be bound or listened on. The address
// starts zeroed, so the copied path is followed by its terminating zero.
int listenAt(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0
        || ::listen(descriptor, 4) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

// The client's side of listenAt: a blocking stream connection, or -1 when nobody listens at the
// path. The caller closes the descriptor.
int connectTo(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

// Another "program" of the user that answers every request with the reply
// given: its socket carries the id of a process that runs (a sleep), so the
// walk asks it for its windows.
class ListingPeer
{
public:
    explicit ListingPeer(const QByteArray& reply)
    {
        m_sleeper.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        m_sleeper.waitForStarted();
        // The path is made from the process id, so the sleeper must have started before it is
        // asked for.
        m_path = Win::WindowServer::socketPath(m_sleeper.processId());
        m_descriptor = listenAt(m_path);
        // Started last, since the thread reads the descriptor at once. The reply is captured by
        // value because the constructor's reference may not outlive the call.
        m_thread = std::thread([this, reply] { serve(reply); });
    }

    ~ListingPeer()
    {
        // The flag ends the loop and the join waits for it. Only then is the descriptor closed, so
        // the thread never polls a closed one, and the sleeper stays alive as long as its socket
        // is served.
        m_stopping = true;
        m_thread.join();
        ::close(m_descriptor);
        ::unlink(QFile::encodeName(m_path).constData());
        m_sleeper.kill();
        m_sleeper.waitForFinished();
    }

    bool isListening() const { return m_descriptor >= 0; }

private:
    void serve(const QByteArray& reply)
    {
        while (!m_stopping) {
            pollfd entry {m_descriptor, POLLIN, 0};
            // The 50 ms limit lets the loop look at the stop flag again when nobody connects. A
            // descriptor of -1 is ignored by poll, so a peer that could not listen just idles
            // until it is destroyed.
            if (::poll(&entry, 1, 50) <= 0)
                continue;
            Win::WindowSocket connection(::accept4(m_descriptor, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
            QByteArray request;
            if (connection.receive(request, 1000))
                connection.send(reply, 1000);
        }
    }

    QProcess m_sleeper;
    QString m_path;
    int m_descriptor = -1;
    std::atomic<bool> m_stopping {false};
    std::thread m_thread;
};

// Writes the count, then for each entry its handle, a number, its name and a title. The count is
// given apart from the entries so that it can lie, and cutBytes takes bytes off the end. A cut of
// 3 leaves 7 of the 10 bytes of the last string's UTF-16 text.
QByteArray listReply(quint32 count, const QList<QPair<quint64, QString>>& entries, int cutBytes = 0)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << count;
    for (const auto& entry : entries)
        stream << entry.first << qint64(1) << entry.second << QStringLiteral("title");
    bytes.chop(cutBytes);
    return bytes;
}

// The halves join to 0x7ffffff000000001. The test can thus tell that a found handle was taken from
// the peer's reply.
const quint64 kFakeHandle = (quint64(0x7ffffff0) << 32) | 1;

} // namespace

// Window messages from programs of the user that misbehave: damaged
// replies, connections that stay silent, records that take long.
class TestHostileWindowPeers : public QObject
{
    Q_OBJECT
private slots:
    void aWindowListReplyIsTakenOnlyWhenWhole_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("found");
        const QList<QPair<quint64, QString>> one {{kFakeHandle, QStringLiteral("Listed")}};
        QTest::newRow("a whole list") << listReply(1, one) << true;
        // The count claims 2147483647 entries while one follows, so it can't be trusted for
        // reserving memory.
        QTest::newRow("a count no memory holds") << listReply(0x7fffffff, one) << false;
        QTest::newRow("a count past the entries") << listReply(5, one) << false;
        QTest::newRow("an entry cut short") << listReply(1, one, 3) << false;
        // Two bytes, where the count alone takes four.
        QTest::newRow("no count") << QByteArray("\x01\x02", 2) << false;
        QTest::newRow("an empty reply") << QByteArray() << false;
    }

    void aWindowListReplyIsTakenOnlyWhenWhole()
    {
        QFETCH(QByteArray, reply);
        Win::MessageWindow own(QStringLiteral("Own"));
        ListingPeer peer(reply);
        QVERIFY(peer.isListening());
        // QTEST compares the outcome with the row's "found" column: the handle must come back for
        // the whole list and for none of the damaged ones.
        QTEST(Win::findWindow(QStringLiteral("Listed")) == Win::WindowHandle(kFakeHandle), "found");
        // The bad reply must not spoil the rest of the search: a window of this process is still
        // found.
        QCOMPARE(Win::findWindow(QStringLiteral("Own")), own.handle());
    }

    // The record's receiver holds its window, not the registry: the others
    // are found and listed while it runs.
    void aReceiverThatTakesLongHoldsUpNoOtherWindow()
    {
        QSemaphore entered;
        QSemaphore release;
        std::atomic<bool> finished {false};
        Win::MessageWindow slow(QStringLiteral("Slow"), [&](Win::WindowHandle, const Win::CopyData&) {
            entered.release();
            // The limit of 20 seconds ends the receiver even if the release never comes.
            release.tryAcquire(1, 20000);
            finished = true;
        });
        Win::MessageWindow other(QStringLiteral("Other"));
        std::thread sender([&] { Win::sendCopyData(slow.handle(), Win::CopyData()); });
        // The main thread blocks here without running an event loop, so the receiver has to run on
        // another thread. Once this succeeds, it is known to be inside its callback.
        QVERIFY(entered.tryAcquire(1, 5000));
        QCOMPARE(Win::findWindow(QStringLiteral("Other")), other.handle());
        QVERIFY(Win::setWindowText(other.handle(), QStringLiteral("renamed")));
        WindowPeer peer;
        QVERIFY(peer.start());
        // The outside program asks for the new title, so it must see the change made while the
        // receiver was busy.
        QCOMPARE(peer.command({"find", "Other", "renamed"}), QStringList {QString::number(other.handle())});
        // Read before the release. Had the search waited for the receiver to run out its 20
        // seconds, finished would be true by now.
        const bool answeredWhileBusy = !finished;
        release.release();
        sender.join();
        QVERIFY(answeredWhileBusy);
    }

    // Connections that send one byte and stay open wait on their own.
    void silentConnectionsDelayNoOtherProgram()
    {
        Win::MessageWindow window(QStringLiteral("Served"));
        std::vector<int> silent;
        for (int i = 0; i < 10; ++i) {
            // Connects to this process's own server, the one the outside program has to reach
            // below.
            const int descriptor = connectTo(Win::WindowServer::socketPath(::getpid()));
            QVERIFY(descriptor >= 0);
            QCOMPARE(::write(descriptor, "x", 1), ssize_t(1));
            silent.push_back(descriptor);
        }
        WindowPeer peer;
        QVERIFY(peer.start());
        // All ten connections are still open here, each with a request that has only begun. They
        // are closed after the answer is in.
        QCOMPARE(peer.command({"find", "Served"}), QStringList {QString::number(window.handle())});
        for (int descriptor : silent)
            ::close(descriptor);
    }
};

VELMORA_TEST_MAIN(TestHostileWindowPeers)
#include "test_hostilewindowpeers.moc"
