#include "qtextlib/networkreply.h"

#include "qtextlib/logcategories.h"
#include "qtextlib/networkaccess.h"
#include "qtextlib/qhttpext.h"
#include "qtextlib/urlhelpers.h"

#include <QNetworkRequest>
#include <QTimer>

namespace QT_EXT {

namespace {

constexpr int kFirstDataTimeoutMs = 5000;
// A server that stays silent this often is not asked again.
constexpr int kMaxFirstDataResends = 2;

} // namespace

NetworkReply::NetworkReply(QNetworkReply* reply)
    : m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(kFirstDataTimeoutMs);
    connect(m_timer, &QTimer::timeout, this, &NetworkReply::readTimeout, Qt::UniqueConnection);
    watch(reply);
}

void NetworkReply::finished()
{
    const QUrl location = m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (location.isValid()) {
        const QUrl target = m_reply->url().resolved(location);
        if (QHttpExt::redirectRefusal(m_reply->url(), target, m_redirects) == QNetworkReply::NoError) {
            ++m_redirects;
            replaceReply(NetworkAccess::instance()->request(m_reply->operation(), target));
            return;
        }
        emit error(m_reply);
    }
    // An aborted reply is closed and has nothing left to read.
    emit data(m_reply->isOpen() ? m_reply->readAll() : QByteArray());
    emit finished(m_reply);
    if (!m_reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool())
        qCDebug(lcNetwork) << "NetworkReply::finished" << addressForLog(m_reply->url());
    m_reply->deleteLater();
}

void NetworkReply::requestError(QNetworkReply::NetworkError)
{
    emit error(m_reply);
}

// The time-out only bounds the wait for the first data.
void NetworkReply::downloadProgress(qint64 received, qint64)
{
    if (received <= 0)
        return;
    m_timer->stop();
    disconnect(m_reply, &QNetworkReply::downloadProgress, this, &NetworkReply::downloadProgress);
}

// Once the re-sends are used up the request is aborted, so the receivers
// still get their error, data and finished.
void NetworkReply::readTimeout()
{
    if (m_resends >= kMaxFirstDataResends) {
        m_reply->abort();
        return;
    }
    ++m_resends;
    m_reply->disconnect();
    m_reply->abort();
    replaceReply(NetworkAccess::instance()->request(m_reply->operation(), m_reply->url()));
}

void NetworkReply::watch(QNetworkReply* reply)
{
    m_reply = reply;
    setParent(reply);
    connect(reply, &QNetworkReply::finished, this, qOverload<>(&NetworkReply::finished), Qt::UniqueConnection);
    connect(reply, &QNetworkReply::downloadProgress, this, &NetworkReply::downloadProgress, Qt::UniqueConnection);
    connect(reply, &QNetworkReply::errorOccurred, this, &NetworkReply::requestError, Qt::UniqueConnection);
    m_timer->start();
}

void NetworkReply::replaceReply(QNetworkReply* next)
{
    QNetworkReply* old = m_reply;
    watch(next);
    old->deleteLater();
}

} // namespace QT_EXT
