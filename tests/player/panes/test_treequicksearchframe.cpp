/*
 * Exercises a search pane that puts a search box above a row of tabs and a count line below them.
 * Result lists are addressed by a kind from 0 to 3, while the tabs also hold the map frame, so a
 * kind is not a tab index. The tests switch the shown kind or the map and then read what the box,
 * the tab texts, the count line and the current list make of it. Settings are read through a
 * shared object, so init() resets them before each test, and a test that needs another value sets
 * it before building its pane.
 */
#include "player/panes/searchboxpanel.h"
#include "player/panes/stationsmodel.h"
#include "player/panes/tabwidgetsearch.h"
#include "player/panes/tagslabel.h"
#include "player/panes/treemapframe.h"
#include "player/panes/treequicksearchframe.h"
#include "player/panes/treequicksearchlistframe.h"
#include "player/panes/treesearchboxframe.h"
#include "player/panes/treesearchlistview.h"
#include "player/panes/treestations.h"
#include "player/storage/appsettings.h"
#include "qtextlib/lineeditex.h"
#include "qtextlib/lineeditfilter.h"
#include "tests/player/panes/presetlisttesting.h"
#include "tests/player/panes/recordingwindow.h"
#include "tests/support/testmain.h"

#include <QLabel>

using PresetListTesting::PresetList;

namespace {

// A pane that is set up but not shown, along with the window that records its calls. Members are
// destroyed in reverse order, so the window, declared first, outlives the pane.
struct SearchPaneFixture
{
    SearchPaneFixture()
    {
        pane.setUp(QStringLiteral("Search Results"));
        pane.resize(800, 600);
    }
    RecordingWindow window;
    TreeQuickSearchFrame pane;

    QString count() const { return pane.countLabel()->text(); }
    // Looks the tab up by its widget, because the map frame takes a tab too and kind 0 is
    // therefore not tab 0.
    QString tabTextOf(int kind) const
    {
        return pane.tabWidget()->tabText(pane.tabWidget()->indexOf(pane.resultFrame(kind)));
    }
};

} // namespace

