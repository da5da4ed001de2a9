/*
 * Starts GET and HEAD requests with fixed browser-like headers on the manager that Settings
 * provides. get and head wrap the reply from request in a NetworkReply; request hands out the bare
 * reply. Errors of each reply arrive in the error slot, which arranges for its deletion.
 */
#include "qtextlib/networkaccess.h"

#include "qtextlib/constants.h"
#include "qtextlib/logcategories.h"
#include "qtextlib/networkaccessmanager.h"
#include "qtextlib/networkreply.h"
#include "qtextlib/qhttpext.h"
#include "qtextlib/settings.h"
#include "qtextlib/urlhelpers.h"

#include <QNetworkRequest>
#include <QUrl>

namespace QT_EXT {

NetworkAccess* NetworkAccess::instance()
{
    static auto* access = new NetworkAccess;
    return access;
}

// The operation is one that request accepts, so the watcher does not receive null.
NetworkReply* NetworkAccess::get(const QUrl& url)
{
    return new NetworkReply(request(QNetworkAccessManager::GetOperation, url));
}

NetworkReply* NetworkAccess::head(const QUrl& url)
{
    return new NetworkReply(request(QNetworkAccessManager::HeadOperation, url));
}

QNetworkReply* NetworkAccess::request(QNetworkAccessManager::Operation operation, const QUrl& url)
{
    // Refused before anything is sent, so no reply exists that would need cleaning up.
    if (operation != QNetworkAccessManager::GetOperation && operation != QNetworkAccessManager::HeadOperation) {
        qCWarning(lcNetwork) << "Unknown operation:" << operation;
        return nullptr;
    }
    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", kBrowserUserAgent);
    request.setRawHeader("Accept-Charset", kAcceptCharset);
    request.setRawHeader("Accept", kAcceptTypes);
    request.setRawHeader("Accept-Language", "en-us,en;q=0.5");
    request.setRawHeader("Connection", "Keep-Alive");
    QHttpExt::applyCaCertificates(request);
    // The mark keeps the answer out of the cache and spares the user an authentication box if the
    // request fails that way.
    NetworkAccessManager::markClientRequest(request);
    // The web pages' cookies are not for the suggestion services.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    QNetworkAccessManager* manager = Settings::networkAccessManager();
    QNetworkReply* reply = operation == QNetworkAccessManager::GetOperation ? manager->get(request)
                                                                            : manager->head(request);
    connect(reply, &QNetworkReply::errorOccurred, this, &NetworkAccess::error);
    return reply;
}

// The reply goes once it has finished: its watcher, a child of it, still has
// to hand the result over.
void NetworkAccess::error(QNetworkReply::NetworkError code)
{
    // sender() is set only while a signal is being delivered; a direct call ends in the warning
    // below.
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply) {
        qCWarning(lcNetwork) << "Cannot get sender";
        return;
    }
    // deleteLater waits for the event loop, so the logging below can still read the reply. Failed
    // HEAD requests are cleaned up but not logged.
    if (reply->isFinished())
        reply->deleteLater();
    else
        connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    // Qt's text names the whole address, whose query may hold a key.
    if (reply->operation() != QNetworkAccessManager::HeadOperation)
        qCDebug(lcNetwork) << "Network error:"
                           << reply->errorString().replace(reply->url().toString(), addressForLog(reply->url()))
                           << code;
}

} // namespace QT_EXT
