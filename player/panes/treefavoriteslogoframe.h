#pragma once

#include "player/panes/treebasefavoritesframe.h"

class TreeFavoritesView;

// The logo page of the Favorites pane: the favourites' logo view under the
// filter row, with a Sort by menu in place of Folders and Group by. GUI
// thread only.
class TreeFavoritesLogoFrame : public TreeBaseFavoritesFrame
{
    Q_OBJECT
public:
    explicit TreeFavoritesLogoFrame(QWidget* parent = nullptr);

    TreeFavoritesView* logoView() const { return m_view; }

protected:
    void onFilter(const QString& text) override;
    void onFilterCleared() override;

private:
    TreeFavoritesView* m_view;
};
