/*
 * Checks how the library opens, measures, decodes and seeks audio files, and how it reports their
 * tags and errors. Fixtures are generated tones of known length and pitch, mostly four seconds
 * long, copied or altered in one temporary folder that the tests share. Most tests open a decoding
 * channel through openDecoding, read it to its end and compare lengths, positions or error codes.
 * The error code belongs to the latest library call, so it has to be checked before another call
 * is made.
 */
#include "platform/audiolib/bass.h"
#include "platform/audiolib/bassaddons.h"
#include "tests/platform/audiolib/titlewatch.h"
#include "tests/support/filecontents.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/testmain.h"
#include "tests/support/tonetrack.h"

#include <QProcess>
#include <QRandomGenerator>
#include <atomic>

using TestSupport::MediaFixtures;
using TestSupport::ToneSignal;
using TestSupport::ToneTrack;

// Lets the format travel through QTest's data columns, which store their values as QVariant.
Q_DECLARE_METATYPE(MediaFixtures::Format)

namespace {

using Creator = HSTREAM (*)(BOOL, const void*, QWORD, QWORD, DWORD);

// Core and add-on creators share one signature, so a test can pass whichever it needs. The path is
// UTF-16, as the unicode flag says, and must live through the call.
HSTREAM openDecoding(Creator create, const QString& path, DWORD flags = BASS_SAMPLE_FLOAT)
{
    return create(FALSE, path.utf16(), 0, 0, BASS_UNICODE | BASS_STREAM_DECODE | flags);
}

// Length and conversion both use the channel's own sample format, so the result is the same for
// 16-bit and float channels.
double lengthSeconds(HSTREAM stream)
{
    return BASS_ChannelBytes2Seconds(stream, BASS_ChannelGetLength(stream, BASS_POS_BYTE));
}

// Reads a decoding channel to its end; the number of frames.
qint64 decodeAll(HSTREAM stream, int frameBytes)
{
    // A stereo frame is 8 bytes as floats and 4 as 16-bit samples. No library call follows the
    // failing read, so on return BASS_ErrorGetCode still tells whether the data ended or broke
    // off.
    QByteArray buffer(64 * 1024, '\0');
    qint64 total = 0;
    for (;;) {
        const DWORD got = BASS_ChannelGetData(stream, buffer.data(), DWORD(buffer.size()));
        if (got == DWORD(-1))
            break;
        total += got;
    }
    return total / frameBytes;
}

// Four bytes, highest first, each carrying 8 or only 7 bits. The value 257 becomes 00 00 01 01
// with 8 bits and 00 00 02 01 with 7, the form ID3 uses for its tag size. With 7 bits the value
// must stay below 2^28, as higher bits are lost.
QByteArray bigEndian32(quint32 value, int bitsPerByte)
{
    QByteArray bytes;
    for (int shift = 3 * bitsPerByte; shift >= 0; shift -= bitsPerByte)
        bytes += char((value >> shift) & ((1u << bitsPerByte) - 1));
    return bytes;
}

// An ID3v2.3 tag holding a private frame of noise, as a cover picture's
// bytes look to a demuxer: they hold sync words that an MP3 search takes up.
QByteArray id3v2TagOfNoise(int noiseBytes)
{
    // The fixed seed yields the same noise on each run, so a failure can be repeated.
    QRandomGenerator noise(58);
    // A private frame opens with an owner name closed by a zero byte; the noise follows it.
    QByteArray payload("velmora-test");
    payload += '\0';
    for (int i = 0; i < noiseBytes; ++i)
        payload += char(noise.bounded(256));
    // The frame's size field leaves out its own 10-byte header. For 1024 bytes of noise the
    // payload is 12 + 1 + 1024 = 1037 bytes and the whole frame 1047.
    const QByteArray frame = "PRIV" + bigEndian32(quint32(payload.size()), 8) + QByteArray(2, '\0') + payload;
    // The explicit 6 is needed because the literal contains zero bytes, at which the string would
    // otherwise end. In version 2.3 the tag size uses 7 bits per byte while the frame size above
    // uses 8; 1047 is written as 00 00 08 17.
    return QByteArray("ID3\x03\x00\x00", 6) + bigEndian32(quint32(frame.size()), 7) + frame;
}

} // namespace

