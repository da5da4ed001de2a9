#pragma once

#include "player/dialogs/apptoolbar.h"

// The main window's own tool bar (mainToolBar of its form).
class ToolBarApp : public AppToolBar
{
    Q_OBJECT
public:
    explicit ToolBarApp(QWidget* parent = nullptr);
};
