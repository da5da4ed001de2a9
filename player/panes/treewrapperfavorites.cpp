/*
 * Adds a distinct type to TreeWrapper and no behaviour.
 */
#include "player/panes/treewrapperfavorites.h"

TreeWrapperFavorites::TreeWrapperFavorites(QObject* parent)
    : TreeWrapper(parent)
{
}
