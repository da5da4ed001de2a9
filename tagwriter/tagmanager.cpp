/*
 * Turns the text of a job command into a TrackInfo record, then into a song that is handed to the
 * worker thread. Status texts from here and from the worker leave through the same signal.
 */
#include "tagwriter/tagmanager.h"

#include "qtextlib/json.h"
#include "tagwriter/trackinfo.h"

#include <QHash>
#include <QVariantMap>

namespace {

// The job's keys and the fields they fill.
const QHash<QString, int>& jobKeys()
{
    static const QHash<QString, int> keys{
        {QStringLiteral("Artist"), TrackInfo::Artist},     {QStringLiteral("SongTitle"), TrackInfo::Title},
        {QStringLiteral("Album"), TrackInfo::Album},       {QStringLiteral("CoverArt"), TrackInfo::CoverArt},
        {QStringLiteral("Comment"), TrackInfo::Comment},   {QStringLiteral("Lyrics"), TrackInfo::Lyrics},
        {QStringLiteral("File"), TrackInfo::File},
    };
    return keys;
}

} // namespace

TagManager::TagManager(const QString& journalPath)
    : m_threadTags(journalPath)
{
    // The worker emits this from its own thread, so Qt queues the call to this object's thread.
    connect(&m_threadTags, &ThreadTags::signal_statusMess, this, &TagManager::slot_statusMess);
}

// Blocks until the writes under way are done.
TagManager::~TagManager()
{
    m_threadTags.stop();
}

// Call it before the first addSong, because it clears leftover copies on the assumption that no
// worker runs.
void TagManager::resumeJobs()
{
    m_threadTags.resumeJournal();
}

void TagManager::parseTagJob(const QString& text)
{
    // Anything but a JSON object becomes an empty map, so no file is set and the job is dropped
    // below, before it reaches the journal.
    const QVariantMap members = QT_EXT::parseJson(text).toMap();
    QStringList record = TrackInfo::emptyRecord();
    for (auto member = members.cbegin(); member != members.cend(); ++member) {
        const int field = jobKeys().value(member.key(), -1);
        if (field < 0)
            continue;
        QString value = member.value().toString();
        QT_EXT::unescapeHtmlEntities(value);
        record[field] = value;
    }
    TrackInfo job;
    job.setRecord(record);
    if (job.file().isEmpty())
        return;
    emit signal_statusMess(job.file());
    if (!job.coverArt().isEmpty())
        emit signal_statusMess(job.coverArt());
    addSong(&job);
}

void TagManager::addSong(const TrackInfo* job)
{
    // A local song is enough, as ThreadTags copies it into its queue.
    const BASS::Song song = job->toSong();
    m_threadTags.addSong(&song);
}

// Songs the worker has already taken for writing no longer count.
bool TagManager::hasQueuedSongs()
{
    return m_threadTags.hasSongs();
}

void TagManager::wakeWorker()
{
    m_threadTags.wake();
}

void TagManager::slot_statusMess(const QString& text)
{
    emit signal_statusMess(text);
}
