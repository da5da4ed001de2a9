/*
 * Plays stations from the main window's list panes against a local radio server that is started
 * once and shared by the tests. The helpers in the unnamed namespace put one station into a
 * directory, Favorites or Recently Played pane and make that pane current. Each test then builds
 * its own window, passes it to setMainWindow and acts through a row, an action or the Play slot.
 * Results are read from the window's current stream, its status bar, the row's state, the
 * favourites database or the message boxes shown.
 */
#include "player/panes/treebasestations.h"
#include "player/panes/treetabsframe.h"
#include "player/storage/appsettings.h"
#include "player/storage/favoritestations.h"
#include "player/storage/recentstationlist.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/player/mainwindow/stationpanestesting.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/panes/stationlisttesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QStatusBar>

#include <memory>

using namespace PlayingTesting;
using namespace StationPanesTesting;
using namespace StationListTesting;
using TestSupport::IcyTestServer;

namespace {

// Serves as the pane index in addStationList and setCurrentPane, and as a "type" value in the data
// rows below. It therefore has to differ from FavoritesPane and RecentPane, or the wrong helper
// would be picked.
const int kNewStationsPane = 5;

// A station list as the window's current pane, holding one station of the
// user's that plays from the address.
TreeBaseStations* listWithStation(Saffrel& window, const QString& id, const QString& url)
{
    auto* list = new TreeBaseStations;
    window.tabsFrame->addStationList(list, kNewStationsPane, QStringLiteral("New"));
    window.tabsFrame->setCurrentPane(kNewStationsPane);
    // The preset from keep and the BASS::Station announced below get the same id, name and
    // address, so a lookup by id and the row in the list agree on what to play.
    auto preset = keep(id, QStringLiteral("Listed ") + id, {"128"});
    preset->streams().first()->setUrl(url);
    BASS::Station station;
    fill(station, {id, QStringLiteral("Listed ") + id, 1, QString(), QString(), QString(), 128, url});
    // The signal carries the address of a local that ends with this function, so the list has to
    // take what it needs during the emit. Callers also read topLevelItem(0) straight after the
    // return, which needs the row to exist by then.
    emit list->directory()->signal_stationFound(&station);
    return list;
}

// The Favorites or Recently Played pane made current, listing one station
// that plays from the address.
TreeStations* paneWithStation(Saffrel& window, int type, const QString& url)
{
    Preset stored = station(QStringLiteral("Kept Radio %1").arg(type), {url});
    stored.setFavorite(type == TreeTabsFrame::FavoritesPane);
    // Both stores are reached through the class and outlive a single window, so stations of an
    // earlier data row would still be there. Clearing both leaves exactly the one station that the
    // caller's row count of 1 relies on.
    Saffrel::favoriteStations().stations().clear();
    Saffrel::recentStations().clear();
    if (type == TreeTabsFrame::FavoritesPane)
        Saffrel::favoriteStations().addStation(stored);
    else
        Saffrel::recentStations().insert(Preset::PresetPtr::create(stored));
    WindowTesting::openPanes(window);
    window.slot_treeTabsFrameSelectionChanged(uint(type), true);
    return stationsOf(window, type);
}

// The first station's row, under the group nodes of a grouped list.
QModelIndex firstStationIndex(const TreeStations* list)
{
    // Goes down through the first child until an index has no children. In a flat list the loop
    // does not run and row 0 is the station; with one level of groups it runs once, from the group
    // node to its first station.
    QModelIndex index = list->model()->index(0, 0);
    while (list->model()->hasChildren(index))
        index = list->model()->index(0, 0, index);
    return index;
}

} // namespace

