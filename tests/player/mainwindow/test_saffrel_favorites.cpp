/*
 * Checks how the main window adds, removes and shows favourite stations, quick presets and station
 * buttons on tool bars. A local HTTP server plays the station directory and a second one plays a
 * radio. Each test builds its own window with the start-up held back, queues the answers to
 * message boxes before the call that opens them, and then compares the places that must agree: the
 * favourites database, the favourites in memory, the menus or buttons, and the requests the server
 * logged. The favourites and toolbar presets are static and outlive a window, so init() empties
 * them, and the request log, before each test.
 */
#include "player/dialogs/apptoolbarbutton.h"
#include "player/panes/treetabsframe.h"
#include "player/storage/favoritestations.h"
#include "player/storage/presets.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/panes/stationlisttesting.h"
#include "tests/player/services/directorytest.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/mediafixtures.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"
#include "qtextlib/qttoolbarmanager.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolBar>
#include <QWidgetAction>

using namespace WindowTesting;
using TestSupport::HttpRoute;
using TestSupport::LocalHttpServer;
using TestSupport::ModalBoxHelper;
using StationListTesting::TestStationList;

namespace {

// Loopback address for stations that are stored, listed or dragged but not played. The one test
// that needs a playing station takes its address from m_radio instead.
const QString kUrl = QStringLiteral("http://127.0.0.1:9/radio");

// Writes down which stations went through the window's own favourite store.
class FavoritesWindow : public Saffrel
{
public:
    // Noting the call before passing it on records even an attempt the base class turns down. The
    // base result goes back unchanged, so the window behaves as it would without the recorder.
    bool addFavorite(Preset* preset) override
    {
        calls << QStringLiteral("add ") + preset->stationName();
        return Saffrel::addFavorite(preset);
    }
    bool removeFavorite(Preset* preset) override
    {
        // The name is read before the base call, so the entry does not depend on what the removal
        // does to the preset.
        calls << QStringLiteral("remove ") + preset->stationName();
        return Saffrel::removeFavorite(preset);
    }
    // Entries in call order, such as "add Add External Radio". An empty list means that neither of
    // the two overrides was reached.
    QStringList calls;
};

// Reduces the server's log to the favourite actions, in order of arrival. For a target ending in
// "?id=7&action=add_favorite&x=1", the first section() keeps "add_favorite&x=1" and the second
// cuts at the next ampersand, leaving "add_favorite". A matching target without "&action=" adds an
// empty string, which makes the callers' comparisons fail instead of passing unnoticed.
QStringList favoriteRequests(const LocalHttpServer& server)
{
    QStringList found;
    const QList<TestSupport::HttpRequest> requests = server.requests();
    for (const TestSupport::HttpRequest& request : requests) {
        const QString target = QString::fromUtf8(request.target);
        if (target.contains(QLatin1String("_favorite")))
            found << target.section(QLatin1String("&action="), 1).section(QLatin1Char('&'), 0, 0);
    }
    return found;
}

// Compares the whole target, so a logo address with a query after ".jpg" would not count. It looks
// only at what is logged at the moment of the call; a caller that expects a download has to poll.
bool logoRequested(const LocalHttpServer& server, const QString& stationId)
{
    const QList<TestSupport::HttpRequest> requests = server.requests();
    for (const TestSupport::HttpRequest& request : requests) {
        if (request.target == "/images/logos/" + stationId.toUtf8() + ".jpg")
            return true;
    }
    return false;
}

// Finds the tray submenu that holds the favourites filed under one letter. Entries without a
// submenu are passed over, and the result is null when the letter has none, which callers check
// before using it.
QMenu* letterMenu(const Saffrel& window, const QString& letter)
{
    const QList<QAction*> actions = window.trayFavoritesMenu->actions();
    for (QAction* action : actions) {
        if (action->menu() && plainText(action) == letter)
            return action->menu();
    }
    return nullptr;
}

// Accepts a null action, because qobject_cast of null is null; callers can therefore pass value(0)
// of an empty list. The result is also null for an action that is no widget action or that carries
// another kind of widget.
AppToolBarButton* buttonOf(QAction* action)
{
    auto* widgetAction = qobject_cast<QWidgetAction*>(action);
    return widgetAction ? qobject_cast<AppToolBarButton*>(widgetAction->defaultWidget()) : nullptr;
}

// Station buttons are told from the bar's other actions by their object name, so a count taken
// from this list is not disturbed by whatever else the bar holds. The order is that of the bar.
QList<QAction*> stationButtons(const QToolBar* toolBar)
{
    QList<QAction*> found;
    const QList<QAction*> actions = toolBar->actions();
    for (QAction* action : actions) {
        if (action->objectName() == QLatin1String("StationButton"))
            found << action;
    }
    return found;
}

} // namespace

