#pragma once

#include "player/panes/treewrapper.h"

// The wrapper of the New Stations pane; its type tells the panes apart.
class TreeWrapperNewStations : public TreeWrapper
{
    Q_OBJECT
public:
    explicit TreeWrapperNewStations(QObject* parent = nullptr);
};
