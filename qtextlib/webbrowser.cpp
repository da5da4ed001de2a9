/*
 * Extends QWebView with a status overlay, navigation and download hooks, and zoom by Ctrl and
 * wheel. init installs a page once and connects its requests to the slots here; settings that act
 * on the page belong after it. A load runs from slot_LoadStarted to slot_LoadFinished, which keep
 * cursor, flags and overlay in step and end in the virtual load hooks. Content WebKit cannot show
 * arrives at the reply overload of slot_startDownload, which works out a file name and hands the
 * reply to the owner by signal.
 */
#include "qtextlib/webbrowser.h"

#include "qtextlib/logcategories.h"
#include "qtextlib/networkaccessmanager.h"
#include "qtextlib/settings.h"
#include "qtextlib/stringhelpers.h"
#include "qtextlib/urlhelpers.h"
#include "qtextlib/webpage.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QNetworkReply>
#include <QTimer>
#include <QWebFrame>
#include <QWebSettings>
#include <QWheelEvent>

namespace QT_EXT {

namespace {

const char kStatusStyle[] = "background:rgb(224,224,224); border-radius: 2px; color:black; "
                            "font-family: \"Segoe UI\",tahoma,verdana,arial; font-size: 10px";
constexpr int kStatusMargin = 2;
constexpr int kStatusExtraWidth = 4;
constexpr int kStatusExtraHeight = 2;
constexpr int kLoadStatusTimeoutMs = 50000;
constexpr double kZoomStep = 0.1;
const QLatin1String kAttachment("attachment");
const QLatin1String kFileNameField("filename");

// The name a server suggests may carry folders or "..": only its last part,
// made a valid file name, may leave this function, and a name of dots only
// is no name.
QString cleanAttachmentName(QString name)
{
    name.remove(QLatin1Char('"'));
    // The later of the two separators counts: in "up/dir\x.zip" they stand at 2 and 6, so the name
    // starts at 7 and is "x.zip". With neither, -1 + 1 keeps the whole name.
    name = name.mid(qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) + 1);
    makeValidFileName(name);
    // An empty name passes this test too, as 0 equals 0, and stays empty.
    if (name.count(QLatin1Char('.')) == name.size())
        return QString();
    return name;
}

// The name after "filename=" in the first part that begins with "filename";
// blanks are removed first. False when the reply is no attachment.
bool attachmentFileName(const QNetworkReply* reply, QString* name)
{
    name->clear();
    // Without the header the reply still counts as an attachment, with an empty name.
    if (!reply->hasRawHeader("Content-Disposition"))
        return true;
    // For example, attachment; filename="my song.mp3" becomes attachment;filename="mysong.mp3".
    // The part after the semicolon then begins with the field name, and skipping its 8 characters
    // and the "=" leaves the quoted name for cleanAttachmentName.
    const QString disposition = QString::fromUtf8(reply->rawHeader("Content-Disposition")).remove(QLatin1Char(' '));
    if (!disposition.startsWith(kAttachment))
        return false;
    const QStringList parts = disposition.split(QLatin1Char(';'));
    // Part 0 holds the word "attachment" itself.
    for (int i = 1; i < parts.size(); ++i) {
        qCDebug(lcNetwork) << "WebBrowser::slot_startDownload" << parts.at(i);
        if (parts.at(i).startsWith(kFileNameField)) {
            *name = cleanAttachmentName(parts.at(i).mid(kFileNameField.size() + 1));
            break;
        }
    }
    return true;
}

} // namespace

WebBrowser::WebBrowser(QWidget* parent)
    : QWebView(parent)
    , m_statusLabel(new QLabel(this))
{
    m_statusLabel->setStyleSheet(QLatin1String(kStatusStyle));
    m_statusLabel->setMargin(kStatusMargin);
    m_statusLabel->move(0, height() - m_statusLabel->height());
    m_statusLabel->hide();
    connect(this, &QWebView::loadFinished, this, &WebBrowser::slot_LoadFinished);
    connect(this, &QWebView::loadStarted, this, &WebBrowser::slot_LoadStarted);
}

// QWebView deletes its page after this part of the view is gone, and a
// page still loading then reports the end of its load: through the view's
// signals it would reach receivers half destroyed (a derived view, the
// pane being deleted around the view). The view's own pages say nothing
// more; one of another owner stops talking to this view.
WebBrowser::~WebBrowser()
{
    const QList<QWebPage*> pages = findChildren<QWebPage*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWebPage* page : pages) {
        page->disconnect();
        page->mainFrame()->disconnect(this);
    }
    // page() creates a page when the view has none, so it is asked only after init has set one.
    if (m_initialised)
        page()->disconnect(this);
}

