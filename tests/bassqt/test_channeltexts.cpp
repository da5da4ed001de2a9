/*
 * Checks the texts and figures the engine shows for a channel: type, mode, flags, bitrate,
 * descriptions and station name. The first tests fill a ChannelInfo by hand through infoOf and
 * need no stream. The later ones drive an EngineProbe, whose header values and station record are
 * set directly in place of a server, and open a fixture file where a real channel is needed.
 * Tables of expectations come from slots ending in _data, whose namesake runs once per row.
 */
#include "tests/bassqt/engineprobe.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/testmain.h"

using BASS::CBass;
using BASS::ChannelInfo;
using TestSupport::MediaFixtures;

namespace {


ChannelInfo infoOf(DWORD type, DWORD frequency = 44100, DWORD channels = 2)
{
    ChannelInfo info;
    info.ctype = type;
    info.freq = frequency;
    info.chans = channels;
    return info;
}

} // namespace

class TestChannelTexts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(CBass::InitLibrary(0, nullptr, 0, false, 0, nullptr, nullptr)); }
    void cleanupTestCase() { CBass::Free(); }

    void channelTypeNames_data()
    {
        // The column type must match the streamed value exactly, or Qt Test aborts on the
        // mismatch; hence the DWORD casts around int literals. A string literal is turned into a
        // QString by Qt Test itself.
        QTest::addColumn<DWORD>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("mp2 counts as mp3") << DWORD(0x10004) << "MP3";
        QTest::newRow("mp3") << DWORD(0x10005) << "MP3";
        QTest::newRow("ogg") << DWORD(0x10002) << "OGG";
        QTest::newRow("wma") << DWORD(0x10301) << "WMA";
        QTest::newRow("flac in ogg") << DWORD(0x10901) << "FLAC Ogg";
        QTest::newRow("aac") << DWORD(0x10b00) << "AAC";
        QTest::newRow("mp4") << DWORD(0x10b01) << "MP4";
        QTest::newRow("float wave") << DWORD(0x50003) << "PCM WAVE(float)";
        QTest::newRow("recording") << DWORD(2) << "Recording Channel";
        QTest::newRow("impulse tracker") << DWORD(0x20004) << "Impulse Tracker Format Music";
        // A type without a name gives an empty text and no placeholder; the engine's
        // GetStreamTypeName then falls back to the station's type, as a later test shows.
        QTest::newRow("opus has no name") << DWORD(BASS_CTYPE_STREAM_OPUS) << "";
        QTest::newRow("none") << DWORD(0) << "";
    }

    void channelTypeNames()
    {
        QFETCH(DWORD, type);
        QTEST(infoOf(type).TypeName(), "name");
    }

    void modeSaysStereoOnlyForTwoChannels_data()
    {
        QTest::addColumn<DWORD>("channels");
        QTest::addColumn<QString>("mode");
        QTest::newRow("stereo") << DWORD(2) << "Stereo";
        QTest::newRow("mono") << DWORD(1) << "Mono";
        // Six channels still read Mono: the text tells two channels from everything else and does
        // not count them.
        QTest::newRow("surround") << DWORD(6) << "Mono";
        QTest::newRow("none") << DWORD(0) << "Mono";
    }

    void modeSaysStereoOnlyForTwoChannels()
    {
        QFETCH(DWORD, channels);
        QTEST(infoOf(BASS_CTYPE_STREAM_MP3, 44100, channels).ModeText(), "mode");
    }

    void flagWordsInTheirOrder_data()
    {
        QTest::addColumn<DWORD>("flags");
        QTest::addColumn<QString>("words");
        QTest::newRow("none") << DWORD(0) << "";
        QTest::newRow("float decoding") << DWORD(0x200100) << "32-bit floating-point decoding channel ";
        // The distance text carries no trailing blank, unlike the other texts in this table, so
        // the next one joins straight on to it. The expected string is two adjacent literals,
        // which the compiler joins the same way.
        QTest::newRow("distance word has no blank") << DWORD(0x20 | 0x80)
                                                    << "Muted when at (or beyond) its max distance"
                                                       "DX8 effect implementation enabled ";
        // 0x100 gives the floating-point words and 0x4 gives Looped, yet the higher bit is written
        // first. Text built by walking the bits upwards would fail this row.
        QTest::newRow("order of the table, not of the bits")
            << DWORD(0x1 | 0x4 | 0x100) << "8-bit 32-bit floating-point Looped ";
    }

    void flagWordsInTheirOrder()
    {
        QFETCH(DWORD, flags);
        QTEST(ChannelInfo::FlagsText(flags), "words");
    }

    // IsMP3 is stricter than the name: 0x10004 reads MP3 in the name table but is refused here.
    // The WMA, AAC and FLAC checks accept both of their codes. Clear sets the type back to 0,
    // which leaves the record empty again.
    void typeTests()
    {
        QVERIFY(infoOf(0x10005).IsMP3());
        QVERIFY(!infoOf(0x10004).IsMP3());
        QVERIFY(infoOf(0x10300).IsWMA() && infoOf(0x10301).IsWMA());
        QVERIFY(infoOf(0x10b00).IsAAC() && infoOf(0x10b01).IsAAC());
        QVERIFY(infoOf(0x10002).IsOgg());
        QVERIFY(infoOf(0x10900).IsFLAC() && infoOf(0x10901).IsFLAC());
        QCOMPARE(infoOf(0, 48000).FrequencyText(), QString("48000 Hz"));
        ChannelInfo info = infoOf(0x10005);
        QVERIFY(!info.IsEmpty());
        info.Clear();
        QVERIFY(info.IsEmpty());
        QCOMPARE(info.ctype, DWORD(0));
    }

    // Traced for the server's 128000: it is above the limit of 1024, so the station's figure is
    // taken, and 96000 there is divided by 1000 to give 96. The limit itself passes, so 1024 is
    // accepted and then divided to 1, while 1025 falls back to 64. A header that is not wholly a
    // number, such as 128k, counts as missing. A negative figure is returned as it is, but its
    // text stops at 0.
    void bitrateFromTheServerOrTheStation_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<int>("station");
        QTest::addColumn<int>("bitrate");
        QTest::addColumn<QString>("text");
        QTest::newRow("server") << "128" << 64 << 128 << "128 kbps";
        QTest::newRow("server in bits per second") << "128000" << 96 << 96 << "96 kbps";
        QTest::newRow("station in bits per second") << "128000" << 96000 << 96 << "96 kbps";
        QTest::newRow("1024 passes, then counts as bits") << "1024" << 64 << 1 << "1 kbps";
        QTest::newRow("1025 falls back") << "1025" << 64 << 64 << "64 kbps";
        QTest::newRow("no server figure") << "" << 192 << 192 << "192 kbps";
        QTest::newRow("not a number") << "128k" << 32 << 32 << "32 kbps";
        QTest::newRow("nothing known") << "" << 0 << 0 << "0 kbps";
        QTest::newRow("negative shows as 0") << "-5" << -5 << -5 << "0 kbps";
    }

    void bitrateFromTheServerOrTheStation()
    {
        QFETCH(QString, header);
        QFETCH(int, station);
        EngineProbe engine;
        engine.HeaderValues().SetBitrate(header);
        engine.GetStation().EditStream().SetBitrate(station);
        QTEST(engine.GetBitrate(), "bitrate");
        QTEST(engine.GetBitrateText(), "text");
        QTEST(engine.GetBitrateLabel(), "text");
    }

    void fullAndShortDescriptions()
    {
        // The mp3 fixture supplies mode, rate and type, and the header value supplies the bitrate;
        // the short form just leaves out the rate.
        EngineProbe engine;
        QVERIFY(engine.StreamCreateFile(FALSE, MediaFixtures::path(MediaFixtures::Mp3), 0, 0, kFileFlags));
        engine.HeaderValues().SetBitrate("128");
        QCOMPARE(engine.GetChannelDescription(), QString("128 kbps, Stereo, 44100 Hz, MP3"));
        QCOMPARE(engine.GetChannelShortDescription(), QString("128 kbps, Stereo, MP3"));
        QCOMPARE(engine.GetChannelTypeText(), QString("MP3"));
        QCOMPARE(engine.GetChannelModeText(), QString("Stereo"));
        QCOMPARE(engine.GetStreamTypeName(), QString("MP3"));
        QCOMPARE(engine.GetStreamType(), 1);
    }

    void descriptionOfAMonoStreamAtAnotherRate()
    {
        TestSupport::ToneSignal mono;
        mono.channels = 1;
        mono.sampleRate = 22050;
        mono.bitrateKbps = 64;
        EngineProbe engine;
        QVERIFY(engine.StreamCreateFile(FALSE, MediaFixtures::path(MediaFixtures::OggVorbis, mono), 0, 0,
                                        kFileFlags));
        engine.GetStation().EditStream().SetBitrate(64);
        QCOMPARE(engine.GetChannelDescription(), QString("64 kbps, Mono, 22050 Hz, OGG"));
    }

    // Opus has no name in the type table, so the station's type 4 supplies OGG and the numeric
    // type too. With neither a channel nor a station type the engine reports Unknown and 0.
    void aChannelWithoutATypeNameUsesTheStationsType()
    {
        EngineProbe engine;
        QVERIFY(engine.StreamCreateFile(FALSE, MediaFixtures::path(MediaFixtures::Opus), 0, 0, kFileFlags));
        engine.GetStation().EditStream().SetType(4);
        QCOMPARE(engine.GetStreamTypeName(), QString("OGG"));
        QCOMPARE(engine.GetStreamType(), 4);
        EngineProbe nothing;
        QCOMPARE(nothing.GetStreamTypeName(), QString("Unknown"));
        QCOMPARE(nothing.GetStreamType(), 0);
    }

    // The first text that is not empty wins, in the order station, server title, server name,
    // author. A maximum length of 0 means no limit; 5 cuts Radio Paradise to Radio, and a limit
    // beyond the text's length changes nothing.
    void stationNameElseTheServersName_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("author");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("shown");
        QTest::newRow("station") << "Rock & Roll FM" << "t" << "n" << "a" << 0 << "Rock & Roll FM";
        QTest::newRow("server title") << "" << "t" << "n" << "a" << 0 << "t";
        QTest::newRow("server name") << "" << "" << "n" << "a" << 0 << "n";
        QTest::newRow("wma author") << "" << "" << "" << "a" << 0 << "a";
        QTest::newRow("none") << "" << "" << "" << "" << 0 << "";
        QTest::newRow("cut") << "Radio Paradise" << "" << "" << "" << 5 << "Radio";
        QTest::newRow("short enough") << "Radio" << "" << "" << "" << 50 << "Radio";
    }

    void stationNameElseTheServersName()
    {
        QFETCH(QString, station);
        QFETCH(QString, title);
        QFETCH(QString, name);
        QFETCH(QString, author);
        QFETCH(int, maxLength);
        EngineProbe engine;
        engine.GetStation().SetName(station);
        engine.HeaderValues().SetTitle(title);
        engine.HeaderValues().SetName(name);
        engine.HeaderValues().SetAuthor(author);
        QTEST(engine.GetStationName(maxLength), "shown");
    }

    void averageBitrateOverTheChannelsLength()
    {
        EngineProbe engine;
        QCOMPARE(engine.BytesToBitrate(0), 0);
        QVERIFY(engine.StreamCreateFile(FALSE, MediaFixtures::path(MediaFixtures::Wav), 0, 0, kFileFlags));
        // Over 4 seconds 500 bytes make one kbps, rounded to the nearest.
        QCOMPARE(engine.BytesToBitrate(64000), 128);
        // 64249 bytes come to 128.498 kbps and go down; 64250 are exactly 128.5 and go up.
        QCOMPARE(engine.BytesToBitrate(64249), 128);
        QCOMPARE(engine.BytesToBitrate(64250), 129);
        QCOMPARE(engine.FileBytesToBitrate(64000), 128);
    }

    void aChannelOfNoLengthHasNoBitrate()
    {
        EngineProbe engine;
        QVERIFY(engine.StreamCreate(44100, 2, BASS_SAMPLE_FLOAT));
        // A stream fed by the program has no length to divide by, so the answer is 0 even with a
        // channel open.
        QCOMPARE(engine.BytesToBitrate(64000), 0);
    }

    void bytesOfAMillisecond()
    {
        EngineProbe engine;
        QVERIFY(engine.StreamCreateFile(FALSE, MediaFixtures::path(MediaFixtures::Wav), 0, 0, kFileFlags));
        const int bytes = engine.GetBytesPerMillisecond();
        QCOMPARE(bytes, int(BASS_ChannelSeconds2Bytes(engine.GetHChannel(), 0.001)));
        // At 44100 Hz a millisecond holds 44.1 frames; with 8 bytes a frame (two float samples)
        // that is 352.8 bytes, so the bounds 352 and 360 accept either rounding to a whole frame.
        QVERIFY(bytes >= 44 * 8 && bytes <= 45 * 8);
        EngineProbe wma;
        QVERIFY(wma.WMA_StreamCreateFile(FALSE, MediaFixtures::path(MediaFixtures::Wma), 0, 0, kFileFlags));
        // For a WMA channel the engine answers 0 although the channel is open, so callers that
        // divide by this figure have to expect 0.
        QCOMPARE(wma.GetBytesPerMillisecond(), 0);
    }

    void fileSecondsOnlyForLocalFiles()
    {
        EngineProbe engine;
        QVERIFY(engine.StreamCreateFile(FALSE, MediaFixtures::path(MediaFixtures::Wav), 0, 0, kFileFlags));
        // Only a file opened by the file connect counts as local.
        QCOMPARE(engine.FileBytesToSeconds(44100 * 8), 0);
        QCOMPARE(engine.GetFileLengthSeconds(), 0);
    }

    void theStreamAddressGoesToTheStationRecord()
    {
        EngineProbe engine;
        // SetURL writes the station record, while the engine's own GetURL stays empty until a
        // connect fills it.
        engine.SetURL("http://127.0.0.1/live");
        QCOMPARE(engine.GetStation().GetURL(), QString("http://127.0.0.1/live"));
        QCOMPARE(engine.GetURL(), QString());
    }
};

VELMORA_TEST_MAIN(TestChannelTexts)
#include "test_channeltexts.moc"
