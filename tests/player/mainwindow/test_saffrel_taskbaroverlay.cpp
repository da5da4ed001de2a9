/*
 * Checks which single overlay icon the taskbar button carries when muting, recording and playing
 * overlap. Each data row builds a fresh window, brings it into the wanted state against a local
 * radio server, asks for an update of the button and compares the icon and the three state flags.
 * The audio world, the server and the recordings folder are shared by the rows, so a row stops its
 * stream at the end and the mute is lifted after it.
 */
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/testmain.h"

#include <QTemporaryDir>

#include <memory>

using namespace PlayingTesting;
using TestSupport::IcyTestServer;

namespace {

// The encoder of the recordings: the real flac program.
const int kOverlayFlac = 6;

} // namespace

// The one overlay icon of the taskbar button, kept by the Linux layer.
class TestSaffrelTaskBarOverlay : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
    }
    void cleanupTestCase() { m_world.reset(); }
    // The mute is not tied to a window, so without this call the muted rows would pass it on to
    // the next one.
    void cleanup() { BASS::CBass::SetMute(false); }

    void mutedWinsOverRecordingWhichWinsOverPlaying_data()
    {
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("recording");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<int>("overlay");
        QTest::newRow("nothing") << false << false << false << int(TaskBarWin::NoOverlay);
        QTest::newRow("muted, nothing plays") << false << false << true << int(TaskBarWin::MutedOverlay);
        QTest::newRow("playing") << true << false << false << int(TaskBarWin::PlayingOverlay);
        QTest::newRow("recording") << true << true << false << int(TaskBarWin::RecordingOverlay);
        QTest::newRow("muted while recording") << true << true << true << int(TaskBarWin::MutedOverlay);
    }
    void mutedWinsOverRecordingWhichWinsOverPlaying()
    {
        QFETCH(bool, playing);
        QFETCH(bool, recording);
        QFETCH(bool, muted);
        QFETCH(int, overlay);
        Saffrel window;
        AppStream* stream = nullptr;
        if (playing) {
            stream = window.connectStation(station(QStringLiteral("Overlay Radio"), {m_radio.url(QStringLiteral("/")).toString()}));
            QVERIFY(stream && waitForPlaying(stream));
        }
        // Needs the stream made above: a row that sets recording must set playing too, or the
        // pointer is still null here.
        if (recording)
            QVERIFY(stream->StartRecordingContinuous(m_recordings.path(), kOverlayFlac));
        window.setMute(muted);

        window.slot_updateTaskBarWinButtons();

        QCOMPARE(int(window.taskBar().overlay()), overlay);
        // The flags are kept apart from the icon: in the last row all three are true while the
        // icon is MutedOverlay.
        QCOMPARE(window.taskBar().isMutedState(), muted);
        QCOMPARE(window.taskBar().isRecordingState(), recording);
        QCOMPARE(window.taskBar().isPlayingState(), playing);
        if (stream)
            stream->stopStream(false);
    }

private:
    std::unique_ptr<PlayingWorld> m_world;
    QTemporaryDir m_recordings;
    IcyTestServer m_radio;
};

VELMORA_TEST_MAIN(TestSaffrelTaskBarOverlay)
#include "test_saffrel_taskbaroverlay.moc"
