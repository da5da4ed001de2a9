#pragma once

#include "player/panes/treebaseframe.h"

class TreeQuickSearchNavViewTree;

// The left side of the "Search by" page: the navigator rows. GUI thread
// only.
class TreeQuickSearchNavFrame : public TreeBaseFrame
{
    Q_OBJECT
public:
    explicit TreeQuickSearchNavFrame(QWidget* parent = nullptr);

    // Chooses the first row, the countries.
    void initPane() override;

    TreeQuickSearchNavViewTree* navigator() const { return m_navigator; }

private:
    TreeQuickSearchNavViewTree* m_navigator;
};
