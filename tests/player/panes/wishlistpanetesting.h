#pragma once

#include "player/mainwindow/saffrel.h"
#include "player/panes/treetabsframe.h"
#include "player/panes/treewishlistaudioframe.h"
#include "player/panes/treewishlistframe.h"
#include "player/panes/treewishlistview.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/panes/wishlisttesting.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/waitfor.h"

// The Bookmarks pane inside the window, as the pane tests drive it.
namespace WishListPaneTesting {

// Registers the window, opens its panes and makes the Bookmarks pane
// current, as a click on its tab does; the pane is there once the window's
// read of the bookmarks, on a worker, has filled it. The window clears its
// registration as it goes.
inline TreeWishListFrame* showWishListPane(Saffrel& window)
{
    setMainWindow(&window);
    WindowTesting::openPanes(window);
    window.slot_treeTabsFrameSelectionChanged(TreeTabsFrame::BookmarksPane, false);
    auto* pane = qobject_cast<TreeWishListFrame*>(window.bookmarksPane());
    TestSupport::waitFor([pane] { return pane && pane->isLoaded(); }, 10000);
    return pane;
}

// Makes the row current and right-clicks it (or below the rows for -1),
// then answers the menu.
inline bool openRowMenu(TestSupport::PopupMenuHelper& menu, TreeWishListAudioFrame* page, int row,
                        const QString& choose)
{
    TreeWishListView* list = page->listView();
    QPoint position = WishListTesting::belowTheRows(*list);
    if (row >= 0) {
        const QModelIndex index = list->model()->index(row, 0);
        list->setCurrentIndex(index);
        position = list->visualRect(index).center();
    }
    return menu.run([&] { WishListTesting::requestContextMenu(*list, position); }, choose);
}

} // namespace WishListPaneTesting
