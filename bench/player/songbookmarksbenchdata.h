#pragma once

// Song bookmarks of the benchmarks, in the application database of the
// benchmark's data folder.
#include "bassqt/trackinfo.h"
#include "player/storage/appdatabase.h"

#include <QString>

namespace SongBookmarksBenchData {

// Texts in no particular order, so that a sort has work to do.
inline QString scrambled(const char* kind, int i, int count)
{
    return QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg((i * 7919) % count);
}

// The i-th of count songs: "Artist <scrambled> - Title <i>".
inline BASS::TrackInfo song(int i, int count)
{
    BASS::TrackInfo track;
    track.SetArtistTitle(scrambled("Artist", i, count) + QStringLiteral(" - Title ") + QString::number(i), false);
    return track;
}

// Each row is its own write, as the window makes them.
inline void addSongs(int count)
{
    for (int i = 0; i < count; ++i)
        AppDatabase::instance().addWishListTrack(song(i, count));
}

} // namespace SongBookmarksBenchData
