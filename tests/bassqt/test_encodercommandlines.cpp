/*
 * Checks which command line, start flags and program name the engine chooses for each recording
 * type. The engine used here answers the channel query from a field and keeps the arguments of the
 * encoder start, so the engine's own code runs up to the point where a program would be launched.
 * A table row sets the channel format, station bitrate, MP3 setting and stored parameters, and all
 * of these must be in place before the start method is called. The encoder folder is shared by the
 * whole class and put to use once, before the first test.
 */
#include "tests/bassqt/encoderfolder.h"
#include "tests/bassqt/engineprobe.h"
#include "tests/support/testmain.h"

using BASS::CBass;

namespace {

// An engine whose channel format a test sets and which keeps the encoder
// start it was asked for instead of starting the program.
class CommandLineEngine : public EngineProbe
{
public:
    // Zeroed, so a format that a row calls unknown is simply a rate or channel count of 0.
    BASS_CHANNELINFO channel {};
    QString commandLine;
    DWORD flags = 0;
    // No recording type used here is -1, so a start that never took place cannot pass the type
    // check.
    int type = -1;
    QString emptiedFor; // "mp3" makes the MP3 options empty

    // The query succeeds even for an unknown format. The engine has to notice the zeros, not a
    // failed call.
    BOOL ChannelGetInfo(BASS_CHANNELINFO* info) override
    {
        *info = channel;
        return TRUE;
    }
    bool StartEncoder(const QString& line, const QString&, DWORD encoderFlags, int recordingType) override
    {
        commandLine = line;
        flags = encoderFlags;
        type = recordingType;
        return true;
    }
    // The options come by reference, so clearing them changes the text the engine goes on with.
    void OverrideEncoderCommandLine(QString& options, int recordingType) override
    {
        if (recordingType == 1 && emptiedFor == QLatin1String("mp3"))
            options.clear();
    }
};

// Types without a case give false, so a row with such a type fails at the start check and not at a
// misleading comparison later.
bool startEncoder(CommandLineEngine& engine, int type)
{
    const QString path = QStringLiteral("/nowhere/out");
    switch (type) {
    case 1:
        return engine.StartLameEncoder(path);
    case 3:
        return engine.StartAacPlusEncoder(path);
    case 4:
        return engine.StartOggEncoder(path);
    case 6:
        return engine.StartFlacEncoder(path);
    case 8:
        return engine.StartFaacEncoder(path);
    default:
        return false;
    }
}

// The names carry no .exe suffix. The program column has to use the same spelling, as the expected
// line begins with the path of that name in the folder.
const QStringList kPrograms {"lame", "enc_aacplus", "oggenc2", "flac", "faac"};

} // namespace

