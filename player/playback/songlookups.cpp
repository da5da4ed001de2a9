#include "player/playback/songlookups.h"

#include "bassqt/song.h"

#include <QImage>
#include <QThreadPool>

#include <utility>

namespace {

// The song that plays, the one whose file is being finished and one more
// for a title that came in between; each may hold a large picture.
const int kKeptSongs = 3;

QString keyOf(const BASS::Song& song)
{
    return song.GetArtistTitle(false);
}

// A dropped cover's pixels, shared with no pixmap any more. They were
// decoded on a worker, and the allocator hands their memory back to the
// system when they go: that is a worker's time, not the GUI thread's.
void releaseDroppedCoverOnWorker(QImage pixels)
{
    if (pixels.isNull())
        return;
    QThreadPool::globalInstance()->start([pixels = std::move(pixels)]() mutable { pixels = QImage(); });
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
    if (m_found.size() == kKeptSongs) {
        QImage pixels = m_found.first().cover.toImage();
        m_found.removeFirst();
        releaseDroppedCoverOnWorker(std::move(pixels));
    }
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
