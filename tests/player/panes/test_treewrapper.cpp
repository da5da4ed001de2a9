/*
 * TreeWrapper is tested with a list only, with a view and a list, with neither, and with a view
 * that is deleted under it. Lookups and reloads go to the view once one is set and reach the list
 * only while there is none. Two counting subclasses record which side a reload arrives at, and the
 * remaining tests use real views and lists filled with a few stations. The last test covers
 * TreeWrapperBrowser, which loads an address into its view.
 */
#include "player/panes/treestations.h"
#include "player/panes/treestationview.h"
#include "player/panes/treewrapper.h"
#include "player/panes/treewrapperbrowser.h"
#include "tests/player/panes/presetlisttesting.h"
#include "tests/player/panes/stationviewtesting.h"
#include "tests/support/testmain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

using PresetListTesting::PresetList;

namespace {

// Counts the reloads a wrapper asks of its view and of its list.
class ReloadCountingView : public TreeStationView
{
public:
    // The call is recorded and nothing is rendered, so the test sees the force flag just as the
    // wrapper passed it on.
    void refreshList(bool force) override { forced << force; }
    QList<bool> forced;
};

class ReloadCountingList : public TreeStations
{
public:
    // One entry is added per call, so the list's length is the number of reloads and its values
    // are their force flags.
    void reload(bool force) override { forced << force; }
    QList<bool> forced;
};

// A view showing the stations w1 and w2.
void showTwoStations(TreeStationView& view)
{
    // Both stations are in the view before showStations() runs, so the page is built with them.
    view.appendStation(StationViewTesting::station(QStringLiteral("w1"), QStringLiteral("View One")));
    view.appendStation(StationViewTesting::station(QStringLiteral("w2"), QStringLiteral("View Two")));
    QVERIFY(StationViewTesting::loadPage(view, [&view] { view.showStations(false); }));
}

} // namespace

// One pane's view and list seen as one: lookups ask the view first.
class TestTreeWrapper : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first test, so the program folder is set before any preset list is
    // created.
    void initTestCase() { PresetListTesting::useOwnProgramFolder(); }

    void aWrapperWithOnlyAListNeitherContainsNorListsStations()
    {
        PresetList list;
        list.add("t1", "Tree One");
        TreeStations tree;
        tree.initTree();
        tree.setStationList(&list.stations);
        TreeWrapper wrapper;
        wrapper.setTree(&tree);
        // containsStation() and stations() answer from the view alone. With no view, "t1" counts
        // as not contained although presetById() finds it in the list.
        QVERIFY(!wrapper.containsStation("t1"));
        QVERIFY(wrapper.stations().isEmpty());
        QCOMPARE(wrapper.presetById("t1"), list.stations.first());
        // A list alone is enough for the wrapper to count as loaded.
        QVERIFY(wrapper.isLoaded());
    }

    void aViewThatFindsNoRecordAnswersForTheList()
    {
        PresetList list;
        list.add("t1", "Tree One");
        TreeStations tree;
        tree.initTree();
        tree.setStationList(&list.stations);
        TreeStationView view;
        showTwoStations(view);
        TreeWrapper wrapper;
        wrapper.setTree(&tree);
        wrapper.setView(&view);
        // "t1" is in the list, yet the answer is null: once a view is set, its miss is final and
        // the list is not asked.
        QCOMPARE(wrapper.presetById("t1"), nullptr);
        QCOMPARE(wrapper.presetByUrl("http://127.0.0.1:9/t1"), nullptr);
        // Pointers are compared, so the wrapper must hand out the view's own station object and
        // not a copy.
        QCOMPARE(wrapper.presetById("w2"), view.stationById("w2"));
        QVERIFY(wrapper.containsStation("w1"));
        QVERIFY(!wrapper.containsStation("t1"));
        QCOMPARE(wrapper.stations().size(), 2);
        QVERIFY(wrapper.isLoaded());
    }

    void reloadWithBothReloadsOnlyTheView()
    {
        ReloadCountingView view;
        ReloadCountingList tree;
        TreeWrapper wrapper;
        wrapper.setTree(&tree);
        wrapper.reload(true);
        // With no view set yet, the reload reaches the list, and its force flag arrives unchanged.
        QCOMPARE(tree.forced, QList<bool>{true});
        wrapper.setView(&view);
        wrapper.reload(false);
        QCOMPARE(view.forced, QList<bool>{false});
        // Still the single entry from the first reload: the second one went to the view and left
        // the list alone.
        QCOMPARE(tree.forced, QList<bool>{true});
    }

    void aWrapperWithNeitherDoesNothing()
    {
        TreeWrapper wrapper;
        // Neither side is set here, so each call has to cope with two null pointers; lookups
        // answer null, false or an empty list.
        wrapper.initViews();
        wrapper.reload(true);
        QVERIFY(!wrapper.isLoaded());
        QVERIFY(!wrapper.containsStation("n1"));
        QCOMPARE(wrapper.presetById("n1"), nullptr);
        QCOMPARE(wrapper.presetByUrl("n1"), nullptr);
        QVERIFY(wrapper.stations().isEmpty());
    }

    void aDeletedViewIsNoLongerUsed()
    {
        TreeWrapper wrapper;
        // Created on the heap so that it can be deleted while the wrapper still holds it.
        auto* view = new TreeStationView;
        wrapper.setView(view);
        delete view;
        // The wrapper's pointer turns null by itself, without a setView(nullptr), and the calls
        // below then behave as if no view had been set.
        QCOMPARE(wrapper.view(), nullptr);
        wrapper.reload(true);
        QVERIFY(wrapper.stations().isEmpty());
    }

    void theBrowserWrapperLoadsTheAddressIntoItsView()
    {
        // Declared first and so destroyed last: the folder removes its files when it goes, and the
        // page must stay on disk until the view has loaded it.
        QTemporaryDir folder;
        QFile page(folder.filePath(QStringLiteral("page.html")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><body>wrapped</body></html>");
        // Closing writes out the buffered text, so the view finds the whole page on disk.
        page.close();
        TreeStationView view;
        TreeWrapperBrowser wrapper;
        // The address is first given while there is no view to load it into, which must do no
        // harm. The call inside loadPage() gives it again with the view in place.
        wrapper.setUrl(QUrl::fromLocalFile(page.fileName()).toString());
        wrapper.setView(&view);
        const QUrl address = QUrl::fromLocalFile(page.fileName());
        QVERIFY(StationViewTesting::loadPage(view, [&] { wrapper.setUrl(address.toString()); }));
        QCOMPARE(view.url(), address);
        QVERIFY(view.page()->mainFrame()->toPlainText().contains(QStringLiteral("wrapped")));
    }
};

VELMORA_TEST_MAIN(TestTreeWrapper)
#include "test_treewrapper.moc"
