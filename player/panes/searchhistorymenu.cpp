#include "player/panes/searchhistorymenu.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include <algorithm>

SearchHistoryList SearchHistoryMenu::sortedByText(const SearchHistoryList& list)
{
    SearchHistoryList sorted = list;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return QString::localeAwareCompare(a->text(), b->text()) < 0;
    });
    return sorted;
}

QVariant SearchHistoryMenu::itemData(const SearchHistory* item)
{
    return QVariant::fromValue(quint64(quintptr(item)));
}

SearchHistory* SearchHistoryMenu::itemOfAction(const SearchHistoryList& list, const QAction* action)
{
    const quint64 address = action->data().toULongLong();
    for (const auto& item : list) {
        if (quint64(quintptr(item.data())) == address)
            return item.data();
    }
    return nullptr;
}

void SearchHistoryMenu::fillMenu(QMenu* menu, const SearchHistoryList& list)
{
    for (const auto& item : sortedByText(list)) {
        if (item->text().isEmpty())
            continue;
        QAction* action = menu->addAction(item->text());
        action->setData(itemData(item.data()));
    }
}

QString SearchHistoryMenu::popupMenu(const SearchHistoryList& list)
{
    QMenu menu;
    fillMenu(&menu, list);
    const QAction* chosen = menu.exec(QCursor::pos());
    return chosen ? chosen->text() : QString();
}
