/*
 * Passes the messages of ALSA and JACK on to the lcAudio debug category. route() installs three
 * plain callbacks, which the libraries then call with each message.
 */
#include "platform/audiolib/soundsystemmessages.h"

#include "platform/audiolib/logcategories.h"

#include <QString>

#include <alsa/asoundlib.h>
#include <cstdarg>
#include <jack/jack.h>
#include <mutex>

namespace AudioLib {

namespace {

void alsaMessage(const char* file, int line, const char* function, int error, const char* format, ...)
{
    // Leaves before formatting, so that no text is built while debug output is off.
    if (!lcAudio().isDebugEnabled())
        return;
    va_list arguments;
    va_start(arguments, format);
    QString text = QString::vasprintf(format, arguments);
    va_end(arguments);
    // A zero code means there is no system error to append.
    if (error)
        text += QStringLiteral(": ") + QString::fromLocal8Bit(snd_strerror(error));
    qCDebug(lcAudio).noquote() << QStringLiteral("ALSA %1:%2:(%3) %4").arg(QString::fromLocal8Bit(file)).arg(line)
                                          .arg(QString::fromLocal8Bit(function), text);
}

void jackError(const char* message)
{
    qCDebug(lcAudio).noquote() << QStringLiteral("JACK ") + QString::fromLocal8Bit(message);
}

void jackInfo(const char* message)
{
    qCDebug(lcAudio).noquote() << QStringLiteral("JACK info ") + QString::fromLocal8Bit(message);
}

} // namespace

void SoundSystemMessages::route()
{
    static std::once_flag routed;
    // The handlers are process-wide; concurrent callers wait here until the first one has
    // installed them all.
    std::call_once(routed, [] {
        snd_lib_error_set_handler(&alsaMessage);
        jack_set_error_function(&jackError);
        jack_set_info_function(&jackInfo);
    });
}

} // namespace AudioLib
