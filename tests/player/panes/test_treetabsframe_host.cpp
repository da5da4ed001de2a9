/*
 * Exercises a TreeTabsFrame from outside: which pages it opens and in what order, its pane menu
 * and pane list, its station wrappers, and what becomes of the signals of StationEvents while a
 * frame exists. Most tests build a fresh frame, call openPanes and compare pages by their numeric
 * type. The hidden panes come from a comma-separated settings value that all tests share, so it
 * must be set before a frame opens its panes and is reset after each test. Requests to the main
 * window end in a RecordingWindow, which keeps them as text. The view tests emit on the shared
 * StationEvents object and read the result from the rendered page or from the view.
 */
#include "player/panes/treelisttabs.h"
#include "player/panes/treequicksearchframe.h"
#include "player/panes/treestationview.h"
#include "player/panes/treetabsframe.h"
#include "player/storage/appsettings.h"
#include "player/storage/stationevents.h"
#include "player/storage/stationlistcolors.h"
#include "tests/player/panes/presetlisttesting.h"
#include "tests/player/panes/recordingwindow.h"
#include "tests/player/panes/stationlisttesting.h"
#include "tests/player/panes/stationviewtesting.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QSplitter>

using namespace StorageTest;
using TestSupport::PopupMenuHelper;

namespace {

// The types are read in page order, so comparing two of these lists checks the set of panes, their
// order and that none appears twice.
QList<int> hostPageTypes(const TreeTabsFrame& frame)
{
    QList<int> types;
    for (int index = 0; index < frame.tabCount(); ++index)
        types << frame.paneTypeAt(index);
    return types;
}

// A right click on the pane list at the row, or below the rows for -1.
void rightClickPaneList(TreeListTabs& list, int row)
{
    // For -1 the point lies two pixels above the lower edge of the viewport. The list must
    // therefore be taller than its rows, or the click would land on one of them.
    const QPoint position = row >= 0 ? list.visualItemRect(list.item(row)).center()
                                     : QPoint(5, list.viewport()->height() - 2);
    // Both positions are given because a handler may use the local one to find the row and the
    // global one to place its menu. sendEvent delivers at once, so the event can live on the
    // stack.
    QContextMenuEvent event(QContextMenuEvent::Mouse, position, list.viewport()->mapToGlobal(position));
    QCoreApplication::sendEvent(list.viewport(), &event);
}

// A view showing the stations h1 and h2.
void showHostStations(TreeStationView& view)
{
    // A failed QVERIFY in this helper leaves the helper alone: the test is marked as failed, but
    // its caller still goes on with the next line.
    view.resize(600, 400);
    view.appendStation(StationViewTesting::station(QStringLiteral("h1"), QStringLiteral("Host One")));
    view.appendStation(StationViewTesting::station(QStringLiteral("h2"), QStringLiteral("Host Two")));
    QVERIFY(StationViewTesting::loadPage(view, [&view] { view.showStations(false); }));
}

// Reads the picture from the live document and not from the view's data, so the view must have
// rendered its page with this station first.
QString hostListenPicture(TreeStationView& view, const QString& id)
{
    return view.page()
        ->mainFrame()
        ->evaluateJavaScript(
            QStringLiteral("document.getElementById('idListenImage_%1').getAttribute('src')").arg(id))
        .toString();
}

// The tests expect this picture at a station whose listen state is 1.
const QString kHostStopPicture = QStringLiteral("qrc:/Saffrel/Resources/stop_large_over.png");

} // namespace

// The host's pane menu, pane list, wrappers and the changes it passes on.
class TestTreeTabsFrameHost : public QObject
{
    Q_OBJECT
private slots:
    // Its own settings: the splitter's saved state must not come from another run.
    void initTestCase() { PresetListTesting::useOwnProgramFolder(); }
    // Runs after each test, so that panes hidden by one test are not missing from the frames of
    // the next.
    void cleanup() { settings().SetTabsDisallowed(QString()); }

