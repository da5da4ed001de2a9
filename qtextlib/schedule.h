#pragma once

#include "platform/win/tasktrigger.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

namespace QT_EXT {

// One scheduled task before it is created: the program with its
// parameters, the account, comment and creator, and one trigger (once,
// daily or weekly). TaskScheduler::createTask names the task and writes the
// name back. GUI thread only.
class Schedule : public QObject
{
    Q_OBJECT
public:
    explicit Schedule(QObject* parent = nullptr);

    // Copies year, month, day, hour and minute into the trigger.
    void setStartTime(const QDateTime& start);
    QDateTime startTime() const { return m_start; }
    void setDuration(unsigned minutes);
    void setDaily();
    // Qt's day numbers, 1 Monday to 7 Sunday; the days are set anew.
    void setWeekly(const QList<int>& days);

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    // Nothing sets the comment: made-up task names say "Unknown" for it.
    QString comment() const { return m_comment; }
    QString creator() const { return m_creator; }
    void setCreator(const QString& creator) { m_creator = creator; }
    QString accountName() const { return m_accountName; }
    void setAccountName(const QString& name) { m_accountName = name; }
    QString password() const { return m_password; }
    void setPassword(const QString& password) { m_password = password; }
    QString applicationName() const { return m_applicationName; }
    void setApplicationName(const QString& path) { m_applicationName = path; }
    QString parameters() const { return m_parameters; }
    void setParameters(const QString& parameters) { m_parameters = parameters; }

    void trigger(Win::TaskTrigger& out) const { out = m_trigger; }

private:
    QDateTime m_start;
    QString m_name;
    QString m_comment;
    QString m_creator;
    QString m_accountName;
    QString m_password;
    QString m_applicationName;
    QString m_parameters;
    Win::TaskTrigger m_trigger;
};

} // namespace QT_EXT
