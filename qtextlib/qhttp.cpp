/*
 * Runs queued commands one at a time as an HTTP client over QSslSocket, for plain and TLS
 * connections alike. A request goes from startNext to connectToServer and writeRequest; the bytes
 * that come back collect in m_incoming, from which takeHeader and then takeBody cut the reply.
 * Completion passes through completeReply and failure through fail, and both lead to
 * finishCommand, which reports the end and starts the next command; abort ends a command on its
 * own path. Signal handlers may call abort in the middle of this, so code that emits compares
 * m_ends before and after and returns if it changed. Two timers guard a request: m_timer covers
 * the step under way and m_deadline the whole request, resends included.
 */
#include "qtextlib/qhttp.h"

#include "qtextlib/qhttpext.h"

#include <QAtomicInt>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <limits>
#include <utility>

namespace QT_EXT {

namespace {

// Ids are unique in the program: callers key tables of several objects by them.
QAtomicInt g_nextCommandId(1);

// Half a minute covers a slow name look-up and a loaded server; a minute of
// silence is far longer than any live server pauses, yet a dead one no
// longer holds the requests queued behind it.
std::atomic<int> g_connectTimeoutMs {30000};
std::atomic<int> g_silenceTimeoutMs {60000};
// Five minutes let a large directory list arrive over a slow line; a server
// that trickles a byte now and then no longer holds a request for ever.
std::atomic<int> g_requestDeadlineMs {300000};

// Chunked body states besides the bytes left of a chunk.
constexpr qint64 kChunkSizeLine = -1;
// The marks are negative so that they cannot be mistaken for a count of bytes left, while 0 is
// what the count reaches by itself once a chunk's data is used up.
constexpr qint64 kChunkTrailer = -2;
constexpr qint64 kChunkEnd = 0; // the line end after a chunk's data

// Skips LocalRequestId and survives overflow. After 2147483647 the counter wraps to a negative
// number; the caller that draws it puts the counter back to 2 and draws again. The test-and-set
// succeeds only if no other thread has moved the counter meanwhile; otherwise the loop just draws
// once more.
int nextCommandId()
{
    int id = g_nextCommandId.fetchAndAddRelaxed(1);
    while (id <= 0 || id == QHttp::LocalRequestId) {
        if (id <= 0)
            g_nextCommandId.testAndSetRelaxed(id + 1, 2);
        id = g_nextCommandId.fetchAndAddRelaxed(1);
    }
    return id;
}

// The progress signals carry int, so a count past 2147483647 stays at that value instead of
// turning negative.
int progressValue(qint64 value)
{
    return int(qMin<qint64>(value, std::numeric_limits<int>::max()));
}

// Where the header ends (CR LF CR LF, or LF LF from sloppy servers), and
// the length of that separator.
int headerEnd(const QByteArray& data, int* separator)
{
    // The earlier separator wins, since a later one belongs to the body: in "A\r\n\r\nx\n\ny" the
    // first is at 1 and the second at 6, so the result is 1 with a separator of 4. With neither
    // present the result is -1.
    const int crlf = data.indexOf("\r\n\r\n");
    const int lf = data.indexOf("\n\n");
    if (lf >= 0 && (crlf < 0 || lf < crlf)) {
        *separator = 2;
        return lf;
    }
    *separator = 4;
    return crlf;
}

// The longest line in the first `length` bytes, the unfinished last one too.
int longestLine(const QByteArray& data, int length)
{
    // A CR counts as part of its line: "ab\r\ncdef" with length 8 gives 3 for the first line and 4
    // for the unfinished one, so 4. An end beyond length is cut back, because data may go on into
    // the body.
    int longest = 0;
    int start = 0;
    while (start < length) {
        int end = data.indexOf('\n', start);
        if (end < 0 || end > length)
            end = length;
        longest = qMax(longest, end - start);
        start = end + 1;
    }
    return longest;
}

} // namespace

QHttp::QHttp(QObject* parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
    , m_deadline(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &QHttp::onTimeout);
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, &QHttp::onDeadline);
}

