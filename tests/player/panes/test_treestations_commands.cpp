/*
 * Opens the station menu of a TreeStations list, runs its commands and checks either which
 * operation was called or which request reached the main window. CommandList overrides the
 * operations and notes their names, which tests the dispatch alone; MenuStationList and
 * GoogleStationList keep the inherited operations, so their effect shows in RecordingWindow's
 * calls. A command needs a station, and opening the menu is what sets it, so the tests call
 * stationMenuTexts before they trigger an action, even when they ignore the texts. The hover icon
 * is the exception: it takes its station from the row under the pointer.
 */
#include "player/panes/stationsmodel.h"
#include "player/panes/treestations.h"
#include "player/storage/appsettings.h"
#include "qtextlib/iconmenu.h"
#include "qtextlib/iconmenuitem.h"
#include "tests/player/panes/presetlisttesting.h"
#include "tests/player/panes/recordingwindow.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>

#include <memory>

using PresetListTesting::PresetList;
using PresetListTesting::useOwnProgramFolder;
using TestSupport::PopupMenuHelper;

namespace {

// Notes which command operation ran, as the panes that replace them do.
class CommandList : public TreeStations
{
public:
    // These two commands are added by hand, after initTree, so that actionById finds an action for
    // each id from 1 to 18 in the dispatch test.
    CommandList()
    {
        setObjectName("TreeStationsCommands");
        initTree();
        addAction(CommandSearchGoogle, "google.ico", "Search Google", "Search Google");
        addAction(CommandCopyName, "copy.png", "Copy station name", "Copy station name");
    }

    // Operations are noted in the order they run, so comparing the whole list also shows that
    // nothing else was called.
    QStringList ran;

    void playPreset(Preset*) override { ran << "playPreset"; }
    // The flag is written as a number, so "stopPlaying 1" means the command asked first.
    void stopPlaying(bool ask) override { ran << QStringLiteral("stopPlaying %1").arg(ask); }
    void addFavorite(Preset*) override { ran << "addFavorite"; }
    void removeFavorite(Preset*) override { ran << "removeFavorite"; }
    void addToPresets(Preset*) override { ran << "addToPresets"; }
    void openWebsite(Preset*) override { ran << "openWebsite"; }
    void searchTuneIn(Preset*) override { ran << "searchTuneIn"; }
    void searchGoogle(Preset*) override { ran << "searchGoogle"; }
    void copyName(Preset*) override { ran << "copyName"; }
    void clearPlayCount(Preset*) override { ran << "clearPlayCount"; }
    void reportProblem(Preset*) override { ran << "reportProblem"; }
    void likeStation(Preset*) override { ran << "likeStation"; }
    void suggestNewStation(Preset*) override { ran << "suggestNewStation"; }
    void scheduleRecording(Preset*) override { ran << "scheduleRecording"; }
    void addToToolbar(Preset*) override { ran << "addToToolbar"; }
    void updateStation(Preset*) override { ran << "updateStation"; }
    void searchGenre(Preset*) override { ran << "searchGenre"; }
    void editStation(Preset*) override { ran << "editStation"; }
};

// Grouping is switched off before initTree, so row 0 is a station and not a country. The
// operations are not overridden here and go through to the window.
class MenuStationList : public TreeStations
{
public:
    MenuStationList()
    {
        setObjectName("TreeStationsMenus");
        resize(700, 400);
        setGroupingAllowed(false);
        initTree();
    }
};

// A list whose pane offers the web search of a station.
class GoogleStationList : public MenuStationList
{
public:
    GoogleStationList() { addAction(CommandSearchGoogle, "google.ico", "Search Google", "Search Google"); }
};

// Opens the modal menu through the helper and returns its entry texts in order. An empty list
// means that the helper saw no menu, so a test that looks only for absent texts should also look
// for one that is present. The view keeps the station and the actions after the menu has closed.
QStringList stationMenuTexts(TreeStations& view, Preset* preset, const QString& choose = QString())
{
    PopupMenuHelper menu;
    if (!menu.run([&] { view.stationMenu(preset, QPoint(5, 5)); }, choose))
        return {};
    return menu.texts();
}

// Reads the submenu as the last stationMenu call left it, so that call has to come first. The '&'
// marks of keyboard shortcuts are removed to compare plain text.
QStringList streamTexts(const TreeStations& view)
{
    QStringList texts;
    for (const QAction* action : view.streamsMenu()->actions())
        texts << QString(action->text()).remove(QLatin1Char('&'));
    return texts;
}

} // namespace