    // Run first: no frame of this program has saved the splitter yet.
    void theSplitterStartsAt140By500By100()
    {
        TreeTabsFrame frame;
        // Three parts have two handles between them, so the width is 140 + 500 + 100 = 740 plus
        // both handles. With any other width the splitter would have to stretch or shrink a part.
        frame.resize(740 + 2 * frame.splitter()->handleWidth(), 400);
        frame.show();
        // The splitter hands out its final sizes when the shown frame is laid out, so they are
        // read after this wait.
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // The frame's own border may take a pixel from the middle.
        const QList<int> sizes = frame.splitter()->sizes();
        // Checked before the at() calls below, which need three entries.
        QCOMPARE(sizes.size(), 3);
        QCOMPARE(sizes.at(0), 140);
        QVERIFY2(qAbs(sizes.at(1) - 500) <= 2, qPrintable(QString::number(sizes.at(1))));
        QCOMPARE(sizes.at(2), 100);
    }

    // Panes opened ahead, however far that got before openPanes, end as
    // the panes openPanes opens alone: the same pages in the same order,
    // each once, the pane list filled, the Search pane built.
    void panesOpenedAheadEndAsOpenedAtOnce_data()
    {
        // Counts the opening steps, with the one that preparePanes takes itself as the first. A
        // row with 4 therefore lets the event loop run three times before openPanes cuts in.
        QTest::addColumn<int>("turns");
        QTest::newRow("none") << 0;
        QTest::newRow("the first") << 1;
        QTest::newRow("search not yet built") << 2;
        QTest::newRow("search partly built") << 4;
        QTest::newRow("search nearly built") << 6;
        QTest::newRow("halfway") << 8;
        QTest::newRow("past the search pane") << 14;
        QTest::newRow("all") << 40;
    }
    void panesOpenedAheadEndAsOpenedAtOnce()
    {
        QFETCH(int, turns);
        // Type 21 is the Last.fm pane. Hiding it checks that both ways of opening leave out the
        // same pane.
        settings().SetTabsDisallowed(QStringLiteral("21"));
        // The reference: a frame that opens its panes in one go, without any preparation.
        TreeTabsFrame atOnce;
        atOnce.openPanes();
        TreeTabsFrame ahead;
        ahead.preparePanes();
        // Starts at 1 because one pane is already open when preparePanes returns, as the next test
        // checks.
        for (int turn = 1; turn < turns; ++turn)
            QCoreApplication::processEvents();
        ahead.openPanes();
        QCOMPARE(hostPageTypes(ahead), hostPageTypes(atOnce));
        // The row count is held against the other frame's page count, so a pane listed twice or
        // left out by the early opening shows here.
        QCOMPARE(ahead.paneList()->count(), atOnce.tabCount());
        QCOMPARE(ahead.currentIndex(), 0);
        auto* search = qobject_cast<TreeQuickSearchFrame*>(ahead.paneByType(TreeTabsFrame::SearchPane));
        // The Search pane may have been half built when openPanes was called. Its tabs and first
        // result list must exist as soon as that call returns, without another turn of the event
        // loop.
        QVERIFY(search && search->tabWidget() && search->resultList(0));
        // Steps that preparePanes had queued may still be waiting. The widgets are counted now and
        // again after 40 more turns, so a late step that builds a page or a part of the Search
        // pane a second time is noticed.
        const int built = search->findChildren<QWidget*>().size();
        for (int turn = 0; turn < 40; ++turn)
            QCoreApplication::processEvents();
        QCOMPARE(hostPageTypes(ahead), hostPageTypes(atOnce));
        QCOMPARE(search->findChildren<QWidget*>().size(), built);
    }

    // Left to the event loop, every allowed pane comes, one per turn.
    void panesOpenedAheadComeWithoutOpenPanes()
    {
        TreeTabsFrame atOnce;
        atOnce.openPanes();
        TreeTabsFrame ahead;
        ahead.preparePanes();
        // The first pane is opened inside the call; the others need the event loop, which has not
        // run yet.
        QCOMPARE(ahead.tabCount(), 1);
        // Compares again and again while events are processed, for at most ten seconds, since the
        // pages arrive one by one.
        QTRY_COMPARE_WITH_TIMEOUT(hostPageTypes(ahead), hostPageTypes(atOnce), 10000);
        // Asked for after the pages are complete, because before that the pane might not exist.
        // Its page can be there before its content is, hence the second wait for the tab widget.
        auto* search = qobject_cast<TreeQuickSearchFrame*>(ahead.paneByType(TreeTabsFrame::SearchPane));
        QTRY_VERIFY_WITH_TIMEOUT(search && search->tabWidget(), 10000);
    }

