/*
 * Runs the engine's AAC and AAC+ command lines with real encoder programs and measures what comes
 * out. A generated tone is opened as a decoding stream, an encoder is attached, and pulling the
 * stream to its end feeds the program while a callback gathers its output. The bytes then go to a
 * temporary file, which is measured and compared with the source tone. A failed step gives an
 * empty array or an invalid measure, which the tests check before looking at figures. The library
 * is opened once for the class, before any stream exists.
 */
#include "bassqt/basscpp.h"
#include "bassqt/encoderoptions.h"
#include "tests/support/audioprobe.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/testmain.h"

#include <QCoreApplication>
#include <QMutex>

using BASS::CBass;
using BASS::EncoderOptions;
using TestSupport::AudioMeasure;
using TestSupport::AudioProbe;
using TestSupport::MediaFixtures;
using TestSupport::ToneSignal;

namespace {

// The output may be delivered on a thread other than the test's, so the bytes are touched only
// under the mutex.
struct Output
{
    QMutex mutex;
    QByteArray bytes;
};

// Output comes in pieces of any length, so each call appends. The buffer belongs to the library
// and is copied before returning.
void collect(HENCODE, DWORD, const void* buffer, DWORD length, void* user)
{
    auto* output = static_cast<Output*>(user);
    QMutexLocker lock(&output->mutex);
    output->bytes.append(static_cast<const char*>(buffer), int(length));
}

// The encoder's output for the whole signal, fed the way the engine feeds it.
QByteArray encodeSignal(const ToneSignal& signal, const QString& commandLine, DWORD flags)
{
    const QString path = MediaFixtures::path(MediaFixtures::Wav, signal);
    // BASS_UNICODE goes with the UTF-16 path. A decoding stream plays nothing and moves on only
    // when data is taken from it, so encoding runs as fast as the loop below.
    const HSTREAM stream = BASS_StreamCreateFile(FALSE, path.utf16(), 0, 0,
                                                 BASS_UNICODE | BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT);
    if (!stream)
        return QByteArray();
    Output output;
    // The address of output goes to the callback, so output has to stay alive until the stream,
    // and the encoder with it, is freed.
    const HENCODE encoder = BASS_Encode_Start(stream, commandLine.utf16(), flags, collect, &output);
    if (!encoder) {
        BASS_StreamFree(stream);
        return QByteArray();
    }
    QByteArray buffer(64 * 1024, '\0');
    // The decoded samples are thrown away; taking them is what feeds the encoder. The call gives
    // -1 at the end of the file as well as on an error. For 44100 Hz stereo float, 64 KB is 8192
    // frames, about 0.19 seconds a round.
    while (BASS_ChannelGetData(stream, buffer.data(), DWORD(buffer.size())) != DWORD(-1)) {
    }
    BASS_StreamFree(stream); // the encoder goes with its channel, all its output delivered
    QMutexLocker lock(&output.mutex);
    // The copy is made before the lock and output go out of scope.
    return output.bytes;
}

// What FFmpeg reads back from the encoded bytes; not valid when they could not be written.
AudioMeasure measureAac(const QByteArray& encoded)
{
    // The folder is deleted when this function returns, so the measuring has to happen inside it.
    QTemporaryDir folder;
    QFile file(folder.filePath("recording.aac"));
    // A short write counts as a failure too, as a cut file could still be measured and give a
    // wrong length.
    if (!file.open(QIODevice::WriteOnly) || file.write(encoded) != encoded.size())
        return AudioMeasure();
    // Closing flushes the last bytes before the file is opened again for measuring.
    file.close();
    return AudioProbe::measure(file.fileName());
}

} // namespace

// The programs the build puts next to ours in place of faac and enc_aacplus.
class TestEncoderStandIns : public QObject
{
    Q_OBJECT
private slots:
    // Device 0 is the library's "no sound" device, so the tests need no sound card.
    void initTestCase() { QVERIFY(BASS_Init(0, 44100, 0, nullptr, nullptr)); }
    void cleanupTestCase() { BASS_Free(); }

