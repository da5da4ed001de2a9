#pragma once

#include "player/panes/treestationsframe.h"

class TreeFavorites;

// The list page of the Favorites pane: the favourites list under the
// filter row, the station panel at its right. GUI thread only.
class TreeFavoritesListFrame : public TreeStationsFrame
{
    Q_OBJECT
public:
    explicit TreeFavoritesListFrame(QWidget* parent = nullptr);

    TreeFavorites* favoritesList() const;

protected:
    void onFilter(const QString& text) override;
    void onFilterCleared() override;
};
