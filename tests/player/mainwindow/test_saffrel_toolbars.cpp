/*
 * Checks the tool bars of the main window: the room they take, the buttons for stations and most
 * played favourites, the drop-down menus, drops of station buttons and bars made by the user. Most
 * tests fill the shared toolbar list or the settings first and then build a window, because the
 * constructor makes the buttons from them. Others change a live window and read the stored list
 * back through a second Presets object. Settings and lists outlive a window, so init() empties the
 * station list before each test and the layout is forgotten where a test depends on it.
 */
#include "player/dialogs/apptoolbar.h"
#include "player/dialogs/apptoolbarbutton.h"
#include "player/panes/treetabsframe.h"
#include "player/storage/appsettings.h"
#include "player/storage/presets.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "qtextlib/qtfulltoolbarmanager.h"
#include "qtextlib/qttoolbarmanager.h"
#include "tests/player/storage/storagetest.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QSettings>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <memory>

using namespace WindowTesting;

namespace {

// The stations need some address to be valid entries; the tests below look at their buttons and
// don't play them.
const QString kToolBarUrl = QStringLiteral("http://127.0.0.1:9/radio");
const int kAreaHeight = 500;

QList<QAction*> namedActions(const QToolBar* toolBar, const QString& name)
{
    // Keeps the order of the bar, which the tests rely on, and includes separators that carry the
    // name.
    QList<QAction*> found;
    const QList<QAction*> actions = toolBar->actions();
    for (QAction* action : actions) {
        if (action->objectName() == name)
            found << action;
    }
    return found;
}

QStringList buttonTexts(const QToolBar* toolBar, const QString& name)
{
    QStringList texts;
    const QList<QAction*> actions = namedActions(toolBar, name);
    for (const QAction* action : actions) {
        // The separators around the top stations have the same object name as the buttons, so they
        // are left out here.
        if (!action->isSeparator())
            texts << action->text();
    }
    return texts;
}

AppToolBarButton* toolButtonOf(QAction* action)
{
    // Gives null for a null action, for a plain action and for a widget of another type, since
    // qobject_cast passes null on.
    auto* widgetAction = qobject_cast<QWidgetAction*>(action);
    return widgetAction ? qobject_cast<AppToolBarButton*>(widgetAction->defaultWidget()) : nullptr;
}

// A second bar under the manager, as the customisation dialog makes one.
QToolBar* addManagedBar(Saffrel& window, const QString& name)
{
    auto* toolBar = new QToolBar(name, &window);
    // Stations refer to their bar by this object name, not by its title.
    toolBar->setObjectName(name);
    // Starts a new row, so the added bar isn't placed beside the main one.
    window.addToolBarBreak();
    window.addToolBar(toolBar);
    window.toolBarManager()->addToolBar(toolBar, name);
    return toolBar;
}

// The settings file as the store leaves it on disk.
std::unique_ptr<QSettings> storedSettingsFile()
{
    // QSettings reads the file itself, so values still held in memory have to be written first.
    AppSettings::instance().flush();
    return std::make_unique<QSettings>(AppSettings::instance().settingsFilePath(), QSettings::IniFormat);
}

// The next window starts with the bars of the program alone.
void forgetToolBarLayout()
{
    StorageTest::editIni(AppSettings::instance().settingsFilePath(), [](QSettings& file) {
        file.remove("toolBarsState");
        file.remove("docksState");
    });
}

void clearToolbarStations()
{
    // Emptying the list in memory isn't enough: the stored one has to be empty as well, or a later
    // load would bring the stations back.
    Saffrel::toolbarPresets().clear();
    Saffrel::toolbarPresets().save();
}

// Closes the next modal dialog with the result.
void answerNextDialog(int result)
{
    // Has to be called before the dialog opens, as a modal dialog blocks its caller. The timer
    // then fires inside the dialog's own event loop. If no dialog is active after 200 ms, nothing
    // happens.
    QTimer::singleShot(200, [result] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->done(result);
    });
}

} // namespace

