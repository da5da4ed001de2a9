/*
 * Records through the BASS recording calls from a made-up ALSA input and checks what reaches the
 * callback. The tone file and its configuration are written first, then the device is initialised
 * once for all tests. The callback runs on a thread of its own and leaves counts and peaks in a
 * Recorded, which the test thread polls through atomics. A test that frees the device has to
 * initialise it again for those after it and for the cleanup.
 */
#include "platform/audiolib/bass.h"
#include "tests/support/testmain.h"

#include <QDataStream>
#include <atomic>
#include <cmath>
#include <thread>

namespace {

constexpr int kInputRate = 44100;
// The two levels differ so that swapped or mixed channels show in the peaks.
constexpr float kLeft = 0.5f;
constexpr float kRight = 0.25f;

// The sound card of these tests: ALSA's default input reads a float tone
// from a file (no sound hardware needed); written before PortAudio starts.
bool installToneInput(const QString& home)
{
    QByteArray tone;
    QDataStream out(&tone, QIODevice::WriteOnly);
    // QDataStream writes big-endian and, in its newer formats, doubles unless told otherwise; the
    // raw file has to hold 32-bit little-endian floats, 8 bytes a frame.
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    // Two seconds, 88200 frames, which hold 880 whole periods of the 440 Hz wave.
    for (int i = 0; i < 2 * kInputRate; ++i) {
        const float wave = float(std::sin(2.0 * M_PI * 440.0 * i / kInputRate));
        out << kLeft * wave << kRight * wave;
    }
    QFile toneFile(home + "/tone.f32");
    QFile config(home + "/.asoundrc");
    // The configuration is opened only once the whole tone was taken. Both files are flushed and
    // closed on return, before the caller starts the library.
    if (!toneFile.open(QIODevice::WriteOnly) || toneFile.write(tone) != tone.size() || !config.open(QIODevice::WriteOnly))
        return false;
    // The null slave takes the place of a card, and the file plugin hands out the infile as what
    // was captured. The exclamation mark replaces an existing default instead of adding to it.
    config.write(QString("pcm.velmoratone {\n type file\n slave.pcm \"null\"\n file \"/dev/null\"\n"
                         " infile \"%1\"\n format \"raw\"\n}\npcm.!default velmoratone\n")
                     .arg(toneFile.fileName())
                     .toUtf8());
    return true;
}

// What the record callback saw.
struct Recorded
{
    // Not atomic: startRecording sets it before the callback can run.
    int bytesPerSample = 2;
    std::atomic<int> calls {0};
    std::atomic<qint64> bytes {0};
    // Peaks of the latest block alone, not of the whole recording, so they also fall when the
    // volume does.
    std::atomic<float> leftPeak {0.0f};
    std::atomic<float> rightPeak {0.0f};
    std::atomic<bool> otherThread {false};
    // Taken where the Recorded is made, which has to be the test's own thread.
    std::thread::id testThread = std::this_thread::get_id();
    // The count is already 1 at the first call, so 0 stands for no stop.
    int stopAtCall = 0; // return FALSE at this call
};

// `index` counts samples, not frames. 16-bit values are scaled to the float range: 16384 becomes
// 0.5.
float sampleAt(const void* buffer, int index, int bytesPerSample)
{
    if (bytesPerSample == 4)
        return static_cast<const float*>(buffer)[index];
    return float(static_cast<const qint16*>(buffer)[index]) / 32768.0f;
}

BOOL onRecord(HRECORD, const void* buffer, DWORD length, void* user)
{
    auto* recorded = static_cast<Recorded*>(user);
    // Bytes to stereo frames: 4 bytes each with 16-bit samples, 8 with floats.
    const int frames = int(length) / (2 * recorded->bytesPerSample);
    float left = 0.0f;
    float right = 0.0f;
    for (int i = 0; i < frames; ++i) {
        left = qMax(left, std::fabs(sampleAt(buffer, 2 * i, recorded->bytesPerSample)));
        right = qMax(right, std::fabs(sampleAt(buffer, 2 * i + 1, recorded->bytesPerSample)));
    }
    recorded->leftPeak = left;
    recorded->rightPeak = right;
    recorded->bytes += length;
    recorded->otherThread = std::this_thread::get_id() != recorded->testThread;
    // With stopAtCall at 3, the first two calls return TRUE and the third FALSE.
    return ++recorded->calls != recorded->stopAtCall;
}

// The sample size is set first, as the callback may come before BASS_RecordStart returns. The
// recording keeps a pointer to `recorded`, so it has to end before that object goes.
HRECORD startRecording(Recorded& recorded, DWORD flags = 0)
{
    recorded.bytesPerSample = (flags & BASS_SAMPLE_FLOAT) ? 4 : 2;
    return BASS_RecordStart(kInputRate, 2, flags, onRecord, &recorded);
}

// The low word is the left channel, with 32768 as full level: 16384 gives 0.5.
float levelOf(DWORD level)
{
    return float(level & 0xffff) / 32768.0f;
}

} // namespace

