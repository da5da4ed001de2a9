/*
 * Behaves exactly as TreeWrapper; only the type differs.
 */
#include "player/panes/treewrappernewstations.h"

TreeWrapperNewStations::TreeWrapperNewStations(QObject* parent)
    : TreeWrapper(parent)
{
}
