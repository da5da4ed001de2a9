/*
 * Gives the base frame its translated title and adds nothing else.
 */
#include "player/panes/treestationframe.h"

TreeStationFrame::TreeStationFrame(QWidget* parent)
    : TreeBaseFrame(parent, true)
{
    setHeaderText(tr("Stations"));
}
