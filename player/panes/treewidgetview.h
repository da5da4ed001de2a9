#pragma once

#include "player/panes/treebaseframe.h"

// A titled frame in the colour theme around one widget that its owner
// puts in as center widget and names. GUI thread only.
class TreeWidgetView : public TreeBaseFrame
{
    Q_OBJECT
public:
    explicit TreeWidgetView(QWidget* parent = nullptr);
};