class TestSoundInput : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(installToneInput(QDir::homePath()));
        QVERIFY(BASS_RecordInit(-1));
    }
    void cleanupTestCase() { BASS_RecordFree(); }

    void inputDevicesBeginWithDefault()
    {
        BASS_DEVICEINFO info;
        QVERIFY(BASS_RecordGetDeviceInfo(0, &info));
        QCOMPARE(QString(info.name), QString("Default"));
        QCOMPARE(info.flags, DWORD(BASS_DEVICE_ENABLED | BASS_DEVICE_DEFAULT | BASS_DEVICE_INIT));
        QVERIFY(BASS_RecordGetDeviceInfo(1, &info));
        QVERIFY(info.flags & BASS_DEVICE_ENABLED);
        QVERIFY(!(info.flags & BASS_DEVICE_INIT));
        // Counts up to the first number that is refused, one past the last device, which
        // initialising must then refuse too.
        DWORD count = 2;
        while (BASS_RecordGetDeviceInfo(count, &info))
            ++count;
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_DEVICE);
        QVERIFY(!BASS_RecordInit(int(count)));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_DEVICE);
        // Initialising again selects the device.
        QVERIFY(BASS_RecordInit(0));
        QCOMPARE(BASS_RecordGetDevice(), DWORD(0));
        QCOMPARE(QString(BASS_RecordGetInputName(0)), QString("Default"));
        QVERIFY(!BASS_RecordGetInputName(1));
        BASS_RECORDINFO record;
        QVERIFY(BASS_RecordGetInfo(&record));
        QCOMPARE(record.inputs, DWORD(1));
        QCOMPARE(record.freq, DWORD(kInputRate));
    }

    void recordingHandsTheInputToTheCallback_data()
    {
        QTest::addColumn<DWORD>("flags");
        QTest::newRow("16-bit") << DWORD(0);
        QTest::newRow("float") << DWORD(BASS_SAMPLE_FLOAT);
    }
    void recordingHandsTheInputToTheCallback()
    {
        QFETCH(DWORD, flags);
        Recorded recorded;
        const HRECORD record = startRecording(recorded, flags);
        QVERIFY2(record, qPrintable(QString::number(BASS_ErrorGetCode())));
        // More than one second of sound: 176400 bytes with 16-bit samples, 352800 with floats.
        QTRY_VERIFY(recorded.bytes > kInputRate * 2 * recorded.bytesPerSample);
        QVERIFY(recorded.otherThread);
        // A period is about 100 samples long, so a block that holds a whole one comes well within
        // 0.01 of the true peak.
        QVERIFY2(qAbs(recorded.leftPeak - kLeft) < 0.01f && qAbs(recorded.rightPeak - kRight) < 0.01f,
                 qPrintable(QString("%1 %2").arg(recorded.leftPeak).arg(recorded.rightPeak)));
        BASS_CHANNELINFO info;
        QVERIFY(BASS_ChannelGetInfo(record, &info));
        QCOMPARE(info.freq, DWORD(kInputRate));
        QCOMPARE(info.chans, DWORD(2));
        QCOMPARE(info.ctype, DWORD(BASS_CTYPE_RECORD));
        QCOMPARE(BASS_ChannelIsActive(record), DWORD(BASS_ACTIVE_PLAYING));
        QVERIFY(qAbs(levelOf(BASS_ChannelGetLevel(record)) - kLeft) < 0.01f);
        // Stopping a recording frees it; the callback is not called any more.
        QVERIFY(BASS_ChannelStop(record));
        QCOMPARE(BASS_ChannelIsActive(record), DWORD(BASS_ACTIVE_STOPPED));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
        // Read only after the stop has returned; any later call would raise it during the wait.
        const int calls = recorded.calls;
        QTest::qWait(100);
        QCOMPARE(recorded.calls.load(), calls);
    }

    void inputLineVolumeScalesTheRecording()
    {
        Recorded recorded;
        const HRECORD record = startRecording(recorded);
        QVERIFY(record);
        QVERIFY(BASS_RecordSetInput(-1, 0, 0.5f));
        QTRY_VERIFY(qAbs(recorded.leftPeak - kLeft / 2) < 0.01f);
        float volume = 0.0f;
        QCOMPARE(BASS_RecordGetInput(0, &volume), DWORD(0));
        QCOMPARE(volume, 0.5f);
        QVERIFY(BASS_RecordSetInput(0, BASS_INPUT_OFF, -1.0f));
        QCOMPARE(BASS_RecordGetInput(0, &volume), DWORD(BASS_INPUT_OFF));
        // A line switched off gives exact zeros, so no tolerance is needed here.
        QTRY_COMPARE(recorded.leftPeak.load(), 0.0f);
        QVERIFY(BASS_RecordSetInput(0, BASS_INPUT_ON, 1.0f));
        QTRY_VERIFY(qAbs(recorded.leftPeak - kLeft) < 0.01f);
        QVERIFY(!BASS_RecordSetInput(1, 0, 1.0f));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
        BASS_ChannelStop(record);
    }

    void callbackReturningFalseEndsTheRecording()
    {
        Recorded recorded;
        recorded.stopAtCall = 3;
        const HRECORD record = startRecording(recorded);
        QVERIFY(record);
        // Polled, because the recording ends on the callback's thread some time after the start.
        QTRY_COMPARE(BASS_ChannelIsActive(record), DWORD(BASS_ACTIVE_STOPPED));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
        QTest::qWait(100);
        QCOMPARE(recorded.calls.load(), 3);
    }

    void pausedRecordingHandsOutNothing()
    {
        Recorded recorded;
        const HRECORD record = startRecording(recorded);
        QVERIFY(record);
        QTRY_VERIFY(recorded.calls > 0);
        QVERIFY(BASS_ChannelPause(record));
        // Lets a call that was already under way finish before the count is taken.
        QTest::qWait(50);
        const int calls = recorded.calls;
        QTest::qWait(100);
        QCOMPARE(recorded.calls.load(), calls);
        QVERIFY(BASS_ChannelPlay(record, FALSE));
        QTRY_VERIFY(recorded.calls > calls);
        BASS_ChannelStop(record);
    }

    void freeingTheDeviceEndsItsRecordings()
    {
        Recorded recorded;
        const HRECORD record = startRecording(recorded);
        QVERIFY(record);
        // The recording is not stopped first: freeing the device must make its handle invalid.
        // After that, a second free and a new recording fail for want of a device.
        QVERIFY(BASS_RecordFree());
        QCOMPARE(BASS_ChannelIsActive(record), DWORD(BASS_ACTIVE_STOPPED));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
        QVERIFY(!BASS_RecordFree());
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_INIT);
        QCOMPARE(BASS_RecordGetDevice(), DWORD(-1));
        QCOMPARE(startRecording(recorded), HRECORD(0));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_INIT);
        // Gives the device back to cleanupTestCase and to a test that may follow.
        QVERIFY(BASS_RecordInit(-1));
    }
};

VELMORA_TEST_MAIN(TestSoundInput)
#include "test_soundinput.moc"
