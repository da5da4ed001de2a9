#pragma once

#include <QByteArray>

namespace AudioLib {

// The 44-byte header of a WAV stream whose length is not known yet: both
// sizes are 0xFFFFFFFF, which encoders reading standard input take as
// "until the input ends". 4-byte samples are floats (format code 3), the
// others integers (code 1).
class WavHeader
{
public:
    static QByteArray make(int rate, int channels, int bytesPerSample);
};

} // namespace AudioLib
