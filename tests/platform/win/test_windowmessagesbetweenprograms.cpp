/*
 * Starts a second program through WindowPeer and checks that the Win functions treat its windows
 * like local ones. The test drives the peer with commands whose answers come back as string lists,
 * and window handles cross between the two as decimal text. Calls go both ways: the test looks up,
 * renames, messages and closes the peer's windows, and the peer does the like with windows made
 * here. The later cases cover a peer that has ended, one whose GUI thread is blocked, and one run
 * as another user. A peer has to be started before it is given commands, and its windows last no
 * longer than its process.
 */
#include "platform/win/copydataevent.h"
#include "platform/win/messagewindow.h"
#include "platform/win/windowmessages.h"
#include "platform/win/windowserver.h"
#include "tests/support/logcapture.h"
#include "tests/support/processstat.h"
#include "tests/support/testmain.h"
#include "tests/support/windowpeer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

using TestSupport::WindowPeer;

namespace {

// The refusal test also expects this number spelled out in a log line, so the two must change
// together.
const uid_t kOtherUserId = 65534;

// An empty or non-numeric answer gives 0, the value for no window, so a failed command shows up as
// a missing window.
Win::WindowHandle handleOf(const QStringList& answer)
{
    return Win::WindowHandle(answer.value(0).toULongLong());
}

// The decimal form that handleOf reads back; the peer's reports are compared with it as text.
QString handleText(Win::WindowHandle handle)
{
    return QString::number(quint64(handle));
}

// Keeps the copy-data events it gets and passes other events to QWidget, which still has to show
// and close the widget.
class RecordingWidget : public QWidget
{
public:
    bool event(QEvent* event) override
    {
        if (event->type() == Win::CopyDataEvent::kType) {
            auto* copyData = static_cast<Win::CopyDataEvent*>(event);
            records << copyData->record();
            onGuiThread = QThread::currentThread() == qApp->thread();
            return true;
        }
        return QWidget::event(event);
    }
    QList<Win::CopyData> records;
    bool onGuiThread = false;
};

// Unscoped, so that the values convert to int for the test's data column. KilledUnreaped leaves a
// process entry behind although the program no longer runs.
enum PeerEnd { Closed, Killed, KilledUnreaped };

// Polls for up to 2000 times 5 ms, about 10 seconds. It sleeps instead of running an event loop,
// because a turning loop could let the process object reap the child and end the very state waited
// for.
bool waitUntilZombie(qint64 processId)
{
    for (int tries = 0; tries < 2000 && !TestSupport::isZombie(processId); ++tries)
        QThread::msleep(5);
    return TestSupport::isZombie(processId);
}

} // namespace

// Window messages between two programs of the user: the test and a peer
// program started for it.
class TestWindowMessagesBetweenPrograms : public QObject
{
    Q_OBJECT
private slots:
    void aWindowOfAnotherProgramIsFoundAndReadLikeALocalOne()
    {
        WindowPeer peer;
        QVERIFY(peer.start());
        const Win::WindowHandle window = handleOf(peer.command({"register", "PeerClass", "Peer title"}));
        QVERIFY(window != 0);
        QCOMPARE(Win::findWindow(QStringLiteral("PeerClass")), window);
        QCOMPARE(Win::findWindowEx(0, QStringLiteral("PeerClass"), QStringLiteral("Peer title")), window);
        // The title is matched with regard to case.
        QCOMPARE(Win::findWindowEx(0, QStringLiteral("PeerClass"), QStringLiteral("peer title")), Win::WindowHandle(0));
        QVERIFY(Win::isWindow(window));
        QCOMPARE(Win::windowText(window, 260), QStringLiteral("Peer title"));
        // The limit counts a terminating null as the Windows call does: 5 leaves room for the four
        // characters of "Peer".
        QCOMPARE(Win::windowText(window, 5), QStringLiteral("Peer"));
        QVERIFY(Win::setWindowText(window, QStringLiteral("Renamed")));
        QCOMPARE(Win::windowText(window, 260), QStringLiteral("Renamed"));
    }