QHttp::~QHttp()
{
    // No command end is reported from here. The loop finishes because each call removes the entry
    // it is given.
    dropSocket();
    while (!m_idle.isEmpty())
        dropIdleConnection(m_idle.first().socket);
}

int QHttp::setHost(const QString& host, ConnectionMode mode, quint16 port)
{
    Command command;
    command.kind = Command::SetHost;
    command.host = host;
    command.mode = mode;
    // The host takes effect when the command runs, not here, so requests queued earlier still go
    // to the earlier server.
    command.port = port != 0 ? port : (mode == ConnectionModeHttps ? 443 : 80);
    return addCommand(command);
}

int QHttp::setUser(const QString& userName, const QString& password)
{
    Command command;
    command.kind = Command::SetUser;
    command.userName = userName;
    command.password = password;
    return addCommand(command);
}

int QHttp::get(const QString& path)
{
    return request(QHttpRequestHeader(QStringLiteral("GET"), path));
}

int QHttp::request(const QHttpRequestHeader& header, const QByteArray& body)
{
    // Nothing is queued for an invalid header, so no signal will follow the returned 0.
    if (!header.isValid())
        return 0;
    Command command;
    command.header = header;
    if (header.path().isEmpty())
        command.header.setRequest(header.method(), QStringLiteral("/"), header.majorVersion(), header.minorVersion());
    command.body = body;
    return addCommand(command);
}

void QHttp::abort()
{
    if (m_queue.isEmpty())
        return;
    // The id is saved before the queue is cleared, and the queue is empty before any signal goes
    // out, so a handler can queue new commands at once. The step in m_ends tells code further up
    // the call stack that its command is gone. A command that had not started yet is reported too,
    // without a requestStarted before it.
    const int id = m_queue.first().id;
    m_queue.clear();
    m_running = false;
    m_deadline->stop();
    ++m_ends;
    m_error = Aborted;
    m_errorString = tr("Request aborted");
    dropSocket();
    setState(Unconnected);
    emit requestFinished(id, true);
}

int QHttp::connectTimeout()
{
    return g_connectTimeoutMs;
}

void QHttp::setConnectTimeout(int milliseconds)
{
    // A negative value becomes 0, which means no limit.
    g_connectTimeoutMs = qMax(0, milliseconds);
}

int QHttp::silenceTimeout()
{
    return g_silenceTimeoutMs;
}

void QHttp::setSilenceTimeout(int milliseconds)
{
    g_silenceTimeoutMs = qMax(0, milliseconds);
}

int QHttp::requestDeadline()
{
    return g_requestDeadlineMs;
}

void QHttp::setRequestDeadline(int milliseconds)
{
    g_requestDeadlineMs = qMax(0, milliseconds);
}

int QHttp::currentId() const
{
    return m_queue.isEmpty() ? 0 : m_queue.first().id;
}

QByteArray QHttp::readAll()
{
    return std::exchange(m_body, QByteArray());
}

// The first command starts from the event loop, so that its caller has the
// id before requestStarted.
int QHttp::addCommand(Command command)
{
    command.id = nextCommandId();
    m_queue.append(command);
    // Only the command that finds the queue empty needs a start; finishCommand starts the later
    // ones.
    if (m_queue.size() == 1)
        QMetaObject::invokeMethod(this, [this] { startNext(); }, Qt::QueuedConnection);
    return command.id;
}

