/*
 * Feeds the frame search two kinds of input: encoded tones cut at awkward offsets, whose remainder
 * must decode without errors, and hand-built bytes with exact expected answers. Both tests look at
 * two results, the start offset, which is -1 while no frame is confirmed, and the settled offset,
 * up to which the bytes have been ruled out as a start. Qt Test runs each slot once per row of the
 * table filled by its _data partner.
 */
#include "bassqt/framestart.h"
#include "tests/support/audioprobe.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/testmain.h"

#include <QTemporaryDir>

using BASS::FrameStart;
using TestSupport::AudioProbe;
using TestSupport::MediaFixtures;

// The first whole frame of MPEG audio or ADTS data cut at any byte.
class TestFrameStart : public QObject
{
    Q_OBJECT
private slots:
    void aCutAnywhereFindsAFrameThatDecodesCleanly_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("sampleRate");
        QTest::addColumn<int>("cut");
        for (const int cut : {1, 100, 383, 385, 1001, 4097}) {
            QTest::addRow("MP3 at 48 kHz from byte %d", cut) << int(MediaFixtures::Mp3) << 48000 << cut;
            QTest::addRow("MP3 at 44.1 kHz from byte %d", cut) << int(MediaFixtures::Mp3) << 44100 << cut;
            QTest::addRow("ADTS from byte %d", cut) << int(MediaFixtures::Aac) << 44100 << cut;
        }
    }

    void aCutAnywhereFindsAFrameThatDecodesCleanly()
    {
        QFETCH(int, format);
        QFETCH(int, sampleRate);
        QFETCH(int, cut);
        TestSupport::ToneSignal signal;
        signal.seconds = 2;
        signal.sampleRate = sampleRate;
        const QByteArray data = MediaFixtures::contents(MediaFixtures::Format(format), signal).mid(cut);
        QVERIFY(data.size() > 8000);
        int settled = -1;
        const int start = FrameStart::find(data, &settled);
        QVERIFY(start >= 0);
        // Once a frame is found, both results must agree: everything before the start is ruled
        // out, and the start itself is not.
        QCOMPARE(settled, start);
        // No frame is longer than this at these rates.
        QVERIFY(start < 2048);
        QTemporaryDir folder;
        const QString path = folder.filePath("cut." + MediaFixtures::extension(MediaFixtures::Format(format)));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data.mid(start));
        file.close();
        QCOMPARE(AudioProbe::decodeErrors(path), QString());
    }

    void whatOnlyLooksLikeAHeaderIsNoFrame_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("settled");
        // MPEG-1 layer III, 128 kbit/s, 48 kHz: 384 bytes a frame.
        const QByteArray header("\xFF\xFB\x94\x00", 4);
        const QByteArray body(380, '\x11');
        // The last five bytes stay open, since a header could still begin there once more data
        // arrives: 600 - 5 = 595, and likewise 784 - 5 = 779 further down.
        QTest::newRow("sync bits only") << QByteArray(600, '\xFF') << -1 << 595;
        // The bad header is ruled out, but the good one at 384 needs a successor at 384 + 384 =
        // 768, exactly where the data ends, so it stays undecided.
        QTest::newRow("reserved version") << QByteArray("\xFF\xEB\x94\x00", 4) + body + header + body << -1 << 384;
        QTest::newRow("free bitrate") << QByteArray("\xFF\xFB\x04\x00", 4) + body + header + body << -1 << 384;
        QTest::newRow("reserved sample rate") << QByteArray("\xFF\xFB\x9C\x00", 4) + body + header + body << -1 << 384;
        QTest::newRow("a header with no frame after it") << header + body + QByteArray(400, '\x22') << -1 << 779;
        QTest::newRow("a header awaiting its next frame") << QByteArray(10, '\x33') + header + body << -1 << 10;
        QTest::newRow("two frames") << QByteArray(10, '\x33') + header + body + header + body << 10 << 10;
        // The false header announces 44.1 kHz, so its frame would be 144 * 128000 / 44100 = 417
        // bytes long; offset 417 holds filler, which rejects it.
        QTest::newRow("a false header before two frames")
            << QByteArray("\xFF\xFB\x90\x00", 4) + QByteArray(6, '\x33') + header + body + header + body << 10 << 10;
        QTest::newRow("too short to tell") << QByteArray("\xFF\xFB\x94", 3) << -1 << 0;
    }

    void whatOnlyLooksLikeAHeaderIsNoFrame()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, start);
        QFETCH(int, settled);
        // No row expects -1 here, so a search that left the value unwritten would fail.
        int found = -1;
        QCOMPARE(FrameStart::find(data, &found), start);
        QCOMPARE(found, settled);
    }
};

VELMORA_TEST_MAIN(TestFrameStart)
#include "test_framestart.moc"
