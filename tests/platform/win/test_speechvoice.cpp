/*
 * Lets the voice speak through a shell script and checks what the script was given, in what order
 * texts are spoken and which events the voice reports. The script appends its arguments and its
 * standard input to two files beside itself, then sleeps for SPEAK_SECONDS to imitate the time
 * speech takes. Since it appends, cleanup() removes both files after each test. Speaking goes on
 * in the background, so the tests wait with the event loop running.
 */
#include "platform/win/speechvoice.h"
#include "tests/support/testmain.h"

#include <QEvent>

namespace {

// Counts the voice's notifications.
class Receiver : public QObject
{
public:
    bool event(QEvent* event) override
    {
        // Other events still go to QObject, which handles such things as deferred deletion and
        // queued calls.
        if (event->type() != QEvent::Type(Win::SpeechVoice::kNotifyEventType))
            return QObject::event(event);
        ++notifications;
        return true;
    }
    int notifications = 0;
};

// Empties the voice's event queue: takeEvent() stores the next id and returns false once none is
// left.
QList<int> takeEvents(Win::SpeechVoice& voice)
{
    QList<int> events;
    int id = 0;
    while (voice.takeEvent(id))
        events << id;
    return events;
}

} // namespace

// Runs without Qt's speech engines, so the voice falls back to espeak-ng;
// a stand-in espeak-ng on the PATH records what it was given.
class TestSpeechVoice : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // This has to come before the first voice is created, as Qt looks in these paths for its
        // plugins.
        QCoreApplication::setLibraryPaths({});
        QVERIFY(m_bin.isValid());
        // cat and sleep are called by full path because PATH will hold nothing but the script's
        // folder. With exec, sleep takes the place of the shell, so ending the process ends the
        // wait too. The extra line break after the text makes it one line per call.
        writeScript("espeak-ng", "#!/bin/sh\nprintf '%s\\n' \"$*\" >> \"$0.args\"\n/bin/cat >> \"$0.text\"\n"
                                 "printf '\\n' >> \"$0.text\"\nexec /bin/sleep \"${SPEAK_SECONDS:-0}\"\n");
        qputenv("PATH", m_bin.path().toLocal8Bit());
    }

    void textGoesToEspeakOnItsStandardInput()
    {
        qputenv("SPEAK_SECONDS", "0");
        auto voice = Win::SpeechVoice::create();
        QVERIFY(voice);
        Receiver receiver;
        voice->setNotifyReceiver(&receiver);
        // The text looks like an option and like shell commands. It has to arrive unchanged on the
        // standard input, with the arguments the same as for harmless words.
        voice->speak("-v evil; rm -rf / $(id)");
        QVERIFY(voice->isSpeaking());
        QTRY_VERIFY_WITH_TIMEOUT(!voice->isSpeaking(), 10000);
        QCOMPARE(readFile("espeak-ng.text"), QString("-v evil; rm -rf / $(id)\n"));
        QCOMPARE(readFile("espeak-ng.args"), QString("-b 1 --stdin\n"));
        QCOMPARE(takeEvents(*voice), (QList<int>{Win::SpeechVoice::StartInputStream, Win::SpeechVoice::SoundStart,
                                                 Win::SpeechVoice::SoundEnd, Win::SpeechVoice::EndInputStream}));
        // One notification is due per event. They are delivered through the event loop, hence the
        // waiting comparison.
        QTRY_COMPARE(receiver.notifications, 4);
    }

    void textsAreSpokenOneAfterTheOther()
    {
        qputenv("SPEAK_SECONDS", "0");
        auto voice = Win::SpeechVoice::create();
        voice->speak("first");
        voice->speak("second");
        // A null text must not start the script, which would add an empty line to the record.
        voice->speak(QString());
        QTRY_VERIFY_WITH_TIMEOUT(!voice->isSpeaking(), 10000);
        QCOMPARE(readFile("espeak-ng.text"), QString("first\nsecond\n"));
    }

    void purgeDiscardsWhatIsSpokenAndQueued()
    {
        qputenv("SPEAK_SECONDS", "30");
        auto voice = Win::SpeechVoice::create();
        voice->speak("long");
        voice->speak("queued");
        // Waits until the first text has reached the script, so that the purge meets a running
        // process and a queued text.
        QTRY_COMPARE(readFile("espeak-ng.text"), QString("long\n"));
        voice->purge();
        // Five seconds are far less than the script's thirty, so success means that it was stopped
        // and didn't just finish.
        QTRY_VERIFY_WITH_TIMEOUT(!voice->isSpeaking(), 5000);
        // Gives the queued text time to show up in the record in case the purge had let it start.
        QTest::qWait(200);
        QCOMPARE(readFile("espeak-ng.text"), QString("long\n"));
    }

    void withoutReceiverNoEventsAreKept()
    {
        qputenv("SPEAK_SECONDS", "0");
        auto voice = Win::SpeechVoice::create();
        voice->speak("quiet");
        QTRY_VERIFY_WITH_TIMEOUT(!voice->isSpeaking(), 10000);
        int id = 0;
        QVERIFY(!voice->takeEvent(id));
    }

    void noEngineGivesNoVoice()
    {
        QTemporaryDir empty;
        qputenv("PATH", empty.path().toLocal8Bit());
        QVERIFY(!Win::SpeechVoice::create());
        // The tests share one process and its environment, so the script's folder goes back into
        // PATH.
        qputenv("PATH", m_bin.path().toLocal8Bit());
    }

    void cleanup()
    {
        QFile::remove(m_bin.filePath("espeak-ng.text"));
        QFile::remove(m_bin.filePath("espeak-ng.args"));
    }

private:
    void writeScript(const QString& name, const QByteArray& body)
    {
        QFile file(m_bin.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(body);
        // Closing writes out the buffered body, and Linux refuses to run a file that is still open
        // for writing.
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A missing file reads as empty, which lets a test poll for the record before the script has
    // created it.
    QString readFile(const QString& name) const
    {
        QFile file(m_bin.filePath(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir m_bin;
};

VELMORA_TEST_MAIN(TestSpeechVoice)
#include "test_speechvoice.moc"
