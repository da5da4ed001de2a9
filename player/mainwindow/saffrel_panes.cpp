// The main window's station panes as other parts of the program see them.

#include "player/mainwindow/saffrel.h"

// The station panes and their host are not built yet, so no station pane
// is current and the list stays as it is.
void Saffrel::currentPaneStations(QList<Preset::PresetPtr>& stations)
{
    Q_UNUSED(stations)
}
