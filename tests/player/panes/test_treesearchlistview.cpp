/*
 * Tests the lists for browsing stations by country, genre, tag and network, and the frame that
 * sets them beside a navigator. An activated entry goes from its list through TreeSearchListView
 * to the main window, where a RecordingWindow notes the search as text; signal_searchStarted tells
 * that one began. Countries with states ask through a popup menu first. The last two tests turn to
 * TreeMapFrame, its one-time filling and its splitter widths.
 */
#include "player/dialogs/browserowkind.h"
#include "player/panes/listcountries.h"
#include "player/panes/listgenres.h"
#include "player/panes/listnetworks.h"
#include "player/panes/listtags.h"
#include "player/panes/treecountriesframe.h"
#include "player/panes/treemapframe.h"
#include "player/panes/treequicksearchnavframe.h"
#include "player/panes/treequicksearchnavviewtree.h"
#include "player/panes/treesearchlistview.h"
#include "player/storage/appsettings.h"
#include "player/storage/countryapp.h"
#include "tests/player/panes/browselisttest.h"
#include "tests/player/panes/recordingwindow.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"

#include <QSignalSpy>
#include <QSplitter>

using TestSupport::PopupMenuHelper;

namespace {

// Looks a country up by the name of its data, not by the text of its row. Rows for which
// countryAt() gives null are passed over, and an unknown name gives null.
QListWidgetItem* searchListCountryItem(ListCountries& list, const QString& name)
{
    for (int row = 0; row < list.count(); ++row) {
        const NS_COUNTRIES::CountryApp* country = list.countryAt(row);
        if (country && country->GetName() == name)
            return list.item(row);
    }
    return nullptr;
}

} // namespace

