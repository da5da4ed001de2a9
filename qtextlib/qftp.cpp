/*
 * Runs FTP jobs one after the other over a control connection, driven by the event loop.
 * connectToHost, login, cd and put queue a job and return its id; startNext begins the first one,
 * and onReply moves it on, m_step telling which command the server's reply answers. A job ends in
 * finishJob, which goes on to the next, or in fail, which drops the queue. An upload also opens a
 * data connection and ends when the server has confirmed it and the bytes are written. m_silence
 * ends a job whose server falls quiet.
 */
#include "qtextlib/qftp.h"

#include "qtextlib/logcategories.h"

#include <QAtomicInt>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>

#include <atomic>

namespace QT_EXT {

namespace {

QAtomicInt g_nextJobId(1);

// A live server answers each command within seconds; a minute of silence
// means it is gone, and the owner's busy cursor should not wait for ever.
std::atomic<int> g_ftpSilenceTimeoutMs {60000};

int nextJobId()
{
    int id = g_nextJobId.fetchAndAddRelaxed(1);
    // Ids stay positive, since 0 means no job in currentId. When the counter wraps, it goes back
    // to 1 unless another thread has already moved it: id + 1 is what it holds right after the
    // add.
    while (id <= 0) {
        g_nextJobId.testAndSetRelaxed(id + 1, 1);
        id = g_nextJobId.fetchAndAddRelaxed(1);
    }
    return id;
}

int replyClass(int code)
{
    return code / 100;
}

// "229 Entering Extended Passive Mode (|||port|)"
quint16 extendedPassivePort(const QString& text)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("\\(\\|\\|\\|(\\d+)\\|\\)")).match(text);
    return match.hasMatch() ? quint16(match.captured(1).toUInt()) : 0;
}

// "227 Entering Passive Mode (h1,h2,h3,h4,p1,p2)"
quint16 passivePort(const QString& text)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("(\\d+),(\\d+),(\\d+),(\\d+),(\\d+),(\\d+)")).match(text);
    if (!match.hasMatch())
        return 0;
    // The port comes as two bytes, the high one first: 195,80 gives 195 * 256 + 80 = 50000. The
    // address before it is not used.
    return quint16(match.captured(5).toUInt() * 256 + match.captured(6).toUInt());
}

} // namespace

QFtp::QFtp(QObject* parent)
    : QObject(parent)
    , m_silence(new QTimer(this))
{
    qRegisterMetaType<QT_EXT::QUrlInfo>();
    m_silence->setSingleShot(true);
    connect(m_silence, &QTimer::timeout, this, &QFtp::onSilence);
}

int QFtp::silenceTimeout()
{
    return g_ftpSilenceTimeoutMs;
}

void QFtp::setSilenceTimeout(int milliseconds)
{
    // Shared by all objects and read when a watch starts; 0, or a negative value, turns the watch
    // off.
    g_ftpSilenceTimeoutMs = qMax(0, milliseconds);
}

// Called for a sent command, received bytes and written data; starting the timer again gives it
// its full time back.
void QFtp::watch()
{
    if (silenceTimeout() > 0)
        m_silence->start(silenceTimeout());
}

void QFtp::onSilence()
{
    // Both connections go before the failure is reported, so a late reply cannot be taken for the
    // answer to a new job.
    dropData();
    dropControl();
    setState(Unconnected);
    fail(UnknownError, tr("Connection timed out"));
}

QFtp::~QFtp()
{
    dropData();
    dropControl();
}

int QFtp::connectToHost(const QString& host, quint16 port)
{
    Job job;
    job.command = ConnectToHost;
    job.host = host;
    job.port = port;
    return addJob(job);
}

int QFtp::login(const QString& user, const QString& password)
{
    Job job;
    job.command = Login;
    job.user = user;
    job.password = password;
    return addJob(job);
}

int QFtp::cd(const QString& dir)
{
    Job job;
    job.command = Cd;
    job.path = dir;
    return addJob(job);
}