    void theWalkFollowsTheOrderOfRegistrationOverPrograms()
    {
        WindowPeer peer;
        QVERIFY(peer.start());
        // The three windows are registered in turn here, in the peer and here again, so a walk
        // that went through one program at a time would give the wrong order.
        Win::MessageWindow first(QStringLiteral("Walked"));
        const Win::WindowHandle middle = handleOf(peer.command({"register", "Walked"}));
        Win::MessageWindow last(QStringLiteral("Walked"));
        QCOMPARE(Win::findWindowEx(0, QStringLiteral("Walked")), first.handle());
        QCOMPARE(Win::findWindowEx(first.handle(), QStringLiteral("Walked")), middle);
        QCOMPARE(Win::findWindowEx(middle, QStringLiteral("Walked")), last.handle());
        QCOMPARE(Win::findWindowEx(last.handle(), QStringLiteral("Walked")), Win::WindowHandle(0));
        // The peer walks the same way.
        QCOMPARE(handleOf(peer.command({"find", "Walked"})), first.handle());
    }

    void aRecordReachesAnotherProgramWithItsSender()
    {
        WindowPeer peer;
        QVERIFY(peer.start());
        const Win::WindowHandle window = handleOf(peer.command({"register", "Receiver"}));
        Win::MessageWindow sender(QStringLiteral("Sender"));
        sender.setTitle(QStringLiteral("The sender"));
        Win::CopyData record;
        record.dwData = 100;
        // The explicit length keeps the null byte in the middle; the peer reports the three bytes
        // 61 00 62 as "610062".
        record.data = QByteArray("a\0b", 3);
        QVERIFY(Win::sendCopyData(window, record, sender.handle()));
        QStringList received;
        QVERIFY(peer.waitForLine(QStringLiteral("record"), 5000, &received));
        QCOMPARE(received, (QStringList {handleText(sender.handle()), "100", "610062"}));
        QCOMPARE(peer.command({"text", handleText(sender.handle())}), QStringList {"The sender"});
    }

    void anotherProgramsRecordsRunTheReceiverOnTheGuiThread()
    {
        QList<QByteArray> data;
        // Starts false, so a receiver that did not run fails the check as well.
        bool onGuiThread = false;
        Win::MessageWindow window(QStringLiteral("Local"), [&](Win::WindowHandle, const Win::CopyData& record) {
            data << record.data;
            onGuiThread = QThread::currentThread() == qApp->thread();
        });
        WindowPeer peer;
        QVERIFY(peer.start());
        // The single byte c3 is not valid UTF-8, so it arrives unchanged only if the data is
        // carried as bytes and not as text.
        QCOMPARE(peer.command({"send", handleText(window.handle()), "7", "c3"}), QStringList {"1"});
        QCOMPARE(data, QList<QByteArray> {QByteArray("\xc3")});
        QVERIFY(onGuiThread);
    }

    void aWidgetGetsAnotherProgramsRecordsAsEventsAndIsClosed()
    {
        RecordingWidget widget;
        widget.show();
        Win::MessageWindow window(QStringLiteral("WidgetWindow"), &widget);
        WindowPeer peer;
        QVERIFY(peer.start());
        // A record without data is still delivered, with its number.
        QCOMPARE(peer.command({"send", handleText(window.handle()), "1", ""}), QStringList {"1"});
        QCOMPARE(widget.records.size(), 1);
        QCOMPARE(widget.records.first().dwData, quintptr(1));
        QVERIFY(widget.onGuiThread);
        QCOMPARE(peer.command({"close", handleText(window.handle())}), QStringList {"1"});
        // The widget may be hidden some time after the peer has its answer, so this waits.
        QTRY_VERIFY(!widget.isVisible());
    }

    void closeReachesAnotherProgram()
    {
        WindowPeer peer;
        QVERIFY(peer.start());
        const Win::WindowHandle window = handleOf(peer.command({"register", "Closable"}));
        QVERIFY(Win::sendClose(window));
        QVERIFY(peer.waitForLine(QStringLiteral("close"), 5000));
    }

    void aWindowOfAProgramThatEndedIsGone_data()
    {
        QTest::addColumn<int>("end");
        QTest::newRow("ended") << int(PeerEnd::Closed);
        QTest::newRow("killed") << int(PeerEnd::Killed);
        QTest::newRow("killed, not yet reaped by its parent") << int(PeerEnd::KilledUnreaped);
    }

