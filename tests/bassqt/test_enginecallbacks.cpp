/*
 * Feeds the engine's handlers for received data, encoder output, sound card input and titles by
 * hand, and checks the byte counts, events, messages and recording files that follow. Later tests
 * connect to a local test server or play a short file, and wait for bitrate, stall and end events
 * to come by themselves. The probe engine collects events and shown errors in order, so a test can
 * clear the list and look only at what happens next. The library is opened once for the class and
 * freed after the last test; the recordings share one temporary folder under different names.
 */
#include "tests/bassqt/connectedstation.h"
#include "tests/bassqt/engineprobe.h"
#include "tests/support/audioprobe.h"
#include "tests/support/icytestserver.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"

using BASS::CBass;
using TestSupport::IcyTestServer;
using TestSupport::MediaFixtures;

namespace {

// Reaches the library callbacks the way the library calls them, and
// decides what the title processing answers.
class CallbackProbe : public EngineProbe
{
public:
    // The engine is passed as the user pointer, which is how the static callback finds its object.
    void Download(const void* buffer, DWORD length) { DownloadCallback(buffer, length, this); }
    void TitleNotification() { MetaSyncCallback(0, GetHChannel(), 0, this); }

    bool acceptTitles = true;
    QString nextArtist = QStringLiteral("Next");
    QStringList previousArtists;

    // The new artist is put into the song before the answer is given. A handler that is to report
    // the old song therefore needs a copy made before this call.
    bool ProcessMetaData(const BASS::CMetaData&) override
    {
        if (acceptTitles)
            m_song.SetArtist(nextArtist);
        return acceptTitles;
    }
    // The base version is not called, so the engine's own handling of a track change does not run
    // unless a test asks for it by name.
    void OnTrackChanged(const BASS::Song& previous) override { previousArtists << previous.GetArtist(); }
};

const QByteArray kBlock(4096, 'x');

// Gives back the engine's answer: true to carry on, false to stop.
bool failWrite(CBass& engine)
{
    // A block of no bytes is a write that puts nothing into the file.
    return engine.OnEncodeData(0, kBlock.constData(), 0);
}

// The buffer length that makes the buffer figure of the stream exactly `kbps`.
DWORD bufferMsFor(CBass& engine, qint64 kbps)
{
    // Bits divided by milliseconds are kilobits per second, which is the buffer figure searched
    // for here.
    const qint64 bits = qint64(engine.StreamGetFilePosition(BASS_FILEPOS_END)) * 8;
    // For 320000 bytes, or 2560000 bits, and 1000 kbps the search runs from 2557 to 2561. 2557 ms
    // still gives 1001, 2558 gives 1000 and is returned. The result is the shortest length that
    // fits, so one millisecond less gives a higher figure.
    for (qint64 ms = bits / (kbps + 1); ms <= bits / kbps + 1; ++ms) {
        if (ms > 0 && bits / ms == kbps)
            return DWORD(ms);
    }
    // With little data no whole millisecond may fit: 1500 bits give 1500 at 1 ms and 750 at 2 ms.
    // The caller has to check for 0.
    return 0;
}

bool connectToRadio(IcyTestServer& server, CBass& engine)
{
    IcyTestServer::Options options;
    // A burst at the start lets the connect succeed without waiting for data at playing speed.
    options.burstBytes = 32000;
    return server.start(MediaFixtures::contents(MediaFixtures::Mp3), options)
        && connectStarted(engine, server.url().toString());
}

} // namespace

