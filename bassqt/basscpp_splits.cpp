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
    if (!BeginSplit())
        return;
    m_record.Stop();
    if (finished)
        finished();
    if (next && !StopCameDuringSplit() && RestartRecording() && StopCameDuringSplit())
        DropStartedFile();
    EndSplit();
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
