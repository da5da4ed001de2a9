#pragma once

#include "platform/audiolib/bass.h"

#include <QString>

namespace BASS {

// The library's information about a channel (sample rate, channels, flags,
// type, source resolution, plug-in), with the texts and tests the windows
// and the recording code need. It can be handed to the library to fill.
class ChannelInfo : public BASS_CHANNELINFO
{
public:
    ChannelInfo();

    void Clear();
    // Nothing filled in yet.
    bool IsEmpty() const { return freq == 0 && chans == 0; }

    // "%1 Hz".
    QString FrequencyText() const;
    // "Stereo" for two channels, "Mono" for any other count.
    QString ModeText() const;
    // The name of the channel type, empty for a type without one.
    QString TypeName() const;
    // The words of the set channel flags.
    static QString FlagsText(DWORD flags);
    // The extension, without a dot, of a recording in the channel's own format.
    QString RecordingExtension() const;

    bool IsMP3() const { return ctype == BASS_CTYPE_STREAM_MP3; }
    bool IsWMA() const { return ctype == BASS_CTYPE_STREAM_WMA || ctype == BASS_CTYPE_STREAM_WMA_MP3; }
    bool IsAAC() const { return ctype == BASS_CTYPE_STREAM_AAC || ctype == BASS_CTYPE_STREAM_MP4; }
    bool IsOgg() const { return ctype == BASS_CTYPE_STREAM_OGG; }
    bool IsFLAC() const { return ctype == BASS_CTYPE_STREAM_FLAC || ctype == BASS_CTYPE_STREAM_FLAC_OGG; }
};

} // namespace BASS
