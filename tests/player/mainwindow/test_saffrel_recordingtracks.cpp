/*
 * Plays an eight-second recording whose index splits it into two songs, and checks that the track
 * label and the slider follow the song at the playing position. Index entries and positions are in
 * whole seconds of the file, while the slider counts from the start of the current song, so the
 * tests convert between the two by the song's start. Playback starts asynchronously, which is why
 * the tests wait for a stream before they read or move anything.
 */
#include "player/playback/recmetadatabin.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/testmain.h"

#include <QSlider>

#include <memory>

using namespace PlayingTesting;
using TestSupport::MediaFixtures;
using TestSupport::ToneSignal;

namespace {

// Start and duration are in seconds: entry(3, 5, ...) covers the recording from second 3 up to
// second 8.
Saffrel::TrackEntry entry(qint64 start, qint64 duration, const QString& song)
{
    auto metadata = Saffrel::TrackEntry::create();
    metadata->start = start;
    metadata->duration = duration;
    metadata->songText = song;
    return metadata;
}

// The whole second that plays, counted from 1.
int shownPosition(AppStream* stream)
{
    // The cast drops the fraction before 1 is added: 0.0 s gives 1 and 3.4 s gives 4.
    return int(stream->ChannelBytes2Seconds(stream->ChannelGetPosition(BASS_POS_BYTE))) + 1;
}

} // namespace

// A played recording shows the song of its index that plays.
class TestSaffrelRecordingTracks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        ToneSignal signal;
        // Eight seconds hold both songs of the index, 3 + 5.
        signal.seconds = 8;
        m_recording = MediaFixtures::path(MediaFixtures::Mp3, signal);
        QVERIFY(!m_recording.isEmpty());
    }
    void cleanupTestCase()
    {
        m_world.reset();
    }

    // A song owns its start but not its end, so position 3 belongs to the second song. Position
    // 100 lies past both, and the row expects the first song's label and maximum, the same values
    // the window shows before the update.
    void thePlayingPositionChoosesTheSong_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("track");
        QTest::addColumn<int>("sliderMaximum");
        QTest::newRow("inside the first") << 1 << QStringLiteral("One - First") << 3;
        QTest::newRow("the first's end is the second's start") << 3 << QStringLiteral("Two - Second") << 5;
        QTest::newRow("inside the second") << 7 << QStringLiteral("Two - Second") << 5;
        QTest::newRow("outside every song") << 100 << QStringLiteral("One - First") << 3;
    }

    void thePlayingPositionChoosesTheSong()
    {
        QFETCH(int, position);
        QFETCH(QString, track);
        QFETCH(int, sliderMaximum);
        Saffrel window;
        const Saffrel::TrackEntries entries {entry(0, 3, QStringLiteral("One - First")),
                                             entry(3, 5, QStringLiteral("Two - Second"))};
        QVERIFY(window.playRecordingTrack(m_recording, QStringLiteral("Recording"), entries, entries.first()));
        QTRY_VERIFY(window.currentStream());
        QTRY_COMPARE(window.lblTrack->text(), QStringLiteral("One - First"));
        // The maximum is the song's own duration, 3, not the 8 seconds of the file.
        QCOMPARE(window.fileSlider->maximum(), 3);

        // The position is passed in directly, so the test need not play up to it. No event loop
        // runs before the checks, so a display tick cannot replace it with the real position.
        window.updateCurrentTrack(position);

        QCOMPARE(window.lblTrack->text(), track);
        QCOMPARE(window.fileSlider->maximum(), sliderMaximum);
        window.slot_stopAll();
    }

    // The display tick shows the position within the song; a seek from the
    // slider counts from the song's start.
    void theSliderCountsWithinThePlayingSong_data()
    {
        QTest::addColumn<bool>("song");
        QTest::addColumn<int>("songStart");
        QTest::newRow("second song of a recording") << true << 3;
        QTest::newRow("plain file") << false << 0;
    }

    void theSliderCountsWithinThePlayingSong()
    {
        QFETCH(bool, song);
        QFETCH(int, songStart);
        Saffrel window;
        const Saffrel::TrackEntries entries {entry(0, 3, QStringLiteral("One - First")),
                                             entry(3, 5, QStringLiteral("Two - Second"))};
        if (song)
            QVERIFY(window.playRecordingTrack(m_recording, QStringLiteral("Recording"), entries, entries.last()));
        else
            window.playFile(m_recording, QStringLiteral("Recording"));
        QTRY_VERIFY(window.currentStream() && window.currentStream()->IsPlaying());
        AppStream* stream = window.currentStream();
        // The tick leaves a file alone until it has played a little.
        QTRY_VERIFY(stream->ChannelGetPosition(BASS_POS_BYTE) > 0);

        // The stream keeps playing while the tick is handled, so the position is read on both
        // sides of it and the slider must lie between the two. At 3.4 s in the second song the
        // reading is 4 and the slider's lower bound is 4 - 3 = 1.
        const int before = shownPosition(stream);
        window.slot_displayTimerUpdate();
        const int after = shownPosition(stream);
        // Shows that playback really began inside the chosen song; from an earlier position the
        // lower bound below would be zero or less and prove little.
        QVERIFY(before > songStart);
        QVERIFY(window.fileSlider->value() >= before - songStart);
        QVERIFY(window.fileSlider->value() <= after - songStart);

        // Paused so that the position read after the seek is the seek's own result and not
        // playback that ran on.
        BASS_ChannelPause(stream->GetHChannel());
        // Slider value 2 means second 3 + 2 = 5 of the recording for the second song, and second 2
        // for the plain file. The tolerance below allows for a seek that does not land exactly.
        window.fileSlider->emitPosition(2);
        const double seconds = stream->ChannelBytes2Seconds(stream->ChannelGetPosition(BASS_POS_BYTE));
        QVERIFY2(qAbs(seconds - (songStart + 2)) < 0.1, qPrintable(QString::number(seconds)));
        window.slot_stopAll();
    }

    void aMissingSongPlaysNothing()
    {
        Saffrel window;
        // This entry is made without create(), so there is no song to play: the call must report
        // failure and leave no stream behind.
        QVERIFY(!window.playTrackEntry(m_recording, QStringLiteral("Recording"), Saffrel::TrackEntry()));
        QVERIFY(!window.currentStream());
    }

private:
    std::unique_ptr<PlayingWorld> m_world;
    QString m_recording;
};

VELMORA_TEST_MAIN(TestSaffrelRecordingTracks)
#include "test_saffrel_recordingtracks.moc"
