/*
 * Tests the station data behind TreeStationView without loading a page: sorting, filtering, menus
 * of filter values, and adding, updating or removing stations. Stations enter through
 * appendStation; a filter narrows the current list while the full list stays as it was. Sort
 * column and order come from AppSettings under the view's object name, so tests that need a
 * certain sort store it before naming the view. Columns, orders and filters are passed as plain
 * numbers, and the data row names tell what each one selects.
 */
#include "player/panes/treestationview.h"
#include "player/storage/appsettings.h"
#include "tests/player/panes/stationviewtesting.h"
#include "tests/support/dialoganswers.h"
#include "tests/support/testmain.h"

#include <QLineEdit>
#include <QMenu>

using namespace StationViewTesting;

namespace {

// Countries, genres and bitrates to filter by.
void fillFilterStations(TreeStationView& view)
{
    // The German words are spread over different fields: s1 has Germany as its country, s2 in its
    // name, s3 has German in its genre, and s5 has a longer country that begins with Germany.
    // Exact and partial matching therefore give different results. The bitrates 48, 64, 128, 192
    // and 320 do the same for the bitrate levels.
    view.appendStation(station("s1", "Radio Berlin", "Germany", "Pop", 128));
    view.appendStation(station("s2", "Germany Hits", "Austria", "Rock", 48));
    view.appendStation(station("s3", "Wien FM", "Austria", "German Schlager", 192));
    view.appendStation(station("s4", "Paris Jazz", "France", "Jazz", 64));
    view.appendStation(station("s5", "Ost Welle", "Germany East", "News", 320));
}

// A view whose sort comes from the settings under its name.
void setSort(TreeStationView& view, int column, int order)
{
    // Column and order are part of the name, so each combination has its own entry and a data row
    // cannot pick up the sort of another.
    const QString name = QStringLiteral("TreeStationView_%1_%2").arg(column).arg(order);
    // Stored before the view gets its name, so the entry exists by the time the view can look it
    // up.
    AppSettings::instance().SetStationSortInfo(name, column, order);
    view.setObjectName(name);
}

} // namespace

// The station data of the HTML list: stored sort, sort keys, filters.
class TestTreeStationView : public QObject
{
    Q_OBJECT
private slots:
    // Nothing is stored under this name, so the view has to fall back to column 2 in order 1.
    void withNothingStoredTheListSortsByNameAscending()
    {
        TreeStationView view;
        view.setObjectName(QStringLiteral("TreeStationView_unsorted"));
        QCOMPARE(view.sortColumn(), 2);
        QCOMPARE(view.sortOrder(), 1);
    }

    void theSortStoredUnderTheViewsNameComesBack()
    {
        AppSettings::instance().SetStationSortInfo(QStringLiteral("TreeStationView_4"), 3, 2);
        TreeStationView view;
        view.setObjectName(QStringLiteral("TreeStationView_4"));
        QCOMPARE(view.sortColumn(), 3);
        QCOMPARE(view.sortOrder(), 2);
        // Gathers all the checked sort actions, not just the first, so that a second one left
        // checked would be noticed. The action's data holds its column number.
        const QList<QAction*> checked = [&view] {
            QList<QAction*> list;
            for (QAction* action : view.sortActions())
                if (action->isChecked())
                    list << action;
            return list;
        }();
        QCOMPARE(checked.size(), 1);
        QCOMPARE(checked.first()->data().toInt(), 3);
    }

    // Both directions expect the same result, because play counts run from high to low whatever
    // the order says. A and b tie at 12 and go by name, and c follows with 3. The stations are
    // added as c, A, b, so an unsorted list would fail.
    void playCountsSortHighestFirstAndEqualCountsByName_data()
    {
        QTest::addColumn<int>("order");
        QTest::newRow("ascending") << 1;
        QTest::newRow("descending") << 2;
    }
    void playCountsSortHighestFirstAndEqualCountsByName()
    {
        QFETCH(int, order);
        TreeStationView view;
        setSort(view, 9, order);
        const QList<QPair<QString, int>> rows = {{"c", 3}, {"A", 12}, {"b", 12}};
        for (const auto& row : rows) {
            Preset::PresetPtr preset = station(row.first, row.first);
            preset->setPlayCount(row.second);
            view.appendStation(preset);
        }
        view.sortStations();
        QCOMPARE(names(view.currentList()), (QStringList{"A", "b", "c"}));
    }

