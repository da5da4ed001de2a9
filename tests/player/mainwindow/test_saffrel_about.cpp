/*
 * Connects none, one or two stations on local radio servers, calls the About command with Ctrl
 * held, and counts the time-outs that the window's connection log reports for each station. The
 * playing world and the servers are shared by all rows, while each row makes its own window.
 */
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/testmain.h"

#include <memory>

using namespace PlayingTesting;
using TestSupport::IcyTestServer;

namespace {

// Counts the log lines that hold the time-out text and end with the station's name, so one
// station's time-out is not counted for the other.
int timeOutsOf(const Saffrel& window, const QString& stationName)
{
    int count = 0;
    for (const QString& line : window.connectionLog()) {
        if (line.contains(QStringLiteral("Station timed out! - ")) && line.endsWith(stationName))
            ++count;
    }
    return count;
}

} // namespace

// The About command's test aid: with Ctrl held it times a playing stream
// out as a stalled connection would.
class TestSaffrelAbout : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_first, "First Radio"));
        QVERIFY(startRadio(m_second, "Second Radio"));
        // Lets the first station play on when the second one connects, which the last row needs.
        AppSettings::instance().SetMultipleStreams(true);
    }
    // Members are destroyed in reverse order, so without this reset the servers would go before
    // the world.
    void cleanupTestCase() { m_world.reset(); }

    // With two playing it is the one that is not current.
    void controlTimesOutAPlayingStream_data()
    {
        QTest::addColumn<int>("playing");
        QTest::addColumn<QList<int>>("timeOuts");
        QTest::newRow("none playing") << 0 << QList<int>{0, 0};
        QTest::newRow("one playing") << 1 << QList<int>{1, 0};
        QTest::newRow("two playing") << 2 << QList<int>{1, 0};
    }
    void controlTimesOutAPlayingStream()
    {
        QFETCH(int, playing);
        QFETCH(QList<int>, timeOuts);
        Saffrel window;
        const QList<IcyTestServer*> servers = {&m_first, &m_second};
        for (int i = 0; i < playing; ++i) {
            const QString name = i == 0 ? QStringLiteral("First Radio") : QStringLiteral("Second Radio");
            AppStream* stream = window.connectStation(station(name, {servers.at(i)->url("/").toString()}));
            QVERIFY(stream && waitForPlaying(stream));
        }
        // The slot is called directly, so this key press is what makes Ctrl count as held during
        // the call.
        QTest::keyPress(&window, Qt::Key_Control, Qt::ControlModifier);
        window.slot_About();
        // Released again so that Ctrl does not stay held for the next row.
        QTest::keyRelease(&window, Qt::Key_Control, Qt::NoModifier);
        // With two playing, the second is the current one.
        const QList<int> seen = {timeOutsOf(window, "First Radio"),
                                 timeOutsOf(window, "Second Radio")};
        QCOMPARE(seen, timeOuts);
        window.stopStreams(false, false);
    }

private:
    std::unique_ptr<PlayingWorld> m_world;
    IcyTestServer m_first;
    IcyTestServer m_second;
};

VELMORA_TEST_MAIN(TestSaffrelAbout)
#include "test_saffrel_about.moc"
