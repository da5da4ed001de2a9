#pragma once

#include <QDateTime>
#include <QAction>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>

class SearchHistory;
using SearchHistoryList = QList<QSharedPointer<SearchHistory>>;

// One remembered search or address: its text, the kind of search (a prefix
// such as "artist:", empty for a station search) and when it was saved.
// Lists of them are kept in the settings as one JSON text.
class SearchHistory : public QObject
{
public:
    explicit SearchHistory(QObject* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }
    QString searchType() const { return m_searchType; }
    void setSearchType(const QString& type) { m_searchType = type; }
    // The entry of the search history menu that repeats the search; null
    // until the window gives it one.
    QAction* action() const { return m_action; }
    void setAction(QAction* action) { m_action = action; }
    // The date becomes now.
    void touch();
    // Empty for a null date; an unreadable text gives a null date.
    QString dateText() const;
    void setDateText(const QString& text);

    // Empties text, type and action; the date stays.
    void clear();

    // The first item whose text is exactly the text (case-sensitive).
    static SearchHistory* findByText(const SearchHistoryList& list, const QString& text);
    static SearchHistory* findByAction(const SearchHistoryList& list, const QAction* action);
    // Appends a new item without a date, also when the text is there.
    static SearchHistory* addSearch(SearchHistoryList& list, const QString& text);
    // False for null or an item the list does not hold.
    static bool removeItem(SearchHistoryList& list, const SearchHistory* item);

    // The first maxCount items (all with 0); empty for an empty list.
    static QString toJson(const SearchHistoryList& list, int maxCount);
    // Appends the items of the text in the order of their numbers, members
    // without a number last; a text that is not such JSON adds none.
    static void fromJson(const QString& json, SearchHistoryList& list);

private:
    QString m_text;
    QDateTime m_date;
    QString m_searchType;
    QPointer<QAction> m_action;
};