int QFtp::put(const QByteArray& data, const QString& file, TransferType type)
{
    Job job;
    job.command = Put;
    job.path = file;
    job.data = data;
    job.type = type;
    return addJob(job);
}

int QFtp::currentId() const
{
    // The first job counts as current even before it has started, and while commandFinished is
    // sent after a success the next one already does.
    return m_queue.isEmpty() ? 0 : m_queue.first().id;
}

QFtp::Command QFtp::currentCommand() const
{
    return m_queue.isEmpty() ? None : m_queue.first().command;
}

// The first job starts from the event loop, so that its caller has the id
// before commandStarted.
int QFtp::addJob(Job job)
{
    job.id = nextJobId();
    m_queue.append(job);
    if (m_queue.size() == 1)
        QMetaObject::invokeMethod(this, [this] { startNext(); }, Qt::QueuedConnection);
    return job.id;
}

void QFtp::startNext()
{
    // The call queued by addJob can arrive after finishJob has already started the job, or during
    // an abort; it then does nothing.
    if (m_queue.isEmpty() || m_running || m_aborting)
        return;
    m_running = true;
    m_error = NoError;
    m_errorString.clear();
    emit commandStarted(m_queue.first().id);
    // A handler may have aborted.
    if (!m_queue.isEmpty() && m_running && !m_aborting)
        startJob();
}

void QFtp::startJob()
{
    // job refers into m_queue, which fail empties, also from within sendCommand, so it must not be
    // read after either call.
    const Job& job = m_queue.first();
    if (job.command != ConnectToHost && !m_control) {
        fail(NotConnected, tr("Not connected"));
        return;
    }
    switch (job.command) {
    case ConnectToHost:
        dropData();
        dropControl();
        m_control = new QTcpSocket(this);
        connect(m_control, &QTcpSocket::hostFound, this, [this] { setState(Connecting); });
        connect(m_control, &QTcpSocket::readyRead, this, &QFtp::onControlReadyRead);
        connect(m_control, &QTcpSocket::errorOccurred, this, &QFtp::onControlError);
        m_step = Greeting;
        watch();
        setState(HostLookup);
        m_control->connectToHost(job.host, job.port);
        break;
    case Login:
        sendCommand("USER " + job.user.toUtf8(), User);
        break;
    case Cd:
        sendCommand("CWD " + job.path.toUtf8(), ChangeDir);
        break;
    case Put:
        // Both belong to one upload and decide in maybeFinishTransfer when it is over.
        m_written = 0;
        m_storeAnswered = false;
        sendCommand(job.type == Binary ? "TYPE I" : "TYPE A", Type);
        break;
    case None:
        finishJob();
        break;
    }
}

// A line break in a name or password would let it send commands of its own.
void QFtp::sendCommand(const QByteArray& line, Step step)
{
    if (line.contains('\r') || line.contains('\n')) {
        fail(UnknownError, tr("Invalid character in command"));
        return;
    }
    m_step = step;
    qCDebug(lcNetwork) << "ftp >" << (step == Password ? QByteArray("PASS ****") : line);
    m_control->write(line + "\r\n");
    watch();
}

void QFtp::finishJob()
{
    // The job leaves the queue and the state is reset before the signals, so that a handler can
    // queue further jobs. The queue is looked at only after commandFinished, so such a job is
    // started and done is held back.
    const int id = m_queue.takeFirst().id;
    m_running = false;
    m_step = Idle;
    m_silence->stop();
    emit commandFinished(id, false);
    if (m_queue.isEmpty())
        emit done(false);
    else
        startNext();
}

