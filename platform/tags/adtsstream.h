#pragma once

#include <QString>

namespace Tags {

// Length and bit rate of an AAC stream stored as ADTS frames (".aac"
// files). The tag library opens such files for their APE or ID3v2 tags but
// finds no audio frames it knows, so it cannot measure them.
class AdtsStream
{
public:
    struct Measure
    {
        int seconds = 0;
        int milliseconds = 0;
        int kbps = 0;
        int sampleRate = 0;
        int channels = 0;
    };

    // False when no run of ADTS frames starts near the beginning of the
    // file (after an ID3v2 tag, if there is one).
    static bool measure(const QString& path, Measure* measure);
};

} // namespace Tags
