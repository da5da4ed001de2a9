/*
 * Passes the parent on to AppToolBar and adds no behaviour here.
 */
#include "player/dialogs/toolbarapp.h"

ToolBarApp::ToolBarApp(QWidget* parent)
    : AppToolBar(parent)
{
}
