/*
 * Checks a BassQt stream's behaviour towards the GUI: how its events and error boxes cross from
 * other threads, how its seconds clock counts, and how stopping or resetting clears its state.
 * Each test builds its own stream, while the BASS library is set up once for all of them. Work
 * handed over from a second thread stays queued until the GUI thread runs its event loop, so the
 * tests join that thread first and then wait with QTRY macros, waitForBoxes or qWait.
 */
#include "tests/bassqt/encoderfolder.h"
#include "tests/bassqt/streamprobe.h"
#include "tests/support/logcapture.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <thread>

using BASS::BassQt;
using TestSupport::LogCapture;
using TestSupport::MediaFixtures;
using TestSupport::ModalBoxHelper;

namespace {

const int kEventsFromAThread = 200;

} // namespace

class TestStreamPlayer : public QObject
{
    Q_OBJECT
private slots:
    // A failure here makes Qt Test skip the test functions, so none of them runs without the
    // library.
    void initTestCase() { QVERIFY(BASS::CBass::InitLibrary(0, nullptr, 5, false, 0, nullptr, nullptr)); }
    void cleanupTestCase() { BASS::CBass::Free(); }

    void anEventIsEmittedWithItsStream()
    {
        BassQt stream;
        QSignalSpy spy(&stream, &BassQt::sig_bassEvent);
        stream.SendBassEvent(BASS::WM_BASS_METADATA, 0);
        stream.PostBassEvent(BASS::WM_BASS_STALLED, 1);
        // Both calls were made on the GUI thread and no event loop has run since, so sending and
        // posting must each emit before they return. The signal's arguments are the stream, the
        // event code and the parameter.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).value<BassQt*>(), &stream);
        QCOMPARE(spy.at(0).at(1).toUInt(), uint(BASS::WM_BASS_METADATA));
        QCOMPARE(spy.at(0).at(2).toUInt(), 0u);
        QCOMPARE(spy.at(1).at(1).toUInt(), uint(BASS::WM_BASS_STALLED));
        QCOMPARE(spy.at(1).at(2).toUInt(), 1u);
    }

    void eventsFromALibraryThreadArriveOnTheGuiThreadInOrder()
    {
        BassQt stream;
        EventRecorder events(stream);
        std::thread library([&stream] {
            for (int i = 0; i < kEventsFromAThread; ++i)
                stream.SendBassEvent(BASS::WM_BASS_CONNECTING, uint(i));
        });
        library.join();
        // The thread has finished sending, yet nothing may have arrived: delivery needs the event
        // loop, which starts turning only in the QTRY_COMPARE below.
        QCOMPARE(events.Count(), 0);
        QTRY_COMPARE(events.Count(), kEventsFromAThread);
        QList<uint> expected;
        for (int i = 0; i < kEventsFromAThread; ++i)
            expected << uint(i);
        QCOMPARE(events.Params(BASS::WM_BASS_CONNECTING), expected);
        QVERIFY(events.AllOnGuiThread());
    }

    void errorsAreShownOnTheGuiThreadInCallOrder()
    {
        ModalBoxHelper boxes;
        BassQt stream;
        std::thread library([&stream] {
            stream.ShowError(QStringLiteral("first"), true);
            stream.ShowError(QStringLiteral("second"), true);
        });
        // Joining before the third call fixes the order of the calls; otherwise "third" could
        // overtake the other two.
        library.join();
        stream.ShowError(QStringLiteral("third"), true);
        QVERIFY(boxes.waitForBoxes(3));
        QCOMPARE(boxes.texts(), QStringList({"first", "second", "third"}));
        QCOMPARE(boxes.boxes().first().icon, QMessageBox::Critical);
    }

    void anErrorNotToBeShownIsDropped()
    {
        ModalBoxHelper boxes;
        BassQt stream;
        stream.ShowError(QStringLiteral("quiet"), false);
        stream.ShowError(QStringLiteral("loud"), true);
        QVERIFY(boxes.waitForBoxes(1));
        // The loud box is already there, so the extra wait gives a wrongly queued quiet box time
        // to show up.
        QTest::qWait(300);
        QCOMPARE(boxes.texts(), QStringList {"loud"});
    }

    // The error after it shows that nothing else was queued for the failed start.
    void aRecordingStartWithoutItsEncoderShowsItsErrorOnceAndLogsIt()
    {
        EncoderFolder noEncoders;
        noEncoders.use();
        QTemporaryDir folder;
        ModalBoxHelper boxes;
        LogCapture log;
        BassQt stream;
        QVERIFY(!stream.StartRecordingSplit(folder.path(), 3));
        stream.ShowError(QStringLiteral("next"), true);
        QVERIFY(boxes.waitForBoxes(2));
        // The "next" error was queued last. A second box for the failed start would come before it
        // and push it out of the first two.
        QCOMPARE(boxes.texts().size(), 2);
        QVERIFY2(boxes.texts().first().startsWith("Recording failed - Missing encoder\n"), qPrintable(boxes.texts().first()));
        QCOMPARE(boxes.texts().last(), QStringLiteral("next"));
        QCOMPARE(log.linesStartingWith("CBass::ShowError: Recording failed - Missing encoder").size(), 1);
    }

