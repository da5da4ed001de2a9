/*
 * Checks the speech functions against a real engine, from the silent state before the first speak
 * to the end of a spoken text. TextToSpeech keeps its state for the whole process, so the order of
 * the slots matters: Qt Test runs them as declared, and the check of the unused state has to
 * precede the first speak.
 */
#include "qtextlib/texttospeech.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QTextToSpeech>

using QT_EXT::TextToSpeech;

namespace {

// Counts the events of type 1024, by which the speech code notifies its window, and leaves the
// others to QObject.
class NotifyWindow : public QObject
{
public:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::Type(1024))
            return QObject::event(event);
        ++notifications;
        return true;
    }
    int notifications = 0;
};

} // namespace

// Speaks through the machine's own engine (a Qt speech plug-in or
// espeak-ng, installed by scripts/deps); no sound card is needed.
class TestTextToSpeech : public QObject
{
    Q_OBJECT
private slots:
    void feedbackSwitchIsOffUntilTurnedOn()
    {
        QVERIFY(!QT_EXT::isSpeechFeedbackEnabled());
        QVERIFY(QT_EXT::setSpeechFeedbackEnabled(true));
        QVERIFY(QT_EXT::isSpeechFeedbackEnabled());
        // The setter returns the new state and not whether it succeeded: true above, false here.
        QVERIFY(!QT_EXT::setSpeechFeedbackEnabled(false));
    }

    void nothingHappensBeforeTheFirstSpeak()
    {
        // A result of 1 means there was nothing to stop; once a text has been spoken, stop gives
        // 0.
        QCOMPARE(TextToSpeech::stop(), 1);
        QVERIFY(!TextToSpeech::isSpeaking());
        QVERIFY(!TextToSpeech::processVoiceEvents());
        QVERIFY(!TextToSpeech::isFinished());
    }

    void spokenTextReportsItsStartAndEnd()
    {
        // Catches the message box that a failing engine start shows, so that the test can skip
        // instead of hanging.
        TestSupport::ModalBoxHelper boxes;
        TextToSpeech::setNotifyWindow(&m_window);
        QSignalSpy requested(TextToSpeech::instance(), &TextToSpeech::signal_speakRequested);
        TextToSpeech::speak("<b>Now playing</b> on Radio");
        QCOMPARE(requested.count(), 1);
        QCOMPARE(requested.first().first().toString(), QString("Now playing on Radio"));
        if (!boxes.boxes().isEmpty())
            QSKIP("this machine has no speech engine");
        QTRY_VERIFY_WITH_TIMEOUT(m_window.notifications > 0, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!TextToSpeech::isSpeaking(), 20000);
        // The first call takes up the waiting events and so learns of the end; the second finds
        // none left and returns false.
        QVERIFY(TextToSpeech::processVoiceEvents());
        QVERIFY(TextToSpeech::isFinished());
        QVERIFY(!TextToSpeech::processVoiceEvents());
    }

    void stopDiscardsWhatIsQueued()
    {
        TextToSpeech::speak("first of two texts");
        TextToSpeech::speak("second of two texts");
        QCOMPARE(TextToSpeech::stop(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!TextToSpeech::isSpeaking(), 20000);
        TextToSpeech::processVoiceEvents();
        QVERIFY(TextToSpeech::isFinished());
    }

private:
    // A member, so that it is still there when later tests speak: the window stays set after the
    // test that set it.
    NotifyWindow m_window;
};

VELMORA_TEST_MAIN(TestTextToSpeech)
#include "test_texttospeech.moc"
