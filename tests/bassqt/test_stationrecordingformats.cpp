/*
 * Records a test station once for each row of a table of formats and checks that the resulting
 * file decodes with the expected codec, length and loudness. The source's loudness is measured
 * once at the start and serves as the reference for every row. Each row then connects to a fresh
 * server, records for about three seconds, stops, and measures the only file in its folder. The
 * expected length comes from the clock, or from the file's size where the data is copied.
 */
#include "tests/bassqt/connectedstation.h"
#include "tests/bassqt/icystation.h"
#include "tests/bassqt/recordingstream.h"
#include "tests/support/testmain.h"

#include <QElapsedTimer>

using BASS::CBass;
using TestSupport::AudioMeasure;
using TestSupport::AudioProbe;
using TestSupport::IcyTestServer;
using TestSupport::MediaFixtures;

namespace {

const int kRecordMs = 3000;

} // namespace

// A playing station recorded in every format, through the real encoders.
class TestStationRecordingFormats : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(CBass::InitLibrary(0, nullptr, 5, false, 0, nullptr, nullptr));
        // Measured once here, because every row compares its own recording with the same value.
        m_sourceLoudness = stationLoudness();
    }
    void cleanupTestCase() { CBass::Free(); }

    void everyRecordingDecodesToItsLengthAndTheSourcesLoudness_data()
    {
        // Type 0 keeps the station's format: the MP3 station is copied, while the Ogg station
        // still goes through oggenc. WMA has no program either, yet it is encoded, so the length
        // check below looks at the type as well.
        QTest::addColumn<int>("station");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("program"); // empty: the received data is copied
        QTest::addColumn<QString>("codec");
        QTest::addColumn<QString>("extension");
        QTest::newRow("MP3 station, its own format") << int(MediaFixtures::Mp3) << 0 << "" << "mp3" << "mp3";
        QTest::newRow("Ogg station as MP3") << int(MediaFixtures::OggVorbis) << 1 << "lame" << "mp3" << "mp3";
        QTest::newRow("Ogg station, its own format")
            << int(MediaFixtures::OggVorbis) << 0 << "oggenc" << "vorbis" << "ogg";
        QTest::newRow("MP3 station as WMA") << int(MediaFixtures::Mp3) << 2 << "" << "wmav2" << "wma";
        QTest::newRow("MP3 station as AAC+") << int(MediaFixtures::Mp3) << 3 << "enc_aacplus" << "aac" << "aac";
        QTest::newRow("MP3 station as Ogg Vorbis") << int(MediaFixtures::Mp3) << 4 << "oggenc" << "vorbis" << "ogg";
        QTest::newRow("MP3 station as FLAC") << int(MediaFixtures::Mp3) << 6 << "flac" << "flac" << "flac";
        QTest::newRow("MP3 station as AAC") << int(MediaFixtures::Mp3) << 8 << "faac" << "aac" << "aac";
    }

    void everyRecordingDecodesToItsLengthAndTheSourcesLoudness()
    {
        QFETCH(int, station);
        QFETCH(int, type);
        QFETCH(QString, program);
        QFETCH(QString, codec);
        QFETCH(QString, extension);
        IcyTestServer server;
        QVERIFY(startStation(server, MediaFixtures::Format(station)));
        RecordingStream stream;
        QVERIFY(connectStarted(stream, server.url().toString()));
        QTemporaryDir folder;
        // A copy begins with what was received since the connect.
        QElapsedTimer clock;
        clock.start();
        QVERIFY(stream.StartRecordingContinuous(folder.path(), type));
        if (!program.isEmpty())
            QVERIFY2(stream.EncoderCommandLine().contains("/" + program), qPrintable(stream.EncoderCommandLine()));
        QTest::qWait(kRecordMs);
        // CheckEncoder would end the recording if the encoder had died, so IsRecording right after
        // it shows that the encoder lasted the whole time.
        stream.CheckEncoder();
        QVERIFY(stream.IsRecording());
        // The file ends where the stop begins; the encoder may take a while to finish.
        const double recordedSeconds = clock.elapsed() / 1000.0;
        stream.StopRecording();
        QVERIFY2(stream.Errors().isEmpty(), qPrintable(stream.Errors().join('\n')));
        QVERIFY(!stream.IsRecording());

        const QString path = stream.GetOutputFilePath();
        QCOMPARE(QFileInfo(path).suffix(), extension);
        QCOMPARE(filesIn(folder.path()), QStringList {QFileInfo(path).fileName()});
        const AudioMeasure result = AudioProbe::measure(path);
        QVERIFY2(result.valid, qPrintable(path));
        QCOMPARE(result.codec, codec);
        // A copy also holds data received before the start, so the clock would give too short a
        // length. Its size is used instead: at 128 kbit/s, 64000 bytes must decode to about 4
        // seconds.
        if (program.isEmpty() && type == 0) {
            const double bytesSeconds = QFileInfo(path).size() / 16000.0;
            QVERIFY2(qAbs(result.seconds() - bytesSeconds) <= 1.0, qPrintable(QString::number(result.seconds())));
        } else {
            QVERIFY2(qAbs(result.seconds() - recordedSeconds) <= 1.0,
                     qPrintable(QString("%1 s of %2 s").arg(result.seconds()).arg(recordedSeconds)));
        }
        // One decibel allows for encoder losses but would show silence, a missing channel or
        // wrongly scaled samples.
        QVERIFY2(qAbs(result.meanVolume - m_sourceLoudness) <= 1.0,
                 qPrintable(QString("%1 dB against %2 dB").arg(result.meanVolume).arg(m_sourceLoudness)));
    }

private:
    // Mean volume of the station's signal in dB, set in initTestCase before the first row runs.
    double m_sourceLoudness = 0.0;
};

VELMORA_TEST_MAIN(TestStationRecordingFormats)
#include "test_stationrecordingformats.moc"