void QHttp::startNext()
{
    // A start posted by addCommand can arrive after abort emptied the queue, or after another call
    // already started the command; both cases end here.
    if (m_running || m_queue.isEmpty())
        return;
    m_running = true;
    m_error = NoError;
    m_errorString = tr("Unknown error");
    m_body.clear();
    // A copy, because a handler of requestStarted may call abort, which clears the queue and would
    // leave a reference dangling.
    const Command command = m_queue.first();
    const quint64 ends = m_ends;
    emit requestStarted(command.id);
    if (ends != m_ends)
        return;
    switch (command.kind) {
    case Command::SetHost:
        m_host = command.host;
        m_mode = command.mode;
        m_port = command.port;
        // Settings need no network, so they end at once, and finishCommand goes straight on to the
        // next command from within this call.
        finishCommand(false);
        break;
    case Command::SetUser:
        m_userName = command.userName;
        m_password = command.password;
        finishCommand(false);
        break;
    case Command::Request:
        // Reset here and not in connectToServer, which also runs for the second attempt with
        // credentials. The deadline starts here for the same reason: a resend gets no extra time.
        m_credentialsSent = false;
        if (g_requestDeadlineMs > 0)
            m_deadline->start(g_requestDeadlineMs);
        connectToServer();
        break;
    }
}

void QHttp::finishCommand(bool error)
{
    // An end that arrives when no command is running is ignored, so one command is not reported
    // twice.
    if (!m_running)
        return;
    m_running = false;
    m_deadline->stop();
    ++m_ends;
    // Taken off before the signal, so that a handler sees the queue without the finished command
    // and may add to it or abort it.
    const int id = m_queue.takeFirst().id;
    QPointer<QHttp> alive(this);
    emit requestFinished(id, error);
    if (alive)
        startNext();
}

void QHttp::fail(Error error, const QString& text)
{
    // The error is set before requestFinished goes out. Handlers should read it there, because the
    // start of the next command resets it to NoError.
    m_error = error;
    m_errorString = text;
    dropSocket();
    setState(Unconnected);
    finishCommand(true);
}

void QHttp::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void QHttp::connectToServer()
{
    if (m_host.isEmpty()) {
        fail(UnknownError, tr("No server set to connect to"));
        return;
    }
    // This also serves resends, so whatever is left of the previous attempt, socket and parser
    // state alike, goes first.
    dropSocket();
    m_incoming.clear();
    m_headerDone = false;
    m_bodyKind = NoBody;
    m_bodyDone = 0;
    m_chunkLeft = kChunkSizeLine;
    m_socket = takeIdleConnection();
    m_reusedSocket = m_socket != nullptr;
    if (m_reusedSocket) {
        // A kept socket is already connected and will not emit connected or encrypted again, so
        // the request is written directly.
        attachSocket();
        writeRequest();
        return;
    }
    m_socket = new QSslSocket(this);
    attachSocket();
    setState(Connecting);
    watch(g_connectTimeoutMs);
    if (m_mode == ConnectionModeHttp) {
        connect(m_socket, &QSslSocket::connected, this, &QHttp::writeRequest);
        m_socket->connectToHost(m_host, m_port);
        return;
    }
    const QList<QSslCertificate> trusted = QHttpExt::trustedCaCertificates();
    // setCaCertificates replaces the socket's whole list, so an empty result must leave the
    // default alone. The configuration has to be in place before the handshake begins.
    if (!trusted.isEmpty()) {
        QSslConfiguration config = m_socket->sslConfiguration();
        config.setCaCertificates(trusted);
        m_socket->setSslConfiguration(config);
    }
    // Waiting for encrypted instead of connected holds the request back until the TLS handshake
    // has succeeded.
    connect(m_socket, &QSslSocket::encrypted, this, &QHttp::writeRequest);
    m_socket->connectToHostEncrypted(m_host, m_port);
}

void QHttp::attachSocket()
{
    connect(m_socket, &QSslSocket::readyRead, this, &QHttp::onReadyRead);
    connect(m_socket, &QSslSocket::disconnected, this, &QHttp::onDisconnected);
    connect(m_socket, &QSslSocket::errorOccurred, this, &QHttp::onSocketError);
    // The errors are only passed on. Nothing here tells the socket to ignore them, so the
    // handshake fails and onSocketError ends the request.
    connect(m_socket, QOverload<const QList<QSslError>&>::of(&QSslSocket::sslErrors), this, &QHttp::sslErrors);
    connect(m_socket, &QSslSocket::bytesWritten, this, [this] { watch(g_silenceTimeoutMs); });
}

