#pragma once

#include "player/storage/searchhistory.h"

class QAction;
class QMenu;
class QVariant;

// Menus over a list of remembered searches: one entry per item with a
// text, in locale-aware order of the texts; each action's data is the
// item's address. GUI thread only.
class SearchHistoryMenu
{
public:
    // A copy in locale-aware order of the texts.
    static SearchHistoryList sortedByText(const SearchHistoryList& list);
    // An action's data naming the item, and the item an action names.
    static QVariant itemData(const SearchHistory* item);
    static SearchHistory* itemOfAction(const SearchHistoryList& list, const QAction* action);
    static void fillMenu(QMenu* menu, const SearchHistoryList& list);
    // Runs a menu at the mouse cursor; the chosen item's text, empty when
    // the menu is closed without a choice.
    static QString popupMenu(const SearchHistoryList& list);
};
