/*
 * Opens an Ogg Vorbis or FLAC file, replaces five Vorbis comment fields in memory and saves them
 * together.
 */
#include "platform/tags/xiphwriter.h"

#include "platform/tags/filetags.h"
#include "platform/tags/tagfile.h"

#include <taglib/flacfile.h>
#include <taglib/vorbisfile.h>
#include <taglib/xiphcomment.h>

namespace Tags {

namespace {

// type must be the one the file was opened with, as the static casts check nothing. The result
// belongs to the file object and must not outlive it.
TagLib::Ogg::XiphComment* commentsOf(TagLib::File* file, int type)
{
    // With true the library creates the comment block when the FLAC file has none.
    if (type == FileTags::Flac)
        return static_cast<TagLib::FLAC::File*>(file)->xiphComment(true);
    return static_cast<TagLib::Ogg::Vorbis::File*>(file)->tag();
}

void setField(TagLib::Ogg::XiphComment* comments, const char* name, const QString& text)
{
    // Removes all values of that name, so a file with two ARTIST fields ends up with one, or with
    // none for an empty text.
    comments->removeFields(name);
    if (!text.isEmpty())
        comments->addField(name, TagFile::toTagString(text));
}

} // namespace

bool XiphWriter::write(const QString& path, int type, const FileTagValues& values, QString* errorText)
{
    const std::unique_ptr<TagLib::File> file = TagFile::open(path, type, false);
    TagLib::Ogg::XiphComment* comments = file && file->isValid() ? commentsOf(file.get(), type) : nullptr;
    if (!comments) {
        *errorText = QStringLiteral("Cannot open the Ogg or FLAC file %1").arg(path);
        return false;
    }
    setField(comments, "ARTIST", values.artist);
    setField(comments, "ALBUM", values.album);
    setField(comments, "TITLE", values.title);
    setField(comments, "GENRE", values.genre);
    setField(comments, "DATE", values.year);
    if (!file->save()) {
        *errorText = QStringLiteral("Cannot save the Vorbis comments of %1").arg(path);
        return false;
    }
    return true;
}

} // namespace Tags
