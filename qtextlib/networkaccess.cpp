#include "qtextlib/networkaccess.h"

#include "qtextlib/constants.h"
#include "qtextlib/logcategories.h"
#include "qtextlib/networkreply.h"
#include "qtextlib/qhttpext.h"

#include <QNetworkRequest>
#include <QUrl>

namespace QT_EXT {

namespace {

// No proxy of its own, no cache, no cookie jar.
QNetworkAccessManager* sharedManager()
{
    static auto* manager = new QNetworkAccessManager;
    return manager;
}

} // namespace

NetworkAccess* NetworkAccess::instance()
{
    static auto* access = new NetworkAccess;
    return access;
}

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
    QNetworkReply* reply = operation == QNetworkAccessManager::GetOperation ? sharedManager()->get(request)
                                                                            : sharedManager()->head(request);
    connect(reply, &QNetworkReply::errorOccurred, this, &NetworkAccess::error);
    return reply;
}

// The reply goes once it has finished: its watcher, a child of it, still has
// to hand the result over.
void NetworkAccess::error(QNetworkReply::NetworkError code)
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply) {
        qCWarning(lcNetwork) << "Cannot get sender";
        return;
    }
    if (reply->isFinished())
        reply->deleteLater();
    else
        connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    if (reply->operation() != QNetworkAccessManager::HeadOperation)
        qCDebug(lcNetwork) << "Network error:" << reply->errorString() << code;
}

} // namespace QT_EXT