    // Each expected list follows from the stations of fillFilterStations. For genre down the keys
    // read Rock, Pop, News, Jazz, German Schlager, which gives Germany Hits first and Wien FM
    // last.
    void keysSortInBothOrders_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("name") << 2 << 1 << QStringList{"Germany Hits", "Ost Welle", "Paris Jazz", "Radio Berlin", "Wien FM"};
        QTest::newRow("name down") << 2 << 2
                                   << QStringList{"Wien FM", "Radio Berlin", "Paris Jazz", "Ost Welle", "Germany Hits"};
        // Bitrates have to compare as numbers: 48, 64, 128, 192, 320. Compared as text, 128 would
        // come first and 64 last.
        QTest::newRow("bitrate") << 5 << 1 << QStringList{"Germany Hits", "Paris Jazz", "Radio Berlin", "Wien FM", "Ost Welle"};
        QTest::newRow("genre down") << 4 << 2
                                    << QStringList{"Germany Hits", "Radio Berlin", "Ost Welle", "Paris Jazz", "Wien FM"};
    }
    void keysSortInBothOrders()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QStringList, expected);
        TreeStationView view;
        setSort(view, column, order);
        fillFilterStations(view);
        view.sortStations();
        QCOMPARE(names(view.currentList()), expected);
    }

    void filtersKeepTheMatchingStations_data()
    {
        QTest::addColumn<int>("filterId");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("kept");
        // Only s1 is kept. Germany East contains the value but is not equal to it, and s2 has the
        // word only in its name.
        QTest::newRow("country is exact") << 2 << "Germany" << QStringList{"s1"};
        // Finds the text in name, country or genre regardless of case; only s4 has it in none of
        // them.
        QTest::newRow("any field contains") << 8 << "germ" << QStringList{"s1", "s2", "s3", "s5"};
        // Medium takes in 64 and 128, and High holds 192 and 320. The station with 48 is in
        // neither list.
        QTest::newRow("medium bitrate") << 6 << "Medium" << QStringList{"s1", "s4"};
        QTest::newRow("high bitrate") << 6 << "High" << QStringList{"s3", "s5"};
        QTest::newRow("genre contains") << 4 << "jazz" << QStringList{"s4"};
        QTest::newRow("nothing matches") << 2 << "Spain" << QStringList{};
    }
    void filtersKeepTheMatchingStations()
    {
        QFETCH(int, filterId);
        QFETCH(QString, value);
        QFETCH(QStringList, kept);
        TreeStationView view;
        // Adds the values of the three bitrate levels, which the rows for filter 6 then apply by
        // their names, such as Medium.
        for (int level = 0; level < 3; ++level)
            view.addBitrateFilter(level);
        fillFilterStations(view);
        // Success does not depend on a match: the row for Spain also expects true and an active
        // filter, with an empty current list.
        QVERIFY(view.applyFilter(value, filterId));
        QVERIFY(view.isFilterActive());
        QStringList ids;
        for (const Preset::PresetPtr& preset : view.currentList())
            ids << preset->stationId();
        // Stations are kept in the order in which they were appended, so the ids can be compared
        // as a list.
        QCOMPARE(ids, kept);
        QCOMPARE(view.allStations().size(), 5);
    }

    // For filter 1 the text to search comes from a dialog, not from the value passed in. Rejecting
    // it makes applyFilter return false and leaves the view unfiltered.
    void theNameFilterAsksForItsText()
    {
        TreeStationView view;
        fillFilterStations(view);
        TestSupport::DialogAnswers answers;
        answers.reject();
        QVERIFY(!view.applyFilter("Name...", 1));
        QVERIFY(!view.isFilterActive());
        // The answer is arranged beforehand because the dialog opens and closes inside
        // applyFilter. The typed text is lower case and still has to find Paris Jazz.
        answers.acceptAfter([](QDialog* dialog) { dialog->findChild<QLineEdit*>("leText")->setText("paris"); });
        QVERIFY(view.applyFilter("Name...", 1));
        QCOMPARE(names(view.currentList()), QStringList{"Paris Jazz"});
        QCOMPARE(answers.seen(), (QStringList{"FilterByTextDlg", "FilterByTextDlg"}));
    }

    // Entries come in alphabetical order, so High is first although its level is added last. An
    // active filter appends a separator and the clearing entry, even when the filter is of another
    // type than the menu: here the country is filtered and the bitrate menu opened.
    void aFilterMenuOffersItsValuesWithCountsAndClearsWhileFiltered_data()
    {
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("all stations") << false << QStringList{"High Bitrate", "Low Bitrate (2)", "Medium Bitrate"};
        QTest::newRow("filtered") << true
                                  << QStringList{"High Bitrate", "Low Bitrate (2)", "Medium Bitrate", "", "Clear All Filters"};
    }
    void aFilterMenuOffersItsValuesWithCountsAndClearsWhileFiltered()
    {
        QFETCH(bool, filtered);
        QFETCH(QStringList, texts);
        TreeStationView view;
        for (int level = 0; level < 3; ++level)
            view.addBitrateFilter(level);
        // The figure in the menu is this stored count, not a tally of the list: only one of the
        // stations appended next has a low bitrate, yet the entry reads (2).
        view.filterValues(6).value("Low")->count = 2;
        fillFilterStations(view);
        if (filtered)
            QVERIFY(view.applyFilter("Austria", 2));
        QMenu menu;
        view.fillFilterMenu(6, &menu);
        QStringList shown;
        for (const QAction* action : menu.actions())
            shown << action->text();
        // A separator is an action with empty text, which accounts for the empty string in the
        // expected list.
        QCOMPARE(shown, texts);
        QCOMPARE(TreeStationView::filterTypeOf(menu.actions().first()), 6);
        QCOMPARE(TreeStationView::filterRecordOf(menu.actions().first())->value, QString("High"));
        // The clearing action carries no filter record, which tells it apart from the entries that
        // stand for a value.
        QVERIFY(!TreeStationView::filterRecordOf(view.clearAllFiltersAction()));
    }

    // Austria leaves s2 with 48 and s3 with 192, and High then keeps s3 alone. Had the second
    // filter started from the full list, Ost Welle with 320 would be there too.
    void aSecondFilterNarrowsTheFirst()
    {
        TreeStationView view;
        view.addBitrateFilter(2);
        fillFilterStations(view);
        QVERIFY(view.applyFilter("Austria", 2));
        QCOMPARE(view.stationCount(), 2);
        QVERIFY(view.applyFilter("High", 6));
        QCOMPARE(names(view.currentList()), QStringList{"Wien FM"});
    }

    // Removing takes the station out of the full list and the id lookup at once, but the filtered
    // list is left as it is. Only clearing the filter rebuilds the shown list from the remaining
    // four.
    void aRemovedStationStaysShownUntilTheFilterIsCleared()
    {
        TreeStationView view;
        fillFilterStations(view);
        QVERIFY(view.applyFilter("Austria", 2));
        view.removeStation("s2", false);
        QVERIFY(!view.containsStation("s2"));
        QCOMPARE(view.allStations().size(), 4);
        QCOMPARE(names(view.currentList()), (QStringList{"Germany Hits", "Wien FM"}));
        view.clearFilters(false);
        QVERIFY(!names(view.currentList()).contains("Germany Hits"));
    }

    void clearingTheStationsReportsBothSignals()
    {
        TreeStationView view;
        fillFilterStations(view);
        QVERIFY(view.applyFilter("Austria", 2));
        // Both spies are attached after the filter is applied, so they count only what
        // clearStations itself emits.
        QSignalSpy removed(&view, &TreeStationView::signal_RemoveAll);
        QSignalSpy cleared(&view, &TreeStationView::signal_filterCleared);
        view.clearStations();
        QCOMPARE(removed.count(), 1);
        QCOMPARE(cleared.count(), 1);
        QCOMPARE(cleared.first().first().toBool(), false);
        QCOMPARE(view.stationCount(), 0);
        QVERIFY(!view.containsStation("s1"));
    }

    // The id decides. For s1 the record already listed takes the new values, as the id map shows;
    // s9 is unknown, so it is appended and five stations become six.
    void updatingAStationOverwritesTheListedRecordOrAppendsACopy()
    {
        TreeStationView view;
        fillFilterStations(view);
        Preset changed = *station("s1", "Radio Berlin 2", "Germany");
        view.updateStation(changed, false);
        QCOMPARE(view.idMap().value("s1")->stationName(), QString("Radio Berlin 2"));
        view.updateStation(*station("s9", "New One"), false);
        QCOMPARE(view.allStations().size(), 6);
        QVERIFY(view.containsStation("s9"));
    }

    // The station is looked up by the id at the end of the link, and an id that is not listed
    // gives a null pointer.
    void theStationOfACommandLinkIsFoundById()
    {
        TreeStationView view;
        fillFilterStations(view);
        QCOMPARE(view.stationForUrl(WebBrowserPage::commandLink("cmd6", "s3"))->stationName(), QString("Wien FM"));
        QVERIFY(!view.stationForUrl(WebBrowserPage::commandLink("cmd6", "none")));
    }
};

VELMORA_TEST_MAIN(TestTreeStationView)
#include "test_treestationview.moc"
