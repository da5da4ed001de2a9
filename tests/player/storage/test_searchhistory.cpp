#include "player/storage/searchhistory.h"
#include "tests/support/testmain.h"

namespace {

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
        SearchHistory::fromJson(QString(), list);
        SearchHistory::fromJson(QStringLiteral("not json"), list);
        QCOMPARE(list.size(), 1);
    }

    void maximumCountTakesTheFirstItems()
    {
        SearchHistoryList list = items(3);
        list.first()->setSearchType(QStringLiteral("artist:"));
        QCOMPARE(SearchHistory::toJson(list, 2),
                 QStringLiteral("[{\"SearchItem1\":{\"Saved\":\"\",\"SearchType\":\"artist:\",\"Text\":\"text1\"},"
                                "\"SearchItem2\":{\"Saved\":\"\",\"SearchType\":\"\",\"Text\":\"text2\"}}]"));
        SearchHistoryList read;
        SearchHistory::fromJson(SearchHistory::toJson(list, 0), read);
        QCOMPARE(historyTexts(read), (QStringList{"text1", "text2", "text3"}));
        QCOMPARE(read.first()->searchType(), QStringLiteral("artist:"));
    }

    void itemsComeBackInTheOrderOfTheirNames()
    {
        SearchHistoryList read;
        SearchHistory::fromJson(SearchHistory::toJson(items(12), 0), read);
        QCOMPARE(historyTexts(read).mid(0, 5), (QStringList{"text1", "text10", "text11", "text12", "text2"}));
    }

    void onlySearchItemMembersBecomeItems()
    {
        SearchHistoryList read;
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
        QLocale::setDefault(QLocale::c());
        QVERIFY2(json.contains(QStringLiteral("Tue Jan 2 10:20:30 2024")), qPrintable(json));
        list.first()->touch();
        QVERIFY(!list.first()->dateText().isEmpty());
    }
};

VELMORA_TEST_MAIN(TestSearchHistory)
#include "test_searchhistory.moc"
