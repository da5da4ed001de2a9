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
    m_titlesAhead.enqueue({title, std::make_shared<const Song>(m_previousSong), std::make_shared<const Song>(m_song)});
    return true;
}

// On the output thread, between the samples before the title's sound and
// those from there on: the old encoder has had all of the first, the new
// one gets all of the rest. The new file is named after the title's song,
// the song heard from now (GetHeardSong). Earlier titles whose sound was
// never reached (a seek) had none to record: one split covers them.
void CBass::OnTitleReached(DWORD title)
{
    std::shared_ptr<const Song> before;
    {
        QMutexLocker lock(&m_titlesAheadLock);
        m_titleReached = qMax(m_titleReached, title);
        if (m_titlesAhead.isEmpty() || m_titlesAhead.head().title > title)
            return;
        before = m_titlesAhead.head().before;
        while (!m_titlesAhead.isEmpty() && m_titlesAhead.head().title <= title)
            m_reachedSong = m_titlesAhead.dequeue().after;
    }
    if (!m_record.IsEncoding())
        return;
    if (m_recordingMode == 1 && m_record.GetEncoder()) {
        SplitAtSound(before);
        return;
    }
    if (m_recordingMode == 1 && m_record.GetWmaEncoder()) {
        SplitWmaAtSound(before);
        return;
    }
    EndSongAtSound(before);
}

// The song ends inside the file: the output thread only marks it, and the
// split queue tells it, as it does a split. A stop that came first has
// told the last song already, so this one is told only while the
// recording runs and no stop is under way (BeginSplit).
void CBass::EndSongAtSound(const std::shared_ptr<const Song>& before)
{
    const DWORD channel = GetHChannel();
    m_splitQueue.post([this, before, channel] {
        if (GetHChannel() != channel || !BeginSplit())
            return;
        OnTrackChanged(*before);
        m_record.ResetSongSeconds();
        EndSplit();
    });
}

// The output thread only marks the split point: the samples from there on
// wait for the next file's encoder, while the split queue ends the old
// program and starts the new one. A split that could not be marked here
// (the last one's samples still wait) is marked when its turn comes.
void CBass::SplitAtSound(const std::shared_ptr<const Song>& before)
{
    const HENCODE encoder = m_record.GetEncoder();
    const bool marked = BASS_Encode_Split(encoder);
    const DWORD channel = GetHChannel();
    m_splitQueue.post([this, before, marked, channel] {
        if (GetHChannel() != channel)
            return;
        const HENCODE split = m_record.GetEncoder();
        if (!marked && !BASS_Encode_Split(split))
            return;
        OnTrackChanged(*before);
        m_record.ResetSongSeconds();
        const HENCODE next = m_record.GetEncoder();
        if (next && next == split)
            BASS_Encode_Rejoin(split);
        else if (!next)
            BASS_Encode_DropHeld(channel);
    });
}

// The WMA encoder is fed here, so its samples from the split on are held
// while the split queue closes the old file and opens the next.
void CBass::SplitWmaAtSound(const std::shared_ptr<const Song>& before)
{
    m_record.HoldWmaSamples();
    const DWORD channel = GetHChannel();
    m_splitQueue.post([this, before, channel] {
        if (GetHChannel() == channel) {
            OnTrackChanged(*before);
            m_record.ResetSongSeconds();
        }
        m_record.ReleaseWmaSamples();
    });
}

void CBass::WaitForSplits()
{
    m_splitQueue.drain();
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
        return *m_titlesAhead.head().before;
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
