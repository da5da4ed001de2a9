/*
 * Puts the pane list under a "Library" header of fixed height, using the base frame's header and
 * centre slots.
 */
#include "player/panes/treelisttabsframe.h"

#include "player/panes/treelisttabs.h"

namespace {
const int kPaneListHeaderHeight = 24;
}

TreeListTabsFrame::TreeListTabsFrame(QWidget* parent)
    : TreeBaseFrame(parent, true)
    , m_list(new TreeListTabs(this))
{
    setHeaderText(tr("Library"));
    setHeaderHeight(kPaneListHeaderHeight);
    setCenterWidget(m_list);
}
