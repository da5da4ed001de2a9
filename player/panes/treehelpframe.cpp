#include "player/panes/treehelpframe.h"

#include "player/dialogs/appwebbrowser.h"
#include "player/storage/appsettings.h"
#include "player/storage/stylesheets.h"
#include "qtextlib/json.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

namespace {

struct PageText
{
    const char* id;
    const char* text;
};

const PageText kPageTexts[] = {
    {"idShowFilterBox", QT_TRANSLATE_NOOP("TreeHelpFrame", "Show filter box")},
    {"idShowSearchBox", QT_TRANSLATE_NOOP("TreeHelpFrame", "Show search box")},
    {"idNextStream", QT_TRANSLATE_NOOP("TreeHelpFrame", "Next stream")},
    {"idPrevStream", QT_TRANSLATE_NOOP("TreeHelpFrame", "Previous stream")},
    {"idRefresh", QT_TRANSLATE_NOOP("TreeHelpFrame", "Refresh")},
    {"idVolumeMute", QT_TRANSLATE_NOOP("TreeHelpFrame", "Toggle volume mute")},
    {"idLowerVolume", QT_TRANSLATE_NOOP("TreeHelpFrame", "Lower volume")},
    {"idIncVolume", QT_TRANSLATE_NOOP("TreeHelpFrame", "Increase volume")},
    {"idPlayStation", QT_TRANSLATE_NOOP("TreeHelpFrame", "Start playing")},
    {"idClearFilter", QT_TRANSLATE_NOOP("TreeHelpFrame", "Clear filter")},
    {"idRecord", QT_TRANSLATE_NOOP("TreeHelpFrame", "Start recording")},
    {"idShowTopPresets", QT_TRANSLATE_NOOP("TreeHelpFrame", "Show top resets menu")},
    {"idShowRecentlyPlayed", QT_TRANSLATE_NOOP("TreeHelpFrame", "Show recently played menu")},
};

} // namespace

TreeHelpFrame::TreeHelpFrame(QWidget* parent)
    : TreeRefreshBrowserFrame(parent, 0, BarAtBottom, QStringLiteral("white"))
{
    applyStyleSheet(this);
}

QWidget* TreeHelpFrame::browser() const
{
    return m_view;
}

// The first web view of a run starts the whole web engine, a tenth of a
// second on the GUI thread: the window's start makes every pane, so the
// view waits for the user to open this one.
AppWebBrowser* TreeHelpFrame::view()
{
    if (!m_view) {
        m_view = new AppWebBrowser(this);
        setCenterWidget(m_view);
        connect(m_view, &QT_EXT::WebBrowser::signal_PageLoadStarted, this, &TreeBaseFrame::slot_PageLoadStarted);
        connect(m_view, &QT_EXT::WebBrowser::signal_PageLoadFinished, this, &TreeBaseFrame::slot_PageLoadFinished);
        connect(m_view, &QT_EXT::WebBrowser::signal_PageLoadFinished, this, &TreeHelpFrame::slot_fillPageTexts);
    }
    return m_view;
}

// A local path needs fromLocalFile: "file:///" before a full path would
// give four slashes.
void TreeHelpFrame::initPane()
{
    if (m_pageRequested)
        return;
    setHeaderText(QStringLiteral("%1 %2").arg(tr("Keyboard"), tr("Shortcuts")));
    // Without the file the page stays empty rather than showing an error.
    const QString page = AppSettings::instance().htmlFilePath(QStringLiteral("key_help.html"));
    AppWebBrowser* pageView = view();
    if (QFileInfo::exists(page))
        pageView->load(QUrl::fromLocalFile(page));
    m_pageRequested = true;
    TreeRefreshBrowserFrame::initPane();
}

void TreeHelpFrame::slot_fillPageTexts()
{
    for (const PageText& entry : kPageTexts) {
        m_view->runJavaScript(QStringLiteral("setText(%1,%2)")
                                  .arg(QT_EXT::scriptStringLiteral(QLatin1String(entry.id)),
                                       QT_EXT::scriptStringLiteral(tr(entry.text))));
    }
}
