#include "player/playback/songlookups.h"

#include "bassqt/song.h"

namespace {

// The song that plays, the one whose file is being finished and one more
// for a title that came in between; each may hold a large picture.
const int kKeptSongs = 3;

QString keyOf(const BASS::Song& song)
{
    return song.GetArtistTitle(false);
}

} // namespace

void SongLookups::setCover(const BASS::Song& song, const QPixmap& picture)
{
    entry(song).cover = picture;
}

void SongLookups::setLyrics(const BASS::Song& song, const QString& lyrics)
{
    entry(song).lyrics = lyrics;
}

QPixmap SongLookups::cover(const BASS::Song& song) const
{
    const Found* found = find(song);
    return found ? found->cover : QPixmap();
}

QString SongLookups::lyrics(const BASS::Song& song) const
{
    const Found* found = find(song);
    return found ? found->lyrics : QString();
}

SongLookups::Found& SongLookups::entry(const BASS::Song& song)
{
    if (const Found* found = find(song))
        return const_cast<Found&>(*found);
    if (m_found.size() == kKeptSongs)
        m_found.removeFirst();
    m_found.append({keyOf(song), QPixmap(), QString()});
    return m_found.last();
}

const SongLookups::Found* SongLookups::find(const BASS::Song& song) const
{
    const QString key = keyOf(song);
    for (const Found& found : m_found) {
        if (found.song == key)
            return &found;
    }
    return nullptr;
}
