#pragma once

#include "player/panes/treewrapper.h"

// The wrapper of the Recently Played pane; its type tells the panes apart.
class TreeWrapperRecent : public TreeWrapper
{
    Q_OBJECT
public:
    explicit TreeWrapperRecent(QObject* parent = nullptr);
};
