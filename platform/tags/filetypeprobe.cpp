#include "platform/tags/filetypeprobe.h"

#include "platform/tags/adtsstream.h"
#include "platform/tags/filetags.h"

#include <taglib/aifffile.h>
#include <taglib/apefile.h>
#include <taglib/asffile.h>
#include <taglib/flacfile.h>
#include <taglib/mp4file.h>
#include <taglib/mpcfile.h>
#include <taglib/mpegfile.h>
#include <taglib/oggflacfile.h>
#include <taglib/opusfile.h>
#include <taglib/speexfile.h>
#include <taglib/tfilestream.h>
#include <taglib/trueaudiofile.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>

#include <QFile>

namespace Tags {

namespace {

// Containers with marks of their own: checked before the MPEG test, which
// looks for frame headers and could find one inside other audio data.
bool isOtherAudio(TagLib::IOStream* stream)
{
    return TagLib::RIFF::WAV::File::isSupported(stream) || TagLib::RIFF::AIFF::File::isSupported(stream)
        || TagLib::MP4::File::isSupported(stream) || TagLib::Ogg::Opus::File::isSupported(stream)
        || TagLib::Ogg::Speex::File::isSupported(stream) || TagLib::Ogg::FLAC::File::isSupported(stream)
        || TagLib::APE::File::isSupported(stream) || TagLib::MPC::File::isSupported(stream)
        || TagLib::WavPack::File::isSupported(stream) || TagLib::TrueAudio::File::isSupported(stream);
}

} // namespace

int FileTypeProbe::byContents(const QString& path)
{
    TagLib::FileStream stream(QFile::encodeName(path).constData(), true);
    if (!stream.isOpen())
        return FileTags::Unknown;
    if (TagLib::ASF::File::isSupported(&stream))
        return FileTags::WindowsMedia;
    if (TagLib::FLAC::File::isSupported(&stream))
        return FileTags::Flac;
    if (TagLib::Ogg::Vorbis::File::isSupported(&stream))
        return FileTags::OggVorbis;
    if (isOtherAudio(&stream))
        return FileTags::Other;
    // ADTS frames look like MPEG frames of no layer, which the MPEG test
    // rejects; they are looked for first all the same.
    AdtsStream::Measure measure;
    if (AdtsStream::measure(path, &measure))
        return FileTags::Aac;
    if (TagLib::MPEG::File::isSupported(&stream))
        return FileTags::Mpeg;
    return FileTags::Unknown;
}

int FileTypeProbe::byName(const QString& path)
{
    static const struct {
        const char* ending;
        int type;
    } endings[] = {
        {".mp3", FileTags::Mpeg}, {".aac", FileTags::Aac},   {".wma", FileTags::WindowsMedia},
        {".ogg", FileTags::OggVorbis}, {".flac", FileTags::Flac},
    };
    for (const auto& entry : endings) {
        if (path.endsWith(QLatin1String(entry.ending), Qt::CaseInsensitive))
            return entry.type;
    }
    return FileTags::Unknown;
}

} // namespace Tags