// The Search pane: its tabs per search kind, the count line and the
// search box above them.
class TestTreeQuickSearchFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        PresetListTesting::useOwnProgramFolder();
        qRegisterMetaType<Preset*>();
    }
    void init()
    {
        AppSettings& settings = AppSettings::instance();
        // An empty order and an empty tag list keep one test's tabs and searches from appearing in
        // the next one.
        settings.SetSearchTabsOrder(QString());
        settings.SetSavedSearches(QStringLiteral("SearchTags"), {}, 0);
        settings.SetShowFavoritesStationPanel(true);
    }

    void theSetUpBuildsTheBoxTheTabsAndTheCountLine()
    {
        SearchPaneFixture fixture;
        QCOMPARE(fixture.pane.headerText(), QStringLiteral("Search Results"));
        QCOMPARE(fixture.pane.topWidget(), fixture.pane.searchBox());
        QCOMPARE(fixture.pane.topHeight(), 74);
        QCOMPARE(fixture.pane.centerWidget(), fixture.pane.tabWidget());
        QCOMPARE(fixture.pane.bottomWidget(), fixture.pane.countLabel());
        // Five tabs are the map frame at index 0 and the four result kinds.
        QCOMPARE(fixture.pane.tabWidget()->count(), 5);
        QCOMPARE(fixture.pane.tabWidget()->widget(0), fixture.pane.mapFrame());
        for (int kind = 0; kind < 4; ++kind) {
            QVERIFY(fixture.pane.resultFrame(kind)->stationPanel());
            QCOMPARE(fixture.pane.resultList(kind), fixture.pane.resultFrame(kind)->list());
        }
        // Kind 4 is one past the last; asking for it must give null rather than another kind's
        // list.
        QVERIFY(!fixture.pane.resultList(4));
        QVERIFY(fixture.pane.searchBox()->searchLine());
    }

    void withoutThePanelSettingTheResultsHaveNoPage()
    {
        // Has to be off before the fixture is built, as the fixture sets up the pane in its
        // constructor. init() turns it on again.
        AppSettings::instance().SetShowFavoritesStationPanel(false);
        SearchPaneFixture fixture;
        QVERIFY(!fixture.pane.resultFrame(0)->rightWidget());
    }

    void beforeItsSetUpThePaneHasNoLists()
    {
        // Here setUp() is deliberately not called. The calls below must do nothing instead of
        // reaching for lists that do not exist, and the last line mainly shows that the pane got
        // through them.
        TreeQuickSearchFrame pane;
        QVERIFY(!pane.currentList());
        QVERIFY(!pane.resultList(0));
        pane.setSearchText(0, QStringLiteral("jazz"));
        pane.setListView(1);
        pane.showSearchBox(false);
        QCOMPARE(pane.objectName(), QStringLiteral("TreeQuickSearchFrame"));
    }

    void theCountLineReadsTheCountAndTheFilterText_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        // A single letter and a colon in front of the text are dropped, so "g:rock" reads as
        // "rock". A longer prefix such as "country:" stays, and so does "g:" alone, where nothing
        // would be left to show. Markup must appear as typed, hence the plain text format checked
        // in the test.
        QTest::newRow("search end") << 25 << "" << "25 stations found";
        QTest::newRow("filter") << 4 << "rock" << "4 stations found (rock)";
        QTest::newRow("short prefix") << 3 << "g:rock" << "3 stations found (rock)";
        QTest::newRow("long prefix") << 2 << "country:X" << "2 stations found (country:X)";
        QTest::newRow("two letters") << 1 << "g:" << "1 stations found (g:)";
        QTest::newRow("markup") << 0 << "<b>x" << "0 stations found (<b>x)";
    }
    void theCountLineReadsTheCountAndTheFilterText()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QFETCH(QString, line);
        SearchPaneFixture fixture;
        // The count goes to the kind being shown, so kind 2 is brought to the front before its
        // count is reported.
        fixture.pane.setListView(2);
        fixture.pane.updateSearchCount(2, count, text);
        QCOMPARE(fixture.count(), line);
        QCOMPARE(fixture.pane.countLabel()->textFormat(), Qt::PlainText);
    }

    void eachTabShowsTheCountOfItsKind()
    {
        SearchPaneFixture fixture;
        fixture.pane.setListView(2);
        fixture.pane.updateSearchCount(2, 25, QString());
        // Kind 1 has had no search, so its hint replaces the line; going back to kind 2 must bring
        // its 25 back, which means the counts are remembered by kind.
        fixture.pane.setListView(1);
        QCOMPARE(fixture.count(), QStringLiteral("Pick a country or state on the Search by page"));
        fixture.pane.setListView(2);
        QCOMPARE(fixture.count(), QStringLiteral("25 stations found"));
        // The map has no count of its own and leaves the line as it was.
        fixture.pane.setMapView();
        QCOMPARE(fixture.count(), QStringLiteral("25 stations found"));
        QCOMPARE(fixture.pane.searchBox()->mainWidget(), fixture.pane.mapFrame());
    }

    // An empty result tab once showed nothing at all.
    void aResultTabNoSearchFilledSaysHowToFillIt_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("hint");
        QTest::newRow("stations") << 0 << "Type a station, genre or place in the search box";
        QTest::newRow("country") << 1 << "Pick a country or state on the Search by page";
        QTest::newRow("genre") << 2 << "Pick a genre or tag on the Search by page";
        QTest::newRow("network") << 3 << "Pick a network on the Search by page";
    }
    void aResultTabNoSearchFilledSaysHowToFillIt()
    {
        QFETCH(int, kind);
        QFETCH(QString, hint);
        SearchPaneFixture fixture;
        // Starting from the map makes the next call a real change of tab for each of the four
        // kinds, kind 0 included.
        fixture.pane.setMapView();
        fixture.pane.setListView(kind);
        QCOMPARE(fixture.count(), hint);
    }

    void aFilteredResultListReportsItsCountForTheShownKind()
    {
        SearchPaneFixture fixture;
        PresetList presets;
        presets.add("r1", "Rock One", "Rock");
        presets.add("r2", "Jazz Two", "Jazz");
        TreeStations* genres = fixture.pane.resultList(2);
        genres->setStationList(&presets.stations);
        fixture.pane.setListView(2);
        QCOMPARE(fixture.pane.currentList(), genres);
        // A null character opens the filter without typing anything into it; the text then comes
        // through slot_filterSearch(), as it would from the filter line.
        fixture.pane.resultFrame(2)->slot_startFiltering(QChar());
        fixture.pane.resultFrame(2)->slot_filterSearch(QStringLiteral("rock"));
        // One of the two presets matches "rock". Clearing the filter has to report the full count
        // of 2 and drop the text in brackets.
        QCOMPARE(fixture.count(), QStringLiteral("1 stations found (rock)"));
        fixture.pane.resultFrame(2)->slot_filterClear();
        QCOMPARE(fixture.count(), QStringLiteral("2 stations found"));
    }

    void aTextSearchFillsTheBoxAndItsTagAndNamesItsTab()
    {
        SearchPaneFixture fixture;
        fixture.pane.setSearchText(0, QStringLiteral("jazz"));
        QCOMPARE(fixture.pane.searchBox()->searchLine()->lineEdit()->text(), QStringLiteral("jazz"));
        QCOMPARE(fixture.pane.searchBox()->tagsLabel()->items().size(), 1);
        QCOMPARE(fixture.tabTextOf(0), QStringLiteral("jazz"));
        // A search of kind 2 names its own tab and nothing else: the box and its single tag still
        // hold "jazz" from kind 0, and kind 1 keeps its default title.
        fixture.pane.setSearchText(2, QStringLiteral("rock"));
        QCOMPARE(fixture.tabTextOf(2), QStringLiteral("rock"));
        QCOMPARE(fixture.tabTextOf(1), QStringLiteral("Country Stations"));
        QCOMPARE(fixture.pane.searchBox()->searchLine()->lineEdit()->text(), QStringLiteral("jazz"));
        QCOMPARE(fixture.pane.searchBox()->tagsLabel()->items().size(), 1);
    }

    void theSearchByPageStandsForTheTextResults()
    {
        SearchPaneFixture fixture;
        fixture.pane.setMapView();
        QCOMPARE(fixture.pane.tabWidget()->currentWidget(), fixture.pane.mapFrame());
        // The map page has no station list, so the text results, kind 0, serve as the current list
        // while it is shown.
        QCOMPARE(fixture.pane.currentList(), fixture.pane.resultList(0));
        fixture.pane.setListView(3);
        QCOMPARE(fixture.pane.currentList(), fixture.pane.resultList(3));
        // Although kind 3 is in front, the box still counts the list of kind 0 as its main widget.
        QCOMPARE(fixture.pane.searchBox()->mainWidget(), fixture.pane.resultList(0));
    }

    void theSearchBoxChoosesTheShownWidget()
    {
        SearchPaneFixture fixture;
        fixture.pane.setListView(2);
        // Goes the other way round from the tests above: the box gives the order and the tabs have
        // to follow. Its results are those of kind 0, even though kind 2 was in front before.
        fixture.pane.searchBox()->showMap(false);
        QCOMPARE(fixture.pane.tabWidget()->currentWidget(), fixture.pane.mapFrame());
        fixture.pane.searchBox()->showResults(false);
        QCOMPARE(fixture.pane.tabWidget()->currentWidget(), fixture.pane.resultFrame(0));
    }

    void theSearchBoxFoldsAndUnfolds()
    {
        SearchPaneFixture fixture;
        // Folded, the top area is 16 high, and unfolded 74. The toggles below start from the
        // folded state, so the first one unfolds and the second folds again.
        fixture.pane.showSearchBox(false);
        QCOMPARE(fixture.pane.topHeight(), 16);
        fixture.pane.showSearchBox(true);
        QCOMPARE(fixture.pane.topHeight(), 74);
        fixture.pane.showSearchBox(false);
        fixture.pane.toggleShowSearchBox();
        QCOMPARE(fixture.pane.topHeight(), 74);
        fixture.pane.toggleShowSearchBox();
        QCOMPARE(fixture.pane.topHeight(), 16);
    }

    void aResultRowsFavouriteCommandsReachTheWindow()
    {
        SearchPaneFixture fixture;
        PresetList presets;
        Preset* station = presets.add("s1", "Jazz FM", "Jazz");
        TreeStations* list = fixture.pane.resultList(3);
        // The list is called directly, as a row's command would do; the recording window shows
        // whether the request got through the pane.
        list->addFavorite(station);
        list->removeFavorite(station);
        // filter() keeps the recorded calls whose text contains "Favorites", so other calls made
        // during set-up do not disturb the comparison, while the order of the two is still
        // checked.
        QCOMPARE(fixture.window.calls.filter("Favorites"),
                 (QStringList {"addToFavorites Jazz FM 0", "removeFromFavorites Jazz FM"}));
    }

    // The navigator's first row reaches the lists through the pane.
    void theSetUpShowsTheCountriesPage()
    {
        // Nothing is chosen here: building the fixture alone must leave the first of the four
        // lists in front.
        SearchPaneFixture fixture;
        TreeSearchListView* lists = fixture.pane.mapFrame()->listView();
        QCOMPARE(lists->count(), 4);
        QCOMPARE(lists->currentIndex(), 0);
    }
};

VELMORA_TEST_MAIN(TestTreeQuickSearchFrame)
#include "test_treequicksearchframe.moc"
