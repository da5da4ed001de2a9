/*
 * Checks how the pane of recently played stations groups its rows by day, when a refresh takes
 * effect, and which favourites it collects. Tests build stations with fixed play times, put them
 * in a local list, call updateLists and read the tree back as one string per group. The last test
 * drives the same pane through a whole window, whose list of recent stations is static and so
 * outlives the window object. There the pane is filled by selecting it and emptied by the clear
 * command.
 */
#include "player/panes/treerecentframe.h"
#include "player/panes/treestations.h"
#include "player/storage/favoritestations.h"
#include "player/storage/recentstationlist.h"
#include "player/panes/treetabsframe.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QAbstractItemModel>

namespace {

// The time is parsed as ISO text, for example "2025-01-02T09:00:00", so the expected group
// headings are fixed dates and don't depend on the day of the run.
Preset::PresetPtr recentPlayedStation(const QString& id, const QString& name, const QString& played)
{
    auto station = Preset::PresetPtr::create();
    station->setStationId(id);
    station->setStationName(name);
    station->setLastPlayed(QDateTime::fromString(played, Qt::ISODate));
    return station;
}

// Writes straight into the map under the station id, so a second station with the same id replaces
// the first. Each test therefore gives its stations different ids.
void putRecentPlayed(RecentStationList& recent, const Preset::PresetPtr& station)
{
    recent.presetMap().insert(station->stationId(), station);
}

// "group: name, name" per group, top to bottom.
QStringList recentGroups(const TreeRecentFrame& frame)
{
    QStringList groups;
    const QAbstractItemModel* model = frame.recentList()->model();
    // A list without a model counts as empty, so the result is an empty list and no crash.
    for (int row = 0; model && row < model->rowCount(); ++row) {
        const QModelIndex group = model->index(row, 0);
        QStringList names;
        for (int child = 0; child < model->rowCount(group); ++child)
            names << model->index(child, 0, group).data().toString();
        groups << group.data().toString() + QStringLiteral(": ") + names.join(QStringLiteral(", "));
    }
    return groups;
}

} // namespace

// The Recently Played pane, alone and as the window fills it.
class TestTreeRecentFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WindowTesting::useInstalledProgram(); }

    void theHeaderAndListAreNamed()
    {
        TreeRecentFrame frame;
        QCOMPARE(frame.headerText(), QString("Recently Played"));
        QCOMPARE(frame.recentList()->objectName(), QString("TreeRecent"));
        QCOMPARE(frame.centerWidget(), static_cast<QWidget*>(frame.recentList()));
        QVERIFY(!frame.isFilled());
    }

    void stationsOfOneDayShareAGroupNewestOnTop()
    {
        RecentStationList recent;
        // Inserted with the older station of the day first, so the expected "Evening, Morning"
        // can't come from insertion order.
        putRecentPlayed(recent, recentPlayedStation("r1", "Morning", "2025-01-02T09:00:00"));
        putRecentPlayed(recent, recentPlayedStation("r2", "Evening", "2025-01-02T18:00:00"));
        putRecentPlayed(recent, recentPlayedStation("r3", "Yesterday", "2025-01-01T12:00:00"));
        TreeRecentFrame frame;
        frame.updateLists(nullptr, &recent, true);
        QCOMPARE(recentGroups(frame),
                 (QStringList{"02-Jan-2025: Evening, Morning", "01-Jan-2025: Yesterday"}));
    }

    void aFilledPaneChangesOnlyWithForce()
    {
        RecentStationList recent;
        TreeRecentFrame frame;
        // The first fill works without force and marks the pane as filled even though the list is
        // empty. From then on an unforced call leaves the rows alone, which the station "Later"
        // shows.
        frame.updateLists(nullptr, &recent, false);
        QVERIFY(frame.isFilled());
        QCOMPARE(recentGroups(frame), QStringList());
        putRecentPlayed(recent, recentPlayedStation("r1", "Later", "2025-01-02T09:00:00"));
        frame.updateLists(nullptr, &recent, false);
        QCOMPARE(recentGroups(frame), QStringList());
        frame.updateLists(nullptr, &recent, true);
        QCOMPARE(recentGroups(frame), QStringList{"02-Jan-2025: Later"});
        // Emptying the map alone doesn't touch the pane; the forced call after it brings rows and
        // recentStations() in line.
        recent.presetMap().clear();
        frame.updateLists(nullptr, &recent, true);
        QCOMPARE(recentGroups(frame), QStringList());
        QVERIFY(frame.recentStations().isEmpty());
    }

    void theMostPlayedFavouritesAreCollected_data()
    {
        QTest::addColumn<int>("favorites");
        QTest::addColumn<int>("collected");
        QTest::newRow("more than twenty") << 25 << 20;
        QTest::newRow("fewer") << 3 << 3;
        QTest::newRow("none") << 0 << 0;
    }
    void theMostPlayedFavouritesAreCollected()
    {
        QFETCH(int, favorites);
        QFETCH(int, collected);
        FavoriteStations store;
        for (int i = 1; i <= favorites; ++i) {
            auto station = recentPlayedStation(QStringLiteral("f%1").arg(i), QStringLiteral("Favourite %1").arg(i),
                                         "2025-01-01T12:00:00");
            // Play counts run from 1 to the number of favourites, so each is unique and the order
            // by count has one right answer.
            station->setPlayCount(i);
            store.stations().insert(station->stationId(), station);
        }
        RecentStationList recent;
        TreeRecentFrame frame;
        frame.updateLists(&store, &recent, true);
        QCOMPARE(frame.mostPlayedFavorites().size(), collected);
        // constFirst() and constLast() need a non-empty list, which the row "none" doesn't give.
        // With 25 favourites and 20 collected the first has count 25 and the last 25 - 20 + 1 = 6,
        // so counts 1 to 5 are dropped.
        if (collected > 0) {
            QCOMPARE(frame.mostPlayedFavorites().constFirst()->playCount(), favorites);
            QCOMPARE(frame.mostPlayedFavorites().constLast()->playCount(), favorites - collected + 1);
        }
        // Favourites have a last-played time too, yet the tree is built from the recent list
        // alone.
        QCOMPARE(recentGroups(frame), QStringList());
    }

    void theWindowFillsThePaneAndEmptiesItWithTheHistory()
    {
        Saffrel window;
        WindowTesting::openPanes(window);
        auto* frame = qobject_cast<TreeRecentFrame*>(window.paneOfType(TreeTabsFrame::RecentPane));
        QVERIFY(frame);
        Saffrel::recentStations().add(*recentPlayedStation("w1", "Played Today", "2025-01-03T08:00:00"));
        window.slot_treeTabsFrameSelectionChanged(TreeTabsFrame::RecentPane, false);
        QCOMPARE(window.currentPaneType(), int(TreeTabsFrame::RecentPane));
        QCOMPARE(recentGroups(*frame), QStringList{"03-Jan-2025: Played Today"});
        TestSupport::ModalBoxHelper boxes;
        // The answer is set before the clear command, because a modal box would otherwise block
        // the call with nobody to close it.
        boxes.answer(QMessageBox::Yes);
        window.slot_treeTabsFrameClearContents(TreeTabsFrame::RecentPane);
        QCOMPARE(recentGroups(*frame), QStringList());
    }
};

VELMORA_TEST_MAIN(TestTreeRecentFrame)
#include "test_treerecentframe.moc"
