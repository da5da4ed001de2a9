/*
 * Keeps schedules as shared records, held both in an ordered list and in a hash by id, reads and
 * writes them as XML, and fires those that have come due. A check runs through clearPassedRuns,
 * isDue, resolveStation and fire, which puts a copy into a queue. slot_sendSchedule takes it out,
 * at once or after a delay, and posts it to the main window as an event. The list and the hash
 * must change together, or find would miss a record or return a removed one.
 */
#include "player/playback/schedulelist.h"

#include "platform/win/savefile.h"
#include "player/music/openstreams.h"
#include "player/playback/eventconnectschedule.h"
#include "player/storage/appsettings.h"
#include "player/storage/logcategories.h"
#include "player/storage/presetcache.h"
#include "player/storage/presets.h"
#include "qtextlib/filehelpers.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/schedule.h"
#include "qtextlib/taskscheduler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

namespace {

// A task with no timed end still gets a run length.
constexpr unsigned kOpenEndedTaskMinutes = 60;

// Cuts off the seconds so that two moments can be compared by minute: 20:00:07 and 20:00:52 both
// become 20:00:00 of their day.
QDateTime minuteOf(const QDateTime& when)
{
    return QDateTime(when.date(), QTime(when.time().hour(), when.time().minute()));
}

bool isSameMinute(const QTime& a, const QTime& b)
{
    return a.hour() == b.hour() && a.minute() == b.minute();
}

// True from the start minute to the end of the day. With a start of 20:30, 20:29 fails, 20:30
// passes on the minute, and 21:05 passes on the hour alone although 5 is less than 30.
bool hasMinuteCome(const QTime& now, const QTime& start)
{
    return now.hour() > start.hour() || (now.hour() == start.hour() && now.minute() >= start.minute());
}

} // namespace

ScheduleList::ScheduleList(QObject* parent)
    : QObject(parent)
    , m_now([] { return QDateTime::currentDateTime(); })
{
}

ScheduleList::~ScheduleList() = default;

// ---- file -------------------------------------------------------------------------------

QString ScheduleList::filePath() const
{
    if (!m_filePath.isEmpty())
        return m_filePath;
    return AppSettings::instance().dataFilePath(QStringLiteral("schedules") + Presets::userSuffix()
                                                + QStringLiteral(".xml"));
}

// After a malformed part the list holds what came before it; the file as it
// was is copied aside so that the next save loses nothing for good.
void ScheduleList::load()
{
    const QString path = filePath();
    if (!QFile::exists(path))
        return;
    // A file that cannot be opened is reported and the list stays as it was, since readXml, which
    // empties it, has not run yet.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QT_EXT::showErrorWithReason(QDir::toNativeSeparators(path));
        return;
    }
    const QString error = readXml(&file);
    if (error.isEmpty())
        return;
    const QString copy = QT_EXT::keepDamagedCopy(path);
    const QString details = tr("The file as it was is kept as %1.").arg(QDir::toNativeSeparators(copy));
    QT_EXT::showErrorMessage(error, copy.isEmpty() ? nullptr : &details);
}

void ScheduleList::save()
{
    const QString path = filePath();
    // The writer's own error flag outlives a failed save: the file's tells.
    const auto write = [this](QIODevice& file) {
        writeXml(&file);
        return true;
    };
    QString error;
    if (!Win::saveFileWhole(path, write, &error, QIODevice::WriteOnly | QIODevice::Text))
        qCWarning(lcPlayback) << "ScheduleList::save failed:" << path << error;
}

QString ScheduleList::readXml(QIODevice* device)
{
    m_schedules.clear();
    m_byId.clear();
    m_reader.setDevice(device);
    while (!m_reader.atEnd()) {
        m_reader.readNext();
        // The root element is named schedules, so it fails this test and the loop reads on into
        // it.
        if (!m_reader.isStartElement() || m_reader.name() != QLatin1String("schedule"))
            continue;
        Dravik::Schedule schedule;
        schedule.readToXml(m_reader);
        // A record without id, or with one taken, would replace another.
        if (schedule.isNew() || find(schedule.id))
            schedule.id = uniqueId();
        store(SchedulePtr::create(schedule));
    }
    // The text is taken before setDevice, which resets the reader and its error with it.
    const QString error = m_reader.hasError() ? m_reader.errorString() : QString();
    m_reader.setDevice(nullptr);
    return error;
}

