#include "videoplayer/appbrowser.h"

#include "qtextlib/json.h"
#include "videoplayer/appbrowserpage.h"
#include "videoplayer/logcategories.h"

#include <QTimer>
#include <QWebFrame>
#include <QWebSettings>

namespace {

const int kScriptDelayMs = 1000;

} // namespace

const QString AppBrowser::kBridgeName = QStringLiteral("AppBrowserEvents");

AppBrowser::AppBrowser(QWidget* parent)
    : QT_EXT::WebBrowser(parent)
    , m_page(new AppBrowserPage(this))
{
    connect(m_page, &AppBrowserPage::signal_NotifyServer, this, &AppBrowser::slot_NotifyServer);
    connect(this, &QWebView::loadProgress, this, &AppBrowser::slot_loadProgress);
    // Set directly: the shared page set-up of the base view (network
    // manager, downloads) is not for these pages.
    setPage(m_page);
    settings()->setAttribute(QWebSettings::PluginsEnabled, true);
    // Drops are the window's: a link dropped here would load its site in
    // place of the page.
    setAcceptDrops(false);
}

AppBrowser::~AppBrowser() = default;

void AppBrowser::runJavaScript(const QString& script)
{
    if (!m_pageReady) {
        m_scripts.append(script);
        return;
    }
    QT_EXT::WebBrowser::runJavaScript(script);
}

// Two line separators end a literal in older script engines; JSON allows them.
QString AppBrowser::scriptString(const QString& text)
{
    QString escaped = QT_EXT::escapeJsonString(text);
    escaped.replace(QChar(0x2028), QLatin1String("\\u2028")).replace(QChar(0x2029), QLatin1String("\\u2029"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

void AppBrowser::setPageUrl(const QUrl& url)
{
    m_pageRequested = true;
    m_page->setPagesUrl(url.adjusted(QUrl::RemoveFilename | QUrl::RemoveQuery | QUrl::RemoveFragment).toString());
    load(url);
}

void AppBrowser::slot_NotifyServer(uint code)
{
    emit signal_NotifyServer(code);
}

void AppBrowser::slot_loadProgress(int percent)
{
    if (m_showLoadProgress)
        emit signal_loadProgress(tr("Loading (%1%)").arg(percent));
}

// A page that went elsewhere (a script moved it out of the folder) gets
// no bridge: a stranger's page could otherwise drive the player and talk
// to Velmora.
void AppBrowser::slot_connectEvents()
{
    QWebFrame* frame = m_page->mainFrame();
    if (!m_page->isOwnPage(frame->url())) {
        qCDebug(lcPageBridge) << "AppBrowser::slot_connectEvents not our page";
        return;
    }
    frame->addToJavaScriptWindowObject(kBridgeName, this);
}

void AppBrowser::slot_execJavaScripts()
{
    const QStringList scripts = m_scripts;
    m_scripts.clear();
    for (const QString& script : scripts)
        QT_EXT::WebBrowser::runJavaScript(script);
}

void AppBrowser::onLoadStarted()
{
    m_pageReady = false;
    emit signal_loadProgress(tr("Loading..."));
}

void AppBrowser::onLoadFinished(bool)
{
    m_pageReady = true;
    slot_connectEvents();
    if (!m_eventsConnected) {
        m_eventsConnected = true;
        connect(m_page->mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, this, &AppBrowser::slot_connectEvents);
    }
    QTimer::singleShot(kScriptDelayMs, this, &AppBrowser::slot_execJavaScripts);
    emit signal_browserReady();
}