// The tests call the view's slot or emit the lists' own signals, so no real mouse input is needed
// to start a search.
class TestTreeSearchListView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The genre list loads from the directory.
        QVERIFY(BrowseListTest::startDirectory(m_server));
        // The weather page stays out: no lookups leave the machine.
        AppSettings::instance().SetShowWeather(false);
    }

    void aCountryWithoutStatesSearchesTheCountry()
    {
        RecordingWindow window;
        TreeSearchListView view;
        view.showPage(TreeSearchListView::CountriesPage);
        QSignalSpy started(&view, &TreeSearchListView::signal_searchStarted);
        ListCountries* list = view.countriesFrame()->countryList();
        view.slot_countryItemActivated(searchListCountryItem(*list, "France"));
        QCOMPARE(window.calls, QStringList{"searchCountry France 0"});
        QCOMPARE(started.size(), 1);
        // Nothing here selected France beforehand, so activating the entry also makes it the
        // current country.
        QCOMPARE(list->currentCountry()->GetName(), QStringLiteral("France"));
    }

    void aCountryWithStatesOffersThemInAMenu_data()
    {
        QTest::addColumn<QString>("choose");
        QTest::addColumn<QStringList>("calls");
        // The choice decides the call. National Stations sends country and state together, a state
        // such as Quebec goes by its name alone, and All Stations searches Canada like a country
        // without states.
        QTest::newRow("national stations")
            << "National Stations" << QStringList{"searchCountryState country:Canada|state:National Stations 0"};
        QTest::newRow("a state") << "Quebec" << QStringList{"searchCountryState Quebec 0"};
        QTest::newRow("all stations") << "All Stations" << QStringList{"searchCountry Canada 0"};
        QTest::newRow("dismissed") << "" << QStringList{};
    }

    void aCountryWithStatesOffersThemInAMenu()
    {
        QFETCH(QString, choose);
        QFETCH(QStringList, calls);
        RecordingWindow window;
        TreeSearchListView view;
        view.showPage(TreeSearchListView::CountriesPage);
        ListCountries* list = view.countriesFrame()->countryList();
        // Gives the list a current country other than Canada, so the last check can tell whether a
        // dismissed menu left it alone.
        list->setCurrentItem(searchListCountryItem(*list, "France"));
        PopupMenuHelper menu;
        QVERIFY(menu.run([&] { view.slot_countryItemActivated(searchListCountryItem(*list, "Canada")); }, choose));
        QCOMPARE(window.calls, calls);
        const QStringList texts = menu.texts();
        // texts() leaves separators out while entries() counts them. The menu's end is separator,
        // National Stations, separator, All Stations, which puts the separators at size - 4 and
        // size - 2.
        QCOMPARE(texts.mid(texts.size() - 2), (QStringList{"National Stations", "All Stations"}));
        QVERIFY(menu.entry("National Stations").bold);
        const QList<PopupMenuHelper::Entry> entries = menu.entries();
        QVERIFY(entries.at(entries.size() - 2).separator);
        QVERIFY(entries.at(entries.size() - 4).separator);
        QCOMPARE(list->currentCountry()->GetName(), choose.isEmpty() ? "France" : "Canada");
    }

    // With Ctrl held the entry opens its article and searches nothing.
    void controlOpensTheArticle()
    {
        RecordingWindow window;
        TreeSearchListView view;
        view.showPage(TreeSearchListView::CountriesPage);
        QSignalSpy started(&view, &TreeSearchListView::signal_searchStarted);
        ListCountries* list = view.countriesFrame()->countryList();
        // The slot takes no modifiers as arguments, so Ctrl has to be down while it runs. It is
        // released afterwards so that later tests do not start with the key held.
        QTest::keyPress(list, Qt::Key_Control, Qt::ControlModifier);
        view.slot_countryItemActivated(searchListCountryItem(*list, "France"));
        QTest::keyRelease(list, Qt::Key_Control, Qt::NoModifier);
        QCOMPARE(window.calls, QStringList{"article France"});
        QCOMPARE(started.size(), 0);
    }

    void aListEntryStartsItsSearch_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("genre") << int(TreeSearchListView::GenresPage) << "Jazz" << int(BrowseRowKind::Genre)
                               << QStringList{"searchGenre Jazz 1"};
        QTest::newRow("tag") << int(TreeSearchListView::TagsPage) << "chill" << int(BrowseRowKind::Tag)
                             << QStringList{"searchTags chill 1"};
        // A network row searches although its kind is 0, whereas the same kind in the genre list,
        // as for "Europe" below, starts nothing.
        QTest::newRow("network") << int(TreeSearchListView::NetworksPage) << "CBC" << 0
                                 << QStringList{"searchStations network=CBC 0"};
        QTest::newRow("a genre list row that is no genre")
            << int(TreeSearchListView::GenresPage) << "Europe" << 0 << QStringList{};
    }

    void aListEntryStartsItsSearch()
    {
        QFETCH(int, page);
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QStringList, calls);
        RecordingWindow window;
        TreeSearchListView view;
        view.initPane();
        QSignalSpy started(&view, &TreeSearchListView::signal_searchStarted);
        auto* list = qobject_cast<QListWidget*>(view.widget(page));
        // Passing the list as parent appends the item to it and makes the list its owner.
        auto* item = new QListWidgetItem(text, list);
        item->setData(Qt::UserRole, kind);
        // Sent by the list itself, so the connection that initPane() leaves in place is tested
        // along with the search.
        emit list->itemActivated(item);
        QCOMPARE(window.calls, calls);
        // One signal per recorded search, and none when nothing was searched.
        QCOMPARE(started.size(), calls.size());
    }

    void theAllEntriesStartNothing()
    {
        RecordingWindow window;
        TreeSearchListView view;
        view.initPane();
        const QList<ListWidgetBase*> lists {view.genreList(), view.tagList(), view.networkList()};
        for (ListWidgetBase* list : lists) {
            auto* item = new QListWidgetItem(list->allText(), list);
            // Tag is the kind that does start a search in the tag list, so there the text of the
            // "all" entry alone has to prevent it.
            item->setData(Qt::UserRole, int(BrowseRowKind::Tag));
            emit list->itemActivated(item);
        }
        QVERIFY(window.calls.isEmpty());
    }

    // However often the countries are chosen, one stations link is one search.
    void theCountriesLoadOnceAndSearchOncePerLink()
    {
        RecordingWindow window;
        TreeSearchListView view;
        view.showPage(TreeSearchListView::CountriesPage);
        ListCountries* list = view.countriesFrame()->countryList();
        const int rows = list->count();
        // Without this check the later comparison of counts would also hold for a list that never
        // loaded.
        QVERIFY(rows > 0);
        view.showPage(TreeSearchListView::GenresPage);
        view.showPage(TreeSearchListView::CountriesPage);
        QCOMPARE(list->count(), rows);
        QCOMPARE(view.currentIndex(), int(TreeSearchListView::CountriesPage));
        list->setCurrentItem(searchListCountryItem(*list, "France"));
        // The signal names no country, so the search takes the current one. A connection made
        // again at each showing of the page would record this search twice.
        emit view.countriesFrame()->signal_searchStations();
        QCOMPARE(window.calls, QStringList{"searchCountry France 0"});
    }

    void thePageHoldsTheNavigatorBesideTheLists()
    {
        TreeMapFrame frame;
        frame.resize(303, 200);
        frame.show();
        QCOMPARE(frame.splitter()->objectName(), QStringLiteral("TreeMapFrameSplitter"));
        QCOMPARE(frame.leftWidget(), frame.navigatorFrame());
        QCOMPARE(frame.splitter()->widget(1), frame.listView());
        const QList<int> sizes = frame.splitter()->sizes();
        // The list side must be more than one and a half times as wide as the navigator. Widths of
        // 100 and 200 would pass, as 150 is below 200; 130 and 170 would not, as 195 is above 170.
        QVERIFY2(sizes.first() * 3 / 2 < sizes.last(), qPrintable(QString::number(sizes.first())));
        QSignalSpy chosen(frame.navigatorFrame()->navigator(), &TreeQuickSearchNavViewTree::signal_selectChanged);
        frame.initPane();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(frame.listView()->count(), 4);
        TreeCountriesFrame* countries = frame.listView()->countriesFrame();
        // A second call must change nothing: no new selection, still four pages, and the same
        // countries frame as before.
        frame.initPane();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(frame.listView()->count(), 4);
        QCOMPARE(frame.listView()->countriesFrame(), countries);
    }

    // Runs after the test of the default widths, as Qt Test keeps the order of declaration; a
    // position saved earlier would take the place of those widths.
    void aSavedPositionWins()
    {
        {
            // The inner block destroys the first frame before the second is made, so the two share
            // only what was saved.
            TreeMapFrame first;
            first.resize(303, 200);
            first.show();
            // Makes the left side the wider one, the reverse of the default, so the final check
            // cannot pass on default widths.
            first.splitter()->setSizes({250, 50});
        }
        TreeMapFrame second;
        second.resize(303, 200);
        second.show();
        const QList<int> sizes = second.splitter()->sizes();
        QVERIFY(sizes.first() > sizes.last());
    }

private:
    // Kept as a member so that the directory started in initTestCase() stays up for the tests that
    // load genres.
    TestSupport::LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestTreeSearchListView)
#include "test_treesearchlistview.moc"