// The queue behind a failed command is dropped, as the caller's plan no
// longer holds.
void QFtp::fail(Error error, const QString& text)
{
    if (m_queue.isEmpty())
        return;
    m_error = error;
    m_errorString = text;
    qCDebug(lcNetwork) << "ftp failed:" << text;
    const int id = m_queue.first().id;
    // Only the first job gets a commandFinished, though later ones are dropped too. The control
    // connection is not closed here, so after a refused command new jobs can go on using it.
    m_queue.clear();
    m_running = false;
    m_step = Idle;
    m_silence->stop();
    dropData();
    emit commandFinished(id, true);
    emit done(true);
}

// Commands queued after this call still run.
void QFtp::abort()
{
    if (m_queue.isEmpty() || m_aborting)
        return;
    // Only the current job is kept, so that its id can be reported from the event loop. Until then
    // m_aborting holds back startNext and stray replies, and jobs queued meanwhile line up behind
    // it.
    m_queue.erase(m_queue.begin() + 1, m_queue.end());
    m_aborting = true;
    m_silence->stop();
    dropData();
    dropControl();
    QMetaObject::invokeMethod(this, [this] {
        m_aborting = false;
        setState(Unconnected);
        m_error = UnknownError;
        m_errorString = tr("Aborted");
        const int id = m_queue.takeFirst().id;
        m_running = false;
        m_step = Idle;
        emit commandFinished(id, true);
        if (m_queue.isEmpty())
            emit done(true);
        else
            startNext();
    }, Qt::QueuedConnection);
}

void QFtp::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void QFtp::onControlReadyRead()
{
    m_incoming += m_control->readAll();
    watch();
    int end;
    // A reply can arrive in pieces, or several at once, so whole lines are taken and the rest
    // waits. m_control is tested each time because a handler called from onReply may drop the
    // connection.
    while (m_control && (end = m_incoming.indexOf('\n')) >= 0) {
        const QByteArray line = m_incoming.left(end).trimmed();
        m_incoming.remove(0, end + 1);
        qCDebug(lcNetwork) << "ftp <" << line;
        m_replyLines += line + '\n';
        // A multi-line reply ("123-" ... "123 ") counts once, at its end.
        const QByteArray code = m_replyLines.left(3);
        // With "220-Hello" followed by "220 Ready", the dash keeps the reply open and the space
        // ends it.
        const bool last = line.startsWith(code) && (line.size() == 3 || line.at(3) == ' ');
        if (!last)
            continue;
        const QString text = QString::fromUtf8(m_replyLines).trimmed();
        m_replyLines.clear();
        onReply(code.toInt(), text);
    }
}

void QFtp::onReply(int code, const QString& text)
{
    if (m_queue.isEmpty() || m_aborting)
        return;
    const Job* job = &m_queue.first();
    switch (m_step) {
    case Idle:
        break;
    case Greeting:
        if (replyClass(code) == 1)
            break;
        if (code != 220) {
            fail(UnknownError, tr("Connecting to host failed:\n%1").arg(text));
            break;
        }
        setState(Connected);
        finishJob();
        break;
    case User:
        if (code == 331 || code == 332)
            sendCommand("PASS " + job->password.toUtf8(), Password);
        else if (code == 230)
            loggedIn();
        else
            fail(UnknownError, tr("Login failed:\n%1").arg(text));
        break;
    case Password:
        if (replyClass(code) == 2)
            loggedIn();
        else
            fail(UnknownError, tr("Login failed:\n%1").arg(text));
        break;
    case ChangeDir:
        if (replyClass(code) == 2)
            finishJob();
        else
            fail(UnknownError, tr("Changing directory failed:\n%1").arg(text));
        break;
    case Type:
        if (replyClass(code) == 2)
            sendCommand("EPSV", ExtendedPassive);
        else
            fail(UnknownError, tr("Uploading file failed:\n%1").arg(text));
        break;
    case ExtendedPassive:
        // A server that refuses EPSV, or answers it without a usable port, is asked with the older
        // PASV instead.
        if (code == 229 && extendedPassivePort(text) != 0)
            openDataConnection(extendedPassivePort(text));
        else
            sendCommand("PASV", Passive);
        break;
    case Passive:
        if (code == 227 && passivePort(text) != 0)
            openDataConnection(passivePort(text));
        else
            fail(UnknownError, tr("Uploading file failed:\n%1").arg(text));
        break;
    case DataConnect:
        // No command is open while the data connection is being made, so a reply here is taken as
        // the server giving up.
        fail(UnknownError, tr("Uploading file failed:\n%1").arg(text));
        break;
    case Store:
        if (replyClass(code) != 1) {
            fail(UnknownError, tr("Uploading file failed:\n%1").arg(text));
            break;
        }
        m_step = Sending;
        // Closing the data connection marks the end of the file. An empty one has no bytes to wait
        // for, so it closes at once; otherwise onDataWritten does it after the last byte.
        if (!m_data)
            fail(UnknownError, tr("Data connection closed"));
        else if (job->data.isEmpty())
            m_data->disconnectFromHost();
        else
            m_data->write(job->data);
        break;
    case Sending:
        if (replyClass(code) != 2) {
            fail(UnknownError, tr("Uploading file failed:\n%1").arg(text));
            break;
        }
        m_storeAnswered = true;
        maybeFinishTransfer();
        break;
    }
}

