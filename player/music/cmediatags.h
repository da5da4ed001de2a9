#pragma once

#include "bassqt/song.h"

#include <QList>
#include <QSharedPointer>
#include <QString>

// The tag-job queue of a stream controller: the songs of finished
// recording files wait here until the next flush hands each, oldest first,
// to the tag writer companion through the main window. GUI thread only.
class CMediaTags
{
public:
    // The queued copy of a song.
    class SongTags : public BASS::Song
    {
    public:
        SongTags() = default;
        SongTags& operator=(const BASS::Song& song);
    };

    CMediaTags();
    virtual ~CMediaTags();
    CMediaTags(const CMediaTags&) = delete;
    CMediaTags& operator=(const CMediaTags&) = delete;

    // Nothing is queued while the setting SaveAudioTags is off.
    void queueSong(const BASS::Song& song);
    // Empties the queue, one tag job per song.
    void sendQueuedSongs();
    bool hasQueuedSongs() const { return !m_queue.isEmpty(); }
    virtual void sendTagJob(const BASS::Song& song);

    // Fills the song from the tags of its file (the song's file must be
    // set); a file of no known type leaves the song as it was. Genre, year
    // and the picture flag come from Windows Media files only. Any thread.
    static void readFileTags(BASS::Song& song, bool withPictureAndLyrics);

    // The JSON object the tag writer reads a job from.
    static QString tagJobText(const BASS::Song& song);

private:
    QList<QSharedPointer<SongTags>> m_queue;
};
