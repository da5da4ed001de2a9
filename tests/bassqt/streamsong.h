/*
 * Builds a song from just an artist and a title.
 */
#pragma once

#include "bassqt/song.h"

inline BASS::Song streamSong(const QString& artist, const QString& title)
{
    BASS::Song song;
    song.SetArtist(artist);
    song.SetTitle(title);
    return song;
}
