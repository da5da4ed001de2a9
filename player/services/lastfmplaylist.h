#pragma once

#include <QString>

// One of a Last.fm user's playlists as the Last.fm web service lists it.
struct LastFMPlaylist
{
    QString title;
    QString description;
    QString id;
    quint32 size = 0; // tracks
    quint64 duration = 0;
    bool streamable = false;
};
