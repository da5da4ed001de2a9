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
    if (written)
        CoverPicture::removeTemporaryCover(song->GetCoverArt());
    return written;
}

int CMediaTags::fileType(const QString& path)
{
    return FileTags::analyse(path);
}

FileTagValues CMediaTags::commonValues(const BASS::Song& song)
{
    FileTagValues values;
    values.artist = song.GetArtist();
    values.album = song.GetAlbum();
    values.title = song.GetTitle(false);
    values.genre = song.GetGenre();
    return values;
}

bool CMediaTags::save(const QString& path, int type, const FileTagValues& values)
{
    Q_UNUSED(type)
    if (FileTags::write(path, values))
        return true;
    qCDebug(lcTagEngine).noquote() << "CMediaTags: tags not saved:" << path;
    return false;
}

bool CMediaTags::writeId3v2Tags(const BASS::Song& song)
{
    FileTagValues values = commonValues(song);
    values.year = song.GetYearText();
    values.comment = song.GetComment();
    values.lyrics = song.GetLyricsText(true);
    values.picture = CoverPicture::fromLocation(song.GetCoverArt(), false).bytes();
    return save(song.GetFile(), FileTags::Mpeg, values);
}

bool CMediaTags::writeWmaTags(const BASS::Song& song)
{
    FileTagValues values = commonValues(song);
    values.comment = song.GetComment();
    return save(song.GetFile(), FileTags::WindowsMedia, values);
}

bool CMediaTags::writeApeTags(const BASS::Song& song)
{
    return save(song.GetFile(), FileTags::Aac, commonValues(song));
}

bool CMediaTags::writeOggTags(const BASS::Song& song)
{
    return save(song.GetFile(), FileTags::OggVorbis, commonValues(song));
}

bool CMediaTags::writeFlacTags(const BASS::Song& song)
{
    return save(song.GetFile(), FileTags::Flac, commonValues(song));
}

bool CMediaTags::readFileBytes(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return true;
}
