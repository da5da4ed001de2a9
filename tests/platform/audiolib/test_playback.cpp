/*
 * Runs the BASS playback calls in real time against generated tones: a test opens a stream, hangs
 * syncs or DSP functions on it, plays it and waits for what they report. Those callbacks run on
 * the library's threads, so they write into atomics of a Record (or a similar local struct) passed
 * as user pointer, which has to outlive the stream's callbacks. The device is opened once for the
 * whole class, and the library's configuration is shared between tests. Since time really passes,
 * the checks poll with timeouts and compare positions and durations within margins.
 */
#include "platform/audiolib/bass.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <atomic>
#include <thread>

using TestSupport::MediaFixtures;
using TestSupport::ToneSignal;

namespace {

// What the callbacks of a test saw; written on the library's threads.
struct Record
{
    std::atomic<int> ends {0};
    std::atomic<int> slides {0};
    std::atomic<int> frees {0};
    std::atomic<int> dspCalls {0};
    // Stored before ends is raised, so a test that has seen ends reach 1 may read it.
    std::atomic<QWORD> positionAtEnd {0};
    std::atomic<DWORD> slideData {0};
    std::atomic<bool> freeOnSameThread {false};
    // Not atomic, so a test has to set it before anything can trigger the callback that reads it.
    std::thread::id caller;
    // Makes onEnd and countDsp free the very channel that called them.
    std::atomic<bool> freeInCallback {false};
};

void CALLBACK_onEnd(HSYNC, DWORD channel, DWORD, void* user)
{
    auto* record = static_cast<Record*>(user);
    // Read first, because the handle is no longer valid once the channel is freed below.
    record->positionAtEnd = BASS_ChannelGetPosition(channel, BASS_POS_BYTE);
    ++record->ends;
    if (record->freeInCallback)
        BASS_StreamFree(channel);
}

// Takes the buffer as 32-bit floats, length being in bytes, so it depends on BASS_CONFIG_FLOATDSP
// being on or on a float stream.
void halve(HDSP, DWORD, void* buffer, DWORD length, void* user)
{
    auto* samples = static_cast<float*>(buffer);
    for (DWORD i = 0; i < length / 4; ++i)
        samples[i] *= 0.5f;
    ++static_cast<Record*>(user)->dspCalls;
}

// Counts the call before it may free the channel, so even a call that ends the stream is recorded.
void countDsp(HDSP, DWORD channel, void*, DWORD, void* user)
{
    auto* record = static_cast<Record*>(user);
    ++record->dspCalls;
    if (record->freeInCallback)
        BASS_StreamFree(channel);
}

// Opens a generated file as a float stream. Positions and lengths are therefore in float bytes: 8
// for a stereo frame, whatever the file's own sample format is. Offset and length 0 mean the whole
// file, and BASS_UNICODE goes with the UTF-16 path.
HSTREAM playable(MediaFixtures::Format format, DWORD flags = 0, const ToneSignal& signal = ToneSignal())
{
    const QString path = MediaFixtures::path(format, signal);
    return BASS_StreamCreateFile(FALSE, path.utf16(), 0, 0, BASS_UNICODE | BASS_SAMPLE_FLOAT | flags);
}

// The low word holds the left channel's peak, where 32768 is full scale; the high word, masked off
// here, holds the right one.
int leftLevel(HSTREAM stream)
{
    return int(BASS_ChannelGetLevel(stream) & 0xffff);
}

// How often the output device's thread was switched off a processor: it
// waited, or it was made to; -1 without such a thread.
qint64 outputThreadSwitches()
{
    // Linux lists a process's threads here, a directory for each.
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // The comm file holds the thread's name followed by a newline, hence the trim before
        // comparing. A thread may end between the listing and the opening, so a file that won't
        // open is just passed over.
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (!name.open(QIODevice::ReadOnly) || name.readAll().trimmed() != "AudioOutput")
            continue;
        QFile status(tasks.filePath(task + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        qint64 switches = 0;
        for (const QByteArray& line : status.readAll().split('\n')) {
            // Matches both the voluntary and the nonvoluntary counter line and adds them up: 40
            // and 2 give 42.
            if (line.contains("ctxt_switches:"))
                switches += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
        return switches;
    }
    return -1;
}

// The output thread's switches over a spell of a dozen periods and more.
qint64 outputThreadSwitchesOverAWhile()
{
    // Without an output thread both readings are -1 and the difference is 0, which looks like a
    // thread at rest. A caller has to check first that the thread exists.
    const qint64 before = outputThreadSwitches();
    QTest::qWait(300);
    return outputThreadSwitches() - before;
}

} // namespace

class TestPlayback : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Device 0 is BASS's "no sound" device, so the tests need no sound hardware yet still run
        // against a clock.
        QVERIFY(BASS_Init(0, 44100, 0, nullptr, nullptr));
        // Hands DSP functions float samples, which halve relies on.
        BASS_SetConfig(BASS_CONFIG_FLOATDSP, 1);
    }
    void cleanupTestCase() { BASS_Free(); }