// The station menu, its Streams submenu, the command dispatch and the
// hover play/stop icon of the model-based station list.
class TestTreeStationsCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { useOwnProgramFolder(); }

    // Qt Test runs this after each data row, even a failed one, so the account set by the
    // administrator row does not reach later cases.
    void cleanup() { AppSettings::instance().setAccount(QString(), QString()); }

    void theFirstEntryPlaysOrStops_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("first");
        QTest::newRow("open") << true << "Stop - Alpha";
        QTest::newRow("closed") << false << "Play - Alpha";
    }
    void theFirstEntryPlaysOrStops()
    {
        QFETCH(bool, open);
        QFETCH(QString, first);
        RecordingWindow window;
        PresetList list;
        Preset* preset = list.add("s1", "Alpha", "Jazz");
        // The choice between Stop and Play comes from the window's open stations, not from the
        // record, which is the same in both rows.
        if (open)
            window.openStations << "s1";
        MenuStationList view;
        view.setStationList(&list.stations);
        const QStringList texts = stationMenuTexts(view, preset);
        QCOMPARE(texts.value(0), first);
        // The remaining entries are compared as a whole and in order, so any entry added to the
        // menu has to be added here. There is no Streams entry, as this station has one stream.
        QCOMPARE(texts.mid(1), (QStringList{"Schedule recording...", "Add to Favorites", "Add to presets",
                                            "Add to toolbar", "Search for 'Jazz'", "Check for updated station",
                                            "Like the station", "Report a problem", "Station Properties..."}));
    }

    void aStationWithoutAGenreOffersNoGenreSearch()
    {
        RecordingWindow window;
        PresetList list;
        Preset* preset = list.add("s1", "Alpha", "");
        MenuStationList view;
        view.setStationList(&list.stations);
        const QStringList texts = stationMenuTexts(view, preset);
        // This shows that a menu was really read; with an empty list the loop below would pass
        // without checking anything.
        QVERIFY(texts.contains("Check for updated station"));
        for (const QString& text : texts)
            QVERIFY2(!text.startsWith("Search for"), qPrintable(text));
    }

    void theMenuFollowsTheStationsPlaceInTheProgram_data()
    {
        QTest::addColumn<bool>("favorite");
        QTest::addColumn<bool>("inPresets");
        QTest::addColumn<bool>("onToolbar");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("plain") << false << false << false << false
                               << QStringList{"Add to Favorites", "Add to presets", "Add to toolbar"}
                               << QStringList{"Search Tunein", "Remove from favorites"};
        // A favourite swaps its add entry for a remove entry and gains "Clear play count". A
        // station already in the presets or on the toolbar loses the matching add entry.
        QTest::newRow("kept everywhere") << true << true << true << false
                                         << QStringList{"Remove from favorites", "Clear play count"}
                                         << QStringList{"Add to presets", "Add to toolbar", "Add to Favorites"};
        QTest::newRow("administrator") << false << false << false << true << QStringList{"Search Tunein"}
                                       << QStringList{};
    }
    void theMenuFollowsTheStationsPlaceInTheProgram()
    {
        QFETCH(bool, favorite);
        QFETCH(bool, inPresets);
        QFETCH(bool, onToolbar);
        QFETCH(bool, admin);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        RecordingWindow window;
        // Three of the four conditions are read from the window and the fourth from the account in
        // AppSettings, so all are set before the menu is built.
        if (favorite)
            window.favorites << "s1";
        if (inPresets)
            window.quickPresets << "s1";
        if (onToolbar)
            window.toolbarStations << "s1";
        if (admin)
            AppSettings::instance().setAccount(QString(), "quelmar");
        PresetList list;
        Preset* preset = list.add("s1", "Alpha", "Jazz");
        CommandList view;
        view.setStationList(&list.stations);
        const QStringList texts = stationMenuTexts(view, preset);
        for (const QString& text : present)
            QVERIFY2(texts.contains(text), qPrintable(text));
        for (const QString& text : absent)
            QVERIFY2(!texts.contains(text), qPrintable(text));
    }

    void eachStreamTypeShowsOnce()
    {
        RecordingWindow window;
        PresetList list;
        Preset* alpha = list.add("s1", "Alpha");
        // Each added stream is given as bit rate, type and address, next to the 128 kbps one the
        // station starts with. Of Alpha's three, the 64 kbps stream of type 1 is left out, while
        // the one of type 3 is listed although its bit rate is only 32.
        PresetList::addStream(alpha, {64, 1, "http://127.0.0.1:9/low"});
        PresetList::addStream(alpha, {32, 3, "http://127.0.0.1:9/aac"});
        Preset* beta = list.add("s2", "Beta");
        PresetList::addStream(beta, {256, 2, "http://127.0.0.1:9/wma"});
        Preset* single = list.add("s3", "Single");
        MenuStationList view;
        view.setStationList(&list.stations);
        QVERIFY(stationMenuTexts(view, alpha).contains("Streams"));
        QCOMPARE(streamTexts(view), (QStringList{"http://127.0.0.1:9/s1 (128 kbps)", "http://127.0.0.1:9/aac (32 kbps)"}));
        // Opening the menu for another station refills the submenu, so no entry of Alpha's is left
        // in it.
        stationMenuTexts(view, beta);
        QCOMPARE(streamTexts(view),
                 (QStringList{"http://127.0.0.1:9/s2 (128 kbps)", "http://127.0.0.1:9/wma (256 kbps)"}));
        // With a single stream there is nothing to choose, and the submenu is not offered.
        QVERIFY(!stationMenuTexts(view, single).contains("Streams"));
    }

    void choosingAStreamMakesItCurrentAndPlaysIt()
    {
        RecordingWindow window;
        PresetList list;
        Preset* alpha = list.add("s1", "Alpha");
        PresetList::addStream(alpha, {32, 3, "http://127.0.0.1:9/aac"});
        MenuStationList view;
        view.setStationList(&list.stations);
        stationMenuTexts(view, alpha);
        // Entry 0 is the station's first stream and entry 1 the added one. The menu has closed by
        // now, but its actions still work.
        view.streamsMenu()->actions().at(1)->trigger();
        // The choice is stored in the record as well as played, so currentUrl now gives the chosen
        // address.
        QCOMPARE(alpha->currentUrl(), QString("http://127.0.0.1:9/aac"));
        QCOMPARE(window.calls.last(), QString("connect Alpha http://127.0.0.1:9/aac"));
    }

    void theLastEntryFollowsTheEditMode()
    {
        RecordingWindow window;
        PresetList list;
        Preset* preset = list.add("s1", "Alpha");
        MenuStationList view;
        view.setStationList(&list.stations);
        QCOMPARE(stationMenuTexts(view, preset).last(), QString("Station Properties..."));
        // The mode is switched on the same list between two openings, so the last entry has to be
        // settled each time the menu opens.
        view.setEditMode(true);
        QCOMPARE(stationMenuTexts(view, preset).last(), QString("Edit station..."));
    }

    void severalRowsOfferOnlyExpandAndCollapse()
    {
        RecordingWindow window;
        PresetList list;
        list.add("s1", "Alpha");
        list.add("s2", "Beta");
        MenuStationList view;
        view.setStationList(&list.stations);
        view.selectAll();
        PopupMenuHelper menu;
        // This goes through showContextMenu, which looks at the selection; stationMenu is handed
        // its station and would not show the difference.
        QVERIFY(menu.run([&] { view.showContextMenu(QPoint(5, 5)); }));
        QCOMPARE(menu.texts(), (QStringList{"Expand all", "Collapse all"}));
    }

    void aStationOutsideTheListStillGetsItsMenu()
    {
        RecordingWindow window;
        PresetList shown;
        shown.add("s1", "Alpha");
        PresetList other;
        Preset* outside = other.add("s9", "Outside");
        MenuStationList view;
        view.setStationList(&shown.stations);
        // The menu works from the station it is given and does not look it up in the list, which
        // here holds only s1.
        QCOMPARE(stationMenuTexts(view, outside).value(0), QString("Play - Outside"));
        QCOMPARE(view.menuStation()->stationId(), QString("s9"));
    }

    // A list rebuilt while the modal menu runs may free the records it
    // showed; the chosen command still has its station.
    void theMenuKeepsItsStationWhenTheListGoes()
    {
        RecordingWindow window;
        // The list is held by pointer so that it can be destroyed while the view is still alive.
        auto list = std::make_unique<PresetList>();
        Preset* preset = list->add("s1", "Alpha");
        MenuStationList view;
        view.setStationList(&list->stations);
        stationMenuTexts(view, preset);
        // The view lets go of the list before the records are freed. From here on only what the
        // menu kept for itself can supply the name and address that the play command sends.
        view.clearList();
        list.reset();
        view.slot_contextMenuTriggered(view.actionById(TreeStations::CommandPlay));
        QCOMPARE(window.calls, QStringList{"connect Alpha http://127.0.0.1:9/s1"});
    }

    void eachCommandReachesItsOperation_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("operation");
        // The position is the command's number less one: id 1 is playPreset, id 2 stopPlaying and
        // id 18 editStation. A new command has to stand at the place its number gives it.
        const QStringList operations = {"playPreset",     "stopPlaying 1",   "addFavorite",    "removeFavorite",
                                        "addToPresets",   "openWebsite",     "searchTuneIn",   "searchGoogle",
                                        "copyName",       "clearPlayCount",  "reportProblem",  "likeStation",
                                        "suggestNewStation", "scheduleRecording", "addToToolbar", "updateStation",
                                        "searchGenre",    "editStation"};
        for (int id = 1; id <= 18; ++id)
            QTest::newRow(qPrintable(QString::number(id))) << id << operations.at(id - 1);
    }
    void eachCommandReachesItsOperation()
    {
        QFETCH(int, id);
        QFETCH(QString, operation);
        RecordingWindow window;
        PresetList list;
        Preset* preset = list.add("s1", "Alpha");
        CommandList view;
        view.setStationList(&list.stations);
        stationMenuTexts(view, preset);
        // The slot is called directly with the action, as if the entry had been chosen. The menu
        // opened just before supplies the station.
        view.slot_contextMenuTriggered(view.actionById(id));
        QCOMPARE(view.ran, QStringList{operation});
    }

    void theDefaultCommandsAskTheWindow_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("call");
        QTest::newRow("play") << 1 << "connect Alpha http://127.0.0.1:9/s1";
        // A trailing 1 in these calls is a flag the window was given, here again the wish to ask
        // before stopping.
        QTest::newRow("stop") << 2 << "stopCurrent 1";
        QTest::newRow("presets") << 5 << "presets Alpha";
        QTest::newRow("tunein") << 7 << "radiotime Alpha";
        // The Websites pane searches the name and comes to the front.
        QTest::newRow("google") << 8 << "searchGoogle Alpha 1";
        QTest::newRow("play count") << 10 << "resetPlayCount Alpha";
        QTest::newRow("report") << 11 << "report Alpha";
        QTest::newRow("like") << 12 << "like Alpha";
        QTest::newRow("suggest") << 13 << "suggest";
        QTest::newRow("schedule") << 14 << "schedule Alpha";
        QTest::newRow("toolbar") << 15 << "chooseToolbar Alpha";
        QTest::newRow("update") << 16 << "updateFavorite Alpha 1";
        // The genre search sends the station's genre, not its name, so the record below is made
        // with Jazz.
        QTest::newRow("genre") << 17 << "searchGenre Jazz 1";
        // The command that edits a station opens its properties instead when the station is no
        // favourite, as here, where the window has no favourites.
        QTest::newRow("properties of no favourite") << 18 << "properties Alpha 1";
    }
    void theDefaultCommandsAskTheWindow()
    {
        QFETCH(int, id);
        QFETCH(QString, call);
        RecordingWindow window;
        PresetList list;
        Preset* preset = list.add("s1", "Alpha", "Jazz");
        GoogleStationList view;
        view.setStationList(&list.stations);
        stationMenuTexts(view, preset);
        view.slot_contextMenuTriggered(view.actionById(id));
        // Exactly one call is expected, so opening the menu by itself must not ask the window for
        // anything that it records.
        QCOMPARE(window.calls, QStringList{call});
    }

    void theHoverIconFollowsTheListenState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("stop");
        // States 1, 3, 4 and 6 count as playing and show the stop icon; 0, 2, 5 and 8 show the
        // play icon.
        for (int state : {0, 1, 2, 3, 4, 5, 6, 8})
            QTest::newRow(qPrintable(QString::number(state))) << state << QList<int>{1, 3, 4, 6}.contains(state);
    }
    void theHoverIconFollowsTheListenState()
    {
        QFETCH(int, state);
        QFETCH(bool, stop);
        RecordingWindow window;
        PresetList list;
        // The state is set before the list is handed over, so the view meets it as it first shows
        // the row.
        list.add("s1", "Alpha")->setConnectionState(state);
        MenuStationList view;
        view.setStationList(&list.stations);
        view.show();
        // The pointer position is taken from the row's rectangle, which needs a window that is
        // shown and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QRect row = view.visualRect(view.model()->index(0, 0));
        // No button is held: hovering alone has to bring the icon to this row. The event goes to
        // the viewport because visualRect gives viewport coordinates.
        QMouseEvent move(QEvent::MouseMove, row.center(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &move);
        QCOMPARE(view.iconMenu()->currentIndex().row(), 0);
        // Play and stop share one item, found under the play action in both cases. Its state is
        // true while it stands for stop, and the tooltip changes along with it.
        const QT_EXT::IconMenuItem* item = view.iconMenu()->itemById(view.playAction());
        QCOMPARE(item->state, stop);
        QCOMPARE(item->toolTip, QString(stop ? "Stop playing" : "Start playing"));
        (stop ? view.stopAction() : view.playAction())->trigger();
        // No row was clicked, so the action acts on the station the pointer rests on. State 1
        // leads to a stop call and state 0 to a connect call with the station's address.
        QCOMPARE(window.calls, QStringList{stop ? "stopCurrent 1" : "connect Alpha http://127.0.0.1:9/s1"});
    }
};

VELMORA_TEST_MAIN(TestTreeStationsCommands)
#include "test_treestations_commands.moc"
