#include "videoplayer/appbrowserpage.h"

#include "qtextlib/systemhelpers.h"
#include "videoplayer/logcategories.h"
#include "videoplayer/notifyevent.h"

#include <QNetworkRequest>
#include <QTimer>

namespace {

const int kNotifyDelayMs = 500;

bool isWebAddress(const QUrl& url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

} // namespace

AppBrowserPage::AppBrowserPage(QObject* parent)
    : QWebPage(parent)
{
}

// Compared as text: a page folder of another host, port or path is another address.
bool AppBrowserPage::isOwnPage(const QUrl& url) const
{
    return !m_pagesUrl.isEmpty() && url.toString().startsWith(m_pagesUrl);
}

bool AppBrowserPage::event(QEvent* event)
{
    if (event->type() != NotifyEvent::kType)
        return QWebPage::event(event);
    m_codes.enqueue(static_cast<NotifyEvent*>(event)->code());
    QTimer::singleShot(kNotifyDelayMs, this, &AppBrowserPage::slot_NotifyServer);
    return true;
}

void AppBrowserPage::slot_NotifyServer()
{
    if (!m_codes.isEmpty())
        emit signal_NotifyServer(m_codes.dequeue());
}

// Only clicked links are turned away: the view's own loads and a page's
// script that moves it are not links, and a page that leaves its folder
// so loses the bridge (AppBrowser::slot_connectEvents).
bool AppBrowserPage::acceptNavigationRequest(QWebFrame* frame, const QNetworkRequest& request, NavigationType type)
{
    const QUrl url = request.url();
    if (type != NavigationTypeLinkClicked || isOwnPage(url))
        return QWebPage::acceptNavigationRequest(frame, request, type);
    qCDebug(lcPageBridge) << "AppBrowserPage::acceptNavigationRequest to the desktop browser:" << url.scheme();
    if (isWebAddress(url))
        QT_EXT::openUrl(url.toString());
    return false;
}