void WebBrowser::init(QWebPage* page, bool pluginsEnabled, bool javaScriptCanOpenWindows)
{
    // The first call decides: a page or settings passed later are ignored.
    if (m_initialised)
        return;
    if (!page)
        page = new WebPage(this);
    setPage(page);
    page->setNetworkAccessManager(Settings::networkAccessManager());
    // Without this WebKit does not emit unsupportedContent, and no attachment would reach
    // slot_startDownload.
    page->setForwardUnsupportedContent(true);
    // Only a WebPage has this signal; with another kind of page, navigation does not pass through
    // slot_acceptNavigationRequest.
    if (auto* webPage = qobject_cast<WebPage*>(page))
        connect(webPage, &WebPage::signal_acceptNavigationRequest, this, &WebBrowser::slot_acceptNavigationRequest);
    connect(page, &QWebPage::downloadRequested, this,
            qOverload<const QNetworkRequest&>(&WebBrowser::slot_startDownload));
    connect(page, &QWebPage::unsupportedContent, this, qOverload<QNetworkReply*>(&WebBrowser::slot_startDownload));
    page->settings()->setAttribute(QWebSettings::PluginsEnabled, pluginsEnabled);
    page->settings()->setAttribute(QWebSettings::JavascriptCanOpenWindows, javaScriptCanOpenWindows);
    m_initialised = true;
}

void WebBrowser::enableStatusMessages()
{
    if (m_statusMessages)
        return;
    m_statusMessages = true;
    // These connections belong to the page in place at this moment and are made once, so call this
    // after init, which sets another page.
    connect(page(), &QWebPage::statusBarMessage, this, &WebBrowser::slot_StatusBarMessage);
    connect(page(), &QWebPage::linkHovered, this, &WebBrowser::slot_linkHovered);
}

void WebBrowser::setPluginsEnabled(bool enabled)
{
    page()->settings()->setAttribute(QWebSettings::PluginsEnabled, enabled);
}

void WebBrowser::setUserAgent(const QString& agent)
{
    auto* webPage = qobject_cast<WebPage*>(page());
    if (!webPage) {
        qCDebug(lcNetwork) << "WebBrowser::setUserAgent the page is no WebPage";
        return;
    }
    webPage->setUserAgent(agent);
}

void WebBrowser::setUrlText(const QString& text)
{
    m_urlText = text;
    load(QUrl(text));
}

void WebBrowser::stop()
{
    triggerPageAction(QWebPage::Stop);
}

QWebElement WebBrowser::documentElement() const
{
    const QWebFrame* frame = page()->currentFrame();
    return frame ? frame->documentElement() : QWebElement();
}

bool WebBrowser::runJavaScript(const QString& script)
{
    QWebFrame* frame = page()->currentFrame();
    if (!frame || frame->documentElement().isNull())
        return false;
    frame->evaluateJavaScript(script);
    // True means that the script was handed to a frame with a document; its result, or an error in
    // it, is not reported.
    return true;
}

void WebBrowser::blurFocusedLink()
{
    QWebFrame* frame = page()->currentFrame();
    if (!frame)
        return;
    QWebElement link = frame->findFirstElement(QStringLiteral("a:focus"));
    // In a script run on an element, "this" is that element.
    if (!link.isNull())
        link.evaluateJavaScript(QStringLiteral("this.blur();"));
    frame->setFocus();
}

// Earlier time-outs stay armed, so an old one may hide a newer text.
void WebBrowser::showStatusText(const QString& text, int timeoutMs)
{
    if (text.isEmpty()) {
        m_statusLabel->hide();
        update();
        return;
    }
    m_statusLabel->setText(text);
    m_statusLabel->adjustSize();
    // The extra pixels leave some air around the text: a label of 60 x 14 becomes 64 x 16, or 50 x
    // 16 in a view 50 wide.
    QSize size = m_statusLabel->size() + QSize(kStatusExtraWidth, kStatusExtraHeight);
    size.setWidth(qMin(size.width(), width()));
    m_statusLabel->resize(size);
    // Placed after the resize, because the position at the lower edge depends on the final height.
    m_statusLabel->move(0, height() - m_statusLabel->height());
    m_statusLabel->show();
    // A time-out of 0 keeps the text until another call replaces or hides it.
    if (timeoutMs != 0)
        QTimer::singleShot(timeoutMs, this, &WebBrowser::slot_clearStatusBar);
}

void WebBrowser::slot_clearStatusBar()
{
    m_statusLabel->hide();
}

void WebBrowser::slot_acceptNavigationRequest(QWebFrame*, const QNetworkRequest& request, QWebPage::NavigationType,
                                              bool& accept)
{
    const QUrl url(request.url().toString());
    // The hook decides first, and a refused address raises no signal.
    handleNavigation(url, accept);
    if (accept)
        emit signal_linkClicked(url, accept);
}

