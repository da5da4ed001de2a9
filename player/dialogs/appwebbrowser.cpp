#include "player/dialogs/appwebbrowser.h"

#include "player/music/appwindow.h"
#include "player/storage/appsettings.h"
#include "qtextlib/cookiejar.h"
#include "qtextlib/networkaccessmanager.h"
#include "qtextlib/settings.h"

#include <QLabel>
#include <QWebPage>
#include <QWebSettings>

AppWebBrowser::AppWebBrowser(QWidget* parent)
    : QWebView(parent)
{
    setAcceptDrops(false);
    setRenderHints(QPainter::SmoothPixmapTransform);
    auto* page = new QWebPage(this);
    page->setNetworkAccessManager(webNetworkAccessManager());
    page->settings()->setAttribute(QWebSettings::PluginsEnabled, false);
    page->settings()->setAttribute(QWebSettings::JavascriptCanOpenWindows, false);
    setPage(page);
    connect(this, &QWebView::loadFinished, this, &AppWebBrowser::slot_LoadFinished);
    connect(this, &QWebView::loadStarted, this, &AppWebBrowser::slot_LoadStarted);
    connect(this, &QWebView::loadProgress, this, &AppWebBrowser::slot_loadProgress);
    connect(page, &QWebPage::statusBarMessage, this, &AppWebBrowser::slot_StatusBarMessage);
    connect(page, &QWebPage::linkHovered, this, &AppWebBrowser::slot_linkHovered);
}

// The page ends a running load while it is destroyed, after this part of
// the view has gone: its signals must not reach the view's slots then.
AppWebBrowser::~AppWebBrowser()
{
    disconnect(this, nullptr, this, nullptr);
    page()->disconnect(this);
}

void AppWebBrowser::slot_LoadStarted()
{
    emit signal_PageLoadStarted(this);
    m_loaded = false;
}

void AppWebBrowser::slot_LoadFinished(bool ok)
{
    emit signal_PageLoadFinished(this);
    m_loaded = true;
    onLoadFinished(ok);
}

// 100 shows nothing: the end of the load puts the status text back.
void AppWebBrowser::slot_loadProgress(int percent)
{
    if (percent >= 0 && percent < 100)
        showStatusMessage(tr("Loading (%1%)").arg(percent));
}

void AppWebBrowser::slot_StatusBarMessage(const QString& text)
{
    showStatusMessage(text);
}

void AppWebBrowser::slot_linkHovered(const QString& link, const QString& /*title*/, const QString& /*textContent*/)
{
    showStatusMessage(link);
}

void AppWebBrowser::onLoadFinished(bool /*ok*/)
{
    if (m_statusLabel)
        m_statusLabel->clear();
    else if (AppWindow* window = AppWindow::instance())
        window->showStatusText();
}

void AppWebBrowser::showStatusMessage(const QString& text)
{
    if (m_statusLabel)
        m_statusLabel->setText(text);
    else if (AppWindow* window = AppWindow::instance())
        window->showStatusMessage(text, 0);
}

// One jar for the whole run: a new jar per page would drop the session
// cookies of the pages already open.
QNetworkAccessManager* webNetworkAccessManager()
{
    QT_EXT::NetworkAccessManager* manager = QT_EXT::Settings::networkAccessManager();
    static bool prepared = false;
    if (!prepared) {
        prepared = true;
        const AppSettings& settings = AppSettings::instance();
        manager->setCacheDirectory(settings.webCacheFolder());
        manager->setCookieJar(
            new QT_EXT::CookieJar(manager, QWebSettings::globalSettings(), settings.cacheFolder()));
    }
    return manager;
}