    void theEnginesCommandLineMakesAacOfTheWholeSound_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<QString>("parameters");
        QTest::newRow("AAC, 44100 Hz stereo") << 8 << 44100 << 2 << "";
        QTest::newRow("AAC, 48000 Hz mono") << 8 << 48000 << 1 << "";
        // Stored parameters replace the whole option text, so the rate and channels are repeated
        // in them and must match the columns of this row.
        QTest::newRow("AAC, stored bitrate") << 8 << 44100 << 2 << "-b 96 -R44100 -C2";
        QTest::newRow("AAC+, 44100 Hz stereo") << 3 << 44100 << 2 << "";
        // The header gives the true rate where the options say 44100.
        QTest::newRow("AAC+, 48000 Hz stereo") << 3 << 48000 << 2 << "";
        // This option text names no rate or channels at all, which leaves the header sent ahead of
        // the samples as their source.
        QTest::newRow("AAC+, stored bitrate, mono") << 3 << 22050 << 1 << " --br 32000";
    }

    void theEnginesCommandLineMakesAacOfTheWholeSound()
    {
        QFETCH(int, type);
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(QString, parameters);
        ToneSignal signal;
        signal.sampleRate = rate;
        signal.channels = channels;
        const QString source = MediaFixtures::path(MediaFixtures::Wav, signal);
        QVERIFY2(!source.isEmpty(), qPrintable(MediaFixtures::lastError()));

        CBass engine;
        // Type 8 is AAC; the only other type in the table is 3, AAC+.
        const QString program = QDir(CBass::GetEncoderFolder()).filePath(type == 8 ? "faac" : "enc_aacplus");
        const QString options = type == 8 ? EncoderOptions::Faac(parameters, rate, channels)
                                          : EncoderOptions::AacPlus(parameters, rate, channels);
        const QByteArray encoded = encodeSignal(signal, program + QLatin1Char(' ') + options,
                                                engine.GetEncoderFlags(type));
        QVERIFY(!encoded.isEmpty());

        const AudioMeasure result = measureAac(encoded);
        const AudioMeasure original = AudioProbe::measure(source);
        QVERIFY(result.valid && original.valid);
        QCOMPARE(result.codec, QStringLiteral("aac"));
        // The comparison is with the rate of the tone, not with the one in the options: 48000 is
        // expected even where the options say 44100.
        QCOMPARE(result.sampleRate, rate);
        QCOMPARE(result.channels, channels);
        // AAC works in whole frames and adds some samples at the start, so the length cannot match
        // exactly.
        QVERIFY2(qAbs(result.seconds() - signal.seconds) <= 1.0, qPrintable(QString::number(result.seconds())));
        // The length alone would also fit silence or wrongly read samples; comparing the volume
        // rules these out.
        QVERIFY2(qAbs(result.meanVolume - original.meanVolume) <= 1.0,
                 qPrintable(QString("%1 against %2").arg(result.meanVolume).arg(original.meanVolume)));
    }

    // The bitrate is a letter, the rate is missing and the channel count has a semicolon after it.
    // Type 8 sends no header, so the program cannot learn the format from there and has to fall
    // back on 44100 Hz stereo.
    void optionsThatAreNoNumbersKeepTheDefaults()
    {
        CBass engine;
        const QString program = QDir(CBass::GetEncoderFolder()).filePath("faac");
        const QByteArray encoded = encodeSignal(ToneSignal(), program + " -b x -R -C2; -q - -",
                                                engine.GetEncoderFlags(8));
        const AudioMeasure result = measureAac(encoded);
        QVERIFY(result.valid);
        QCOMPARE(result.sampleRate, 44100);
        QCOMPARE(result.channels, 2);
    }
};

VELMORA_TEST_MAIN(TestEncoderStandIns)
#include "test_encoderstandins.moc"
