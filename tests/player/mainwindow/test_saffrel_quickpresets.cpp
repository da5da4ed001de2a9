/*
 * Checks the two menus the window builds from the shared preset list: one entry per station for
 * playing, one per slot for storing. Each test creates a window, refills the list with fillSlots,
 * has the menus built and compares the resulting actions. The list and the AppSettings singleton
 * outlive each window, so init puts the settings back before each run and fillSlots replaces
 * whatever an earlier test left in the list.
 */
#include "player/storage/appsettings.h"
#include "player/storage/presets.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

using namespace WindowTesting;

namespace {

const QString kUrl = QStringLiteral("http://127.0.0.1:9/radio");
// One slot per letter: the labels run from 'A' + 0 to 'A' + 25, which is Z.
const int kQuickSlots = 26;

// Fields left out of a braces list keep their defaults, so {"Jazz FM"} is a station with no
// shortcut and no plays.
struct SlotStation
{
    QString name;
    int shortcut = 0;
    int plays = 0;
};

// The quick presets: 26 slots, the first ones holding the stations.
void fillSlots(const QList<SlotStation>& stations, int slotCount = kQuickSlots)
{
    Presets& list = Saffrel::presets();
    list.createEmpty(slotCount);
    for (int i = 0; i < stations.size(); ++i) {
        Preset preset = PlayingTesting::station(stations.at(i).name, {kUrl});
        preset.setPlayCount(stations.at(i).plays);
        QCOMPARE(list.setAt(i, preset), i);
        list.presetAt(i)->setShortcut(stations.at(i).shortcut);
    }
}

QList<QAction*> stationEntries(const QMenu* menu)
{
    QList<QAction*> entries;
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        // The prefix leaves out the placeholder of an empty menu, whose name starts with
        // "actionPresets", so such a menu gives an empty list.
        if (action->objectName().startsWith(QLatin1String("action_Preset_")))
            entries << action;
    }
    return entries;
}

QStringList texts(const QList<QAction*>& actions)
{
    QStringList list;
    for (const QAction* action : actions)
        list << action->text();
    return list;
}

// The window's actions, once the deletions waiting for the event loop ran.
int actionsOf(Saffrel& window)
{
    // An action given to deleteLater stays a child of the window until this event is delivered;
    // without it the count would include entries already replaced.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The search is recursive, so it also finds actions that belong to menus below the window.
    return window.findChildren<QAction*>().size();
}

void setSettings(bool sorted, bool mostPopular)
{
    AppSettings::instance().SetSortQuickPresetMenu(sorted);
    AppSettings::instance().SetQuickPresetsAsMostPopular(mostPopular);
}

} // namespace