    // Pages take the entries 0 to tabCount - 1, then come a separator and the hidden panes. With
    // types 5 and 21 hidden there are 14 pages, so the menu has 17 entries: 0 to 13 ticked, the
    // separator at 14, and the two hidden panes at 15 and 16.
    void thePaneMenuListsThePagesTickedThenTheHiddenOnes()
    {
        settings().SetTabsDisallowed(QStringLiteral("5,21"));
        TreeTabsFrame frame;
        frame.openPanes();
        PopupMenuHelper menu;
        QVERIFY(menu.run([&frame] { frame.slot_showTabsMenu(QPoint(10, 10)); }));
        const QList<PopupMenuHelper::Entry> entries = menu.entries();
        QCOMPARE(entries.size(), frame.tabCount() + 3);
        for (int index = 0; index < frame.tabCount(); ++index) {
            QCOMPARE(entries.at(index).text, frame.paneTitle(frame.paneTypeAt(index)));
            QVERIFY(entries.at(index).checkable && entries.at(index).checked);
        }
        QVERIFY(entries.at(frame.tabCount()).separator);
        QCOMPARE(entries.at(frame.tabCount() + 1).text, QStringLiteral("New Stations"));
        QCOMPARE(entries.at(frame.tabCount() + 2).text, QStringLiteral("Last.fm"));
        QVERIFY(!entries.at(frame.tabCount() + 1).checked && !entries.at(frame.tabCount() + 2).checked);
        // A hidden pane has no title in the frame, although the menu above names it. The title is
        // there once the pane is shown, which a later test checks for the same type.
        QCOMPARE(frame.paneTitle(5), QString());
    }

    void hidingAPaneSavesItRemovesItsPageAndOffersARestart()
    {
        settings().SetTabsDisallowed(QStringLiteral("5,21"));
        // Declared outside the inner block so that it outlives the first frame and also receives
        // what the second one might ask.
        RecordingWindow window;
        {
            // The block ends this frame before the next one is made, so the second frame can know
            // of the hidden pane through the settings alone.
            TreeTabsFrame frame;
            frame.openPanes();
            // Kept from before the removal, to prove below that the Recent pane is still the same
            // widget after its page has moved.
            QWidget* recent = frame.paneByType(TreeTabsFrame::RecentPane);
            PopupMenuHelper menu;
            QVERIFY(menu.run([&frame] { frame.slot_showTabsMenu(QPoint(10, 10)); }, QStringLiteral("Search")));
            // Search is type 4, and it is added at the end of the saved list; the types already
            // hidden keep their places.
            QCOMPARE(settings().GetTabsDisallowed(), QStringLiteral("5,21,4"));
            QCOMPARE(window.calls, QStringList{QStringLiteral("askRestart 0 0")});
            QCOMPARE(frame.paneByType(TreeTabsFrame::SearchPane), nullptr);
            const QList<int> left{3, 6, 9, 10, 11, 12, 13, 14, 15, 16, 17, 20, 22};
            QCOMPARE(hostPageTypes(frame), left);
            // The pages behind Search move up by one. Type 9, for example, must now be found at
            // index 2, so a lookup that kept the old positions would fail here.
            for (int index = 0; index < left.size(); ++index)
                QCOMPARE(frame.tabIndexOf(left.at(index)), index);
            QSignalSpy selected(&frame, &TreeTabsFrame::signal_selectionChanged);
            frame.setCurrentPane(TreeTabsFrame::RecentPane);
            QCOMPARE(frame.currentPane(), recent);
            // The signal carries the pane type, not the page index: 9 for Recent, although its
            // page is at index 2.
            QCOMPARE(selected.last().first().toUInt(), 9u);
            // Each row of the pane list still shows its own page.
            QCOMPARE(frame.paneList()->count(), left.size());
            // Walks through all 13 rows, because a row that still pointed to its old page number
            // would open the neighbour of its pane.
            for (int row = 0; row < left.size(); ++row) {
                frame.paneList()->setCurrentRow(row);
                QCOMPARE(frame.currentPaneType(), left.at(row));
                QCOMPARE(frame.paneList()->item(row)->text(), frame.paneTitle(left.at(row)));
            }
        }
        TreeTabsFrame next;
        next.openPanes();
        QCOMPARE(hostPageTypes(next), (QList<int>{3, 6, 9, 10, 11, 12, 13, 14, 15, 16, 17, 20, 22}));
    }

