/*
 * Checks how a search history becomes a menu: empty texts are left out, the rest is sorted by
 * locale, and the popup returns the chosen text or an empty one when dismissed. The popup blocks
 * while it is open, so a helper runs the call and makes the choice.
 */
#include "player/panes/searchhistorymenu.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"

#include <QAction>
#include <QMenu>

namespace {

// Entries keep the order they were added in, and an empty text gets an entry too.
SearchHistoryList historyMenuItems(const QStringList& texts)
{
    SearchHistoryList list;
    for (const QString& text : texts)
        SearchHistory::addSearch(list, text);
    return list;
}

} // namespace

class TestSearchHistoryMenu : public QObject
{
    Q_OBJECT
private slots:
    // The texts sort as an English reader expects, not by code point.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void theMenuSkipsEmptyTextsAndSortsByLocale()
    {
        const SearchHistoryList list = historyMenuItems({"b", "", "a", "C"});
        QMenu menu;
        SearchHistoryMenu::fillMenu(&menu, list);
        QStringList texts;
        for (const QAction* action : menu.actions())
            texts.append(action->text());
        // By code point "C" would come first, since capitals precede small letters.
        QCOMPARE(texts, (QStringList{"a", "b", "C"}));
        const QAction* first = menu.actions().first();
        // The action carries the address of its history entry. "a" is at index 2 because the empty
        // text still takes index 1.
        QCOMPARE(first->data().toULongLong(), quint64(quintptr(list.at(2).data())));
    }

    void thePopupAnswersTheChosenText()
    {
        const SearchHistoryList list = historyMenuItems({"rock", "jazz"});
        TestSupport::PopupMenuHelper helper;
        QString chosen;
        QVERIFY(helper.run([&] { chosen = SearchHistoryMenu::popupMenu(list); }, QStringLiteral("rock")));
        QCOMPARE(helper.texts(), (QStringList{"jazz", "rock"}));
        QCOMPARE(chosen, QStringLiteral("rock"));
    }

    void aDismissedPopupAnswersNothing()
    {
        const SearchHistoryList list = historyMenuItems({"rock"});
        TestSupport::PopupMenuHelper helper;
        // Starts with a text, so that an empty result must come from the popup.
        QString chosen = QStringLiteral("unchanged");
        QVERIFY(helper.run([&] { chosen = SearchHistoryMenu::popupMenu(list); }));
        QCOMPARE(chosen, QString());
    }
};

VELMORA_TEST_MAIN(TestSearchHistoryMenu)
#include "test_searchhistorymenu.moc"
