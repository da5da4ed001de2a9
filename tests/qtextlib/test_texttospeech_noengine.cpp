/*
 * Hides the speech engines from the process, then checks that speaking fails with a single message
 * and that the other calls turn harmless. The slots depend on their order: the message appears
 * only for the first speak in the process, so the test that expects it comes first.
 */
#include "qtextlib/texttospeech.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

using QT_EXT::TextToSpeech;

// A system without any speech engine: no Qt speech plug-in, no espeak-ng.
class TestTextToSpeechNoEngine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Without library paths Qt finds no speech plug-in, and an empty folder as PATH hides
        // espeak-ng. Both must be in place before the first speak looks for an engine.
        QCoreApplication::setLibraryPaths({});
        QVERIFY(m_emptyPath.isValid());
        qputenv("PATH", m_emptyPath.path().toLocal8Bit());
    }

    void firstSpeakSaysSoOnce()
    {
        TestSupport::ModalBoxHelper boxes;
        TextToSpeech::speak("hello");
        QCOMPARE(boxes.boxes().size(), 1);
        // Only the beginning is compared, as the reason depends on the system.
        QVERIFY(boxes.boxes().first().text.startsWith("Microsoft Speech API failed to initialize\n\nReason: "));
        QCOMPARE(boxes.boxes().first().icon, QMessageBox::Critical);

        TextToSpeech::speak("again");
        // Gives a late second box time to appear before the count is checked.
        QTest::qWait(100);
        QCOMPARE(boxes.boxes().size(), 1);
    }

    void textsAreStillReportedInOrder()
    {
        // The signal is sent even when nothing can be spoken, with the tags already removed.
        QSignalSpy requested(TextToSpeech::instance(), &TextToSpeech::signal_speakRequested);
        TextToSpeech::speak("<i>first</i>");
        TextToSpeech::speak("second");
        QCOMPARE(requested.count(), 2);
        QCOMPARE(requested.at(0).first().toString(), QString("first"));
        QCOMPARE(requested.at(1).first().toString(), QString("second"));
    }

    void everyOperationThenDoesNothing()
    {
        // The same answers as before any speak, so a failed start leaves no half-started state.
        QCOMPARE(TextToSpeech::stop(), 1);
        QVERIFY(!TextToSpeech::isSpeaking());
        QVERIFY(!TextToSpeech::processVoiceEvents());
        QVERIFY(!TextToSpeech::isFinished());
    }

private:
    QTemporaryDir m_emptyPath;
};

VELMORA_TEST_MAIN(TestTextToSpeechNoEngine)
#include "test_texttospeech_noengine.moc"
