#pragma once

#include <QByteArray>
#include <QStringList>

namespace AudioLib {

// The entries of a PLS or M3U playlist, for the creators that follow
// playlists (BASS_CONFIG_NET_PLAYLIST).
class PlaylistReader
{
public:
    // Whether a reply of this content type with this start is a playlist.
    static bool isPlaylist(const QByteArray& contentType, const QByteArray& start);
    // The addresses in their order; PLS by its "FileN=" numbers.
    static QStringList entries(const QByteArray& text);
};

} // namespace AudioLib
