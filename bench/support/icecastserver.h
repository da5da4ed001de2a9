/*
 * Runs a real streaming server as a child process and talks to it over plain sockets. start()
 * picks a port, writes the configuration from it, launches the program and returns true once a
 * connection is accepted. The URLs, the title change and the mount check all use that port, so
 * they are meaningful only after start() has succeeded. The calls block with time limits of their
 * own and need no event loop.
 */
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

#include <unistd.h>

namespace BenchSupport {

// A Debian icecast2 program on 127.0.0.1 and a free port, with its
// configuration, log and base folder in `folder`, for the benchmarks that
// check recordings against a real server. Stopped with the object.
class IcecastServer
{
public:
    // Looks the program up in PATH, so a benchmark can find out beforehand whether a server can be
    // started.
    static bool isInstalled() { return !QStandardPaths::findExecutable("icecast2").isEmpty(); }

    ~IcecastServer()
    {
        // Asks the server to end and kills it if it is still there after five seconds. The last
        // wait collects the killed process, so that QProcess is not destroyed while it runs.
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }

    // `mp3MetadataInterval` bytes between ICY metadata blocks of MP3 mounts,
    // when not 0, instead of the server's 16000.
    bool start(const QString& folder, int mp3MetadataInterval = 0)
    {
        // Both members are set before configText() is called, which reads them.
        m_mp3MetadataInterval = mp3MetadataInterval;
        m_port = freePort();
        QFile config(folder + "/icecast.xml");
        if (m_port == 0 || !config.open(QIODevice::WriteOnly) || config.write(configText(folder)) < 0)
            return false;
        // Closing flushes the text to disk before the server reads it.
        config.close();
        // The program refuses to run as root unless it gives up root for this
        // user, who then writes the log folder.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
        // The server's error output appears with the benchmark's own, while its standard output is
        // dropped to keep it out of the results.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start("icecast2", {"-c", config.fileName()});
        // A started process may not accept connections yet, so the port is tried as well.
        return m_process.waitForStarted(5000) && waitUntilListening();
    }

    // The mount must begin with a slash, because nothing is put between it and the port: "/live"
    // on port 8000 ends in ":8000/live".
    QString sourceUrl(const QString& mount) const
    {
        return QString("icecast://source:%1@127.0.0.1:%2%3").arg(kPassword).arg(m_port).arg(mount);
    }

    QUrl listenUrl(const QString& mount) const { return QUrl(QString("http://127.0.0.1:%1%2").arg(m_port).arg(mount)); }

    // The title of an MP3 mount's next ICY metadata, as a source's operator sets it.
    bool setTitle(const QString& mount, const QString& title) const
    {
        QUrl url = listenUrl("/admin/metadata");
        // Encoding keeps characters such as & from splitting the query: "Rock & Roll" becomes
        // "Rock%20%26%20Roll". Both texts go into one arg() call, so the percent signs of the
        // title are not taken for place markers.
        url.setQuery(QString("mount=%1&mode=updinfo&song=%2")
                         .arg(mount, QString::fromLatin1(QUrl::toPercentEncoding(title))));
        // Leaves just the path and the query, as the request line needs them.
        return answersOk(url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority));
    }

    // Whether a source sends to the mount.
    bool hasMount(const QString& mount) const { return answersOk(mount.toUtf8()); }

private:
    // Sends a GET with the admin login and reads only the status line, since the body of a live
    // mount has no end. False also covers a refused connection and two seconds of silence.
    bool answersOk(const QByteArray& path) const
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        if (!socket.waitForConnected(2000))
            return false;
        const QByteArray auth = QByteArray("admin:" + QByteArray(kPassword)).toBase64();
        socket.write("GET " + path + " HTTP/1.0\r\nAuthorization: Basic " + auth + "\r\n\r\n");
        return socket.waitForReadyRead(2000) && socket.readLine().contains(" 200 ");
    }

    static constexpr const char* kPassword = "loopback";

    static quint16 freePort()
    {
        // Port 0 lets the system choose a free port. The probe closes on return, which releases
        // the port for the server; 0 reports a failure.
        QTcpServer probe;
        return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
    }

    QByteArray configText(const QString& folder) const
    {
        // Added only when running as root; otherwise the text is empty and the element is left
        // out.
        const QString owner = geteuid() == 0
            ? "<changeowner><user>nobody</user><group>nogroup</group></changeowner>"
            : QString();
        const QString interval = m_mp3MetadataInterval == 0
            ? QString()
            : QString("<mount type=\"default\"><mp3-metadata-interval>%1</mp3-metadata-interval></mount>")
                  .arg(m_mp3MetadataInterval);
        // The last arg() call fills %3, %4 and %5 in one pass, so a percent sign in the folder's
        // path is not read as a marker.
        return QString("<icecast><hostname>127.0.0.1</hostname><location>loopback</location><admin>nobody@localhost</admin>"
                       "<limits><sources>8</sources></limits>"
                       "<authentication><source-password>%1</source-password>"
                       "<admin-user>admin</admin-user><admin-password>%1</admin-password></authentication>"
                       "<listen-socket><port>%2</port><bind-address>127.0.0.1</bind-address></listen-socket>"
                       "<paths><basedir>%3</basedir><logdir>%3</logdir>"
                       "<webroot>/usr/share/icecast2/web</webroot><adminroot>/usr/share/icecast2/admin</adminroot></paths>"
                       "<logging><errorlog>error.log</errorlog><accesslog>access.log</accesslog><loglevel>2</loglevel></logging>"
                       "<security><chroot>0</chroot>%4</security>%5</icecast>")
            .arg(kPassword)
            .arg(m_port)
            .arg(folder, owner, interval)
            .toUtf8();
    }

    bool waitUntilListening() const
    {
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            if (socket.waitForConnected(500))
                return true;
            // A refused connection on loopback fails at once, so the pause keeps the loop from
            // spinning until the ten seconds are over.
            QThread::msleep(50);
        }
        return false;
    }

    QProcess m_process;
    quint16 m_port = 0;
    int m_mp3MetadataInterval = 0;
};

} // namespace BenchSupport