class TestFileStreams : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(BASS_Init(0, 44100, 0, nullptr, nullptr));
        // With these plugins the core creator opens WMA and AAC files too, which the rows below
        // count on. No FLAC plugin is loaded, and the row "core, flac" expects the core to refuse
        // such a file.
        QVERIFY(BASS_PluginLoad("basswma.dll", 0));
        QVERIFY(BASS_PluginLoad("bass_aac.dll", 0));
        QVERIFY(m_folder.isValid());
        // Several tests put their files in here, so that paths outside ASCII are exercised along
        // the way.
        QVERIFY(QDir(m_folder.path()).mkdir(QString::fromUtf8("Müsik ñ ü")));
    }
    void cleanupTestCase() { BASS_Free(); }

    void everyFormatOpensWithItsInformationAndLength_data()
    {
        QTest::addColumn<MediaFixtures::Format>("format");
        // Creators travel as void* because QVariant already knows that type; each test casts them
        // back to Creator before calling.
        QTest::addColumn<void*>("creator");
        QTest::addColumn<DWORD>("type");
        QTest::addColumn<DWORD>("rate");
        const auto core = reinterpret_cast<void*>(&BASS_StreamCreateFile);
        QTest::newRow("mp3") << MediaFixtures::Mp3 << core << DWORD(BASS_CTYPE_STREAM_MP3) << DWORD(44100);
        QTest::newRow("aac") << MediaFixtures::Aac << core << DWORD(BASS_CTYPE_STREAM_AAC) << DWORD(44100);
        QTest::newRow("m4a") << MediaFixtures::M4a << core << DWORD(BASS_CTYPE_STREAM_MP4) << DWORD(44100);
        QTest::newRow("ogg") << MediaFixtures::OggVorbis << core << DWORD(BASS_CTYPE_STREAM_OGG) << DWORD(44100);
        // Opus decodes at 48000 Hz whatever the rate of its source, hence the one different rate.
        QTest::newRow("opus") << MediaFixtures::Opus << core << DWORD(BASS_CTYPE_STREAM_OPUS) << DWORD(48000);
        QTest::newRow("flac") << MediaFixtures::Flac << reinterpret_cast<void*>(&BASS_FLAC_StreamCreateFile)
                              << DWORD(BASS_CTYPE_STREAM_FLAC) << DWORD(44100);
        QTest::newRow("wma") << MediaFixtures::Wma << core << DWORD(BASS_CTYPE_STREAM_WMA) << DWORD(44100);
        QTest::newRow("wav") << MediaFixtures::Wav << core << DWORD(BASS_CTYPE_STREAM_WAV_PCM) << DWORD(44100);
    }

    void everyFormatOpensWithItsInformationAndLength()
    {
        QFETCH(MediaFixtures::Format, format);
        QFETCH(void*, creator);
        QFETCH(DWORD, type);
        QFETCH(DWORD, rate);
        const QString fixture = MediaFixtures::path(format);
        QVERIFY2(!fixture.isEmpty(), qPrintable(MediaFixtures::lastError()));
        const QString path = m_folder.path() + QString::fromUtf8("/Müsik ñ ü/tön.") + MediaFixtures::extension(format);
        // QFile::copy refuses to overwrite, so a leftover copy has to go first.
        QFile::remove(path);
        QVERIFY(QFile::copy(fixture, path));
        const HSTREAM stream = openDecoding(reinterpret_cast<Creator>(creator), path);
        QVERIFY2(stream, qPrintable(QString::number(BASS_ErrorGetCode())));
        BASS_CHANNELINFO info {};
        QVERIFY(BASS_ChannelGetInfo(stream, &info));
        QCOMPARE(info.ctype, type);
        QCOMPARE(info.freq, rate);
        QCOMPARE(info.chans, DWORD(2));
        QVERIFY(info.flags & BASS_STREAM_DECODE);
        const double length = lengthSeconds(stream);
        // Lossy formats pad their first and last frames, so the length may be off by 0.05 s, which
        // is 2205 frames at 44100 Hz.
        QVERIFY2(qAbs(length - 4.0) <= 0.05, qPrintable(QString::number(length)));
        // What really decodes agrees with the length reported.
        const qint64 frames = decodeAll(stream, 8);
        QVERIFY2(qAbs(double(frames) / rate - 4.0) <= 0.05, qPrintable(QString::number(frames)));
        // The failing read at the end of decodeAll left this code; a file that breaks off gives
        // BASS_ERROR_NOTAVAIL instead.
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_ENDED);
        QCOMPARE(BASS_ChannelIsActive(stream), DWORD(BASS_ACTIVE_STOPPED));
        QVERIFY(BASS_StreamFree(stream));
    }

    // FFmpeg guesses the format from the file's first megabyte; a leading
    // tag is passed over before the guess, however large its picture.
    void audioAfterALargeId3v2TagOpensAsItsFormat_data()
    {
        QTest::addColumn<MediaFixtures::Format>("format");
        QTest::addColumn<void*>("creator");
        QTest::addColumn<int>("tagBytes");
        QTest::addColumn<DWORD>("type");
        const auto core = reinterpret_cast<void*>(&BASS_StreamCreateFile);
        const auto flac = reinterpret_cast<void*>(&BASS_FLAC_StreamCreateFile);
        // The sizes lie far below, below and beyond the first megabyte, so a guess made from the
        // start of the file would see some audio or nothing but noise.
        const int kibibyte = 1024;
        QTest::newRow("mp3, small tag") << MediaFixtures::Mp3 << core << kibibyte << DWORD(BASS_CTYPE_STREAM_MP3);
        QTest::newRow("mp3, 300 KiB tag") << MediaFixtures::Mp3 << core << 300 * kibibyte << DWORD(BASS_CTYPE_STREAM_MP3);
        QTest::newRow("mp3, 2 MiB tag") << MediaFixtures::Mp3 << core << 2048 * kibibyte << DWORD(BASS_CTYPE_STREAM_MP3);
        QTest::newRow("flac, 300 KiB tag") << MediaFixtures::Flac << flac << 300 * kibibyte << DWORD(BASS_CTYPE_STREAM_FLAC);
        QTest::newRow("flac, 2 MiB tag") << MediaFixtures::Flac << flac << 2048 * kibibyte << DWORD(BASS_CTYPE_STREAM_FLAC);
    }

    void audioAfterALargeId3v2TagOpensAsItsFormat()
    {
        QFETCH(MediaFixtures::Format, format);
        QFETCH(void*, creator);
        QFETCH(int, tagBytes);
        QFETCH(DWORD, type);
        QFile fixture(MediaFixtures::path(format));
        QVERIFY2(fixture.open(QIODevice::ReadOnly), qPrintable(MediaFixtures::lastError()));
        const QString path = m_folder.path() + QStringLiteral("/tagged-%1.").arg(tagBytes) + MediaFixtures::extension(format);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The tag goes in front of the untouched fixture. Length and decoded frames must therefore
        // match the bare file's, with no noise decoded as sound.
        file.write(id3v2TagOfNoise(tagBytes) + fixture.readAll());
        file.close();
        const HSTREAM stream = openDecoding(reinterpret_cast<Creator>(creator), path);
        QVERIFY2(stream, qPrintable(QString::number(BASS_ErrorGetCode())));
        BASS_CHANNELINFO info {};
        QVERIFY(BASS_ChannelGetInfo(stream, &info));
        QCOMPARE(info.ctype, type);
        const double length = lengthSeconds(stream);
        QVERIFY2(qAbs(length - 4.0) <= 0.05, qPrintable(QString::number(length)));
        const qint64 frames = decodeAll(stream, 8);
        QVERIFY2(qAbs(double(frames) / info.freq - 4.0) <= 0.05, qPrintable(QString::number(frames)));
        QVERIFY(BASS_StreamFree(stream));
    }

    void eightBitNamesAreLocalText()
    {
        const QString path = m_folder.path() + QString::fromUtf8("/Müsik ñ ü/acht.mp3");
        QFile::remove(path);
        QVERIFY(QFile::copy(MediaFixtures::path(MediaFixtures::Mp3), path));
        // Without the unicode flag the path is read as 8-bit text in the local encoding, which has
        // to be able to express the umlauts. The temporary from toLocal8Bit lives until the call
        // returns.
        const HSTREAM stream = BASS_StreamCreateFile(FALSE, path.toLocal8Bit().constData(), 0, 0, BASS_STREAM_DECODE);
        QVERIFY(stream);
        BASS_StreamFree(stream);
    }

    // Each row pairs a creator with a valid file of a format it does not handle. The file opens,
    // so the failure must be about its format and not about access.
    void eachAddOnOpensOnlyItsOwnFormats_data()
    {
        QTest::addColumn<MediaFixtures::Format>("format");
        QTest::addColumn<void*>("creator");
        QTest::newRow("aac creator, mp3") << MediaFixtures::Mp3 << reinterpret_cast<void*>(&BASS_AAC_StreamCreateFile);
        QTest::newRow("mp4 creator, aac") << MediaFixtures::Aac << reinterpret_cast<void*>(&BASS_MP4_StreamCreateFile);
        QTest::newRow("wma creator, ogg") << MediaFixtures::OggVorbis << reinterpret_cast<void*>(&BASS_WMA_StreamCreateFile);
        QTest::newRow("flac creator, wav") << MediaFixtures::Wav << reinterpret_cast<void*>(&BASS_FLAC_StreamCreateFile);
        QTest::newRow("core, flac") << MediaFixtures::Flac << reinterpret_cast<void*>(&BASS_StreamCreateFile);
    }

    void eachAddOnOpensOnlyItsOwnFormats()
    {
        QFETCH(MediaFixtures::Format, format);
        QFETCH(void*, creator);
        QVERIFY(!openDecoding(reinterpret_cast<Creator>(creator), MediaFixtures::path(format)));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_FILEFORM);
    }

    void missingAndForeignFilesFailWithTheirCodes()
    {
        QVERIFY(!openDecoding(&BASS_StreamCreateFile, m_folder.path() + "/missing.mp3"));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_FILEOPEN);
        // A folder exists but cannot be read as a file, so it counts as a failure to open.
        QVERIFY(!openDecoding(&BASS_StreamCreateFile, m_folder.path()));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_FILEOPEN);
        const QString text = m_folder.path() + "/notes.mp3";
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Plain text under an .mp3 name: the content has to decide, not the extension.
        file.write(QByteArray("These are not the sounds you are looking for.\n").repeated(200));
        file.close();
        QVERIFY(!openDecoding(&BASS_StreamCreateFile, text));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_FILEFORM);
    }

    void sixteenBitDataIsTheWaveSamples()
    {
        const QByteArray wav = MediaFixtures::contents(MediaFixtures::Wav);
        // Passing 0 replaces the float default, so the channel delivers 16-bit samples that can be
        // compared with the file byte for byte.
        const HSTREAM stream = openDecoding(&BASS_StreamCreateFile, MediaFixtures::path(MediaFixtures::Wav), 0);
        QVERIFY(stream);
        QByteArray samples(4000, '\0');
        QCOMPARE(BASS_ChannelGetData(stream, samples.data(), DWORD(samples.size())), DWORD(4000));
        // Samples start after the 44-byte header. The position below counts decoded bytes, so it
        // reads 4000 and not 4044.
        QCOMPARE(samples, wav.mid(44, 4000));
        QCOMPARE(BASS_ChannelGetPosition(stream, BASS_POS_BYTE), QWORD(4000));
        BASS_StreamFree(stream);
    }

    void memoryImagesAndFileCallbacksDecodeLikeFiles()
    {
        const QByteArray mp3 = MediaFixtures::contents(MediaFixtures::Mp3);
        // TRUE says that the pointer is the file's content and not a path, so the length is
        // required and no unicode flag is given. The bytes have to stay alive until the stream is
        // freed.
        const HSTREAM inMemory = BASS_StreamCreateFile(TRUE, mp3.constData(), 0, QWORD(mp3.size()), BASS_STREAM_DECODE);
        QVERIFY(inMemory);
        QVERIFY(qAbs(lengthSeconds(inMemory) - 4.0) <= 0.05);
        BASS_StreamFree(inMemory);

        // A file in memory behind the four callbacks, which receive it as their user pointer. It
        // has to outlive the stream, since the close callback still writes to it.
        struct Reader
        {
            QByteArray data;
            qint64 pos = 0;
            bool closed = false;
        } reader {mp3};
        BASS_FILEPROCS procs {};
        procs.close = [](void* user) { static_cast<Reader*>(user)->closed = true; };
        procs.length = [](void* user) { return QWORD(static_cast<Reader*>(user)->data.size()); };
        procs.read = [](void* buffer, DWORD length, void* user) {
            auto* r = static_cast<Reader*>(user);
            // Clamped to what is left, so a read at the end returns 0, which tells the library
            // that the data is over.
            const qint64 count = qMin<qint64>(length, r->data.size() - r->pos);
            memcpy(buffer, r->data.constData() + r->pos, size_t(count));
            r->pos += count;
            return DWORD(count);
        };
        procs.seek = [](QWORD offset, void* user) {
            static_cast<Reader*>(user)->pos = qint64(offset);
            return BOOL(TRUE);
        };
        const HSTREAM fromCallbacks = BASS_StreamCreateFileUser(STREAMFILE_NOBUFFER, BASS_STREAM_DECODE, &procs, &reader);
        QVERIFY(fromCallbacks);
        QVERIFY(qAbs(lengthSeconds(fromCallbacks) - 4.0) <= 0.05);
        QVERIFY(BASS_StreamFree(fromCallbacks));
        // Waits instead of checking once, so the close callback need not have run by the time the
        // free returns.
        QTRY_VERIFY(reader.closed);
    }

    void seekingMovesTheDecoder()
    {
        const HSTREAM stream = openDecoding(&BASS_StreamCreateFile, MediaFixtures::path(MediaFixtures::Mp3));
        QVERIFY(stream);
        const QWORD twoSeconds = BASS_ChannelSeconds2Bytes(stream, 2.0);
        // Positions count decoded float bytes: two seconds are 2 * 44100 * 8 = 705600, whatever
        // the size of the compressed file.
        QCOMPARE(twoSeconds, QWORD(2 * 44100 * 8));
        QVERIFY(BASS_ChannelSetPosition(stream, twoSeconds, BASS_POS_BYTE));
        QCOMPARE(BASS_ChannelGetPosition(stream, BASS_POS_BYTE), twoSeconds);
        // Measures where the decoder really went: from second 2 of 4, about two seconds must
        // remain.
        const qint64 rest = decodeAll(stream, 8);
        QVERIFY2(qAbs(double(rest) / 44100 - 2.0) <= 0.05, qPrintable(QString::number(rest)));
        // Ten seconds lie past the end of the four-second file, so the seek must be refused and
        // not clamped.
        QVERIFY(!BASS_ChannelSetPosition(stream, BASS_ChannelSeconds2Bytes(stream, 10.0), BASS_POS_BYTE));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_POSITION);
        BASS_StreamFree(stream);
    }

    // A file cut while it decodes ends before its data does: a failure,
    // not the end.
    void aFileCutWhileDecodingFailsInsteadOfEnding()
    {
        const QString path = m_folder.filePath(QStringLiteral("cut.mp3"));
        QFile::remove(path);
        QVERIFY(QFile::copy(MediaFixtures::path(MediaFixtures::Mp3), path));
        const HSTREAM stream = openDecoding(&BASS_StreamCreateFile, path);
        QVERIFY(stream);
        QByteArray buffer(8 * 1024, '\0');
        // Decodes a little first, so that the channel is already running when the file shrinks
        // under it.
        QVERIFY(BASS_ChannelGetData(stream, buffer.data(), DWORD(buffer.size())) > 0);
        QVERIFY(QFile::resize(path, 4096));
        // The frame count does not matter here; the call serves to reach the failing read, whose
        // error code is checked next.
        decodeAll(stream, 8);
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_NOTAVAIL);
        BASS_StreamFree(stream);
    }

    void spectrumPeaksAtTheTone()
    {
        ToneSignal tone;
        tone.toneHz = 1000;
        // With no noise mixed in, the tone alone can form the peak.
        tone.noiseLevel = 0.0;
        const HSTREAM stream = openDecoding(&BASS_StreamCreateFile, MediaFixtures::path(MediaFixtures::Wav, tone));
        QVERIFY(stream);
        float fft[1024] = {};
        // The result counts the samples consumed, 2048 frames of 8 bytes, and not the 1024 floats
        // written to fft. The position below advances by the same 16384 bytes.
        QCOMPARE(BASS_ChannelGetData(stream, fft, BASS_DATA_FFT2048), DWORD(2048 * 8));
        // The search skips bin 0, which holds the constant part of the signal; subtracting fft and
        // not fft + 1 still gives the true bin number.
        const int peak = int(std::max_element(fft + 1, fft + 1024) - fft);
        // Each bin spans 44100 / 2048, about 21.5 Hz, so 1000 Hz falls at 46.4 and peaks in bin
        // 46. The range below also catches wrongly scaled magnitudes.
        QCOMPARE(peak, qRound(1000.0 * 2048 / 44100));
        QVERIFY2(fft[peak] > 0.3f && fft[peak] < 0.6f, qPrintable(QString::number(fft[peak])));
        QCOMPARE(BASS_ChannelGetPosition(stream, BASS_POS_BYTE), QWORD(2048 * 8));
        BASS_StreamFree(stream);
    }

    void commentsAndAttributesAreTagLists()
    {
        const QString ogg = m_folder.path() + "/tagged.ogg";
        const QString wma = m_folder.path() + "/tagged.wma";
        const QString wav = MediaFixtures::path(MediaFixtures::Wav);
        // Anything but 0 means that the tool failed, crashed or could not be started, so both
        // programs must be installed.
        QCOMPARE(QProcess::execute("oggenc", {"--quiet", "-t", "Song", "-a", "Artist", "-o", ogg, wav}), 0);
        QCOMPARE(QProcess::execute("ffmpeg", {"-nostdin", "-v", "error", "-y", "-i", wav, "-metadata", "title=Song",
                                              "-metadata", "artist=Artist", "-c:a", "wmav2", wma}),
                 0);
        const HSTREAM oggStream = openDecoding(&BASS_StreamCreateFile, ogg);
        QVERIFY(oggStream);
        const QList<QByteArray> comments = tagList(BASS_ChannelGetTags(oggStream, BASS_TAG_OGG));
        QVERIFY2(comments.contains("TITLE=Song") && comments.contains("ARTIST=Artist"), comments.join('|'));
        // A tag kind that the file lacks gives null and its own error code, not an empty list.
        QVERIFY(!BASS_ChannelGetTags(oggStream, BASS_TAG_META));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_NOTAVAIL);
        BASS_StreamFree(oggStream);
        const HSTREAM wmaStream = openDecoding(&BASS_WMA_StreamCreateFile, wma);
        QVERIFY(wmaStream);
        const QList<QByteArray> attributes = tagList(BASS_ChannelGetTags(wmaStream, BASS_TAG_WMA));
        // The same artist is stored under the name Author in WMA files, and names are reported as
        // the format has them.
        QVERIFY2(attributes.contains("Title=Song") && attributes.contains("Author=Artist"), attributes.join('|'));
        BASS_StreamFree(wmaStream);
    }

    void chainedOggReportsEachPartsComments()
    {
        const QString wav = MediaFixtures::path(MediaFixtures::Wav);
        const QString first = m_folder.path() + "/first.ogg";
        const QString second = m_folder.path() + "/second.ogg";
        QCOMPARE(QProcess::execute("oggenc", {"--quiet", "-t", "One", "-o", first, wav}), 0);
        QCOMPARE(QProcess::execute("oggenc", {"--quiet", "-t", "Two", "-o", second, wav}), 0);
        QFile a(first);
        QFile b(second);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        // Two complete Ogg files back to back form a valid chained stream, whose second part
        // brings its own comments.
        const QByteArray chained = a.readAll() + b.readAll();
        const HSTREAM stream = BASS_StreamCreateFile(TRUE, chained.constData(), 0, QWORD(chained.size()), BASS_STREAM_DECODE);
        QVERIFY(stream);
        QVERIFY(tagList(BASS_ChannelGetTags(stream, BASS_TAG_OGG)).contains("TITLE=One"));
        std::atomic<int> titles {0};
        // Set after the stream was opened with the first part's comments, so just the change to
        // the second part should count.
        QVERIFY(BASS_ChannelSetSync(stream, BASS_SYNC_META, 0, [](HSYNC, DWORD, DWORD, void* user) {
            ++*static_cast<std::atomic<int>*>(user);
        }, &titles));
        decodeAll(stream, 4);
        // Allows for a sync that arrives after the decoding call. Once the second part is reached,
        // its comments replace the first part's.
        QTRY_COMPARE(titles.load(), 1);
        QVERIFY(tagList(BASS_ChannelGetTags(stream, BASS_TAG_OGG)).contains("TITLE=Two"));
        BASS_StreamFree(stream);
    }

    void chainedOggsMixTimeTitleSyncComesWhereTheNextPartBegins()
    {
        QByteArray chained;
        QVector<int> tones;
        for (const int part : {1, 2}) {
            ToneSignal signal;
            signal.seconds = 2;
            // The parts sound at 500 and 1000 Hz, so the samples themselves show where one gives
            // way to the other.
            signal.toneHz = 500 * part;
            const QString ogg = m_folder.path() + QString("/part%1.ogg").arg(part);
            QCOMPARE(QProcess::execute("oggenc", {"--quiet", "-t", QString("Part %1").arg(part), "-o", ogg,
                                                  MediaFixtures::path(MediaFixtures::Wav, signal)}),
                     0);
            chained += TestSupport::fileContents(ogg);
            tones << signal.toneHz;
        }
        const HSTREAM stream = BASS_StreamCreateFile(TRUE, chained.constData(), 0, QWORD(chained.size()),
                                                     BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT);
        QVERIFY(stream);
        TitleWatch watch(stream);
        watch.decode(10.0);
        QTRY_COMPARE(watch.found().size(), 1);
        const QList<qint64> frames = watch.framesReached(watch.found().first());
        QCOMPARE(frames.size(), 1);
        // The moment of change is measured in the decoded samples and not assumed to be at 2
        // seconds, so padding added by the encoder cannot distort the comparison.
        const double change = ToneTrack(watch.samples, watch.channels, watch.rate, tones).change(0, 1);
        const double reachedAt = double(frames.first()) / watch.rate;
        // Both times are in seconds from the start of the decoded sound. The title may come at
        // most 0.05 s before or after the audible change.
        QVERIFY2(qAbs(reachedAt - change) <= 0.05, qPrintable(QString("at %1 s, the part at %2 s").arg(reachedAt).arg(change)));
        BASS_StreamFree(stream);
    }

    void localPlaylistsAreFollowedWhenAsked()
    {
        const QString folder = m_folder.path() + QString::fromUtf8("/Müsik ñ ü");
        QFile::remove(folder + "/listed.mp3");
        QVERIFY(QFile::copy(MediaFixtures::path(MediaFixtures::Mp3), folder + "/listed.mp3"));
        const QString list = folder + "/list.m3u";
        QFile file(list);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The first entry does not exist, so the library has to go on to the next. Both names are
        // relative and must be looked up in the playlist's own folder.
        file.write("#EXTM3U\nmissing.mp3\nlisted.mp3\n");
        file.close();
        // By default a playlist is just a file in an unknown format.
        QVERIFY(!openDecoding(&BASS_StreamCreateFile, list));
        QCOMPARE(BASS_ErrorGetCode(), BASS_ERROR_FILEFORM);
        BASS_SetConfig(BASS_CONFIG_NET_PLAYLIST, 2);
        const HSTREAM stream = openDecoding(&BASS_StreamCreateFile, list);
        // The setting applies to the whole library, so it is put back before the check below,
        // which could leave the function and let the setting leak into later tests.
        BASS_SetConfig(BASS_CONFIG_NET_PLAYLIST, 0);
        QVERIFY(stream);
        BASS_CHANNELINFO info {};
        QVERIFY(BASS_ChannelGetInfo(stream, &info));
        // The channel reports the type of the listed file, not of the list.
        QCOMPARE(info.ctype, DWORD(BASS_CTYPE_STREAM_MP3));
        BASS_StreamFree(stream);
    }

private:
    // Splits a block of zero-terminated strings that closes with an empty one: "A=1\0B=2\0\0"
    // gives two items. Null gives an empty list. The items are copies, so they stay valid after
    // the stream is freed.
    static QList<QByteArray> tagList(const char* block)
    {
        QList<QByteArray> items;
        while (block && *block) {
            items << QByteArray(block);
            block += strlen(block) + 1;
        }
        return items;
    }

    // Shared by the tests and deleted with this object. Files stay between tests, so names must
    // differ or an old copy must be removed first.
    QTemporaryDir m_folder;
};

VELMORA_TEST_MAIN(TestFileStreams)
#include "test_filestreams.moc"
