/*
 * Shows remembered texts as a menu and finds the chosen one again. fillMenu puts each item's
 * address into its action, and textOf searches the list for that address, so both must be given
 * lists that share the same items.
 */
#include "player/panes/searchhistorymenu.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include <algorithm>

void SearchHistoryMenu::fillMenu(QMenu& menu, const SearchHistoryList& list)
{
    // Sorting a copy leaves the caller's order alone, and the copied pointers still lead to the
    // same items. Texts that compare equal keep their order.
    SearchHistoryList sorted = list;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QSharedPointer<SearchHistory>& a, const QSharedPointer<SearchHistory>& b) {
                         return QString::localeAwareCompare(a->text(), b->text()) < 0;
                     });
    for (const QSharedPointer<SearchHistory>& item : qAsConst(sorted)) {
        if (item->text().isEmpty())
            continue;
        QAction* action = menu.addAction(item->text());
        action->setData(QVariant::fromValue(quint64(quintptr(item.data()))));
    }
}

QString SearchHistoryMenu::popupMenu(const SearchHistoryList& list)
{
    QMenu menu;
    fillMenu(menu, list);
    return textOf(menu.exec(QCursor::pos()), list);
}

// The item's own text, not the action's: a style may add "&" to it.
QString SearchHistoryMenu::textOf(const QAction* action, const SearchHistoryList& list)
{
    if (!action || !action->data().isValid())
        return QString();
    const quintptr address = quintptr(action->data().toULongLong());
    // The address is only compared, never followed: an item that has left the list gives an empty
    // text.
    for (const QSharedPointer<SearchHistory>& item : list) {
        if (quintptr(item.data()) == address)
            return item->text();
    }
    return QString();
}
