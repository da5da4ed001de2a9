#pragma once

#include "player/panes/treebaseframe.h"

// The titled frame of the station panes ("Stations"); its subclass sets the
// station list as center widget. GUI thread only.
class TreeStationFrame : public TreeBaseFrame
{
    Q_OBJECT
public:
    explicit TreeStationFrame(QWidget* parent = nullptr);
};
