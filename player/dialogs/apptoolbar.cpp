/*
 * Passes station drops to the window's tool bar handling and offers a menu to show or hide its
 * bars. Both go through WindowToolBars::instance(); without one a drop is ignored and no menu
 * opens.
 */
#include "player/dialogs/apptoolbar.h"

#include "player/music/windowtoolbars.h"
#include "qtextlib/stringhelpers.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHash>
#include <QMenu>
#include <QMimeData>
#include <QPointer>

AppToolBar::AppToolBar(QWidget* parent)
    : QT_EXT::ToolBarBase(parent)
{
    setAcceptDrops(true);
}

void AppToolBar::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(QLatin1String(stationMimeType())))
        event->acceptProposedAction();
}

// A drop goes only to the widget that took the drag, never on to its
// parent: the window, which places station buttons, has it from here.
void AppToolBar::dropEvent(QDropEvent* event)
{
    WindowToolBars* windowBars = WindowToolBars::instance();
    QWidget* target = window();
    // A bar that is its own window, as when floating, has no ancestor to map the position to.
    if (!windowBars || target == this) {
        event->ignore();
        return;
    }
    // The position is moved to window coordinates: (10, 5) on a bar at (0, 30) becomes (10, 35).
    QDropEvent forwarded(QPointF(mapTo(target, event->pos())), event->possibleActions(), event->mimeData(),
                         event->mouseButtons(), event->keyboardModifiers());
    // Accepting the copy would not reach the real event, so the return value decides that one's
    // answer.
    if (windowBars->takeDrop(&forwarded))
        event->acceptProposedAction();
    else
        event->ignore();
}

void AppToolBar::showContextMenu(const QPoint& globalPos)
{
    WindowToolBars* window = WindowToolBars::instance();
    if (!window)
        return;
    QList<QToolBar*> toolBars;
    window->getToolBars(toolBars);
    QMenu menu(this);
    QHash<const QAction*, QPointer<QToolBar>> barOfEntry;
    for (QToolBar* toolBar : qAsConst(toolBars)) {
        QAction* entry = menu.addAction(toolBar->windowTitle());
        entry->setCheckable(true);
        entry->setChecked(toolBar->isVisible());
        // Keyed by the entry, not the title, so bars with equal titles stay apart.
        barOfEntry.insert(entry, toolBar);
    }
    menu.addSeparator();
    QAction* configure = menu.addAction(QT_EXT::withEllipsis(tr("Configure toolbars")));
    const QAction* chosen = menu.exec(globalPos);
    if (!chosen)
        return;
    if (chosen == configure) {
        window->showToolBarDialog(this);
        return;
    }
    // The bar may have gone while the menu was open.
    if (QToolBar* toolBar = barOfEntry.value(chosen))
        toolBar->setVisible(toolBar->isHidden());
}
