#include "tagwriter/threadtags.h"

#include "platform/tags/filetags.h"
#include "tagwriter/logcategories.h"

#include <QFileInfo>
#include <QSet>

namespace {

const int kStopWakeMs = 100;

} // namespace

ThreadTags::SongTags::SongTags()
{
    qCDebug(lcTagJobs) << "SongTags";
}

ThreadTags::SongTags::~SongTags()
{
    qCDebug(lcTagJobs) << "~SongTags";
}

ThreadTags::ThreadTags(const QString& journalPath)
    : m_journal(journalPath)
{
}

ThreadTags::~ThreadTags()
{
    stop();
}

void ThreadTags::resumeJournal()
{
    const QList<JobJournal::Entry> left = m_journal.load();
    QSet<QString> folders;
    for (const JobJournal::Entry& entry : left) {
        const BASS::Song song = JobJournal::songOf(entry.second);
        folders.insert(QFileInfo(song.GetFile()).absolutePath());
        queue(song, entry.first);
    }
    // The worker has not started: no write runs into these folders.
    for (const QString& folder : qAsConst(folders))
        Tags::FileTags::removeStaleCopies(folder);
    if (!left.isEmpty())
        startWorker();
}

void ThreadTags::startWorker()
{
    if (!isRunning())
        start(QThread::InheritPriority);
}

void ThreadTags::addSong(const BASS::Song* song)
{
    startWorker();
    qCDebug(lcTagJobs).noquote() << "CMediaTags::ThreadTags Adding song to queue -" << song->GetArtistTitle(false);
    queue(*song, m_journal.add(*song));
}

void ThreadTags::queue(const BASS::Song& song, quint64 journalId)
{
    auto tags = QSharedPointer<SongTags>::create();
    static_cast<BASS::Song&>(*tags) = song;
    tags->journalId = journalId;
    tags->accepted.start();
    tags->seen = TagTarget::stampOf(song.GetFile());
    QWriteLocker lock(&m_queueLock);
    m_queue.append(tags);
}

bool ThreadTags::hasSongs()
{
    QReadLocker lock(&m_queueLock);
    return !m_queue.isEmpty();
}

void ThreadTags::wake()
{
    m_wake.wakeOne();
}

// A wake that finds the worker writing is lost, so it is repeated until
// the worker, back from its file, takes one.
void ThreadTags::stop()
{
    if (!isRunning())
        return;
    m_stop = true;
    do {
        m_wake.wakeOne();
    } while (!wait(kStopWakeMs));
}

ThreadTags::Queue ThreadTags::takeQueue()
{
    QWriteLocker lock(&m_queueLock);
    Queue batch;
    batch.swap(m_queue);
    return batch;
}

// Songs that wait go before the ones that came meanwhile.
void ThreadTags::putBack(const Queue& songs)
{
    QWriteLocker lock(&m_queueLock);
    m_queue = songs + m_queue;
}

void ThreadTags::run()
{
    QMutexLocker workerLock(&m_workerMutex);
    while (!m_stop) {
        m_wake.wait(&m_workerMutex);
        const Queue batch = m_stop ? Queue() : takeQueue();
        Queue waiting;
        for (const QSharedPointer<SongTags>& song : batch) {
            if (m_stop || !writeSong(*song))
                waiting.append(song);
        }
        putBack(waiting);
    }
}

bool ThreadTags::writeSong(SongTags& song)
{
    TagTarget target(song.GetFile());
    switch (target.take(&song.seen)) {
    case TagTarget::Busy:
        if (song.accepted.elapsed() < kBusyLimitMs)
            return false;
        qCInfo(lcTagJobs).noquote() << "ThreadTags: busy too long, left as it is:" << song.GetFile();
        break;
    case TagTarget::Refused:
        qCInfo(lcTagJobs).noquote() << "ThreadTags: refused" << song.GetFile() << "-" << target.reason();
        break;
    case TagTarget::Ready: {
        const QString text = QStringLiteral("Saving tags: %1").arg(song.GetArtistTitle(false));
        qCDebug(lcTagJobs).noquote() << text;
        emit signal_statusMess(text);
        m_tags.DoSaveTags(&song);
        break;
    }
    }
    m_journal.remove(song.journalId);
    return true;
}
