/*
 * Drives the main window's handling of its panes and checks what reaches the stores, the status
 * bar and the message boxes. Most tests build a PaneWindow or a bare Saffrel, call a slot or emit
 * a pane's signal as the user's action would, and compare the window's state with the databases.
 * Those databases, the settings and the exclude rules are shared by the whole process, so init()
 * empties the bookmark and history stores before a test runs. Work done on a worker or over the
 * local HTTP server is awaited by polling or by waiting for its closing box. Answers to modal
 * questions are prepared before the call that asks them.
 */
#include "bassqt/bassqt.h"
#include "player/dialogs/minipanel.h"
#include "player/panes/stationproperties.h"
#include "player/services/brontalradioapi.h"
#include "player/panes/treebase.h"
#include "player/panes/treebaseframe.h"
#include "player/panes/treefavorites.h"
#include "player/panes/treefavoritesframe.h"
#include "player/panes/treelibrary.h"
#include "player/panes/treetabsframe.h"
#include "player/panes/treewishlistframe.h"
#include "player/playback/appstream.h"
#include "player/storage/appdatabase.h"
#include "player/storage/appsettings.h"
#include "player/storage/downloadvideo.h"
#include "player/storage/favoritestations.h"
#include "player/storage/preset.h"
#include "player/storage/recentstationlist.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "player/storage/stationhistorydatabase.h"
#include "player/storage/video.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>

#include <algorithm>

using namespace WindowTesting;
using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;
using TestSupport::ModalBoxHelper;

namespace PaneCoordinationTest {

// Held as plain ints because QCOMPARE wants both sides to have one type, and currentPaneType() and
// the show() helper work with ints.
const int kCoordFavorites = TreeTabsFrame::FavoritesPane;
const int kCoordSearch = TreeTabsFrame::SearchPane;
const int kCoordRecent = TreeTabsFrame::RecentPane;
const int kCoordTrackHistory = TreeTabsFrame::TrackHistoryPane;
const int kCoordBookmarks = TreeTabsFrame::BookmarksPane;
const QByteArray kCoordExcludeListPath = "/downloads/excludelist.xml";

// The fields derive from the id alone, so two calls with "A" describe the same track; tests rely
// on this to look up or remove a track through a freshly built object.
BASS::TrackInfo song(const QString& id)
{
    BASS::TrackInfo info;
    info.SetID(id);
    info.SetArtist("Artist " + id);
    info.SetTitle("Title " + id);
    return info;
}

QSharedPointer<Video> video(const QString& id)
{
    DownloadVideo record;
    record.id = id;
    record.title = "Video " + id;
    record.url = "http://127.0.0.1:9/watch?v=" + id;
    auto result = QSharedPointer<Video>::create();
    result->setRecord(record);
    return result;
}

// Writes to the database directly, past any window that is open, so a window learns of the new
// entries only by reading the store again.
void bookmark(const QString& id)
{
    AppDatabase::instance().addWishListTrack(song(id));
    AppDatabase::instance().addWishListVideo(*video(id));
}


int historyRows()
{
    // The rows come back as pointers that the caller has to delete. qDeleteAll() frees the objects
    // but leaves the list's length alone, so size() is still the row count.
    QList<Preset*> rows;
    StationHistoryDatabase::instance().selectAll(rows);
    qDeleteAll(rows);
    return rows.size();
}

// A station list of three columns as the page of the type.
TreeBase* addList(Saffrel& window, int type)
{
    auto* list = new TreeBase;
    list->setHeaderLabels({"Name", "Genre", "Bitrate"});
    // A stretched last section would take whatever width is left over; without it the columns are
    // exactly 100 wide and later widths can be compared as numbers.
    list->header()->setStretchLastSection(false);
    for (int column = 0; column < 3; ++column)
        list->header()->resizeSection(column, 100);
    window.tabsFrame->addStationList(list, type, QString::number(type));
    return list;
}

// The window with its panes open; the deferred start-up has not run.
struct PaneWindow
{
    // The member window is built before this body runs, although it is declared further down, so
    // openPanes() gets a finished window.
    PaneWindow() { WindowTesting::openPanes(window); }
    // Goes straight to the slot that a change of tab would reach, so a pane can be shown again, or
    // refreshed, without moving the selection.
    void show(int type, bool refresh = false) { window.slot_treeTabsFrameSelectionChanged(uint(type), refresh); }
    // Gives null for a pane that is no TreeBaseFrame, so it is meant for types such as bookmarks
    // and track history.
    TreeBaseFrame* frame(int type) const { return qobject_cast<TreeBaseFrame*>(window.paneOfType(type)); }
    Saffrel window;
};

} // namespace PaneCoordinationTest

