#pragma once

#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>
#include <QVariant>

namespace TestSupport {

// The login manager's power interface (org.freedesktop.login1.Manager) on
// a test's private bus: answers the Can* questions as told ("yes" unless
// set) and records the calls instead of acting on them. It serves from a
// thread of its own, so that the code under test may call it blocking from
// the GUI thread. The recorded calls and answers are guarded by m_mutex.
class FakeLogin1 : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    struct Call
    {
        QString method;
        QVariantList arguments;
    };

    FakeLogin1();
    ~FakeLogin1() override;

    // Takes the login manager's name on the bus at that address.
    bool start(const QString& busAddress);
    // The answer to a Can* method, e.g. ("CanPowerOff", "no").
    void setAnswer(const QString& method, const QString& answer);
    QList<Call> calls() const;
    // The names of the calls other than the Can* questions, in order.
    QStringList actions() const;

public slots:
    QString CanPowerOff();
    QString CanSuspend();
    QString CanHibernate();
    void ScheduleShutdown(const QString& type, quint64 usec);
    void Suspend(bool interactive);
    void Hibernate(bool interactive);

private:
    QString answer(const QString& method);
    void record(const QString& method, const QVariantList& arguments);
    void stop();

    const QString m_connectionName;
    QThread m_thread;
    bool m_registered = false;
    mutable QMutex m_mutex;
    QMap<QString, QString> m_answers;
    QList<Call> m_calls;
};

} // namespace TestSupport