void ScheduleList::writeXml(QIODevice* device)
{
    m_writer.setDevice(device);
    m_writer.setCodec("UTF-8");
    m_writer.writeStartDocument();
    m_writer.writeStartElement(QStringLiteral("schedules"));
    for (const SchedulePtr& schedule : qAsConst(m_schedules)) {
        m_writer.writeStartElement(QStringLiteral("schedule"));
        schedule->writeXml(m_writer);
        m_writer.writeEndElement();
    }
    m_writer.writeEndElement();
    m_writer.writeEndDocument();
    m_writer.setDevice(nullptr);
}

// ---- changes ----------------------------------------------------------------------------

void ScheduleList::addSchedule(const Dravik::Schedule& schedule, bool save)
{
    // Writing into the stored record keeps its place in the list, its hash key and the pointers
    // handed out earlier. An id of 0 finds nothing, so a new schedule takes the other branch.
    if (const SchedulePtr stored = find(schedule.id))
        *stored = schedule;
    else
        append(schedule);
    if (save)
        this->save();
}

void ScheduleList::addSchedules(const QList<Dravik::Schedule*>& schedules)
{
    for (const Dravik::Schedule* schedule : schedules)
        addSchedule(*schedule, false);
}

// A schedule whose id is not in this list is appended under a new id, so the copy need not carry
// the id it has in the other list.
void ScheduleList::copyFrom(const ScheduleList& other)
{
    for (const SchedulePtr& schedule : other.m_schedules)
        addSchedule(*schedule, false);
}

void ScheduleList::removeSchedule(const Dravik::Schedule& schedule)
{
    // Holding the shared pointer keeps the record alive even when the argument is that very
    // record, so its id can still be read after it has left the list.
    const SchedulePtr stored = find(schedule.id);
    if (!stored)
        return;
    if (!stored->externalname.isEmpty())
        deleteExternalTask(stored->externalname);
    m_schedules.removeOne(stored);
    m_byId.remove(stored->id);
}

void ScheduleList::removeSchedules(const QList<Dravik::Schedule*>& schedules)
{
    for (const Dravik::Schedule* schedule : schedules)
        removeSchedule(*schedule);
}

void ScheduleList::deleteExternalTask(const QString& taskName)
{
    QT_EXT::TaskScheduler scheduler;
    if (scheduler.deleteTask(taskName))
        return;
    if (scheduler.leftForeignTask())
        QT_EXT::showInformation(tr("The scheduled task %1 is not Velmora's and was left alone.").arg(taskName));
    else
        QT_EXT::showInformation(tr("Failed to delete external task.") + QLatin1Char('\n') + scheduler.errorText());
}

// The old timer goes first and its name with it, so a schedule never
// names a timer that no longer exists. The program path is absolute: the
// service manager does not start in the folder the program was started from.
bool ScheduleList::updateExternalTask(Dravik::Schedule& schedule)
{
    QT_EXT::TaskScheduler scheduler;
    if (!schedule.externalname.isEmpty()) {
        scheduler.deleteTask(schedule.externalname);
        schedule.externalname.clear();
    }
    if (!schedule.autoStart)
        return true;
    QT_EXT::Schedule task;
    task.setStartTime(QDateTime(schedule.startDate, schedule.startTime));
    // The division turns seconds into whole minutes: 5400 becomes 90, and so does 5430. A duration
    // of 0 has no timed end and takes the fixed length instead.
    task.setDuration(schedule.duration ? unsigned(schedule.duration / 60) : kOpenEndedTaskMinutes);
    if (schedule.frequency == Dravik::Schedule::kDaily)
        task.setDaily();
    else if (schedule.frequency == Dravik::Schedule::kWeekly)
        task.setWeekly(schedule.days);
    task.setCreator(QStringLiteral("Velmora 1.80"));
    task.setApplicationName(QCoreApplication::applicationFilePath());
    task.setParameters(QStringLiteral("/scheduled"));
    if (scheduler.createTask(task)) {
        schedule.externalname = task.name();
        return true;
    }
    // Read before the clean-up below uses the same scheduler again.
    const QString reason = scheduler.errorText();
    // A task that failed half way leaves unit files that nothing would remove.
    if (!task.name().isEmpty())
        scheduler.deleteTask(task.name());
    QT_EXT::showInformation(tr("Failed to create scheduled task") + QLatin1String(".\n") + reason);
    schedule.autoStart = false;
    return false;
}

