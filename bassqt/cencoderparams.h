#pragma once

#include <QString>

namespace BASS {

// The settings of one encoder as numbers, and their text form as it is
// stored in the settings and given to the encoder. Only the MP3 encoder
// (recording type 1) has a text form.
class CEncoderParams
{
public:
    enum Mode { ModeNone = 0, ModeAbr = 1, ModeCbr = 2, ModeVbr = 3 };

    virtual void ParseParams(int recordingType, const QString& text);
    virtual QString BuildParams(int recordingType) const;

    void Clear() { *this = CEncoderParams(); }

    int mode = ModeNone;
    int bitrate = 0; // kbit/s; the lowest one in VBR mode
    int minBitrate = 0; // kbit/s
    int maxBitrate = 0; // kbit/s
    int quality = 0; // VBR quality level
    int channels = 0;
    int sampleRate = 0; // Hz

private:
    static int ModeOf(const QString& text);
};

} // namespace BASS
