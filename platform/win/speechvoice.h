#pragma once

#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QStringList>

#include <memory>

class QProcess;
class QTextToSpeech;

namespace Win {

// The counterpart of a SAPI voice: speaks texts one after the other in the
// background, through Qt's speech engines (the speech dispatcher, else
// flite) or, when none works, the espeak-ng program (the text goes to its
// standard input, never onto a command line). GUI thread only.
class SpeechVoice : public QObject
{
    Q_OBJECT
public:
    // SAPI event ids, as the voice reports them.
    enum Event { StartInputStream = 1, EndInputStream = 2, SoundStart = 35, SoundEnd = 36 };
    // Posted to the notify receiver for every event: the counterpart of WM_USER.
    static constexpr int kNotifyEventType = 1024;

    // Null when this system has no speech engine.
    static std::unique_ptr<SpeechVoice> create();
    ~SpeechVoice() override;

    // Queues the text; an empty text is ignored.
    void speak(const QString& text);
    // Discards what is being spoken and what is queued.
    void purge();
    bool isSpeaking() const;

    // Events are kept, and the receiver told of each, only once a receiver is set.
    void setNotifyReceiver(QObject* receiver);
    // Takes the oldest event; false when there is none.
    bool takeEvent(int& id);

private:
    SpeechVoice(QTextToSpeech* engine, const QString& espeakProgram);

    void startNext();
    void startEspeak(const QString& text);
    void onStarted();
    void onFinished();
    void addEvent(int id);

    QTextToSpeech* m_engine;      // child; null when espeak-ng speaks
    QString m_espeakProgram;
    QProcess* m_process = nullptr; // the running espeak-ng, a child
    QStringList m_queue;
    bool m_speaking = false;
    QPointer<QObject> m_notifyReceiver;
    QQueue<int> m_events;
};

} // namespace Win
