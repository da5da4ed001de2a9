/*
 * Writes a song's artist, title and other tags into its media file. DoSaveTags picks a writer by
 * the file's type; each writer gathers the values through commonValues or the fuller allValues and
 * passes them to save, which calls the tag layer. Callers learn only whether it worked, as the
 * reason for a failure goes to the log.
 */
#include "tagwriter/cmediatags.h"

#include "platform/tags/filetags.h"
#include "tagwriter/coverpicture.h"
#include "tagwriter/logcategories.h"

#include <QFile>

using Tags::FileTags;
using Tags::FileTagValues;

bool CMediaTags::DoSaveTags(BASS::Song* song)
{
    const QString path = song->GetFile();
    qCDebug(lcTagEngine).noquote() << "CMediaTags::DoSaveTags Saving File:" << path;
    qCDebug(lcTagEngine).noquote() << "CMediaTags::DoSaveTags Saving Tags:" << song->GetArtistTitle();
    bool written = false;
    switch (fileType(path)) {
    case FileTags::Mpeg:
        written = writeId3v2Tags(*song);
        break;
    case FileTags::WindowsMedia:
        written = writeWmaTags(*song);
        break;
    case FileTags::Flac:
        written = writeFlacTags(*song);
        break;
    case FileTags::OggVorbis:
        written = writeOggTags(*song);
        break;
    case FileTags::Aac:
        written = writeApeTags(*song);
        break;
    default:
        qCDebug(lcTagEngine).noquote() << "CMediaTags::DoSaveTags no known format:" << path;
        return false;
    }
    // Only after a successful write: a failed save leaves the cover in place, so that another try
    // can still read it.
    if (written)
        CoverPicture::removeTemporaryCover(song->GetCoverArt());
    return written;
}

int CMediaTags::fileType(const QString& path)
{
    return FileTags::fileType(path);
}

// The four values written for every supported format. The remaining members stay as FileTagValues
// sets them up.
FileTagValues CMediaTags::commonValues(const BASS::Song& song)
{
    FileTagValues values;
    values.artist = song.GetArtist();
    values.album = song.GetAlbum();
    values.title = song.GetTitle(false);
    values.genre = song.GetGenre();
    return values;
}

// The tag layer leaves the file as it was unless every tag read back
// from a copy, which then replaces it; unknown contents are never written.
bool CMediaTags::save(const QString& path, const FileTagValues& values)
{
    QString error;
    if (FileTags::writeSong(path, values, &error))
        return true;
    qCDebug(lcTagEngine).noquote() << "CMediaTags: tags not saved:" << error;
    return false;
}

FileTagValues CMediaTags::allValues(const BASS::Song& song, bool fetchWebCover)
{
    FileTagValues values = commonValues(song);
    values.year = song.GetYearText();
    values.comment = song.GetComment();
    values.lyrics = song.GetLyricsText(true);
    // The picture and its type come from the same CoverPicture, so the two match. The flag is
    // passed on from the writer: false for MPEG files, true for Windows Media.
    const CoverPicture cover = CoverPicture::fromLocation(song.GetCoverArt(), fetchWebCover);
    values.picture = cover.bytes();
    values.pictureMime = cover.mimeType();
    return values;
}

bool CMediaTags::writeId3v2Tags(const BASS::Song& song)
{
    return save(song.GetFile(), allValues(song, false));
}

// An empty comment or lyrics leaves the file's own.
bool CMediaTags::writeWmaTags(const BASS::Song& song)
{
    return save(song.GetFile(), allValues(song, true));
}

bool CMediaTags::writeApeTags(const BASS::Song& song)
{
    // This format, like Ogg and FLAC below, gets the common values only; year, comment, lyrics and
    // cover are not passed on.
    return save(song.GetFile(), commonValues(song));
}

bool CMediaTags::writeOggTags(const BASS::Song& song)
{
    return save(song.GetFile(), commonValues(song));
}

bool CMediaTags::writeFlacTags(const BASS::Song& song)
{
    return save(song.GetFile(), commonValues(song));
}

// When the file cannot be opened, bytes keeps its former content, so callers must check the
// result. An empty file counts as success and gives empty bytes.
bool CMediaTags::readFileBytes(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return true;
}
