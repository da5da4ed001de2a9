#pragma once

#include "platform/win/loginmanager.h"

#include <QObject>
#include <QString>

// The sleep timer: the chosen action and delay, a count of seconds that
// announces the end of the delay, and the power actions of the computer
// through the login manager. GUI thread only.
class SystemShutdown : public QObject
{
    Q_OBJECT
public:
    // Stored as item data and compared by the main window.
    enum Action
    {
        StopPlaying = 0,
        ShutdownComputer = 1,
        SleepComputer = 2,
        HibernateComputer = 3,
        ExitApplication = 4,
    };
    static const int kActionCount = 5;

    explicit SystemShutdown(QObject* parent = nullptr);
    ~SystemShutdown() override;

    // Restarts the count; 0 turns the timer off.
    void setDelay(int seconds);
    int delay() const { return m_delay; }
    int elapsed() const { return m_elapsed; }
    void setAction(int action) { m_action = action; }
    int action() const { return m_action; }
    bool isComputerAction() const;
    // Empty for a number that is no action.
    static QString actionName(int action);
    // The action and the time left, e.g. "Shutdown Computer in 29:59";
    // empty while the timer is off.
    QString statusText() const;
    // Once a second. At the end of the delay the count starts again and
    // signal_shutdownStarted is emitted; the receiver turns the timer off.
    void tick();

    // Whether the login manager lets this program take the action (it may
    // still ask the user).
    virtual bool enablePrivilege(Win::LoginManager::Action action);
    virtual void disablePrivilege();
    // Linux shows no message and closes no program by force: the message
    // only goes to the log.
    bool shutdown(const QString& message, bool forceAppsClosed, bool rebootAfterShutdown, int timeout);
    bool sleep();
    bool hibernate();

signals:
    void signal_shutdownStarted();

private:
    Win::LoginManager m_loginManager;
    int m_action = StopPlaying;
    int m_delay = 0;
    int m_elapsed = 0;
};