    void showingAHiddenPaneAppendsItLast()
    {
        settings().SetTabsDisallowed(QStringLiteral("5,21"));
        RecordingWindow window;
        TreeTabsFrame frame;
        frame.openPanes();
        PopupMenuHelper menu;
        QVERIFY(menu.run([&frame] { frame.slot_showTabsMenu(QPoint(10, 10)); }, QStringLiteral("New Stations")));
        QCOMPARE(settings().GetTabsDisallowed(), QStringLiteral("21"));
        // The page goes to the end although type 5 is a low number. Page order and type order may
        // thus differ while the program runs, and the code must look pages up by type.
        QCOMPARE(hostPageTypes(frame).last(), 5);
        QCOMPARE(frame.paneTitle(5), QStringLiteral("New Stations"));
        frame.paneList()->setCurrentRow(frame.paneList()->count() - 1);
        QCOMPARE(frame.currentPaneType(), 5);
        QCOMPARE(window.calls.size(), 1);
        // Opening the menu without choosing an entry must leave the saved list alone and ask the
        // window nothing, so the call count stays at 1.
        QVERIFY(menu.run([&frame] { frame.slot_showTabsMenu(QPoint(10, 10)); }));
        QCOMPARE(settings().GetTabsDisallowed(), QStringLiteral("21"));
        QCOMPARE(window.calls.size(), 1);
    }

    void theFavoritesRowOffersOnlyImportAndExport_data()
    {
        QTest::addColumn<QString>("choose");
        QTest::addColumn<QString>("call");
        QTest::newRow("import") << "Import..." << "importFavorites";
        QTest::newRow("export") << "Export..." << "exportFavorites";
    }

    void theFavoritesRowOffersOnlyImportAndExport()
    {
        QFETCH(QString, choose);
        QFETCH(QString, call);
        RecordingWindow window;
        TreeTabsFrame frame;
        // The click position is taken from the row's rectangle, so the frame gets a size and is
        // shown before the panes are opened.
        frame.resize(900, 600);
        frame.show();
        frame.openPanes();
        PopupMenuHelper menu;
        QVERIFY(menu.run([&frame] { rightClickPaneList(*frame.paneList(), 0); }, choose));
        // Compares the whole menu, so a pane entry that slipped into the Favorites menu would fail
        // the test as well.
        QCOMPARE(menu.texts(), (QStringList{QStringLiteral("Import..."), QStringLiteral("Export...")}));
        QCOMPARE(window.calls, QStringList{call});
    }

