/*
 * Puts a TreeFavorites into the general stations page and passes the filter row's text on to it.
 */
#include "player/panes/treefavoriteslistframe.h"

#include "player/panes/treefavorites.h"

TreeFavoritesListFrame::TreeFavoritesListFrame(QWidget* parent)
    : TreeStationsFrame(parent, new TreeFavorites, QStringLiteral("TreeFavoritesListFrame"))
{
    setObjectName(QStringLiteral("TreeFavoritesListFrame"));
}

TreeFavorites* TreeFavoritesListFrame::favoritesList() const
{
    // The cast holds because the constructor hands the base class a TreeFavorites as its list.
    return static_cast<TreeFavorites*>(stationList());
}

void TreeFavoritesListFrame::onFilter(const QString& text)
{
    favoritesList()->filter(text);
}

void TreeFavoritesListFrame::onFilterCleared()
{
    favoritesList()->clearFilter();
    // The focus moves to the list so that the user can go on there with the keyboard.
    favoritesList()->setFocus();
}