ScheduleList::SchedulePtr ScheduleList::find(quint32 id) const
{
    return id == 0 ? SchedulePtr() : m_byId.value(id);
}

// Ids come from the time to the second, so two schedules made within one
// second would share one: the later one moves up to the next free number.
// Many of them (a list whose records share one id) start past the last one
// given, instead of counting up from the clock's id each time.
quint32 ScheduleList::uniqueId() const
{
    Dravik::Schedule probe;
    probe.createId(m_now());
    // If the clock gives 500 and that is free, the result is 500. A second call with the same
    // clock id starts at 501. If the clock then gives 501 and that is stored by now, the loop
    // moves on to 502.
    quint32 id = probe.id == m_lastProbeId ? m_lastUniqueId + 1 : probe.id;
    // Zero is passed over, also after the counter wraps round, because find treats it as no id.
    while (id == 0 || find(id))
        ++id;
    m_lastProbeId = probe.id;
    m_lastUniqueId = id;
    return id;
}

void ScheduleList::append(const Dravik::Schedule& schedule)
{
    // The caller's schedule stays unchanged and does not learn the new id.
    const auto copy = SchedulePtr::create(schedule);
    copy->id = uniqueId();
    store(copy);
}

void ScheduleList::store(const SchedulePtr& schedule)
{
    m_schedules.append(schedule);
    m_byId.insert(schedule->id, schedule);
}

// ---- queries ----------------------------------------------------------------------------

void ScheduleList::allSchedules(QList<Dravik::Schedule*>& out) const
{
    // Adds to whatever out already holds; the records stay owned by the list.
    for (const SchedulePtr& schedule : m_schedules)
        out.append(schedule.data());
}

void ScheduleList::schedulesForStation(const QString& stationId, QList<Dravik::Schedule*>& out) const
{
    for (const SchedulePtr& schedule : m_schedules) {
        if (schedule->preset.stationId() == stationId)
            out.append(schedule.data());
    }
}

bool ScheduleList::hasSchedule(const QString& stationId) const
{
    QList<Dravik::Schedule*> schedules;
    schedulesForStation(stationId, schedules);
    return !schedules.isEmpty();
}

QString ScheduleList::summaryText(const QString& stationId) const
{
    QList<Dravik::Schedule*> schedules;
    schedulesForStation(stationId, schedules);
    QStringList tables;
    for (const Dravik::Schedule* schedule : qAsConst(schedules))
        tables << schedule->toolTipHtml();
    return tables.join(QLatin1String("<br/>"));
}

// ---- due check --------------------------------------------------------------------------

void ScheduleList::checkDue()
{
    if (!m_schedules.isEmpty())
        checkSchedules();
}