bool QHttp::canKeepSocket() const
{
    // Bytes left over after the reply mean the two sides disagree about where it ended, and a body
    // that runs to the close has used up its connection.
    if (!m_keepAlive || !m_socket || m_socket->state() != QAbstractSocket::ConnectedState || !m_incoming.isEmpty()
        || m_bodyKind == BodyToClose)
        return false;
    // The current command is still first in the queue, because completeReply calls this before
    // finishCommand removes it.
    const QString asked = m_queue.first().header.value(QStringLiteral("Connection"));
    const QString answered = m_response.value(QStringLiteral("Connection"));
    if (asked.contains(QLatin1String("close"), Qt::CaseInsensitive)
        || answered.contains(QLatin1String("close"), Qt::CaseInsensitive))
        return false;
    // HTTP/1.1 connections persist unless one side says close; an HTTP/1.0 server has to offer
    // keep-alive.
    const bool http11 = m_response.majorVersion() > 1 || (m_response.majorVersion() == 1 && m_response.minorVersion() >= 1);
    return http11 || answered.contains(QLatin1String("keep-alive"), Qt::CaseInsensitive);
}

// Anything the server does with a kept connection, closing it or sending
// bytes no request asked for, makes it unfit.
void QHttp::keepSocket()
{
    m_timer->stop();
    IdleConnection idle;
    // Ownership moves to m_idle, so dropSocket for the next request does not touch this
    // connection.
    idle.socket = std::exchange(m_socket, nullptr);
    idle.host = m_host;
    idle.mode = m_mode;
    idle.port = m_port;
    idle.since.start();
    // Removes the request's handlers; otherwise an event on the idle socket would be taken for one
    // of a later request.
    idle.socket->disconnect(this);
    QSslSocket* socket = idle.socket;
    const auto unfit = [this, socket] { dropIdleConnection(socket); };
    connect(socket, &QSslSocket::disconnected, this, unfit);
    connect(socket, &QSslSocket::readyRead, this, unfit);
    connect(socket, &QSslSocket::errorOccurred, this, unfit);
    m_idle.append(idle);
    // The newest is appended and the oldest leaves: a third connection pushes out the first.
    if (m_idle.size() > kMaxIdleConnections)
        dropIdleConnection(m_idle.first().socket);
}

QSslSocket* QHttp::takeIdleConnection()
{
    for (int i = 0; i < m_idle.size(); ++i) {
        const IdleConnection& idle = m_idle.at(i);
        if (idle.host != m_host || idle.mode != m_mode || idle.port != m_port)
            continue;
        if (idle.since.hasExpired(kIdleConnectionMs) || idle.socket->state() != QAbstractSocket::ConnectedState) {
            // The call erases the entry that idle refers to, so the loop must not go on after it.
            dropIdleConnection(idle.socket);
            return nullptr;
        }
        QSslSocket* socket = m_idle.takeAt(i).socket;
        socket->disconnect(this);
        return socket;
    }
    return nullptr;
}

void QHttp::dropIdleConnection(QSslSocket* socket)
{
    const auto found = std::find_if(m_idle.begin(), m_idle.end(),
                                    [socket](const IdleConnection& idle) { return idle.socket == socket; });
    // A socket can report its end by more than one signal; the second finds no entry and does
    // nothing.
    if (found == m_idle.end())
        return;
    m_idle.erase(found);
    socket->disconnect(this);
    // abort can emit disconnected at once, hence the disconnect before it. deleteLater is needed
    // because this may run inside one of the socket's own signals.
    socket->abort();
    socket->deleteLater();
}

// A server may close a kept connection just as a request goes out over it.
bool QHttp::retryOnNewConnection()
{
    // Once any byte of an answer has arrived the request is not repeated. The next attempt may get
    // another kept connection, but each is taken out of m_idle when used, so the attempts end at a
    // new one, where m_reusedSocket is false.
    if (!m_reusedSocket || m_headerDone || !m_incoming.isEmpty())
        return false;
    connectToServer();
    return true;
}

