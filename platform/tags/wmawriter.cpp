/*
 * Sets the attributes on a library object, writes them to the file in one call and adds the
 * picture in a second.
 */
#include "platform/tags/wmawriter.h"

#include "platform/tags/filetags.h"
#include "platform/tags/tagfile.h"
#include "platform/wm/cwindowsmedialibrary.h"

namespace Tags {

bool WmaWriter::write(const QString& path, const FileTagValues& values, QString* errorText)
{
    CWindowsMediaLibrary library;
    library.setErrorBox(false);
    library.setAttribute(QStringLiteral("Author"), values.artist);
    library.setAttribute(QStringLiteral("WM/AlbumTitle"), values.album);
    library.setAttribute(QStringLiteral("Title"), values.title);
    library.setAttribute(QStringLiteral("WM/Year"), values.year);
    library.setAttribute(QStringLiteral("WM/Genre"), values.genre);
    if (!values.comment.isEmpty())
        library.setAttribute(QStringLiteral("Description"), values.comment);
    if (!values.lyrics.isEmpty())
        library.setAttribute(QStringLiteral("WM/Lyrics"), values.lyrics);
    // When addPicture fails, the attributes have already been written, so the caller must be ready
    // to discard the file, as SongWriter does with its copy. Having no picture counts as success.
    const bool written = library.writeAttributes(path, 0)
        && (values.picture.isEmpty() || library.addPicture(path, TagFile::pictureMime(values), values.picture));
    if (!written)
        *errorText = library.lastError().trimmed();
    return written;
}

} // namespace Tags