    void anErrorQueuedByAGoneStreamShowsNothing()
    {
        ModalBoxHelper boxes;
        {
            BassQt stream;
            // The box is only queued here. The stream is destroyed before the event loop runs, so
            // the pending call must die with it.
            stream.ShowError(QStringLiteral("late"), true);
        }
        QTest::qWait(400);
        QVERIFY(boxes.boxes().isEmpty());
    }

    void theClockCountsOnlyWhilePlaying()
    {
        BassQt stream;
        // Calling the slot by hand adds one tick at a time, so the counts do not depend on real
        // time. A tick before connecting or after Pause adds nothing.
        stream.slot_secondsTimerUpdate();
        QCOMPARE(stream.GetPlaySeconds(), quint64(0));
        QVERIFY(stream.ConnectFile(MediaFixtures::path(MediaFixtures::Wav), 0, true));
        stream.slot_secondsTimerUpdate();
        QCOMPARE(stream.GetPlaySeconds(), quint64(1));
        QVERIFY(stream.Pause());
        stream.slot_secondsTimerUpdate();
        QCOMPARE(stream.GetPlaySeconds(), quint64(1));
    }

    void theClockCountsRecordingOrPreRecordingSeconds()
    {
        QTemporaryDir folder;
        BassQt stream;
        QVERIFY(stream.ConnectFile(MediaFixtures::path(MediaFixtures::Wav), 0, true));
        // With no file open, the written bytes go to the pre-recording buffer, so the next tick
        // counts as a buffered second and not as a recorded one.
        stream.GetRecord().Write("buffered", 8);
        stream.slot_secondsTimerUpdate();
        QCOMPARE(stream.GetRecord().GetBufferedSeconds(), 1);
        QCOMPARE(stream.GetRecord().GetRecordedSeconds(), 0);
        QVERIFY(stream.GetRecord().OpenFile(folder.filePath("clock.mp3")));
        stream.slot_secondsTimerUpdate();
        QCOMPARE(stream.GetRecord().GetRecordedSeconds(), 1);
        QCOMPARE(stream.GetRecord().GetSongSeconds(), 1);
        // The play clock took both ticks, the one before the file was opened and the one after.
        QCOMPARE(stream.GetPlaySeconds(), quint64(2));
    }

    void theClockRunsBySeconds()
    {
        BassQt stream;
        QVERIFY(stream.ConnectFile(MediaFixtures::path(MediaFixtures::Wav), 0, true));
        // Here the stream's own timer must tick through the event loop. The test accepts more than
        // one second, since the polling may notice the change late.
        QTRY_VERIFY_WITH_TIMEOUT(stream.GetPlaySeconds() >= 1, 5000);
    }

    void aStopEndsTheRecordingJob()
    {
        QTemporaryDir folder;
        BassQt stream;
        QVERIFY(stream.ConnectFile(MediaFixtures::path(MediaFixtures::Wav), 0, true));
        QVERIFY(stream.GetRecord().OpenFile(folder.filePath("stopped.mp3")));
        // The recorder is attached after connecting, so the list compared below holds only what
        // Stop caused: one stopped event and no other.
        EventRecorder events(stream);
        QVERIFY(stream.Stop(0));
        QVERIFY(!stream.IsRecording());
        QCOMPARE(events.Codes(), QList<uint> {BASS::WM_BASS_STOPPED});
    }

    void resetEmptiesThePlaylistAddresses()
    {
        BassQt stream;
        stream.AddPlaylistURL(QStringLiteral("http://127.0.0.1/a"));
        stream.AddPlaylistURL(QStringLiteral("http://127.0.0.1/b"));
        QCOMPARE(stream.GetPlaylistURLs().size(), 2);
        stream.ClearPlaylistURLs();
        QVERIFY(stream.GetPlaylistURLs().isEmpty());
        // An address is added again because the list is already empty, and Reset would otherwise
        // have nothing to clear.
        stream.AddPlaylistURL(QStringLiteral("http://127.0.0.1/c"));
        stream.Reset();
        QVERIFY(stream.GetPlaylistURLs().isEmpty());
    }
};

VELMORA_TEST_MAIN(TestStreamPlayer)
#include "test_streamplayer.moc"
