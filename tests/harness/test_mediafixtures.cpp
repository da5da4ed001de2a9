/*
 * Makes short audio files and has ffprobe, a separate program that must be installed, confirm
 * their codec and length. The WAV header is checked directly at fixed offsets, since its layout is
 * simple enough; the other formats rely on probeDuration().
 */
#include "tests/support/mediafixtures.h"
#include "tests/support/testmain.h"

#include <QProcess>

using namespace TestSupport;

namespace {

// Duration in seconds as ffprobe reads it; -1 when it cannot.
double probeDuration(const QString& path, QString* codec)
{
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-select_streams", "a:0", "-show_entries",
                            "stream=codec_name:format=duration", "-of", "default=nw=1", path});
    // Also false when ffprobe cannot be started. The codec then stays empty, so the caller's
    // comparison fails.
    if (!probe.waitForFinished(30000))
        return -1;
    double duration = -1;
    for (const QByteArray& line : probe.readAllStandardOutput().split('\n')) {
        // 11 and 9 are the lengths of the two prefixes: "duration=4.0" leaves "4.0".
        if (line.startsWith("codec_name="))
            *codec = QString::fromLatin1(line.mid(11));
        if (line.startsWith("duration="))
            duration = line.mid(9).toDouble();
    }
    return duration;
}

} // namespace

class TestMediaFixtures : public QObject
{
    Q_OBJECT
private slots:
    void wavHeaderDescribesTheSignal()
    {
        ToneSignal s;
        s.seconds = 1;
        s.sampleRate = 8000;
        s.channels = 1;
        const QByteArray wav = MediaFixtures::wav(s);
        // One second of mono at 8000 samples of two bytes each, behind a 44-byte header: 16044
        // bytes in all.
        QCOMPARE(wav.size(), 44 + 8000 * 2);
        QCOMPARE(wav.left(4), QByteArray("RIFF"));
        QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(wav.mid(36, 4), QByteArray("data"));
        QCOMPARE(MediaFixtures::wav(s), wav); // reproducible
    }

    void everyFormatIsMadeAndDecodes_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("codec");
        QTest::newRow("wav") << int(MediaFixtures::Wav) << "pcm_s16le";
        QTest::newRow("mp3") << int(MediaFixtures::Mp3) << "mp3";
        QTest::newRow("aac") << int(MediaFixtures::Aac) << "aac";
        // The codec is the same as for aac; only the container differs.
        QTest::newRow("m4a") << int(MediaFixtures::M4a) << "aac";
        QTest::newRow("ogg") << int(MediaFixtures::OggVorbis) << "vorbis";
        QTest::newRow("opus") << int(MediaFixtures::Opus) << "opus";
        QTest::newRow("flac") << int(MediaFixtures::Flac) << "flac";
        QTest::newRow("wma") << int(MediaFixtures::Wma) << "wmav2";
    }

    void everyFormatIsMadeAndDecodes()
    {
        QFETCH(int, format);
        QFETCH(QString, codec);
        const QString path = MediaFixtures::path(MediaFixtures::Format(format));
        QVERIFY2(!path.isEmpty(), qPrintable(MediaFixtures::lastError()));
        QVERIFY(path.endsWith("." + MediaFixtures::extension(MediaFixtures::Format(format))));
        QString seen;
        const double duration = probeDuration(path, &seen);
        QCOMPARE(seen, codec);
        // Encoders may pad the signal, so 4.1 seconds passes while 4.2 fails, as does the -1 of a
        // failed probe.
        QVERIFY2(qAbs(duration - 4.0) < 0.15, qPrintable(QString::number(duration)));
        QCOMPARE(MediaFixtures::path(MediaFixtures::Format(format)), path); // cached
    }
};

VELMORA_TEST_MAIN(TestMediaFixtures)
#include "test_mediafixtures.moc"
