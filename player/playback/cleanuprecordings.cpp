/*
 * Moves old recordings to the trash on a worker thread and hands the count back to the GUI thread.
 * start() launches the thread, which calls deleteOldRecordings; the count is stored on the worker,
 * and the queued finished() then leads to signal_finished. Stopping is cooperative, through a flag
 * that the search and the move loop both check.
 */
#include "player/playback/cleanuprecordings.h"

#include "player/storage/appsettings.h"
#include "player/storage/logcategories.h"
#include "player/storage/textdate.h"
#include "qtextlib/filehelpers.h"

#include <QFileInfo>

namespace {

const QStringList kRecordingFilters{QStringLiteral("*.mp3"), QStringLiteral("*.ogg"), QStringLiteral("*.wma"),
                                    QStringLiteral("*.aac")};

} // namespace

CleanupRecordings::CleanupRecordings(QObject* parent)
    : QObject(parent)
    , m_thread([this] { return deleteOldRecordings(); })
    , m_today(&QDate::currentDate)
{
    // Direct: the count is kept on the worker, before finished() is queued.
    connect(&m_thread, &CleanupRecordingsThread::signal_walked, this,
            [this](int deleted) { m_deletedCount = deleted; }, Qt::DirectConnection);
    connect(&m_thread, &QThread::finished, this, &CleanupRecordings::slot_finished);
}

CleanupRecordings::~CleanupRecordings()
{
    // The flag comes first, or the wait would last for the whole walk. The wait keeps the members
    // alive while the worker still uses them.
    m_stopRequested = true;
    m_thread.wait();
}

void CleanupRecordings::start(bool reportResult)
{
    // An earlier stop leaves the flag set; without this reset the new walk would end at once.
    m_stopRequested = false;
    m_reportResult = reportResult;
    m_thread.start(QThread::InheritPriority);
}

void CleanupRecordings::stop(bool terminate)
{
    if (!m_thread.isRunning())
        return;
    m_stopRequested = true;
    if (terminate)
        m_thread.wait();
}

bool CleanupRecordings::isRunning() const
{
    return m_thread.isRunning();
}

void CleanupRecordings::setClock(std::function<QDate()> today)
{
    // Calling an empty std::function throws, so an empty clock is replaced by the system date.
    m_today = today ? std::move(today) : std::function<QDate()>(&QDate::currentDate);
}

// A negative number of days (a hand-edited settings file) would put the
// cut-off in the future: it counts as 0, off.
int CleanupRecordings::deleteOldRecordings()
{
    const AppSettings& settings = AppSettings::instance();
    const int days = settings.GetCleanUpOldRecordingsDays();
    if (days <= 0)
        return 0;
    // With 30 days and today 31 March the cut-off is 1 March: a recording of 1 March stays, one of
    // the day before goes.
    const QDate cutOff = m_today().addDays(-days);
    qCDebug(lcPlayback).noquote() << "CleanupRecordings::deleteOldRecordings Date Then: " + textDate(cutOff);
    QStringList files;
    QT_EXT::findFiles(files, settings.GetMusicRecordingsFolder(), kRecordingFilters,
                      [this] { return m_stopRequested.load(); });
    int moved = 0;
    for (const QString& path : qAsConst(files)) {
        if (m_stopRequested)
            break;
        const QFileInfo file(path);
        if (isOlderThan(file.birthTime(), file.lastModified(), cutOff) && QT_EXT::deleteToRecycleBin(path, true, true))
            ++moved;
    }
    return moved;
}

bool CleanupRecordings::isOlderThan(const QDateTime& created, const QDateTime& modified, const QDate& cutOff)
{
    const QDate day = (created.isValid() ? created : modified).date();
    // An invalid QDate compares as earlier than a valid one, so without the check a file with no
    // date would count as old.
    return day.isValid() && day < cutOff;
}

void CleanupRecordings::slot_finished()
{
    emit signal_finished(m_deletedCount, m_reportResult);
}
