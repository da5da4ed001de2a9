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
// says so once and every operation then quietly does nothing. Only static
// operations; the class serves as the translation context. GUI thread only.
class TextToSpeech : public QObject
{
    Q_OBJECT
public:
    TextToSpeech() = delete;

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
};

} // namespace QT_EXT