using namespace PaneCoordinationTest;

// The panes load when first shown or refreshed and clear on request; the
// station lists' reports and the window's small commands around them.
class TestSaffrelPaneCoordination : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { useInstalledProgram(); }
    // Qt Test runs this before every test function and every data row, which is what lets the
    // tests compare exact counts such as one bookmark or one history row.
    void init()
    {
        AppDatabase::instance().clearWishLists();
        StationHistoryDatabase::instance().clear();
    }

    void bookmarksAreReadOnceAndAgainOnRefresh()
    {
        bookmark("A");
        PaneWindow panes;
        panes.show(kCoordBookmarks);
        // Read on a worker; the pane shows them once read.
        QTRY_VERIFY(panes.frame(kCoordBookmarks)->isLoaded());
        QCOMPARE(panes.window.songBookmarks().keys().size(), 1);
        QCOMPARE(panes.window.videoBookmarks().keys(), QStringList{"A"});
        // "B" goes into the store behind the window's back. Showing the pane again must leave the
        // counts at 1, and only the refresh below raises them to 2.
        bookmark("B");
        panes.show(kCoordSearch);
        panes.show(kCoordBookmarks);
        QCOMPARE(panes.window.songBookmarks().size(), 1);
        QCOMPARE(panes.window.videoBookmarks().size(), 1);
        panes.show(kCoordBookmarks, true);
        // The refresh is read on a worker as well, so the songs are polled; the videos are
        // expected to be in place by the time both songs are.
        QTRY_COMPARE(panes.window.songBookmarks().size(), 2);
        QCOMPARE(panes.window.videoBookmarks().keys(), (QStringList{"A", "B"}));
    }

    void trackHistoryLoadsOnFirstShowOnRefreshAndWhenChanged()
    {
        PaneWindow panes;
        panes.show(kCoordTrackHistory);
        // The status message serves as the trace of a load. It is cleared after each look, so
        // finding "Loading..." again means that another load took place.
        QCOMPARE(panes.window.statusBar->currentMessage(), QString("Loading..."));
        QVERIFY(panes.frame(kCoordTrackHistory)->isLoaded());
        panes.window.statusBar->clearMessage();
        panes.show(kCoordSearch);
        panes.show(kCoordTrackHistory);
        QVERIFY(panes.window.statusBar->currentMessage().isEmpty());
        panes.show(kCoordTrackHistory, true);
        QCOMPARE(panes.window.statusBar->currentMessage(), QString("Loading..."));
        panes.window.statusBar->clearMessage();
        panes.show(kCoordSearch);
        AppStream stream;
        stream.setTrackInfo(song("T1"));
        // A track added while another pane is current only marks the history as changed. The next
        // showing then loads without a refresh and takes the mark away.
        panes.window.addToTrackHistory(&stream);
        QVERIFY(panes.window.isTrackHistoryChanged());
        panes.show(kCoordTrackHistory);
        QCOMPARE(panes.window.statusBar->currentMessage(), QString("Loading..."));
        QVERIFY(!panes.window.isTrackHistoryChanged());
    }

    void theBackHistoryHoldsEachPaneOnce()
    {
        PaneWindow panes;
        // Five showings of three panes: Search and Favorites come twice, and a second visit must
        // move the entry instead of adding another.
        for (int type : {kCoordSearch, kCoordFavorites, kCoordBookmarks, kCoordSearch, kCoordFavorites})
            panes.show(type);
        const QList<int> history = panes.window.paneHistory();
        // A set drops duplicates, so equal sizes mean that no pane is in the history twice.
        QCOMPARE(QSet<int>(history.begin(), history.end()).size(), history.size());
        // The history holds tab indexes, not pane types, hence the conversion before comparing.
        QCOMPARE(history.last(), panes.window.tabsFrame->tabIndexOf(kCoordFavorites));
        QCOMPARE(panes.window.currentPaneType(), kCoordFavorites);
    }

    void aStationListIsClearedWithoutAQuestion()
    {
        PaneWindow panes;
        TreeBase* list = addList(panes.window, kCoordFavorites);
        new QTreeWidgetItem(list, {"Station"});
        ModalBoxHelper boxes;
        // Emitted from the tabs frame, so the connection to the window is tested along with the
        // clearing.
        emit panes.window.tabsFrame->signal_clearContents(kCoordFavorites);
        QCOMPARE(list->topLevelItemCount(), 0);
        QVERIFY(boxes.boxes().isEmpty());
    }

    void clearingStationHistoryAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("erased");
        QTest::newRow("no keeps everything") << int(QMessageBox::No) << false;
        QTest::newRow("yes erases rows and file") << int(QMessageBox::Yes) << true;
    }
    void clearingStationHistoryAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, erased);
        PaneWindow panes;
        // One row in the database and an empty file at the recent list's path give both parts of
        // the history something to lose.
        Preset station = PlayingTesting::station("Station H1", {"http://127.0.0.1:9/h1"});
        QVERIFY(StationHistoryDatabase::instance().saveStation(&station, 1));
        const QString recentFile = Saffrel::recentStations().filePath();
        QFile file(recentFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        ModalBoxHelper boxes;
        // The question is modal and blocks inside the slot, so its answer has to be set before the
        // slot is called.
        boxes.answer(QMessageBox::StandardButton(answer));
        panes.window.slot_treeTabsFrameClearContents(kCoordRecent);
        QCOMPARE(boxes.texts(), QStringList{"This will erase all of your Station History. Proceed?"});
        QCOMPARE(historyRows(), erased ? 0 : 1);
        // Polled, so that the file may also disappear after the slot has returned.
        QTRY_COMPARE(QFile::exists(recentFile), !erased);
    }

    void clearingBookmarksAsksAndEmptiesBothStores()
    {
        bookmark("A");
        PaneWindow panes;
        panes.show(kCoordBookmarks);
        ModalBoxHelper boxes;
        boxes.answer(QMessageBox::Yes);
        // The same request as from the tabs frame, but coming from the Library tree, which has a
        // signal of its own for it.
        emit panes.window.libraryTree->signal_clearContents(kCoordBookmarks);
        QCOMPARE(boxes.texts(), QStringList{"This will erase all of your Bookmarks. Proceed?"});
        QVERIFY(panes.window.songBookmarks().isEmpty());
        QVERIFY(panes.window.videoBookmarks().isEmpty());
        panes.show(kCoordBookmarks, true);
        QVERIFY(panes.window.songBookmarks().isEmpty());
        QVERIFY(panes.window.videoBookmarks().isEmpty());
    }

    void aLocalAnswerNeverShowsCancel_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("shown");
        // A local answer has nothing to cancel: the button stays hidden and the id is not kept as
        // pending. Id 4711 shows the button and is pending until its finish is reported.
        QTest::newRow("local answer") << int(BrontalRadioAPI::LocalRequestId) << false;
        QTest::newRow("network request") << 4711 << true;
    }
    void aLocalAnswerNeverShowsCancel()
    {
        QFETCH(int, id);
        QFETCH(bool, shown);
        Saffrel window;
        window.showCancelButton(false);
        // The slots are overloaded on the second argument, and a bare nullptr would fit more than
        // one; the cast picks the overload.
        window.slot_downloadStarted(id, static_cast<QWidget*>(nullptr));
        // The window is not shown, so isVisible() would be false for its children in either case.
        // isHidden() tells whether the button itself was hidden.
        QCOMPARE(!window.btCancel->isHidden(), shown);
        QCOMPARE(window.pendingDownloads().contains(id), shown);
        window.slot_downloadFinished(id, static_cast<QWidget*>(nullptr));
        QVERIFY(window.btCancel->isHidden());
        QVERIFY(window.pendingDownloads().isEmpty());
        // The finish above has hidden the button again, so this checks the station-list overload
        // from a fresh state.
        window.slot_downloadStarted(id, static_cast<TreeBaseStations*>(nullptr));
        QCOMPARE(!window.btCancel->isHidden(), shown);
    }

    void refreshFromServerJoinsTheExcludeRules()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        server.route(kCoordExcludeListPath,
                     HttpRoute::text("<x><ExcludeList><Text>Jingle Bells Ad</Text><Type>Chars</Type></ExcludeList></x>",
                                     "text/xml"));
        useDirectory(server.url().toString());
        Saffrel window;
        // Asked without any object, the exclude rules may outlast a test; a title used nowhere
        // else and this check beforehand show that the rule came from the server.
        QVERIFY(!BASS::BassQt::IsExcludedTitle("Jingle Bells Ad"));
        ModalBoxHelper boxes;
        window.slot_refreshFromServer();
        // The slot returns while the request is still under way. The box "Refresh finished" marks
        // the end, and the checks for idleness have to come after it.
        QVERIFY(window.isRefreshRunning());
        QVERIFY(boxes.waitForBoxes(1, 10000));
        QCOMPARE(boxes.texts(), QStringList{"Refresh finished"});
        QVERIFY(!window.isRefreshRunning());
        QVERIFY(!window.isBusyCursorShown());
        QVERIFY(BASS::BassQt::IsExcludedTitle("Jingle Bells Ad"));
        // The server is a local and ends with this function, so the directory address must not go
        // on pointing to it.
        useDirectory(kClosedDirectory);
    }

    // Each refresh sends the whole list again; a rule held already is not
    // added twice.
    void aRefreshAgainAddsNoRuleTwice()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        server.route(kCoordExcludeListPath,
                     HttpRoute::text("<x><ExcludeList><Text>Repeated Jingle</Text><Type>Abs</Type></ExcludeList></x>",
                                     "text/xml"));
        Saffrel window;
        // Started while no directory answers, so that no sign-in is asked for.
        window.slot_selectFavs();
        // Waits until the start-up has given up on the closed directory; only then may the address
        // change to the local server, or the start-up could reach it too.
        QTRY_VERIFY(window.isOffline());
        useDirectory(server.url().toString());
        ModalBoxHelper boxes;
        // Rules from earlier tests may still be held, so the count is compared with this starting
        // value: before + 1 after the first refresh and still before + 1 after the second.
        const int before = BASS::BassQt::GetMetaDataListCount();
        for (int refresh = 1; refresh <= 2; ++refresh) {
            window.slot_refreshFromServer();
            // Boxes are counted from the start of the test, so the first pass waits for one and
            // the second for two.
            QVERIFY(boxes.waitForBoxes(refresh, 10000));
            QCOMPARE(server.requestCount(), refresh);
            QCOMPARE(BASS::BassQt::GetMetaDataListCount(), before + 1);
        }
        QVERIFY(BASS::BassQt::IsExcludedTitle("Repeated Jingle"));
        useDirectory(kClosedDirectory);
    }

    void aSecondRefreshWhileOneRunsIsRefused()
    {
        LocalHttpServer server;
        QVERIFY(server.start());
        HttpRoute silent = HttpRoute::text("<x/>", "text/xml");
        // The list's request is left without an answer, which keeps the first refresh running for
        // as long as the test needs it.
        silent.silentRequests = -1;
        server.route(kCoordExcludeListPath, silent);
        useDirectory(server.url().toString());
        Saffrel window;
        ModalBoxHelper boxes;
        window.slot_refreshFromServer();
        // The first request must have arrived before the second refresh is asked for; the count of
        // 1 below then shows that the refused one sent nothing.
        QVERIFY(server.waitForRequests(1));
        window.slot_refreshFromServer();
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.texts(), QStringList{"Refresh is currently in progress"});
        QCOMPARE(server.requestCount(), 1);
        useDirectory(kClosedDirectory);
    }

    // A row may outlive its stream: an address that is no open stream is
    // never used.
    void aPlayingRowOfAStreamThatIsGoneDoesNothing()
    {
        Saffrel window;
        // A live object, but one the window's stream manager has not been given. Its address is
        // therefore valid to hold and yet belongs to no open stream.
        AppStream gone;
        QTreeWidgetItem row;
        // Rows of playing streams carry the stream's address as a number in this role, so the
        // window has to look it up among its open streams before using it.
        row.setData(0, Qt::UserRole, quint64(reinterpret_cast<quintptr>(&gone)));
        window.slot_treeLibrarySelectionChanged(&row, 0, false);
        QVERIFY(!window.currentStream());
        QVERIFY(window.streamManager().streams().isEmpty());
    }

    void aWidenedColumnReachesTheOtherListsButTheLastFMOne()
    {
        PaneWindow panes;
        TreeBase* source = addList(panes.window, 1);
        TreeBase* other = addList(panes.window, 2);
        auto* lastFM = qobject_cast<TreeBase*>(panes.window.paneOfType(TreeTabsFrame::LastFMPane));
        QVERIFY(lastFM);
        lastFM->header()->setStretchLastSection(false);
        // A hidden section reports the size 0, so the columns are shown first and then set to the
        // same 100 as in the other lists.
        for (int column = 1; column < 3; ++column) {
            lastFM->header()->showSection(column);
            lastFM->header()->resizeSection(column, 100);
        }
        // Column 1 goes from 100 to 150 here and in the other list, while the Last.fm list keeps
        // its 100.
        source->header()->resizeSection(1, 150);
        QCOMPARE(other->header()->sectionSize(1), 150);
        QCOMPARE(lastFM->header()->sectionSize(1), 100);
        QVERIFY(panes.window.isColumnsChanged());
        // The separation holds in the other direction too: 170 in the Last.fm list leaves column 2
        // at 100 in both station lists.
        lastFM->header()->resizeSection(2, 170);
        QCOMPARE(source->header()->sectionSize(2), 100);
        QCOMPARE(other->header()->sectionSize(2), 100);
    }

    void theMiniPlayerSwitchesBetweenItsTwoOrientations_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("horizontal") << 1 << 2;
        QTest::newRow("vertical") << 2 << 1;
        // Only 1 and 2 are swapped for each other; a value outside the pair, such as 3, passes
        // through unchanged.
        QTest::newRow("other value stays") << 3 << 3;
    }
    void theMiniPlayerSwitchesBetweenItsTwoOrientations()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        AppSettings::instance().SetMiniPanelOrientation(before);
        Saffrel window;
        window.slot_miniPanel();
        window.toggleMiniPanelOrientation();
        QCOMPARE(AppSettings::instance().GetMiniPanelOrientation(), after);
        QVERIFY(window.miniPanel());
        // The setting and the open panel are separate states, so the toggle has to reach both.
        QCOMPARE(window.miniPanel()->orientation(), after);
        QVERIFY(window.miniPanel()->isVisible());
    }

    void aStationAddedByHandBecomesAFavorite()
    {
        Saffrel window;
        ModalBoxHelper boxes;
        // The handler must be registered before the slot runs, because the dialog is modal and the
        // slot does not return until it closes.
        boxes.onDialog("StationPropertiesClass", [](QDialog* dialog) {
            auto* editor = static_cast<StationProperties*>(dialog);
            editor->teStationName->setText("By Hand");
            editor->cbURL->setEditText("http://127.0.0.1:9/hand");
            // Chosen by the entry's data, so the test does not depend on the order of the entries
            // in the box.
            editor->cbStreamTypes->setCurrentIndex(editor->cbStreamTypes->findData(1));
            editor->buttonBox->button(QDialogButtonBox::Ok)->click();
            // If OK did not close the dialog, rejecting it ends the modal loop, and the test fails
            // at its checks instead of hanging.
            if (dialog->isVisible())
                dialog->reject();
        });
        window.slot_addNewStation();
        QStringList names;
        for (const Preset::PresetPtr& favorite : Saffrel::favoriteStations().stations())
            names << favorite->stationName();
        QVERIFY(names.contains("By Hand"));
        QList<Preset*> stored;
        // The favorite must be in the list in memory and in the database. These copies belong to
        // the caller, so the search has to finish before qDeleteAll().
        StationFavoritesDatabase::instance().allStations(stored);
        const bool inDatabase =
            std::any_of(stored.cbegin(), stored.cend(), [](const Preset* p) { return p->stationName() == "By Hand"; });
        qDeleteAll(stored);
        QVERIFY(inDatabase);
    }

    void groupingByStreamTypeTogglesAndAsksForARestart()
    {
        AppSettings& settings = AppSettings::instance();
        // The starting value may be either, so the checks ask for its opposite and not for a fixed
        // state.
        const bool before = settings.GetGroupByStreamType();
        Saffrel window;
        ModalBoxHelper boxes;
        window.actionStations_Grouped_by_Stream_Type->trigger();
        QCOMPARE(settings.GetGroupByStreamType(), !before);
        QCOMPARE(window.actionStations_Grouped_by_Stream_Type->isChecked(), !before);
        QCOMPARE(boxes.texts(), QStringList{"A restart is required for this option"});
    }

    void theOrientationButtonSwapsTheMiniPlayer()
    {
        AppSettings::instance().SetMiniPanelOrientation(1);
        Saffrel window;
        window.slot_miniPanel();
        QVERIFY(window.miniPanel()->btOrientation);
        window.miniPanel()->btOrientation->click();
        // Polled, so the swap may take place after the click has returned to the event loop.
        QTRY_COMPARE(AppSettings::instance().GetMiniPanelOrientation(), 2);
        QTRY_COMPARE(window.miniPanel()->orientation(), 2);
    }

    // The window connects what a pane reports as the pane opens; no
    // window is published here, so nothing else could pass a report on.
    void aBookmarkRemovedInItsPaneLeavesTheWindowsBookmarks()
    {
        bookmark("A");
        PaneWindow panes;
        panes.show(kCoordBookmarks);
        QTRY_VERIFY(panes.frame(kCoordBookmarks)->isLoaded());
        auto* pane = qobject_cast<TreeWishListFrame*>(panes.window.bookmarksPane());
        QVERIFY(pane);
        const BASS::TrackInfo track = song("A");
        // The signal carries a track built anew, so the bookmark has to be matched by what the
        // track holds and not by its address.
        emit pane->signal_removeFromWishList(&track);
        QVERIFY(panes.window.songBookmarks().isEmpty());
        QVERIFY(!AppDatabase::instance().isTrackInWishList(track));
    }

    void favoritesDroppedOnAFolderMoveOnceTheDropHasEnded()
    {
        PaneWindow panes;
        const Preset::PresetPtr favorite = PlayingTesting::storeFavorite("Dropped", "Old");
        auto* pane = qobject_cast<TreeFavoritesFrame*>(panes.window.favoritesPane());
        QVERIFY(pane);
        emit pane->favoritesList()->signal_dropFolder({favorite->stationId()}, "Rock");
        // Directly after the signal the folder must still be "Old", as the view is still busy with
        // the drop at that point. The polling below runs the event loop, in which the move to
        // "Rock" is made.
        QCOMPARE(favorite->folder(), QString("Old"));
        QTRY_COMPARE(favorite->folder(), QString("Rock"));
    }
};

VELMORA_TEST_MAIN(TestSaffrelPaneCoordination)
#include "test_saffrel_panecoordination.moc"
