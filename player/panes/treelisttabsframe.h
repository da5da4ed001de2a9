#pragma once

#include "player/panes/treebaseframe.h"

class TreeListTabs;

// The titled column of the pane list.
class TreeListTabsFrame : public TreeBaseFrame
{
    Q_OBJECT
public:
    explicit TreeListTabsFrame(QWidget* parent = nullptr);

    TreeListTabs* tabList() const { return m_list; }

private:
    TreeListTabs* m_list = nullptr;
};