    void aWindowOfAProgramThatEndedIsGone()
    {
        QFETCH(int, end);
        auto peer = std::make_unique<WindowPeer>();
        QVERIFY(peer->start());
        const Win::WindowHandle window = handleOf(peer->command({"register", "Mortal"}));
        // Taken while the peer runs, since its process id is needed and the peer object is
        // destroyed below.
        const QString socket = Win::WindowServer::socketPath(peer->processId());
        QVERIFY(QFile::exists(socket));
        if (end == PeerEnd::KilledUnreaped) {
            // No event loop turns, so the peer's process object cannot reap it.
            QCOMPARE(::kill(pid_t(peer->processId()), SIGKILL), 0);
            QVERIFY(waitUntilZombie(peer->processId()));
        } else {
            if (end == PeerEnd::Killed)
                peer->kill();
            peer.reset();
        }
        QCOMPARE(Win::findWindow(QStringLiteral("Mortal")), Win::WindowHandle(0));
        QVERIFY(!Win::isWindow(window));
        QVERIFY(!Win::sendCopyData(window, Win::CopyData()));
        QVERIFY(!Win::sendClose(window));
        // A program ended by SIGKILL cannot remove its own socket file, so in the unreaped case
        // the calls above must have cleared it away.
        QVERIFY(!QFile::exists(socket));
    }

    // Lists come from the peer's own thread; records wait for its GUI
    // thread, and the send gives up after its time-out.
    void aBusyProgramIsStillFoundButASendToItTimesOut()
    {
        WindowPeer peer;
        QVERIFY(peer.start());
        const Win::WindowHandle window = handleOf(peer.command({"register", "Busy"}));
        // The block has to outlast the send's time-out: the send must fail after at least 4
        // seconds, yet before 8, when the peer could answer again.
        peer.command({"block", "8000"});
        QCOMPARE(Win::findWindow(QStringLiteral("Busy")), window);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!Win::sendCopyData(window, Win::CopyData()));
        QVERIFY(timer.elapsed() >= 4000);
        QVERIFY(timer.elapsed() < 8000);
    }

    // Runs as root only: the peer becomes another user, and each side's
    // socket is put where the other looks for programs.
    void aProgramOfAnotherUserIsRefusedBothWays()
    {
        if (::getuid() != 0)
            QSKIP("needs root to run a program as another user");
        QTemporaryDir foreignHome;
        QVERIFY(::chown(foreignHome.path().toLocal8Bit().constData(), kOtherUserId, kOtherUserId) == 0);
        // The peer needs a runtime folder of its own that it may write to; the temporary one was
        // made by root.
        QVERIFY(::chmod(foreignHome.path().toLocal8Bit().constData(), S_IRWXU) == 0);
        WindowPeer peer(kOtherUserId);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), foreignHome.path());
        peer.setEnvironment(environment);
        QVERIFY(peer.start());
        QVERIFY(handleOf(peer.command({"register", "Foreign"})) != 0);
        Win::MessageWindow local(QStringLiteral("Local"));

        // Built by hand because socketPath answers for this program's runtime folder, while the
        // peer was given another through its environment.
        const QString peerSocket = QStringLiteral("%1/velmora-windows-%2/%3")
                                       .arg(foreignHome.path())
                                       .arg(kOtherUserId)
                                       .arg(peer.processId());
        const QString ownSocket = Win::WindowServer::socketPath(::getpid());
        const QString plantedHere = Win::WindowServer::socketPath(peer.processId());
        const QString plantedThere = QFileInfo(peerSocket).path() + QLatin1Char('/') + QString::number(::getpid());
        QVERIFY(QFile::link(peerSocket, plantedHere));
        // A hard link puts the socket itself into the peer's folder, so the peer need not pass
        // through root's folder to reach it. Hard links cannot cross file systems, hence the skip.
        if (::link(QFile::encodeName(ownSocket).constData(), QFile::encodeName(plantedThere).constData()) != 0)
            QSKIP("the two runtime folders lie on different file systems");
        // With the file open to everyone, file permissions no longer keep the peer out and the
        // refusal has to come from the server's check of the user.
        QVERIFY(::chmod(QFile::encodeName(ownSocket).constData(), 0666) == 0);

        TestSupport::LogCapture log;
        QCOMPARE(Win::findWindow(QStringLiteral("Foreign")), Win::WindowHandle(0));
        QVERIFY(log.indexOf(QStringLiteral("Win::WindowSocket::connectTo refused")) >= 0);
        QCOMPARE(peer.command({"find", "Local"}), QStringList {"0"});
        QTRY_VERIFY(log.indexOf(QStringLiteral("Win::WindowServer refused a program of user 65534")) >= 0);
        ::chmod(QFile::encodeName(ownSocket).constData(), S_IRUSR | S_IWUSR);
        QFile::remove(plantedHere);
    }
};

VELMORA_TEST_MAIN(TestWindowMessagesBetweenPrograms)
#include "test_windowmessagesbetweenprograms.moc"
