#include "player/panes/treebrowserview.h"

#include "player/storage/htmlpagehead.h"

#include <QApplication>
#include <QTimer>
#include <QUrl>
#include <QWebElement>
#include <QWebFrame>
#include <QWebSettings>

namespace {

// Lets the page that held the lyrics finish before it is replaced.
const int kLyricsPageDelayMs = 200;

} // namespace

TreeBrowserView::TreeBrowserView(QWidget* parent)
    : AppWebBrowser(parent)
{
    settings()->setAttribute(QWebSettings::AutoLoadImages, false);
    settings()->setAttribute(QWebSettings::JavascriptEnabled, false);
}

void TreeBrowserView::enableBrowsing(bool pluginsEnabled)
{
    if (m_browsingEnabled)
        return;
    init(nullptr, pluginsEnabled);
    settings()->setAttribute(QWebSettings::JavascriptEnabled, true);
    settings()->setAttribute(QWebSettings::AutoLoadImages, true);
    enableStatusMessages();
    m_browsingEnabled = true;
}

TreeBrowserView::~TreeBrowserView()
{
    setBusy(false);
}

QString TreeBrowserView::plainPage(const QString& body) const
{
    return htmlPageHead(font()).replace(QLatin1String("{BODY}"), body);
}

void TreeBrowserView::showBody(const QString& body)
{
    setLoading();
    setHtml(plainPage(body), QUrl());
}

void TreeBrowserView::slot_setHtml()
{
    setLoading();
    setHtml(m_pendingHtml, QUrl());
    show();
}

void TreeBrowserView::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TreeBrowserView::onLoadStarted()
{
    AppWebBrowser::onLoadStarted();
    setBusy(true);
}

// The page's text is escaped: it may spell out markup of its own.
void TreeBrowserView::onLoadFinished(bool ok)
{
    AppWebBrowser::onLoadFinished(ok);
    setBusy(false);
    QWebFrame* frame = page() ? page()->mainFrame() : nullptr;
    if (!frame)
        return;
    const QWebElement lyricBox = frame->findFirstElement(QStringLiteral("div.lyricbox"));
    if (!lyricBox.isNull()) {
        QString words = lyricBox.toPlainText();
        const QWebElement matcher = frame->findFirstElement(QStringLiteral("div.rtMatcher"));
        if (!matcher.isNull())
            words.remove(matcher.toPlainText());
        words = words.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
        m_pendingHtml = plainPage(words);
        QTimer::singleShot(kLyricsPageDelayMs, this, &TreeBrowserView::slot_setHtml);
        return;
    }
    if (!frame->findFirstElement(QStringLiteral("#fauxHeader")).isNull())
        frame->scroll(132, 110);
    show();
}
