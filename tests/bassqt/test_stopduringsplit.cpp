#include "tests/bassqt/icystation.h"
#include "tests/bassqt/recordingstream.h"
#include "tests/bassqt/streamprobe.h"
#include "tests/support/testmain.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

using BASS::CBass;
using TestSupport::IcyTestServer;
using TestSupport::MediaFixtures;

namespace {

const int kFlac = 6;
const int kRounds = 3;
// A round that deadlocks or never ends runs into this.
const int kRowSeconds = 60;

enum StopMoment { BeforeTheTitlesSound, DuringTheRestart, AfterTheNewFileOpens };

// Stops its recording from the GUI thread while a split names the new
// file, when told to: the split runs on another thread meanwhile.
class StoppingStream : public RecordingStream
{
public:
    // A split asks for its file name on another thread until the stream is freed.
    ~StoppingStream() override { StreamFree(); }

    std::atomic<bool> stopAtRestart {false};

    void GetRecordingFileName(QString& path, int mode) override
    {
        if (stopAtRestart.exchange(false)) {
            std::atomic<bool> asked {false};
            QMetaObject::invokeMethod(&m_guiSide, [this, &asked] {
                asked = true;
                StopRecording();
            });
            while (!asked)
                QThread::yieldCurrentThread();
            // Lets the stop reach its wait before the restart goes on.
            QThread::msleep(20);
        }
        RecordingStream::GetRecordingFileName(path, mode);
    }

private:
    QObject m_guiSide;
};

QMap<QString, qint64> fileSizes(const QString& folder)
{
    QMap<QString, qint64> sizes;
    for (const QString& name : filesIn(folder))
        sizes.insert(name, QFileInfo(QDir(folder).filePath(name)).size());
    return sizes;
}

} // namespace

// A stop that comes while a recording splits at a new song ends the
// recording: nothing is written after the stop event.
class TestStopDuringSplit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(CBass::InitLibrary(0, nullptr, 5, false, 0, nullptr, nullptr));
        // A short buffer: the stream opens soon, and titles run ahead of
        // their sound by about a second.
        m_savedBufferMs = BASS_GetConfig(BASS_CONFIG_NET_BUFFER);
        BASS_SetConfig(BASS_CONFIG_NET_BUFFER, 1500);
    }
    void cleanupTestCase()
    {
        BASS_SetConfig(BASS_CONFIG_NET_BUFFER, m_savedBufferMs);
        CBass::Free();
    }

    void aStopDuringASplitWinsOverIt_data()
    {
        QTest::addColumn<int>("moment");
        QTest::newRow("before the title's sound") << int(BeforeTheTitlesSound);
        QTest::newRow("during the encoder's restart") << int(DuringTheRestart);
        QTest::newRow("after the new file opens") << int(AfterTheNewFileOpens);
    }

    void aStopDuringASplitWinsOverIt()
    {
        QFETCH(int, moment);
        // The second title comes about a second before its sound.
        const SongStation station = songStation(MediaFixtures::Mp3, {2, 2, 20});
        IcyTestServer::Options options;
        options.titles = station.titles;
        // A metadata block after every 128 kbit/s MP3 frame at 48 kHz:
        // each title comes where its song begins.
        options.metaInt = 384;
        options.burstBytes = 16000;
        const QDeadlineTimer deadline(kRowSeconds * 1000);
        for (int round = 0; round < kRounds; ++round) {
            // Its own server, so that every round begins with the first song.
            IcyTestServer server;
            QVERIFY(server.start(station.audio, options));
            StoppingStream stream;
            EventRecorder events(stream);
            QTemporaryDir folder;
            if (moment == BeforeTheTitlesSound) {
                events.onEvent = [&stream](uint code, uint) {
                    if (code == BASS::WM_BASS_METADATA && stream.GetSong().GetTitle() == QLatin1String("Song 2"))
                        stream.StopRecording();
                };
            }
            QVERIFY(stream.ConnectURL(server.url().toString(), 0));
            QTRY_VERIFY2(stream.GetSong().GetTitle() == QLatin1String("Song 1"),
                         qPrintable(QStringLiteral("round %1: %2").arg(round + 1).arg(stream.GetSong().GetTitle())));
            QVERIFY(stream.StartRecordingSplit(folder.path(), kFlac));
            stream.stopAtRestart = moment == DuringTheRestart;
            if (moment == AfterTheNewFileOpens) {
                QTRY_COMPARE_WITH_TIMEOUT(filesIn(folder.path()).size(), 2, 10000);
                stream.StopRecording();
            }
            QTRY_COMPARE_WITH_TIMEOUT(events.Params(BASS::WM_BASS_RECORDING_STOPPED).size(), 1, 10000);
            QVERIFY(!stream.IsRecording());
            const QMap<QString, qint64> atTheStop = fileSizes(folder.path());
            const double stoppedAt = playedUpTo(stream);
            // Past the second song's start, whatever the moment was.
            QTRY_VERIFY_WITH_TIMEOUT(playedUpTo(stream) >= stoppedAt + 1.5, 10000);
            QCOMPARE(fileSizes(folder.path()), atTheStop);
            QCOMPARE(events.Params(BASS::WM_BASS_RECORDING_STOPPED).size(), 1);
            QVERIFY(!stream.IsRecording());
            QVERIFY2(stream.Errors().isEmpty(), qPrintable(stream.Errors().join('\n')));
            QVERIFY2(!deadline.hasExpired(), qPrintable(QStringLiteral("round %1 of %2").arg(round + 1).arg(kRounds)));
        }
    }

private:
    DWORD m_savedBufferMs = 0;
};

VELMORA_TEST_MAIN(TestStopDuringSplit)
#include "test_stopduringsplit.moc"
