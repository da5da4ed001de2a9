#pragma once

#include <QList>
#include <QPixmap>
#include <QString>

namespace BASS {
class Song;
}

// What the look-ups found for a stream's last few songs: the cover picture
// and the lyrics, by artist and title. A song's file ends when the sound of
// the next title is reached, often after that title's own look-up has
// replaced what the stream shows; the tag record of the finished file takes
// its song's results from here.
// Threads: GUI thread only.
class SongLookups
{
public:
    void setCover(const BASS::Song& song, const QPixmap& picture);
    void setLyrics(const BASS::Song& song, const QString& lyrics);
    // Null or empty when nothing was found for the song.
    QPixmap cover(const BASS::Song& song) const;
    QString lyrics(const BASS::Song& song) const;

private:
    struct Found
    {
        QString song;
        QPixmap cover;
        QString lyrics;
    };

    Found& entry(const BASS::Song& song);
    const Found* find(const BASS::Song& song) const;

    QList<Found> m_found; // oldest first
};
