// What the HTML station views ask of the window beyond the station
// commands, and their station links dropped on tool bars.
#include "player/mainwindow/saffrel.h"

#include "player/panes/treestationview.h"

#include <QDropEvent>
#include <QMimeData>
#include <QToolBar>

const QObject* Saffrel::dropSource(const QDropEvent* event) const
{
    return event->source();
}

bool Saffrel::dropViewLinkOnToolBar(QDropEvent* event)
{
    const auto* view = qobject_cast<const TreeStationView*>(dropSource(event));
    if (!view || !event->mimeData()->hasUrls())
        return false;
    QToolBar* toolBar = stationDropToolBar(event);
    if (!toolBar)
        return false;
    const Preset::PresetPtr station = view->presetForLink(event->mimeData()->urls().constFirst().toString());
    if (!station)
        return false;
    emit signal_toolbarStationDropped(toolBar, *station);
    return true;
}
