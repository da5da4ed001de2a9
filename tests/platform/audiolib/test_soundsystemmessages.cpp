#include "platform/audiolib/soundsystemmessages.h"
#include "tests/support/logcapture.h"
#include "tests/support/testmain.h"

#include <alsa/asoundlib.h>
#include <cerrno>
#include <jack/jack.h>

using TestSupport::LogCapture;

// What ALSA and the JACK client library report reaches the audio area's
// debug lines instead of the terminal.
class TestSoundSystemMessages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { AudioLib::SoundSystemMessages::route(); }

    void anAlsaErrorIsALineOfTheAudioArea()
    {
        LogCapture log;
        snd_lib_error("confmisc.c", 855, "parse_card", -ENOENT, "cannot find card '%d'", 0);
        QCOMPARE(log.lines(),
                 QStringList {"ALSA confmisc.c:855:(parse_card) cannot find card '0': No such file or directory"});
    }

    // No server of that name runs, so the client library says why it fails.
    void aJackErrorIsALineOfTheAudioArea()
    {
        qputenv("JACK_DEFAULT_SERVER", "velmora-test-no-server");
        LogCapture log;
        jack_status_t status;
        jack_client_t* client = jack_client_open("velmora-test", JackNoStartServer, &status);
        if (client)
            jack_client_close(client);
        QVERIFY(!client);
        QVERIFY2(!log.linesStartingWith(QStringLiteral("JACK ")).isEmpty(), qPrintable(log.text()));
    }
};

VELMORA_TEST_MAIN(TestSoundSystemMessages)
#include "test_soundsystemmessages.moc"
