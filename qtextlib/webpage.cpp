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

bool WebPage::acceptNavigationRequest(QWebFrame* frame, const QNetworkRequest& request, NavigationType type)
{
    bool accept = true;
    if (isOfferedToOwner(request, type))
        emit signal_acceptNavigationRequest(frame, request, type, accept);
    if (accept)
        accept = QWebPage::acceptNavigationRequest(frame, request, type);
    qCDebug(lcNetwork) << "WebPage::acceptNavigationRequest " << addressForLog(request.url());
    return accept;
}

// Typed addresses, forms and reloads go on without asking.
bool WebPage::isOfferedToOwner(const QNetworkRequest&, NavigationType type) const
{
    return type == NavigationTypeLinkClicked;
}

QString WebPage::userAgentForUrl(const QUrl& url) const
{
    return m_userAgent.isEmpty() ? QWebPage::userAgentForUrl(url) : m_userAgent;
}

} // namespace QT_EXT
