#pragma once

#include "player/storage/schedule.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <functional>

class QIODevice;

// The user's schedules with their file, and the ten-second due check that
// hands a due schedule to the main window. The list owns its records; the
// pointers it gives out stay valid until it next changes. Ids are unique
// within the list. GUI thread only.
class ScheduleList : public QObject
{
    Q_OBJECT
public:
    // The program's list; built before first use, gone at exit.
    static ScheduleList& instance();

    using SchedulePtr = QSharedPointer<Dravik::Schedule>;

    explicit ScheduleList(QObject* parent = nullptr);
    ~ScheduleList() override;

    // ---- file -------------------------------------------------------------------

    // A file to use instead of the signed-in account's one.
    void setFilePath(const QString& path) { m_filePath = path; }
    QString filePath() const;
    // A missing file leaves the list as it is.
    void load();
    // Through a temporary file: a failed write keeps the old file.
    void save();
    // The reader's error text; empty when the whole file was read.
    QString readXml(QIODevice* device);
    void writeXml(QIODevice* device);

    // ---- changes (the callers save) ---------------------------------------------

    // Replaces the schedule of the same id, keeping its running mark;
    // otherwise appends a copy with an id of its own.
    void addSchedule(const Dravik::Schedule& schedule, bool save);
    void addSchedules(const QList<Dravik::Schedule*>& schedules);
    void copyFrom(const ScheduleList& other);
    // The schedule of the same id goes, with its scheduled task.
    void removeSchedule(const Dravik::Schedule& schedule);
    void removeSchedules(const QList<Dravik::Schedule*>& schedules);
    // A failure is shown; the caller goes on all the same.
    void deleteExternalTask(const QString& taskName);
    // The user timer that starts the program for the schedule: the old
    // one goes, a new one comes when auto start is on and the schedule
    // names it. On failure the reason is shown, auto start is turned off
    // and false returned.
    static bool updateExternalTask(Dravik::Schedule& schedule);

    // ---- queries ------------------------------------------------------------------

    int count() const { return m_schedules.size(); }
    void allSchedules(QList<Dravik::Schedule*>& out) const;
    void schedulesForStation(const QString& stationId, QList<Dravik::Schedule*>& out) const;
    bool hasSchedule(const QString& stationId) const;
    // The station's tool-tip tables, "<br/>" between two.
    QString summaryText(const QString& stationId) const;

    // ---- due check ------------------------------------------------------------------

    void checkDue();
    // Fires at most one due schedule; true when one fired.
    bool checkSchedules();
    void resetRunning();
    // The present for the due check; the system clock by default.
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

public slots:
    // Posts the oldest fired schedule to the main window.
    void slot_sendSchedule();

private:
    SchedulePtr find(quint32 id) const;
    // A fresh id that no stored schedule has.
    quint32 uniqueId() const;
    void append(const Dravik::Schedule& schedule);
    void store(const SchedulePtr& schedule);
    void clearPassedRuns(const QDateTime& now);
    static bool isDue(const Dravik::Schedule& schedule, const QDateTime& now);
    // False when its station is neither in the record nor in the cache.
    static bool resolveStation(Dravik::Schedule& schedule);
    void fire(int index, const QDateTime& now);

    QString m_filePath;
    QList<SchedulePtr> m_schedules;
    // The stored schedules by id, which is unique among them.
    QHash<quint32, SchedulePtr> m_byId;
    // The clock's id and the id uniqueId gave last.
    mutable quint32 m_lastProbeId = 0;
    mutable quint32 m_lastUniqueId = 0;
    QList<SchedulePtr> m_pending;
    // The minute each schedule of the list last fired, by id.
    QHash<quint32, QDateTime> m_firedAt;
    QXmlStreamReader m_reader;
    QXmlStreamWriter m_writer;
    std::function<QDateTime()> m_now;
};
