/*
 * Passes its parent on and otherwise leaves everything to TreeWrapper.
 */
#include "player/panes/treewrapperrecent.h"

TreeWrapperRecent::TreeWrapperRecent(QObject* parent)
    : TreeWrapper(parent)
{
}