void WebBrowser::slot_LoadStarted()
{
    // slot_LoadFinished takes this cursor back, so m_busyCursor must keep its value while a page
    // loads; otherwise set and restore no longer pair up.
    if (m_busyCursor)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    if (m_loadSignals)
        emit signal_PageLoadStarted(this);
    // Receivers of the signal and events handled here run before the flags below change, so they
    // still meet the state of the previous load.
    if (m_processEvents)
        QCoreApplication::processEvents();
    m_loadFinished = false;
    m_loading = true;
    onLoadStarted();
}

void WebBrowser::slot_LoadFinished(bool ok)
{
    if (m_busyCursor)
        QApplication::restoreOverrideCursor();
    if (m_loadSignals)
        emit signal_PageLoadFinished(this);
    if (m_processEvents)
        QCoreApplication::processEvents();
    // From here on the page reports clicked links instead of following them.
    if (m_delegateLinks)
        page()->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
    // The flags are set before the hook, so an override of onLoadFinished already finds the load
    // marked as over.
    m_loadFinished = true;
    m_loading = false;
    onLoadFinished(ok);
}

void WebBrowser::slot_LinkClicked(const QUrl& url)
{
    bool accept = true;
    // The hook's answer is not used here, unlike in slot_acceptNavigationRequest.
    handleNavigation(url, accept);
}

void WebBrowser::slot_Cancel()
{
    stop();
}

void WebBrowser::slot_StatusBarMessage(const QString& text)
{
    showStatusMessage(text);
}

// Leaving a link hovers an empty one, which hides the overlay.
void WebBrowser::slot_linkHovered(const QString& link, const QString&, const QString&)
{
    showStatusMessage(link);
}

void WebBrowser::slot_startDownload(const QNetworkRequest& request)
{
    emit signal_downloadRequested(request);
}

// Content WebKit cannot show: attachments, and replies that do not say how
// they want to be shown, go to the owner; inline content is left alone.
void WebBrowser::slot_startDownload(QNetworkReply* reply)
{
    if (!reply->header(QNetworkRequest::ContentTypeHeader).isValid())
        return;
    QString fileName;
    if (!attachmentFileName(reply, &fileName))
        return;
    // A reply without a length gives 0, so receivers cannot take 0 to mean an empty file.
    const qulonglong size = reply->header(QNetworkRequest::ContentLengthHeader).toULongLong();
    emit signal_downloadAttachment(reply, size, fileName);
    // Deletion waits for the event loop, so directly connected receivers can use the reply during
    // the signal but must not keep it afterwards.
    reply->deleteLater();
}

void WebBrowser::onLoadStarted()
{
    qCDebug(lcNetwork) << "WebBrowser::onLoadStarted()" << addressForLog(url());
    showStatusText(tr("Loading..."), kLoadStatusTimeoutMs);
}

void WebBrowser::onLoadFinished(bool)
{
    showStatusText(tr("Finished"), kLoadStatusTimeoutMs);
}

void WebBrowser::handleNavigation(const QUrl&, bool& accept)
{
    accept = true;
}

void WebBrowser::showStatusMessage(const QString& text)
{
    showStatusText(text, 0);
}

void WebBrowser::contextMenuEvent(QContextMenuEvent* event)
{
    QWebPage* webPage = page();
    // Brings the page's actions in line with what lies under the pointer; without it, copying an
    // image would go by an earlier position.
    webPage->updatePositionDependentActions(event->pos());
    QMenu menu(this);
    for (QWebPage::WebAction action : {QWebPage::Copy, QWebPage::CopyImageToClipboard, QWebPage::Paste,
                                       QWebPage::Reload, QWebPage::Back, QWebPage::Forward}) {
        // QMenu collapses a separator at the top, so the one before the first entry does not show.
        menu.addSeparator();
        // The actions belong to the page, so they survive this menu.
        menu.addAction(webPage->action(action));
    }
    menu.exec(event->globalPos());
}

// A zoom accepts the event, so that no parent zooms or scrolls as well.
void WebBrowser::wheelEvent(QWheelEvent* event)
{
    if (QApplication::keyboardModifiers().testFlag(Qt::ControlModifier)) {
        const QPoint angle = event->angleDelta();
        const int delta = qAbs(angle.x()) > qAbs(angle.y()) ? angle.x() : angle.y();
        // Qt counts in eighths of a degree and a usual wheel notch is 15 degrees: 120 gives 1 step
        // and a zoom from 1.0 to 1.1, -240 gives -2 steps and 0.8. A smaller turn such as 60 cuts
        // to 0 and leaves the zoom alone, yet the event is still accepted.
        const int steps = delta / 8 / 15;
        setTextSizeMultiplier(textSizeMultiplier() + steps * kZoomStep);
        event->accept();
        return;
    }
    m_statusLabel->hide();
    QWebView::wheelEvent(event);
}

} // namespace QT_EXT
