/*
 * Lays out the navigator and the lists side by side in a horizontal splitter and starts them in
 * that order.
 */
#include "player/panes/treemapframe.h"

#include "player/panes/treequicksearchnavframe.h"
#include "player/panes/treesearchlistview.h"

#include <QSplitter>

namespace {

const int kNavigatorWidth = 100;
const int kListsWidth = 200;

} // namespace

TreeMapFrame::TreeMapFrame(QWidget* parent)
    : TreeBaseFrame(parent, false)
    , m_navigator(new TreeQuickSearchNavFrame(this))
    , m_lists(new TreeSearchListView(this))
{
    createSplitter(QStringLiteral("TreeMapFrameSplitter"), Qt::Horizontal);
    splitter()->addWidget(m_navigator);
    splitter()->addWidget(m_lists);
    // Sizes go by position, so both widgets must be in the splitter first: 100 to the navigator,
    // 200 to the lists.
    setSplitterSizes({kNavigatorWidth, kListsWidth});
}

void TreeMapFrame::initPane()
{
    TreeBaseFrame::initPane();
    if (!m_navigator->isInitialized())
        m_navigator->initPane();
    m_lists->initPane();
}
