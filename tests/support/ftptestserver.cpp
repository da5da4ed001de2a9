/*
 * Each accepted control connection gets a Session, which cuts the input into lines, records them
 * in the server and answers them one by one. An upload takes EPSV or PASV to open a data port,
 * then STOR to name the file; when both the name is known and the data connection has closed, the
 * bytes go into the server's m_files. Everything runs from socket signals, so the making thread's
 * event loop must turn.
 */
#include "tests/support/ftptestserver.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace TestSupport {

// One control connection with its folder and its passive data connection.
class FtpTestServer::Session : public QObject
{
public:
    // The session is a child of its socket, which deletes itself on disconnect, so nobody else has
    // to own it. The greeting is decided here: setSilent() must be called before the client's
    // connection is accepted to hold it back.
    Session(FtpTestServer* server, QTcpSocket* control)
        : QObject(control)
        , m_server(server)
        , m_control(control)
    {
        connect(control, &QTcpSocket::readyRead, this, &Session::readCommands);
        connect(control, &QTcpSocket::disconnected, control, &QObject::deleteLater);
        if (!server->m_silent)
            reply("220 Velmora test FTP");
    }

private:
    void reply(const QByteArray& line) { m_control->write(line + "\r\n"); }

    void readCommands()
    {
        m_buffer += m_control->readAll();
        if (m_server->m_silent)
            return;
        int end;
        // TCP keeps no line borders: one read may bring half a command or several. "USER edi"
        // stays in m_buffer until "tor\r\n" arrives and completes it.
        while ((end = m_buffer.indexOf("\r\n")) >= 0) {
            const QString line = QString::fromUtf8(m_buffer.left(end));
            m_buffer.remove(0, end + 2);
            m_server->m_commands << line;
            const QString verb = line.section(QLatin1Char(' '), 0, 0).toUpper();
            answer(verb, line.section(QLatin1Char(' '), 1));
        }
    }

    void answer(const QString& verb, const QString& argument)
    {
        if (verb == "USER") {
            m_user = argument;
            reply("331 Password required");
        } else if (verb == "PASS") {
            // The user name is judged only here, together with the password, so USER gets 331 for
            // any name.
            m_loggedIn = m_user == m_server->m_user && argument == m_server->m_password;
            reply(m_loggedIn ? "230 Logged in" : "530 Login incorrect");
        } else if (!m_loggedIn) {
            reply(verb == "QUIT" ? "221 Bye" : "530 Not logged in");
        } else if (verb == "CWD") {
            // Folders add up: CWD Images and then CWD Logos give "Images/Logos".
            m_folder = m_folder.isEmpty() ? argument : m_folder + '/' + argument;
            reply("250 Folder changed");
        } else if (verb == "TYPE") {
            reply("200 Type set");
        } else if (verb == "EPSV" && !m_server->m_epsvRefused) {
            reply(QByteArray("229 Entering Extended Passive Mode (|||") + QByteArray::number(listen()) + "|)");
        } else if (verb == "PASV") {
            const quint16 port = listen();
            // The port is sent as two numbers, the high byte first: 50000 goes out as 195,80,
            // since 195 * 256 + 80 = 50000.
            reply(QByteArray("227 Entering Passive Mode (127,0,0,1,") + QByteArray::number(port / 256) + ','
                  + QByteArray::number(port % 256) + ')');
        } else if (verb == "STOR" && m_listener) {
            // A path that is not empty marks a store as pending. If the data connection closed
            // before STOR came, its handler found no path and left the bytes in m_received for the
            // check below.
            m_storePath = m_folder.isEmpty() ? argument : m_folder + '/' + argument;
            reply("150 Ready for data");
            // The data connection may have come and gone already.
            if (m_data && m_data->state() != QAbstractSocket::ConnectedState)
                finishStore();
        } else if (verb == "ABOR") {
            reply("226 Aborted");
        } else if (verb == "QUIT") {
            reply("221 Bye");
            m_control->disconnectFromHost();
        } else {
            // EPSV also ends here while it is refused, as does STOR when no data port has been
            // opened.
            reply("502 Not implemented");
        }
    }

    quint16 listen()
    {
        delete m_listener;
        m_listener = new QTcpServer(this);
        m_listener->listen(QHostAddress::LocalHost, 0);
        connect(m_listener, &QTcpServer::newConnection, this, [this] {
            m_data = m_listener->nextPendingConnection();
            m_received.clear();
            connect(m_data, &QTcpSocket::readyRead, this, [this] { m_received += m_data->readAll(); });
            connect(m_data, &QTcpSocket::disconnected, this, [this] {
                // Takes what is still unread before the upload counts as complete.
                m_received += m_data->readAll();
                if (!m_storePath.isEmpty())
                    finishStore();
            });
        });
        return m_listener->serverPort();
    }

    void finishStore()
    {
        const QString path = m_storePath;
        // Cleared at once, so that one STOR is finished only once, whichever side notices the end
        // first.
        m_storePath.clear();
        m_server->m_files.insert(path, m_received);
        reply("226 Transfer complete");
        // Emitted after the insert, so a slot already finds the file in files().
        emit m_server->fileStored(path);
    }

    FtpTestServer* m_server;
    QTcpSocket* m_control;
    QByteArray m_buffer;
    QString m_user;
    bool m_loggedIn = false;
    QString m_folder;
    QTcpServer* m_listener = nullptr;
    QPointer<QTcpSocket> m_data;
    QByteArray m_received;
    QString m_storePath;
};

FtpTestServer::FtpTestServer(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &FtpTestServer::accept);
}

FtpTestServer::~FtpTestServer() = default;

bool FtpTestServer::start()
{
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 FtpTestServer::port() const
{
    return m_server->serverPort();
}

void FtpTestServer::setAccount(const QString& user, const QString& password)
{
    m_user = user;
    m_password = password;
}

void FtpTestServer::accept()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        ++m_connectionCount;
        new Session(this, socket);
    }
}

} // namespace TestSupport
