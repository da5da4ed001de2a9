/*
 * Keeps one record of texts at exactly FieldCount entries and copies them into a BASS::Song.
 */
#include "tagwriter/trackinfo.h"

TrackInfo::TrackInfo(QObject* parent)
    : QObject(parent)
{
    setRecord({});
}

QStringList TrackInfo::emptyRecord()
{
    QStringList record;
    for (int field = 0; field < FieldCount; ++field)
        record.append(QString());
    return record;
}

void TrackInfo::setRecord(const QStringList& record)
{
    // Two texts keep their places and gain emptyRecord().mid(2), five empty ones; nine are cut to
    // seven. The accessors' at() needs this fixed size.
    m_fields = record.mid(0, FieldCount) + emptyRecord().mid(record.size());
}

// Lyrics always count as given, also when empty.
BASS::Song TrackInfo::toSong() const
{
    BASS::Song song;
    song.SetAlbum(album());
    song.SetArtist(artist());
    song.SetTitle(title());
    song.SetCoverArt(coverArt());
    song.SetFile(file());
    song.SetComment(comment());
    song.SetLyrics(lyrics());
    return song;
}
