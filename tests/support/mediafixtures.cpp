/*
 * Makes audio and picture data for tests, the audio files being cached on disk under a name built
 * from the signal. path() looks for the finished file first; failing that, it writes the WAV, and
 * made() has encode() turn it into the wanted format with a command-line tool started by run().
 * Files reach their final name only when complete, so a file that exists can be used as it is. The
 * pictures are built in memory and returned as bytes. Failures leave their text in g_lastError.
 */
#include "tests/support/mediafixtures.h"
#include "tests/support/filecontents.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QMutex>
#include <QPainter>
#include <QProcess>
#include <QSaveFile>
#include <QtEndian>
#include <QtMath>
#include <cmath>
#include <random>

#include <zlib.h>

namespace TestSupport {

namespace {

// Not recursive, and held by path() through the whole encoding: code that runs inside it, such as
// encode() or a make function, must not call path() or lastError().
QMutex g_mutex;
QString g_lastError;

QString signalKey(const ToneSignal& s)
{
    // Every field that changes the audio has to be in the key, or two signals would share one
    // file. The levels go in as thousandths: the default signal gives
    // tone440hz-4s-44100-2ch-128k-500-20, and an aacVbrQuality of 1.5 adds -q1500.
    const QString key = QString("tone%1hz-%2s-%3-%4ch-%5k-%6-%7")
                            .arg(s.toneHz)
                            .arg(s.seconds)
                            .arg(s.sampleRate)
                            .arg(s.channels)
                            .arg(s.bitrateKbps)
                            .arg(qRound(s.toneLevel * 1000))
                            .arg(qRound(s.noiseLevel * 1000));
    return s.aacVbrQuality > 0 ? key + QString("-q%1").arg(qRound(s.aacVbrQuality * 1000)) : key;
}

} // namespace

bool MediaFixtures::run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // waitForFinished() is also false when the program could not be started. The limit is two
    // minutes, and the merged channels put the tool's error output into the message.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        g_lastError = program + " failed: " + QString::fromLocal8Bit(process.readAll());
        return false;
    }
    return true;
}

namespace {

bool writeAtomically(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and renames it in commit(); if an earlier step fails,
    // commit() is not reached and the target stays as it was.
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

} // namespace

QString MediaFixtures::extension(Format format)
{
    switch (format) {
    case Wav: return "wav";
    case Mp3: return "mp3";
    case Aac: return "aac";
    case M4a: return "m4a";
    case OggVorbis: return "ogg";
    case Opus: return "opus";
    case Flac: return "flac";
    case Wma: return "wma";
    }
    return {};
}

QByteArray MediaFixtures::png(const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

namespace {

void appendBigEndian(QByteArray& bytes, quint32 value)
{
    char number[4];
    qToBigEndian<quint32>(value, number);
    bytes.append(number, 4);
}

void appendPngChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    // The length counts the data alone, while the checksum covers type and data. An empty IEND
    // chunk is thus 12 bytes: length 0, four letters and the checksum.
    const QByteArray typed = QByteArray(type) + data;
    appendBigEndian(png, quint32(data.size()));
    png += typed;
    appendBigEndian(png, quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))));
}

} // namespace

QByteArray MediaFixtures::blackPng(int side)
{
    // Width, height, 8 bits a sample, colour type 2 (RGB).
    QByteArray header;
    appendBigEndian(header, quint32(side));
    appendBigEndian(header, quint32(side));
    // The explicit length is needed because the bytes hold zeros. With the two sizes the header
    // comes to 13 bytes.
    header.append("\x08\x02\x00\x00\x00", 5);
    // Each row: the filter byte and three bytes a pixel, all 0.
    const QByteArray row(1 + 3 * side, '\0');
    QByteArray compressed;
    z_stream stream {};
    // Window bits of 15 give the zlib wrapper that PNG expects around its data. Z_RLE looks only
    // for runs of one byte, which is all these rows consist of.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 9, Z_RLE);
    QByteArray out(64 * 1024, Qt::Uninitialized);
    for (int y = 0; y < side; ++y) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.constData()));
        stream.avail_in = uInt(row.size());
        // Only the last row finishes the stream; the rows before it may stay buffered inside zlib.
        const int flush = y + 1 == side ? Z_FINISH : Z_NO_FLUSH;
        // A full output buffer means that more may be pending, so deflate runs again with a fresh
        // buffer until it leaves some room.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = uInt(out.size());
            deflate(&stream, flush);
            compressed.append(out.constData(), out.size() - int(stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendPngChunk(png, "IHDR", header);
    appendPngChunk(png, "IDAT", compressed);
    appendPngChunk(png, "IEND", QByteArray());
    return png;
}

QByteArray MediaFixtures::gradientCover(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, side, side);
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(image.rect(), gradient);
    // The painter has to let go of the image before it is saved.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

QByteArray MediaFixtures::photo(int minimumBytes)
{
    const auto jpegOfSide = [](int side) {
        // Seeded anew on each call, so a given side gives the same picture every time. The grain
        // compresses badly, which keeps the JPEG size growing with the area.
        std::mt19937 grain(7);
        std::uniform_int_distribution<int> level(0, 63);
        QImage image(side, side, QImage::Format_RGB32);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                // The slope ends at 189 at most and the grain adds up to 63, so the sum is 252 at
                // most and fits a colour channel.
                const int red = x * 190 / side + level(grain);
                const int green = y * 190 / side + level(grain);
                image.setPixel(x, y, qRgb(red, green, 100 + level(grain)));
            }
        }
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 90);
        return buffer.data();
    };
    // The size grows with the area: start near the side wanted.
    const int probe = 128;
    // If the probe of side 128 gave 10000 bytes and 40000 are wanted, the scale is 2 and the
    // search starts at 256 - 16 = 240. It then grows by 8 until the size is reached, so the result
    // may be somewhat larger than asked.
    const double scale = std::sqrt(double(minimumBytes) / double(jpegOfSide(probe).size()));
    for (int side = qMax(8, int(probe * scale) - 16);; side += 8) {
        const QByteArray jpeg = jpegOfSide(side);
        if (jpeg.size() >= minimumBytes)
            return jpeg;
    }
}

