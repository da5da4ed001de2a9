#include "player/dialogs/apptoolbar.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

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

void AppToolBar::dropEvent(QDropEvent* event)
{
    event->ignore();
}
