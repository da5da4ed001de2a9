/*
 * Loads the video site's home page or search results into a web view made on first use. A first
 * showing goes through loadOnce() to refresh(), which picks the text, and on to search(), which
 * turns it into an address. The last text is remembered so that a repeated search does not reload
 * the page.
 */
#include "player/panes/treeyoutubeframe.h"

#include "player/music/musicwindow.h"
#include "player/panes/treegoogle.h"
#include "player/storage/appsettings.h"
#include "qtextlib/webpage.h"

#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QUrl>

TreeYouTubeFrame::TreeYouTubeFrame(QWidget* parent)
    : TreeRefreshBrowserFrame(parent, 0, BarAtTop, QString())
{
    setObjectName(QStringLiteral("TreeYouTubeFrame"));
    setHeaderText(tr("YouTube"));
}

// The view switches plug-ins off itself. The base's own switch of the
// status messages: the view's override would load the Google search page,
// which this page never shows.
TreeGoogle* TreeYouTubeFrame::view()
{
    if (!m_view) {
        m_view = new TreeGoogle(this, true);
        m_view->QT_EXT::WebBrowser::enableStatusMessages();
        if (auto* page = qobject_cast<QT_EXT::WebPage*>(m_view->page()))
            page->setServiceName(tr("YouTube"));
        setCenterWidget(m_view);
    }
    return m_view;
}

void TreeYouTubeFrame::initPane()
{
    // Repeated calls are harmless: the base prepares the pane once.
    if (!isInitialized())
        TreeRefreshBrowserFrame::initPane();
}

void TreeYouTubeFrame::loadOnce()
{
    if (m_shown)
        return;
    // Set before refresh(), whose question dialog runs an event loop in which this could be called
    // again.
    m_shown = true;
    refresh();
}

void TreeYouTubeFrame::refresh()
{
    MusicWindow* window = MusicWindow::instance();
    QString text = window ? window->currentSongText() : QString();
    // A cancelled question gives an empty text, which search() turns into the home page.
    if (QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier))
        text = QInputDialog::getText(this, tr("Text"), tr("Enter search text"), QLineEdit::Normal, text);
    search(text, true);
}

void TreeYouTubeFrame::search(const QString& text, bool startNow)
{
    // An empty text passes the test below, so the home page can be loaded again and again. It also
    // replaces the last query: after "abba", an empty text and "abba" again, the results load a
    // second time.
    Q_UNUSED(startNow)
    if (!text.isEmpty() && text == m_lastQuery)
        return;
    m_lastQuery = text;
    const AppSettings& settings = AppSettings::instance();
    const QString address =
        text.isEmpty() ? settings.youTubeSiteUrl() + QLatin1Char('/') : settings.youTubeResultsUrl(text);
    view()->load(QUrl(address));
}

void TreeYouTubeFrame::showEvent(QShowEvent* event)
{
    TreeRefreshBrowserFrame::showEvent(event);
    // There may be no centre widget yet, as the view is made only when first needed.
    if (QWidget* center = centerWidget())
        center->setFocus();
}
