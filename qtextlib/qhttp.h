#pragma once

#include "qtextlib/qhttprequestheader.h"
#include "qtextlib/qhttpresponseheader.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSslError>
#include <QString>

class QSslSocket;
class QTimer;

namespace QT_EXT {

// An HTTP/1.1 client in the manner of the command-queue class that Qt 5 no
// longer has: setHost, setUser, get and request each queue a command and
// return its id (unique in the program, never 0); the commands run one
// after another, each reported by requestStarted and then requestFinished.
// A request goes out exactly as its header says; only a Host line (when the
// header has none) and Content-Length (for a body) are added. Each request
// has a connection of its own that ends with the reply, unless keep-alive is
// set: then a connection whose reply allows it is kept for the next request
// to the same server (kMaxIdleConnections of them, for kIdleConnectionMs),
// and a request that a kept connection fails before any answer goes again
// over a new one. The body collects in
// a buffer that readAll empties; readyRead tells when more arrived. A failed
// command fails alone and the queue goes on; abort drops the whole queue.
// A request that cannot connect in time, whose server falls silent for too
// long, or whose reply is not complete by the request's deadline, fails
// with TimedOut. A response header beyond kMaxHeaderBytes, or a header or
// chunk-size line beyond kMaxLineBytes, fails with InvalidResponseHeader.
// https trusts the system's authorities plus QHttpExt::caCertificates, and
// a certificate error ends the request after sslErrors.
// Handlers of the signals may call abort or queue commands; they must not
// delete the object (deleteLater is fine).
// Threads: an object belongs to the thread that created it; the time-outs
// may be set from any thread.
class QHttp : public QObject
{
    Q_OBJECT
public:
    enum ConnectionMode { ConnectionModeHttp, ConnectionModeHttps };
    enum State { Unconnected = 0, Connecting = 2, Sending = 3, Reading = 4 };
    enum Error {
        NoError,
        UnknownError,
        HostNotFound,
        ConnectionRefused,
        UnexpectedClose,
        InvalidResponseHeader,
        WrongContentLength,
        Aborted,
        AuthenticationRequiredError,
        TimedOut
    };

    // No command gets this id: the web clients answer under it what they
    // made without the network.
    static constexpr int LocalRequestId = 100;
    static constexpr int kMaxIdleConnections = 2;
    static constexpr int kIdleConnectionMs = 30000;

    explicit QHttp(QObject* parent = nullptr);
    ~QHttp() override;

    // Port 0: 80 for http, 443 for https.
    int setHost(const QString& host, ConnectionMode mode = ConnectionModeHttp, quint16 port = 0);
    // Sent as Basic credentials once a server asks for them.
    int setUser(const QString& userName, const QString& password = QString());
    int get(const QString& path);
    // 0 for a header without a method. An empty path is sent as "/".
    int request(const QHttpRequestHeader& header, const QByteArray& body = QByteArray());
    // Ends the current command with requestFinished(id, true) and drops the
    // queued ones without a signal.
    void abort();
    // Off by default. A request may go out twice (see above): only for
    // requests that may be repeated, such as GET.
    void setKeepAlive(bool keep) { m_keepAlive = keep; }

    // Program-wide time-outs in milliseconds, read as each request goes on;
    // 0 waits without limit. Connecting covers name look-up, TCP and TLS
    // set-up; silence is a pause with no byte moving either way after that.
    static int connectTimeout();
    static void setConnectTimeout(int milliseconds);
    static int silenceTimeout();
    static void setSilenceTimeout(int milliseconds);
    // The whole request, from connecting to the reply's last byte.
    static int requestDeadline();
    static void setRequestDeadline(int milliseconds);

    static constexpr int kMaxHeaderBytes = 64 * 1024;
    static constexpr int kMaxLineBytes = 8 * 1024;

    int currentId() const;
    State state() const { return m_state; }
    Error error() const { return m_error; }
    QString errorString() const { return m_errorString; }
    // The header of the last reply; invalid before the first one.
    QHttpResponseHeader lastResponse() const { return m_response; }
    qint64 bytesAvailable() const { return m_body.size(); }
    QByteArray readAll();

signals:
    void requestStarted(int id);
    void requestFinished(int id, bool error);
    void stateChanged(int state);
    void responseHeaderReceived(const QT_EXT::QHttpResponseHeader& response);
    void readyRead(const QT_EXT::QHttpResponseHeader& response);
    void dataReadProgress(int done, int total);
    void sslErrors(const QList<QSslError>& errors);

private:
    struct Command
    {
        enum Kind { SetHost, SetUser, Request };
        Kind kind = Request;
        int id = 0;
        QString host;
        ConnectionMode mode = ConnectionModeHttp;
        quint16 port = 0;
        QString userName;
        QString password;
        QHttpRequestHeader header;
        QByteArray body;
    };
    enum BodyKind { NoBody, SizedBody, ChunkedBody, BodyToClose };
    // A connection kept open after its reply, and for which server.
    struct IdleConnection
    {
        QSslSocket* socket = nullptr;
        QString host;
        ConnectionMode mode = ConnectionModeHttp;
        quint16 port = 0;
        QElapsedTimer since;
    };

    int addCommand(Command command);
    void startNext();
    void finishCommand(bool error);
    void fail(Error error, const QString& text);
    void setState(State state);

    void connectToServer();
    void attachSocket();
    // True when the reply left the connection fit for another request.
    bool canKeepSocket() const;
    void keepSocket();
    QSslSocket* takeIdleConnection();
    void dropIdleConnection(QSslSocket* socket);
    // A kept connection that failed before any answer: true when the
    // request went again over another one.
    bool retryOnNewConnection();
    void watch(int milliseconds);
    void onTimeout();
    void onDeadline();
    // False, after failing the request, when the header so far is too large.
    bool headerWithinLimits(int end);
    void writeRequest();
    void processIncoming();
    bool takeHeader();
    void askAgainWithCredentials();
    void takeBody();
    bool takeChunks(QByteArray* piece, bool* complete);
    void completeReply();
    void dropSocket();
    QString hostHeader() const;

    void onReadyRead();
    void onDisconnected();
    void onSocketError(QAbstractSocket::SocketError error);

    QList<Command> m_queue; // the first one is the current command
    bool m_running = false; // the first one has started
    quint64 m_ends = 0;     // command ends so far: a handler that ended one is noticed
    QSslSocket* m_socket = nullptr;
    bool m_keepAlive = false;
    bool m_reusedSocket = false; // m_socket was kept from an earlier request
    QList<IdleConnection> m_idle; // oldest first
    QTimer* m_timer; // the time-out of the step under way
    QTimer* m_deadline; // the whole current request's
    QString m_host;
    ConnectionMode m_mode = ConnectionModeHttp;
    quint16 m_port = 80;
    QString m_userName;
    QString m_password;
    bool m_credentialsSent = false;
    State m_state = Unconnected;
    Error m_error = NoError;
    QString m_errorString;
    QHttpResponseHeader m_response;
    QByteArray m_body;     // reply body not read yet
    QByteArray m_incoming; // received bytes not yet taken apart
    bool m_headerDone = false;
    BodyKind m_bodyKind = NoBody;
    qint64 m_bodyDone = 0;
    qint64 m_chunkLeft = 0;
};

} // namespace QT_EXT
