// Once a second: stalls, tag flushes, the website refresh, the timed split
// and the timed end.

#include "player/playback/appstream.h"

namespace {

const quint32 kStallLimitSeconds = 30;
const quint32 kTagFlushTicks = 6;
const quint32 kWebsiteRefreshTicks = 4000;
const int kSplitDelayMs = 200;

} // namespace

// For a stream with a channel. Only seconds in which the channel plays
// count towards a timed end.
void AppStream::connectionTick()
{
    const bool playing = IsPlaying();
    if (playing) {
        CheckEncoder();
        m_stallSeconds = 0;
        ++m_websiteTicks;
    } else {
        ++m_stallSeconds;
    }
    tagTick();
    if (m_websiteTicks > kWebsiteRefreshTicks) {
        m_websiteTicks = 0;
        downloadWebsite();
    }
    if (m_stallSeconds > kStallLimitSeconds) {
        m_stallSeconds = 0;
        emit signal_TimedOut(this);
    }
    if (m_timedSplitSeconds != 0 && IsRecording() && quint32(GetRecord().GetRecordedSeconds()) >= m_timedSplitSeconds)
        QTimer::singleShot(kSplitDelayMs, this, &AppStream::slot_Split);
    if (m_timedRecordSeconds == 0)
        return;
    if (playing)
        ++m_timedRecordElapsed;
    if (m_timedRecordElapsed >= m_timedRecordSeconds) {
        m_timedRecordSeconds = 0;
        m_timedRecordElapsed = 0;
        emit signal_StopSchedule(this);
    }
}

void AppStream::tagTick()
{
    if (++m_tagTicks < kTagFlushTicks)
        return;
    m_tagTicks = 0;
    slot_SaveTags();
}

void AppStream::setTimedRecord(quint32 seconds, bool stopPlaying)
{
    m_timedRecordSeconds = seconds;
    m_stopPlayingAtTimedEnd = stopPlaying;
}

// A piece cut by time, not a song; a piece of a recording in one file is
// such a recording itself.
void AppStream::slot_Split()
{
    if (GetRecordingMode() == 2)
        SplitRecording([this] { tagWholeRecording(); });
    else
        SplitRecording();
    m_fileBeganWithSong = false;
}

void AppStream::slot_SaveTags()
{
    m_tagQueue.sendQueuedSongs();
}
