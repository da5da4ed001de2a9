#include "qtextlib/qtsingleapplication.h"

#include "platform/win/logcategories.h"
#include "platform/win/userruntimepath.h"
#include "qtextlib/ipcsocket.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QLockFile>
#include <QThread>
#include <QWidget>

namespace QT_EXT {

namespace {

constexpr int kRetryPauseMs = 100;

// Ids are file paths or free text; the server name must be a plain file name.
QString serverNameFor(const QString& id)
{
    const QByteArray hash = QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("singleinstance-") + QString::fromLatin1(hash.toHex().left(16));
}

} // namespace

QtSingleApplication::QtSingleApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    start(applicationFilePath());
}

QtSingleApplication::QtSingleApplication(const QString& id, int& argc, char** argv)
    : QApplication(argc, argv)
{
    start(id);
}

QtSingleApplication::~QtSingleApplication() = default;

void QtSingleApplication::start(const QString& id)
{
    m_id = id;
    m_serverName = serverNameFor(id);
    m_lock = std::make_unique<QLockFile>(Win::userRuntimePath(m_serverName) + QStringLiteral(".lock"));
    // Held for the whole run: only an owner that no longer runs makes it stale.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock()) {
        if (m_lock->error() == QLockFile::LockFailedError)
            return;
        qCWarning(Win::lcPlatform) << "QtSingleApplication::start cannot create the lock file, running without one";
    }
    m_socket = new IPCSocket(this, m_serverName);
    connect(m_socket, &IPCSocket::signal_messageReceived, this, &QtSingleApplication::slot_messageReceived);
}

void QtSingleApplication::release()
{
    delete m_socket;
    m_socket = nullptr;
    if (m_lock)
        m_lock->unlock();
}

QString QtSingleApplication::id() const
{
    return m_id;
}

bool QtSingleApplication::sendMessage(const QString& message, int timeout)
{
    if (m_socket)
        return false;
    // The running copy may have taken the lock but not yet opened its server.
    const QDeadlineTimer deadline(timeout);
    while (!IPCSocket::writeToServer(message, m_serverName, int(qMax<qint64>(deadline.remainingTime(), 1)))) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(kRetryPauseMs);
    }
    return true;
}

void QtSingleApplication::setActivationWindow(QWidget* window, bool activateOnMessage)
{
    m_activationWindow = window;
    m_activateOnMessage = activateOnMessage;
}

void QtSingleApplication::receiveMessageList(const QStringList& texts)
{
    emit messageReceived(texts.join(QLatin1Char('\n')));
}

void QtSingleApplication::slot_messageReceived(const QString& message)
{
    if (m_activateOnMessage)
        activateWindow();
    emit messageReceived(message);
}

// A hidden window stays hidden: raising and activating do not show it.
void QtSingleApplication::activateWindow()
{
    if (!m_activationWindow)
        return;
    m_activationWindow->setWindowState(m_activationWindow->windowState() & ~Qt::WindowMinimized);
    m_activationWindow->raise();
    m_activationWindow->activateWindow();
}

} // namespace QT_EXT