void QHttp::watch(int milliseconds)
{
    // With 0 the timer is stopped, not left alone, or the limit of the previous step would still
    // be running.
    if (milliseconds > 0)
        m_timer->start(milliseconds);
    else
        m_timer->stop();
}

void QHttp::onTimeout()
{
    // One timer serves both steps, so the state tells which limit ran out.
    if (m_state == Connecting)
        fail(TimedOut, tr("Connection to %1 timed out").arg(m_host));
    else
        fail(TimedOut, tr("Server %1 did not answer in time").arg(m_host));
}

void QHttp::onDeadline()
{
    fail(TimedOut, tr("Server %1 did not complete the reply in time").arg(m_host));
}

void QHttp::writeRequest()
{
    const Command& command = m_queue.first();
    // Works on a copy, so the queued header stays as the caller gave it and a resend starts from
    // the same text.
    QHttpRequestHeader header = command.header;
    if (!header.hasKey(QStringLiteral("Host")))
        header.setValue(QStringLiteral("Host"), hostHeader());
    // True only on the attempt after a 401; the first attempt goes without credentials.
    if (m_credentialsSent) {
        const QByteArray pair = (m_userName + QLatin1Char(':') + m_password).toUtf8();
        header.setValue(QStringLiteral("Authorization"), QStringLiteral("Basic ") + QString::fromLatin1(pair.toBase64()));
    }
    if (!command.body.isEmpty() && !header.hasContentLength())
        header.setContentLength(command.body.size());
    setState(Sending);
    watch(g_silenceTimeoutMs);
    m_socket->write(header.toString().toLatin1() + command.body);
}

void QHttp::onReadyRead()
{
    setState(Reading);
    // Restarted before the parsing, since a reply that completes or fails there stops the timer
    // and must have the last word.
    watch(g_silenceTimeoutMs);
    m_incoming += m_socket->readAll();
    processIncoming();
}

void QHttp::processIncoming()
{
    if (!m_headerDone) {
        const quint64 ends = m_ends;
        // A handler of responseHeaderReceived may have ended the command, and its body must then
        // not be read.
        if (!takeHeader() || ends != m_ends || !m_socket)
            return;
    }
    takeBody();
}

// True once a final header was taken and reported.
bool QHttp::takeHeader()
{
    for (;;) {
        int separator = 0;
        const int end = headerEnd(m_incoming, &separator);
        // The limits are checked before the end is looked at, so a header that never ends is cut
        // off while it is still growing.
        if (!headerWithinLimits(end) || end < 0)
            return false;
        const QHttpResponseHeader response(QString::fromLatin1(m_incoming.left(end)));
        m_incoming.remove(0, end + separator);
        if (!response.isValid()) {
            fail(InvalidResponseHeader, tr("Invalid HTTP response header"));
            return false;
        }
        // An interim 100 reply is skipped, and the loop looks for the real header behind it, which
        // may already be in the buffer.
        if (response.statusCode() == 100)
            continue;
        // Stored before the 401 check because askAgainWithCredentials reads the challenge from it.
        // A 401 is not announced by responseHeaderReceived, and its body is not read.
        m_response = response;
        if (response.statusCode() == 401) {
            askAgainWithCredentials();
            return false;
        }
        m_headerDone = true;
        const int status = response.statusCode();
        const QString method = m_queue.first().header.method();
        // The order matters: a reply to HEAD, or a 304, can carry a Content-Length with no body
        // behind it, and chunked takes precedence over a length.
        if (method == QLatin1String("HEAD") || status == 204 || status == 304 || status < 200)
            m_bodyKind = NoBody;
        else if (response.value(QStringLiteral("Transfer-Encoding")).contains(QLatin1String("chunked"), Qt::CaseInsensitive))
            m_bodyKind = ChunkedBody;
        else if (response.hasContentLength())
            m_bodyKind = SizedBody;
        else
            m_bodyKind = BodyToClose;
        emit responseHeaderReceived(m_response);
        return true;
    }
}

