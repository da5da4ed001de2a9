#pragma once

#include "bassqt/song.h"
#include "tagwriter/cmediatags.h"
#include "tagwriter/jobjournal.h"
#include "qtextlib/tagtargetlist.h"
#include "tagwriter/tagtarget.h"

#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QReadWriteLock>
#include <QSharedPointer>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>

#include <atomic>

// Lumaset's worker: the GUI thread queues songs (addSong) and wakes the
// worker from its timer; the worker takes the whole queue under the queue
// lock and writes without it, so addSong never waits for a batch. It looks
// at the batch's files in order and has the free ones written by a few
// writer threads at once, one file each. The queue lock guards m_queue;
// the journal locks itself; the worker mutex, m_writers and m_recordings
// belong to the worker; m_tags keeps no state, so the writers share it. A
// busy file goes back to the queue for later wakes, up to kBusyLimitMs
// after its job came. Only the recordings Velmora lists beside the journal
// are written (see QT_EXT::TagTargetList).
class ThreadTags : public QThread
{
    Q_OBJECT
public:
    static constexpr int kBusyLimitMs = 30000;

    // A queued song with what the worker needs to know of its job.
    class SongTags : public BASS::Song
    {
    public:
        SongTags();
        ~SongTags() override;

        quint64 journalId = 0;
        QElapsedTimer accepted;
        TagTarget::Stamp seen;
    };

    explicit ThreadTags(const QString& journalPath = JobJournal::defaultPath());
    ~ThreadTags() override;

    // Queues the jobs a former run left in the journal and clears the
    // copies a killed write may have left beside their files.
    void resumeJournal();
    void addSong(const BASS::Song* song);
    bool hasSongs();
    void wake();
    // Finishes the file in progress and ends the thread; what is still
    // queued stays in the journal for the next start.
    void stop();

signals:
    void signal_statusMess(const QString& text);

protected:
    void run() override;

private:
    using Queue = QList<QSharedPointer<SongTags>>;
    enum class Step { Wait, Drop, Write };

    void queue(const BASS::Song& song, quint64 journalId);
    void startWorker();
    Queue takeQueue();
    void putBack(const Queue& songs);
    // Whether the song waits for a later wake, is dropped, or is written
    // now; its file stays locked in target while so.
    Step check(SongTags& song, TagTarget& target);
    void write(SongTags& song);

    std::atomic_bool m_stop{false};
    CMediaTags m_tags;
    QReadWriteLock m_queueLock;
    QWaitCondition m_wake;
    QMutex m_workerMutex;
    QThreadPool m_writers;
    Queue m_queue;
    JobJournal m_journal;
    QT_EXT::TagTargetList m_recordings;
};
