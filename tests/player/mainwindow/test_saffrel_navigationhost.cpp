/*
 * Checks that the main window passes news about stations on to the navigation host, its tabs
 * frame, and so to the HTML views and station lists there: a station starting to play, schedules
 * changing, a station being edited, a refresh, the Escape key. Each test makes its own window and
 * names it the main window before it builds views or lists; the views are given no window
 * themselves, so that order has to be kept. Effects are read from the rendered page, the list rows
 * or the window's own queries. The world and the radio are shared by all tests.
 */
#include "player/panes/treebasestations.h"
#include "player/panes/treefeaturedframe.h"
#include "player/panes/treefeaturedview.h"
#include "player/panes/treenewstationsframe.h"
#include "player/panes/treenewstationsview.h"
#include "player/panes/treerecentframe.h"
#include "player/panes/treestations.h"
#include "player/panes/treestationview.h"
#include "player/panes/treetabsframe.h"
#include "player/panes/treewrapper.h"
#include "player/playback/schedulelist.h"
#include "player/storage/schedule.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/panes/stationlisttesting.h"
#include "tests/player/panes/stationviewtesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"

#include <QGuiApplication>
#include <QSignalSpy>

#include <memory>

using namespace PlayingTesting;
using TestSupport::IcyTestServer;

namespace {

// Counts the reloads the window's refresh asks of the Last.fm list.
class ReloadCountingStations : public TreeBaseStations
{
public:
    // Replaces the real reload, so a refresh does nothing but raise the counter, which the test
    // reads directly.
    void reload() override { ++reloads; }
    int reloads = 0;
};

// An HTML view showing the stations, registered with the window's host.
void showNavigationStations(TreeStationView& view, const QStringList& ids)
{
    // The page gets a fixed size and must have finished loading before its elements can be
    // queried. QVERIFY in this helper returns from the helper alone: the failure is recorded, but
    // the calling test goes on.
    view.resize(600, 400);
    for (const QString& id : ids)
        view.appendStation(StationViewTesting::station(id, QStringLiteral("Navigation ") + id));
    QVERIFY(StationViewTesting::loadPage(view, [&view] { view.showStations(false); }));
}

// Asks the page itself for the picture's address; for the station N1 the element is
// idListenImage_N1. If there is no such element the script fails and the result is an empty
// string.
QString navigationListenPicture(TreeStationView& view, const QString& id)
{
    return view.page()
        ->mainFrame()
        ->evaluateJavaScript(
            QStringLiteral("document.getElementById('idListenImage_%1').getAttribute('src')").arg(id))
        .toString();
}

// Looks for an image inside the station's element, so an element that is there but empty counts as
// unmarked.
bool hasScheduleMark(TreeStationView& view, const QString& id)
{
    return !StationViewTesting::element(view, QStringLiteral("#idScheduledImage_%1 img").arg(id)).isNull();
}

} // namespace

