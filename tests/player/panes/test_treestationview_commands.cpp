/*
 * Sends TreeStationView the links and context menu events that its web page would produce, and
 * checks the outcome. Tests usually load stations with showCommandStations, pass a cmd link to the
 * view through clickCommand, and compare the text lines that RecordingWindow keeps in calls, or
 * the view's own filter and sort state. A menu blocks the code that opens it, so PopupMenuHelper
 * is given the opening action as a callback, together with the entry to choose. Where a
 * RecordingWindow is used it is declared before the view, so it is there for the view's whole
 * life.
 */
#include "player/panes/treestationview.h"
#include "player/storage/appsettings.h"
#include "tests/player/panes/recordingwindow.h"
#include "tests/player/panes/stationviewtesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QContextMenuEvent>

using namespace StationViewTesting;
using TestSupport::PopupMenuHelper;

namespace {

// A view showing the stations, all on page 1.
void showCommandStations(TreeStationView& view, const QList<Preset::PresetPtr>& stations)
{
    // Fifty rows are more than any list in these tests, so no station ends up on a second page
    // where its link would be missing.
    view.setRowsPerPage(50, false);
    for (const Preset::PresetPtr& preset : stations)
        view.appendStation(preset);
    // The call that starts the load is handed to loadPage, not made beforehand, so the helper can
    // be watching before loading begins. A failed QVERIFY in a helper records the failure but
    // returns only from the helper, not from the test that called it.
    QVERIFY(loadPage(view, [&view] { view.showStations(false); }));
}

QString playHref(TreeStationView& view, const QString& id)
{
    // Takes the link from the loaded page instead of building it, so the test also covers the
    // markup that the view wrote for this station.
    return element(view, "#idListenURL_" + id).attribute("href");
}

void clickLink(TreeStationView& view, const QString& href)
{
    // Starts as true, so the check passes only if the view sets it to false, which keeps the
    // browser from following the link itself.
    bool accept = true;
    view.linkClicked(QUrl(href), &accept);
    QVERIFY(!accept);
}

void clickCommand(TreeStationView& view, const QString& command, const QString& argument)
{
    clickLink(view, WebBrowserPage::commandLink(command, argument));
}

// Opens the station menu with cmd30 and returns its entries, choosing one if its text is given. A
// menu that never opened gives an empty list. That cannot pass for a menu that merely lacks
// entries, because each data row of the menu test also expects at least one entry to be present.
QStringList stationMenuTexts(TreeStationView& view, const QString& id, const QString& choose = QString())
{
    PopupMenuHelper menu;
    if (!menu.run([&view, id] { clickCommand(view, "cmd30", id); }, choose))
        return {};
    return menu.texts();
}

// The event holds the point twice, relative to the view and on the screen. sendEvent delivers it
// before returning, so the handling takes place inside the callback that PopupMenuHelper runs.
void sendPageMenu(TreeStationView& view, const QPoint& position, Qt::KeyboardModifiers modifiers)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, position, view.mapToGlobal(position), modifiers);
    QApplication::sendEvent(&view, &event);
}

} // namespace

