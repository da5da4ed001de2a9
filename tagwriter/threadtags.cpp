#include "tagwriter/threadtags.h"

#include "platform/tags/filetags.h"
#include "tagwriter/logcategories.h"

#include <QFileInfo>
#include <QSet>

#include <memory>

namespace {

const int kStopWakeMs = 100;
// Files written side by side: the copy, tag and check of one file is mostly
// the disk's and one core's work.
const int kMostWriters = 4;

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
    , m_recordings(QFileInfo(journalPath).path())
{
    m_writers.setMaxThreadCount(qBound(1, QThread::idealThreadCount(), kMostWriters));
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
            auto target = std::make_shared<TagTarget>(song->GetFile());
            switch (m_stop ? Step::Wait : check(*song, *target)) {
            case Step::Wait:
                waiting.append(song);
                break;
            case Step::Drop:
                m_journal.remove(song->journalId);
                break;
            case Step::Write:
                // The target holds the file's lock until the write is done.
                m_writers.start([this, song, target] { write(*song); });
                break;
            }
        }
        m_writers.waitForDone();
        putBack(waiting);
    }
}

// The batch is looked at in order; files that are free are written side by
// side, each under its own lock, which a later job for the same file finds
// busy until the write is done.
ThreadTags::Step ThreadTags::check(SongTags& song, TagTarget& target)
{
    if (!m_recordings.allows(song.GetFile())) {
        qCInfo(lcTagJobs).noquote() << "ThreadTags: refused" << song.GetFile() << "- not among the recordings";
        return Step::Drop;
    }
    switch (target.take(&song.seen)) {
    case TagTarget::Busy:
        if (song.accepted.elapsed() < kBusyLimitMs)
            return Step::Wait;
        qCInfo(lcTagJobs).noquote() << "ThreadTags: busy too long, left as it is:" << song.GetFile();
        return Step::Drop;
    case TagTarget::Refused:
        qCInfo(lcTagJobs).noquote() << "ThreadTags: refused" << song.GetFile() << "-" << target.reason();
        return Step::Drop;
    case TagTarget::Ready:
        break;
    }
    const QString text = QStringLiteral("Saving tags: %1").arg(song.GetArtistTitle(false));
    qCDebug(lcTagJobs).noquote() << text;
    emit signal_statusMess(text);
    return Step::Write;
}

// A stop lets the writes under way finish; the songs not begun stay in the
// journal for the next start.
void ThreadTags::write(SongTags& song)
{
    if (m_stop)
        return;
    m_tags.DoSaveTags(&song);
    m_journal.remove(song.journalId);
}
