// The Recently Played pane filled from the station history and the
// favourites.
#include "player/mainwindow/saffrel.h"

#include "player/panes/treerecentframe.h"
#include "player/panes/treetabsframe.h"

void Saffrel::updateRecentPane(bool force)
{
    if (auto* frame = qobject_cast<TreeRecentFrame*>(paneOfType(TreeTabsFrame::RecentPane)))
        frame->updateLists(&favoriteStations(), &recentStations(), force);
}