void QFtp::loggedIn()
{
    setState(LoggedIn);
    finishJob();
}

void QFtp::openDataConnection(quint16 port)
{
    m_step = DataConnect;
    dropData();
    m_data = new QTcpSocket(this);
    connect(m_data, &QTcpSocket::connected, this, &QFtp::onDataConnected);
    connect(m_data, &QTcpSocket::bytesWritten, this, &QFtp::onDataWritten);
    connect(m_data, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // The server closing its end after the data is no failure.
        if (error == QAbstractSocket::RemoteHostClosedError && m_step == Sending)
            return;
        fail(UnknownError, m_data->errorString());
    });
    // The host is the one the control connection reached: EPSV names only a port, and a PASV
    // address may be one that cannot be reached from here.
    m_data->connectToHost(m_control->peerAddress(), port);
}

void QFtp::onDataConnected()
{
    sendCommand("STOR " + m_queue.first().path.toUtf8(), Store);
}

void QFtp::onDataWritten(qint64 bytes)
{
    if (m_queue.isEmpty())
        return;
    const qint64 total = m_queue.first().data.size();
    m_written += bytes;
    watch();
    emit dataTransferProgress(m_written, total);
    if (m_written >= total)
        m_data->disconnectFromHost();
    maybeFinishTransfer();
}

// The server's confirmation may come before the last bytes are reported written.
void QFtp::maybeFinishTransfer()
{
    if (m_storeAnswered && m_written >= m_queue.first().data.size()) {
        dropData();
        finishJob();
    }
}

void QFtp::onControlError(QAbstractSocket::SocketError error)
{
    const QString host = m_control->peerName();
    const QString text = m_control->errorString();
    dropControl();
    setState(Unconnected);
    switch (error) {
    case QAbstractSocket::HostNotFoundError:
        fail(HostNotFound, tr("Host %1 not found").arg(host));
        break;
    case QAbstractSocket::ConnectionRefusedError:
        fail(ConnectionRefused, tr("Connection refused to host %1").arg(host));
        break;
    default:
        fail(UnknownError, text);
        break;
    }
}

void QFtp::dropControl()
{
    if (!m_control)
        return;
    // Disconnected first, so that abort calls no slot here. The socket may be the one whose signal
    // is being handled, so it is deleted later. The buffers are emptied so that half a reply does
    // not run into the next connection's greeting.
    m_control->disconnect(this);
    m_control->abort();
    m_control->deleteLater();
    m_control = nullptr;
    m_incoming.clear();
    m_replyLines.clear();
}

void QFtp::dropData()
{
    if (!m_data)
        return;
    m_data->disconnect(this);
    m_data->abort();
    m_data->deleteLater();
    m_data = nullptr;
}

} // namespace QT_EXT