    // Plays a four-second file to its end and checks the time taken, the final position and that
    // the end is reported once.
    void fileEndsOnceInRealTimeAfterItsWholeLength()
    {
        Record record;
        const HSTREAM stream = playable(MediaFixtures::Mp3);
        QVERIFY(stream);
        QVERIFY(BASS_ChannelSetSync(stream, BASS_SYNC_END, 0, CALLBACK_onEnd, &record));
        // Before decoding, the length of the MP3 may be off by up to 50 ms.
        QVERIFY(qAbs(BASS_ChannelBytes2Seconds(stream, BASS_ChannelGetLength(stream, BASS_POS_BYTE)) - 4.0) <= 0.05);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(BASS_ChannelPlay(stream, FALSE));
        QCOMPARE(BASS_ChannelIsActive(stream), DWORD(BASS_ACTIVE_PLAYING));
        QTRY_VERIFY_WITH_TIMEOUT(record.ends == 1, 15000);
        const qint64 elapsed = clock.elapsed();
        // Four seconds of sound must take about that long: under 3.5 s the stream would have been
        // drained faster than real time, while the upper bound leaves room for a slow start.
        QVERIFY2(elapsed > 3500 && elapsed < 8000, qPrintable(QString::number(elapsed)));
        // Once decoded to its end, the length is what really decoded.
        QCOMPARE(record.positionAtEnd.load(), BASS_ChannelGetLength(stream, BASS_POS_BYTE));
        // Exactly 4 s at 44100 frames of 8 bytes, 1411200 bytes, so no encoder padding is counted.
        QCOMPARE(BASS_ChannelGetLength(stream, BASS_POS_BYTE), QWORD(4 * 44100 * 8));
        QCOMPARE(BASS_ChannelIsActive(stream), DWORD(BASS_ACTIVE_STOPPED));
        // Leaves time for a second end report, which the next check would catch.
        QTest::qWait(300);
        QCOMPARE(record.ends.load(), 1);
        BASS_StreamFree(stream);
    }

