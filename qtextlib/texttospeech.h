#pragma once

#include <QObject>
#include <QString>

namespace QT_EXT {

// The program-wide switch of spoken feedback, read by the toolkit widgets.
// Nothing turns it on unless a caller does.
bool isSpeechFeedbackEnabled();
bool setSpeechFeedbackEnabled(bool on);

// Reads texts aloud through the one voice the process shares, created on
// the first speak. When the system has no speech engine, the first speak
// says so once and every operation then quietly does nothing. The
// operations are static; the one instance only reports what is spoken and
// serves as the translation context. GUI thread only.
class TextToSpeech : public QObject
{
    Q_OBJECT
public:
    // Created on first use, never destroyed.
    static TextToSpeech* instance();

    // Queues the text with its markup removed; returns at once.
    static void speak(const QString& text);
    static void initialize();
    // The object told of the voice's events; only counts when set before
    // the first speak.
    static void setNotifyWindow(QObject* window);
    // Discards what is spoken and queued: 0, or 1 without a voice.
    static int stop();
    static bool isSpeaking();
    // True after the voice reported the end of a text, false after a start.
    static bool isFinished();
    // Takes the voice's pending events; true when one of the start, end or
    // sound events was among them.
    static bool processVoiceEvents();

signals:
    // Every text handed to speak, its markup removed, in order, whether or
    // not the system can speak it.
    void signal_speakRequested(const QString& text);

private:
    TextToSpeech() = default;
};

} // namespace QT_EXT
