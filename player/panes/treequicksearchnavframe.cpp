/*
 * Shows the navigator as the centre widget and selects its first row after the base class has done
 * its own initPane.
 */
#include "player/panes/treequicksearchnavframe.h"

#include "player/panes/treequicksearchnavviewtree.h"

TreeQuickSearchNavFrame::TreeQuickSearchNavFrame(QWidget* parent)
    : TreeBaseFrame(parent, false)
    , m_navigator(new TreeQuickSearchNavViewTree(this))
{
    setCenterWidget(m_navigator);
}

void TreeQuickSearchNavFrame::initPane()
{
    TreeBaseFrame::initPane();
    m_navigator->selectFirst();
}
