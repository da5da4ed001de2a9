#pragma once

#include "player/panes/treewrapper.h"

// The wrapper of the favourites list and the favourites page; its type tells the panes apart.
class TreeWrapperFavorites : public TreeWrapper
{
    Q_OBJECT
public:
    explicit TreeWrapperFavorites(QObject* parent = nullptr);
};
