/*
 * Drives the Favorites pane inside a window that goes through its real start-up. init() stores two
 * stations in the database, FavouritesPaneWindow then builds and shows the window, and a test
 * waits for the list to fill before it touches anything. The pane has a list page and a logo page,
 * the second built only when it is needed, and the tests check that both follow the same
 * favourites, filters and play counts. Settings, database and static favourites outlive a window,
 * so view settings are written before it is made, and tests that store a third station remove it
 * again.
 */
#include "bassqt/station.h"
#include "player/mainwindow/windowconstants.h"
#include "player/panes/favoritestabwidget.h"
#include "player/panes/stationpanel.h"
#include "player/panes/stationproperties.h"
#include "player/panes/stationsmodel.h"
#include "player/panes/tagslabel.h"
#include "player/panes/treefavorites.h"
#include "player/panes/treefavoritesframe.h"
#include "player/panes/treefavoriteslistframe.h"
#include "player/panes/treefavoriteslogoframe.h"
#include "player/panes/treefavoritesview.h"
#include "player/panes/treestationpanelframe.h"
#include "player/panes/treetabsframe.h"
#include "player/panes/treewrapper.h"
#include "player/storage/favoritestations.h"
#include "player/storage/presetstream.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "qtextlib/lineeditex.h"
#include "qtextlib/lineeditfilter.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/panes/stationlisttesting.h"
#include "tests/player/panes/stationviewtesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QTimer>
#include <QWebElement>
#include <QWebFrame>

using namespace WindowTesting;

namespace {

// Builds a record ready for the database. The favourite flag is set here because it is stored
// along with the station.
Preset paneFavourite(const QString& name, const QString& url, int playCount)
{
    Preset station = PlayingTesting::station(name, {url});
    station.setPlayCount(playCount);
    station.setFavorite(true);
    return station;
}

// Sorting takes the view's own order out of the comparison, so expected lists have to be written
// alphabetically.
QStringList sortedFavouriteNames(const QList<Preset*>& stations)
{
    QStringList names;
    for (const Preset* station : stations)
        names << station->stationName();
    names.sort();
    return names;
}

// Collects what the list currently offers. With a filter set this is only the matching stations,
// unlike allFavorites(), which the tests use to reach every record.
QStringList favouriteListNames(TreeFavorites* list)
{
    QList<Preset*> stations;
    list->collectStations(stations);
    return sortedFavouriteNames(stations);
}

// Reads the stations the view holds and not its HTML, so the result does not depend on the page
// having finished loading. A view that has not been filled gives an empty list.
QStringList favouriteLogoNames(TreeFavoritesView* view)
{
    QStringList names;
    for (const Preset::PresetPtr& station : view->allStations())
        names << station->stationName();
    names.sort();
    return names;
}

// The texts of the rows a user sees, group rows included, from the top.
QStringList visibleRowTexts(const TreeFavorites* list, const QModelIndex& parent = QModelIndex())
{
    // Walks the model depth first, so a group's text comes right before those of its stations, for
    // example "Spain", "Jazz Corner". A hidden row is skipped together with everything below it.
    // Only the first column is read.
    QStringList texts;
    const QAbstractItemModel* model = list->model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        if (list->isRowHidden(row, parent))
            continue;
        const QModelIndex index = model->index(row, 0, parent);
        texts << index.data().toString() << visibleRowTexts(list, index);
    }
    return texts;
}

// A started window of the signed-in account: its panes made and the
// start-up's lists loaded.
class FavouritesPaneWindow
{
public:
    // The window is registered before the pane is selected and shown, so code reached from those
    // two calls already finds it.
    FavouritesPaneWindow()
    {
        setMainWindow(&window);
        window.slot_selectFavs();
        window.show();
    }
    // This body runs before the member is destroyed, so the global pointer is cleared while the
    // window still exists.
    ~FavouritesPaneWindow() { setMainWindow(nullptr); }
    TreeFavoritesFrame* pane() { return window.favoritesFrame(); }
    // The favourites arrive while events are processed, so this polls until the list holds at
    // least one. With no stored favourite it would run into its time limit and return false.
    bool waitForStartUp()
    {
        return TestSupport::waitFor([&] { return !pane()->favoritesList()->allFavorites().isEmpty(); });
    }
    Saffrel window;
};

} // namespace

