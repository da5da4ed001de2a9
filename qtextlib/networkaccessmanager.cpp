/*
 * Extends Qt's network manager with a stored proxy, a transfer timeout, an optional disk cache and
 * usage counters. Every request passes through createRequest, which adjusts a copy before Qt sends
 * it. An attribute set by markClientRequest separates the program's own calls from other requests:
 * they keep their own cache mode and cause no server login box or certificate warnings. abortReply
 * and replyError work as a pair to tell a deliberate cancel from a timeout.
 */
#include "qtextlib/networkaccessmanager.h"

#include "qtextlib/logcategories.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/qhttpext.h"
#include "qtextlib/settings.h"
#include "qtextlib/urlhelpers.h"

#include <QCoreApplication>
#include <QNetworkDiskCache>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSslError>

namespace QT_EXT {

namespace {

const QString kProxyGroup = QStringLiteral("proxy");
const QString kProxyEnabledKey = QStringLiteral("proxy_enabled");
const QString kProxyTypeKey = QStringLiteral("proxy_type");
const QString kProxyHostKey = QStringLiteral("proxy_hostname");
const QString kProxyPortKey = QStringLiteral("proxy_port");
const QString kProxyUserKey = QStringLiteral("proxy_username");
const QString kProxyPasswordKey = QStringLiteral("proxy_password");
// Any other stored type selects an HTTP proxy.
constexpr int kSocks5ProxyType = 0;
constexpr int kDefaultProxyPort = 1080;
// Qt leaves the attributes from User upwards to applications; another use of the same number would
// make foreign requests look like client ones.
const auto kClientRequestAttribute = QNetworkRequest::Attribute(QNetworkRequest::User + 1);
const char kAbortedProperty[] = "velmoraAborted";

// The whole must not be 0; requestFinished counts the request first. Multiplying by 100.0 keeps
// fractions: 3 of 8 gives 37.5.
double percentOf(qint64 part, qint64 whole)
{
    return part * 100.0 / whole;
}

} // namespace

NetworkAccessManager::NetworkAccessManager(QObject* parent)
    : QNetworkAccessManager(parent)
{
    connect(this, &QNetworkAccessManager::sslErrors, this, &NetworkAccessManager::sslErrors);
    connect(this, &QNetworkAccessManager::authenticationRequired, this,
            &NetworkAccessManager::authenticationRequired);
    connect(this, &QNetworkAccessManager::proxyAuthenticationRequired, this,
            &NetworkAccessManager::proxyAuthenticationRequired);
    // Applies to requests that bring no timeout of their own, and is what makes the test in
    // replyError meaningful.
    setTransferTimeout(kDefaultTransferTimeoutMs);
    loadSettings();
}

void NetworkAccessManager::markClientRequest(QNetworkRequest& request)
{
    request.setAttribute(kClientRequestAttribute, true);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
}

bool NetworkAccessManager::isClientRequest(const QNetworkRequest& request)
{
    return request.attribute(kClientRequestAttribute).toBool();
}

void NetworkAccessManager::abortReply(QNetworkReply* reply)
{
    // Marked first, because abort() emits finished at once and a slot asking replyError would
    // otherwise see a timeout.
    reply->setProperty(kAbortedProperty, true);
    reply->abort();
}

// Qt reports an expired transfer timeout as OperationCanceledError too. Without the mark from
// abortReply such a code becomes TimeoutError, so a deliberate cancel must go through abortReply,
// not through abort() directly.
QNetworkReply::NetworkError NetworkAccessManager::replyError(const QNetworkReply* reply)
{
    const QNetworkReply::NetworkError code = reply->error();
    if (code == QNetworkReply::OperationCanceledError && !reply->property(kAbortedProperty).toBool()
        && reply->request().transferTimeout() > 0)
        return QNetworkReply::TimeoutError;
    return code;
}

// The full keys, group included, under which loadSettings finds the proxy's user name and
// password; keep the two in step.
QStringList NetworkAccessManager::credentialKeys()
{
    const QString prefix = kProxyGroup + QLatin1Char('/');
    return {prefix + kProxyUserKey, prefix + kProxyPasswordKey};
}

// Without the group, or with the proxy off, the application-wide proxy applies.
void NetworkAccessManager::loadSettings()
{
    const auto stored = [](const QString& key, const QVariant& defaultValue = QVariant()) {
        return Settings::value(kProxyGroup + QLatin1Char('/') + key, defaultValue);
    };
    // A default-constructed proxy has the type DefaultProxy, which defers to the application's.
    QNetworkProxy proxy;
    if (stored(kProxyEnabledKey, false).toBool()) {
        const bool socks = stored(kProxyTypeKey, kSocks5ProxyType).toInt() == kSocks5ProxyType;
        proxy.setType(socks ? QNetworkProxy::Socks5Proxy : QNetworkProxy::HttpProxy);
        proxy.setHostName(stored(kProxyHostKey).toString());
        proxy.setPort(static_cast<quint16>(stored(kProxyPortKey, kDefaultProxyPort).toUInt()));
        proxy.setUser(stored(kProxyUserKey).toString());
        proxy.setPassword(stored(kProxyPasswordKey).toString());
    }
    // Set in either case, so calling this again after the proxy is switched off removes the
    // earlier one.
    setProxy(proxy);
}

void NetworkAccessManager::setCacheDirectory(const QString& folder)
{
    auto* diskCache = new QNetworkDiskCache(this);
    diskCache->setCacheDirectory(folder);
    // The manager takes ownership and deletes the cache set before.
    setCache(diskCache);
    // From now on createRequest lets non-client requests take a stored copy even if it is stale.
    m_cacheLoadControl = QNetworkRequest::PreferCache;
}

void NetworkAccessManager::requestFinished(QNetworkReply* reply)
{
    ++m_requestCount;
    if (reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool())
        ++m_fromCacheCount;
    if (reply->attribute(QNetworkRequest::HttpPipeliningWasUsedAttribute).toBool())
        ++m_pipelinedCount;
    if (reply->attribute(QNetworkRequest::ConnectionEncryptedAttribute).toBool())
        ++m_secureCount;
    // Statistics are logged at the 10th, 20th and each further tenth request.
    if (m_requestCount % 10 != 0)
        return;
    qCDebug(lcNetwork, "STATS [%lli requests total] [%3.2f%% from cache] [%3.2f%% pipelined] [%3.2f%% SSL/TLS]",
            m_requestCount, percentOf(m_fromCacheCount, m_requestCount), percentOf(m_pipelinedCount, m_requestCount),
            percentOf(m_secureCount, m_requestCount));
    QCoreApplication::processEvents();
}

QNetworkReply* NetworkAccessManager::createRequest(Operation operation, const QNetworkRequest& request,
                                                   QIODevice* outgoingData)
{
    QNetworkRequest copy(request);
    copy.setAttribute(QNetworkRequest::HttpPipeliningAllowedAttribute, false);
    // Client requests keep the cache mode their caller chose.
    if (!isClientRequest(copy))
        copy.setAttribute(QNetworkRequest::CacheLoadControlAttribute, m_cacheLoadControl);
    QHttpExt::applyCaCertificates(copy);
    return QNetworkAccessManager::createRequest(operation, copy, outgoingData);
}

// The authenticator is left unfilled, so the request fails with an authentication error; client
// requests do so without a box.
void NetworkAccessManager::authenticationRequired(QNetworkReply* reply, QAuthenticator*)
{
    if (!isClientRequest(reply->request()))
        showError(QStringLiteral("Authentication Required"));
}

// The signal carries no reply, so client requests cannot be told apart and the box appears for
// them too.
void NetworkAccessManager::proxyAuthenticationRequired(const QNetworkProxy&, QAuthenticator*)
{
    showError(QStringLiteral("Proxy Authentication Required"));
}

// Certificates are verified: the request ends with the handshake error.
void NetworkAccessManager::sslErrors(QNetworkReply* reply, const QList<QSslError>& errors)
{
    // Skips only the log entry; the handshake still fails.
    if (isClientRequest(reply->request()))
        return;
    for (const QSslError& error : errors)
        qCWarning(lcNetwork) << "NetworkAccessManager::sslErrors" << addressForLog(reply->url()) << error.errorString();
}

} // namespace QT_EXT
