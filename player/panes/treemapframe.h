#pragma once

#include "player/panes/treebaseframe.h"

class TreeQuickSearchNavFrame;
class TreeSearchListView;

// The "Search by" page: the navigator beside the lists it chooses, in a
// splitter whose sizes are remembered. GUI thread only.
class TreeMapFrame : public TreeBaseFrame
{
    Q_OBJECT
public:
    explicit TreeMapFrame(QWidget* parent = nullptr);

    // The navigator's set-up, then the lists'; each runs once.
    void initPane() override;

    TreeQuickSearchNavFrame* navigatorFrame() const { return m_navigator; }
    TreeSearchListView* listView() const { return m_lists; }

private:
    TreeQuickSearchNavFrame* m_navigator;
    TreeSearchListView* m_lists;
};
