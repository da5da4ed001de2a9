/*
 * Builds a frame around one StationPanel, which it creates as its child and installs as center
 * widget.
 */
#include "player/panes/treestationpanelframe.h"

#include "player/panes/stationpanel.h"
#include "player/storage/stylesheets.h"

TreeStationPanelFrame::TreeStationPanelFrame(QWidget* parent)
    : TreeBaseFrame(parent, false)
    , m_panel(new StationPanel(this))
{
    setObjectName(QStringLiteral("TreeStationPanelFrame"));
    applyStyleSheet(this);
    setCenterWidget(m_panel);
}
