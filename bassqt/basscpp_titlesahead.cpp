// Titles ahead of their sound: a recording by an encoder splits where the
// sound of the new title begins, and its files are named after the song heard.

#include "bassqt/basscpp.h"

#include <QMutexLocker>

namespace BASS {

bool CBass::QueueTitleAhead(DWORD title)
{
    if (title == 0 || !m_titleSyncSet)
        return false;
    QMutexLocker lock(&m_titlesAheadLock);
    if (title <= m_titleReached)
        return false;
    m_titlesAhead.enqueue({title, m_previousSong});
    return true;
}

// On the output thread, between the samples before the title's sound and
// those from there on: the old encoder has had all of the first, the new
// one gets all of the rest. The new file is named after the title's song,
// the song heard from now (GetHeardSong).
void CBass::OnTitleReached(DWORD title)
{
    QList<TitleAhead> reached;
    {
        QMutexLocker lock(&m_titlesAheadLock);
        m_titleReached = qMax(m_titleReached, title);
        while (!m_titlesAhead.isEmpty() && m_titlesAhead.head().title <= title)
            reached << m_titlesAhead.dequeue();
    }
    for (const TitleAhead& ahead : reached) {
        if (m_recordingMode != 1 || !m_record.IsEncoding())
            continue;
        OnTrackChanged(ahead.before);
        m_record.ResetSongSeconds();
    }
}

void CBass::ClearTitlesAhead()
{
    m_titleSyncSet = false;
    QMutexLocker lock(&m_titlesAheadLock);
    m_titlesAhead.clear();
    m_titleReached = 0;
}

Song CBass::GetHeardSong()
{
    QMutexLocker lock(&m_titlesAheadLock);
    return m_titlesAhead.isEmpty() ? m_song : m_titlesAhead.head().before;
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
