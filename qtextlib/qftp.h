#pragma once

#include "qtextlib/qurlinfo.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class QTcpSocket;
class QTimer;

namespace QT_EXT {

// An FTP client in the manner of the command-queue class that Qt 5 no
// longer has: connectToHost, login, cd and put each queue a command and
// return its id (never 0); the commands run one after another, each
// reported by commandStarted and then commandFinished, and done follows
// the last one. A failed command drops the rest of the queue and ends with
// done(true). Transfers use passive mode (EPSV, else PASV) and connect to
// the control connection's peer, whatever address the server names.
// abort drops the queue and the connections at once and reports the end
// of the current command and done(true) from the event loop. A command
// during which the server stays silent for too long fails. The password
// goes to the server only, never to the log. GUI thread only.
class QFtp : public QObject
{
    Q_OBJECT
public:
    enum State { Unconnected, HostLookup, Connecting, Connected, LoggedIn, Closing };
    enum Error { NoError, UnknownError, HostNotFound, ConnectionRefused, NotConnected };
    enum TransferType { Binary, Ascii };
    enum Command { None, ConnectToHost, Login, Cd, Put };

    explicit QFtp(QObject* parent = nullptr);
    ~QFtp() override;

    int connectToHost(const QString& host, quint16 port = 21);
    int login(const QString& user, const QString& password);
    int cd(const QString& dir);
    int put(const QByteArray& data, const QString& file, TransferType type = Binary);
    void abort();

    State state() const { return m_state; }
    Error error() const { return m_error; }
    QString errorString() const { return m_errorString; }
    int currentId() const;
    Command currentCommand() const;
    bool hasPendingCommands() const { return m_queue.size() > 1; }

    // Program-wide, in milliseconds: the longest pause without a byte
    // moving while a command runs; 0 waits without limit.
    static int silenceTimeout();
    static void setSilenceTimeout(int milliseconds);

signals:
    void stateChanged(int state);
    void listInfo(const QT_EXT::QUrlInfo& info);
    void commandStarted(int id);
    void commandFinished(int id, bool error);
    void done(bool error);
    void dataTransferProgress(qint64 done, qint64 total);

private:
    struct Job
    {
        Command command = None;
        int id = 0;
        QString host;
        quint16 port = 0;
        QString user;
        QString password;
        QString path;
        QByteArray data;
        TransferType type = Binary;
    };
    // Where the current command stands in its talk with the server.
    enum Step { Idle, Greeting, User, Password, ChangeDir, Type, ExtendedPassive, Passive, DataConnect, Store, Sending };

    int addJob(Job job);
    void startNext();
    void startJob();
    void finishJob();
    void fail(Error error, const QString& text);
    void setState(State state);
    void sendCommand(const QByteArray& line, Step step);

    void onControlReadyRead();
    void onReply(int code, const QString& text);
    void loggedIn();
    void onControlError(QAbstractSocket::SocketError error);
    void openDataConnection(quint16 port);
    void onDataConnected();
    void onDataWritten(qint64 bytes);
    void maybeFinishTransfer();
    void dropControl();
    void dropData();
    void watch();
    void onSilence();

    QList<Job> m_queue; // the first one is the current job
    bool m_running = false;
    State m_state = Unconnected;
    Error m_error = NoError;
    QString m_errorString;
    Step m_step = Idle;
    QTimer* m_silence;
    QTcpSocket* m_control = nullptr;
    QTcpSocket* m_data = nullptr;
    QByteArray m_incoming;
    QByteArray m_replyLines; // the lines of a multi-line reply so far
    qint64 m_written = 0;
    bool m_storeAnswered = false; // the server confirmed the whole transfer
    bool m_aborting = false;
};

} // namespace QT_EXT
