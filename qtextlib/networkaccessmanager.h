#pragma once

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>

class QAuthenticator;
class QNetworkProxy;
class QSslError;

namespace QT_EXT {

// The manager shared by the web views and the web clients: proxy from the
// settings group "proxy", an optional disk cache (for the web views only),
// never pipelining, and a transfer time-out on every request. Servers or
// proxies that ask a web view for credentials get none; a client answers
// its own. Certificates are verified, the program-wide extra authorities of
// QHttpExt included. GUI thread only.
class NetworkAccessManager : public QNetworkAccessManager
{
    Q_OBJECT
public:
    // Until the program sets its own (setTransferTimeout): milliseconds a
    // request may go without a byte moving before it fails.
    static constexpr int kDefaultTransferTimeoutMs = 60000;

    explicit NetworkAccessManager(QObject* parent = nullptr);

    // Marks a request of a web client (not of a web view): it leaves the
    // disk cache alone, and its client answers authentication and reports
    // certificate errors itself.
    // The settings keys of the proxy's user and password, group included.
    static QStringList credentialKeys();
    static void markClientRequest(QNetworkRequest& request);
    static bool isClientRequest(const QNetworkRequest& request);
    // Ends a reply on purpose. Qt ends a request whose transfer time-out ran
    // out as if it had been aborted; replyError tells the two apart by this.
    static void abortReply(QNetworkReply* reply);
    // The reply's error, with a time-out reported as one.
    static QNetworkReply::NetworkError replyError(const QNetworkReply* reply);

    void setCacheDirectory(const QString& folder);
    void setCacheLoadControl(int control) { m_cacheLoadControl = control; }

public slots:
    void loadSettings();
    // Counts replies and logs a summary every tenth one.
    void requestFinished(QNetworkReply* reply);

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData = nullptr) override;

private slots:
    void authenticationRequired(QNetworkReply* reply, QAuthenticator* authenticator);
    void proxyAuthenticationRequired(const QNetworkProxy& proxy, QAuthenticator* authenticator);
    void sslErrors(QNetworkReply* reply, const QList<QSslError>& errors);

private:
    qint64 m_requestCount = 0;
    qint64 m_fromCacheCount = 0;
    qint64 m_pipelinedCount = 0;
    qint64 m_secureCount = 0;
    int m_cacheLoadControl = QNetworkRequest::PreferNetwork;
};

} // namespace QT_EXT