// The window's steps that tell the navigation host about stations.
class TestSaffrelNavigationHost : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
    }
    void cleanupTestCase() { m_world.reset(); }

    // Follows one activation from the list row to playback, then back to the row and to the view.
    // N2 is in the view as well, to show that a station not playing keeps a different picture.
    void aPlayingStationReachesTheViewsAndTheStationLists()
    {
        Saffrel window;
        setMainWindow(&window);
        auto* list = new TreeBaseStations;
        window.tabsFrame->addStationList(list, TreeTabsFrame::LastFMPane, QStringLiteral("Last.fm"));
        const QString url = m_radio.url("/n1").toString();
        // The kept station's first stream is pointed at the test radio, so that activating the row
        // plays from there.
        StationListTesting::keep(QStringLiteral("N1"), QStringLiteral("Navigation N1"), {"128"})
            ->streams()
            .first()
            ->setUrl(url);
        BASS::Station station;
        StationListTesting::fill(station, {QStringLiteral("N1"), QStringLiteral("Navigation N1"), 1, QString(),
                                           QString(), QString(), 128, url});
        // Emitting the directory's signal takes the place of a search result. The row has to exist
        // as soon as the signal returns, since it is fetched without waiting.
        emit list->directory()->signal_stationFound(&station);
        TreeStationView view;
        showNavigationStations(view, {QStringLiteral("N1"), QStringLiteral("N2")});
        QTreeWidgetItem* row = list->topLevelItem(0);
        QVERIFY(row);
        // Column 6 is empty before playback and gets its text some time after the station starts,
        // which is why it is polled further down.
        QVERIFY(row->text(6).isEmpty());
        emit list->itemActivated(row, 0);
        // There may be no current stream at first, so the pointer is tested before its status. The
        // long limit leaves time for connecting and buffering.
        QTRY_VERIFY_WITH_TIMEOUT(window.currentStream()
                                     && window.currentStream()->GetStatus() == AppStream::STATUS_PLAYING,
                                 30000);
        QTRY_COMPARE(list->stationItem(row)->listenState(), 1);
        QVERIFY(StationListTesting::sameIcon(row->icon(0), ":/Saffrel/Resources/speaker_medium_16.png"));
        QTRY_VERIFY(!row->text(6).isEmpty());
        // The playing station offers to stop: its picture is now the stop button.
        QCOMPARE(navigationListenPicture(view, "N1"), QStringLiteral("qrc:/Saffrel/Resources/stop_large_over.png"));
        QVERIFY(navigationListenPicture(view, "N2") != navigationListenPicture(view, "N1"));
    }

    // Adds a schedule for S1 and then removes it; the second argument of updateSchedules is false
    // for adding and true for removing. S2 has no schedule and must stay unmarked.
    void changedSchedulesMarkTheirStationsInTheViews()
    {
        Saffrel window;
        setMainWindow(&window);
        TreeStationView view;
        showNavigationStations(view, {QStringLiteral("S1"), QStringLiteral("S2")});
        Dravik::Schedule schedule;
        schedule.preset.setStationId(QStringLiteral("S1"));
        schedule.preset.setStationName(QStringLiteral("Navigation S1"));
        window.updateSchedules({&schedule}, false);
        QVERIFY(hasScheduleMark(view, "S1"));
        QVERIFY(!hasScheduleMark(view, "S2"));
        QList<Dravik::Schedule*> stored;
        // The removal is given the schedules that the list holds for the station, not the local
        // object used for adding.
        ScheduleList::instance().schedulesForStation(QStringLiteral("S1"), stored);
        window.updateSchedules(stored, true);
        QVERIFY(!hasScheduleMark(view, "S1"));
    }

    void anEditedStationRendersTheViewsAgain()
    {
        Saffrel window;
        setMainWindow(&window);
        TreeStationView view;
        showNavigationStations(view, {QStringLiteral("E1")});
        // Created after the first load has finished, so any load it records comes from the update.
        // The call names no station, and the views must still be rendered again.
        QSignalSpy loaded(&view, &QWebView::loadFinished);
        window.updateStation(nullptr, true);
        QTRY_VERIFY(!loaded.isEmpty());
    }

    // The same view with two stations is set for the featured and the new stations pane, yet only
    // the featured one reports them. The count thus depends on the type of the current pane and
    // not just on what its view shows.
    void theCurrentPanesStationsComeFromItsWrapper_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("count");
        QTest::newRow("featured") << int(TreeTabsFrame::FeaturedPane) << 2;
        QTest::newRow("new stations") << int(TreeTabsFrame::NewStationsPane) << 0;
        QTest::newRow("search") << int(TreeTabsFrame::SearchPane) << 0;
    }

    void theCurrentPanesStationsComeFromItsWrapper()
    {
        QFETCH(int, type);
        QFETCH(int, count);
        Saffrel window;
        setMainWindow(&window);
        WindowTesting::openPanes(window);
        // Belongs to the test and not to a pane, so the number of stations is known: C1 and C2.
        TreeStationView view;
        showNavigationStations(view, {QStringLiteral("C1"), QStringLiteral("C2")});
        window.tabsFrame->wrapper(TreeTabsFrame::FeaturedPane)->setView(&view);
        window.tabsFrame->wrapper(TreeTabsFrame::NewStationsPane)->setView(&view);
        window.tabsFrame->setCurrentPane(type);
        QList<Preset::PresetPtr> stations;
        window.currentPaneStations(stations);
        QCOMPARE(stations.size(), count);
    }

    // The panes' own views are their wrappers'; the Recently Played
    // list's favourite commands reach the window's favourites.
    void thePanesViewsAndListsAreWiredToTheHostAndTheWindow()
    {
        Saffrel window;
        setMainWindow(&window);
        WindowTesting::openPanes(window);
        TreeTabsFrame& host = *window.tabsFrame;
        // qobject_cast gives null for a missing pane as well as for one of another class, so the
        // single check below covers both.
        auto* newStations = qobject_cast<TreeNewStationsFrame*>(host.paneByType(TreeTabsFrame::NewStationsPane));
        auto* featured = qobject_cast<TreeFeaturedFrame*>(host.paneByType(TreeTabsFrame::FeaturedPane));
        auto* recent = qobject_cast<TreeRecentFrame*>(host.paneByType(TreeTabsFrame::RecentPane));
        QVERIFY(newStations && featured && recent);
        QCOMPARE(host.wrapper(TreeTabsFrame::NewStationsPane)->view(), newStations->newStationsView());
        QCOMPARE(host.wrapper(TreeTabsFrame::FeaturedPane)->view(), featured->featuredView());

        Preset preset = station(QStringLiteral("Recent Favourite"), {m_radio.url("/r1").toString()});
        recent->recentList()->addFavorite(&preset);
        // Favourites are looked up by station id, so the local preset serves for the check before
        // and after the removal.
        QVERIFY(window.isFavoriteStation(preset.stationId()));
        TestSupport::ModalBoxHelper boxes;
        // The removal asks for confirmation in a modal box, which would block the test, so the
        // answer is arranged beforehand.
        boxes.answer(QMessageBox::Yes);
        recent->recentList()->removeFavorite(&preset);
        QVERIFY(!window.isFavoriteStation(preset.stationId()));
    }

    // The slot is called directly, so the view believes a request is running and sets the waiting
    // cursor. Escape goes to the window, which has to pass it on to the view.
    void escapeEndsTheViewsWaitForTheirRequests()
    {
        Saffrel window;
        setMainWindow(&window);
        TreeStationView view;
        // 100: the view's own station-update request.
        view.slot_bnAPIStarted(100);
        QVERIFY(QGuiApplication::overrideCursor());
        QTest::keyClick(&window, Qt::Key_Escape);
        // Override cursors are stacked, and null means that none is left, not merely that the last
        // one was taken off.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // Refreshes twice with the same list: while another pane is current the counter must stay at
    // 0, and once the Last.fm pane is current it must be exactly 1.
    void refreshReloadsTheLastFmListWhenItIsCurrent()
    {
        Saffrel window;
        setMainWindow(&window);
        window.tabsFrame->addStationList(new TreeBaseStations, TreeTabsFrame::SearchPane, QStringLiteral("Search"));
        auto* list = new ReloadCountingStations;
        window.tabsFrame->addStationList(list, TreeTabsFrame::LastFMPane, QStringLiteral("Last.fm"));
        window.action_Refresh->trigger();
        QCOMPARE(list->reloads, 0);
        window.tabsFrame->setCurrentPane(TreeTabsFrame::LastFMPane);
        window.action_Refresh->trigger();
        QCOMPARE(list->reloads, 1);
    }

    // An id that belongs to no favourite must be ignored; run() returns false because no menu came
    // up.
    void aStationThatIsNoFavouriteOpensNoMenu()
    {
        Saffrel window;
        setMainWindow(&window);
        TestSupport::PopupMenuHelper menu;
        QVERIFY(!menu.run([&window] { window.showFavoriteStationMenu(QStringLiteral("none"), QPoint(5, 5)); }));
    }

private:
    // Set up once for the class, as opening the world and starting the radio is needed by the
    // tests that play or refer to its addresses.
    std::unique_ptr<PlayingWorld> m_world;
    IcyTestServer m_radio;
};

VELMORA_TEST_MAIN(TestSaffrelNavigationHost)
#include "test_saffrel_navigationhost.moc"