    // The output thread waits while nothing plays instead of ticking every
    // period: it wakes for a stream that plays, and waits again once it
    // paused or went.
    void theOutputThreadWaitsWhileNothingPlays()
    {
        // Makes sure the thread was found; otherwise the comparisons below would pass on a
        // difference of 0.
        QVERIFY(outputThreadSwitches() >= 0);
        QVERIFY(outputThreadSwitchesOverAWhile() <= 2);
        const HSTREAM stream = playable(MediaFixtures::Wav);
        QVERIFY(stream);
        QVERIFY(BASS_ChannelPlay(stream, FALSE));
        // Waits for real progress, so that the measurement covers a thread already at work.
        QTRY_VERIFY_WITH_TIMEOUT(BASS_ChannelGetPosition(stream, BASS_POS_BYTE) > 0, 10000);
        QVERIFY(outputThreadSwitchesOverAWhile() > 2);
        QVERIFY(BASS_ChannelPause(stream));
        QTest::qWait(100); // the period under way ends
        QVERIFY(outputThreadSwitchesOverAWhile() <= 2);
        // The baseline for the resume: moving past it proves that the waiting thread was woken
        // again.
        const QWORD paused = BASS_ChannelGetPosition(stream, BASS_POS_BYTE);
        QVERIFY(BASS_ChannelPlay(stream, FALSE));
        QTRY_VERIFY_WITH_TIMEOUT(BASS_ChannelGetPosition(stream, BASS_POS_BYTE) > paused, 10000);
        QVERIFY(BASS_StreamFree(stream));
        QTest::qWait(100);
        QVERIFY(outputThreadSwitchesOverAWhile() <= 2);
    }

    // A volume slide of a paused stream still reaches its end.
    void aSlideOfAPausedStreamEnds()
    {
        Record record;
        const HSTREAM stream = playable(MediaFixtures::Wav);
        QVERIFY(BASS_ChannelPlay(stream, FALSE));
        QVERIFY(BASS_ChannelPause(stream));
        // Gives the output time to come to rest, so the slide has to progress with nothing
        // playing.
        QTest::qWait(100);
        QVERIFY(BASS_ChannelSetSync(stream, BASS_SYNC_SLIDE, 0, [](HSYNC, DWORD, DWORD, void* user) {
            ++static_cast<Record*>(user)->slides;
        }, &record));
        QVERIFY(BASS_ChannelSlideAttribute(stream, BASS_ATTRIB_VOL, 0.2f, 100));
        QTRY_VERIFY_WITH_TIMEOUT(record.slides == 1, 5000);
        QVERIFY(!BASS_ChannelIsSliding(stream, BASS_ATTRIB_VOL));
        BASS_StreamFree(stream);
    }

    // The end sync comes before the free sync, so once frees is 1, ends must already be 1.
    void autoFreeStreamsGoAfterTheirEnd()
    {
        Record record;
        ToneSignal shortTone;
        shortTone.seconds = 1;
        const HSTREAM stream = playable(MediaFixtures::Wav, BASS_STREAM_AUTOFREE, shortTone);
        QVERIFY(stream);
        QVERIFY(BASS_ChannelSetSync(stream, BASS_SYNC_END, 0, CALLBACK_onEnd, &record));
        QVERIFY(BASS_ChannelSetSync(stream, BASS_SYNC_FREE, 0, [](HSYNC, DWORD, DWORD, void* user) {
            ++static_cast<Record*>(user)->frees;
        }, &record));
        QVERIFY(BASS_ChannelPlay(stream, FALSE));
        QTRY_VERIFY_WITH_TIMEOUT(record.frees == 1, 10000);
        QCOMPARE(record.ends.load(), 1);
        QCOMPARE(BASS_ChannelIsActive(stream), DWORD(0));
        // An inactive but living channel would also report 0; the error code shows that the handle
        // itself is gone.
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    }

    // The stream has never played, so it is the stop and not an end that frees it. The later
    // BASS_StreamFree must then fail for want of a handle.
    void stoppingAnAutoFreeStreamFreesIt()
    {
        const HSTREAM stream = playable(MediaFixtures::Wav, BASS_STREAM_AUTOFREE);
        QVERIFY(stream);
        QVERIFY(BASS_ChannelStop(stream));
        QVERIFY(!BASS_StreamFree(stream));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    }