// The Favorites pane inside the window: start-up, its pages and keys,
// its filter and the logo page's badges.
class TestSaffrelFavoritesPane : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        useInstalledProgram();
        // The station page's on-now look-ups go nowhere.
        const QString shared = AppSettings::instance().dataFolder() + QStringLiteral("/Ondrel/Velmora.ini");
        for (const char* service : {"Services/TuneIn", "Services/RadioTime"})
            StorageTest::writeIni(shared, QLatin1String(service), kClosedDirectory);
        // "jazzstream" occurs only in the address and not in the name, which lets the filter tests
        // prove that addresses are searched.
        m_jazz = paneFavourite(QStringLiteral("Jazz Corner"), QStringLiteral("http://127.0.0.1:9/jazzstream"), 1500);
        m_news = paneFavourite(QStringLiteral("Morning News"), QStringLiteral("http://127.0.0.1:9/news"), 3);
    }


    // The records must be in the database before a test builds its window, because the start-up
    // loads them from there. The static favourites are emptied afterwards, so what a test sees has
    // come through that load. The list page and sort setting 0 are the starting point; tests that
    // want another page write the setting before creating the window.
    void init()
    {
        StorageTest::settings().setAccount(QStringLiteral("4711"), QStringLiteral("bob"));
        for (Preset* station : {&m_jazz, &m_news})
            QVERIFY(StationFavoritesDatabase::instance().saveStation(station, WindowConstants::kSaveWithUpdate));
        Saffrel::favoriteStations().stations().clear();
        AppSettings::instance().SetFavsView(0);
        AppSettings::instance().SetSortFavsView(0);
    }

    // The test's window is a local and already destroyed here, so settings it wrote on its way out
    // go with the file. The file is looked up while the test's account is still set.
    void cleanup()
    {
        StorageTest::removeFile(StorageTest::settings().settingsFilePath());
        StorageTest::settings().setAccount(QString(), QString());
    }

    void theStartUpFillsTheListAndTheLogoPageWhenItShows_data()
    {
        // The number is both the stored view setting and the index of the page: 0 for the list, 1
        // for the logos.
        QTest::addColumn<int>("view");
        QTest::newRow("list page at start") << 0;
        QTest::newRow("logo page at start") << 1;
    }

    void theStartUpFillsTheListAndTheLogoPageWhenItShows()
    {
        QFETCH(int, view);
        AppSettings::instance().SetFavsView(view);
        FavouritesPaneWindow started;
        QVERIFY(started.waitForStartUp());
        TreeFavoritesFrame* pane = started.pane();
        QVERIFY(pane);
        QCOMPARE(pane->pages()->currentIndex(), view);
        const QStringList both{"Jazz Corner", "Morning News"};
        QCOMPARE(favouriteListNames(pane->favoritesList()), both);
        // The pane's turn at start-up builds only the page it shows.
        QCOMPARE(pane->isLogoPageBuilt(), view == 1);
        // Starting on the list page leaves one page in the stack, starting on the logo page leaves
        // two.
        QCOMPARE(pane->pages()->count(), view + 1);
        QCOMPARE(favouriteLogoNames(pane->logoView()), view == 1 ? both : QStringList());
        TreeFavorites* list = pane->favoritesList();
        QVERIFY(list->currentIndex().isValid());
        QVERIFY(list->selectionModel()->isRowSelected(list->currentIndex().row(), list->currentIndex().parent()));
        // From the list page this shows the logo page and fills it. From the logo page it goes
        // back to the list, and the logo view has to keep its stations.
        pane->switchView();
        QCOMPARE(favouriteLogoNames(pane->logoView()), both);
    }

    void controlQAndTheButtonSwitchPagesAndTheLastOneComesBack()
    {
        {
            // The first window lives in its own block, because it has to be gone before the second
            // one starts. The page goes from 0 to 1 by key, to 0 by the logo page's button and to
            // 1 by the list page's button. init() stored 0, so the 1 found by the second window
            // must have been left by the first.
            FavouritesPaneWindow started;
        QVERIFY(started.waitForStartUp());
            TreeFavoritesFrame* pane = started.pane();
            started.window.showPane(TreeTabsFrame::FavoritesPane, true);
            QCOMPARE(pane->listPage()->nextViewButton()->toolTip(), QStringLiteral("Logo View - Ctrl+Q"));
            QCOMPARE(pane->logoPage()->nextViewButton()->toolTip(), QStringLiteral("List View - Ctrl+Q"));
            QTest::keyClick(&started.window, Qt::Key_Q, Qt::ControlModifier);
            QCOMPARE(pane->pages()->currentIndex(), 1);
            pane->logoPage()->nextViewButton()->click();
            QCOMPARE(pane->pages()->currentIndex(), 0);
            pane->listPage()->nextViewButton()->click();
            QCOMPARE(pane->pages()->currentIndex(), 1);
        }
        FavouritesPaneWindow again;
        QVERIFY(again.waitForStartUp());
        QCOMPARE(again.pane()->pages()->currentIndex(), 1);
    }

    void thePanelToggleShowsAndHidesTheStationPage()
    {
        FavouritesPaneWindow started;
        QVERIFY(started.waitForStartUp());
        TreeFavoritesListFrame* page = started.pane()->listPage();
        // The starting state is read and not assumed, and a second toggle puts the setting back. A
        // null right-hand widget means the station page is hidden.
        const bool shown = AppSettings::instance().GetShowFavoritesStationPanel();
        started.window.slot_showFavoritesStationPanel();
        QCOMPARE(page->rightWidget() != nullptr, !shown);
        started.window.slot_showFavoritesStationPanel();
        QCOMPARE(page->rightWidget() != nullptr, shown);
    }

    void theFilterLooksIntoEveryRememberedField_data()
    {
        // Each text matches one field of one station. The capitals in "JAZZSTREAM" also show that
        // the filter ignores case.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("only in a stream address") << "JAZZSTREAM" << QStringList{"Jazz Corner"};
        QTest::newRow("only in the city") << "lisbon" << QStringList{"Morning News"};
        QTest::newRow("only in the folder") << "Talk" << QStringList{"Morning News"};
        QTest::newRow("nowhere") << "zzz" << QStringList();
    }

    void theFilterLooksIntoEveryRememberedField()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, kept);
        FavouritesPaneWindow started;
        QVERIFY(started.waitForStartUp());
        TreeFavorites* list = started.pane()->favoritesList();
        // City and folder are set on the records the list itself holds, and before its first
        // filter, because the stored stations have neither.
        for (const Preset::PresetPtr& station : list->allFavorites()) {
            if (station->stationName() == QLatin1String("Morning News")) {
                station->setCity(QStringLiteral("Lisbon"));
                station->setFolder(QStringLiteral("Talk shows"));
            }
        }
        list->filter(text);
        QCOMPARE(favouriteListNames(list), kept);
        started.pane()->listPage()->slot_searchCleared();
        QCOMPARE(favouriteListNames(list).size(), 2);
        // clearList() must not take the user's favourites away, so both stations are still counted
        // afterwards.
        list->clearList();
        QCOMPARE(favouriteListNames(list).size(), 2);
    }

    void theFilterHidesOtherRowsAndEmptyGroupsThroughSortsUntilCleared_data()
    {
        // Column 2 groups by country and -1 turns grouping off. The expected texts include group
        // rows: filtering for "corner" hides "Morning News", and with it "France", which would
        // otherwise be left as an empty group.
        QTest::addColumn<int>("groupColumn");
        QTest::addColumn<QStringList>("all");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("grouped by country") << 2 << QStringList{"France", "Morning News", "Spain", "Jazz Corner"}
                                            << QStringList{"Spain", "Jazz Corner"};
        QTest::newRow("flat") << -1 << QStringList{"Morning News", "Jazz Corner"} << QStringList{"Jazz Corner"};
    }

    void theFilterHidesOtherRowsAndEmptyGroupsThroughSortsUntilCleared()
    {
        QFETCH(int, groupColumn);
        QFETCH(QStringList, all);
        QFETCH(QStringList, kept);
        AppSettings::instance().SetGroupColumn(groupColumn);
        FavouritesPaneWindow started;
        QVERIFY(started.waitForStartUp());
        TreeFavorites* list = started.pane()->favoritesList();
        for (const Preset::PresetPtr& station : list->allFavorites())
            station->setCountry(station->stationName() == QLatin1String("Jazz Corner") ? QStringLiteral("Spain")
                                                                                       : QStringLiteral("France"));
        // The countries were changed after the start-up had built the rows, so the list is built
        // again to group by them.
        list->reload(true);
        QCOMPARE(visibleRowTexts(list), all);
        list->filter(QStringLiteral("corner"));
        QCOMPARE(visibleRowTexts(list), kept);
        // Filtering must leave no station current, not even the one that still matches.
        QVERIFY(!list->currentPreset());
        // Sorting rearranges the rows and must not bring the hidden ones back.
        list->sortByColumn(0, Qt::DescendingOrder);
        QCOMPARE(visibleRowTexts(list), kept);
        // Both names contain an "e", so everything shows again. Only the number of rows is
        // compared, since the descending sort has changed their order.
        list->filter(QStringLiteral("e"));
        QCOMPARE(visibleRowTexts(list).size(), all.size());
        list->filter(QStringLiteral("corner"));
        // Clearing the search and then sorting by column 2 must give the full original order, with
        // no row left hidden by the filter.
        started.pane()->listPage()->slot_searchCleared();
        list->sortByColumn(2, Qt::AscendingOrder);
        QCOMPARE(visibleRowTexts(list), all);
        list->filter(QStringLiteral("corner"));
        // Rebuilding the list while a filter is active drops the filter, so all rows are expected
        // and not just the matching ones.
        list->reload(true);
        QCOMPARE(visibleRowTexts(list), all);
        // init() does not set the group column, so it is put back to 2 for the tests that follow.
        AppSettings::instance().SetGroupColumn(2);
    }

    // A folder stored before the start and one given in the station's
    // properties are in the Folders menu, and the list groups by them.
    void favouriteFoldersFillTheFoldersMenuAndGroupTheList()
    {
        // A copy, so that m_jazz itself stays without a folder. Both stations are saved over the
        // records init() wrote and before the window exists. That they count as the same stations
        // shows in the list below, which still has just two.
        Preset filed = m_jazz;
        filed.setFolder(QStringLiteral("Evenings"));
        Preset typed = PlayingTesting::station(m_news.stationName(), {m_news.currentUrl()}, QStringLiteral("MP3"));
        typed.setFavorite(true);
        for (Preset* station : {&filed, &typed})
            QVERIFY(StationFavoritesDatabase::instance().saveStation(station, WindowConstants::kSaveWithUpdate));
        FavouritesPaneWindow started;
        QVERIFY(started.waitForStartUp());
        TreeFavoritesListFrame* page = started.pane()->listPage();
        QCOMPARE(menuEntries(page->foldersButton()->menu()), (QStringList{"Show all", kSeparator, "Evenings"}));

        TreeFavorites* list = started.pane()->favoritesList();
        // Triggering the menu entry sends the choice through the window's own handler instead of
        // writing the setting directly.
        for (QAction* action : started.window.favoritesGroupByMenu()->actions()) {
            if (plainText(action) == QLatin1String("Folder"))
                action->trigger();
        }
        // "Morning News" has no folder yet, so its group row carries an empty text. Once the
        // folder is given below, that group becomes "Mornings".
        QCOMPARE(visibleRowTexts(list), (QStringList{"Evenings", "Jazz Corner", "", "Morning News"}));

        TestSupport::ModalBoxHelper boxes;
        // The handler works on the dialog while showStationProperties() waits for it. The cast
        // relies on the object name belonging to this dialog class.
        boxes.onDialog("StationPropertiesClass", [](QDialog* dialog) {
            auto* editor = static_cast<StationProperties*>(dialog);
            editor->cbFolders->setEditText(QStringLiteral("Mornings"));
            editor->buttonBox->button(QDialogButtonBox::Ok)->click();
            // If OK has not closed the dialog, rejecting it keeps the test from waiting forever.
            // The checks below then fail, since the folder was not taken over.
            if (dialog->isVisible())
                dialog->reject();
        });
        // The record comes from the static favourites and is not m_news, so the edit lands on the
        // station the window is showing.
        started.window.showStationProperties(Saffrel::favoriteStations().findStation(m_news.stationId()).data(), false);
        QCOMPARE(menuEntries(page->foldersButton()->menu()),
                 (QStringList{"Show all", kSeparator, "Evenings", "Mornings"}));
        QCOMPARE(visibleRowTexts(list), (QStringList{"Evenings", "Jazz Corner", "Mornings", "Morning News"}));
    }

    // At the window's first size the page has room for what it shows, and
    // the handle stays where it was left; the look-up it makes by itself
    // shows no failure, one the user asks for does.
    void theStationPageHasRoomAndKeepsItsWidth()
    {
        const QString failure = QStringLiteral("Failed to download station information.");
        // Deliberately different from the default page width, so the second window can only reach
        // it by restoring what the first one left.
        const int leftWidth = TreeStationPanelFrame::kPageWidth + 60;
        {
            FavouritesPaneWindow started;
            QVERIFY(started.waitForStartUp());
            started.window.showPane(TreeTabsFrame::FavoritesPane, true);
            QWidget* page = started.pane()->listPage()->rightWidget();
            QVERIFY(page);
            QTRY_COMPARE(page->width(), TreeStationPanelFrame::kPageWidth);
            StationPanel* panel = started.pane()->listPage()->stationPanel();
            QTRY_VERIFY(panel->station());
            QWebFrame* content = panel->view()->page()->mainFrame();
            // A horizontal scroll range of 0 means that the content fits the page's width.
            QTRY_VERIFY(content->scrollBarMaximum(Qt::Horizontal) == 0);
            // The look-up started by the panel itself has failed by now and kept its message in
            // the station, yet the element on the page stays empty. The explicit request below
            // must put the same message on the page.
            QTRY_COMPARE(panel->station()->infoHtml(), failure);
            QCOMPARE(content->findFirstElement("#idOnNow").toInnerXml(), QString());
            started.window.requestOnNow(panel->station(), panel);
            QTRY_COMPARE(content->findFirstElement("#idOnNow").toInnerXml(), failure);

            auto* splitter = qobject_cast<QSplitter*>(page->parentWidget());
            QVERIFY(splitter);
            // The new sizes add up to the old total, so the splitter has no surplus to share out
            // and keeps exactly the width asked for.
            const int total = splitter->sizes().at(0) + splitter->sizes().at(1);
            splitter->setSizes({total - leftWidth, leftWidth});
        }
        FavouritesPaneWindow again;
        QVERIFY(again.waitForStartUp());
        again.window.showPane(TreeTabsFrame::FavoritesPane, true);
        QWidget* page = again.pane()->listPage()->rightWidget();
        QVERIFY(page);
        QTRY_COMPARE(page->width(), leftWidth);
    }

    // The filter takes the letter as typed, not the key's capital.
    void aLetterTypedIntoTheListFiltersByIt()
    {
        FavouritesPaneWindow started;
        QVERIFY(started.waitForStartUp());
        TreeFavoritesListFrame* page = started.pane()->listPage();
        TreeFavorites* list = started.pane()->favoritesList();
        // The key goes to the list and not to the filter box. The letter has to be passed on to
        // the box, and the second key is then typed there.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_R);
        QCOMPARE(page->filterBox()->lineEdit()->text(), QStringLiteral("r"));
        // Only the jazz station's address ("jazzstream") holds "re".
        QTest::keyClick(page->filterBox()->lineEdit(), Qt::Key_E);
        QCOMPARE(page->filterBox()->lineEdit()->text(), QStringLiteral("re"));
        // Polled, because the list need not have been filtered by the time the key click returns.
        QTRY_COMPARE(favouriteListNames(list), QStringList{"Jazz Corner"});
    }

    void aFilterSeesAFavouriteChangedAndRefreshedSinceTheLastOne()
    {
        FavouritesPaneWindow started;
        QVERIFY(started.waitForStartUp());
        TreeFavorites* list = started.pane()->favoritesList();
        // This first run finds nothing, but it makes the list look at every station while the city
        // is still empty. Only then is the city changed, so the second run fails if the list keeps
        // using what it gathered in the first.
        list->filter(QStringLiteral("lisbon"));
        QCOMPARE(favouriteListNames(list), QStringList());
        for (const Preset::PresetPtr& station : list->allFavorites()) {
            if (station->stationName() == QLatin1String("Morning News")) {
                station->setCity(QStringLiteral("Lisbon"));
                // Tells the list that the record has changed. The test that sets its fields before
                // the first filter does without this call.
                list->refreshStation(station->stationId());
            }
        }
        list->filter(QStringLiteral("lisbon"));
        QCOMPARE(favouriteListNames(list), QStringList{"Morning News"});
    }

    void aSavedFilterShowsOnBothPages()
    {
        FavouritesPaneWindow started;
        QVERIFY(started.waitForStartUp());
        TreeFavoritesFrame* pane = started.pane();
        // Saving turns the text into a tag, which both pages show as a link containing
        // "FavSearchTags_" and the text.
        pane->listPage()->filterBox()->lineEdit()->setText(QStringLiteral("Jazz"));
        pane->listPage()->slot_buttSaveClicked();
        QVERIFY(pane->logoPage()->tagsLabel()->text().contains(QStringLiteral("FavSearchTags_Jazz")));
        TestSupport::PopupMenuHelper menu;
        // The menu blocks while it is open, so the helper opens it through the lambda and picks
        // "Clear". Clearing from the logo page has to empty the list page's filters, its tags and
        // the stored setting alike.
        QVERIFY(menu.run([&] { pane->logoPage()->slot_buttConfClicked(); }, QStringLiteral("Clear")));
        QVERIFY(pane->listPage()->savedFilters().isEmpty());
        QVERIFY(!pane->listPage()->tagsLabel()->text().contains(QStringLiteral("FavSearchTags_Jazz")));
        SearchHistoryList stored;
        AppSettings::instance().GetFavSearchItem(stored);
        QVERIFY(stored.isEmpty());
    }

    void theLogoPageShowsPlayCountsAndKeepsItsSort()
    {
        AppSettings::instance().SetFavsView(1);
        FavouritesPaneWindow started;
        QVERIFY(started.waitForStartUp());
        TreeFavoritesView* view = started.pane()->logoView();
        // Sort setting 0, written by init(), comes out as column 9 in the view.
        QCOMPARE(view->sortColumn(), 9);
        QTRY_VERIFY(!StationViewTesting::element(*view, QStringLiteral("#idPlayCount_") + m_jazz.stationId()).isNull());
        // The badge is found by an ID built from the station's ID. Its text comes from
        // playCountText(), while its title spells out the full number.
        QWebElement badge = StationViewTesting::element(*view, QStringLiteral("#idPlayCount_") + m_jazz.stationId());
        QCOMPARE(badge.toPlainText(), m_jazz.playCountText());
        QCOMPARE(badge.attribute(QStringLiteral("title")), QStringLiteral("Played 1500 times"));

        // The count is changed on the cached record and then announced to the view. The same badge
        // element is read again afterwards, so the page has to be altered in place and not loaded
        // anew.
        const Preset::PresetPtr cached = PresetCache::find(m_jazz.stationId());
        QVERIFY(cached);
        cached->setPlayCount(1501);
        view->updatePlayCount(*cached);
        QTRY_COMPARE(badge.attribute(QStringLiteral("title")), QStringLiteral("Played 1501 times"));
        // Puts back the stored count, so the cached record agrees with m_jazz again.
        cached->setPlayCount(1500);

        // Picking the second sort entry reloads the page, and loadPage() waits for that. The
        // choice is stored as 2, and a view made afterwards starts with it.
        StationViewTesting::loadPage(*view, [&] { view->sortActionTriggered(view->sortMenu()->actions().at(1)); });
        QCOMPARE(AppSettings::instance().GetSortFavsView(), 2);
        TreeFavoritesView fresh;
        QCOMPARE(fresh.sortColumn(), 2);
    }

    // The logo page is made when first shown; a favourite played before
    // that, or while the page was hidden, shows its new count when the
    // page shows.
    void aPlayBeforeTheLogoPageShowsIsOnItsBadge_data()
    {
        QTest::addColumn<bool>("shownBefore");
        QTest::newRow("before the page was first shown") << false;
        QTest::newRow("while the page was hidden") << true;
    }

    void aPlayBeforeTheLogoPageShowsIsOnItsBadge()
    {
        QFETCH(bool, shownBefore);
        TestSupport::IcyTestServer radio;
        QVERIFY(PlayingTesting::startRadio(radio));
        // The stored count is 7, so one play must make it 8 in the cache and on the badge.
        Preset played = paneFavourite(QStringLiteral("Played Radio"), radio.url(QStringLiteral("/")).toString(), 7);
        QVERIFY(StationFavoritesDatabase::instance().saveStation(&played, WindowConstants::kSaveWithUpdate));
        // The other tests know two favourites.
        const auto restore = qScopeGuard([&played] { StationFavoritesDatabase::instance().removeStation(&played); });
        const QString badgeId = QStringLiteral("#idPlayCount_") + played.stationId();
        // Its start-up opens the sound.
        FavouritesPaneWindow started;
        QVERIFY(started.waitForStartUp());
        TreeFavoritesFrame* pane = started.pane();
        // Shows the logo page once, waits until its badge exists and hides it again. The page then
        // stays built and holds the old count of 7, which has to be brought up to date later.
        if (shownBefore) {
            pane->switchView();
            QTRY_VERIFY(!StationViewTesting::element(*pane->logoView(), badgeId).isNull());
            pane->switchView();
        }
        QCOMPARE(pane->isLogoPageBuilt(), shownBefore);
        AppStream* stream = started.window.connectStation(played);
        QVERIFY(stream && PlayingTesting::waitForPlaying(stream));
        // Polled, as the count may rise only some time after the stream has begun to play.
        QTRY_COMPARE(PresetCache::find(played.stationId())->playCount(), 8);
        started.window.slot_stopAll();

        pane->switchView();
        TreeFavoritesView* view = pane->logoView();
        QTRY_VERIFY(!StationViewTesting::element(*view, badgeId).isNull());
        // The badge is looked up afresh on every attempt, because the page may be rebuilt while it
        // is being shown.
        QTRY_COMPARE(StationViewTesting::element(*view, badgeId).attribute(QStringLiteral("title")),
                     QStringLiteral("Played 8 times"));
        QCOMPARE(StationViewTesting::element(*view, badgeId).toPlainText(), QStringLiteral("8"));
    }

    void theUsersOwnStationsShowOnceWithTheirFlag()
    {
        // Stored as the user's own station without the favourite flag. The pane must list it all
        // the same and set the flag on the loaded record.
        Preset own = paneFavourite(QStringLiteral("Own Stream"), QStringLiteral("http://127.0.0.1:9/own"), 0);
        own.setExternal(true);
        own.setFavorite(false);
        QVERIFY(StationFavoritesDatabase::instance().saveStation(&own, WindowConstants::kSaveWithUpdate));
        FavouritesPaneWindow started;
        QVERIFY(started.waitForStartUp());
        // Emptying the static favourites and refreshing makes the pane load them a second time.
        // The total must be 3: a station added once per load would give more.
        Saffrel::favoriteStations().stations().clear();
        started.pane()->refresh(false);
        TreeFavorites* list = started.pane()->favoritesList();
        QCOMPARE(favouriteListNames(list), (QStringList{"Jazz Corner", "Morning News", "Own Stream"}));
        for (const Preset::PresetPtr& station : list->allFavorites())
            QVERIFY2(station->isFavorite(), qPrintable(station->stationName()));
        QCOMPARE(Saffrel::favoriteStations().stations().size(), 3);
        StationFavoritesDatabase::instance().removeStation(&own);
    }

    void controlBackspaceShowsTheWholeListAgainAndControlLSwitchesLogos()
    {
        FavouritesPaneWindow started;
        QVERIFY(started.waitForStartUp());
        started.window.showPane(TreeTabsFrame::FavoritesPane, true);
        TreeFavorites* list = started.pane()->favoritesList();
        list->filter(QStringLiteral("jazz"));
        QCOMPARE(favouriteListNames(list).size(), 1);
        // The key is sent to the window and not to the list, so this covers the window's handling
        // of it as well as the result in the list.
        QTest::keyClick(&started.window, Qt::Key_Backspace, Qt::ControlModifier);
        QCOMPARE(favouriteListNames(list).size(), 2);
        // The current setting is read first, so the check holds for either starting value, and it
        // is written back at the end.
        const bool logos = AppSettings::instance().GetShowLogosFavList();
        QTest::keyClick(&started.window, Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(AppSettings::instance().GetShowLogosFavList(), !logos);
        QCOMPARE(favouriteListNames(list).size(), 2);
        AppSettings::instance().SetShowLogosFavList(logos);
    }

    void aNewFavouriteReachesBothPages_data()
    {
        QTest::addColumn<int>("view");
        QTest::newRow("logo page built at start") << 1;
        QTest::newRow("logo page built when first shown") << 0;
    }
    void aNewFavouriteReachesBothPages()
    {
        QFETCH(int, view);
        AppSettings::instance().SetFavsView(view);
        FavouritesPaneWindow started;
        QVERIFY(started.waitForStartUp());
        // The station is added when the logo page is either already built or not yet there. In the
        // first case the page has to take up the change, in the second it must find the station
        // when it is filled.
        Preset added = paneFavourite(QStringLiteral("Added Later"), QStringLiteral("http://127.0.0.1:9/later"), 0);
        // The closed directory's refusal of the online list comes as a box.
        TestSupport::ModalBoxHelper boxes;
        boxes.answer(QMessageBox::Ok);
        QVERIFY(started.window.addToFavorites(&added, false));
        TreeFavoritesFrame* pane = started.pane();
        if (view == 0) {
            QVERIFY(!pane->isLogoPageBuilt());
            pane->switchView();
            QCOMPARE(pane->pages()->currentWidget(), static_cast<QWidget*>(pane->logoPage()));
        }
        // The window's station changes reach the view through the host.
        QCOMPARE(started.window.tabsFrame->favoritesViewWrapper()->view(), static_cast<TreeStationView*>(pane->logoView()));
        QVERIFY(pane->logoView()->containsStation(added.stationId()));
        QVERIFY(favouriteListNames(pane->favoritesList()).contains(QStringLiteral("Added Later")));
        // Calls the slot directly, which must take the station off both pages. The database entry
        // is removed separately at the end.
        started.window.slot_favoriteRemoved(added);
        QVERIFY(!pane->logoView()->containsStation(added.stationId()));
        QVERIFY(!favouriteListNames(pane->favoritesList()).contains(QStringLiteral("Added Later")));
        StationFavoritesDatabase::instance().removeStation(&added);
    }

    // The window connects the logo page whenever it is built.
    void theLogoPagesNewStreamReachesTheWindow_data() { aNewFavouriteReachesBothPages_data(); }
    void theLogoPagesNewStreamReachesTheWindow()
    {
        QFETCH(int, view);
        AppSettings::instance().SetFavsView(view);
        FavouritesPaneWindow started;
        QVERIFY(started.waitForStartUp());
        TreeFavoritesFrame* pane = started.pane();
        QCOMPARE(pane->isLogoPageBuilt(), view == 1);
        // A copy with the same ID and a new address. Emitting the view's signal stands in for an
        // edit on the page, and the static favourite of that ID must take over the address.
        Preset edited = m_jazz;
        const QString moved = QStringLiteral("http://127.0.0.1:9/moved");
        edited.setCurrentUrl(moved);
        emit pane->logoView()->signal_streamUpdated(edited);
        QCOMPARE(Saffrel::favoriteStations().findStation(m_jazz.stationId())->currentUrl(), moved);
    }

    void theLogoPageTakesNoDirectoryStationsAndLoadsOnceAtATime()
    {
        FavouritesPaneWindow started;
        QVERIFY(started.waitForStartUp());
        TreeFavoritesView* view = started.pane()->logoView();
        // A second start from the events the load runs is ignored.
        QTimer::singleShot(0, view, &TreeFavoritesView::loadFavorites);
        view->loadFavorites();
        // Lets the timer's call run if the load itself did not get to it. Two stations in total
        // mean that neither start added them twice.
        QCoreApplication::processEvents();
        QCOMPARE(view->allStations().size(), 2);

        // A result as a directory search would deliver it, complete with name and stream. The view
        // of favourites must ignore it, so the count stays at 2.
        BASS::Station found;
        found.SetStationID(QStringLiteral("dir1"));
        found.SetName(QStringLiteral("Directory Radio"));
        StationStream stream;
        stream.SetURL(QStringLiteral("http://127.0.0.1:9/dir"));
        found.SetStream(stream);
        view->slot_stationFound(&found);
        QCOMPARE(view->allStations().size(), 2);
        QVERIFY(!view->containsStation(QStringLiteral("dir1")));
    }

    void theRowLayoutHasAPlayCountColumn()
    {
        FavouritesPaneWindow started;
        QVERIFY(started.waitForStartUp());
        TreeFavoritesView* view = started.pane()->logoView();
        // The layout is chosen before the page is loaded, since the rows are written during the
        // load that follows.
        view->setTableLayout(true);
        QVERIFY(StationViewTesting::loadPage(*view, [&] { view->loadFavorites(); }));
        QStringList titles;
        for (const QWebElement& cell : view->page()->mainFrame()->findAllElements(QStringLiteral("div.div_header_sort")))
            titles << cell.toPlainText().trimmed();
        QVERIFY(!titles.isEmpty());
        // The play count is the last of the sortable headers, and the check below looks for the
        // badge inside a table cell, which only the row layout has.
        QCOMPARE(titles.last(), QStringLiteral("PL"));
        QVERIFY(!StationViewTesting::element(*view, QStringLiteral("td #idPlayCount_") + m_jazz.stationId()).isNull());
    }

    void destroyingTheWindowKeepsThePagesSavedFilters()
    {
        {
            FavouritesPaneWindow started;
            QVERIFY(started.waitForStartUp());
            TreeFavoritesListFrame* page = started.pane()->listPage();
            page->filterBox()->lineEdit()->setText(QStringLiteral("Morning"));
            page->slot_buttSaveClicked();
            // Empties the stored setting while the window is still alive. The one entry found
            // after the block can then only have been written as the window was destroyed.
            AppSettings::instance().SetFavSearchItem({});
        }
        SearchHistoryList stored;
        AppSettings::instance().GetFavSearchItem(stored);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first()->text(), QStringLiteral("Morning"));
        AppSettings::instance().SetFavSearchItem({});
    }

    void anEmptyListSelectsNothing()
    {
        // A list on its own, without a window. init() has emptied the static favourites, so there
        // is no first row to select after the reload.
        TreeFavorites list;
        list.initTree();
        list.reload(true);
        QVERIFY(!list.currentIndex().isValid());
    }

    void aMissingLogoFileGivesNoPictureEvenWithAWebAddress()
    {
        TreeFavoritesView view;
        Preset station = PlayingTesting::station(QStringLiteral("No Logo Radio"), {QStringLiteral("http://127.0.0.1:9/a")});
        station.setLogoUrl(QStringLiteral("http://127.0.0.1:9/logo.png"));
        // Starting from a text that is not empty proves that logoUrl() clears the result, instead
        // of merely leaving it alone.
        QString url = QStringLiteral("unchanged");
        view.logoUrl(station, &url);
        QCOMPARE(url, QString());
    }

    // The favourite's record may go with the store's entry: the three kinds
    // of list that showed it paint and scroll on without it (run under
    // AddressSanitizer, a use of the freed record would end the test).
    void aFavouriteRemovedWhileThreeListsShowItLeavesThemSafeToPaintAndScroll()
    {
        AppSettings::instance().SetFavsView(1);
        FavouritesPaneWindow started;
        QVERIFY(started.waitForStartUp());
        TreeFavorites* list = started.pane()->favoritesList();
        TreeFavoritesView* view = started.pane()->logoView();
        const QString id = m_jazz.stationId();
        QTRY_VERIFY(view->containsStation(id));
        // The third kind of list, fed with the same ID, so that all three show the station when it
        // is removed.
        auto* widget = new StationListTesting::TestStationList;
        started.window.tabsFrame->addStationList(widget, TreeTabsFrame::OwnStationsPane, QStringLiteral("Mine"));
        BASS::Station found;
        StationListTesting::fill(found, {id, m_jazz.stationName()});
        widget->feed(found);
        QVERIFY(widget->stationItemById(id));

        // A copy, because the record in the store may be gone before removeFromFavorites() has
        // finished with its argument.
        Preset removed = *Saffrel::favoriteStations().findStation(id);
        TestSupport::ModalBoxHelper boxes;
        boxes.answer(QMessageBox::Yes);
        QVERIFY(started.window.removeFromFavorites(&removed));
        QVERIFY(Saffrel::favoriteStations().findStation(id).isNull());

        const QList<QAbstractScrollArea*> areas{list, widget};
        for (QAbstractScrollArea* area : areas) {
            // grab() forces a paint at once. Painting, scrolling to the end and painting again
            // makes the list ask for all of its visible rows after the removal.
            area->grab();
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            area->grab();
        }
        // The logo view is a web page, so it is scrolled through its frame and not through a
        // scroll bar as the other two are.
        view->page()->mainFrame()->setScrollPosition(QPoint(0, 1000));
        view->grab();
        QCOMPARE(favouriteListNames(list), QStringList{QStringLiteral("Morning News")});
        // The web page may drop the station later than the list does, so this is polled. The
        // search list keeps its row and loses only the favourite mark.
        QTRY_VERIFY(!view->containsStation(id));
        QVERIFY(!widget->stationItemById(id)->isFavorite());
        view->grab();
    }

private:
    // Made once and saved again before each test. Tests that need a changed station edit a copy or
    // the window's own record, so these two keep their values.
    Preset m_jazz;
    Preset m_news;
};

// Supplies main(), and the moc include below serves the Q_OBJECT class defined in this source.
VELMORA_TEST_MAIN(TestSaffrelFavoritesPane)
#include "test_saffrel_favoritespane.moc"
