#include "qtextlib/taskscheduler.h"

#include "platform/win/scheduledtask.h"
#include "platform/win/taskfolder.h"
#include "platform/win/userunits.h"
#include "qtextlib/schedule.h"
#include "qtextlib/stringhelpers.h"
#include "qtextlib/waitcursor.h"

#include <QApplication>
#include <QDateTime>

namespace QT_EXT {

namespace {

// Flags of every task: run only with a network, keep the system awake,
// only while the user is logged on. Linux user timers run only while the
// user's service manager does; the other two have no counterpart.
constexpr quint32 kTaskFlags = 0x3400;

} // namespace

TaskScheduler::TaskScheduler(QObject* parent)
    : QObject(parent)
{
}

TaskScheduler::~TaskScheduler() = default;

QString TaskScheduler::makeTaskName(const Schedule& schedule, const QDateTime& now)
{
    QString stamp = now.toString(Qt::TextDate);
    replaceInOrder(stamp, {{QLatin1String(" "), QLatin1String("_")},
                           {QLatin1String("/"), QLatin1String("_")},
                           {QLatin1String(":"), QLatin1String("_")},
                           {QLatin1String("-"), QLatin1String("_")}});
    QString middle = schedule.comment().isEmpty() ? QStringLiteral("Unknown") : schedule.comment();
    middle.replace(QLatin1Char(' '), QLatin1Char('_'));
    if (schedule.creator().isEmpty())
        return QStringLiteral("%1_%2").arg(middle, stamp);
    return QStringLiteral("%1_%2_%3").arg(schedule.creator(), middle, stamp);
}

bool TaskScheduler::createTask(Schedule& schedule)
{
    if (schedule.applicationName().isEmpty()) {
        m_errorText = QStringLiteral("Failed to set application name");
        return false;
    }
    createScheduler();

    QString name = schedule.name().isEmpty() ? makeTaskName(schedule, QDateTime::currentDateTime()) : schedule.name();
    makeValidFileName(name);
    name.remove(QLatin1Char('\\'));
    name.remove(QLatin1Char('.'));
    m_lastResult = m_scheduler->newWorkItem(name, m_task);
    if (m_lastResult < 0) {
        setError(name);
        return false;
    }
    schedule.setName(name);

    Win::TaskTrigger trigger;
    schedule.trigger(trigger);
    const bool once = trigger.TriggerType == Win::TaskTimeTriggerOnce;
    m_lastResult = m_task->setFlags(kTaskFlags | (once ? Win::kTaskFlagDeleteWhenDone : 0));
    m_lastResult = m_task->setApplicationName(schedule.applicationName());
    if (!schedule.parameters().isEmpty())
        m_lastResult = m_task->setParameters(schedule.parameters());
    if (!schedule.comment().isEmpty())
        m_lastResult = m_task->setComment(schedule.comment());

    fillAccount(schedule);
    const WaitCursor waitCursor;
    if (failed(m_task->setAccountInformation(schedule.accountName(), schedule.password()), &schedule))
        return false;
    if (failed(m_task->setTrigger(trigger), &schedule))
        return false;
    return !failed(m_task->save(), &schedule);
}

bool TaskScheduler::deleteTask(const QString& taskName)
{
    if (taskName.isEmpty()) {
        m_errorText = QStringLiteral("Failed to set task name");
        return false;
    }
    createScheduler();
    return !failed(m_scheduler->deleteItem(taskName), nullptr);
}

void TaskScheduler::releaseAll()
{
    m_task.reset();
    m_scheduler.reset();
    m_errorText.clear();
    m_lastResult = Win::kOk;
}

void TaskScheduler::setError(const QString& message, Schedule* schedule)
{
    if (m_lastResult >= 0)
        return;
    m_errorText = Win::systemMessage(m_lastResult) + QLatin1String("\n\n") + message;
    if (schedule) {
        schedule->setAccountName(QString());
        schedule->setPassword(QString());
    }
}

// Every call past its first check starts from a clean object.
void TaskScheduler::createScheduler()
{
    releaseAll();
    m_scheduler = std::make_unique<Win::TaskFolder>();
}

bool TaskScheduler::failed(Win::HResult result, Schedule* schedule, const QString& message)
{
    m_lastResult = result;
    if (result >= 0)
        return false;
    setError(message, schedule);
    return true;
}

// Without an account the task runs as the current user. Holding Ctrl asks
// for an account on Windows; Linux has no such prompt and a user timer
// always runs as its user, so the record is then used as it is.
void TaskScheduler::fillAccount(Schedule& schedule)
{
    if (QApplication::keyboardModifiers() & Qt::ControlModifier)
        return;
    if (schedule.accountName().isEmpty() && schedule.password().isEmpty())
        schedule.setAccountName(Win::currentUserName());
}

} // namespace QT_EXT
