// Saved tags and filters: lists of remembered texts kept as one JSON text
// under a key each.
#include "player/storage/appsettings.h"

#include "player/storage/searchhistory.h"

namespace {

const QString kFavSearchItemKey = QStringLiteral("FavSearchItem");

} // namespace

void AppSettings::GetSavedSearches(const QString& key, SearchHistoryList& list) const
{
    const QVariant json = readValue(key);
    if (json.isValid())
        SearchHistory::fromJson(json.toString(), list);
}

void AppSettings::SetSavedSearches(const QString& key, const SearchHistoryList& list, int maxCount)
{
    writeValue(key, SearchHistory::toJson(list, maxCount));
}

void AppSettings::GetFavSearchItem(SearchHistoryList& list) const
{
    GetSavedSearches(kFavSearchItemKey, list);
}

void AppSettings::SetFavSearchItem(const SearchHistoryList& list)
{
    SetSavedSearches(kFavSearchItemKey, list, kMaxFavSearchItems);
}