// What a click on a station page's command links and menus does.
class TestTreeStationViewCommands : public QObject
{
    Q_OBJECT
private slots:
    // The same link does opposite things: it connects while the station is not open, and stops it
    // once its id is in the window's openStations.
    void playLinkPlaysOrStopsTheStation_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("call");
        QTest::newRow("not playing") << false << QStringLiteral("connect Alpha http://127.0.0.1:9/p1/128");
        QTest::newRow("playing") << true << QStringLiteral("stop p1 1");
    }
    void playLinkPlaysOrStopsTheStation()
    {
        QFETCH(bool, open);
        QFETCH(QString, call);
        RecordingWindow window;
        if (open)
            window.openStations << "p1";
        TreeStationView view;
        showCommandStations(view, {station("p1", "Alpha")});
        clickLink(view, playHref(view, "p1"));
        QCOMPARE(window.calls, QStringList{call});
    }

    // Known and unknown commands with an unlisted id must both have no effect, and so must an
    // unknown command with a listed id. Each of them is still consumed by the view, since
    // clickLink checks that.
    void aCommandForAnUnlistedStationDoesNothing()
    {
        RecordingWindow window;
        TreeStationView view;
        showCommandStations(view, {station("p1", "Alpha")});
        for (const char* command : {"cmd6", "cmd7", "cmd13", "cmd99"})
            clickCommand(view, command, "missing");
        clickCommand(view, "cmd99", "p1");
        QVERIFY(window.calls.isEmpty());
    }

    // Each command leads to a single recorded call. The two cmd13 rows differ only in whether the
    // stations may be edited, which turns the last figure from 1 into 0.
    void stationCommandsReachTheWindow_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("call");
        QTest::newRow("add favourite") << "cmd7" << false << "addToFavorites Alpha 1";
        QTest::newRow("remove favourite") << "cmd8" << false << "removeFromFavorites Alpha";
        QTest::newRow("presets") << "cmd32" << false << "presets Alpha";
        QTest::newRow("tool bar") << "cmd24" << false << "chooseToolbar Alpha";
        QTest::newRow("off the tool bar") << "cmd25" << false << "removeButton p1";
        QTest::newRow("properties shown") << "cmd13" << false << "properties Alpha 1";
        QTest::newRow("station edited") << "cmd13" << true << "properties Alpha 0";
        QTest::newRow("update") << "cmd14" << false << "updateFavorite Alpha 1";
        QTest::newRow("schedule") << "cmd22" << false << "schedule Alpha";
        QTest::newRow("schedules") << "cmd23" << false << "editSchedules Alpha";
        QTest::newRow("radiotime") << "cmd21" << false << "radiotime Alpha";
    }
    void stationCommandsReachTheWindow()
    {
        QFETCH(QString, command);
        QFETCH(bool, editable);
        QFETCH(QString, call);
        RecordingWindow window;
        TreeStationView view;
        view.setStationsEditable(editable);
        showCommandStations(view, {station("p1", "Alpha")});
        clickCommand(view, command, "p1");
        QCOMPARE(window.calls, QStringList{call});
    }

    // Three independent switches decide the entries. A favourite can be removed, scheduled,
    // checked for updates and shown with its properties; any other station can be added to the
    // favourites instead. A toolbar button swaps adding for removing, and the administrator's
    // account brings the search entry.
    void theStationMenuFollowsTheStation_data()
    {
        QTest::addColumn<bool>("favorite");
        QTest::addColumn<bool>("onToolbar");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("favourite") << true << false << false
                                   << QStringList{"Remove from favorites", "Schedule recording...",
                                                  "Check for updated station", "Station Properties...",
                                                  "Add to toolbar"}
                                   << QStringList{"Add to Favorites", "Remove from toolbar", "Search Tunein"};
        QTest::newRow("other") << false << false << false << QStringList{"Add to Favorites", "Play"}
                               << QStringList{"Remove from favorites", "Schedule recording...",
                                              "Check for updated station", "Station Properties..."};
        QTest::newRow("with a button") << false << true << false << QStringList{"Remove from toolbar"}
                                       << QStringList{"Add to toolbar"};
        QTest::newRow("administrator") << false << false << true << QStringList{"Search Tunein"} << QStringList();
    }
    void theStationMenuFollowsTheStation()
    {
        QFETCH(bool, favorite);
        QFETCH(bool, onToolbar);
        QFETCH(bool, admin);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        RecordingWindow window;
        if (onToolbar)
            window.toolbarStations << "p1";
        AppSettings::instance().setAccount(QString(), admin ? QStringLiteral("quelmar") : QString());
        TreeStationView view;
        auto preset = station("p1", "Alpha");
        // Set before the station is shown, so the page and the menu both see the final state.
        preset->setFavorite(favorite);
        showCommandStations(view, {preset});
        const QStringList texts = stationMenuTexts(view, "p1");
        // The account is reset before the checks, not after them. It is a program-wide setting,
        // and a failing QVERIFY2 leaves the function at once, which would pass the administrator's
        // account on to the next tests.
        AppSettings::instance().setAccount(QString(), QString());
        for (const QString& text : present)
            QVERIFY2(texts.contains(text), qPrintable(text + " in " + texts.join('|')));
        for (const QString& text : absent)
            QVERIFY2(!texts.contains(text), qPrintable(text + " in " + texts.join('|')));
    }

    // The menu entry has to end in the same window call as a click on cmd32.
    void aStationMenuEntryActsOnTheMenuStation()
    {
        RecordingWindow window;
        TreeStationView view;
        showCommandStations(view, {station("p1", "Alpha")});
        stationMenuTexts(view, "p1", "Add to presets");
        QCOMPARE(window.calls, QStringList{"presets Alpha"});
    }

    // The list is filled anew while the menu runs: the entry acts on the
    // station the menu was opened for.
    void aListRefilledWhileTheMenuRunsLeavesNoFreedStation()
    {
        RecordingWindow window;
        TreeStationView view;
        showCommandStations(view, {station("p1", "Alpha")});
        PopupMenuHelper menu;
        QVERIFY(menu.run(
            [&view] {
                // The timer is set before the menu opens and fires in the menu's own event loop,
                // so the list is emptied while the menu is up. Clearing it directly here would be
                // too early: the command would no longer find p1 and no menu would open.
                QTimer::singleShot(0, &view, [&view] { view.clearStations(); });
                clickCommand(view, "cmd30", "p1");
            },
            "Add to presets"));
        // By the time the entry is chosen p1 is no longer listed, so the view must still hold the
        // station itself and not look it up again by id.
        QCOMPARE(window.calls, QStringList{"presets Alpha"});
    }

    void aRightClickOnThePlayLinkOpensTheStationMenu()
    {
        RecordingWindow window;
        TreeStationView view;
        view.resize(800, 600);
        // The click is resolved by its position on the page, so the view needs a real size and a
        // visible window first.
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        showCommandStations(view, {station("p1", "Alpha")});
        // Makes the parent of the link take up space, so that the link has an area to click.
        // Reading offsetHeight forces the layout to be worked out at once; otherwise the geometry
        // read next could still be the old one.
        view.page()->mainFrame()->evaluateJavaScript(
            "document.getElementById('idListenURL_p1').parentNode.style.display = 'block';"
            "document.body.offsetHeight;");
        // The element's rectangle is in page coordinates, which match positions in the view as
        // long as the page is not scrolled.
        const QPoint center = element(view, "#idListenURL_p1").geometry().center();
        PopupMenuHelper menu;
        QVERIFY(menu.run([&] { sendPageMenu(view, center, Qt::NoModifier); }));
        QVERIFY2(menu.texts().contains("Add to Favorites"), qPrintable(menu.texts().join('|')));
    }

    // The streams are added as MP3 128, MP3 64, AAC 96, and the menu lists AAC first, then MP3 by
    // rising bitrate. The bitrate counts as a number, since as text 128 would come before 64.
    void theStreamsMenuOrdersByTypeThenBitrate()
    {
        RecordingWindow window;
        TreeStationView view;
        auto preset = station("p1", "Alpha", QString(), QString(), 128);
        addStream(*preset, "MP3", 64, false);
        addStream(*preset, "AAC", 96, false);
        showCommandStations(view, {preset});
        QStringList updated;
        connect(&view, &TreeStationView::signal_streamUpdated, this,
                [&updated](const Preset& changed) { updated << changed.stationName(); });
        PopupMenuHelper menu;
        QVERIFY(menu.run([&view] { clickCommand(view, "cmd12", "p1"); }, "MP3 - 64"));
        QCOMPARE(menu.texts(), QStringList({"AAC - 96", "MP3 - 64", "MP3 - 128"}));
        // The recorded entries show the menu as it was when it opened, with the old stream still
        // checked, although the choice has already made 64 the current bitrate.
        QVERIFY(menu.entry("MP3 - 128").checked);
        QVERIFY(!menu.entry("MP3 - 64").checked);
        QCOMPARE(updated, QStringList{"Alpha"});
        QCOMPARE(preset->currentStream()->bitrateValue(), 64);
    }

    // An empty call means that the window must not be involved, and an empty shown list skips the
    // filter checks. Filtering stays inside the view, while Search and Featured are passed on to
    // the window.
    void genreAndCountryLinksOfferFilterSearchAndFeatured_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("genre filter") << "cmd17" << "Filter" << QString() << QStringList{"Rock one"};
        QTest::newRow("country filter") << "cmd18" << "Filter" << QString() << QStringList{"Spain two"};
        QTest::newRow("genre search") << "cmd17" << "Search" << "search g:Rock 1" << QStringList();
        QTest::newRow("country search") << "cmd18" << "Search" << "search country:Spain 1" << QStringList();
        QTest::newRow("featured") << "cmd17" << "Featured" << "featured Rock|" << QStringList();
    }
    void genreAndCountryLinksOfferFilterSearchAndFeatured()
    {
        QFETCH(QString, command);
        QFETCH(QString, entry);
        QFETCH(QString, call);
        QFETCH(QStringList, shown);
        RecordingWindow window;
        TreeStationView view;
        // Rock and Spain each match just one of the two stations, so a filter on the wrong field
        // or none at all would show in the list of names.
        showCommandStations(view, {station("g1", "Rock one", "France", "Rock"), station("g2", "Spain two", "Spain", "Jazz")});
        // The spaces around the value are deliberate: the expected calls contain Rock and Spain
        // without them, so the view has to trim the text of the link.
        const QString argument = command == "cmd17" ? " Rock " : " Spain ";
        PopupMenuHelper menu;
        QVERIFY(menu.run([&] { clickCommand(view, command, argument); }, entry));
        QCOMPARE(menu.texts(), QStringList({"Filter", "Search", "Featured"}));
        QCOMPARE(window.calls, call.isEmpty() ? QStringList() : QStringList{call});
        if (!shown.isEmpty()) {
            QVERIFY(view.isFilterActive());
            QCOMPARE(names(view.currentList()), shown);
            // Filter 4 is the genre and 2 the country, so this shows that the link chose the right
            // field as well as the right station.
            QCOMPARE(view.lastFilterType(), command == "cmd17" ? 4 : 2);
        }
    }

    // Id 1 switches the logos and leaves the sort at column 2, order 1, with the stations as they
    // were added. Id 3 sorts by the countries Austria, Germany, Spain, which gives Alpha, Charlie,
    // Bravo. Repeating the id flips the order, so the second click reverses the list and the third
    // restores it.
    void sortLinksSortFlipLogosAndRemember_data()
    {
        QTest::addColumn<QStringList>("sortIds");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("logos") << QStringList{"1"} << 2 << 1 << QStringList({"Bravo", "Alpha", "Charlie"});
        QTest::newRow("name") << QStringList{"3"} << 3 << 1 << QStringList({"Alpha", "Charlie", "Bravo"});
        QTest::newRow("name twice") << QStringList{"3", "3"} << 3 << 2 << QStringList({"Bravo", "Charlie", "Alpha"});
        QTest::newRow("three times") << QStringList{"3", "3", "3"} << 3 << 1
                                     << QStringList({"Alpha", "Charlie", "Bravo"});
    }
    void sortLinksSortFlipLogosAndRemember()
    {
        QFETCH(QStringList, sortIds);
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QStringList, names);
        RecordingWindow window;
        TreeStationView view;
        view.setObjectName("sortedView");
        showCommandStations(view, {station("b", "Bravo", "Spain"), station("a", "Alpha", "Austria"),
                                   station("c", "Charlie", "Germany")});
        for (const QString& id : sortIds)
            clickCommand(view, "cmd9", id);
        QCOMPARE(view.sortColumn(), column);
        QCOMPARE(view.sortOrder(), order);
        // The test's own variable names hides the helper function of the same name, hence the full
        // qualification.
        QCOMPARE(StationViewTesting::names(view.allStations()), names);
        // No row expects 0 for the column or the order, so values left untouched by the lookup
        // would fail the comparison.
        int storedColumn = 0;
        int storedOrder = 0;
        AppSettings::instance().GetStationSortInfo("sortedView", storedColumn, storedOrder);
        QCOMPARE(storedColumn, column);
        QCOMPARE(storedOrder, order);
        // Puts the stored sort back for the next data row, which uses the same view name. If
        // column 3 in order 1 were left behind, the first click of that row would count as a
        // repeat and flip the order.
        AppSettings::instance().SetStationSortInfo("sortedView", 2, 1);
    }

    // The argument 2 differs from the type of the active genre filter, 4, and the filter still
    // goes: the command clears them all whatever number it is given.
    void theClearLinkClearsEveryFilter()
    {
        RecordingWindow window;
        TreeStationView view;
        showCommandStations(view, {station("g1", "Rock one", "France", "Rock"), station("g2", "Jazz two", "Spain", "Jazz")});
        QVERIFY(view.applyFilter("Rock", 4));
        clickCommand(view, "cmd11", "2");
        QVERIFY(!view.isFilterActive());
        QCOMPARE(view.currentList().size(), 2);
    }

    // The outside link also ends in cmd6_p1, yet it must not yield a station: being a command link
    // counts, not just containing the right text. Neither a loaded page nor a window is needed for
    // the lookup.
    void presetForLinkNamesOnlyCommandLinksOfListedStations_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("name");
        QTest::newRow("play link") << WebBrowserPage::commandLink("cmd6", "p1") << "Alpha";
        QTest::newRow("outside link") << "http://127.0.0.1:9/cmd6_p1" << QString();
        QTest::newRow("unlisted") << WebBrowserPage::commandLink("cmd6", "zz") << QString();
    }
    void presetForLinkNamesOnlyCommandLinksOfListedStations()
    {
        QFETCH(QString, link);
        QFETCH(QString, name);
        TreeStationView view;
        view.appendStation(station("p1", "Alpha"));
        const Preset::PresetPtr found = view.presetForLink(link);
        // A null result is turned into an empty name, so one comparison serves both the found and
        // the unknown links.
        QCOMPARE(found ? found->stationName() : QString(), name);
    }

    void ctrlPageMenuImportsTheShownList()
    {
        RecordingWindow window;
        TreeStationView view;
        view.resize(800, 600);
        showCommandStations(view, {station("i2", "Second"), station("i1", "First")});
        PopupMenuHelper menu;
        // The point lies near the lower right corner of the 800 by 600 view, away from the station
        // links, so the menu for the page opens and not the one for a station.
        QVERIFY(menu.run([&view] { sendPageMenu(view, QPoint(790, 590), Qt::ControlModifier); }, "Import Stations"));
        QCOMPARE(menu.texts(), QStringList{"Import Stations"});
        // The stations are passed on in the order shown, Second before First, as they were
        // appended and not sorted by name.
        QCOMPARE(window.calls, QStringList{"import Second,First 1"});
    }

    // The import entry is offered even with nothing listed. Choosing it then brings up a message,
    // and the window must not receive an import call with an empty list.
    void ctrlPageMenuWithoutStationsSaysNothingFound()
    {
        RecordingWindow window;
        // Created before the menu runs, so that it is in place when the message box appears.
        TestSupport::ModalBoxHelper boxes;
        TreeStationView view;
        view.resize(800, 600);
        QVERIFY(loadPage(view, [&view] { view.showNothingFound(); }));
        PopupMenuHelper menu;
        QVERIFY(menu.run([&view] { sendPageMenu(view, QPoint(790, 590), Qt::ControlModifier); }, "Import Stations"));
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.texts(), QStringList{"Nothing found"});
        QVERIFY(window.calls.isEmpty());
    }
};

VELMORA_TEST_MAIN(TestTreeStationViewCommands)
#include "test_treestationview_commands.moc"
