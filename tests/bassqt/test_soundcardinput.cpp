/*
 * Checks opening, reopening and freeing a BASS recording input. The one-time setup has to write
 * the ALSA configuration before it initialises the library on device 0, and the tests then share
 * that library state while each builds its own EngineProbe.
 */
#include "tests/bassqt/engineprobe.h"
#include "tests/support/testmain.h"

using BASS::CBass;

namespace {

// ALSA's default input reads silence from /dev/zero, so the test needs no
// sound hardware; written before the audio library looks for devices.
bool installSilentInput()
{
    QFile config(QDir::homePath() + "/.asoundrc");
    return config.open(QIODevice::WriteOnly)
        && config.write("pcm.!default {\n type file\n slave.pcm \"null\"\n file \"/dev/null\"\n"
                        " infile \"/dev/zero\"\n format \"raw\"\n}\n")
        > 0;
}

} // namespace

class TestSoundCardInput : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(installSilentInput());
        QVERIFY(CBass::InitLibrary(0, nullptr, 0, false, 0, nullptr, nullptr));
    }
    void cleanupTestCase() { CBass::Free(); }

    void theInputOpensOnceAndRunsAsARecording()
    {
        EngineProbe engine;
        QVERIFY(!engine.IsRecording());
        QVERIFY(engine.RecordStart(44100, 2, 0, -1, 0));
        QVERIFY(engine.IsRecording());
        QCOMPARE(engine.shownErrors, QStringList());

        // Open already: nothing reaches the library.
        BASS_SetConfig(0xdead, 0);
        QVERIFY(engine.RecordStart(44100, 2, 0, -1, 0));
        // The unknown option passed to BASS_SetConfig left this error code behind. A library call
        // made by the second RecordStart would have replaced it, so finding it unchanged shows
        // that the call returned early.
        QCOMPARE(CBass::ErrorGetCode(), BASS_ERROR_ILLTYPE);
    }

    void freeingTheInputTwiceFailsTheSecondTime()
    {
        EngineProbe engine;
        QVERIFY(engine.RecordStart(44100, 2, 0, -1, 0));
        QVERIFY(CBass::RecordFree());
        QVERIFY(!CBass::RecordFree());
    }

    void anInputThatDoesNotOpenIsShown()
    {
        EngineProbe engine;
        QVERIFY(!engine.RecordStart(44100, 2, 0, 999, 0));
        QCOMPARE(engine.shownErrors, QStringList {"Illegal device number|1"});
        QVERIFY(!engine.IsRecording());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output is included below.
VELMORA_TEST_MAIN(TestSoundCardInput)
#include "test_soundcardinput.moc"