QByteArray MediaFixtures::wav(const ToneSignal& s)
{
    const qint64 frames = qint64(s.seconds) * s.sampleRate;
    // Two bytes a sample: the default signal has 4 * 44100 = 176400 frames and 705600 bytes of
    // data.
    const quint32 dataSize = quint32(frames * s.channels * 2);
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::LittleEndian);
    stream.writeRawData("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8 is 36.
    stream << quint32(36 + dataSize);
    stream.writeRawData("WAVEfmt ", 8);
    stream << quint32(16) << quint16(1) << quint16(s.channels) << quint32(s.sampleRate)
           << quint32(s.sampleRate * s.channels * 2) << quint16(s.channels * 2) << quint16(16);
    stream.writeRawData("data", 4);
    stream << dataSize;
    std::mt19937 noise(12345); // the same bytes on every run
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (qint64 i = 0; i < frames; ++i) {
        const double tone = s.toneLevel * qSin(2.0 * M_PI * s.toneHz * double(i) / s.sampleRate);
        // The channels share the tone, but each sample draws its own noise.
        for (int c = 0; c < s.channels; ++c) {
            // Clamped before scaling, so that tone and noise together cannot overflow 16 bits.
            const double v = qBound(-1.0, tone + s.noiseLevel * unit(noise), 1.0);
            stream << qint16(qRound(v * 32767.0));
        }
    }
    return out;
}

QString MediaFixtures::cacheFolder()
{
    const QString folder = QStringLiteral(VELMORA_FIXTURE_DIR);
    QDir().mkpath(folder);
    return folder;
}

QString MediaFixtures::path(Format format, const ToneSignal& signal)
{
    // Held until the file is ready, so threads that want the same fixture wait for it instead of
    // encoding it twice.
    QMutexLocker lock(&g_mutex);
    const QString base = cacheFolder() + "/" + signalKey(signal);
    const QString target = base + "." + extension(format);
    if (QFile::exists(target))
        return target;
    const QString wavPath = base + ".wav";
    // The WAV stays in the cache, where the other formats of the same signal reuse it as encoder
    // input.
    if (!QFile::exists(wavPath) && !writeAtomically(wavPath, wav(signal))) {
        g_lastError = "cannot write " + wavPath;
        return {};
    }
    if (format == Wav)
        return wavPath;
    return made(target, [&](const QString& partial) { return encode(format, signal, wavPath, partial); });
}

// Made under a name of this process, then renamed: parallel tests may
// make the same fixture at the same time.
QString MediaFixtures::made(const QString& target, const std::function<bool(const QString&)>& make)
{
    // The process id goes before the suffix: a.mp3 is made as a.part1234.mp3. make runs on every
    // call; path() has looked for the target beforehand.
    const QFileInfo info(target);
    const QString partial = QString("%1/%2.part%3.%4")
                                .arg(info.path(), info.completeBaseName())
                                .arg(QCoreApplication::applicationPid())
                                .arg(info.suffix());
    QFile::remove(partial);
    if (!make(partial)) {
        QFile::remove(partial);
        return {};
    }
    // QFile::rename does not replace an existing file. When another process was first, its target
    // is there and counts as success.
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        if (!QFile::exists(target)) {
            g_lastError = "cannot rename to " + target;
            return {};
        }
    }
    return target;
}

QByteArray MediaFixtures::contents(Format format, const ToneSignal& signal)
{
    return fileContents(path(format, signal));
}

QString MediaFixtures::lastError()
{
    // A later success does not clear the text, so it is of use only right after a call that
    // failed.
    QMutexLocker lock(&g_mutex);
    return g_lastError;
}

bool MediaFixtures::encode(Format format, const ToneSignal& s, const QString& in, const QString& out)
{
    const QString kbps = QString::number(s.bitrateKbps);
    // Options shared by the ffmpeg formats: no reading from the terminal, errors only, overwrite
    // the output, and no metadata copied from the input.
    const QStringList ffmpeg = {"-nostdin", "-v", "error", "-y", "-i", in, "-map_metadata", "-1"};
    const QStringList aacRate = s.aacVbrQuality > 0
        ? QStringList {"-c:a", "aac", "-q:a", QString::number(s.aacVbrQuality)}
        : QStringList {"-c:a", "aac", "-b:a", kbps + "k"};
    switch (format) {
    case Wav:
        // Nothing is written here; path() returns the WAV itself before it gets this far.
        return true;
    case Mp3:
        return run("lame", {"--quiet", "--cbr", "-b", kbps, in, out});
    case OggVorbis:
        return run("oggenc", {"--quiet", "-b", kbps, "-o", out, in});
    case Flac:
        return run("flac", {"--silent", "--force", "-o", out, in});
    case Aac:
        return run("ffmpeg", ffmpeg + aacRate + QStringList{"-f", "adts", out});
    case M4a:
        return run("ffmpeg", ffmpeg + aacRate + QStringList{"-f", "ipod", out});
    case Opus:
        return run("ffmpeg", ffmpeg + QStringList{"-c:a", "libopus", "-b:a", kbps + "k", "-f", "ogg", out});
    case Wma:
        return run("ffmpeg", ffmpeg + QStringList{"-c:a", "wmav2", "-b:a", kbps + "k", "-f", "asf", out});
    }
    return false;
}

} // namespace TestSupport
