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
    void refreshList(bool force) override { forced << force; }
    QList<bool> forced;
};

class ReloadCountingList : public TreeStations
{
public:
    void reload(bool force) override { forced << force; }
    QList<bool> forced;
};

// A view showing the stations w1 and w2.
void showTwoStations(TreeStationView& view)
{
    view.appendStation(StationViewTesting::station(QStringLiteral("w1"), QStringLiteral("View One")));
    view.appendStation(StationViewTesting::station(QStringLiteral("w2"), QStringLiteral("View Two")));
    QVERIFY(StationViewTesting::loadPage(view, [&view] { view.showStations(false); }));
}

QString wrapperListenPicture(TreeStationView& view, const QString& id)
{
    return view.page()
        ->mainFrame()
        ->evaluateJavaScript(
            QStringLiteral("document.getElementById('idListenImage_%1').getAttribute('src')").arg(id))
        .toString();
}

} // namespace

// One pane's view and list seen as one: changes go to both, lookups ask
// the view first.
class TestTreeWrapper : public QObject
{
    Q_OBJECT
private slots:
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
        QVERIFY(!wrapper.containsStation("t1"));
        QVERIFY(wrapper.stations().isEmpty());
        QCOMPARE(wrapper.presetById("t1"), list.stations.first());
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
        QCOMPARE(wrapper.presetById("t1"), nullptr);
        QCOMPARE(wrapper.presetByUrl("http://127.0.0.1:9/t1"), nullptr);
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
        QCOMPARE(tree.forced, QList<bool>{true});
        wrapper.setView(&view);
        wrapper.reload(false);
        QCOMPARE(view.forced, QList<bool>{false});
        QCOMPARE(tree.forced, QList<bool>{true});
    }

    void aListenStateReachesTheViewAndTheList()
    {
        PresetList list;
        Preset* record = list.add("w1", "Tree Copy");
        TreeStations tree;
        tree.initTree();
        tree.setStationList(&list.stations);
        TreeStationView view;
        showTwoStations(view);
        TreeWrapper wrapper;
        wrapper.setView(&view);
        wrapper.setTree(&tree);
        wrapper.setListenState("w1", 4);
        QCOMPARE(record->connectionState(), 4);
        QCOMPARE(wrapperListenPicture(view, "w1"), QStringLiteral("qrc:/Saffrel/Resources/stop_large_over.png"));
    }

    void removingAStationTakesItFromTheViewAndTheList()
    {
        PresetList list;
        list.add("w1", "Tree Copy");
        list.add("t2", "Tree Two");
        TreeStations tree;
        tree.initTree();
        tree.setStationList(&list.stations);
        TreeStationView view;
        showTwoStations(view);
        TreeWrapper wrapper;
        wrapper.setView(&view);
        wrapper.setTree(&tree);
        wrapper.removeStationRecord(*list.stations.first(), false);
        QVERIFY(!view.containsStation("w1"));
        QCOMPARE(tree.presetById("w1"), nullptr);
        QVERIFY(tree.presetById("t2"));
    }

    void aWrapperWithNeitherDoesNothing()
    {
        TreeWrapper wrapper;
        Preset station;
        station.setStationId("n1");
        wrapper.initViews();
        wrapper.setListenState("n1", 1);
        wrapper.updateStreams(station);
        wrapper.updateOtherStreams(station);
        wrapper.updatePlayCount(station);
        wrapper.setScheduled("n1", true);
        wrapper.setFavoriteState("n1", true);
        wrapper.refreshStation("n1");
        wrapper.reloadPage();
        wrapper.reloadStations();
        wrapper.addStation(station, true);
        wrapper.removeStation("n1", true);
        wrapper.scrollToStation("n1", true);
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
        auto* view = new TreeStationView;
        wrapper.setView(view);
        delete view;
        QCOMPARE(wrapper.view(), nullptr);
        wrapper.setListenState("w1", 1);
        QVERIFY(wrapper.stations().isEmpty());
    }

    void theBrowserWrapperLoadsTheAddressIntoItsView()
    {
        QTemporaryDir folder;
        QFile page(folder.filePath(QStringLiteral("page.html")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><body>wrapped</body></html>");
        page.close();
        TreeStationView view;
        TreeWrapperBrowser wrapper;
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
