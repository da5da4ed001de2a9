#pragma once

#include "platform/win/taskresult.h"

#include <QObject>
#include <QString>

#include <memory>

class QDateTime;

namespace Win {
class ScheduledTask;
class TaskFolder;
} // namespace Win

namespace QT_EXT {

class Schedule;

// Creates and deletes the scheduled tasks that start the program at a set
// time even when it is not running (systemd user timers). A failure leaves
// its text in errorText for the caller to show. One object serves one
// dialog action on the GUI thread; it blocks while it works.
class TaskScheduler : public QObject
{
    Q_OBJECT
public:
    explicit TaskScheduler(QObject* parent = nullptr);
    ~TaskScheduler() override;

    // Names the task (writing the name into the record), fills in the
    // account and creates the task; false with errorText set on failure.
    bool createTask(Schedule& schedule);
    bool deleteTask(const QString& taskName);
    QString errorText() const { return m_errorText; }
    // The last deletion found no task of the program's by that name (none,
    // or a timer another program wrote) and touched nothing.
    bool leftForeignTask() const { return m_lastResult == Win::kFileNotFound || m_lastResult == Win::kAccessDenied; }

    // The name a task gets when the record has none, with the time stamp given.
    static QString makeTaskName(const Schedule& schedule, const QDateTime& now);

private:
    void releaseAll();
    // Records the last result's failure as the error text; with a record,
    // also forgets its account so that the next attempt starts afresh.
    void setError(const QString& message, Schedule* schedule = nullptr);
    void createScheduler();
    bool failed(Win::HResult result, Schedule* schedule, const QString& message = QString());
    static void fillAccount(Schedule& schedule);

    std::unique_ptr<Win::ScheduledTask> m_task;
    std::unique_ptr<Win::TaskFolder> m_scheduler;
    QString m_errorText;
    Win::HResult m_lastResult = Win::kOk;
};

} // namespace QT_EXT