// The window playing the rows of its station lists and keeping their
// listen states and favourites.
class TestSaffrelStationLists : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The world is opened before the radio starts. A failed QVERIFY here makes Qt Test skip
        // the test functions, so they can count on both being ready.
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
    }
    // Releases the world as soon as the last test is done instead of leaving it to the destruction
    // of the test object.
    void cleanupTestCase() { m_world.reset(); }

    void anActivatedRowPlaysAndShowsTheSpeaker()
    {
        Saffrel window;
        setMainWindow(&window);
        TreeBaseStations* list = listWithStation(window, "W1", m_radio.url("/w1").toString());
        QTreeWidgetItem* row = list->topLevelItem(0);
        // Emitting the signal takes the place of a double click or Enter on the row, so the test
        // needs no visible window or mouse position.
        emit list->itemActivated(row, 0);
        // The stream pointer is tested first because it can still be null while the station
        // connects. The macro keeps the event loop running and evaluates the condition again until
        // it holds or 30 seconds have passed.
        QTRY_VERIFY_WITH_TIMEOUT(window.currentStream() &&
                                     window.currentStream()->GetStatus() == AppStream::STATUS_PLAYING,
                                 30000);
        QCOMPARE(window.currentStream()->GetStationID(), QStringLiteral("W1"));
        // The state is pushed to the list by hand, so the icon and listen state checked next do
        // not depend on when the window would pass it on.
        list->updateStreamState(window.currentStream());
        QVERIFY(sameIcon(row->icon(0), ":/Saffrel/Resources/speaker_medium_16.png"));
        QCOMPARE(list->stationItem(row)->listenState(), 1);
        QVERIFY(window.isStationOpen("W1"));
    }

    void playingWithoutRowOrAddressIsReported_data()
    {
        QTest::addColumn<bool>("withRow");
        QTest::addColumn<QString>("message");
        QTest::newRow("no row") << false << "You must select a station first";
        QTest::newRow("no address") << true << "No valid URL found";
    }
    // The list also holds W2, which has an address, so the messages come from what playStationItem
    // is given and not from an empty list. A null item yields the first message, a genre node
    // without an address the second.
    void playingWithoutRowOrAddressIsReported()
    {
        QFETCH(bool, withRow);
        QFETCH(QString, message);
        Saffrel window;
        setMainWindow(&window);
        TreeBaseStations* list = listWithStation(window, "W2", m_radio.url("/w2").toString());
        QTreeWidgetItem* node = list->createItem(TreeStationItem::GenreNode);
        list->addTopLevelItem(node);
        window.playStationItem(withRow ? node : nullptr);
        QCOMPARE(window.statusBar->currentMessage(), message);
        // Either having no stream or having one that is not playing counts as a refusal.
        QVERIFY(!window.currentStream() || window.currentStream()->GetStatus() != AppStream::STATUS_PLAYING);
    }

    // Play with no stream and no last played station takes the station
    // selected in the current pane.
    void playWithNothingToResumePlaysTheSelection_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("selected");
        QTest::newRow("a directory list's row") << kNewStationsPane << true;
        QTest::newRow("a favourite") << int(TreeTabsFrame::FavoritesPane) << true;
        QTest::newRow("a recent station") << int(TreeTabsFrame::RecentPane) << true;
        QTest::newRow("no row") << kNewStationsPane << false;
        QTest::newRow("no favourite") << int(TreeTabsFrame::FavoritesPane) << false;
    }
    void playWithNothingToResumePlaysTheSelection()
    {
        QFETCH(int, type);
        QFETCH(bool, selected);
        // Clears the setting before the window is built, so that no station left over from an
        // earlier test or data row can be resumed in place of the selection.
        AppSettings::instance().SetLastPlayedStation(QString());
        Saffrel window;
        setMainWindow(&window);
        // The path contains the pane type, for example "/p5" for the directory list, so the
        // address compared at the end belongs to this data row.
        const QString url = m_radio.url(QStringLiteral("/p%1").arg(type)).toString();
        if (type == kNewStationsPane) {
            TreeBaseStations* list = listWithStation(window, "P1", url);
            list->setCurrentItem(selected ? list->topLevelItem(0) : nullptr);
        } else {
            TreeStations* list = paneWithStation(window, type, url);
            QCOMPARE(window.currentPaneType(), type);
            // The wait allows for a list that fills after the pane is selected. In a grouped list
            // the single top-level row is the group node, which is why the station is then looked
            // up with firstStationIndex.
            QTRY_COMPARE(list->model()->rowCount(), 1);
            list->setCurrentIndex(selected ? firstStationIndex(list) : QModelIndex());
        }
        window.slot_TogglePlay();
        // Without a selection the message has to be there as soon as the slot returns, and no
        // stream may have been made. The wait for playing below applies only to the rows with a
        // selection.
        if (!selected) {
            QCOMPARE(window.statusBar->currentMessage(), QStringLiteral("You must select a station first"));
            QVERIFY(!window.currentStream());
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(window.currentStream() &&
                                     window.currentStream()->GetStatus() == AppStream::STATUS_PLAYING,
                                 30000);
        QCOMPARE(window.currentStream()->GetURL(), url);
    }

    void aLastFmRowBecomesAFavouriteInTheDatabase()
    {
        Saffrel window;
        setMainWindow(&window);
        TreeBaseStations* list = listWithStation(window, "W3", "lastfm://globaltags/jazz");
        QTreeWidgetItem* row = list->topLevelItem(0);
        // QSignalSpy keeps the arguments as QVariants, so the pointer type has to be registered
        // before the spy is created.
        qRegisterMetaType<TreeStationItem*>("TreeStationItem*");
        QSignalSpy added(list, &TreeBaseStations::signal_favoriteAdded);
        TestSupport::ModalBoxHelper boxes;
        list->addFavoriteItem(row);
        // An empty list means that the station was added without a message box. The helper is
        // created before the call so that it would have seen one.
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(added.count(), 1);
        QVERIFY(StationFavoritesDatabase::instance().containsStation("W3"));
        QVERIFY(list->stationItem(row)->isFavorite());
    }

    void aRowOfTheUsersGetsAButtonOnTheMainToolbar()
    {
        Saffrel window;
        setMainWindow(&window);
        TreeBaseStations* list = listWithStation(window, "W4", m_radio.url("/w4").toString());
        // Sets the item that a context menu would have been opened on, so the action can be
        // triggered without showing a menu.
        list->setContextItem(list->topLevelItem(0));
        TestSupport::ModalBoxHelper boxes;
        list->action(TreeBaseStations::ActionAddToToolbar)->trigger();
        QVERIFY(window.isStationOnToolbar("W4"));
        // An id that belongs to no station is answered with a message box. The test waits for it,
        // since it may appear only after the call has returned.
        window.addToolbarStationById("unknown");
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.texts().last(), QStringLiteral("Station not found"));
    }

private:
    std::unique_ptr<PlayingWorld> m_world;
    IcyTestServer m_radio;
};

// The class with Q_OBJECT is defined in a .cpp, so the generated .moc has to be included after it
// or the meta-object code would be missing at link time.
VELMORA_TEST_MAIN(TestSaffrelStationLists)
#include "test_saffrel_stationlists.moc"
