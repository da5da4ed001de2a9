#pragma once

#include "player/storage/searchhistory.h"

#include <QString>

class QAction;
class QMenu;

// Menus of remembered texts: one entry per item with a text, sorted by
// text, each carrying its item's address. GUI thread only.
class SearchHistoryMenu
{
public:
    static void fillMenu(QMenu& menu, const SearchHistoryList& list);
    // Runs the menu at the mouse cursor; empty when closed without a choice.
    static QString popupMenu(const SearchHistoryList& list);
    // The text of the item an entry stands for; empty for other actions.
    static QString textOf(const QAction* action, const SearchHistoryList& list);
};
