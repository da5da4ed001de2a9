#include "player/dialogs/appwebbrowser.h"

#include "player/dialogs/appwebbrowserpage.h"
#include "player/music/windowstatus.h"
#include "player/storage/appsettings.h"
#include "qtextlib/cookiejar.h"
#include "qtextlib/networkaccessmanager.h"
#include "qtextlib/settings.h"

#include <QLabel>
#include <QWebSettings>
#include <QWheelEvent>

AppWebBrowser::AppWebBrowser(QWidget* parent)
    : QT_EXT::WebBrowser(parent)
{
    setAcceptDrops(false);
    setRenderHints(QPainter::SmoothPixmapTransform);
    init(new AppWebBrowserPage(this));
    enableLoadSignals();
    connect(this, &QWebView::loadProgress, this, &AppWebBrowser::slot_loadProgress);
}

// The page ends a running load while it is destroyed, after this part of
// the view has gone: its signals must not reach the view's slots then.
AppWebBrowser::~AppWebBrowser()
{
    disconnect(this, nullptr, this, nullptr);
    page()->disconnect(this);
}

void AppWebBrowser::setLoading()
{
    m_programLoad = true;
    enableLoadSignals(false);
}

// 100 shows nothing: the end of the load puts the status text back.
void AppWebBrowser::slot_loadProgress(int percent)
{
    if (percent >= 0 && percent < 100)
        showStatusMessage(tr("Loading (%1%)").arg(percent));
}

// The base's start signal has been left out for a load of the program's.
void AppWebBrowser::onLoadStarted()
{
    if (!m_programLoad)
        return;
    m_programLoad = false;
    enableLoadSignals(true);
}

void AppWebBrowser::onLoadFinished(bool /*ok*/)
{
    if (m_statusLabel)
        m_statusLabel->clear();
    else if (WindowStatus* window = WindowStatus::instance())
        window->showStatusText();
}

void AppWebBrowser::showStatusMessage(const QString& text)
{
    if (m_statusLabel)
        m_statusLabel->setText(text);
    else if (WindowStatus* window = WindowStatus::instance())
        window->showStatusMessage(text, 0);
}

// The page leaves a turn it cannot scroll unaccepted, for the parent.
void AppWebBrowser::wheelEvent(QWheelEvent* event)
{
    QT_EXT::WebBrowser::wheelEvent(event);
    event->accept();
}

// One jar per manager: a new jar per page would drop the session cookies
// of the pages already open. The shared manager is made again after its
// deletion, and the new one needs its own jar and cache.
QNetworkAccessManager* webNetworkAccessManager()
{
    QT_EXT::NetworkAccessManager* manager = QT_EXT::Settings::networkAccessManager();
    static QPointer<QT_EXT::NetworkAccessManager> prepared;
    if (prepared != manager) {
        prepared = manager;
        const AppSettings& settings = AppSettings::instance();
        manager->setCacheDirectory(settings.webCacheFolder());
        manager->setCookieJar(
            new QT_EXT::CookieJar(manager, QWebSettings::globalSettings(), settings.cacheFolder()));
    }
    return manager;
}
