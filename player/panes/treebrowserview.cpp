#include "player/panes/treebrowserview.h"

#include "player/music/musicwindow.h"
#include "player/music/openstreams.h"
#include "player/storage/appsettings.h"
#include "player/storage/htmlpagehead.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/systemhelpers.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QInputDialog>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <QWebElement>
#include <QWebFrame>
#include <QWebSettings>

namespace {

// Lets the page that held the lyrics finish before it is replaced.
const int kLyricsPageDelayMs = 200;
// A link of this scheme asks for the page's track list.
const QString kTrackListScheme = QStringLiteral("spotify:");
// The track list page's heading, followed by "#" and the songs as a
// tab-separated table.
const QString kTrackListMark = QStringLiteral("Track (click for lyrics)");

// The link menu's choices, kept as the actions' data.
enum LinkChoice { OpenAsStation = 1, OpenAsLink = 2, OpenExternally = 3 };

// Only web pages open, here or in the desktop browser: a page's "file:"
// or "javascript:" link would reach the user's files or run its script.
bool isWebLink(const QUrl& url)
{
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Every run of blanks as one space; a loop, as a pattern would rewrite
// each single space of a large page. A no-break space stays, as shown.
QString collapsedBlanks(const QString& text)
{
    static const QString blanks = QStringLiteral(" \t\n\r\f");
    QString collapsed;
    collapsed.reserve(text.size());
    bool blank = false;
    for (const QChar c : text) {
        if (blanks.contains(c)) {
            blank = true;
            continue;
        }
        if (blank)
            collapsed += QLatin1Char(' ');
        blank = false;
        collapsed += c;
    }
    if (blank)
        collapsed += QLatin1Char(' ');
    return collapsed;
}

// The words of a page part as escaped HTML with "\n" for its line breaks,
// as the page shows them: its blanks collapsed, a line break at each <br>
// and around each block, scripts, styles and comments left out. The
// serialised markup keeps the text's own "<" and "&" escaped, so it is read
// as it is: the page's own plain text walks its layout, which takes
// hundreds of milliseconds on a page of 1 MB.
QString shownWords(QString markup)
{
    const auto options = QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;
    static const QRegularExpression hidden(QStringLiteral("<(script|style)\\b.*?</\\1\\s*>|<!--.*?-->"), options);
    static const QRegularExpression lineBreak(QStringLiteral("<br\\b[^>]*>"), options);
    static const QRegularExpression block(
        QStringLiteral("</?(?:div|p|h[1-6]|ul|ol|li|table|tr|blockquote|pre|center)\\b[^>]*>"), options);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    // A block edge at the start of a line or of the text adds no line,
    // nor does one at the end of the text.
    static const QRegularExpression leadingEdges(QStringLiteral("(^|\n) ?\x01[\x01 ]*"));
    static const QRegularExpression edges(QStringLiteral("\x01[\x01 ]*"));
    markup.remove(hidden);
    markup = collapsedBlanks(markup);
    markup.replace(lineBreak, QStringLiteral("\n"));
    // A block's edge is marked until the lines around it are known.
    markup.replace(block, QStringLiteral("\x01"));
    markup.remove(tag);
    markup.replace(leadingEdges, QStringLiteral("\\1"));
    while (markup.endsWith(QLatin1Char('\x01')) || markup.endsWith(QLatin1Char(' ')))
        markup.chop(1);
    markup.replace(edges, QStringLiteral("\n"));
    markup.replace(QLatin1String(" \n"), QLatin1String("\n")).replace(QLatin1String("\n "), QLatin1String("\n"));
    // What is left of a script's or comment's own "<" stays text.
    return markup.replace(QLatin1Char('<'), QLatin1String("&lt;")).replace(QLatin1Char('>'), QLatin1String("&gt;"));
}

// The host or one of its subdomains; no site is named by default.
bool isPlaylistSiteLink(const QUrl& url)
{
    const QString site = AppSettings::instance().playlistSiteHost();
    const QString host = url.host();
    return !site.isEmpty() && (host == site || host.endsWith(QLatin1Char('.') + site));
}

} // namespace

TreeBrowserView::TreeBrowserView(QWidget* parent)
    : AppWebBrowser(parent)
{
    settings()->setAttribute(QWebSettings::AutoLoadImages, false);
    settings()->setAttribute(QWebSettings::JavascriptEnabled, false);
    createLinkActions();
}

TreeBrowserView::~TreeBrowserView()
{
    setBusy(false);
}

void TreeBrowserView::createLinkActions()
{
    const struct
    {
        const char* text;
        const char* icon;
        LinkChoice choice;
    } kinds[] = {
        {QT_TR_NOOP("Open as link"), "Network.png", OpenAsLink},
        {QT_TR_NOOP("Open link in external browser"), "ie_small.png", OpenExternally},
        {nullptr, nullptr, OpenAsLink},
        {QT_TR_NOOP("Open as radio station"), "RadioStation.ico", OpenAsStation},
    };
    for (const auto& kind : kinds) {
        auto* action = new QAction(this);
        if (kind.text) {
            action->setText(tr(kind.text));
            action->setIcon(QIcon(QStringLiteral(":/Saffrel/Resources/") + QLatin1String(kind.icon)));
            action->setData(kind.choice);
        } else {
            action->setSeparator(true);
        }
        m_linkActions.append(action);
    }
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

void TreeBrowserView::onLoadFinished(bool ok)
{
    AppWebBrowser::onLoadFinished(ok);
    setBusy(false);
    QWebFrame* frame = page() ? page()->mainFrame() : nullptr;
    if (!frame)
        return;
    const QWebElement lyricBox = frame->findFirstElement(QStringLiteral("div.lyricbox"));
    if (!lyricBox.isNull()) {
        QString words = shownWords(lyricBox.toInnerXml());
        const QWebElement matcher = frame->findFirstElement(QStringLiteral("div.rtMatcher"));
        const QString matcherWords = matcher.isNull() ? QString() : shownWords(matcher.toInnerXml()).trimmed();
        if (!matcherWords.isEmpty())
            words.remove(matcherWords);
        m_pendingHtml = plainPage(words.replace(QLatin1Char('\n'), QLatin1String("<br>")));
        QTimer::singleShot(kLyricsPageDelayMs, this, &TreeBrowserView::slot_setHtml);
        return;
    }
    if (!frame->findFirstElement(QStringLiteral("#fauxHeader")).isNull())
        frame->scroll(132, 110);
    show();
}

// The view only passes on what it was told; an empty message would blank
// the window's status bar.
void TreeBrowserView::showStatusMessage(const QString& text)
{
    if (!text.isEmpty())
        AppWebBrowser::showStatusMessage(text);
}

void TreeBrowserView::handleNavigation(const QUrl& url, bool& accept)
{
    if (url.toString().contains(kTrackListScheme)) {
        addPageTracksToPlaylist();
        accept = false;
        return;
    }
    if (!isWebLink(url)) {
        accept = false;
        return;
    }
    if (isPlaylistSiteLink(url))
        return;
    if ((QApplication::keyboardModifiers() & Qt::ControlModifier) && showElementText())
        return;
    runLinkMenu(url, accept);
}

void TreeBrowserView::addPageTracksToPlaylist()
{
    QWebFrame* frame = page()->currentFrame();
    if (!frame)
        return;
    const QString text = frame->toPlainText();
    if (!text.contains(kTrackListMark)) {
        QT_EXT::showInformation(tr("Click view first"));
        return;
    }
    const QStringList parts = text.split(QLatin1Char('#'));
    MusicWindow* window = MusicWindow::instance();
    if (parts.size() >= 2 && window)
        window->addTracksToPlaylist(parts.at(1));
    QApplication::clipboard()->setText(text);
}

// The element's text comes from the page: shown as it is, never as markup.
bool TreeBrowserView::showElementText()
{
    bool ok = false;
    const QString selector = QInputDialog::getText(this, tr("Element"), tr("Text"), QLineEdit::Normal, QString(), &ok);
    if (!ok)
        return false;
    QWebFrame* frame = page()->currentFrame();
    const QWebElement element = frame ? frame->findFirstElement(selector) : QWebElement();
    QT_EXT::showPlainInformation(element.isNull() ? tr("%1 not found").arg(selector) : element.toPlainText(), this);
    return true;
}

void TreeBrowserView::runLinkMenu(const QUrl& url, bool& accept)
{
    const QString address = url.toString();
    QMenu menu(this);
    for (QAction* action : qAsConst(m_linkActions)) {
        action->setStatusTip(address);
        menu.addAction(action);
    }
    const QAction* chosen = menu.exec(QCursor::pos());
    switch (chosen ? chosen->data().toInt() : OpenAsLink) {
    case OpenAsStation:
        if (OpenStreams* window = OpenStreams::instance())
            window->connectUrl(address);
        emit signal_saveLink(url);
        accept = false;
        break;
    case OpenExternally:
        QT_EXT::openUrl(address);
        accept = false;
        break;
    default:
        break;
    }
}