    void levelsFollowTheSamplesAfterDsp()
    {
        ToneSignal tone;
        // Without noise the peak stays steady, and eight seconds keep the tone from ending during
        // the waits.
        tone.noiseLevel = 0.0;
        tone.seconds = 8;
        Record record;
        const HSTREAM stream = playable(MediaFixtures::Wav, 0, tone);
        QVERIFY(stream);
        QVERIFY(BASS_ChannelPlay(stream, FALSE));
        QTest::qWait(300);
        const int full = leftLevel(stream);
        // The tone peaks at half of full scale: 32768 / 2 = 16384.
        QVERIFY2(qAbs(full - 16384) < 800, qPrintable(QString::number(full)));
        const HDSP dsp = BASS_ChannelSetDSP(stream, halve, &record, 0);
        QVERIFY(dsp);
        QTest::qWait(300);
        const int half = leftLevel(stream);
        // The halved level should be near 8192. Doubling it before comparing means the margin of
        // 800 allows an error of 400 in the level itself.
        QVERIFY2(qAbs(half * 2 - full) < 800, qPrintable(QString::number(half)));
        QVERIFY(record.dspCalls > 0);
        QVERIFY(BASS_ChannelRemoveDSP(stream, dsp));
        QVERIFY(!BASS_ChannelRemoveDSP(stream, dsp));
        BASS_StreamFree(stream);
    }

    void spectrumOfAPlayingChannel()
    {
        ToneSignal tone;
        tone.toneHz = 1000;
        tone.noiseLevel = 0.0;
        const HSTREAM stream = playable(MediaFixtures::Wav, 0, tone);
        QVERIFY(BASS_ChannelPlay(stream, FALSE));
        QTest::qWait(300);
        float fft[1024] = {};
        QVERIFY(BASS_ChannelGetData(stream, fft, BASS_DATA_FFT2048) != DWORD(-1));
        // A 2048-point FFT yields 1024 bins, each 44100 / 2048 or about 21.5 Hz wide. A tone of
        // 1000 Hz falls at 46.4, so bin 46 must be the loudest. The search skips bin 0, the
        // constant part.
        QCOMPARE(int(std::max_element(fft + 1, fft + 1024) - fft), qRound(1000.0 * 2048 / 44100));
        const QWORD position = BASS_ChannelGetPosition(stream, BASS_POS_BYTE);
        QVERIFY(BASS_ChannelGetData(stream, fft, BASS_DATA_FFT2048) != DWORD(-1));
        // Playback goes on meanwhile, so the position may advance, but by less than 70560 bytes, a
        // fifth of a second.
        QVERIFY(BASS_ChannelGetPosition(stream, BASS_POS_BYTE) - position < 44100 * 8 / 5); // reading takes nothing away
        BASS_StreamFree(stream);
    }

