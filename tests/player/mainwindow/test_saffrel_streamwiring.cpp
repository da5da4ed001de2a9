/*
 * Checks that a stream object the window uses for a second connection has its signals connected
 * once and its station data cleared. The connection log is the witness: one emitted time-out must
 * add one line, where a doubled connection would add two.
 */
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <memory>

using namespace PlayingTesting;

namespace {

const QString kTimedOut = QStringLiteral("Station timed out!");

int linesWith(const Saffrel& window, const QString& text)
{
    int count = 0;
    for (const QString& line : window.connectionLog())
        count += line.contains(text) ? 1 : 0;
    return count;
}

} // namespace

// A stream's signals wired to the main window.
class TestSaffrelStreamWiring : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
    }
    void cleanupTestCase()
    {
        m_world.reset();
    }

    void aStreamHandedOutTwiceIsWiredOnceAndResetTwice()
    {
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        window.openStreamForUrl(QStringLiteral("http://127.0.0.1:1/first"));
        AppStream* stream = window.streamManager().connectingStream();
        QVERIFY(stream);
        // Takes the stream off the connecting list, so the next open gets the same object again.
        // The name set below is the leftover that this second open must clear.
        window.streamManager().removeConnecting(stream, false);
        stream->GetStation().SetName(QStringLiteral("Left Over"));

        window.openStreamForUrl(QStringLiteral("http://127.0.0.1:1/second"));
        QCOMPARE(window.streamManager().connectingStream(), stream);
        QVERIFY(stream->GetStation().GetName().isEmpty());

        emit stream->signal_TimedOut(stream);
        // Nothing is logged during the emit itself; the line comes once the event loop runs.
        QCOMPARE(linesWith(window, kTimedOut), 0);
        QTRY_COMPARE(linesWith(window, kTimedOut), 1);
        // Gives a second line, from a doubled connection, time to arrive before the count is
        // checked again.
        QTest::qWait(50);
        QCOMPARE(linesWith(window, kTimedOut), 1);
    }

private:
    std::unique_ptr<PlayingWorld> m_world;
};

VELMORA_TEST_MAIN(TestSaffrelStreamWiring)
#include "test_saffrel_streamwiring.moc"
