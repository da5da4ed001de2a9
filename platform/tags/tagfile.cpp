/*
 * Opens files with the tag library by their FileTags type and converts texts and picture types for
 * the readers and writers.
 */
#include "platform/tags/tagfile.h"

#include "platform/tags/filetags.h"

#include <taglib/asffile.h>
#include <taglib/flacfile.h>
#include <taglib/mpegfile.h>
#include <taglib/vorbisfile.h>

#include <QFile>
#include <QMimeDatabase>

namespace Tags {

// A non-null result does not mean that the file could be parsed: callers have to check isValid as
// well.
std::unique_ptr<TagLib::File> TagFile::open(const QString& path, int type, bool readProperties)
{
    // Kept in a variable because name only points into its bytes, which must outlive the
    // constructor call.
    const QByteArray encoded = QFile::encodeName(path);
    const TagLib::FileName name = encoded.constData();
    switch (type) {
    case FileTags::Mpeg:
    case FileTags::Aac:
        return std::make_unique<TagLib::MPEG::File>(name, readProperties);
    case FileTags::WindowsMedia:
        return std::make_unique<TagLib::ASF::File>(name, readProperties);
    case FileTags::Flac:
        return std::make_unique<TagLib::FLAC::File>(name, readProperties);
    case FileTags::OggVorbis:
        return std::make_unique<TagLib::Ogg::Vorbis::File>(name, readProperties);
    default:
        return nullptr;
    }
}

QString TagFile::toQString(const TagLib::String& text)
{
    return QString::fromStdWString(text.toWString());
}

TagLib::String TagFile::toTagString(const QString& text)
{
    return TagLib::String(text.toStdWString());
}

QString TagFile::pictureMime(const FileTagValues& values)
{
    if (!values.pictureMime.isEmpty())
        return values.pictureMime;
    // Bytes of no known kind give "application/octet-stream", not an empty name.
    return QMimeDatabase().mimeTypeForData(values.picture).name();
}

} // namespace Tags
