/*
 * Remembers searches as a list of shared items and turns such a list into one JSON text and back.
 * The static functions work on a list the caller passes in, and the plain pointers they return
 * stay owned by that list's shared pointers. toJson() numbers the items from 1 in its member
 * names, and fromJson() sorts by those numbers to restore the order.
 */
#include "player/storage/searchhistory.h"

#include "player/storage/textdate.h"
#include "qtextlib/json.h"

#include <QVariantMap>

#include <algorithm>
#include <climits>

namespace {

const QString kItemPrefix = QStringLiteral("SearchItem");
const QString kSearchType = QStringLiteral("SearchType");
const QString kText = QStringLiteral("Text");
const QString kSaved = QStringLiteral("Saved");

// The JSON writer gives null for a null text; every member is a string.
QString jsonString(const QString& text)
{
    return text.isNull() ? QString::fromLatin1("") : text;
}

// Number order, so that a list of ten or more comes back as written.
QStringList searchItemNamesInOrder(const QVariantMap& members)
{
    QStringList names;
    for (auto member = members.cbegin(); member != members.cend(); ++member) {
        if (member.key().startsWith(kItemPrefix))
            names.append(member.key());
    }
    // The map hands out its keys in text order, where "SearchItem10" comes before "SearchItem2";
    // comparing 10 with 2 puts them right. A name without a readable number gets 4294967296, one
    // above the largest uint, and so sorts behind the numbered ones.
    const auto numberOf = [](const QString& name) {
        bool ok = false;
        const uint number = name.midRef(kItemPrefix.size()).toUInt(&ok);
        return ok ? qulonglong(number) : qulonglong(UINT_MAX) + 1;
    };
    std::stable_sort(names.begin(), names.end(),
                     [&](const QString& a, const QString& b) { return numberOf(a) < numberOf(b); });
    return names;
}

} // namespace

SearchHistory::SearchHistory(QObject* parent)
    : QObject(parent)
{
}

void SearchHistory::touch()
{
    m_date = QDateTime::currentDateTime();
}

QString SearchHistory::dateText() const
{
    return textDateTime(m_date);
}

void SearchHistory::setDateText(const QString& text)
{
    m_date = dateTimeFromText(text);
}

void SearchHistory::clear()
{
    // Only the link is dropped; the QAction itself is not deleted here.
    m_action = nullptr;
    m_text.clear();
    m_searchType.clear();
}

SearchHistory* SearchHistory::findByText(const SearchHistoryList& list, const QString& text)
{
    for (const auto& item : list) {
        if (item->text() == text)
            return item.data();
    }
    return nullptr;
}

SearchHistory* SearchHistory::findByAction(const SearchHistoryList& list, const QAction* action)
{
    for (const auto& item : list) {
        // An item without an action matches a null argument, so null finds the first such item.
        if (item->action() == action)
            return item.data();
    }
    return nullptr;
}

SearchHistory* SearchHistory::addSearch(SearchHistoryList& list, const QString& text)
{
    auto item = QSharedPointer<SearchHistory>::create();
    item->setText(text);
    list.append(item);
    return item.data();
}

bool SearchHistory::removeItem(SearchHistoryList& list, const SearchHistory* item)
{
    if (!item)
        return false;
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).data() == item) {
            // Drops the list's reference; if it was the last one, the item is destroyed and the
            // caller's pointer dangles.
            list.removeAt(i);
            return true;
        }
    }
    return false;
}

QString SearchHistory::toJson(const SearchHistoryList& list, int maxCount)
{
    if (list.isEmpty())
        return QString();
    // With 3 items, a maxCount of 2 writes 2, 10 writes 3, and 0 or less writes 3.
    const int count = maxCount > 0 ? qMin(maxCount, list.size()) : list.size();
    QVariantMap items;
    for (int i = 0; i < count; ++i) {
        const SearchHistory& item = *list.at(i);
        items.insert(QStringLiteral("%1%2").arg(kItemPrefix).arg(i + 1),
                     QVariantMap{{kSearchType, jsonString(item.searchType())},
                                 {kText, jsonString(item.text())},
                                 {kSaved, jsonString(item.dateText())}});
    }
    return QT_EXT::serializeJson(QVariantList{items});
}

void SearchHistory::fromJson(const QString& json, SearchHistoryList& list)
{
    if (json.isEmpty())
        return;
    const QVariantList objects = QT_EXT::parseJson(json).toList();
    for (const QVariant& object : objects) {
        const QVariantMap members = object.toMap();
        for (const QString& name : searchItemNamesInOrder(members)) {
            // A member that is not an object gives an empty map, and an item with empty text and
            // type is still added.
            const QVariantMap fields = members.value(name).toMap();
            auto item = QSharedPointer<SearchHistory>::create();
            item->setSearchType(fields.value(kSearchType).toString());
            item->setText(fields.value(kText).toString());
            item->setDateText(fields.value(kSaved).toString());
            list.append(item);
        }
    }
}