    void pauseAndPlayResumeWhereItPaused()
    {
        const HSTREAM stream = playable(MediaFixtures::Mp3);
        QVERIFY(BASS_ChannelPlay(stream, FALSE));
        QTRY_VERIFY_WITH_TIMEOUT(BASS_ChannelGetPosition(stream, BASS_POS_BYTE) > 0, 10000);
        QVERIFY(BASS_ChannelPause(stream));
        QCOMPARE(BASS_ChannelIsActive(stream), DWORD(BASS_ACTIVE_PAUSED));
        QVERIFY(!BASS_ChannelPause(stream));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_ALREADY);
        const QWORD paused = BASS_ChannelGetPosition(stream, BASS_POS_BYTE);
        QVERIFY(paused > 0);
        QTest::qWait(300);
        QCOMPARE(BASS_ChannelGetPosition(stream, BASS_POS_BYTE), paused);
        QElapsedTimer resumed;
        resumed.start();
        QVERIFY(BASS_ChannelPlay(stream, FALSE));
        QTest::qWait(300);
        // A busy machine may stretch the wait; playback must not run ahead of the clock.
        const double elapsed = resumed.elapsed() / 1000.0;
        const double moved = BASS_ChannelBytes2Seconds(stream, BASS_ChannelGetPosition(stream, BASS_POS_BYTE) - paused);
        // With a wait of exactly 300 ms the stream may move up to 0.6 s; the extra 0.3 s allows
        // for sound delivered in blocks ahead of the clock.
        QVERIFY2(moved > 0 && moved < elapsed + 0.3, qPrintable(QString("%1 s in %2 s").arg(moved).arg(elapsed)));
        QElapsedTimer restarted;
        restarted.start();
        QVERIFY(BASS_ChannelPlay(stream, TRUE));
        // From the start again: no further than the time since the restart.
        const double sinceStart = BASS_ChannelBytes2Seconds(stream, BASS_ChannelGetPosition(stream, BASS_POS_BYTE));
        // The position was read before this clock, so a delay between the two readings can only
        // loosen the limit.
        QVERIFY2(sinceStart < restarted.elapsed() / 1000.0 + 0.2,
                 qPrintable(QString("%1 s in %2 ms").arg(sinceStart).arg(restarted.elapsed())));
        BASS_StreamFree(stream);
    }

    // Polls a slide from 1.0 down to 0.2 over 500 ms: the volume may never rise or undershoot, and
    // the sync must report once.
    void volumeSlideMovesSteadilyToItsTarget()
    {
        Record record;
        const HSTREAM stream = playable(MediaFixtures::Mp3);
        QVERIFY(BASS_ChannelSetSync(stream, BASS_SYNC_SLIDE, 0, [](HSYNC, DWORD, DWORD data, void* user) {
            auto* r = static_cast<Record*>(user);
            r->slideData = data;
            ++r->slides;
        }, &record));
        QVERIFY(BASS_ChannelSetAttribute(stream, BASS_ATTRIB_VOL, 1.0f));
        QVERIFY(BASS_ChannelPlay(stream, FALSE));
        QVERIFY(BASS_ChannelSlideAttribute(stream, BASS_ATTRIB_VOL, 0.2f, 500));
        QVERIFY(BASS_ChannelIsSliding(stream, BASS_ATTRIB_VOL));
        float last = 1.0f;
        QElapsedTimer clock;
        clock.start();
        // The time limit keeps a slide that never finishes from hanging the test.
        while (BASS_ChannelIsSliding(stream, BASS_ATTRIB_VOL) && clock.elapsed() < 5000) {
            float volume = 0.0f;
            QVERIFY(BASS_ChannelGetAttribute(stream, BASS_ATTRIB_VOL, &volume));
            QVERIFY2(volume <= last && volume >= 0.2f, qPrintable(QString::number(volume)));
            last = volume;
            QTest::qWait(20);
        }
        // Guards against a jump straight to the target; 100 ms are allowed for the clock starting
        // after the slide and for coarse steps.
        QVERIFY(clock.elapsed() >= 400);
        float volume = 0.0f;
        QVERIFY(BASS_ChannelGetAttribute(stream, BASS_ATTRIB_VOL, &volume));
        QCOMPARE(volume, 0.2f);
        // The sync may arrive a moment after the channel stops reporting a slide, so this polls.
        QTRY_COMPARE(record.slides.load(), 1);
        QCOMPARE(record.slideData.load(), DWORD(BASS_ATTRIB_VOL));
        BASS_StreamFree(stream);
    }

    void channelMayBeFreedFromItsOwnCallbacks()
    {
        Record atEnd;
        atEnd.freeInCallback = true;
        ToneSignal shortTone;
        shortTone.seconds = 1;
        const HSTREAM ending = playable(MediaFixtures::Wav, 0, shortTone);
        QVERIFY(BASS_ChannelSetSync(ending, BASS_SYNC_END, 0, CALLBACK_onEnd, &atEnd));
        QVERIFY(BASS_ChannelPlay(ending, FALSE));
        QTRY_VERIFY_WITH_TIMEOUT(atEnd.ends == 1, 10000);
        // onEnd raises ends before it frees the channel, so the handle may still be valid for a
        // moment.
        QTRY_COMPARE(BASS_ChannelIsActive(ending), DWORD(0));

        Record inDsp;
        inDsp.freeInCallback = true;
        const HSTREAM processed = playable(MediaFixtures::Wav);
        QVERIFY(BASS_ChannelSetDSP(processed, countDsp, &inDsp, 0));
        QVERIFY(BASS_ChannelPlay(processed, FALSE));
        QTRY_VERIFY(inDsp.dspCalls >= 1);
        // Time for several more blocks; a DSP call after the free would raise the count above 1.
        QTest::qWait(200);
        QCOMPARE(inDsp.dspCalls.load(), 1);
        QVERIFY(!BASS_StreamFree(processed));
    }

    // Frees a stream while its DSP is busy. The free has to wait out a call under way and let no
    // other follow, or a callback could touch a Record that has gone.
    void noCallbackRunsAfterFreeReturns()
    {
        Record record;
        const HSTREAM stream = playable(MediaFixtures::Wav);
        QVERIFY(BASS_ChannelSetDSP(stream, countDsp, &record, 0));
        QVERIFY(BASS_ChannelSetSync(stream, BASS_SYNC_FREE, 0, [](HSYNC, DWORD, DWORD, void* user) {
            auto* r = static_cast<Record*>(user);
            r->freeOnSameThread = std::this_thread::get_id() == r->caller;
            ++r->frees;
        }, &record));
        // Set before playback and before the free, whose sync reads it.
        record.caller = std::this_thread::get_id();
        QVERIFY(BASS_ChannelPlay(stream, FALSE));
        QTRY_VERIFY(record.dspCalls > 3);
        QVERIFY(BASS_StreamFree(stream));
        const int calls = record.dspCalls;
        // Checked without waiting: the free sync has to run inside BASS_StreamFree, on the thread
        // that called it.
        QCOMPARE(record.frees.load(), 1);
        QVERIFY(record.freeOnSameThread);
        QTest::qWait(200);
        QCOMPARE(record.dspCalls.load(), calls);
    }

    void dspRunsOnThePlaybackThreadWithSixteenBitSamplesWhenAsked()
    {
        // Switched off before the stream is created, which also lacks BASS_SAMPLE_FLOAT, so the
        // DSP gets 16-bit samples.
        BASS_SetConfig(BASS_CONFIG_FLOATDSP, 0);
        struct Seen
        {
            std::atomic<DWORD> length {0};
            std::atomic<bool> otherThread {false};
            // Initialised on the test's thread, for the DSP function to compare its own thread
            // with.
            std::thread::id test = std::this_thread::get_id();
        } seen;
        const QString path = MediaFixtures::path(MediaFixtures::Wav);
        const HSTREAM stream = BASS_StreamCreateFile(FALSE, path.utf16(), 0, 0, BASS_UNICODE);
        QVERIFY(BASS_ChannelSetDSP(stream, [](HDSP, DWORD, void*, DWORD length, void* user) {
            auto* s = static_cast<Seen*>(user);
            s->length = length;
            s->otherThread = std::this_thread::get_id() != s->test;
        }, &seen, 0));
        QVERIFY(BASS_ChannelPlay(stream, FALSE));
        QTRY_VERIFY(seen.length > 0);
        QVERIFY(seen.otherThread);
        QCOMPARE(seen.length % 4, DWORD(0)); // 16-bit stereo frames
        float level = 0.0f;
        QVERIFY(BASS_ChannelGetAttribute(stream, BASS_ATTRIB_FREQ, &level));
        QCOMPARE(level, 44100.0f);
        BASS_StreamFree(stream);
        // The setting is library-wide, so the value from initTestCase is put back for the tests
        // that follow.
        BASS_SetConfig(BASS_CONFIG_FLOATDSP, 1);
    }

    void linkedChannelsStartAndStopTogether()
    {
        const HSTREAM first = playable(MediaFixtures::Wav);
        const HSTREAM second = playable(MediaFixtures::Mp3);
        QVERIFY(BASS_ChannelSetLink(first, second));
        QVERIFY(!BASS_ChannelSetLink(first, second));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_ALREADY);
        QVERIFY(BASS_ChannelPlay(first, FALSE));
        // Checked without polling: the linked channel has to be playing by the time the call on
        // the first returns.
        QCOMPARE(BASS_ChannelIsActive(second), DWORD(BASS_ACTIVE_PLAYING));
        QVERIFY(BASS_ChannelStop(first));
        QCOMPARE(BASS_ChannelIsActive(second), DWORD(BASS_ACTIVE_STOPPED));
        QVERIFY(BASS_ChannelRemoveLink(first, second));
        // With the link removed, the first channel starts alone and the second stays stopped.
        QVERIFY(BASS_ChannelPlay(first, FALSE));
        QCOMPARE(BASS_ChannelIsActive(second), DWORD(BASS_ACTIVE_STOPPED));
        BASS_StreamFree(first);
        BASS_StreamFree(second);
    }

    void callerStreamsPlayUntilTheirCallbackEnds()
    {
        struct Source
        {
            std::atomic<int> frames {0};
            std::atomic<bool> otherThread {false};
            std::thread::id test = std::this_thread::get_id();
        } source;
        Record record;
        const HSTREAM stream = BASS_StreamCreate(22050, 1, BASS_SAMPLE_FLOAT, [](HSTREAM, void* buffer, DWORD length, void* user) {
            auto* s = static_cast<Source*>(user);
            s->otherThread = std::this_thread::get_id() != s->test;
            // The source holds 11025 mono frames, half a second at 22050 Hz. The last block is cut
            // to what remains: with 11000 frames delivered and 512 asked for, 25 are written.
            const int frames = qMin<int>(int(length / 4), 11025 - s->frames);
            std::fill_n(static_cast<float*>(buffer), frames, 0.25f);
            s->frames += frames;
            // Returns the bytes written, 4 per mono float frame, with the end flag added to the
            // block that completes the source. In the example above that is 100 bytes plus the
            // flag.
            return DWORD(frames * 4) | (s->frames >= 11025 ? BASS_STREAMPROC_END : 0);
        }, &source);
        QVERIFY(stream);
        BASS_CHANNELINFO info {};
        QVERIFY(BASS_ChannelGetInfo(stream, &info));
        QCOMPARE(info.ctype, DWORD(BASS_CTYPE_STREAM));
        QVERIFY(BASS_ChannelSetSync(stream, BASS_SYNC_END, 0, CALLBACK_onEnd, &record));
        QVERIFY(BASS_ChannelPlay(stream, FALSE));
        QTRY_VERIFY_WITH_TIMEOUT(record.ends == 1, 5000);
        QVERIFY(source.otherThread);
        // The end is reported at exactly what the callback delivered, 44100 bytes, though the last
        // block was short.
        QCOMPARE(record.positionAtEnd.load(), QWORD(11025 * 4));
        BASS_StreamFree(stream);
    }

    void decodingChannelsDoNotPlay()
    {
        const QString path = MediaFixtures::path(MediaFixtures::Wav);
        const HSTREAM stream = BASS_StreamCreateFile(FALSE, path.utf16(), 0, 0, BASS_UNICODE | BASS_STREAM_DECODE);
        QVERIFY(!BASS_ChannelPlay(stream, FALSE));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_DECODE);
        // A decoding channel counts as playing while it has data left, although it can't be sent
        // to the output.
        QCOMPARE(BASS_ChannelIsActive(stream), DWORD(BASS_ACTIVE_PLAYING));
        BASS_StreamFree(stream);
    }
};

VELMORA_TEST_MAIN(TestPlayback)
#include "test_playback.moc"