bool ScheduleList::checkSchedules()
{
    const QDateTime now = m_now();
    // Must come before the loop: isDue turns down a daily or weekly schedule that is still marked
    // as running, so a mark left from yesterday would block today's run.
    clearPassedRuns(now);
    for (int i = 0; i < m_schedules.size(); ++i) {
        Dravik::Schedule& schedule = *m_schedules.at(i);
        if (!isDue(schedule, now))
            continue;
        // Tried again at the next check; the schedules after it still get their turn.
        if (!resolveStation(schedule)) {
            qCDebug(lcPlayback) << "ScheduleList::checkSchedules station not found:" << schedule.preset.stationId();
            continue;
        }
        // The walk ends here because fire may take an entry out of the list. When two daily
        // schedules share a minute, the first is now marked as running, so the next check in that
        // minute can reach the second.
        fire(i, now);
        return true;
    }
    return false;
}

void ScheduleList::resetRunning()
{
    for (const SchedulePtr& schedule : qAsConst(m_schedules))
        schedule->setRunning(false);
}

// A run that failed before any stream stopped would otherwise keep its
// schedule from ever firing again: the mark only holds within the minute
// the schedule fired in.
void ScheduleList::clearPassedRuns(const QDateTime& now)
{
    for (const SchedulePtr& schedule : qAsConst(m_schedules)) {
        // A running record without an entry in m_firedAt yields an invalid time, which equals no
        // real minute, so its mark goes too.
        if (schedule->isRunning() && m_firedAt.value(schedule->id) != minuteOf(now))
            schedule->setRunning(false);
    }
}

bool ScheduleList::isDue(const Dravik::Schedule& schedule, const QDateTime& now)
{
    const QDate today = now.date();
    if (today < schedule.startDate)
        return false;
    const QTime& start = schedule.startTime;
    switch (schedule.frequency) {
    case Dravik::Schedule::kOneTime:
        // A late check still counts on the same day: set for 20:30, the schedule fires at a first
        // check at 21:05, but not on the next day. The running mark is not asked because fire
        // removes the record.
        return schedule.startDate == today && hasMinuteCome(now.time(), start);
    case Dravik::Schedule::kDaily:
        // Several checks can fall within one minute, and the mark keeps the later ones from firing
        // again. If no check falls within it, the run is passed over until the next day.
        return isSameMinute(now.time(), start) && !schedule.isRunning();
    case Dravik::Schedule::kWeekly:
        return isSameMinute(now.time(), start) && schedule.hasDay(today.dayOfWeek()) && !schedule.isRunning();
    default:
        return false;
    }
}

bool ScheduleList::resolveStation(Dravik::Schedule& schedule)
{
    if (!schedule.preset.isEmpty(true))
        return true;
    const Preset::PresetPtr cached = PresetCache::find(schedule.preset.stationId());
    if (!cached)
        return false;
    // Written into the stored record, so the copy that fire makes carries the full station.
    schedule.preset = *cached;
    return true;
}

void ScheduleList::fire(int index, const QDateTime& now)
{
    const SchedulePtr schedule = m_schedules.at(index);
    schedule->setRunning(true);
    // A copy is queued, so an edit or removal during the delay does not alter what is sent.
    m_pending.append(SchedulePtr::create(*schedule));
    if (schedule->frequency == Dravik::Schedule::kOneTime) {
        m_schedules.removeAt(index);
        m_byId.remove(schedule->id);
        // Without this save the file would still hold the schedule, and a restart later the same
        // day could fire it again.
        save();
    } else {
        m_firedAt.insert(schedule->id, minuteOf(now));
    }
    const int delayMs = AppSettings::instance().GetScheduleDelaySecs() * 1000;
    if (delayMs > 0)
        QTimer::singleShot(delayMs, this, &ScheduleList::slot_sendSchedule);
    else
        slot_sendSchedule();
}

ScheduleList& ScheduleList::instance()
{
    static ScheduleList list;
    return list;
}

void ScheduleList::slot_sendSchedule()
{
    if (m_pending.isEmpty())
        return;
    const SchedulePtr schedule = m_pending.takeFirst();
    // The record is already out of the queue, so without a main window it is dropped. Qt owns a
    // posted event and deletes it after delivery.
    if (OpenStreams* window = OpenStreams::instance())
        QCoreApplication::postEvent(window->eventReceiver(), new EventConnectSchedule(*schedule));
}