bool QHttp::headerWithinLimits(int end)
{
    const int length = end < 0 ? m_incoming.size() : end;
    if (length <= kMaxHeaderBytes && longestLine(m_incoming, length) <= kMaxLineBytes)
        return true;
    fail(InvalidResponseHeader, tr("HTTP response header too large"));
    return false;
}

// Basic credentials are offered once, and only when the server asks for them.
void QHttp::askAgainWithCredentials()
{
    const bool basic = m_response.value(QStringLiteral("WWW-Authenticate")).startsWith(QLatin1String("basic"), Qt::CaseInsensitive);
    // A 401 after credentials were sent means they were refused; asking again would loop.
    if (m_userName.isEmpty() || m_credentialsSent || !basic) {
        fail(AuthenticationRequiredError, tr("Authentication required"));
        return;
    }
    // Set before the call, because connectToServer writes the request immediately when it finds a
    // kept connection.
    m_credentialsSent = true;
    connectToServer();
}

void QHttp::takeBody()
{
    QByteArray piece;
    bool complete = false;
    switch (m_bodyKind) {
    case NoBody:
        complete = true;
        break;
    case SizedBody: {
        // With a length of 10, 4 bytes done and 8 in the buffer, 6 are wanted and taken. The 2
        // left over stay in m_incoming, which makes canKeepSocket refuse the connection.
        const qint64 wanted = qMax<qint64>(0, m_response.contentLength() - m_bodyDone);
        piece = m_incoming.left(int(qMin<qint64>(wanted, m_incoming.size())));
        m_incoming.remove(0, piece.size());
        complete = piece.size() == wanted;
        break;
    }
    case ChunkedBody:
        if (!takeChunks(&piece, &complete)) {
            fail(WrongContentLength, tr("Invalid HTTP chunked body"));
            return;
        }
        break;
    case BodyToClose:
        // complete stays false: only onDisconnected can tell that such a body has ended.
        piece = std::exchange(m_incoming, QByteArray());
        break;
    }
    if (!piece.isEmpty()) {
        m_bodyDone += piece.size();
        m_body += piece;
        const quint64 ends = m_ends;
        // A total of 0 stands for an unknown length.
        const qint64 total = m_bodyKind == SizedBody ? m_response.contentLength() : 0;
        emit dataReadProgress(progressValue(m_bodyDone), progressValue(total));
        if (ends != m_ends)
            return;
        emit readyRead(m_response);
        if (ends != m_ends)
            return;
    }
    // Comes after readyRead, so the last bytes are announced before the end of the request.
    if (complete)
        completeReply();
}

// False on a malformed chunk.
bool QHttp::takeChunks(QByteArray* piece, bool* complete)
{
    // m_chunkLeft keeps the place between calls, so a body may be split anywhere. For
    // "5\r\nhello\r\n0\r\n\r\n" it goes from -1 to 5, to 0 after the data, to -1 after the line
    // end, to -2 at the zero size, and the empty line completes the body.
    for (;;) {
        if (m_chunkLeft == kChunkSizeLine || m_chunkLeft == kChunkTrailer) {
            const int lineEnd = m_incoming.indexOf("\r\n");
            if (lineEnd > kMaxLineBytes || (lineEnd < 0 && m_incoming.size() > kMaxLineBytes))
                return false;
            if (lineEnd < 0)
                return true;
            const QByteArray line = m_incoming.left(lineEnd);
            m_incoming.remove(0, lineEnd + 2);
            // Trailer lines are read and discarded until the empty one.
            if (m_chunkLeft == kChunkTrailer) {
                *complete = line.isEmpty();
                if (*complete)
                    return true;
                continue;
            }
            bool ok = false;
            // The size is hexadecimal and may be followed by extensions after a semicolon:
            // "1A;x=y" gives 26.
            const qint64 size = line.split(';').first().trimmed().toLongLong(&ok, 16);
            if (!ok || size < 0)
                return false;
            // A zero size cannot be stored as it is, since 0 already means that a chunk's closing
            // line end is due.
            m_chunkLeft = size == 0 ? kChunkTrailer : size;
            continue;
        }
        if (m_chunkLeft > 0) {
            const QByteArray data = m_incoming.left(int(qMin<qint64>(m_chunkLeft, m_incoming.size())));
            m_incoming.remove(0, data.size());
            *piece += data;
            m_chunkLeft -= data.size();
            if (m_chunkLeft > 0)
                return true;
        }
        // Only part of the line end may have arrived; m_chunkLeft stays 0 and the next call
        // resumes here.
        if (m_incoming.size() < 2)
            return true;
        if (!m_incoming.startsWith("\r\n"))
            return false;
        m_incoming.remove(0, 2);
        m_chunkLeft = kChunkSizeLine;
    }
}