class TestEngineCallbacks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Device 0 is the library's "no sound" device, so playing runs without a sound card.
        QVERIFY(CBass::InitLibrary(0, nullptr, 5, false, 0, nullptr, nullptr));
        QVERIFY(m_folder.isValid());
    }
    void cleanupTestCase() { CBass::Free(); }

    void aServerHeaderIsKeptEvenBeforeTheChannelExists()
    {
        CallbackProbe engine;
        // A buffer with length 0 carries a server header as zero-ended text, while a null buffer
        // marks the end of the download. The header arrives while the stream is still being
        // opened, so it must be kept without a channel.
        engine.Download("ICY 200 OK\r\nicy-name: Early\r\n\r\n", 0);
        QCOMPARE(engine.GetStreamHeaderInfo().GetHeaderText(), QStringLiteral("ICY 200 OK\r\nicy-name: Early\r\n\r\n"));
        engine.Download(nullptr, 0);
        QVERIFY2(!engine.GetStreamHeaderInfo().GetHeaderText().isEmpty(), "the end of a download changes nothing");
    }

    void dataBeforeTheChannelIsNeitherCountedNorRecorded()
    {
        CallbackProbe engine;
        engine.Download(kBlock.constData(), DWORD(kBlock.size()));
        // Without a channel the block is dropped completely: it is not even held for a later
        // recording.
        QCOMPARE(engine.GetDownloadedBytes(), quint64(0));
        QVERIFY(!engine.GetRecord().HasBufferedData());
    }

    void dataOfTheChannelIsCountedAndRecorded()
    {
        CallbackProbe engine;
        // The file only gives the engine a channel. The bytes that are counted are the blocks
        // passed in by hand.
        QVERIFY(engine.StreamCreateFile(FALSE, MediaFixtures::path(MediaFixtures::Wav), 0, 0, BASS_UNICODE));
        engine.Download(kBlock.constData(), DWORD(kBlock.size()));
        QCOMPARE(engine.GetDownloadedBytes(), quint64(kBlock.size()));
        QVERIFY2(engine.GetRecord().HasBufferedData(), "kept for a recording that starts later");
        QVERIFY(engine.GetRecord().OpenFile(m_folder.filePath("download.mp3")));
        engine.Download(kBlock.constData(), DWORD(kBlock.size()));
        QCOMPARE(engine.GetDownloadedBytes(), quint64(2 * kBlock.size()));
        // Two blocks of 4096 are 8192 bytes: the one received before the file was opened goes into
        // the recording as well.
        QCOMPARE(engine.GetRecordedBytes(), quint64(2 * kBlock.size()));
        // The recording is stopped before the size is read, so that everything written has reached
        // the file.
        engine.GetRecord().Stop();
        QCOMPARE(QFileInfo(m_folder.filePath("download.mp3")).size(), qint64(2 * kBlock.size()));
    }

    void theThirdFailedWriteOfReceivedDataStopsTheRecording()
    {
        CallbackProbe engine;
        QVERIFY(engine.GetRecord().OpenFile(m_folder.filePath("failing.mp3")));
        // A block of no bytes counts as a failed write. The handler is called directly, which
        // needs no channel.
        engine.OnDownloadData(kBlock.constData(), 0);
        engine.OnDownloadData(kBlock.constData(), 0);
        // A good write in between does not start the count anew.
        engine.OnDownloadData(kBlock.constData(), DWORD(kBlock.size()));
        QVERIFY(engine.EventCodes().isEmpty());
        engine.OnDownloadData(kBlock.constData(), 0);
        // The order matters: the error is reported first, then the end of the recording.
        QCOMPARE(engine.EventCodes(),
                 QList<uint>({BASS::WM_BASS_RECORDING_ERROR, BASS::WM_BASS_RECORDING_STOPPED}));
        QVERIFY(!engine.IsRecording());

        // The next recording counts from nothing.
        engine.ClearEntries();
        // Opening a new file resets the count of failures. If it did not, the first failure here
        // would already raise an event.
        QVERIFY(engine.GetRecord().OpenFile(m_folder.filePath("failing again.mp3")));
        engine.OnDownloadData(kBlock.constData(), 0);
        engine.OnDownloadData(kBlock.constData(), 0);
        QVERIFY(engine.EventCodes().isEmpty());
        engine.OnDownloadData(kBlock.constData(), 0);
        QCOMPARE(engine.EventCount(BASS::WM_BASS_RECORDING_ERROR), 1);
    }

    void encoderOutputThatCannotBeWrittenIsShownOnTheThirdFailure()
    {
        CallbackProbe engine;
        QVERIFY(engine.GetRecord().OpenFile(m_folder.filePath("encoded.mp3")));
        QVERIFY(engine.OnEncodeData(0, kBlock.constData(), DWORD(kBlock.size())));
        QCOMPARE(engine.GetRecordedBytes(), quint64(kBlock.size()));
        QVERIFY(failWrite(engine));
        QVERIFY(failWrite(engine));
        QVERIFY(engine.shownErrors.isEmpty());
        // The third failure turns the answer to false and ends the recording, with a single
        // message for all three.
        QVERIFY(!failWrite(engine));
        QVERIFY(!engine.IsRecording());
        QCOMPARE(engine.shownErrors.size(), 1);
        QVERIFY(engine.shownErrors.first().contains(QStringLiteral("Unable to write to disk")));
    }

    void soundCardInputKeepsRunningUntilTheThirdFailure()
    {
        CallbackProbe engine;
        // In this library a false answer ends the sound card input, so it is given at once when
        // there is nothing to record.
        QVERIFY2(!engine.OnRecordData(0, kBlock.constData(), DWORD(kBlock.size())), "nothing is recording");
        QVERIFY(engine.GetRecord().OpenFile(m_folder.filePath("input.wav")));
        QVERIFY(engine.OnRecordData(0, kBlock.constData(), DWORD(kBlock.size())));
        QCOMPARE(engine.GetRecordedBytes(), quint64(kBlock.size()));
        QVERIFY(engine.OnRecordData(0, kBlock.constData(), 0));
        QVERIFY(engine.OnRecordData(0, kBlock.constData(), 0));
        QVERIFY(!engine.OnRecordData(0, kBlock.constData(), 0));
        QVERIFY(!engine.IsRecording());
        QCOMPARE(engine.shownErrors.size(), 1);
        QVERIFY(engine.shownErrors.first().contains(QStringLiteral("Unable to write to disk")));
    }

    void aWindowsMediaEncoderTakesTheSamplesInstead()
    {
        CallbackProbe engine;
        const QString path = m_folder.filePath("samples.wma");
        // The encoder takes float samples, and the path is UTF-16, hence the two flags.
        const HWMENCODE encoder = BASS_WMA_EncodeOpenFile(44100, 2, BASS_SAMPLE_FLOAT | BASS_UNICODE, 128000,
                                                          path.utf16());
        QVERIFY(encoder);
        engine.GetRecord().SetWmaEncoder(encoder);
        // One second of stereo is 88200 floats, or 352800 bytes. It is handed over twice, through
        // each of the two paths that carry samples.
        QVector<float> second(44100 * 2, 0.25f);
        engine.OnDSP(0, 0, second.data(), DWORD(second.size() * sizeof(float)));
        QVERIFY(engine.OnRecordData(0, second.constData(), DWORD(second.size() * sizeof(float))));

        // With this encoder set, received data is neither written nor held back, since the
        // recording is made from samples.
        engine.Download(kBlock.constData(), DWORD(kBlock.size()));
        engine.OnDownloadData(kBlock.constData(), DWORD(kBlock.size()));
        QCOMPARE(engine.GetRecordedBytes(), quint64(0));
        QVERIFY(!engine.GetRecord().HasBufferedData());

        // The encoder is taken away before the file is measured. Two seconds at 128000 bits per
        // second are about 32000 bytes, so the limit of 4096 leaves ample room.
        engine.GetRecord().SetWmaEncoder(0);
        QVERIFY2(QFileInfo(path).size() > 4096, qPrintable(QString::number(QFileInfo(path).size())));
    }

    void anAcceptedTitleIsReportedAndSplitsARecording()
    {
        CallbackProbe engine;
        engine.GetSong().SetArtist(QStringLiteral("First"));
        QVERIFY(engine.GetRecord().OpenFile(m_folder.filePath("split.mp3")));
        // The counter has to be above 0 first, or the 0 expected below would prove nothing.
        engine.GetRecord().IncSongSeconds();
        engine.TitleNotification();
        QCOMPARE(engine.EventCodes(), QList<uint> {BASS::WM_BASS_METADATA});
        // The old artist is reported although the song already holds the new one, so the engine
        // must have kept a copy from before the title was processed.
        QCOMPARE(engine.previousArtists, QStringList {"First"});
        QCOMPARE(engine.GetRecord().GetSongSeconds(), 0);
        QCOMPARE(engine.GetSong().GetArtist(), QStringLiteral("Next"));
    }

    void aRejectedTitleIsNotReportedAndSplitsNothing()
    {
        CallbackProbe engine;
        engine.acceptTitles = false;
        QVERIFY(engine.GetRecord().OpenFile(m_folder.filePath("nosplit.mp3")));
        engine.TitleNotification();
        QVERIFY(engine.EventCodes().isEmpty());
        // Neither the event nor the track change may come through, as a recording is split on the
        // latter.
        QVERIFY(engine.previousArtists.isEmpty());
    }

    // The stream controller indexes the songs of a continuous recording.
    void aRecordingOfOneFileIsToldOfTheEndedSongButNotSplit()
    {
        CallbackProbe engine;
        // Mode 2 keeps one file for the whole recording.
        engine.SetRecordingMode(2);
        engine.GetSong().SetArtist(QStringLiteral("First"));
        const QString path = m_folder.filePath("continuous.mp3");
        QVERIFY(engine.GetRecord().OpenFile(path));
        engine.GetRecord().IncSongSeconds();
        engine.TitleNotification();
        QCOMPARE(engine.EventCodes(), QList<uint> {BASS::WM_BASS_METADATA});
        QCOMPARE(engine.previousArtists, QStringList {"First"});
        // The seconds of the song start again even though the file goes on.
        QCOMPARE(engine.GetRecord().GetSongSeconds(), 0);
        // Called with the class name to get past the probe's override and run the engine's own
        // handler, which must leave the file as it is.
        engine.CBass::OnTrackChanged(engine.GetSong());
        QCOMPARE(engine.GetRecord().GetRecording().GetFileName(), path);
        QVERIFY(engine.GetRecord().IsRecording());
    }

    // What came before a stream's first title is of that title: a recording
    // started later still begins with it. (A title that follows another
    // starts the pre-recording anew: see the copy split tests.)
    void theStreamsFirstTitleKeepsThePreRecording()
    {
        CallbackProbe engine;
        // No file is open, so the block goes into the buffer for a recording that starts later.
        engine.GetRecord().Write(kBlock.constData(), kBlock.size());
        QVERIFY(engine.GetRecord().HasBufferedData());
        engine.TitleNotification();
        QVERIFY(engine.GetRecord().HasBufferedData());
    }

    void theBufferFigureUpToAThousandIsTheBitrate()
    {
        // The server is declared before the engine, so the engine is destroyed first, while its
        // server still exists.
        IcyTestServer server;
        CallbackProbe engine;
        QVERIFY(connectToRadio(server, engine));
        const int heard = engine.GetStation().GetStream().GetBitrate();
        QVERIFY2(heard >= 96 && heard <= 160, qPrintable(QString::number(heard)));
        // Above a thousand the figure comes from the audio decoded so far: on
        // a busy machine there may be none yet just after the connect.
        QVERIFY(TestSupport::waitFor([&engine] {
            return engine.ChannelGetPosition(BASS_POS_BYTE) + engine.ChannelGetData(nullptr, 0) > 0;
        }, 20000));

        // The buffer length is a setting of the whole library, so it is kept here and put back for
        // the tests that follow.
        const DWORD savedBuffer = CBass::GetConfig(BASS_CONFIG_NET_BUFFER);
        const DWORD thousand = bufferMsFor(engine, 1000);
        // As the shortest length that gives 1000 was chosen, one millisecond less gives at least
        // 1001.
        const DWORD above = thousand - 1;
        QVERIFY(thousand > 0);
        // A new bitrate is accepted only once for each counted second, so one is counted before
        // each check.
        engine.CountPlaySecond();
        CBass::SetConfig(BASS_CONFIG_NET_BUFFER, thousand);
        engine.CheckBitrate();
        const int atThousand = engine.GetStation().GetStream().GetBitrate();
        engine.CountPlaySecond();
        CBass::SetConfig(BASS_CONFIG_NET_BUFFER, above);
        engine.CheckBitrate();
        const int aboveThousand = engine.GetStation().GetStream().GetBitrate();
        // Put back before the comparisons, because a failing one leaves the test at once and would
        // skip it.
        CBass::SetConfig(BASS_CONFIG_NET_BUFFER, savedBuffer);
        // A figure of exactly 1000 is still believed. The next check, one step above, must get a
        // plausible rate from the decoded audio instead.
        QCOMPARE(atThousand, 1000);
        QVERIFY2(aboveThousand > 0 && aboveThousand < 1000, qPrintable(QString::number(aboveThousand)));
    }

    void aStationWithoutABitrateHeaderGetsTheBitrateOfItsAudio()
    {
        TestSupport::ToneSignal signal;
        signal.aacVbrQuality = 0.4; // about 64 kbps
        const QString path = MediaFixtures::path(MediaFixtures::Aac, signal);
        QVERIFY2(!path.isEmpty(), qPrintable(MediaFixtures::lastError()));
        // The rate is measured from the file, as a quality setting gives only a rough bitrate.
        const double rate = TestSupport::AudioProbe::measure(path).kbps();
        QVERIFY(rate > 0);
        // At 64 kbps this would be 8000 bytes per second. The server sends at this speed after its
        // burst.
        const double bytesPerSecond = rate * 1000 / 8;
        IcyTestServer server;
        IcyTestServer::Options options;
        options.contentType = "audio/aacp";
        // Left empty so that no bitrate is announced and the engine has to work it out.
        options.bitrate = {};
        options.burstBytes = 64 * 1024;
        options.bytesPerSecond = qRound(bytesPerSecond);
        QVERIFY(server.start(MediaFixtures::contents(MediaFixtures::Aac, signal), options));
        CallbackProbe engine;
        QVERIFY(connectStarted(engine, server.url().toString()));
        const int connected = engine.GetStation().GetStream().GetBitrate();
        // At 8000 bytes per second the burst of 65536 holds about 8.2 seconds. Waiting for nine
        // seconds of data thus needs only about one more second, well within the five that the
        // macro allows.
        QTRY_VERIFY(engine.StreamGetFilePosition(BASS_FILEPOS_DOWNLOAD) >= 9 * bytesPerSecond);
        engine.CountPlaySecond();
        engine.CheckBitrate();
        const int settled = engine.GetStation().GetStream().GetBitrate();
        const QString figures = QString("file %1, connected %2, settled %3").arg(rate).arg(connected).arg(settled);
        // A tenth of the rate is allowed either way, for 64 kbps about 6.
        QVERIFY2(qAbs(connected - rate) <= rate / 10, qPrintable(figures));
        QVERIFY2(qAbs(settled - rate) <= rate / 10, qPrintable(figures));
    }

    void theBitrateChangesAtMostOncePerSecond()
    {
        IcyTestServer server;
        CallbackProbe engine;
        QVERIFY(connectToRadio(server, engine));
        engine.CountPlaySecond();
        // 1 and 2 are values the engine would not arrive at itself, so they show whether a check
        // has replaced the bitrate.
        engine.GetStation().EditStream().SetBitrate(1);
        engine.CheckBitrate();
        const int first = engine.GetStation().GetStream().GetBitrate();
        QVERIFY(first != 1);
        engine.GetStation().EditStream().SetBitrate(2);
        // No second was counted since the last check, so the 2 has to stay.
        engine.CheckBitrate();
        QCOMPARE(engine.GetStation().GetStream().GetBitrate(), 2);
        engine.CountPlaySecond();
        engine.CheckBitrate();
        QCOMPARE(engine.GetStation().GetStream().GetBitrate(), first);
    }

    void aStallAndTheRecoveryAreReported()
    {
        IcyTestServer server;
        IcyTestServer::Options options;
        options.burstBytes = 8000;
        QVERIFY(server.start(MediaFixtures::contents(MediaFixtures::Mp3), options));
        const DWORD savedBuffer = CBass::GetConfig(BASS_CONFIG_NET_BUFFER);
        // A small burst and a short buffer make the stream run dry soon after the server stalls.
        // The length must be set before connecting, and it is put back before the result is
        // checked, so a failed connect does not leave it changed.
        CBass::SetConfig(BASS_CONFIG_NET_BUFFER, 1000);
        CallbackProbe engine;
        const bool connected = engine.ConnectURL(server.url().toString(), 0);
        CBass::SetConfig(BASS_CONFIG_NET_BUFFER, savedBuffer);
        QVERIFY(connected);
        // Drops what the connect itself reported, so that the order checked at the end concerns
        // this stall alone.
        engine.ClearEntries();
        server.setMode(IcyTestServer::Mode::Stall);
        // The same event serves for both: its value is 0 when the stream stalls and 1 when it runs
        // again.
        const QString stalled = EngineProbe::EventEntry(BASS::WM_BASS_STALLED, 0);
        const QString resumed = EngineProbe::EventEntry(BASS::WM_BASS_STALLED, 1);
        QTRY_VERIFY_WITH_TIMEOUT(engine.Entries().contains(stalled), 20000);
        server.setMode(IcyTestServer::Mode::Normal);
        QTRY_VERIFY_WITH_TIMEOUT(engine.Entries().contains(resumed), 20000);
        QVERIFY(engine.Entries().indexOf(stalled) < engine.Entries().indexOf(resumed));
    }

    void theEndOfAFileIsReported()
    {
        TestSupport::ToneSignal shortTone;
        // One second of sound keeps the wait for the end short; the limit of ten seconds is for
        // slow machines.
        shortTone.seconds = 1;
        CallbackProbe engine;
        QVERIFY(engine.ConnectFile(MediaFixtures::path(MediaFixtures::Wav, shortTone), 0, true));
        QTRY_VERIFY_WITH_TIMEOUT(engine.EventCodes().contains(BASS::WM_BASS_FINISHED), 10000);
        QVERIFY(engine.Entries().contains(EngineProbe::EventEntry(BASS::WM_BASS_FINISHED, 0)));
    }

private:
    QTemporaryDir m_folder;
};

VELMORA_TEST_MAIN(TestEngineCallbacks)
#include "test_enginecallbacks.moc"