// Stations that become or stop being favourites from the window, the
// quick presets taken from station lists, and station buttons moved
// between tool bars.
class TestSaffrelFavorites : public QObject
{
    Q_OBJECT
private slots:
    // The server starts first because its own address is then handed to useDirectory(). The list
    // route answers with a bare "ok" status and the logo route with a generated 6 by 6 picture, so
    // both kinds of request get a well-formed reply.
    void initTestCase()
    {
        useInstalledProgram();
        QVERIFY(m_web.start());
        m_web.route(DirectoryTest::kListPath, HttpRoute::text("<status>ok</status>", "text/xml"));
        m_web.route("/images/logos/", HttpRoute::text(TestSupport::MediaFixtures::png(QSize(6, 6)), "image/png"));
        useDirectory(m_web.url().toString());
        QVERIFY(PlayingTesting::openAudioLibrary());
        QVERIFY(PlayingTesting::startRadio(m_radio, "Tray Radio"));
    }

    // Ends what openAudioLibrary() began. The windows are locals of the tests, so they are gone
    // before the library is freed.
    void cleanupTestCase() { BASS::CBass::Free(); }

    void init()
    {
        // A station left in the static lists would turn up in the next test's window. The toolbar
        // presets are also saved while empty, because they have a stored form that can be loaded
        // again. The favourites database is not emptied here, so a test that needs a station to be
        // absent removes it itself.
        m_web.clearRequests();
        Saffrel::favoriteStations().stations().clear();
        Saffrel::toolbarPresets().clear();
        Saffrel::toolbarPresets().save();
    }

    // Runs after a failed test as well, so a test that does not sign in never inherits the account
    // of the one before it.
    void cleanup() { DirectoryTest::signOut(); }

    // The window takes its account from the settings when it is made.
    static void signIn() { DirectoryTest::signIn(QStringLiteral("u7"), QStringLiteral("user")); }

