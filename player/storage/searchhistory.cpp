#include "player/storage/searchhistory.h"

#include "player/storage/textdate.h"
#include "qtextlib/json.h"

#include <QVariantMap>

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

QString SearchHistory::toJson(const SearchHistoryList& list, int maxCount)
{
    if (list.isEmpty())
        return QString();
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

// Members come in the order of their names, so SearchItem10 is read
// before SearchItem2.
void SearchHistory::fromJson(const QString& json, SearchHistoryList& list)
{
    if (json.isEmpty())
        return;
    const QVariantList objects = QT_EXT::parseJson(json).toList();
    for (const QVariant& object : objects) {
        const QVariantMap members = object.toMap();
        for (auto member = members.cbegin(); member != members.cend(); ++member) {
            if (!member.key().startsWith(kItemPrefix))
                continue;
            const QVariantMap fields = member.value().toMap();
            auto item = QSharedPointer<SearchHistory>::create();
            item->setSearchType(fields.value(kSearchType).toString());
            item->setText(fields.value(kText).toString());
            item->setDateText(fields.value(kSaved).toString());
            list.append(item);
        }
    }
}
