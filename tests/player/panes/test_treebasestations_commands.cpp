/*
 * Drives a station list through its context menu, its play/stop strip, its favourites and its
 * toolbar and clipboard actions, and checks what reaches the outside. Commands meant for the main
 * window end up as text lines in RecordingWindow's calls, while directory favourites end up as
 * requests to the local server. Most tests build a row with keptRow, open its menu through menuOf
 * or trigger an action directly, then compare whole lists, so that an extra entry or call fails as
 * well as a missing one. Helpers that answer popups and message boxes have to exist before the
 * call that opens them.
 */
#include "player/storage/appsettings.h"
#include "qtextlib/iconmenu.h"
#include "qtextlib/iconmenuitem.h"
#include "tests/player/panes/recordingwindow.h"
#include "tests/player/panes/stationlisttesting.h"
#include "tests/player/services/directorytest.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/urlcatcher.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>

using namespace StationListTesting;
using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;
using TestSupport::ModalBoxHelper;
using TestSupport::PopupMenuHelper;

namespace {

// A row of the list for a station of the user's, with the given streams.
QTreeWidgetItem* keptRow(TestStationList& list, const QString& id, const QStringList& bitrates,
                         const QStringList& types = {})
{
    // The station is kept first and fed second. Both steps use the same id and name, so the row
    // and the kept station with its streams belong together; a test can later reach the kept one
    // through PresetCache::find.
    keep(id, QStringLiteral("Kept ") + id, bitrates, types);
    BASS::Station station;
    fill(station, {id, QStringLiteral("Kept ") + id});
    list.feed(station);
    // Fed rows are expected at the end of the list, so the last top-level row is the new one even
    // when the test has made others before it.
    return list.topLevelItem(list.topLevelItemCount() - 1);
}

// Opens the row's menu and returns its entry texts in order, without choosing one. The context
// item is set first because showContextMenu gets only a position, and the row need not lie under
// (5, 5). An empty list means that no menu came up.
QStringList menuOf(TestStationList& list, QTreeWidgetItem* row)
{
    PopupMenuHelper menu;
    list.setContextItem(row);
    if (!menu.run([&] { list.showContextMenu(QPoint(5, 5)); }))
        return {};
    return menu.texts();
}

} // namespace

