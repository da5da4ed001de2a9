#include "qtextlib/webpage.h"

#include "qtextlib/logcategories.h"
#include "qtextlib/urlhelpers.h"

#include <QNetworkReply>

namespace QT_EXT {

WebPage::WebPage(QObject* parent)
    : QWebPage(parent)
{
    setForwardUnsupportedContent(true);
    connect(this, &QWebPage::unsupportedContent, this, &WebPage::slot_unsupportedContent);
}

// Owners that want the content (downloads) connect to unsupportedContent themselves.
void WebPage::slot_unsupportedContent(QNetworkReply* reply)
{
    qCDebug(lcNetwork) << "WebPage::slot_unsupportedContent " << reply->errorString();
}

// Only clicked links are offered to the owner; typed addresses and forms are not.
bool WebPage::acceptNavigationRequest(QWebFrame* frame, const QNetworkRequest& request, NavigationType type)
{
    bool accept = true;
    if (type == NavigationTypeLinkClicked)
        emit signal_acceptNavigationRequest(frame, request, type, accept);
    if (accept)
        accept = QWebPage::acceptNavigationRequest(frame, request, type);
    qCDebug(lcNetwork) << "WebPage::acceptNavigationRequest " << addressForLog(request.url());
    return accept;
}

QString WebPage::userAgentForUrl(const QUrl& url) const
{
    return m_userAgent.isEmpty() ? QWebPage::userAgentForUrl(url) : m_userAgent;
}

} // namespace QT_EXT
