/*
 * Encodes a WAV fixture through the BASS_WMA calls and has a probe measure the finished files. A
 * decoding channel supplies the samples, so BASS_Init has to come before the encoding. An encoder
 * is opened, written to and closed in that order, and its handle is refused afterwards. The
 * remaining tests ask for the bit rates on offer, the lock held during writing and the error codes
 * of calls that fail.
 */
#include "platform/audiolib/bass.h"
#include "platform/audiolib/bassaddons.h"
#include "platform/win/filelock.h"
#include "tests/support/audioprobe.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/testmain.h"

using TestSupport::AudioMeasure;
using TestSupport::AudioProbe;
using TestSupport::MediaFixtures;
using TestSupport::ToneSignal;

namespace {

// Copies a list that ends with 0; a null list gives an empty vector, so callers need only check
// for that.
std::vector<DWORD> ratesOf(const DWORD* list)
{
    std::vector<DWORD> rates;
    for (; list && *list; ++list)
        rates.push_back(*list);
    return rates;
}

// BASS_UNICODE belongs with utf16(): it tells the library that the path is made of 16-bit
// characters.
HWMENCODE openFile(const QString& path, DWORD flags, DWORD bitrate)
{
    return BASS_WMA_EncodeOpenFile(44100, 2, flags | BASS_UNICODE, bitrate, path.utf16());
}

// Decodes the WAV fixture in `flags`' sample format into the encoder, in pieces.
bool encodeFixture(HWMENCODE encoder, DWORD flags)
{
    // `flags` has to match the format the encoder was opened with, because the decoded bytes go
    // into it unconverted.
    const QString path = MediaFixtures::path(MediaFixtures::Wav);
    const HSTREAM stream = BASS_StreamCreateFile(FALSE, path.utf16(), 0, 0, BASS_UNICODE | BASS_STREAM_DECODE | flags);
    // 49380 bytes, which is 12345 stereo frames of 16-bit samples at a time.
    QByteArray buffer(12345 * 4, '\0'); // not a whole number of encoder frames
    bool written = stream != 0;
    // `written` is tested first, so nothing more is decoded once the stream failed to open or a
    // write was refused. DWORD(-1) instead of a byte count ends the loop.
    for (DWORD got; written && (got = BASS_ChannelGetData(stream, buffer.data(), DWORD(buffer.size()))) != DWORD(-1);)
        written = BASS_WMA_EncodeWrite(encoder, buffer.constData(), got);
    BASS_StreamFree(stream);
    return written;
}

} // namespace

