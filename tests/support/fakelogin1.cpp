/*
 * Incoming D-Bus calls run the public slots on m_thread, which append to m_calls, while the test
 * sets answers and reads copies of the record from its own thread. start() connects, moves the
 * object to the thread and registers it; stop(), run by the destructor, takes the name and the
 * object off the bus before it ends the thread.
 */
#include "tests/support/fakelogin1.h"

#include <QDBusConnection>
#include <QMutexLocker>

namespace TestSupport {

namespace {

const char kService[] = "org.freedesktop.login1";
const char kPath[] = "/org/freedesktop/login1";

} // namespace

FakeLogin1::FakeLogin1()
    : m_connectionName(QStringLiteral("fake-login1-%1").arg(quintptr(this)))
{
}

FakeLogin1::~FakeLogin1()
{
    stop();
}

bool FakeLogin1::start(const QString& busAddress)
{
    QDBusConnection bus = QDBusConnection::connectToBus(busAddress, m_connectionName);
    if (!bus.isConnected())
        return false;
    m_thread.start();
    moveToThread(&m_thread);
    // Registered after the move, so that QtDBus delivers even the first call on m_thread. The
    // object comes before the name: a client that sees the name on the bus finds the object there
    // too.
    m_registered = bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots) && bus.registerService(kService);
    return m_registered;
}

void FakeLogin1::stop()
{
    QDBusConnection bus(m_connectionName);
    if (m_registered) {
        bus.unregisterService(kService);
        bus.unregisterObject(kPath);
    }
    QDBusConnection::disconnectFromBus(m_connectionName);
    m_thread.quit();
    // A QThread must not be destroyed while it runs. If start() failed before starting the thread,
    // this returns at once.
    m_thread.wait();
}

void FakeLogin1::setAnswer(const QString& method, const QString& answer)
{
    QMutexLocker lock(&m_mutex);
    m_answers.insert(method, answer);
}

QList<FakeLogin1::Call> FakeLogin1::calls() const
{
    QMutexLocker lock(&m_mutex);
    return m_calls;
}

QStringList FakeLogin1::actions() const
{
    QStringList names;
    for (const Call& call : calls()) {
        if (!call.method.startsWith(QLatin1String("Can")))
            names << call.method;
    }
    return names;
}

QString FakeLogin1::CanPowerOff()
{
    return answer(QStringLiteral("CanPowerOff"));
}

QString FakeLogin1::CanSuspend()
{
    return answer(QStringLiteral("CanSuspend"));
}

QString FakeLogin1::CanHibernate()
{
    return answer(QStringLiteral("CanHibernate"));
}

void FakeLogin1::ScheduleShutdown(const QString& type, quint64 usec)
{
    record(QStringLiteral("ScheduleShutdown"), {type, usec});
}

void FakeLogin1::Suspend(bool interactive)
{
    record(QStringLiteral("Suspend"), {interactive});
}

void FakeLogin1::Hibernate(bool interactive)
{
    record(QStringLiteral("Hibernate"), {interactive});
}

QString FakeLogin1::answer(const QString& method)
{
    // record() locks m_mutex itself, and the mutex is not recursive: taking the lock before this
    // call would deadlock.
    record(method, {});
    QMutexLocker lock(&m_mutex);
    return m_answers.value(method, QStringLiteral("yes"));
}

void FakeLogin1::record(const QString& method, const QVariantList& arguments)
{
    QMutexLocker lock(&m_mutex);
    m_calls << Call {method, arguments};
}

} // namespace TestSupport
