#pragma once

#include "platform/audiolib/bass.h"

#include <QByteArray>

namespace AudioLib {

// Which containers and codecs each creator opens, and the channel type of a
// stream. The core creators open MP3, Ogg Vorbis/Opus, WAV and AIFF; each
// add-on its own formats; a loaded plug-in adds its family to the core.
class FormatFamilies
{
public:
    enum Family : unsigned
    {
        Core = 1,
        Wma = 2,
        Aac = 4,
        Mp4 = 8,
        Flac = 16,
    };

    // Demuxer names for FFmpeg's format whitelist.
    static QByteArray demuxers(unsigned families);
    // The family among `families` that takes this container and codec, 0 when none.
    static unsigned familyOf(unsigned families, const char* demuxer, int codecId);
    // The codec whose frames are the bytes themselves in a raw stream (MP3,
    // ADTS AAC); AV_CODEC_ID_NONE (0) in a container.
    static int frameCodec(const char* demuxer, int codecId);
    static DWORD channelType(const char* demuxer, int codecId, int sampleFormat, unsigned codecTag);
    // The demuxer a network reply's content type names, empty when it names none.
    static QByteArray demuxerForContentType(const QByteArray& contentType);
};

} // namespace AudioLib
