/*
 * Counts down to a timed action and puts the computer to sleep, into hibernation or off through
 * the login manager. tick only emits signal_shutdownStarted when the delay has run out; carrying
 * out the chosen action is left to the receiver. The delay is in seconds and each tick counts as
 * one, so tick has to be called once a second.
 */
#include "player/playback/systemshutdown.h"

#include "player/storage/logcategories.h"
#include "qtextlib/timetexts.h"

SystemShutdown::SystemShutdown(QObject* parent)
    : QObject(parent)
{
}

SystemShutdown::~SystemShutdown()
{
    disablePrivilege();
}

void SystemShutdown::setDelay(int seconds)
{
    // A new delay starts the count from the beginning; 0 switches the countdown off, and tick and
    // statusText then do nothing.
    m_delay = seconds;
    m_elapsed = 0;
}

bool SystemShutdown::isComputerAction() const
{
    return m_action == ShutdownComputer || m_action == SleepComputer || m_action == HibernateComputer;
}

QString SystemShutdown::actionName(int action)
{
    switch (action) {
    case StopPlaying:
        return tr("Stop Playing");
    case ShutdownComputer:
        return tr("Shutdown Computer");
    case SleepComputer:
        return tr("Sleep Computer");
    case HibernateComputer:
        return tr("Hibernate Computer");
    case ExitApplication:
        return tr("Exit Application");
    }
    // For a value outside the list, statusText leaves out the action and shows the time alone.
    return QString();
}

QString SystemShutdown::statusText() const
{
    if (m_delay == 0)
        return QString();
    QString text = actionName(m_action);
    if (!text.isEmpty())
        text += QLatin1Char(' ') + tr("in") + QLatin1Char(' ');
    QString left;
    // The time still left: a delay of 90 after 30 ticks shows 60 seconds.
    QT_EXT::secondsToTimeText(m_delay - m_elapsed, left);
    return text + left;
}

void SystemShutdown::tick()
{
    if (m_delay == 0)
        return;
    // With a delay of 3, the first two ticks return here and the third emits the signal.
    if (++m_elapsed < m_delay)
        return;
    // Reset before the signal, so that a directly connected slot finds a fresh count. The delay
    // stays set, so the countdown runs again unless setDelay(0) ends it.
    m_elapsed = 0;
    emit signal_shutdownStarted();
}

bool SystemShutdown::enablePrivilege(Win::LoginManager::Action action)
{
    // Asks whether the action is allowed; a refusal makes shutdown, sleep and hibernate return
    // false without trying it.
    return m_loginManager.canDo(action);
}

void SystemShutdown::disablePrivilege()
{
    m_loginManager.disconnect();
}

bool SystemShutdown::shutdown(const QString& message, bool forceAppsClosed, bool rebootAfterShutdown, int timeout)
{
    Q_UNUSED(forceAppsClosed)
    if (!enablePrivilege(Win::LoginManager::Action::PowerOff))
        return false;
    qCDebug(lcPlayback).noquote() << "SystemShutdown::shutdown"
                                  << (message.isEmpty() ? tr("Shutting down the computer") : message);
    return m_loginManager.scheduleShutdown(rebootAfterShutdown, timeout);
}

bool SystemShutdown::sleep()
{
    // The && keeps suspend from being called after a refusal, so false means either refused or
    // failed.
    return enablePrivilege(Win::LoginManager::Action::Suspend) && m_loginManager.suspend();
}

bool SystemShutdown::hibernate()
{
    return enablePrivilege(Win::LoginManager::Action::Hibernate) && m_loginManager.hibernate();
}
