/*
 * Has the openssl program make a certificate authority and a server certificate signed by it, and
 * keeps both in memory until the process ends. The getters call ensure() first, so tests may ask
 * in any order. The mutex lets one caller do the work while others wait. A failed attempt leaves
 * ready false, and the next call tries again.
 */
#include "tests/support/tlsfixture.h"
#include "tests/support/filecontents.h"

#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>

namespace TestSupport {

namespace {

struct Material
{
    bool ready = false;
    QSslCertificate ca;
    QSslCertificate server;
    QSslKey key;
};

QMutex g_tlsMutex;

bool openssl(const QString& folder, const QStringList& arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start("openssl", arguments);
    // A program that cannot be started also ends as false here, since there is nothing to wait
    // for.
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

Material make()
{
    Material m;
    // The folder goes with its files when this function returns, so the results are read into
    // memory before that.
    QTemporaryDir dir;
    const QString d = dir.path();
    QFile ext(d + "/server.ext");
    if (!ext.open(QIODevice::WriteOnly))
        return m;
    ext.write("basicConstraints=CA:FALSE\nsubjectAltName=IP:127.0.0.1,DNS:localhost\n"
              "extendedKeyUsage=serverAuth\n");
    // Closing writes the text out before the third openssl run reads it.
    ext.close();
    // Each run needs files of the ones before: first the authority's key and certificate, then the
    // server's key and request, last the signing. With -nodes the keys have no passphrase that
    // would have to be asked for.
    const bool ok =
        openssl(d, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                    "/CN=Velmora Test CA", "-keyout", "ca.key", "-out", "ca.pem"})
        && openssl(d, {"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout",
                       "server.key", "-out", "server.csr"})
        && openssl(d, {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                       "-CAcreateserial", "-days", "2", "-extfile", "server.ext", "-out",
                       "server.pem"});
    if (!ok)
        return m;
    m.ca = QSslCertificate(fileContents(d + "/ca.pem"));
    m.server = QSslCertificate(fileContents(d + "/server.pem"));
    m.key = QSslKey(fileContents(d + "/server.key"), QSsl::Rsa);
    // Qt reports PEM data it cannot read only by a null object.
    m.ready = !m.ca.isNull() && !m.server.isNull() && !m.key.isNull();
    return m;
}

Material& material()
{
    static Material m;
    return m;
}

} // namespace

bool TlsFixture::ensure()
{
    QMutexLocker lock(&g_tlsMutex);
    if (!material().ready)
        material() = make();
    return material().ready;
}

QSslCertificate TlsFixture::caCertificate()
{
    ensure();
    return material().ca;
}

QSslCertificate TlsFixture::serverCertificate()
{
    ensure();
    return material().server;
}

QSslKey TlsFixture::serverKey()
{
    ensure();
    return material().key;
}

} // namespace TestSupport
