/*
 * Takes the file's content at construction and keeps no pointer to it.
 */
#include "player/mainwindow/eventtrackfile.h"

EventTrackFile::EventTrackFile(AppStream* stream, const LastFMTracks::TrackFile* file)
    : EventStream(kType, stream)
{
    if (file)
        m_file = *file;
}

EventTrackFile::~EventTrackFile() = default;
