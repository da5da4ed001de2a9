#pragma once

#include <QString>

namespace BASS {

// The options that follow an encoder program's name on its command line,
// from the channel's sample rate and channel count (0 when unknown) and the
// user's parameter text for that encoder (empty for the built-in options).
class EncoderOptions
{
public:
    // The MP3 quality comes from the engine's setting; a CBR setting out of
    // range is replaced by 128, also in `mp3Bitrate`.
    static QString Lame(const QString& parameters, unsigned rate, unsigned channels, int& mp3Bitrate);
    static QString Faac(const QString& parameters, unsigned rate, unsigned channels);
    static QString AacPlus(const QString& parameters, unsigned rate, unsigned channels);
    // The encoder reads the format from the WAV header the engine sends.
    static QString Ogg(const QString& parameters, int stationBitrate);
    static QString Flac(const QString& parameters, unsigned rate, unsigned channels);

private:
    static QString LameQuality(int& mp3Bitrate);
};

} // namespace BASS
