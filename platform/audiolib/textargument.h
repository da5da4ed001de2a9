#pragma once

#include <QString>

namespace AudioLib {

// A text argument of the interface: UTF-16 when the flags hold BASS_UNICODE,
// else 8-bit text in the local encoding.
class TextArgument
{
public:
    static QString decode(const void* text, unsigned flags);
};

} // namespace AudioLib