class TestEncoderCommandLines : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_folder.use(); }

    // The values of a row follow the columns: type, stored parameters, rate, channels, station
    // kbps and MP3 setting go in; program, options and the MP3 setting afterwards are expected.
    void theCommandLineOfEachEncoder_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<uint>("rate");
        QTest::addColumn<uint>("channels");
        QTest::addColumn<int>("stationKbps");
        QTest::addColumn<int>("mp3Setting");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("options");
        QTest::addColumn<int>("mp3SettingAfter");

        const QString flacStereo = "-c --force-raw-format --endian=little --sample-rate=44100 --channels=2 --bps=16 "
                                   "--sign=signed";
        // The rate is passed in kHz, so 44100 becomes 44.1, and the setting 0 gives -V 4. The two
        // blanks before the last dash belong to the expected text, which is compared exactly.
        QTest::newRow("MP3") << 1 << "" << 44100u << 2u << 0 << 0 << "lame" << "-V 4 -t -r -s 44.1  -" << 0;
        // Zeros are treated as 44100 Hz and not as mono, which gives the same line as the row
        // above.
        QTest::newRow("MP3, format unknown") << 1 << "" << 0u << 0u << 0 << 0 << "lame" << "-V 4 -t -r -s 44.1  -" << 0;
        QTest::newRow("MP3, mono 22050 Hz")
            << 1 << "" << 22050u << 1u << 0 << 0 << "lame" << "-V 4 -t -r -s 22.05 -m mono  -" << 0;
        // A small setting is a VBR level and a larger one a bitrate: 2 gives -V 2, while 192 in
        // the next row gives --cbr -b 192.
        QTest::newRow("MP3, VBR level 2") << 1 << "" << 48000u << 2u << 0 << 2 << "lame" << "-V 2 -t -r -s 48  -" << 2;
        QTest::newRow("MP3, CBR 192")
            << 1 << "" << 44100u << 2u << 0 << 192 << "lame" << "--cbr -b 192 -t -r -s 44.1  -" << 192;
        // 500 here and 20 in the next row both become 128. The correction is written back to the
        // setting, hence 128 in the last column too.
        QTest::newRow("MP3, CBR above 320")
            << 1 << "" << 44100u << 2u << 0 << 500 << "lame" << "--cbr -b 128 -t -r -s 44.1  -" << 128;
        QTest::newRow("MP3, CBR below 32")
            << 1 << "" << 44100u << 2u << 0 << 20 << "lame" << "--cbr -b 128 -t -r -s 44.1  -" << 128;
        // The stored text stands where "-V 4 -t" would be. The setting 5 has no effect on the line
        // and is left alone.
        QTest::newRow("MP3, stored parameters replace the quality and -t")
            << 1 << "--abr 160" << 44100u << 2u << 0 << 5 << "lame" << "--abr 160 -r -s 44.1  -" << 5;
        QTest::newRow("AAC") << 8 << "" << 44100u << 2u << 0 << 0 << "faac" << "-b64 -P -X -R44100 -C2 - -" << 0;
        QTest::newRow("AAC, format unknown") << 8 << "" << 0u << 0u << 0 << 0 << "faac" << "-b64 -P -X -R44100 -C2 - -"
                                             << 0;
        QTest::newRow("AAC, mono 48000 Hz") << 8 << "" << 48000u << 1u << 0 << 0 << "faac"
                                            << "-b64 -P -X -R48000 -C1 - -" << 0;
        // Nothing is added to stored AAC parameters, neither the rate and channels nor the two
        // dashes.
        QTest::newRow("AAC, stored parameters replace everything")
            << 8 << "-b96 -P" << 44100u << 2u << 0 << 0 << "faac" << "-b96 -P" << 0;
        // The options start with a blank of their own. With the one added in the comparison, two
        // blanks follow the program name.
        QTest::newRow("AAC+") << 3 << "" << 44100u << 2u << 0 << 0 << "enc_aacplus"
                              << " - - --silent --rawpcm 44100 2 16" << 0;
        // Of the rates tried, 44100 and 32000 pass unchanged, 48000 is given as 44100 and 22050 as
        // 32000. A channel count of 0 is given as 2.
        QTest::newRow("AAC+, 48000 Hz passes 44100")
            << 3 << "" << 48000u << 2u << 0 << 0 << "enc_aacplus" << " - - --silent --rawpcm 44100 2 16" << 0;
        QTest::newRow("AAC+, 32000 Hz") << 3 << "" << 32000u << 1u << 0 << 0 << "enc_aacplus"
                                        << " - - --silent --rawpcm 32000 1 16" << 0;
        QTest::newRow("AAC+, 22050 Hz passes 32000, channels unknown")
            << 3 << "" << 22050u << 0u << 0 << 0 << "enc_aacplus" << " - - --silent --rawpcm 32000 2 16" << 0;
        // The stored text follows the dashes directly and replaces --silent and --rawpcm, so it
        // has to bring its own leading blank.
        QTest::newRow("AAC+, stored parameters")
            << 3 << " --br 48000" << 44100u << 2u << 0 << 0 << "enc_aacplus" << " - - --br 48000" << 0;
        // -b carries the station's bitrate and is left out when that is 0; -q5 is there in both
        // cases.
        QTest::newRow("Ogg Vorbis, station at 128 kbps")
            << 4 << "" << 44100u << 2u << 128 << 0 << "oggenc2" << "-b128 -q5 -" << 0;
        QTest::newRow("Ogg Vorbis, no station bitrate") << 4 << "" << 44100u << 2u << 0 << 0 << "oggenc2" << "-q5 -"
                                                        << 0;
        QTest::newRow("Ogg Vorbis, stored parameters replace the quality")
            << 4 << "-q 3" << 44100u << 2u << 96 << 0 << "oggenc2" << "-b96 -q 3 -" << 0;
        QTest::newRow("FLAC") << 6 << "" << 44100u << 2u << 0 << 0 << "flac" << flacStereo + " -" << 0;
        QTest::newRow("FLAC, rate unknown") << 6 << "" << 0u << 2u << 0 << 0 << "flac" << flacStereo + " -" << 0;
        // Without the blank at its start the stored text would run into the option before it, as
        // "--sign=signed-8".
        QTest::newRow("FLAC, stored parameters follow without a blank")
            << 6 << " -8" << 44100u << 2u << 0 << 0 << "flac" << flacStereo + " -8 -" << 0;
    }

    void theCommandLineOfEachEncoder()
    {
        QFETCH(int, type);
        QFETCH(QString, parameters);
        QFETCH(int, mp3Setting);
        QFETCH(QString, program);
        QFETCH(QString, options);
        CommandLineEngine engine;
        QFETCH(uint, rate);
        QFETCH(uint, channels);
        engine.channel.freq = rate;
        engine.channel.chans = channels;
        QFETCH(int, stationKbps);
        engine.GetStation().EditStream().SetBitrate(stationKbps);
        engine.SetMp3Bitrate(mp3Setting);
        // Rows without parameters leave the engine's stored value untouched, so they test its
        // initial state.
        if (!parameters.isEmpty())
            engine.SetEncoderParameters(type, parameters);

        QVERIFY(startEncoder(engine, type));
        QCOMPARE(engine.commandLine, m_folder.filePath(program) + QLatin1Char(' ') + options);
        QCOMPARE(engine.type, type);
        QCOMPARE(engine.flags, engine.GetEncoderFlags(type));
        // Read after the start, because building the MP3 line can correct the setting.
        QTEST(engine.GetMp3Bitrate(), "mp3SettingAfter");
        QVERIFY(engine.shownErrors.isEmpty());
    }

    void theFlagsOfEachRecordingType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<uint>("flags");
        // The MP3 and AAC+ rows differ in the lowest bit alone, 0x80040005 against 0x80040004, and
        // that bit is the "no header" of the row names.
        QTest::newRow("MP3: 16-bit, no header") << 1 << 0x80040005u;
        QTest::newRow("WMA: float samples") << 2 << 0x80002100u;
        QTest::newRow("AAC+: 16-bit after a header") << 3 << 0x80040004u;
        QTest::newRow("Ogg Vorbis: float after a header") << 4 << 0x80040008u;
        QTest::newRow("FLAC: 16-bit, no header") << 6 << 0x80040005u;
        QTest::newRow("AAC: 16-bit, no header") << 8 << 0x80040005u;
        QTest::newRow("other") << 0 << 0x80040004u;
    }

    void theFlagsOfEachRecordingType()
    {
        QFETCH(int, type);
        CBass engine;
        QTEST(uint(engine.GetEncoderFlags(type)), "flags");
    }

    // These are the names with the Windows suffix. An empty name stands for a type that needs no
    // separate program.
    void theProgramOfEachRecordingType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("program");
        QTest::newRow("MP3") << 1 << "lame.exe";
        QTest::newRow("WMA") << 2 << "";
        QTest::newRow("AAC+") << 3 << "enc_aacplus.exe";
        QTest::newRow("Ogg Vorbis") << 4 << "oggenc2.exe";
        QTest::newRow("FLAC") << 6 << "flac.exe";
        QTest::newRow("AAC") << 8 << "faac.exe";
        QTest::newRow("the stream's own format") << 0 << "";
    }

    void theProgramOfEachRecordingType()
    {
        QFETCH(int, type);
        CBass engine;
        QTEST(engine.GetEncoderProgram(type), "program");
    }

    void emptiedOptionsStartNothing()
    {
        CommandLineEngine engine;
        engine.emptiedFor = QStringLiteral("mp3");
        QVERIFY(!engine.StartLameEncoder(QStringLiteral("/nowhere/out")));
        // The command line is kept only by the overridden start, so an empty one shows that the
        // engine gave up before reaching it.
        QVERIFY(engine.commandLine.isEmpty());
    }

private:
    EncoderFolder m_folder {kPrograms};
};

VELMORA_TEST_MAIN(TestEncoderCommandLines)
#include "test_encodercommandlines.moc"