// The row menu, the play/stop strip and the station commands.
class TestTreeBaseStationsCommands : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the tests, so the directory address points at the local server before a
    // list can ask for anything.
    void initTestCase() { QVERIFY(DirectoryTest::startDirectory(m_server)); }

    void theMenuOffersStopForAnOpenStation_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("first");
        QTest::newRow("open") << true << "Stop";
        QTest::newRow("closed") << false << "Play";
    }
    void theMenuOffersStopForAnOpenStation()
    {
        QFETCH(bool, open);
        QFETCH(QString, first);
        RecordingWindow window;
        TestStationList list;
        QTreeWidgetItem* row = keptRow(list, "M1", {"128"});
        // The window learns of the open station only after the row was made, so the first entry
        // has to be decided when the menu opens and not when the row is built. The id must match
        // the row's, here "M1".
        if (open)
            window.openStations << "M1";
        const QStringList texts = menuOf(list, row);
        QCOMPARE(texts.value(0), first);
        // The remaining entries are compared as one list, which also fixes their order and shows
        // that they are the same for "Stop" and "Play".
        QCOMPARE(texts.mid(1), (QStringList{"Add to Favorites", "Add to presets", "Add to toolbar",
                                            "Schedule recording...", "Copy station name"}));
    }

    void aStationWithSeveralStreamsListsOneEntryPerType()
    {
        RecordingWindow window;
        TestStationList list;
        // Three streams of two types: 128 and 64 are MP3, 48 is AAC. After the first menu entry
        // come "MP3 64" and "AAC 48", so the 128 stream gets no entry of its own there.
        QTreeWidgetItem* row = keptRow(list, "M2", {"128", "64", "48"}, {"MP3", "MP3", "AAC"});
        const QStringList texts = menuOf(list, row);
        // Taking "Add to Favorites" into the compared slice proves that no third stream entry
        // stands between. The single-stream row below has it directly at position 1.
        QCOMPARE(texts.mid(1, 3), (QStringList{"MP3 64", "AAC 48", "Add to Favorites"}));
        QCOMPARE(menuOf(list, keptRow(list, "M3", {"96"})).value(1), QStringLiteral("Add to Favorites"));
    }

    void presetsAndToolbarEntriesLeaveWhenTheStationHasThem_data()
    {
        QTest::addColumn<bool>("inPresets");
        QTest::addColumn<bool>("onToolbar");
        QTest::addColumn<bool>("presetEntry");
        QTest::addColumn<bool>("toolbarEntry");
        // The two switches are independent: being in the presets removes only the preset entry,
        // being on the toolbar only the toolbar entry.
        QTest::newRow("neither") << false << false << true << true;
        QTest::newRow("in presets") << true << false << false << true;
        QTest::newRow("on toolbar") << false << true << true << false;
    }
    void presetsAndToolbarEntriesLeaveWhenTheStationHasThem()
    {
        QFETCH(bool, inPresets);
        QFETCH(bool, onToolbar);
        QFETCH(bool, presetEntry);
        QFETCH(bool, toolbarEntry);
        RecordingWindow window;
        // Both window lists hold station ids, so "M4" has to equal the id of the row made below.
        if (inPresets)
            window.quickPresets << "M4";
        if (onToolbar)
            window.toolbarStations << "M4";
        TestStationList list;
        const QStringList texts = menuOf(list, keptRow(list, "M4", {"128"}));
        QCOMPARE(texts.contains("Add to presets"), presetEntry);
        QCOMPARE(texts.contains("Add to toolbar"), toolbarEntry);
    }

    void anExternalStationOffersNoToolbarEntry()
    {
        RecordingWindow window;
        TestStationList list;
        // This row comes from createItem and not from keptRow, so no kept station stands behind
        // it. The broadcaster is the only field the test sets on its record.
        QTreeWidgetItem* row = list.createItem(TreeStationItem::StationRow);
        list.addTopLevelItem(row);
        list.stationItem(row)->setBroadcaster("member");
        QVERIFY(!menuOf(list, row).contains("Add to toolbar"));
    }

    void nodesOfferOnlyPlayAndTheirOwnEntries_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("texts");
        // The row kinds are given as plain numbers and go straight to createItem. Kinds 11 and 12
        // get "Google" at the end; kind 4 ends with the copy entry. None of them has favourite,
        // preset, toolbar or recording entries.
        QTest::newRow("genre node") << 4 << QStringList{"Play", "Copy station name"};
        QTest::newRow("kind 11") << 11 << QStringList{"Play", "Copy station name", "Google"};
        QTest::newRow("kind 12") << 12 << QStringList{"Play", "Copy station name", "Google"};
    }
    void nodesOfferOnlyPlayAndTheirOwnEntries()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, texts);
        RecordingWindow window;
        TestStationList list;
        QTreeWidgetItem* node = list.createItem(kind);
        list.addTopLevelItem(node);
        QCOMPARE(menuOf(list, node), texts);
    }

    // The Websites pane searches the row's name, and comes to the front.
    void googleSearchesTheRowsName()
    {
        RecordingWindow window;
        TestStationList list;
        QTreeWidgetItem* node = list.createItem(11);
        node->setText(0, QStringLiteral("Jazz FM"));
        list.addTopLevelItem(node);
        list.setContextItem(node);
        PopupMenuHelper menu;
        // The second argument makes the helper choose the entry with that text, so the action runs
        // as if the user had clicked it. The searched name is the text of column 0.
        QVERIFY(menu.run([&] { list.showContextMenu(QPoint(5, 5)); }, "Google"));
        QCOMPARE(window.calls, QStringList{"searchGoogle Jazz FM 1"});
    }

    void aRowWithoutRecordHasNoMenu()
    {
        TestStationList list;
        // A plain tree item lacks the station record that createItem attaches. The list has to
        // notice this and open nothing, which makes run return false.
        auto* row = new QTreeWidgetItem(&list, QStringList{"plain"});
        PopupMenuHelper menu;
        list.setContextItem(row);
        QVERIFY(!menu.run([&] { list.showContextMenu(QPoint(5, 5)); }));
    }

    void theMenuReportsItselfToTheWindow()
    {
        RecordingWindow window;
        TestStationList list;
        // The spy is attached before the menu opens, since the first signal comes on opening.
        // Exactly two are expected: true when the menu comes up and false when it has gone, both
        // before menuOf returns.
        QSignalSpy active(&list, &TreeBaseStations::signal_menuActive);
        menuOf(list, keptRow(list, "M5", {"128"}));
        QCOMPARE(active.count(), 2);
        QCOMPARE(active.at(0).at(0).toBool(), true);
        QCOMPARE(active.at(1).at(0).toBool(), false);
    }

    void thePlayStopStripServesTheStationKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("strip");
        QTest::newRow("station") << 2 << true;
        QTest::newRow("9") << 9 << true;
        QTest::newRow("11") << 11 << true;
        QTest::newRow("12") << 12 << true;
        QTest::newRow("genre node") << 4 << false;
        QTest::newRow("paging row") << 1 << false;
    }
    void thePlayStopStripServesTheStationKinds()
    {
        QFETCH(int, kind);
        QFETCH(bool, strip);
        TestStationList list;
        // For kinds without a strip a null menu is the whole expectation, and the test ends there
        // because the steps below would use the pointer.
        QCOMPARE(list.iconMenu(kind) != nullptr, strip);
        if (!strip)
            return;
        QTreeWidgetItem* row = list.createItem(kind);
        list.addTopLevelItem(row);
        QT_EXT::IconMenu* menu = list.iconMenu(kind);
        // The strip finds its button by the action it stands for. One button serves both commands:
        // Play is its action and Stop its alternative, and its state tells which side is up.
        QT_EXT::IconMenuItem* play = menu->itemById(list.action(TreeBaseStations::ActionPlay));
        QVERIFY(play);
        QCOMPARE(play->altAction, list.action(TreeBaseStations::ActionStop));
        // The calls go through 1, 3 and 0 on the same row. Only 1 switches the button's state on;
        // 3 has to switch it off again, and 0 must leave it off.
        list.sourceIcon(row, 1);
        QVERIFY(play->state);
        list.sourceIcon(row, 3);
        QVERIFY(!play->state);
        list.sourceIcon(row, 0);
        QVERIFY(!play->state);
    }

    void aLocalFavouriteGoesToTheWindow_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("accepted") << true << QStringList();
        QTest::newRow("failed") << false << QStringList{"Failed to add favorite."};
    }
    void aLocalFavouriteGoesToTheWindow()
    {
        QFETCH(bool, accepted);
        QFETCH(QStringList, boxes);
        RecordingWindow window;
        window.favoriteResult = accepted;
        TestStationList list;
        auto preset = keep("lastfm-1", "Tag radio", {"128"});
        // The kept station's stream gets the same lastfm address that the fed record carries, so
        // both sources describe the same station.
        preset->streams().first()->setUrl("lastfm://globaltags/rock");
        BASS::Station station;
        fill(station, {"lastfm-1", "Tag radio", 1, "", "", "", 128, "lastfm://globaltags/rock"});
        list.feed(station);
        QTreeWidgetItem* row = list.topLevelItem(0);
        QCOMPARE(list.stationItem(row)->genre(), QStringLiteral("rock"));
        QSignalSpy added(&list, &TreeBaseStations::signal_favoriteAdded);
        ModalBoxHelper helper;
        list.addFavoriteItem(row);
        // The window is asked in both cases; its answer, favoriteResult, decides the rest. On true
        // the signal comes once and the row is marked, on false neither happens and the failure
        // box appears.
        QCOMPARE(window.calls, QStringList{"addFavorite Tag radio"});
        QCOMPARE(added.count(), accepted ? 1 : 0);
        QCOMPARE(list.stationItem(row)->isFavorite(), accepted);
        // Waiting makes sense only when a box is expected. In the accepted case the list of texts
        // is compared with an empty one straight away.
        if (!boxes.isEmpty())
            QVERIFY(helper.waitForBoxes(1));
        QCOMPARE(helper.texts(), boxes);
    }

    void aDirectoryFavouriteIsAskedOfTheDirectory()
    {
        RecordingWindow window;
        // The requests carry the signed-in user's id, so the sign-in comes before the first add.
        // It is undone at the end because it is not tied to this list and would reach into later
        // tests.
        DirectoryTest::signIn("u7", "user");
        // The same answer serves both the add and the removal, as the route is not changed in
        // between. The two are told apart only by the action in the request's query.
        m_server.route(DirectoryTest::kListPath, HttpRoute::text("<status>ok</status>", "text/xml"));
        TestStationList list;
        QTreeWidgetItem* row = keptRow(list, "D9", {"128"});
        QSignalSpy added(&list, &TreeBaseStations::signal_favoriteAdded);
        QSignalSpy removed(&list, &TreeBaseStations::signal_favoriteRemoved);
        list.addFavoriteItem(row);
        QVERIFY(m_server.lastRequest().target.contains("&action=add_favorite&station_id=D9&user_id=u7"));
        QCOMPARE(added.count(), 1);
        QVERIFY(list.stationItem(row)->isFavorite());
        QVERIFY(sameIcon(row->icon(0), ":/Saffrel/Resources/favorites.ico"));

        // Add on a directory favourite takes it away again.
        list.addFavoriteItem(row);
        QVERIFY(m_server.lastRequest().target.contains("&action=remove_favorite&station_id=D9&user_id=u7"));
        QCOMPARE(removed.count(), 1);
        QVERIFY(!list.stationItem(row)->isFavorite());
        // A directory favourite never goes through the window, unlike the lastfm station in the
        // local test.
        QVERIFY(window.calls.isEmpty());
        DirectoryTest::signOut();
    }

    void aRefusedDirectoryFavouriteShowsTheClientsError()
    {
        RecordingWindow window;
        DirectoryTest::signIn("u7", "user");
        m_server.route(DirectoryTest::kListPath, HttpRoute::withStatus(500));
        TestStationList list;
        QTreeWidgetItem* row = keptRow(list, "D10", {"128"});
        QSignalSpy added(&list, &TreeBaseStations::signal_favoriteAdded);
        ModalBoxHelper boxes;
        list.addFavoriteItem(row);
        QVERIFY(boxes.waitForBoxes(1));
        // The box must show the client's own error text. The next check rules out that the two
        // match merely because both are empty.
        QCOMPARE(boxes.texts().first(), list.directory()->errorText());
        QVERIFY(!boxes.texts().first().isEmpty());
        // After a refusal the row keeps its old state: no signal is sent and the favourite mark
        // stays off.
        QCOMPARE(added.count(), 0);
        QVERIFY(!list.stationItem(row)->isFavorite());
        DirectoryTest::signOut();
    }

    void theConfirmationNamesTheStationAndNoChangesNothing_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << int(QMessageBox::No);
        QTest::newRow("Cancel") << int(QMessageBox::Cancel);
    }
    void theConfirmationNamesTheStationAndNoChangesNothing()
    {
        QFETCH(int, answer);
        RecordingWindow window;
        TestStationList list;
        // toggleCurrentFavorite takes its row from the list's current item, not from the context
        // item the menu commands use.
        list.setCurrentItem(keptRow(list, "lastfm-2", {"128"}));
        // With the lastfm id and address this is a local favourite, as in the test above, so a
        // confirmed add shows up in window.calls and needs no directory.
        list.stationItem(list.currentItem())->station()->streams().first()->setUrl("lastfm://globaltags/x");
        ModalBoxHelper boxes;
        boxes.answer(QMessageBox::StandardButton(answer));
        list.toggleCurrentFavorite(true);
        QCOMPARE(boxes.texts(),
                 QStringList{"This will add <b>Kept lastfm-2</b> to your favorites. Continue?"});
        QVERIFY(window.calls.isEmpty());
        // The same call with Yes adds the station, which proves that the empty call list before
        // came from the answer and not from a row that could not be added.
        boxes.answer(QMessageBox::Yes);
        list.toggleCurrentFavorite(true);
        QCOMPARE(window.calls, QStringList{"addFavorite Kept lastfm-2"});
    }

    void theQuestionEscapesTheName()
    {
        RecordingWindow window;
        TestStationList list;
        QTreeWidgetItem* row = list.createItem(TreeStationItem::StationRow);
        list.addTopLevelItem(row);
        // The question is rich text with its own <b> around the name, so markup inside the name
        // has to be escaped. "<b>&</b>" becomes "&lt;b&gt;&amp;&lt;/b&gt;", while the outer tags
        // stay as they are.
        list.stationItem(row)->setName("A <b>&</b>");
        list.setCurrentItem(row);
        ModalBoxHelper boxes;
        list.toggleCurrentFavorite(true);
        QCOMPARE(boxes.texts(),
                 QStringList{"This will add <b>A &lt;b&gt;&amp;&lt;/b&gt;</b> to your favorites. Continue?"});
    }

    void similarStationsSearchTheFirstGenre_data()
    {
        QTest::addColumn<QString>("genre");
        QTest::addColumn<QStringList>("calls");
        // Both a comma and a slash end the first genre, and its first letter is raised: "rock,
        // pop" gives "g:Rock" and "jazz/blues" gives "g:Jazz". Without a genre no search is
        // started.
        QTest::newRow("two genres") << "rock, pop" << QStringList{"search g:Rock 1"};
        QTest::newRow("slash") << "jazz/blues" << QStringList{"search g:Jazz 1"};
        QTest::newRow("none") << "" << QStringList();
    }
    void similarStationsSearchTheFirstGenre()
    {
        QFETCH(QString, genre);
        QFETCH(QStringList, calls);
        RecordingWindow window;
        TestStationList list;
        QTreeWidgetItem* row = list.createItem(TreeStationItem::StationRow);
        list.addTopLevelItem(row);
        list.stationItem(row)->setGenre(genre);
        // Actions triggered without opening the menu still work on the context item, so it has to
        // be set first.
        list.setContextItem(row);
        list.action(TreeBaseStations::ActionSimilarStations)->trigger();
        QCOMPARE(window.calls, calls);
    }

    void activatingARowPlaysIt()
    {
        RecordingWindow window;
        TestStationList list;
        QTreeWidgetItem* row = keptRow(list, "A1", {"128"});
        // The signal is emitted by hand in place of a double click or Enter, whose meaning depends
        // on the platform's style.
        emit list.itemActivated(row, 0);
        QCOMPARE(window.calls, QStringList{"play Kept A1"});
    }

    void activatingARowWithoutRecordTogglesIt()
    {
        RecordingWindow window;
        TestStationList list;
        // Plain items have no station record, so activation falls back to opening and closing the
        // row. The middle one is used because it has both a parent and a child.
        auto* top = new QTreeWidgetItem(&list, QStringList{"top"});
        auto* middle = new QTreeWidgetItem(top, QStringList{"middle"});
        new QTreeWidgetItem(middle, QStringList{"leaf"});
        emit list.itemActivated(middle, 0);
        QVERIFY(middle->isExpanded());
        emit list.itemActivated(middle, 0);
        QVERIFY(!middle->isExpanded());
        QVERIFY(window.calls.isEmpty());
    }

    void commandsReachTheWindow()
    {
        RecordingWindow window;
        TestStationList list;
        QTreeWidgetItem* row = keptRow(list, "C7", {"128"});
        list.setContextItem(row);
        list.action(TreeBaseStations::ActionStop)->trigger();
        list.action(TreeBaseStations::ActionSchedule)->trigger();
        list.action(TreeBaseStations::ActionPlay)->trigger();
        list.action(TreeBaseStations::ActionAddToToolbar)->trigger();
        // The calls appear in the order the actions were triggered. Stop and toolbar pass on the
        // station's id, "C7", while schedule and play are recorded with its name, "Kept C7".
        QCOMPARE(window.calls, (QStringList{"stop C7 1", "schedule Kept C7", "play Kept C7", "toolbar C7"}));
        list.action(TreeBaseStations::ActionCopyName)->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Kept C7"));
    }

    void aStationWithWebsiteOffersToOpenIt()
    {
        RecordingWindow window;
        TestStationList list;
        QTreeWidgetItem* row = keptRow(list, "O1", {"128"});
        // The website is set on the kept station after its row exists, so the menu has to look it
        // up when it opens.
        PresetCache::find("O1")->setWebsite("http://site.test/radio");
        const QStringList texts = menuOf(list, row);
        // The slice starts just behind the toolbar entry, which pins the website entry between it
        // and the recording entry.
        QCOMPARE(texts.mid(texts.indexOf("Add to toolbar") + 1, 2),
                 (QStringList{"Open website", "Schedule recording..."}));
        QCOMPARE(list.action(TreeBaseStations::ActionOpenWebsite)->statusTip(), QStringLiteral("http://site.test/radio"));
        // The catcher takes over http addresses and must be in place before the trigger; otherwise
        // the address would go to the desktop's browser.
        TestSupport::UrlCatcher catcher({"http"});
        list.action(TreeBaseStations::ActionOpenWebsite)->trigger();
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl("http://site.test/radio")});
    }

private:
    // One server serves the whole run. Routes are set by the tests that need an answer from the
    // directory.
    LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestTreeBaseStationsCommands)
#include "test_treebasestations_commands.moc"
