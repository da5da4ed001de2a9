/*
 * Resolves a right click in the pane list to a menu. A row stores only a page position, so the row
 * under the pointer gives the position and the tabs frame turns that into a pane type. The
 * Favorites pane gets its own menu here; any other answer leaves as a signal with the global
 * position.
 */
#include "player/panes/treelisttabs.h"

#include "player/music/appwindow.h"
#include "player/panes/treetabsframe.h"
#include "player/storage/appsettings.h"
#include "player/storage/stylesheets.h"

#include <QContextMenuEvent>
#include <QMenu>

TreeListTabs::TreeListTabs(QWidget* parent)
    : QListWidget(parent)
{
    AppSettings& settings = AppSettings::instance();
    setStyleSheet(settings.styleSheet(StyleSheetListView, settings.GetStyleTheme()));
}

void TreeListTabs::setTabsFrame(TreeTabsFrame* host)
{
    m_host = host;
}

void TreeListTabs::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    if (paneTypeAtRow(itemAt(event->pos())) == TreeTabsFrame::FavoritesPane)
        showFavoritesMenu(event->globalPos());
    else
        emit signal_contextMenu(event->globalPos());
}

int TreeListTabs::paneTypeAtRow(const QListWidgetItem* row) const
{
    // -1 covers a click on empty space as well as a tabs frame that was not set or is already
    // destroyed, since m_host is a QPointer and turns null by itself.
    if (!row || !m_host)
        return -1;
    return m_host->paneTypeAt(row->data(Qt::UserRole).toInt());
}

// The window may be gone by the time an entry is chosen.
void TreeListTabs::showFavoritesMenu(const QPoint& globalPosition)
{
    QMenu menu(this);
    QAction* importAction = menu.addAction(tr("Import") + QStringLiteral("..."));
    QAction* exportAction = menu.addAction(tr("Export") + QStringLiteral("..."));
    QAction* chosen = menu.exec(globalPosition);
    AppWindow* window = AppWindow::instance();
    if (!chosen || !window)
        return;
    if (chosen == importAction)
        window->slot_importFavorites();
    else if (chosen == exportAction)
        window->slot_exportFavorites();
}