class TestWmaEncoder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Device 0 is the one without sound, so no sound card is needed.
        QVERIFY(BASS_Init(0, 44100, 0, nullptr, nullptr));
        QVERIFY2(!MediaFixtures::path(MediaFixtures::Wav).isEmpty(), qPrintable(MediaFixtures::lastError()));
    }
    void cleanupTestCase() { BASS_Free(); }

    void constantBitRatesAreOfferedHighestFirst()
    {
        const std::vector<DWORD> stereo = ratesOf(BASS_WMA_EncodeGetRates(44100, 2, BASS_WMA_ENCODE_STANDARD));
        QVERIFY(!stereo.empty());
        // Ascending when read from the back means highest first; equal neighbours would pass.
        QVERIFY(std::is_sorted(stereo.rbegin(), stereo.rend()));
        QVERIFY(std::find(stereo.begin(), stereo.end(), DWORD(128000)) != stereo.end());
        const std::vector<DWORD> mono = ratesOf(BASS_WMA_EncodeGetRates(22050, 1, BASS_WMA_ENCODE_STANDARD));
        QVERIFY(!mono.empty());
        // The first entry is the highest, so this compares the best rate on each side.
        QVERIFY(mono.front() < stereo.front());
        // The same list again, at the same place.
        QCOMPARE(BASS_WMA_EncodeGetRates(44100, 2, BASS_WMA_ENCODE_STANDARD),
                 BASS_WMA_EncodeGetRates(44100, 2, BASS_WMA_ENCODE_STANDARD));
    }

    void noRatesWhereNothingIsOffered_data()
    {
        QTest::addColumn<DWORD>("rate");
        QTest::addColumn<DWORD>("channels");
        QTest::addColumn<DWORD>("flags");
        QTest::newRow("quality levels") << DWORD(44100) << DWORD(2) << DWORD(BASS_WMA_ENCODE_RATES_VBR);
        QTest::newRow("96 kHz") << DWORD(96000) << DWORD(2) << DWORD(BASS_WMA_ENCODE_STANDARD);
        QTest::newRow("six channels") << DWORD(44100) << DWORD(6) << DWORD(BASS_WMA_ENCODE_STANDARD);
    }
    void noRatesWhereNothingIsOffered()
    {
        QFETCH(DWORD, rate);
        QFETCH(DWORD, channels);
        QFETCH(DWORD, flags);
        // Null, not a list holding just the 0. The cast gives both sides the same type for
        // QCOMPARE.
        QCOMPARE(BASS_WMA_EncodeGetRates(rate, channels, flags), static_cast<const DWORD*>(nullptr));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_NOTAVAIL);
    }

    void fileIsWmaInAsfWithTheSourceLengthAndLoudness_data()
    {
        QTest::addColumn<DWORD>("flags");
        QTest::addColumn<QString>("name");
        QTest::newRow("float samples") << DWORD(BASS_WMA_ENCODE_STANDARD | BASS_SAMPLE_FLOAT) << "float.wma";
        QTest::newRow("16-bit samples, a name with a colon and accents")
            << DWORD(BASS_WMA_ENCODE_STANDARD) << QString::fromUtf8("Radio Élan - 12:30.wma");
    }
    void fileIsWmaInAsfWithTheSourceLengthAndLoudness()
    {
        // The same flags open the encoder and choose the decoder's format, so each row runs in one
        // sample format throughout.
        QFETCH(DWORD, flags);
        QFETCH(QString, name);
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        const HWMENCODE encoder = openFile(path, flags, 128000);
        QVERIFY2(encoder, qPrintable(QString::number(BASS_ErrorGetCode())));
        // Only the sample format goes on to the decoder; the other flags are meant for the
        // encoder.
        QVERIFY(encodeFixture(encoder, flags & BASS_SAMPLE_FLOAT));
        // Has to come before the measuring: the encoder holds the file until it is closed.
        QVERIFY(BASS_WMA_EncodeClose(encoder));

        const AudioMeasure result = AudioProbe::measure(path);
        // The source goes through the same probe, so both lengths and volumes are measured alike.
        const AudioMeasure source = AudioProbe::measure(MediaFixtures::path(MediaFixtures::Wav));
        QVERIFY(result.valid && source.valid);
        QCOMPARE(result.container, QString("asf"));
        QCOMPARE(result.codec, QString("wmav2"));
        QCOMPARE(result.sampleRate, 44100);
        // 0.1 s is 4410 frames, which leaves room for the silence that fills the last encoder
        // frame.
        QVERIFY2(qAbs(result.seconds() - ToneSignal().seconds) <= 0.1, qPrintable(QString::number(result.seconds())));
        // Nothing lost at either end; the last encoder frame is filled up with silence.
        QVERIFY(result.samples >= source.samples);
        // The coding is lossy, so the loudness is compared with a margin instead of exactly.
        QVERIFY2(qAbs(result.meanVolume - source.meanVolume) <= 1.0,
                 qPrintable(QString("%1 against %2").arg(result.meanVolume).arg(source.meanVolume)));
    }

    // The tag writer's lock: it leaves the file alone until the encoder closes it.
    void theFileIsLockedWhileItIsWritten()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("locked.wma"));
        const HWMENCODE encoder = openFile(path, 0, 128000);
        QVERIFY(encoder);
        // Each try uses a FileLock of its own, so the second does not depend on what the first one
        // found.
        QCOMPARE(Win::FileLock(path).tryLock(), Win::FileLock::Busy);
        QVERIFY(BASS_WMA_EncodeClose(encoder));
        QCOMPARE(Win::FileLock(path).tryLock(), Win::FileLock::Locked);
    }

    void openAndWriteFailures()
    {
        QTemporaryDir folder;
        // The folder "missing" was never made, so the file cannot be created there.
        QCOMPARE(openFile(folder.filePath("missing/folder.wma"), BASS_WMA_ENCODE_STANDARD, 128000), HWMENCODE(0));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_CREATE);
        // Here the path is good and the bit rate of 1000 is at fault, which gives a different
        // error code.
        QCOMPARE(openFile(folder.filePath("low.wma"), BASS_WMA_ENCODE_STANDARD, 1000), HWMENCODE(0));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
        const HWMENCODE encoder = openFile(folder.filePath("closed.wma"), BASS_WMA_ENCODE_STANDARD, 64000);
        QVERIFY(encoder);
        QVERIFY(BASS_WMA_EncodeClose(encoder));
        // Two whole stereo frames, a size that fits, so the closed handle is what makes the write
        // fail.
        const qint16 silence[4] = {};
        QVERIFY(!BASS_WMA_EncodeWrite(encoder, silence, sizeof silence));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
        QVERIFY(!BASS_WMA_EncodeClose(encoder));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    }
};

VELMORA_TEST_MAIN(TestWmaEncoder)
#include "test_wmaencoder.moc"
