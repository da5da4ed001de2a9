#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

class QTcpServer;

namespace TestSupport {

// A small FTP server on 127.0.0.1 and a free port, served on the thread
// that made it (the client under test must not block that thread): USER,
// PASS, CWD, TYPE, EPSV, PASV, STOR, ABOR and QUIT. It records every command
// line (the password too: the test account is made up) and every stored file
// under its full path ("Images/Logos/ABC.jpg").
class FtpTestServer : public QObject
{
    Q_OBJECT
public:
    explicit FtpTestServer(QObject* parent = nullptr);
    ~FtpTestServer() override;

    bool start();
    quint16 port() const;
    // The one account that logs in; any other gets 530.
    void setAccount(const QString& user, const QString& password);
    // EPSV answered 500, so that the client falls back to PASV.
    void setExtendedPassiveRefused(bool refused) { m_epsvRefused = refused; }
    // Accepts connections but never says a word: a server that hangs.
    void setSilent(bool silent) { m_silent = silent; }

    QStringList commands() const { return m_commands; }
    QMap<QString, QByteArray> files() const { return m_files; }
    int connectionCount() const { return m_connectionCount; }

signals:
    void fileStored(const QString& path);

private:
    class Session;
    void accept();

    QTcpServer* m_server;
    QString m_user = QStringLiteral("editor");
    QString m_password = QStringLiteral("secret");
    bool m_epsvRefused = false;
    bool m_silent = false;
    QStringList m_commands;
    QMap<QString, QByteArray> m_files;
    int m_connectionCount = 0;
};

} // namespace TestSupport
