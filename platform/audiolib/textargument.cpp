/*
 * Converts a caller's untyped text pointer to a QString, choosing the encoding by flag; null gives
 * an empty string.
 */
#include "platform/audiolib/textargument.h"

#include "platform/audiolib/bass.h"

namespace AudioLib {

QString TextArgument::decode(const void* text, unsigned flags)
{
    if (!text)
        return {};
    if (flags & BASS_UNICODE)
        return QString::fromUtf16(static_cast<const char16_t*>(text));
    return QString::fromLocal8Bit(static_cast<const char*>(text));
}

} // namespace AudioLib