// The quick presets menu plays the stations of the slots; the "Set quick
// preset" menu stores the playing station into a slot.
class TestSaffrelQuickPresets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { useInstalledProgram(); }
    // Qt Test calls this before every data row too, so the settings one row changes don't reach
    // the next.
    void init() { setSettings(true, false); }

    void anEntryShowsTheShortcutAndAtMost50Characters_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("shortcut");
        QTest::addColumn<QString>("label");
        const QString sixty = QString(60, QLatin1Char('x'));
        const QString fifty = QString(50, QLatin1Char('y'));
        // The number is padded to two places and followed by ". ", a prefix of four characters.
        // With shortcut 12 that leaves 50 - 4 = 46 characters for the name; shortcut 0 gives no
        // prefix and leaves all 50.
        QTest::newRow("digit first, shortcut 3") << "3 Radio" << 3 << " 3. 3 Radio";
        QTest::newRow("60 characters") << sixty << 0 << sixty.left(50);
        QTest::newRow("60 characters, shortcut 12") << sixty << 12 << "12. " + sixty.left(46);
        QTest::newRow("exactly 50") << fifty << 0 << fifty;
        QTest::newRow("plain name") << "Jazz FM" << 0 << "Jazz FM";
    }

    void anEntryShowsTheShortcutAndAtMost50Characters()
    {
        QFETCH(QString, name);
        QFETCH(int, shortcut);
        QFETCH(QString, label);
        Saffrel window;
        fillSlots({{name, shortcut}});
        window.createQuickPresetsMenu();
        const QList<QAction*> entries = stationEntries(window.quickPresetsMenu());
        // The 25 empty slots add no entry.
        QCOMPARE(entries.size(), 1);
        QAction* entry = entries.first();
        QCOMPARE(entry->text(), label);
        // The tooltip keeps the whole name, also where the label was cut.
        QCOMPARE(entry->toolTip(), name);

        // The entry and its station know each other.
        const Preset::PresetPtr station = Saffrel::presets().presetAt(0);
        QCOMPARE(entry->objectName(), "action_Preset_" + station->stationId());
        QCOMPARE(window.stationOfAction(entry), station.data());
        QCOMPARE(station->userData(), static_cast<void*>(entry));
    }

    // The entries of both menus go with each rebuild, also when a
    // rebuild runs from the signal of one of them (as a station list's
    // menu does, while the window leaves the entries to it).
    void rebuildingTheMenusLeavesNoEntriesBehind()
    {
        Saffrel window;
        fillSlots({{"Jazz FM"}, {"Rock FM"}, {"News FM"}});
        // A first rebuild before counting, so that the count already includes the entries of both
        // menus.
        window.notifyPresetChanged(nullptr);
        const int before = actionsOf(window);
        for (int i = 0; i < 10; ++i)
            window.notifyPresetChanged(nullptr);
        QCOMPARE(actionsOf(window), before);
        QCOMPARE(stationEntries(window.quickPresetsMenu()).size(), 3);
        QCOMPARE(window.setPresetsMenu()->actions().size(), kQuickSlots);
        // Slot 5 is empty, so its label carries the letter 'A' + 5 = F.
        QAction* entry = window.setPresetsMenu()->actions().at(5);
        window.slot_treeMenuActive(true);
        connect(entry, &QAction::triggered, &window, [&window] { window.notifyPresetChanged(nullptr); });
        entry->trigger();
        // The entry was replaced during its own signal and is still read here, so its deletion has
        // to be deferred. The count below delivers that deletion; the pointer must not be used
        // after it.
        QCOMPARE(entry->text(), QString("&F Preset"));
        QCOMPARE(actionsOf(window), before);
    }

    void menusWithoutStations_data()
    {
        QTest::addColumn<int>("slotCount");
        QTest::addColumn<QStringList>("setEntries");
        QStringList lettered;
        for (int i = 0; i < kQuickSlots; ++i)
            lettered << QStringLiteral("&%1 Preset").arg(QChar('A' + i));
        QTest::newRow("no slots") << 0 << QStringList();
        QTest::newRow("26 empty slots") << kQuickSlots << lettered;
    }

    void menusWithoutStations()
    {
        QFETCH(int, slotCount);
        QFETCH(QStringList, setEntries);
        Saffrel window;
        fillSlots({}, slotCount);
        window.createQuickPresetsMenu();
        window.createSetPresetsMenu();
        QCOMPARE(menuEntries(window.quickPresetsMenu()), QStringList{"Nothing found"});
        QCOMPARE(window.quickPresetsMenu()->actions().first()->objectName(), QString("actionPresetsNothingFound"));
        QCOMPARE(texts(window.setPresetsMenu()->actions()), setEntries);
        // Without slots the set menu is empty, and at(3) would be out of range. An entry's data is
        // its slot index, so D holds 3.
        if (slotCount > 0) {
            QCOMPARE(window.setPresetsMenu()->actions().at(3)->text(), QString("&D Preset"));
            QCOMPARE(window.setPresetsMenu()->actions().at(3)->data().toInt(), 3);
        }
    }

    void theSetMenuNamesTheUsedSlots()
    {
        Saffrel window;
        fillSlots({{"Bravo"}, {"Alpha"}});
        window.createSetPresetsMenu();
        const QStringList entries = texts(window.setPresetsMenu()->actions());
        // Slot order holds here although init turned sorting on, and the letter follows the slot:
        // index 2 is C.
        QCOMPARE(entries.mid(0, 3), (QStringList{"Bravo", "Alpha", "&C Preset"}));
    }

    void theOrderFollowsTheSettings_data()
    {
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<bool>("mostPopular");
        QTest::addColumn<QStringList>("order");
        const QStringList byName{"Alpha", "Bravo", "Charlie"};
        const QStringList byPlays{"Charlie", "Bravo", "Alpha"};
        // The stations are stored as Bravo, Alpha, Charlie with 5, 1 and 9 plays, an order that
        // matches neither list. Play count decides when sorting is off, and also when most popular
        // is on, whatever the sort setting.
        QTest::newRow("sorted") << true << false << byName;
        QTest::newRow("not sorted") << false << false << byPlays;
        QTest::newRow("most popular, sorted") << true << true << byPlays;
    }

    void theOrderFollowsTheSettings()
    {
        QFETCH(bool, sorted);
        QFETCH(bool, mostPopular);
        QFETCH(QStringList, order);
        setSettings(sorted, mostPopular);
        Saffrel window;
        fillSlots({{"Bravo", 0, 5}, {"Alpha", 0, 1}, {"Charlie", 0, 9}});
        window.createQuickPresetsMenu();
        QCOMPARE(texts(stationEntries(window.quickPresetsMenu())), order);
        // The most played favourites fill the slots: there is nothing to set.
        QCOMPARE(window.setPresetsMenu() == nullptr, mostPopular);
    }

    void aStationWithoutIdIsKnownByItsExactName()
    {
        Saffrel window;
        fillSlots({{"Radio One"}});
        // With the stored id emptied, only the name is left to match, and its case counts.
        Saffrel::presets().presetAt(0)->setStationId(QString());
        Preset byName;
        byName.setStationName("Radio One");
        QVERIFY(window.isInQuickPresets(byName));
        byName.setStationName("radio one");
        QVERIFY(!window.isInQuickPresets(byName));
        Preset byId = PlayingTesting::station("Other", {kUrl});
        QVERIFY(!window.isInQuickPresets(byId));
        fillSlots({{"Other"}});
        // The id was made while the station was still called "Other", so the match no longer rests
        // on the name.
        byId.setStationName("Renamed");
        QVERIFY(window.isInQuickPresets(byId));
    }

    // The entry keeps its station's address: once the list was made anew,
    // it must not reach the old record.
    void anEntryOfAReplacedListPlaysNothing()
    {
        Saffrel window;
        fillSlots({{"Alpha"}});
        window.createQuickPresetsMenu();
        QAction* entry = stationEntries(window.quickPresetsMenu()).first();
        Saffrel::presets().createEmpty(kQuickSlots);
        QCOMPARE(window.stationOfAction(entry), nullptr);
        // In place before the slot runs, so that it can catch the message box the failed play
        // brings up.
        TestSupport::ModalBoxHelper boxes;
        window.slot_presetPlayActionTriggered(entry);
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.texts(), QStringList{"The selected preset failed to load"});
        QVERIFY(!window.currentStream());
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
VELMORA_TEST_MAIN(TestSaffrelQuickPresets)
#include "test_saffrel_quickpresets.moc"
