#pragma once

#include "player/panes/treebaseframe.h"

class StationPanel;

// The frame of the station page that the station panes show beside their
// lists. GUI thread only.
class TreeStationPanelFrame : public TreeBaseFrame
{
    Q_OBJECT
public:
    explicit TreeStationPanelFrame(QWidget* parent = nullptr);

    // Its first width beside a list: room for the logo, the links and the
    // stream addresses at the interface font.
    static constexpr int kPageWidth = 220;

    StationPanel* stationPanel() const { return m_panel; }

private:
    StationPanel* m_panel;
};
