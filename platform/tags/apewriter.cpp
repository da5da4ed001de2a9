#include "platform/tags/apewriter.h"

#include "platform/tags/filetags.h"
#include "platform/tags/tagfile.h"

#include <taglib/apetag.h>
#include <taglib/mpegfile.h>

#include <QFile>

namespace Tags {

namespace {

void setItem(TagLib::APE::Tag* tag, const char* key, const QString& text)
{
    tag->removeItem(key);
    if (!text.isEmpty())
        tag->addValue(key, TagFile::toTagString(text));
}

} // namespace

bool ApeWriter::write(const QString& path, const FileTagValues& values, QString* errorText)
{
    // The MPEG class finds no frames in ADTS data, but it places and
    // replaces an APE tag at a file's end without reading the audio.
    TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
    if (!file.isValid()) {
        *errorText = QStringLiteral("Cannot open the AAC file %1").arg(path);
        return false;
    }
    TagLib::APE::Tag* tag = file.APETag(true);
    setItem(tag, "Artist", values.artist);
    setItem(tag, "Album", values.album);
    setItem(tag, "Title", values.title);
    setItem(tag, "Genre", values.genre);
    setItem(tag, "Year", values.year);
    if (!file.save(TagLib::MPEG::File::APE, TagLib::File::StripNone, TagLib::ID3v2::v3,
                   TagLib::File::DoNotDuplicate)) {
        *errorText = QStringLiteral("Cannot save the APE tag of %1").arg(path);
        return false;
    }
    return true;
}

} // namespace Tags
