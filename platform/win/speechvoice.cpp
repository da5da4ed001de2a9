/*
 * Speaks queued texts one after another, through a Qt speech engine or, when none works, through
 * one espeak-ng process per text. speak adds to the queue and startNext takes the oldest; the end
 * of a text leads to onFinished, which calls startNext again. m_speaking is set while a text is
 * under way and makes later ones wait. Starts and ends are kept as event ids: a posted event
 * alerts the receiver, and takeEvent hands them out in order.
 */
#include "platform/win/speechvoice.h"

#include "platform/win/logcategories.h"

#include <QCoreApplication>
#include <QEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTextToSpeech>

namespace Win {

namespace {

// The speech dispatcher is the desktop's own choice of voice; other engines follow.
QStringList enginesInOrder()
{
    QStringList engines = QTextToSpeech::availableEngines();
    const int dispatcher = engines.indexOf(QStringLiteral("speechd"));
    // -1 means it is not there and 0 that it is already first; neither needs a move.
    if (dispatcher > 0)
        engines.move(dispatcher, 0);
    return engines;
}

QTextToSpeech* workingEngine()
{
    for (const QString& name : enginesInOrder()) {
        auto* engine = new QTextToSpeech(name);
        if (engine->state() != QTextToSpeech::BackendError)
            return engine;
        delete engine;
    }
    return nullptr;
}

} // namespace

std::unique_ptr<SpeechVoice> SpeechVoice::create()
{
    QTextToSpeech* engine = workingEngine();
    // espeak-ng is looked up only without an engine, so a voice has one or the other, and
    // startNext can choose by m_engine alone.
    const QString espeak = engine ? QString() : QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    if (!engine && espeak.isEmpty()) {
        qCDebug(lcPlatform) << "SpeechVoice::create no speech engine";
        return nullptr;
    }
    return std::unique_ptr<SpeechVoice>(new SpeechVoice(engine, espeak));
}

SpeechVoice::SpeechVoice(QTextToSpeech* engine, const QString& espeakProgram)
    : m_engine(engine)
    , m_espeakProgram(espeakProgram)
{
    if (!m_engine)
        return;
    m_engine->setParent(this);
    connect(m_engine, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
        // An engine also changes state when nothing is being spoken; m_speaking keeps that from
        // counting as the end of a text.
        if (state == QTextToSpeech::Speaking)
            onStarted();
        else if (m_speaking)
            onFinished();
    });
}

SpeechVoice::~SpeechVoice()
{
    // Stops the voice at once instead of waiting for espeak-ng to finish.
    if (m_process)
        m_process->kill();
}

void SpeechVoice::speak(const QString& text)
{
    if (text.isEmpty())
        return;
    m_queue.append(text);
    if (!m_speaking)
        startNext();
}

void SpeechVoice::purge()
{
    // Emptied before stopping, because the stop leads to onFinished, which would otherwise start
    // the next text.
    m_queue.clear();
    if (!m_speaking)
        return;
    if (m_engine)
        m_engine->stop();
    else if (m_process)
        m_process->kill();
}

bool SpeechVoice::isSpeaking() const
{
    return m_speaking;
}

void SpeechVoice::setNotifyReceiver(QObject* receiver)
{
    m_notifyReceiver = receiver;
}

bool SpeechVoice::takeEvent(int& id)
{
    if (m_events.isEmpty())
        return false;
    id = m_events.dequeue();
    return true;
}

void SpeechVoice::startNext()
{
    if (m_queue.isEmpty())
        return;
    // Set before the text is handed over, since the engine's state handler relies on it to
    // recognise the end.
    m_speaking = true;
    const QString text = m_queue.takeFirst();
    if (m_engine)
        m_engine->say(text);
    else
        startEspeak(text);
}

void SpeechVoice::startEspeak(const QString& text)
{
    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->setStandardOutputFile(QProcess::nullDevice());
    connect(m_process, &QProcess::started, this, &SpeechVoice::onStarted);
    connect(m_process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this, &SpeechVoice::onFinished);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A process that never started sends no finished signal. Other errors, such as a crash, do
        // bring one, and handling them here too would finish the text twice.
        if (error == QProcess::FailedToStart)
            onFinished();
    });
    // -b 1: the text is UTF-8.
    m_process->start(m_espeakProgram, {QStringLiteral("-b"), QStringLiteral("1"), QStringLiteral("--stdin")});
    m_process->write(text.toUtf8());
    // With --stdin the program reads until the end of input; the channel closes once the text is
    // written.
    m_process->closeWriteChannel();
}

void SpeechVoice::onStarted()
{
    addEvent(StartInputStream);
    addEvent(SoundStart);
}

void SpeechVoice::onFinished()
{
    if (m_process) {
        // This can run inside a signal of the same process, so it must not be deleted on the spot.
        m_process->deleteLater();
        m_process = nullptr;
    }
    m_speaking = false;
    addEvent(SoundEnd);
    addEvent(EndInputStream);
    startNext();
}

void SpeechVoice::addEvent(int id)
{
    // Without a receiver the ids are dropped, so they do not pile up unread.
    if (!m_notifyReceiver)
        return;
    m_events.enqueue(id);
    // The event carries no id, only word that one is waiting. Posting returns at once, and Qt
    // deletes the event after delivery.
    QCoreApplication::postEvent(m_notifyReceiver, new QEvent(QEvent::Type(kNotifyEventType)));
}

} // namespace Win