// The end is reported from the event loop, outside the socket's handlers.
void QHttp::completeReply()
{
    if (canKeepSocket())
        keepSocket();
    else
        dropSocket();
    setState(Unconnected);
    const quint64 ends = m_ends;
    QMetaObject::invokeMethod(
        this,
        [this, ends] {
            // An abort may come before this runs, and a new command may even have started; the
            // count keeps this call from ending the wrong one.
            if (ends == m_ends)
                finishCommand(false);
        },
        Qt::QueuedConnection);
}

void QHttp::dropSocket()
{
    m_timer->stop();
    if (!m_socket)
        return;
    // Disconnected first, because abort can emit disconnected at once and onDisconnected would
    // treat it as the server's doing.
    m_socket->disconnect(this);
    m_socket->abort();
    m_socket->deleteLater();
    m_socket = nullptr;
}

QString QHttp::hostHeader() const
{
    // A colon in the host marks an IPv6 address, which needs brackets to set it apart from the
    // port: "::1" on port 8080 becomes "[::1]:8080".
    const QString host = m_host.contains(QLatin1Char(':')) ? QLatin1Char('[') + m_host + QLatin1Char(']') : m_host;
    const quint16 defaultPort = m_mode == ConnectionModeHttps ? 443 : 80;
    return m_port == defaultPort ? host : host + QLatin1Char(':') + QString::number(m_port);
}

void QHttp::onDisconnected()
{
    QSslSocket* socket = m_socket;
    // The last bytes may arrive together with the close, and they decide both whether a retry is
    // allowed and whether the reply is whole.
    m_incoming += socket->readAll();
    if (retryOnNewConnection())
        return;
    processIncoming();
    // A different m_socket means that parsing has completed, failed or resent the request. The old
    // socket is deleted only later from the event loop, so a new one cannot have the same address.
    if (m_socket != socket)
        return;
    if (!m_headerDone)
        fail(UnexpectedClose, tr("Server closed connection unexpectedly"));
    else if (m_bodyKind == BodyToClose)
        completeReply();
    else
        fail(WrongContentLength, tr("Wrong content length"));
}

void QHttp::onSocketError(QAbstractSocket::SocketError error)
{
    // A close by the server is left to onDisconnected, which reads the remaining bytes before it
    // decides on a retry.
    if (error != QAbstractSocket::RemoteHostClosedError && retryOnNewConnection())
        return;
    switch (error) {
    case QAbstractSocket::RemoteHostClosedError:
        break; // onDisconnected tells whether the reply was whole
    case QAbstractSocket::ConnectionRefusedError:
        fail(ConnectionRefused, tr("Connection refused (or timed out)"));
        break;
    case QAbstractSocket::HostNotFoundError:
        fail(HostNotFound, tr("Host %1 not found").arg(m_host));
        break;
    default:
        // The text is fetched before fail runs, which drops the socket and clears m_socket.
        fail(UnknownError, m_socket->errorString());
        break;
    }
}

} // namespace QT_EXT
