// Splits of a recording into one file per song, and their order with a
// stop: whatever the threads, no file opens or grows after the stop event.

#include "bassqt/basscpp.h"

#include <QFile>
#include <QMutexLocker>
#include <QThread>

namespace BASS {

void CBass::SplitRecording(const std::function<void()>& finished)
{
    EndSongFile(finished, true);
}

void CBass::FinishSongFile(const std::function<void()>& finished)
{
    EndSongFile(finished, false);
}

void CBass::EndSongFile(const std::function<void()>& finished, bool next)
{
    if (m_record.IsEncoding() || !m_record.IsRecording()) {
        EndSongFileNow(finished, next);
        return;
    }
    AtCopyCut([this, finished, next] { EndSongFileNow(finished, next); });
}

void CBass::AtCopyCut(const std::function<void()>& step)
{
    QMutexLocker lock(&m_downloadLock);
    // The title's first byte may not have come yet.
    if (!m_copyCut.isHolding() && m_copyCut.titleChanged(CurrentMetaTag()))
        m_copyCut.begin(CopyHasFrames());
    if (m_copyCut.isHolding() && !m_copyCut.frameFound()) {
        m_copyCut.deferSplit(step);
        return;
    }
    SplitCopyAtCut(step);
}

void CBass::EndSongFileNow(const std::function<void()>& finished, bool next)
{
    if (!BeginSplit())
        return;
    m_record.Stop();
    if (finished)
        finished();
    if (next && !StopCameDuringSplit() && RestartRecording() && StopCameDuringSplit())
        DropStartedFile();
    EndSplit();
}

// The bytes held from the frame on begin the next file.
void CBass::SplitCopyAtCut(const std::function<void()>& split)
{
    const QByteArray held = m_copyCut.release();
    split();
    if (!held.isEmpty())
        WriteRecordingBlock(held.constData(), DWORD(held.size()));
}

bool CBass::TakeCopyBlock(const void* buffer, DWORD length)
{
    if (!m_copyCut.isHolding())
        return WriteRecordingBlock(buffer, length);
    const QByteArray before = m_copyCut.take(static_cast<const char*>(buffer), int(length));
    const bool written = before.isEmpty() || WriteRecordingBlock(before.constData(), DWORD(before.size()));
    if (m_copyCut.frameFound() && m_copyCut.hasDeferredSplit())
        SplitCopyAtCut(m_copyCut.takeDeferredSplit());
    else if ((m_copyCut.frameFound() && m_copyCut.startsCopy()) || m_copyCut.isOverfull())
        return WriteHeldCopy() && written;
    return written;
}

// The download has ended: a cut still waiting for its frame is made where
// the data ends, and what was held stays in the file.
void CBass::EndCopyCut()
{
    QMutexLocker lock(&m_downloadLock);
    if (m_copyCut.hasDeferredSplit())
        SplitCopyAtCut(m_copyCut.takeDeferredSplit());
    else if (m_copyCut.isHolding())
        WriteHeldCopy();
}

bool CBass::CopyTitleHasChanged()
{
    QMutexLocker lock(&m_downloadLock);
    return m_copyCut.hasTitleChanged();
}

void CBass::ReleaseCopyHold()
{
    QMutexLocker lock(&m_downloadLock);
    m_copyCut.titleChanged(CurrentMetaTag());
    if (m_copyCut.isHolding() && !m_copyCut.hasDeferredSplit() && !m_copyCut.startsCopy())
        WriteHeldCopy();
}

bool CBass::WriteHeldCopy()
{
    const QByteArray held = m_copyCut.release();
    return held.isEmpty() || WriteRecordingBlock(held.constData(), DWORD(held.size()));
}

QByteArray CBass::CurrentMetaTag()
{
    return QByteArray(GetHChannel() ? BASS_ChannelGetTags(GetHChannel(), BASS_TAG_META) : nullptr);
}

bool CBass::CopyHasFrames()
{
    BASS_CHANNELINFO info {};
    if (!BASS_ChannelGetInfo(GetHChannel(), &info))
        return false;
    return info.ctype == BASS_CTYPE_STREAM_MP1 || info.ctype == BASS_CTYPE_STREAM_MP2
        || info.ctype == BASS_CTYPE_STREAM_MP3 || info.ctype == BASS_CTYPE_STREAM_AAC;
}

// The stop came while the file opened: it would hold no more than the
// instant before the stop.
void CBass::DropStartedFile()
{
    m_record.Stop();
    QFile::remove(m_outputFilePath);
}

bool CBass::BeginSplit()
{
    QMutexLocker lock(&m_splitLock);
    if (m_splitting || m_stopping || !m_record.IsRecording())
        return false;
    m_splitting = true;
    m_splitThread = QThread::currentThread();
    m_stopDuringSplit = false;
    m_splitMakesStop = false;
    return true;
}

bool CBass::IsSplitting()
{
    QMutexLocker lock(&m_splitLock);
    return m_splitting;
}

bool CBass::StopCameDuringSplit()
{
    QMutexLocker lock(&m_splitLock);
    return m_stopDuringSplit;
}

void CBass::EndSplit()
{
    bool makeStop = false;
    {
        QMutexLocker lock(&m_splitLock);
        m_splitting = false;
        m_splitThread = nullptr;
        makeStop = m_splitMakesStop;
        m_splitEnded.wakeAll();
    }
    if (makeStop)
        StopRecording();
}

// A stop from the split's own thread (a restart that failed) belongs to
// the split and goes ahead.
bool CBass::BeginStop()
{
    QMutexLocker lock(&m_splitLock);
    QThread* const current = QThread::currentThread();
    if (m_splitting && m_splitThread != current) {
        m_stopDuringSplit = true;
        if (current != thread()) {
            m_splitMakesStop = true;
            return false;
        }
        while (m_splitting)
            m_splitEnded.wait(&m_splitLock);
    }
    m_stopping = true;
    return true;
}

void CBass::EndStop()
{
    QMutexLocker lock(&m_splitLock);
    m_stopping = false;
}

} // namespace BASS
