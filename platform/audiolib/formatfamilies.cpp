/*
 * Translates between FFmpeg's demuxer names and codec ids, the family bits and the BASS channel
 * types. Families are checked by container and codec together, because one container, such as Ogg,
 * can carry codecs of different families. The functions keep no state and work from their
 * arguments alone.
 */
#include "platform/audiolib/formatfamilies.h"

#include <QList>

extern "C" {
#include <libavcodec/codec_id.h>
#include <libavutil/avstring.h>
#include <libavutil/samplefmt.h>
}

namespace AudioLib {

namespace {

// FFmpeg may name a demuxer with a comma-separated list, such as "mov,mp4,m4a,3gp,3g2,mj2", so a
// plain string comparison with "mov" would miss it.
bool isDemuxer(const char* name, const char* wanted)
{
    return av_match_list(name, wanted, ',') > 0;
}

bool isMpegAudio(int codec)
{
    return codec == AV_CODEC_ID_MP3 || codec == AV_CODEC_ID_MP2 || codec == AV_CODEC_ID_MP1;
}

} // namespace

QByteArray FormatFamilies::demuxers(unsigned families)
{
    QList<QByteArray> names;
    if (families & Core)
        names << "mp3" << "ogg" << "wav" << "aiff";
    if (families & Wma)
        names << "asf";
    if (families & Aac)
        names << "aac";
    if (families & Mp4)
        names << "mov";
    // With Core and Flac both set, "ogg" is listed twice, which does not change what a whitelist
    // admits.
    if (families & Flac)
        names << "flac" << "ogg";
    return names.join(',');
}

unsigned FormatFamilies::familyOf(unsigned families, const char* demuxer, int codec)
{
    // The codec matters for MP3 and Ogg but not for WAV and AIFF. FLAC in Ogg is no match here and
    // goes on to the Flac test below, so it yields 0 unless that family is asked for too.
    if ((families & Core)
        && ((isDemuxer(demuxer, "mp3") && isMpegAudio(codec))
            || (isDemuxer(demuxer, "ogg") && (codec == AV_CODEC_ID_VORBIS || codec == AV_CODEC_ID_OPUS))
            || isDemuxer(demuxer, "wav") || isDemuxer(demuxer, "aiff")))
        return Core;
    if ((families & Wma) && isDemuxer(demuxer, "asf"))
        return Wma;
    if ((families & Aac) && isDemuxer(demuxer, "aac") && codec == AV_CODEC_ID_AAC)
        return Aac;
    if ((families & Mp4) && isDemuxer(demuxer, "mov") && (codec == AV_CODEC_ID_AAC || codec == AV_CODEC_ID_ALAC))
        return Mp4;
    if ((families & Flac) && (isDemuxer(demuxer, "flac") || isDemuxer(demuxer, "ogg")) && codec == AV_CODEC_ID_FLAC)
        return Flac;
    return 0;
}

int FormatFamilies::frameCodec(const char* demuxer, int codec)
{
    // The same codec inside another container gives none, because the stream's bytes then include
    // that container's own structure.
    const bool raw = (isDemuxer(demuxer, "mp3") && isMpegAudio(codec))
        || (isDemuxer(demuxer, "aac") && codec == AV_CODEC_ID_AAC);
    return raw ? codec : AV_CODEC_ID_NONE;
}

DWORD FormatFamilies::channelType(const char* demuxer, int codec, int sampleFormat, unsigned codecTag)
{
    // The containers are tested before the codec: AAC in a MOV file must come out as MP4, not as
    // plain AAC.
    if (isDemuxer(demuxer, "asf"))
        return codec == AV_CODEC_ID_MP3 ? BASS_CTYPE_STREAM_WMA_MP3 : BASS_CTYPE_STREAM_WMA;
    if (isDemuxer(demuxer, "mov"))
        return BASS_CTYPE_STREAM_MP4;
    if (isDemuxer(demuxer, "wav")) {
        if (codecTag == 1)
            return BASS_CTYPE_STREAM_WAV_PCM;
        if (codecTag == 3 || sampleFormat == AV_SAMPLE_FMT_FLT)
            return BASS_CTYPE_STREAM_WAV_FLOAT;
        // Other WAV codecs are told apart by the format tag in the low 16 bits: tag 0x55 gives a
        // type ending in 0055.
        return BASS_CTYPE_STREAM_WAV | BASS_CTYPE_STREAM | (codecTag & 0xffff);
    }
    if (isDemuxer(demuxer, "aiff"))
        return BASS_CTYPE_STREAM_AIFF;
    switch (codec) {
    case AV_CODEC_ID_MP3: return BASS_CTYPE_STREAM_MP3;
    case AV_CODEC_ID_MP2: return BASS_CTYPE_STREAM_MP2;
    case AV_CODEC_ID_MP1: return BASS_CTYPE_STREAM_MP1;
    case AV_CODEC_ID_VORBIS: return BASS_CTYPE_STREAM_OGG;
    case AV_CODEC_ID_OPUS: return BASS_CTYPE_STREAM_OPUS;
    case AV_CODEC_ID_AAC: return BASS_CTYPE_STREAM_AAC;
    case AV_CODEC_ID_FLAC: return isDemuxer(demuxer, "ogg") ? BASS_CTYPE_STREAM_FLAC_OGG : BASS_CTYPE_STREAM_FLAC;
    default: return BASS_CTYPE_STREAM;
    }
}

QByteArray FormatFamilies::demuxerForContentType(const QByteArray& contentType)
{
    // Parameters and letter case are removed first, so "Audio/MPEG; charset=utf-8" is compared as
    // "audio/mpeg".
    const QByteArray type = contentType.split(';').value(0).trimmed().toLower();
    if (type == "audio/mpeg" || type == "audio/mp3" || type == "audio/x-mpeg")
        return "mp3";
    if (type == "audio/aac" || type == "audio/aacp" || type == "audio/x-aac")
        return "aac";
    if (type == "application/ogg" || type == "audio/ogg" || type == "audio/opus" || type == "audio/x-ogg")
        return "ogg";
    if (type == "audio/flac" || type == "audio/x-flac")
        return "flac";
    if (type == "video/x-ms-asf" || type == "audio/x-ms-wma" || type == "application/vnd.ms-asf")
        return "asf";
    return {};
}

} // namespace AudioLib
