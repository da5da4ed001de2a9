/*
 * Checks the list operations and the JSON form of the search history. Most tests build a small
 * list with items(), pass it to the static functions of SearchHistory and compare the outcome
 * through historyTexts(), so order and duplicates count as well as content. The JSON tests either
 * send a list through toJson() and back through fromJson(), or feed fromJson() hand-written text
 * to reach cases that toJson() is not seen to write. The tests share no list, but the default
 * locale is global to the process, so the test that changes it also resets it.
 */
#include "player/storage/searchhistory.h"
#include "tests/support/testmain.h"

#include <QAction>

namespace {

// Numbers start at 1 to match the SearchItem members of the JSON. Each call creates new objects,
// so two lists with equal texts still hold different pointers.
SearchHistoryList items(int count)
{
    SearchHistoryList list;
    for (int i = 1; i <= count; ++i) {
        auto item = QSharedPointer<SearchHistory>::create();
        item->setText(QStringLiteral("text%1").arg(i));
        list.append(item);
    }
    return list;
}

QStringList historyTexts(const SearchHistoryList& list)
{
    QStringList result;
    for (const auto& item : list)
        result.append(item->text());
    return result;
}

} // namespace

class TestSearchHistory : public QObject
{
    Q_OBJECT
private slots:
    void emptyListAndEmptyText()
    {
        QCOMPARE(SearchHistory::toJson({}, 0), QString());
        SearchHistoryList list = items(1);
        // Neither an empty string nor text that is not JSON may empty a list that already has an
        // item.
        SearchHistory::fromJson(QString(), list);
        SearchHistory::fromJson(QStringLiteral("not json"), list);
        QCOMPARE(list.size(), 1);
    }

    void maximumCountTakesTheFirstItems()
    {
        SearchHistoryList list = items(3);
        list.first()->setSearchType(QStringLiteral("artist:"));
        // With a limit of 2, text3 is dropped from the end. The limit 0 used further down writes
        // all three.
        QCOMPARE(SearchHistory::toJson(list, 2),
                 QStringLiteral("[{\"SearchItem1\":{\"Saved\":\"\",\"SearchType\":\"artist:\",\"Text\":\"text1\"},"
                                "\"SearchItem2\":{\"Saved\":\"\",\"SearchType\":\"\",\"Text\":\"text2\"}}]"));
        SearchHistoryList read;
        SearchHistory::fromJson(SearchHistory::toJson(list, 0), read);
        QCOMPARE(historyTexts(read), (QStringList{"text1", "text2", "text3"}));
        QCOMPARE(read.first()->searchType(), QStringLiteral("artist:"));
    }

    void itemsComeBackInTheOrderOfTheirNumbers()
    {
        SearchHistoryList read;
        // Twelve items reach two-digit numbers: compared as plain text, SearchItem10 would come
        // before SearchItem2.
        SearchHistory::fromJson(SearchHistory::toJson(items(12), 0), read);
        QCOMPARE(historyTexts(read), historyTexts(items(12)));
    }

    void membersWithoutANumberComeLast()
    {
        SearchHistoryList read;
        SearchHistory::fromJson(QStringLiteral("[{\"SearchItem\":{\"Text\":\"bare\"},\"SearchItem10\":{\"Text\":\"ten\"},"
                                               "\"SearchItem9\":{\"Text\":\"nine\"}}]"),
                                read);
        QCOMPARE(historyTexts(read), (QStringList{"nine", "ten", "bare"}));
    }

    void findByTextIsCaseSensitive()
    {
        SearchHistoryList list = items(2);
        QCOMPARE(SearchHistory::findByText(list, QStringLiteral("text2")), list.at(1).data());
        QCOMPARE(SearchHistory::findByText(list, QStringLiteral("Text2")), nullptr);
    }

    void findByActionFindsTheItemOfTheAction()
    {
        SearchHistoryList list = items(2);
        QAction action(nullptr);
        list.at(1)->setAction(&action);
        QCOMPARE(SearchHistory::findByAction(list, &action), list.at(1).data());
        QAction other(nullptr);
        QCOMPARE(SearchHistory::findByAction(list, &other), nullptr);
    }

    void addSearchAppendsDuplicates()
    {
        SearchHistoryList list = items(1);
        SearchHistory* added = SearchHistory::addSearch(list, QStringLiteral("text1"));
        QCOMPARE(historyTexts(list), (QStringList{"text1", "text1"}));
        QCOMPARE(list.last().data(), added);
        QCOMPARE(added->dateText(), QString());
    }

    void removeItemTakesOnlyAnItemOfTheList()
    {
        SearchHistoryList list = items(3);
        QVERIFY(!SearchHistory::removeItem(list, nullptr));
        // This foreign item also reads "text1", like the first of the list, so the refusal shows
        // that items are matched by pointer and not by text.
        SearchHistoryList others = items(1);
        QVERIFY(!SearchHistory::removeItem(list, others.first().data()));
        QCOMPARE(list.size(), 3);
        QVERIFY(SearchHistory::removeItem(list, list.at(1).data()));
        QCOMPARE(historyTexts(list), (QStringList{"text1", "text3"}));
    }

    void clearKeepsTheDate()
    {
        SearchHistoryList list = items(1);
        SearchHistory& item = *list.first();
        QAction action(nullptr);
        item.setAction(&action);
        item.setSearchType(QStringLiteral("sc:"));
        // Gives the item a date first; otherwise the last check could not tell a kept date from
        // one never set.
        item.touch();
        item.clear();
        QCOMPARE(item.text(), QString());
        QCOMPARE(item.searchType(), QString());
        QCOMPARE(item.action(), nullptr);
        QVERIFY(!item.dateText().isEmpty());
    }

    void onlySearchItemMembersBecomeItems()
    {
        SearchHistoryList read;
        // The prefix SearchItem is enough, a number is not required. Members the JSON lacks, here
        // the type and the date, read as empty.
        SearchHistory::fromJson(QStringLiteral("[{\"Other\":{\"Text\":\"no\"},\"SearchItemX\":{\"Text\":\"yes\"}}]"), read);
        QCOMPARE(historyTexts(read), QStringList{"yes"});
        QCOMPARE(read.first()->searchType(), QString());
        QCOMPARE(read.first()->dateText(), QString());
    }

    void datesAreWrittenInEnglish()
    {
        QLocale::setDefault(QLocale(QLocale::French));
        SearchHistoryList list = items(1);
        list.first()->setDateText(QStringLiteral("Tue Jan 2 10:20:30 2024"));
        const QString json = SearchHistory::toJson(list, 0);
        // Reset before the check, because a failing QVERIFY2 returns at once and would leave
        // French as the default for the next tests.
        QLocale::setDefault(QLocale::c());
        QVERIFY2(json.contains(QStringLiteral("Tue Jan 2 10:20:30 2024")), qPrintable(json));
        list.first()->touch();
        QVERIFY(!list.first()->dateText().isEmpty());
    }
};

VELMORA_TEST_MAIN(TestSearchHistory)
#include "test_searchhistory.moc"
