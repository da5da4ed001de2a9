#pragma once

#include <QSslCertificate>
#include <QSslKey>

namespace TestSupport {

// A test certificate authority and a server certificate for 127.0.0.1 and
// localhost, made once per process with the openssl program.
class TlsFixture
{
public:
    // Makes the certificates when they do not exist yet; false when openssl failed.
    static bool ensure();
    static QSslCertificate caCertificate();
    static QSslCertificate serverCertificate();
    static QSslKey serverKey();
};

} // namespace TestSupport
