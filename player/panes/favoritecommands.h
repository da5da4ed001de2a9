#pragma once

class QObject;
class TreeStations;

// A station list's "add to favourites" and "remove from favourites" go to
// the window's favourites, for as long as `context` lives.
void connectFavoriteCommands(TreeStations* list, QObject* context);
