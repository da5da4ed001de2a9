/*
 * Stands between WebKit and the owner of a page. Navigations pass through acceptNavigationRequest,
 * where a clicked link goes first to the owner by a signal and then to the base class. When a load
 * fails in the network, WebKit calls extension, which answers with the HTML built by
 * unreachablePage. The service name and the User-Agent are read at the time of use, so a change
 * counts from the next failure or request on.
 */
#include "qtextlib/webpage.h"

#include "qtextlib/logcategories.h"
#include "qtextlib/urlhelpers.h"

#include <QNetworkReply>
#include <QUrl>

namespace QT_EXT {

namespace {

// Plain text only, wrapped to the view's width.
const QString kUnreachablePage = QStringLiteral(
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>{TITLE}</title>"
    "<style>body { font-family: sans-serif; font-size: 10pt; margin: 12px; overflow-wrap: break-word; "
    "word-wrap: break-word; } h3 { font-size: 11pt; }</style></head>"
    "<body><h3>{TITLE}</h3><p>{REASON}</p><p>{ADVICE}</p>"
    "<p><a href=\"javascript:location.reload()\">{AGAIN}</a></p></body></html>");

} // namespace

WebPage::WebPage(QObject* parent)
    : QWebPage(parent)
{
    // Without this WebKit never emits unsupportedContent, and neither the slot below nor an
    // owner's own connection would run.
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
    // Directly connected receivers have run when emit returns, so accept then holds their answer;
    // with no receiver it stays true. A queued connection would answer too late.
    if (isOfferedToOwner(request, type))
        emit signal_acceptNavigationRequest(frame, request, type, accept);
    // The base class can still refuse, but it cannot bring back a link the owner refused.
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

QString WebPage::unreachablePage(const QUrl& url, const QString& reason) const
{
    const QString service = m_service.isEmpty() ? url.host() : m_service;
    QString page = kUnreachablePage;
    page.replace(QLatin1String("{TITLE}"), tr("%1 could not be reached").arg(service).toHtmlEscaped());
    // The two-argument arg fills both places in one pass, so a "%20" in the address is not taken
    // for a place marker. Escaping comes last and covers both; a user name or password in the
    // address is left out.
    page.replace(QLatin1String("{REASON}"),
                 QStringLiteral("%1 (%2)").arg(reason, url.toDisplayString(QUrl::RemoveUserInfo)).toHtmlEscaped());
    page.replace(QLatin1String("{ADVICE}"), tr("Check the connection to the internet, then try again."));
    page.replace(QLatin1String("{AGAIN}"), tr("Try again"));
    return page;
}

bool WebPage::supportsExtension(Extension extension) const
{
    return extension == ErrorPageExtension || QWebPage::supportsExtension(extension);
}

// Only the network's failures: a load the program stopped, or one its
// owner refused, is no failure of the service.
bool WebPage::extension(Extension extension, const ExtensionOption* option, ExtensionReturn* output)
{
    if (extension != ErrorPageExtension)
        return QWebPage::extension(extension, option, output);
    const auto* error = static_cast<const ErrorPageExtensionOption*>(option);
    auto* page = static_cast<ErrorPageExtensionReturn*>(output);
    // The error number is a QNetworkReply code only in the QtNetwork domain, so the domain is
    // compared first. False leaves the failure to WebKit's default handling.
    if (!error || !page || error->domain != QtNetwork || error->error == QNetworkReply::OperationCanceledError)
        return false;
    qCDebug(lcNetwork) << "WebPage: unreachable" << addressForLog(error->url) << error->errorString;
    page->baseUrl = error->url;
    page->contentType = QStringLiteral("text/html");
    page->encoding = QStringLiteral("utf-8");
    // The bytes must be in the encoding named above, or translated texts would be garbled.
    page->content = unreachablePage(error->url, error->errorString).toUtf8();
    return true;
}

QString WebPage::userAgentForUrl(const QUrl& url) const
{
    return m_userAgent.isEmpty() ? QWebPage::userAgentForUrl(url) : m_userAgent;
}

} // namespace QT_EXT
