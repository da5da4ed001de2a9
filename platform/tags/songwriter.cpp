/*
 * Writes the tags into a staged copy, reads the copy back and only then renames it over the
 * original. The file type found at the start picks both the writer and how much is compared
 * afterwards, since some kinds hold only part of the values. The audio shape is taken from the
 * original before the copy is made and serves as the reference for the written copy.
 */
#include "platform/tags/songwriter.h"

#include "platform/tags/apewriter.h"
#include "platform/tags/audioshape.h"
#include "platform/tags/filetags.h"
#include "platform/tags/id3v2writer.h"
#include "platform/tags/stagedcopy.h"
#include "platform/tags/wmawriter.h"
#include "platform/tags/xiphwriter.h"

#include <taglib/asffile.h>
#include <taglib/asfpicture.h>

#include <QFile>
#include <QFileInfo>

namespace Tags {

namespace {

// Comment, lyrics and picture are written into the files whose tags hold
// them; the others get artist, title and album (and genre and year).
bool holdsEverything(int type)
{
    return type == FileTags::Mpeg || type == FileTags::WindowsMedia;
}

bool sameTexts(const FileTagValues& written, const FileTagValues& read, int type)
{
    if (written.artist != read.artist || written.album != read.album || written.title != read.title)
        return false;
    if (!holdsEverything(type))
        return true;
    // A Windows Media file keeps its comment and lyrics when none come.
    const bool keepsOld = type == FileTags::WindowsMedia;
    // If an empty comment was written and "live" is read back, a Windows Media file passes and an
    // MPEG file fails.
    return (written.comment == read.comment || (keepsOld && written.comment.isEmpty()))
        && (written.lyrics == read.lyrics || (keepsOld && written.lyrics.isEmpty()));
}

// The tag library need not give a Windows Media file's pictures in the
// order they were written: the new cover is looked for among them.
bool holdsPicture(const QString& path, int type, const QByteArray& picture, const FileTagValues& read)
{
    // Nothing was written in these cases, so there is nothing to look for.
    if (picture.isEmpty() || !holdsEverything(type))
        return true;
    if (type != FileTags::WindowsMedia)
        return read.picture == picture;
    TagLib::ASF::File file(QFile::encodeName(path).constData(), false);
    const TagLib::ByteVector bytes(picture.constData(), uint(picture.size()));
    for (const TagLib::ASF::Attribute& attribute : file.tag()->attribute("WM/Picture")) {
        // Only the bytes are compared, not the MIME type or the kind of picture.
        if (attribute.toPicture().picture() == bytes)
            return true;
    }
    return false;
}

} // namespace

bool SongWriter::write(const QString& path, const FileTagValues& values, QString* errorText)
{
    const QFileInfo info(path);
    // isFile follows links, so links need a check of their own: a rename over a link would replace
    // the link, not the file it points to.
    if (info.isSymLink() || !info.isFile()) {
        *errorText = QStringLiteral("Not a regular file: %1").arg(path);
        return false;
    }
    const int type = FileTags::fileType(path);
    const AudioShape before = AudioShape::of(path, type);
    if (!before.isValid()) {
        *errorText = QStringLiteral("Not an audio file whose tags can be written: %1").arg(path);
        return false;
    }
    // From here on, each return runs the destructor of copy, which deletes the staged file unless
    // commit succeeded.
    StagedCopy copy(path);
    if (!copy.create(errorText))
        return false;
    if (!writeTags(copy.path(), type, values, errorText) || !readBack(copy.path(), type, values, before, errorText)) {
        // The reason names the file the caller knows.
        errorText->replace(copy.path(), path);
        return false;
    }
    return copy.commit(errorText);
}

// Runs on the staged copy, so a reason set here may carry the copy's name; write swaps it for the
// caller's.
bool SongWriter::writeTags(const QString& path, int type, const FileTagValues& values, QString* errorText)
{
    switch (type) {
    case FileTags::Mpeg:
        return Id3v2Writer::write(path, values, errorText);
    case FileTags::WindowsMedia:
        return WmaWriter::write(path, values, errorText);
    case FileTags::Aac:
        return ApeWriter::write(path, values, errorText);
    // Both kinds hold Vorbis comments, so one writer serves them; it needs the type to tell the
    // containers apart.
    case FileTags::OggVorbis:
    case FileTags::Flac:
        return XiphWriter::write(path, type, values, errorText);
    default:
        *errorText = QStringLiteral("Tags of this kind of file are not written: %1").arg(path);
        return false;
    }
}

bool SongWriter::readBack(const QString& path, int type, const FileTagValues& values, const AudioShape& before,
                          QString* errorText)
{
    if (!AudioShape::of(path, type).matches(before)) {
        *errorText = QStringLiteral("The audio changed while the tags were written: %1").arg(path);
        return false;
    }
    FileTagValues read;
    // The order matters: read must be filled before sameTexts and holdsPicture look at it.
    if (FileTags::read(path, type, holdsEverything(type), &read) && sameTexts(values, read, type)
        && holdsPicture(path, type, values.picture, read))
        return true;
    *errorText = QStringLiteral("The written tags did not read back: %1").arg(path);
    return false;
}

} // namespace Tags
