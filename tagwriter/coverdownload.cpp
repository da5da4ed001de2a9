/*
 * Downloads one web address into memory while holding the calling thread. A local event loop runs
 * until the reply finishes. The timeout, a refused redirect and an oversized body all abort the
 * reply, which also makes it finish, so one error check after the loop covers every outcome.
 */
#include "tagwriter/coverdownload.h"

#include "tagwriter/logcategories.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

const int kMaxRedirects = 5;

} // namespace

bool CoverDownload::isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QByteArray CoverDownload::fetch(const QUrl& url)
{
    if (!isWebAddress(url))
        return {};
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    // Under this policy each redirect waits for redirectAllowed, which the redirected handler
    // below emits only for http and https targets. Without that handler a redirected request would
    // hang until the timeout.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    QNetworkReply* reply = network.get(request);
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
        if (isWebAddress(target))
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
    // total is -1 while the server gives no length, so the bytes received are checked as well.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > kMaxBytes || total > kMaxBytes)
            reply->abort();
    });
    timeout.start(kTimeoutMs);
    loop.exec();
    const bool ok = reply->error() == QNetworkReply::NoError;
    const QByteArray body = ok ? reply->readAll() : QByteArray();
    if (!ok)
        qCDebug(lcTagEngine) << "CoverDownload::fetch" << url << reply->errorString();
    delete reply;
    return body.size() > kMaxBytes ? QByteArray() : body;
}
