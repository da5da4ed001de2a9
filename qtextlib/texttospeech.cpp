/*
 * Speaks texts through one voice held in a function-local static, which the static methods share.
 * speak strips the markup, announces the text by signal, creates the voice if need be and passes
 * the text on. The finished flag does not follow the voice by itself: it changes only when
 * processVoiceEvents is called and takes the pending events.
 */
#include "qtextlib/texttospeech.h"

#include "platform/win/logcategories.h"
#include "platform/win/speechvoice.h"
#include "qtextlib/messageboxes.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>

#include <memory>

namespace QT_EXT {

namespace {

struct VoiceState
{
    std::unique_ptr<Win::SpeechVoice> voice;
    bool initialised = false;
    // Turns null when the receiver is destroyed, so initialize cannot pass on a dangling pointer.
    QPointer<QObject> notifyWindow;
    bool finished = false;
    bool speechFeedback = false;
};

VoiceState& state()
{
    static VoiceState instance;
    return instance;
}

// The voice's engine must go while the application still exists.
void releaseVoice()
{
    state().voice.reset();
}

} // namespace

bool isSpeechFeedbackEnabled()
{
    return state().speechFeedback;
}

bool setSpeechFeedbackEnabled(bool on)
{
    // Assigns and returns the new value, not the previous one.
    return state().speechFeedback = on;
}

void TextToSpeech::initialize()
{
    VoiceState& s = state();
    if (s.initialised)
        return;
    // Set before the attempt, so a failed creation is not tried again and its message appears
    // once.
    s.initialised = true;
    s.voice = Win::SpeechVoice::create();
    if (!s.voice) {
        showErrorWithReason(tr("Microsoft Speech API failed to initialize"));
        return;
    }
    // Runs while the application object is being destroyed; the static state would otherwise hold
    // the voice until after main. Later calls then find no voice and take the same path as on a
    // system without one.
    qAddPostRoutine(releaseVoice);
    if (s.notifyWindow)
        s.voice->setNotifyReceiver(s.notifyWindow);
}

TextToSpeech* TextToSpeech::instance()
{
    static TextToSpeech* const reporter = new TextToSpeech;
    return reporter;
}

void TextToSpeech::speak(const QString& text)
{
    // A less-than sign with no greater-than sign after it is not markup and stays in the text.
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString plain = text;
    plain.remove(tag);
    emit instance()->signal_speakRequested(plain);
    initialize();
    if (state().voice)
        state().voice->speak(plain);
}

void TextToSpeech::setNotifyWindow(QObject* window)
{
    state().notifyWindow = window;
}

int TextToSpeech::stop()
{
    if (!state().voice)
        return 1;
    state().voice->purge();
    return 0;
}

bool TextToSpeech::isSpeaking()
{
    return state().voice && state().voice->isSpeaking();
}

bool TextToSpeech::isFinished()
{
    return state().finished;
}

bool TextToSpeech::processVoiceEvents()
{
    VoiceState& s = state();
    if (!s.voice)
        return false;
    bool seen = false;
    int id = 0;
    // Empties the queue in one call. When several starts and ends are waiting, the last one
    // decides the finished flag.
    while (s.voice->takeEvent(id)) {
        switch (id) {
        case Win::SpeechVoice::StartInputStream:
            qCDebug(Win::lcPlatform) << "SPEI_START_INPUT_STREAM";
            s.finished = false;
            break;
        case Win::SpeechVoice::EndInputStream:
            qCDebug(Win::lcPlatform) << "SPEI_END_INPUT_STREAM";
            s.finished = true;
            break;
        case Win::SpeechVoice::SoundStart:
            qCDebug(Win::lcPlatform) << "SPEI_SOUND_START";
            break;
        case Win::SpeechVoice::SoundEnd:
            qCDebug(Win::lcPlatform) << "SPEI_SOUND_END";
            break;
        default:
            // Goes straight to the next event: other kinds are taken off the queue but do not
            // count as seen.
            continue;
        }
        seen = true;
    }
    return seen;
}

} // namespace QT_EXT