    void anyOtherRowOrNoRowOpensThePaneMenu_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("search row") << 1;
        QTest::newRow("below the rows") << -1;
    }

    void anyOtherRowOrNoRowOpensThePaneMenu()
    {
        QFETCH(int, row);
        TreeTabsFrame frame;
        // Tall enough that the click for -1 falls into the empty space below the last row.
        frame.resize(900, 1200);
        frame.show();
        frame.openPanes();
        PopupMenuHelper menu;
        QVERIFY(menu.run([&frame, row] { rightClickPaneList(*frame.paneList(), row); }));
        QCOMPARE(menu.texts().first(), QStringLiteral("Favorites"));
        // This test hides no pane, so the menu has one text for each page and nothing more.
        QCOMPARE(menu.texts().size(), frame.tabCount());
    }

    void viewActionsCarryThePagePositionPlusOne()
    {
        TreeTabsFrame frame;
        frame.openPanes();
        QList<QAction*> actions;
        frame.paneViewActions(actions);
        QCOMPARE(actions.size(), frame.tabCount());
        for (int index = 0; index < actions.size(); ++index) {
            // A QAction without data reads as 0, a number that no page uses because the positions
            // start at 1.
            QCOMPARE(actions.at(index)->data().toInt(), index + 1);
            QCOMPARE(actions.at(index)->text(), frame.paneTitle(frame.paneTypeAt(index)));
            QVERIFY(frame.isPaneViewAction(actions.at(index)));
        }
        QAction other;
        QVERIFY(!frame.isPaneViewAction(&other));
    }

    void onlyTheEmbeddedStationWrappersAreFound_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("found");
        // The frame has not opened its panes here, so the wrappers must exist from its
        // construction. Types outside this group give null.
        for (int type : {3, 5, 6, 7})
            QTest::newRow(qPrintable(QString::number(type))) << type << true;
        for (int type : {0, 4, 9, 21})
            QTest::newRow(qPrintable(QString::number(type))) << type << false;
    }

    void onlyTheEmbeddedStationWrappersAreFound()
    {
        QFETCH(int, type);
        QFETCH(bool, found);
        TreeTabsFrame frame;
        QCOMPARE(frame.wrapper(type) != nullptr, found);
        // Favorites, type 3, has two wrappers: the one found by type and the one for the favorites
        // view. They must not be the same object, or setting the view of one would replace that of
        // the other.
        QVERIFY(frame.wrapper(3) != frame.favoritesViewWrapper());
    }

    void theFavoritesRefreshReloadsItsViewAndOffersARestart()
    {
        RecordingWindow window;
        TreeTabsFrame frame;
        frame.openPanes();
        // Refreshing with Search in front asks nothing of the window. This shows that the question
        // below comes from the Favorites pane and not from every refresh.
        frame.setCurrentPane(TreeTabsFrame::SearchPane);
        frame.refresh();
        QVERIFY(window.calls.isEmpty());
        frame.setCurrentPane(TreeTabsFrame::FavoritesPane);
        frame.refresh();
        QCOMPARE(window.calls, QStringList{QStringLiteral("askRestart 0 0")});
    }

    void aListenStateReachesEveryView()
    {
        TreeTabsFrame frame;
        // This view is not handed to the frame, while the other is set into a wrapper. Both must
        // follow the change.
        TreeStationView newStations;
        TreeStationView favorites;
        showHostStations(newStations);
        showHostStations(favorites);
        frame.favoritesViewWrapper()->setView(&favorites);
        emit StationEvents::instance().listenStateChanged(QStringLiteral("h2"), 1);
        QCOMPARE(hostListenPicture(newStations, "h2"), kHostStopPicture);
        QCOMPARE(hostListenPicture(favorites, "h2"), kHostStopPicture);
        // The change names h2, so the picture of h1 has to stay as it was.
        QVERIFY(hostListenPicture(newStations, "h1") != kHostStopPicture);
    }

    void viewsAndWrappersGoneFromTheirPanesAreSkipped()
    {
        TreeTabsFrame frame;
        auto* view = new TreeStationView;
        auto* wrapper = new TreeWrapper;
        auto* wrapped = new TreeStationView;
        // The wrapper is deleted before the view it holds, and the view is then deleted by hand.
        // The wrapper must therefore not delete its view, or the view would be destroyed twice.
        wrapper->setView(wrapped);
        delete view;
        delete wrapper;
        delete wrapped;
        StationEvents& events = StationEvents::instance();
        // There is nothing to compare afterwards: the test passes when these signals get through
        // without reaching one of the deleted objects.
        emit events.listenStateChanged(QStringLiteral("h1"), 1);
        emit events.stationChanged(QString());
        emit events.rowsPerPageChanged(25);
    }

    void anEmptyStationIdRendersEveryCurrentPageAgain()
    {
        TreeTabsFrame frame;
        TreeStationView first;
        TreeStationView wrapped;
        showHostStations(first);
        showHostStations(wrapped);
        frame.wrapper(TreeTabsFrame::FeaturedPane)->setView(&wrapped);
        // The spies are created after the first pages have loaded, so a recorded load can only
        // come from the signal below.
        QSignalSpy firstLoaded(&first, &QWebView::loadFinished);
        QSignalSpy wrappedLoaded(&wrapped, &QWebView::loadFinished);
        emit StationEvents::instance().stationChanged(QString());
        QTRY_VERIFY(!firstLoaded.isEmpty() && !wrappedLoaded.isEmpty());
    }

    void newColoursRenderTheViewsAgainAndColourTheHostsLists()
    {
        TreeTabsFrame frame;
        TreeStationView view;
        TreeStationView favorites;
        showHostStations(view);
        showHostStations(favorites);
        frame.favoritesViewWrapper()->setView(&favorites);
        auto* list = new StationListTesting::TestStationList(5);
        frame.addStationList(list, TreeTabsFrame::LastFMPane, QStringLiteral("Last.fm"));
        QSignalSpy viewLoaded(&view, &QWebView::loadFinished);
        QSignalSpy favoritesLoaded(&favorites, &QWebView::loadFinished);
        StationListColors colors;
        // In hexadecimal 10, 20 and 30 are 0a, 14 and 1e, which gives the #0a141e looked for in
        // the list's style sheet.
        colors.list.background = QColor(10, 20, 30);
        emit StationEvents::instance().listColorsChanged(colors);
        QTRY_VERIFY(!viewLoaded.isEmpty() && !favoritesLoaded.isEmpty());
        QCOMPARE(view.colors().list.background, QColor(10, 20, 30));
        QVERIFY(list->styleSheet().contains(QStringLiteral("#0a141e")));
    }

    void aNewScheduleMarksItsStationInTheViews()
    {
        TreeTabsFrame frame;
        TreeStationView view;
        showHostStations(view);
        // No picture may be there at the start, or finding one after the signal would prove
        // nothing.
        QVERIFY(StationViewTesting::element(view, QStringLiteral("#idScheduledImage_h1 img")).isNull());
        emit StationEvents::instance().scheduledChanged(QStringLiteral("h1"), true);
        QVERIFY(!StationViewTesting::element(view, QStringLiteral("#idScheduledImage_h1 img")).isNull());
        QVERIFY(StationViewTesting::element(view, QStringLiteral("#idScheduledImage_h2 img")).isNull());
    }

    void rowsPerPageReachEveryView()
    {
        TreeTabsFrame frame;
        TreeStationView view;
        emit StationEvents::instance().rowsPerPageChanged(25);
        QCOMPARE(view.rowsPerPage(), 25);
    }

    void cancelledRequestsLeaveNoBusyCursor()
    {
        TreeTabsFrame frame;
        TreeStationView view;
        // overrideCursor is null while Qt's stack of override cursors is empty. The test starts
        // from that state, so the null at the end means that each cursor set in between was taken
        // back.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        // 100: the view's own station-update request.
        view.slot_bnAPIStarted(100);
        QVERIFY(QGuiApplication::overrideCursor());
        emit StationEvents::instance().requestsCancelled();
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void aStationListTakesTheColumnsSavedUnderItsName()
    {
        {
            // Stands for an earlier run: a list that bears the name the frame will give to type
            // 21, with its third column moved to the front, is saved and destroyed before the
            // frame exists.
            StationListTesting::TestStationList saved(5);
            saved.setObjectName(QStringLiteral("TreeBaseStations_21"));
            saved.setSaveOnClose(false);
            saved.header()->moveSection(2, 0);
            AppSettings::instance().saveTreeHeaderState(&saved);
        }
        TreeTabsFrame frame;
        auto* list = new StationListTesting::TestStationList(5);
        // A new list does not have column 2 in front by itself, so finding it there after
        // addStationList shows that the saved state was applied.
        QVERIFY(list->header()->visualIndex(2) != 0);
        frame.addStationList(list, TreeTabsFrame::LastFMPane, QStringLiteral("Last.fm"));
        QCOMPARE(list->header()->visualIndex(2), 0);
        // Removes the saved columns again, since the next test adds a list under the same name.
        AppSettings::instance().removeTreeHeaderState(list);
    }

    void aStationListIsNamedByTypeAndRegistered()
    {
        TreeTabsFrame frame;
        auto* list = new StationListTesting::TestStationList(5);
        QSignalSpy added(&frame, &TreeTabsFrame::signal_stationListAdded);
        frame.addStationList(list, TreeTabsFrame::LastFMPane, QStringLiteral("Last.fm"));
        // The name is made of a fixed prefix and the pane type. Saved columns are found under it,
        // so changing this pattern would lose those that users have stored.
        QCOMPARE(list->objectName(), QStringLiteral("TreeBaseStations_21"));
        QVERIFY(list->isHeaderMenuEnabled());
        QCOMPARE(frame.findStationList(list), list);
        QCOMPARE(frame.paneByType(TreeTabsFrame::LastFMPane), list);
        QCOMPARE(added.count(), 1);
        // A widget that was not added as a station list gives null.
        TreeStationView view;
        QCOMPARE(frame.findStationList(&view), nullptr);
        // Deleting the list directly must also take it out of the frame's register, so a search
        // for its address finds nothing.
        delete list;
        QCOMPARE(frame.findStationList(list), nullptr);
    }
};

VELMORA_TEST_MAIN(TestTreeTabsFrameHost)
#include "test_treetabsframe_host.moc"
