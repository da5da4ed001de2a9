// Titles ahead of their sound: a recording by an encoder splits where the
// sound of the new title begins, and its files are named after the song heard.

#include "bassqt/basscpp.h"

#include <QMutexLocker>

namespace BASS {

bool CBass::QueueTitleAhead(DWORD title)
{
    QMutexLocker lock(&m_titlesAheadLock);
    if (title == 0 || !m_titleSyncSet || title <= m_titleReached) {
        // Its sound plays already: the now-playing song is the one heard.
        m_reachedSong.reset();
        return false;
    }
    m_titlesAhead.enqueue({title, m_previousSong, m_song});
    return true;
}

// On the output thread, between the samples before the title's sound and
// those from there on: the old encoder has had all of the first, the new
// one gets all of the rest. The new file is named after the title's song,
// the song heard from now (GetHeardSong). Earlier titles whose sound was
// never reached (a seek) had none to record: one split covers them.
void CBass::OnTitleReached(DWORD title)
{
    Song before;
    {
        QMutexLocker lock(&m_titlesAheadLock);
        m_titleReached = qMax(m_titleReached, title);
        if (m_titlesAhead.isEmpty() || m_titlesAhead.head().title > title)
            return;
        before = m_titlesAhead.head().before;
        while (!m_titlesAhead.isEmpty() && m_titlesAhead.head().title <= title)
            m_reachedSong = m_titlesAhead.dequeue().after;
    }
    if (m_record.IsEncoding()) {
        OnTrackChanged(before);
        m_record.ResetSongSeconds();
    }
}

void CBass::ClearTitlesAhead()
{
    m_titleSyncSet = false;
    QMutexLocker lock(&m_titlesAheadLock);
    m_titlesAhead.clear();
    m_titleReached = 0;
    m_reachedSong.reset();
}

Song CBass::GetHeardSong()
{
    QMutexLocker lock(&m_titlesAheadLock);
    if (!m_titlesAhead.isEmpty())
        return m_titlesAhead.head().before;
    return m_reachedSong ? *m_reachedSong : m_song;
}

// Mirrors the choice StartRecordingFile and StartStreamCopy make.
bool CBass::RecordsByEncoder(int recordingType)
{
    if (recordingType != 0 && !CanRecordByCopy(GetStreamType(), recordingType))
        return true;
    ChannelInfo info;
    ChannelGetInfo(&info);
    return info.IsWMA() || info.IsOgg() || info.IsFLAC();
}

} // namespace BASS
