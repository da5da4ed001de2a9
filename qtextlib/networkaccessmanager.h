#pragma once

#include <QNetworkAccessManager>
#include <QNetworkRequest>

class QAuthenticator;
class QNetworkProxy;
class QNetworkReply;
class QSslError;

namespace QT_EXT {

// The manager shared by the web views: proxy from the settings group
// "proxy", an optional disk cache, never pipelining. Servers or proxies that
// ask for credentials get none. Certificates are verified, the program-wide
// extra authorities of QHttpExt included. GUI thread only.
class NetworkAccessManager : public QNetworkAccessManager
{
    Q_OBJECT
public:
    explicit NetworkAccessManager(QObject* parent = nullptr);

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