    // A directory station is stored and reported online; a station of a
    // special source goes through the window's own store; No keeps all.
    void addingAskedForAStation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("external");
        QTest::addColumn<bool>("yes");
        QTest::newRow("directory station") << "Add Directory Radio" << false << true;
        QTest::newRow("answered No") << "Add Refused Radio" << false << false;
        QTest::newRow("special source") << "Add External Radio" << true << true;
    }
    void addingAskedForAStation()
    {
        QFETCH(QString, name);
        QFETCH(bool, external);
        QFETCH(bool, yes);
        FavoritesWindow window;
        WindowTesting::holdStartup(window);
        signIn();
        Preset station = PlayingTesting::station(name, {kUrl});
        station.setExternal(external);
        // The database keeps its entries from test to test. A leftover entry would make
        // containsStation() true in the row answered No.
        StationFavoritesDatabase::instance().removeStation(&station);
        ModalBoxHelper boxes;
        // The answer must be queued before the call, since addToFavorites() does not return until
        // its question has been answered.
        boxes.answer(yes ? QMessageBox::Yes : QMessageBox::No);

        // The second argument asks for the question. Other tests pass false and get the station
        // added without a box.
        QCOMPARE(window.addToFavorites(&station, true), yes);

        QCOMPARE(boxes.texts().value(0), QStringLiteral("Add to your favorites? <b>%1</b>").arg(name));
        QCOMPARE(StationFavoritesDatabase::instance().containsStation(station.stationId()), yes);
        QCOMPARE(!window.favoritePreset(station.stationId()).isNull(), yes);
        QCOMPARE(station.isFavorite(), yes);
        // The two records exclude each other. The directory row gives {"add_favorite"} here and no
        // window calls, the special source gives no request and {"add Add External Radio"}, and
        // the row answered No leaves both empty.
        QCOMPARE(favoriteRequests(m_web), yes && !external ? QStringList{"add_favorite"} : QStringList());
        QCOMPARE(window.calls, yes && external ? QStringList{"add " + name} : QStringList());
        // The logo is fetched in the background, so the accepted rows poll for the request.
        if (yes)
            QTRY_VERIFY(logoRequested(m_web, station.stationId()));
        else
            QVERIFY(!logoRequested(m_web, station.stationId()));
    }

    void removingAsksAndTellsTheDirectory()
    {
        FavoritesWindow window;
        WindowTesting::holdStartup(window);
        signIn();
        Preset station = PlayingTesting::station(QStringLiteral("Leaving Radio"), {kUrl});
        QVERIFY(window.addToFavorites(&station, false));
        // Adding the station has already reported "add_favorite". Clearing the log leaves only
        // what the removal sends.
        m_web.clearRequests();
        ModalBoxHelper boxes;
        boxes.answer(QMessageBox::No);
        QVERIFY(!window.removeFromFavorites(&station));
        QVERIFY(window.isFavorite(station.stationId()));

        boxes.answer(QMessageBox::Yes);
        QVERIFY(window.removeFromFavorites(&station));

        // The refused question is recorded at index 0, so the accepted one is at index 1. value()
        // yields an empty string if there were fewer boxes, which fails the comparison without
        // reading past the end.
        QCOMPARE(boxes.texts().value(1), QStringLiteral("Remove from your favorites? <b>Leaving Radio</b>"));
        QCOMPARE(favoriteRequests(m_web), QStringList{"remove_favorite"});
        QVERIFY(!StationFavoritesDatabase::instance().containsStation(station.stationId()));
        QVERIFY(!window.isFavorite(station.stationId()));
        QVERIFY(!station.isFavorite());
        // A directory station passes through neither override, not even while it is being added at
        // the top of the test.
        QVERIFY(window.calls.isEmpty());
    }

    // The tray's two entries act on the playing station.
    void theTrayEntriesAddAndRemoveThePlayingStation()
    {
        Saffrel window;
        WindowTesting::holdStartup(window);
        signIn();
        // m_radio was started under the same name in initTestCase(), so the expected question is
        // the same whether the name comes from the preset or from the stream.
        const Preset station = PlayingTesting::station(QStringLiteral("Tray Radio"), {m_radio.url("/").toString()});
        AppStream* stream = window.connectStation(station);
        QVERIFY(stream && PlayingTesting::waitForPlaying(stream));
        // Triggering a disabled action does nothing, so the test waits until the window has
        // enabled the entry for the playing station.
        QTRY_VERIFY(window.trayAddFavoriteAction->isEnabled());
        ModalBoxHelper boxes;
        // Two answers are queued, used in order: the first for the add question, the second for
        // the remove question.
        boxes.answer(QMessageBox::Yes);
        boxes.answer(QMessageBox::Yes);

        window.trayAddFavoriteAction->trigger();

        QCOMPARE(boxes.texts().value(0), QStringLiteral("Add to your favorites? <b>Tray Radio</b>"));
        QVERIFY(window.isFavorite(station.stationId()));
        QVERIFY(StationFavoritesDatabase::instance().containsStation(station.stationId()));
        QVERIFY(window.trayRemoveFavoriteAction->isEnabled());

        window.trayRemoveFavoriteAction->trigger();

        QCOMPARE(boxes.texts().value(1), QStringLiteral("Remove from your favorites? <b>Tray Radio</b>"));
        QVERIFY(!window.isFavorite(station.stationId()));
        QVERIFY(!StationFavoritesDatabase::instance().containsStation(station.stationId()));
        QCOMPARE(favoriteRequests(m_web), (QStringList{"add_favorite", "remove_favorite"}));
        window.stopStation(stream, false, false);
    }

    // The list keeps its own item for the station, so a change made through the window has to be
    // carried over to it, in both directions. The row is fed with the preset's ID, which is also
    // the key used to look the item up. The database entry is removed first so that the item
    // starts unmarked.
    void theStationListsShowTheFavouriteMark()
    {
        Saffrel window;
        WindowTesting::holdStartup(window);
        auto* list = new TestStationList;
        window.tabsFrame->addStationList(list, 18, QStringLiteral("Stations"));
        Preset station = PlayingTesting::station(QStringLiteral("Marked Radio"), {kUrl});
        StationFavoritesDatabase::instance().removeStation(&station);
        StationListTesting::keep(station.stationId(), station.stationName(), {QStringLiteral("128")});
        BASS::Station row;
        StationListTesting::fill(row, {station.stationId(), station.stationName()});
        list->feed(row);
        QVERIFY(!list->stationItemById(station.stationId())->isFavorite());

        QVERIFY(window.addToFavorites(&station, false));
        QVERIFY(list->stationItemById(station.stationId())->isFavorite());

        ModalBoxHelper boxes;
        boxes.answer(QMessageBox::Yes);
        QVERIFY(window.removeFromFavorites(&station));
        QVERIFY(!list->stationItemById(station.stationId())->isFavorite());
    }

    // A row's favourite, whether the list told the directory or stored a
    // station of the user's, reaches the database, the favourites and the
    // tray's letter menu, and leaves them again.
    void aListRowsFavouriteReachesTheWindowsStore_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("directory row") << kUrl << QStringList{"add_favorite", "remove_favorite"};
        QTest::newRow("last.fm row") << "lastfm://globaltags/jazz" << QStringList();
    }
    void aListRowsFavouriteReachesTheWindowsStore()
    {
        QFETCH(QString, url);
        QFETCH(QStringList, requests);
        // One favourite exists before the tray menu is built below. The "R" submenu can then only
        // come from the row added later.
        Saffrel::favoriteStations().addStation(PlayingTesting::station(QStringLiteral("Alpha Radio"), {kUrl}));
        Saffrel window;
        WindowTesting::holdStartup(window);
        setMainWindow(&window);
        signIn();
        window.slot_favsAboutToShow();
        auto* list = new TestStationList;
        window.tabsFrame->addStationList(list, 18, QStringLiteral("Stations"));
        // The number of expected requests keeps the IDs apart: "ListRow2" for the directory row
        // and "ListRow0" for the last.fm row. The two data rows thus never share a kept station.
        const QString id = QStringLiteral("ListRow") + QString::number(requests.size());
        auto kept = StationListTesting::keep(id, QStringLiteral("Row Radio"), {QStringLiteral("128")});
        // The address decides which of the two paths is taken, so the kept preset and the fed row
        // must carry the same one.
        kept->streams().first()->setUrl(url);
        BASS::Station row;
        StationListTesting::fill(row, {id, QStringLiteral("Row Radio"), 1, QString(), QString(), QString(), 128, url});
        list->feed(row);
        QTreeWidgetItem* item = list->stationItemById(id)->treeItem();
        // A preset that holds nothing but the ID is enough to name the database entry to delete.
        Preset stored;
        stored.setStationId(id);
        StationFavoritesDatabase::instance().removeStation(&stored);
        ModalBoxHelper boxes;

        list->addFavoriteItem(item);

        // No answer was queued: adding from a list row must not ask anything.
        QCOMPARE(boxes.texts(), QStringList());

        QVERIFY(StationFavoritesDatabase::instance().containsStation(id));
        QVERIFY(window.isFavorite(id));
        // The pointer is used again after the removal, so the submenu is expected to stay in
        // place, emptied, when its last station goes.
        QMenu* r = letterMenu(window, QStringLiteral("R"));
        QVERIFY(r);
        QCOMPARE(menuEntries(r), QStringList{"Row Radio"});
        QVERIFY(list->stationItemById(id)->isFavorite());

        list->removeFavoriteItem(item);

        QVERIFY(!StationFavoritesDatabase::instance().containsStation(id));
        QVERIFY(!window.isFavorite(id));
        QVERIFY(menuEntries(r).isEmpty());
        QVERIFY(!list->stationItemById(id)->isFavorite());
        QCOMPARE(favoriteRequests(m_web), requests);
    }

    // Once the tray's menu is built, favourites come and go entry by entry;
    // the Favorites pane's remove-all leaves "Empty".
    void theTrayMenuFollowsTheFavourites()
    {
        Saffrel::favoriteStations().addStation(PlayingTesting::station(QStringLiteral("Alpha Radio"), {kUrl}));
        Saffrel window;
        WindowTesting::holdStartup(window);
        window.slot_favsAboutToShow();
        QCOMPARE(menuEntries(window.trayFavoritesMenu), QStringList{"A"});
        // The leading hyphen is skipped when the letter is chosen, so the station is filed under
        // "Q", while the entry itself keeps the full name.
        Preset station = PlayingTesting::station(QStringLiteral("-Quebec Radio"), {kUrl});

        QVERIFY(window.addToFavorites(&station, false));
        QMenu* q = letterMenu(window, QStringLiteral("Q"));
        QVERIFY(q);
        QCOMPARE(menuEntries(q), QStringList{"-Quebec Radio"});
        // The entry carries the station's ID as its data, which identifies the station
        // independently of the text shown.
        QCOMPARE(q->actions().first()->data().toString(), station.stationId());

        ModalBoxHelper boxes;
        boxes.answer(QMessageBox::Yes);
        QVERIFY(window.removeFromFavorites(&station));
        QVERIFY(menuEntries(q).isEmpty());
        QCOMPARE(menuEntries(letterMenu(window, QStringLiteral("A"))), QStringList{"Alpha Radio"});

        // "Alpha Radio" is still a favourite at this point, so remove-all has something to remove.
        window.slot_treeFavsRemoveAll();
        QCOMPARE(menuEntries(window.trayFavoritesMenu), QStringList{"Empty"});
        QCOMPARE(window.trayFavoritesMenu->defaultAction(), window.trayEmptyAction);
    }

    // A station that is no favourite is offered as one too.
    void aQuickPresetFromAListMayBecomeAFavourite_data()
    {
        QTest::addColumn<bool>("favorite");
        QTest::addColumn<bool>("yes");
        QTest::newRow("no favourite, Yes") << false << true;
        QTest::newRow("no favourite, No") << false << false;
        QTest::newRow("favourite already") << true << true;
    }
    void aQuickPresetFromAListMayBecomeAFavourite()
    {
        QFETCH(bool, favorite);
        QFETCH(bool, yes);
        // init() does not reset the quick presets. Four empty ones are made and saved for each
        // data row, otherwise the station of the previous row would already be there.
        Saffrel::presets().createEmpty(4);
        Saffrel::presets().save();
        Saffrel window;
        WindowTesting::holdStartup(window);
        Preset station = PlayingTesting::station(QStringLiteral("Preset Radio"), {kUrl});
        if (favorite)
            Saffrel::favoriteStations().addStation(station);
        ModalBoxHelper boxes;
        boxes.answer(yes ? QMessageBox::Yes : QMessageBox::No);

        window.addToQuickPresets(&station);

        QVERIFY(window.isInQuickPresets(station));
        // A station that is a favourite already must not raise the question. Below, "favorite ||
        // yes" is false only for the row answered No.
        QCOMPARE(boxes.texts(), favorite ? QStringList()
                                         : QStringList{"Would you like to add the station to your favorites as well?"});
        QCOMPARE(window.isFavorite(station.stationId()), favorite || yes);
        QCOMPARE(menuEntries(window.quickPresetsMenu()), QStringList{"Preset Radio"});

        // Forgets the first question, so the next comparison sees only the box from the second
        // attempt.
        boxes.clear();
        window.addToQuickPresets(&station);
        QCOMPARE(boxes.texts(), QStringList{"The station already exists in your quick presets."});
        // The row answered Yes has also stored the station in the database, which init() leaves
        // alone.
        StationFavoritesDatabase::instance().removeStation(&station);
    }

    // The button's station names its new bar in the list the next run reads.
    void aButtonDraggedToAnotherBarMovesThere()
    {
        Saffrel window;
        WindowTesting::holdStartup(window);
        // The object name, not the title, is what the stored station refers to, as the last
        // comparison of this test shows.
        auto* other = new QToolBar(QStringLiteral("Other stations"), &window);
        other->setObjectName(QStringLiteral("otherStations"));
        window.addToolBar(other);
        Preset station = PlayingTesting::station(QStringLiteral("Moving Radio"), {kUrl});
        Saffrel::favoriteStations().addStation(station);
        QVERIFY(window.addStationToToolBar(window.mainToolBar, &station, true));
        AppToolBarButton* button = buttonOf(stationButtons(window.mainToolBar).value(0));
        QVERIFY(button);
        QMimeData data;
        data.setData(QStringLiteral("text/station_id"), AppToolBarButton::dragPayload(station));
        ModalBoxHelper boxes;

        // The button passed here marks the drop as a move of one of this window's own buttons. The
        // next test passes null, and the payload alone has to name the station.
        window.dropStationsOnToolBar(other, button, &data);

        QVERIFY(boxes.texts().isEmpty());
        QCOMPARE(stationButtons(other).size(), 1);
        QCOMPARE(buttonOf(stationButtons(other).first())->preset()->stationId(), station.stationId());
        // A separate Presets object is loaded from storage, so the check covers what was written
        // and not merely the static list in memory. The name is set first because it selects the
        // list to load.
        Presets reloaded;
        reloaded.setName(QStringLiteral("toolbar"), false);
        reloaded.load(true);
        QCOMPARE(reloaded.find(station.stationId())->toolbar(), QStringLiteral("otherStations"));
    }

    // A button of another window names its station after the button mark.
    void aButtonFromAnotherWindowAddsItsStation()
    {
        Saffrel window;
        WindowTesting::holdStartup(window);
        const Preset::PresetPtr cached =
            StationListTesting::keep(QStringLiteral("W1"), QStringLiteral("Window Radio"), {QStringLiteral("128")});
        Saffrel::favoriteStations().addStation(*cached);
        QMimeData data;
        data.setData(QStringLiteral("text/station_id"), AppToolBarButton::dragPayload(*cached));
        ModalBoxHelper boxes;

        window.dropStationsOnToolBar(window.mainToolBar, nullptr, &data);

        QVERIFY(boxes.texts().isEmpty());
        QCOMPARE(stationButtons(window.mainToolBar).size(), 1);
        QVERIFY(window.isStationOnToolbar(QStringLiteral("W1")));
    }

    // The tool bar the user picks takes a button; Cancel adds none.
    void theChosenToolBarTakesTheStation_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted") << true;
        QTest::newRow("cancelled") << false;
    }
    void theChosenToolBarTakesTheStation()
    {
        QFETCH(bool, accept);
        Saffrel window;
        WindowTesting::holdStartup(window);
        auto* other = new QToolBar(QStringLiteral("Other stations"), &window);
        other->setObjectName(QStringLiteral("otherStations"));
        window.addToolBar(other);
        window.toolBarManager()->addToolBar(other, QStringLiteral("otherStations"));
        Preset station = PlayingTesting::station(QStringLiteral("Chosen Radio"), {kUrl});
        Saffrel::favoriteStations().addStation(station);
        ModalBoxHelper boxes;
        QStringList offered;
        // The handler runs while chooseToolbarForStation() is still waiting in its dialog. The
        // locals it captures by reference stay alive, since that call returns before they go out
        // of scope.
        boxes.onDialog(QStringLiteral("ToolbarsDlg"), [&](QDialog* dialog) {
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lwToolbars"));
            for (int row = 0; row < list->count(); ++row)
                offered << list->item(row)->text();
            const QList<QListWidgetItem*> found = list->findItems(QStringLiteral("Other stations"), Qt::MatchExactly);
            list->setCurrentItem(found.value(0));
            auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            QAbstractButton* button = box->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
            // Queued, so the dialog closes only after this handler has returned and control is
            // back in the event loop.
            QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
        });

        window.chooseToolbarForStation(&station);

        // Checked out here because a failing QVERIFY inside the handler would leave only the
        // handler and let the test run on.
        QVERIFY(offered.contains(QStringLiteral("Other stations")));
        QCOMPARE(stationButtons(other).size(), accept ? 1 : 0);
        QCOMPARE(window.isStationOnToolbar(station.stationId()), accept);
    }

    // "New Toolbar" lists the window's tool bars again only when the
    // customisation it opens was accepted.
    void aNewToolBarIsListedOnlyAfterAnAcceptedCustomisation_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted") << true;
        QTest::newRow("cancelled") << false;
    }
    void aNewToolBarIsListedOnlyAfterAnAcceptedCustomisation()
    {
        QFETCH(bool, accept);
        Saffrel window;
        setMainWindow(&window);
        // Also runs when a check fails and returns early. It is declared after the window and
        // therefore runs before the window is destroyed, so the global pointer never outlives it.
        const auto unset = qScopeGuard([] { setMainWindow(nullptr); });
        WindowTesting::holdStartup(window);
        Preset station = PlayingTesting::station(QStringLiteral("Listed Radio"), {kUrl});
        Saffrel::favoriteStations().addStation(station);
        ModalBoxHelper boxes;
        const auto rows = [](const QListWidget* list) {
            QStringList texts;
            for (int row = 0; row < list->count(); ++row)
                texts << list->item(row)->text();
            return texts;
        };
        QStringList before;
        QStringList after;
        bool customised = false;
        // The second handler is registered from within the first because the customisation opens
        // on top of the chooser. Clicking "btNew" returns only after the customisation has been
        // answered, so "after" is read at the right moment.
        boxes.onDialog(QStringLiteral("ToolbarsDlg"), [&](QDialog* dialog) {
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lwToolbars"));
            before = rows(list);
            // The user makes a tool bar in the customisation, then answers it.
            boxes.onDialog(QStringLiteral("QtToolBarDialog"), [accept, &customised](QDialog* customisation) {
                customised = true;
                customisation->findChild<QAbstractButton*>(QStringLiteral("newButton"))->click();
                const QString answer = accept ? QStringLiteral("okButton") : QStringLiteral("cancelButton");
                customisation->findChild<QAbstractButton*>(answer)->click();
            });
            dialog->findChild<QPushButton*>(QStringLiteral("btNew"))->click();
            after = rows(list);
            // The chooser is rejected in both rows. Whatever the customisation did, the station
            // must end up without a button.
            dialog->done(QDialog::Rejected);
        });

        window.chooseToolbarForStation(&station);

        QVERIFY(customised);
        QVERIFY(!before.isEmpty());
        // Counting before and after allows for custom bars that were there already. If "before"
        // has n rows, "after" must have n + 1 when accepted and n when cancelled, so no other row
        // may appear or vanish.
        const int made = after.count(QStringLiteral("Custom Toolbar")) - before.count(QStringLiteral("Custom Toolbar"));
        QCOMPARE(made, accept ? 1 : 0);
        QCOMPARE(after.size(), before.size() + made);
        QVERIFY(!window.isStationOnToolbar(station.stationId()));
    }

    // Ctrl held: the lists show the station and nothing plays.
    void aControlClickOnAButtonShowsTheStationInTheLists()
    {
        Saffrel window;
        WindowTesting::holdStartup(window);
        auto* list = new TestStationList;
        window.tabsFrame->addStationList(list, 18, QStringLiteral("Stations"));
        Preset station = PlayingTesting::station(QStringLiteral("R 30"), {kUrl});
        // The ID is set by hand to match the row that the loop below feeds for i = 30. It is
        // neither the first nor the last of the 40, so reaching it takes a real look-up.
        station.setStationId(QStringLiteral("R30"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (int i = 1; i <= 40; ++i) {
            const QString id = QStringLiteral("R%1").arg(i);
            StationListTesting::keep(id, QStringLiteral("R ") + QString::number(i), {QStringLiteral("128")});
            BASS::Station row;
            StationListTesting::fill(row, {id, QStringLiteral("R ") + QString::number(i)});
            list->feed(row);
        }

        // playToolbarStation() has no argument for modifiers, so the key has to be down while it
        // runs. It is released right afterwards so that later code does not find Ctrl still held.
        QTest::keyPress(&window, Qt::Key_Control, Qt::ControlModifier);
        window.playToolbarStation(&station);
        QTest::keyRelease(&window, Qt::Key_Control, Qt::NoModifier);

        QVERIFY(list->currentItem());
        QCOMPARE(list->stationItem(list->currentItem())->stationId(), QStringLiteral("R30"));
        QVERIFY(!window.streamManager().connectingStream());
    }

private:
    LocalHttpServer m_web;
    TestSupport::IcyTestServer m_radio;
};

// Supplies main(). The moc include below is needed because the Q_OBJECT class is defined in this
// source and not in a header.
VELMORA_TEST_MAIN(TestSaffrelFavorites)
#include "test_saffrel_favorites.moc"
