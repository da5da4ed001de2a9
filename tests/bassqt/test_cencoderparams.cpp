/*
 * Checks how encoder settings are turned into LAME command line text and read back from it.
 * BuildParams() picks the switches by mode, and ParseParams() finds the mode from the switches and
 * then reads the numbers belonging to it. The encoder number passed to both decides whether the
 * text is handled in full.
 */
#include "bassqt/cencoderparams.h"
#include "tests/support/testmain.h"

using BASS::CEncoderParams;

namespace {

const int kMp3 = 1;

} // namespace

class TestCEncoderParams : public QObject
{
    Q_OBJECT
private slots:
    void lameTextIsBuiltAndReadBack_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("quality");
        QTest::addColumn<int>("bitrate");
        QTest::addColumn<int>("maxBitrate");
        QTest::addColumn<QString>("text");
        QTest::newRow("average") << 1 << 0 << 128 << 0 << "--abr 128";
        QTest::newRow("constant") << 2 << 0 << 192 << 0 << "--cbr -b192";
        QTest::newRow("variable") << 3 << 2 << 32 << 320 << "--vbr-new -V2 -b32 -B320";
        QTest::newRow("none") << 0 << 0 << 0 << 0 << "";
    }

    void lameTextIsBuiltAndReadBack()
    {
        QFETCH(int, mode);
        QFETCH(int, quality);
        QFETCH(int, bitrate);
        QFETCH(int, maxBitrate);
        QFETCH(QString, text);
        CEncoderParams params;
        params.mode = mode;
        params.quality = quality;
        params.bitrate = bitrate;
        params.maxBitrate = maxBitrate;
        // Mode 3 with quality 2 and the bitrates 32 and 320 gives "--vbr-new -V2 -b32 -B320".
        QCOMPARE(params.BuildParams(kMp3), text);

        // Starts from a fresh object, so values the text does not carry, such as the quality in
        // "--abr 128", must already be zero.
        CEncoderParams parsed;
        parsed.ParseParams(kMp3, text);
        QCOMPARE(parsed.mode, mode);
        QCOMPARE(parsed.quality, quality);
        QCOMPARE(parsed.bitrate, bitrate);
        QCOMPARE(parsed.maxBitrate, maxBitrate);
    }

    void parsingReadsOnlyWhatTheModeNeeds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("bitrate");
        QTest::addColumn<int>("quality");
        QTest::newRow("quality switch alone is constant") << "-q 2" << 2 << 0 << 7;
        QTest::newRow("capitals") << "--ABR 96" << 1 << 96 << 7;
        // The rest of the text is read as one number.
        QTest::newRow("options after the bitrate") << "--abr 128 -q 2" << 1 << 0 << 7;
    }

    void parsingReadsOnlyWhatTheModeNeeds()
    {
        QFETCH(QString, text);
        CEncoderParams params;
        // The starting values differ from zero, so a field left alone can be told from one set to
        // 0.
        params.quality = 7;
        params.bitrate = 5;
        params.ParseParams(kMp3, text);
        QTEST(params.mode, "mode");
        QTEST(params.bitrate, "bitrate");
        QTEST(params.quality, "quality");
    }

    void aTextWithoutMarkersChangesNoValue()
    {
        CEncoderParams params;
        params.mode = 2;
        params.bitrate = 160;
        params.sampleRate = 44100;
        params.ParseParams(kMp3, "-h --preset standard");
        // The mode is reset even though no marker was found, and the other fields keep their
        // values.
        QCOMPARE(params.mode, 0);
        QCOMPARE(params.bitrate, 160);
        QCOMPARE(params.sampleRate, 44100);
    }

    void otherEncodersHaveNoText()
    {
        CEncoderParams params;
        params.mode = 1;
        params.bitrate = 128;
        QCOMPARE(params.BuildParams(4), QString());
        // For encoder 4 the mode is still recognised from "--cbr", but the 64 is not read and the
        // bitrate stays 128.
        params.ParseParams(4, "--cbr -b64");
        QCOMPARE(params.mode, 2);
        QCOMPARE(params.bitrate, 128);
        params.Clear();
        QCOMPARE(params.mode, 0);
        QCOMPARE(params.bitrate, 0);
    }
};

VELMORA_TEST_MAIN(TestCEncoderParams)
#include "test_cencoderparams.moc"
