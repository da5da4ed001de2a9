/*
 * Builds the themed frame by applying the style sheet to itself.
 */
#include "player/panes/treewidgetview.h"

#include "player/storage/stylesheets.h"

TreeWidgetView::TreeWidgetView(QWidget* parent)
    : TreeBaseFrame(parent, true)
{
    applyStyleSheet(this);
}