class TestSaffrelToolBars : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { useInstalledProgram(); }
    // Qt Test runs this before every data row too, so no row starts with the station buttons of
    // the one before.
    void init()
    {
        clearToolbarStations();
        AppSettings::instance().SetAddTopStationsToolbar(false);
    }

    // The docked rows below the first and the label lines under icons
    // take their height from the navigation area.
    void theNavigationAreaShrinksByTheToolBarRows_data()
    {
        QTest::addColumn<bool>("textUnderIcons");
        QTest::addColumn<int>("secondTop");
        QTest::addColumn<int>("shrink");
        QTest::newRow("one row of icons") << false << -1 << 0;
        // The -1 is replaced in the test, because the height of a label line depends on the font
        // of the machine.
        QTest::newRow("text under icons") << true << -1 << -1;
        // The main bar covers 20 to 50, so a second bar with its top at 50 lies below it and its
        // height of 40 counts.
        QTest::newRow("two rows") << false << 50 << 40;
        // Both bars have their top at 20 and share a row, so the second takes nothing more
        // although it is higher.
        QTest::newRow("two bars in one row") << false << 20 << 0;
    }

    void theNavigationAreaShrinksByTheToolBarRows()
    {
        QFETCH(bool, textUnderIcons);
        // A negative top means that the row has no second bar.
        QFETCH(int, secondTop);
        QFETCH(int, shrink);
        Saffrel window;
        // The geometry is set by hand, so the numbers of the rows don't depend on the layout of
        // the window or the style.
        window.mainToolBar->setGeometry(0, 20, 300, 30);
        window.mainToolBar->setToolButtonStyle(textUnderIcons ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
        if (textUnderIcons)
            shrink = QFontMetrics(window.mainToolBar->font()).height() + 2;
        if (secondTop >= 0)
            addManagedBar(window, "second")->setGeometry(0, secondTop, 200, 40);
        window.tabsFrame->resize(window.tabsFrame->width(), kAreaHeight);
        // The slot is called directly and takes the rows off the current height: with two rows 500
        // becomes 500 - 40 = 460.
        window.slot_orientationChanged(Qt::Horizontal);
        QCOMPARE(window.tabsFrame->height(), kAreaHeight - shrink);
    }

    // The most played favourites without a button of their own, framed by
    // two separators even when none qualifies.
    void topStationsSkipThoseWithButtons_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("favourites");
        QTest::addColumn<int>("onToolBar");
        QTest::addColumn<QStringList>("shown");
        // A00 to A04 have buttons. Of the seven others the five most played are shown, and A10 and
        // A11 fall to the limit.
        QTest::newRow("the next five") << "A" << 12 << 5 << QStringList{"A05", "A06", "A07", "A08", "A09"};
        // B20 and B21 have no button either, but they lie beyond the 20 most played favourites
        // that are looked at, so two are shown instead of five.
        QTest::newRow("fewer qualify among 20") << "B" << 22 << 18 << QStringList{"B18", "B19"};
        QTest::newRow("none qualifies") << "C" << 20 << 20 << QStringList();
    }

    void topStationsSkipThoseWithButtons()
    {
        QFETCH(QString, prefix);
        QFETCH(int, favourites);
        QFETCH(int, onToolBar);
        QFETCH(QStringList, shown);
        // Each row's stations are played more than those of the rows before.
        static int base = 100000;
        // Favourites of earlier rows stay in the database. A row uses at most 22 counts downwards
        // from its base, so steps of 1000 keep the rows apart: the first uses 101000 down to
        // 100989, the second starts at 102000.
        base += 1000;
        for (int i = 0; i < favourites; ++i) {
            Preset favourite = PlayingTesting::station(QStringLiteral("%1%2").arg(prefix).arg(i, 2, 10, QChar('0')), {kToolBarUrl});
            // The count falls as the number rises, so the order by plays is the order of the
            // names.
            favourite.setPlayCount(base - i);
            QVERIFY(StationFavoritesDatabase::instance().saveStation(&favourite, 1));
            if (i < onToolBar) {
                // No bar has this name. An entry in the toolbar list is enough for a station to
                // count as having a button.
                favourite.setToolbar("elsewhere");
                Saffrel::toolbarPresets().insert(Preset::PresetPtr::create(favourite));
            }
        }
        Saffrel::toolbarPresets().save();
        AppSettings::instance().SetAddTopStationsToolbar(true);
        AppSettings::instance().SetTopStationsToolbar(5);
        // Built last, since the constructor reads the favourites, the toolbar list and both
        // settings.
        Saffrel window;
        QCOMPARE(buttonTexts(window.mainToolBar, "TopStationButton"), shown);
        const QList<QAction*> framed = namedActions(window.mainToolBar, "TopStationButton");
        // With no station to show, the list still holds the two separators, so first() and last()
        // are valid in every row.
        QVERIFY(framed.first()->isSeparator());
        QVERIFY(framed.last()->isSeparator());
        QCOMPARE(framed.size(), shown.size() + 2);
        QCOMPARE(window.topStations().size(), shown.size());
    }

    void buttonsAreMadeForTheStationsOfEachBar()
    {
        Preset first = PlayingTesting::station("First", {kToolBarUrl});
        first.setToolbar("mainToolBar");
        // The indexes run against the order of insertion, so the expected Second, First shows that
        // the index decides.
        first.setIndex(1);
        Preset second = PlayingTesting::station("Second", {kToolBarUrl});
        second.setToolbar("mainToolBar");
        second.setIndex(0);
        Preset lost = PlayingTesting::station("Lost", {kToolBarUrl});
        lost.setToolbar("no such bar");
        for (const Preset& preset : {first, second, lost})
            Saffrel::toolbarPresets().insert(Preset::PresetPtr::create(preset));
        Saffrel::toolbarPresets().save();
        Saffrel window;
        QCOMPARE(buttonTexts(window.mainToolBar, "StationButton"), (QStringList{"Second", "First"}));
        QAction* action = namedActions(window.mainToolBar, "StationButton").first();
        // Action, station and button point at each other: the action leads to the station, the
        // station's user data back to the action, and the button widget holds the same station.
        // Code that replaces an action has to renew these links.
        Preset* station = window.stationOfAction(action);
        QVERIFY(station);
        QCOMPARE(station->userData(), static_cast<void*>(action));
        QCOMPARE(toolButtonOf(action)->preset(), station);
        QVERIFY(window.isStationOnToolbar(second.stationId()));
        // The station is in the toolbar list, but its bar doesn't exist and so no button was made.
        // The list alone doesn't answer this question.
        QVERIFY(!window.isStationOnToolbar(lost.stationId()));
    }

    void actionDataUpTo20IsNoStation_data()
    {
        QTest::addColumn<qulonglong>("data");
        QTest::newRow("0") << qulonglong(0);
        QTest::newRow("20") << qulonglong(20);
        // The byte stays allocated, so no station can come to lie at the same address while the
        // test runs.
        QTest::newRow("an address of no listed station") << qulonglong(quintptr(new char));
    }

    void actionDataUpTo20IsNoStation()
    {
        QFETCH(qulonglong, data);
        Saffrel window;
        // Declared after the window, so it is destroyed first and takes itself off the bar.
        QAction action;
        action.setData(data);
        action.setObjectName("StationButton");
        QCOMPARE(window.stationOfAction(&action), nullptr);
        // The action now looks like a station button but leads to no station. The search for an id
        // has to pass over it, even when the id asked for is empty.
        window.mainToolBar->addAction(&action);
        QVERIFY(!window.isStationOnToolbar(QString()));
    }

    void theDropDownMenusAreMadeOnce()
    {
        // Set before the window is built, because the random menu gets its country entry when the
        // menus are made.
        AppSettings::instance().SetAppCountry("Germany");
        Saffrel window;
        auto button = [&window](QAction* action) {
            return qobject_cast<QToolButton*>(window.mainToolBar->widgetForAction(action));
        };
        QMenu* share = button(window.actionShare)->menu();
        QMenu* stopAll = button(window.actionStop_All)->menu();
        QMenu* random = button(window.actionPlay_random_station)->menu();
        QVERIFY(share && stopAll && random);
        // A second build of the buttons must keep the menus: the pointers compared below would
        // differ if new ones were made.
        window.createStationButtons();
        QCOMPARE(button(window.actionShare)->menu(), share);
        QCOMPARE(button(window.actionStop_All)->menu(), stopAll);
        QCOMPARE(button(window.actionPlay_random_station)->menu(), random);
        QCOMPARE(menuEntries(share), (QStringList{"Facebook", kSeparator, "Twitter", kSeparator, "Like"}));
        const QStringList entries = menuEntries(random);
        // Favorites, a separator, 25 genres, a separator and the country make 29 entries. The
        // genres take the places 2 to 26, so mid(26) starts with the last of them.
        QCOMPARE(entries.size(), 1 + 1 + 25 + 1 + 1);
        QCOMPARE(entries.mid(0, 4), (QStringList{"Favorites", kSeparator, "50s", "60s"}));
        QCOMPARE(entries.mid(26), (QStringList{"Trance", kSeparator, "Germany"}));
        QCOMPARE(random->actions().last()->data().toString(), QString("Germany"));
        // The setting is shared by the tests, so the country is taken back.
        AppSettings::instance().SetAppCountry(QString());
    }

    // Moving a button within its bar puts it before the button under the
    // drop point; elsewhere the bar is handed back for the caller.
    void dropsOfStationButtons()
    {
        Saffrel window;
        QToolBar* bar = addManagedBar(window, "stations");
        // Drop points are found through the geometry of the buttons, which needs a window that is
        // shown and laid out.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TestSupport::ModalBoxHelper boxes;
        for (const char* name : {"Alpha", "Bravo", "Charlie"}) {
            Preset station = PlayingTesting::station(name, {kToolBarUrl});
            QVERIFY(window.addStationToToolBar(bar, &station, true));
        }
        // Gives the bar time to lay out the three new buttons before their positions are read.
        QTest::qWait(50);
        const QList<QAction*> buttons = namedActions(bar, "StationButton");
        QCOMPARE(buttons.size(), 3);
        AppToolBarButton* charlie = toolButtonOf(buttons.at(2));
        // Drop points are given in the coordinates of the window, not of the bar.
        const QPoint onBravo = bar->mapTo(&window, bar->widgetForAction(buttons.at(1))->geometry().center());

        // Another program's drag, and a drag from another bar: the bar is returned.
        QCOMPARE(window.stationDropTarget(nullptr, onBravo), bar);
        QCOMPARE(window.stationDropTarget(window.mainToolBar, onBravo), bar);

        // An empty place of its own bar: no move.
        const QPoint empty = bar->mapTo(&window, QPoint(bar->width() - 5, bar->height() / 2));
        QCOMPARE(window.stationDropTarget(charlie, empty), nullptr);
        QCOMPARE(namedActions(bar, "StationButton").size(), 3);

        QCOMPARE(window.stationDropTarget(charlie, onBravo), nullptr);
        // The dragged button is still on the bar while its replacement has been put in, so there
        // are four buttons for three stations.
        QCOMPARE(namedActions(bar, "StationButton").size(), 4);
        const int bravoAt = bar->actions().indexOf(buttons.at(1));
        QAction* moved = bar->actions().at(bravoAt - 1);
        QCOMPARE(toolButtonOf(moved)->preset(), charlie->preset());
        // Old and new button share one station, whose user data now names the new action. Whoever
        // clears away the old button must not clear this link.
        QCOMPARE(charlie->preset()->userData(), static_cast<void*>(moved));
        QCOMPARE(charlie->preset()->toolbar(), QString("stations"));
        // The next build shows the order the user left.
        Presets reloaded;
        // A second list reads the store, so the order below is the saved one and not that in the
        // window's memory.
        reloaded.setName("toolbar", false);
        reloaded.load(true);
        Presets::PresetList order;
        reloaded.listForToolbarName("stations", order);
        QCOMPARE(DatabaseTest::names(order), (QStringList{"Alpha", "Charlie", "Bravo"}));
    }

    void aStationWithAButtonIsRefusedOnce()
    {
        Saffrel window;
        TestSupport::ModalBoxHelper boxes;
        Preset station = PlayingTesting::station("Twice", {kToolBarUrl});
        QVERIFY(window.addStationToToolBar(window.mainToolBar, &station, true));
        // Drops whatever the first, successful call may have shown, so that the refusal alone is
        // counted.
        boxes.clear();
        QVERIFY(!window.addStationToToolBar(window.mainToolBar, &station, true));
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.texts(), QStringList{" <b>Twice</b> has already been added as a toolbar button"});
        QCOMPARE(buttonTexts(window.mainToolBar, "StationButton"), QStringList{"Twice"});
        // The refused call leaves the first entry and its bar as they were.
        QCOMPARE(Saffrel::toolbarPresets().find(station.stationId())->toolbar(), QString("mainToolBar"));
    }

    void removingAStationTakesItsButtonAndEntry()
    {
        Saffrel window;
        TestSupport::ModalBoxHelper boxes;
        Preset station = PlayingTesting::station("Gone", {kToolBarUrl});
        QVERIFY(window.addStationToToolBar(window.mainToolBar, &station, false));
        // The button and the stored entry both have to go: an entry left behind would bring the
        // button back with the next window.
        window.removeStationButton(station.stationId());
        QVERIFY(buttonTexts(window.mainToolBar, "StationButton").isEmpty());
        QVERIFY(!window.isStationOnToolbar(station.stationId()));
        Presets reloaded;
        reloaded.setName("toolbar", false);
        reloaded.load(true);
        QVERIFY(!reloaded.contains(station.stationId()));
    }

    // A bar made in the customisation, now or at the next start, takes
    // dropped stations and has the bars' menu as the window's own bars.
    void aToolBarTheUserMakesIsOneOfTheWindows()
    {
        // A layout saved by an earlier test could bring bars of its own, so the window has to
        // start without one.
        forgetToolBarLayout();
        QString name;
        {
            Saffrel window;
            QToolBar* made = window.toolBarManager()->fullToolBarManager()->createToolBar("Mine");
            auto* bar = qobject_cast<AppToolBar*>(made);
            QVERIFY(bar);
            QCOMPARE(bar->windowTitle(), QString("Mine"));
            QVERIFY(bar->acceptDrops());
            QCOMPARE(bar->parentWidget(), static_cast<QWidget*>(&window));
            // The restored bar is looked up by its object name; the title the user gave is a
            // separate value and is compared on its own.
            name = bar->objectName();
            // Saved while the window and its bars still exist, as the state is taken from them.
            AppSettings::instance().saveToolBars(window.toolBarManager(), &window);
        }
        Saffrel restarted;
        auto* restored = qobject_cast<AppToolBar*>(restarted.toolBarByName(name));
        QVERIFY(restored);
        QCOMPARE(restored->windowTitle(), QString("Mine"));
        // Keeps the bar made here out of the windows of later tests.
        forgetToolBarLayout();
    }

    void anAcceptedCustomisationIsSavedAndRebuildsTheButtons_data()
    {
        QTest::addColumn<int>("result");
        QTest::newRow("accepted") << int(QDialog::Accepted);
        QTest::newRow("cancelled") << int(QDialog::Rejected);
    }

    void anAcceptedCustomisationIsSavedAndRebuildsTheButtons()
    {
        QFETCH(int, result);
        // With the keys removed first, finding them later means that this dialog wrote them.
        forgetToolBarLayout();
        Saffrel window;
        TestSupport::ModalBoxHelper boxes;
        Preset station = PlayingTesting::station("Kept", {kToolBarUrl});
        QVERIFY(window.addStationToToolBar(window.mainToolBar, &station, false));
        QAction* before = namedActions(window.mainToolBar, "StationButton").first();
        // Scheduled before the call below, which doesn't return until the dialog is closed.
        answerNextDialog(result);
        QCOMPARE(window.showToolBarDialog(), result == QDialog::Accepted);
        const bool accepted = result == QDialog::Accepted;
        QCOMPARE(storedSettingsFile()->contains("toolBarsState"), accepted);
        QCOMPARE(storedSettingsFile()->contains("docksState"), accepted);
        const QList<QAction*> buttons = namedActions(window.mainToolBar, "StationButton");
        QCOMPARE(buttons.size(), 1);
        // Compares addresses alone. After an accepted dialog the button was made anew and the old
        // action may be gone, so it must not be dereferenced.
        QCOMPARE(buttons.first() == before, !accepted);
    }
};

VELMORA_TEST_MAIN(TestSaffrelToolBars)
#include "test_saffrel_toolbars.moc"
