/*
 * Builds the main window under different recording settings and checks the Record button's start
 * and stop menus, the seconds behind the timed items, and the check marks of the format and split
 * actions. The settings are a singleton shared by all tests here, so a test that depends on one
 * writes it before it constructs its window. Actions are then triggered directly, and the stored
 * setting, the check marks and the menu order are compared to see that they moved together.
 * Nothing is played or recorded.
 */
#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/testmain.h"

#include <QToolButton>

using namespace WindowTesting;

namespace {

// Timed split and Timed record must both offer exactly this list, in this order and with the
// separators in these places.
const QStringList kIntervalItems = {"10 mins", "20 mins", "30 mins", "40 mins", "50 mins", kSeparator, "1 hours",
                                    "2 hours", "3 hours", "4 hours", kSeparator, "User defined..."};

// Searches the menu's own entries, not those of its sub-menus, and returns the first match or
// null. Callers use the result at once, so the text passed in must match what plainText gives for
// an existing entry.
QAction* itemNamed(const QMenu* menu, const QString& text)
{
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        if (plainText(action) == text)
            return action;
    }
    return nullptr;
}

} // namespace

// The Record button's menus and the recording format check marks.
class TestSaffrelRecordMenus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { useInstalledProgram(); }

    // The choice that agrees with the setting comes first and the opposite one second; the entries
    // after them are the same in both rows.
    void theStartMenuBeginsWithTheSplitChoiceOfTheSettings_data()
    {
        QTest::addColumn<bool>("split");
        QTest::addColumn<QStringList>("entries");
        const QStringList rest = {kSeparator, "Current song only", "Timed split", "Timed record"};
        QTest::newRow("split on") << true << QStringList {"Split songs", "No splitting"} + rest;
        QTest::newRow("split off") << false << QStringList {"No splitting", "Split songs"} + rest;
    }

    void theStartMenuBeginsWithTheSplitChoiceOfTheSettings()
    {
        QFETCH(bool, split);
        // Set before the window exists, because the menu is examined straight after construction.
        AppSettings::instance().SetSplitRecordings(split);
        Saffrel window;

        QTEST(menuEntries(window.recordStartMenu), "entries");
        QCOMPARE(window.btRecord->menu(), window.recordStartMenu);
        const QStringList letters = mnemonics(window.recordStartMenu);
        // A set drops duplicates, so equal sizes mean that no two entries share a mnemonic: S, N,
        // S would give 2 against 3.
        QCOMPARE(QSet<QString>(letters.begin(), letters.end()).size(), letters.size());
        for (const char* text : {"Timed split", "Timed record"}) {
            QMenu* subMenu = itemNamed(window.recordStartMenu, text)->menu();
            QVERIFY(subMenu);
            QCOMPARE(menuEntries(subMenu), kIntervalItems);
        }
        QCOMPARE(itemNamed(window.recordStartMenu, "Current song only")->statusTip(),
                 QString("Record just the current song (valid only if buffer available)"));
    }

    // Both items must be checkable yet start unchecked, so a new window has neither a stop after
    // the song nor a sleep timer marked as chosen.
    void theStopMenuOffersStopAfterSongAndTheSleepTimerUnchecked()
    {
        Saffrel window;
        QCOMPARE(menuEntries(window.recordStopMenu),
                 (QStringList {"Stop recording after current song", kSeparator, "Sleep timer..."}));
        for (const char* text : {"Stop recording after current song", "Sleep timer..."}) {
            const QAction* item = itemNamed(window.recordStopMenu, text);
            QVERIFY(item->isCheckable());
            QVERIFY(!item->isChecked());
        }
    }

    // Each item of the timed sub-menus knows its seconds.
    void theTimedItemsCarryTheirIntervals()
    {
        Saffrel window;
        QMenu* timedSplit = itemNamed(window.recordStartMenu, "Timed split")->menu();
        QMenu* timedRecord = itemNamed(window.recordStartMenu, "Timed record")->menu();
        // Samples from both ends of the minute and hour groups: 50 mins is 50 * 60 = 3000 and 4
        // hours is 4 * 3600 = 14400. The user defined item has no fixed interval and carries 0.
        const QList<QPair<QString, int>> items = {{"10 mins", 600}, {"50 mins", 3000}, {"1 hours", 3600},
                                                  {"4 hours", 14400}, {"User defined...", 0}};
        for (const auto& item : items) {
            const RecordMenuEntry::Ptr split = window.recordMenuEntryByAction(itemNamed(timedSplit, item.first));
            const RecordMenuEntry::Ptr record = window.recordMenuEntryByAction(itemNamed(timedRecord, item.first));
            QVERIFY(split && record);
            // The two sub-menus have the same texts and seconds, so the kind is what tells a split
            // (4) from a timed recording (5).
            QCOMPARE(split->kind, 4);
            QCOMPARE(record->kind, 5);
            QCOMPARE(split->seconds, item.second);
            QCOMPARE(record->seconds, item.second);
        }
        // An action from outside these menus has no entry, so the lookup must come back empty
        // instead of giving some default.
        QVERIFY(!window.recordMenuEntryByAction(window.actionRecord_to_MP3));
    }

    void theFormatChecksShowTheRecordingType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("checked");
        QTest::newRow("raw") << 0 << "actionRecord_to_RAW";
        QTest::newRow("mp3") << 1 << "actionRecord_to_MP3";
        QTest::newRow("wma") << 2 << "actionRecord_to_WMA";
        QTest::newRow("aac") << 3 << "actionRecord_to_AAC";
        QTest::newRow("ogg") << 4 << "actionRecord_to_OGG";
        QTest::newRow("flac is none of them") << 6 << "";
        QTest::newRow("unknown") << 7 << "";
    }

    void theFormatChecksShowTheRecordingType()
    {
        QFETCH(int, type);
        QFETCH(QString, checked);
        AppSettings::instance().SetRecordingType(type);
        Saffrel window;
        // An empty column means that no format is checked. It has to become an empty list, since a
        // list holding one empty string has size 1 and would not match.
        QCOMPARE(checkedFormats(window), checked.isEmpty() ? QStringList() : QStringList {checked});
    }

    void choosingAFormatStoresItAndMovesTheCheck()
    {
        // Starts from MP3, so the first trigger has a check to take away as well as one to set.
        // Comparing the full list of checked names shows that the old mark is gone.
        AppSettings::instance().SetRecordingType(1);
        Saffrel window;
        window.actionRecord_to_OGG->trigger();
        QCOMPARE(AppSettings::instance().GetRecordingType(), 4);
        QCOMPARE(checkedFormats(window), QStringList {"actionRecord_to_OGG"});
        window.actionRecord_to_RAW->trigger();
        QCOMPARE(AppSettings::instance().GetRecordingType(), 0);
        QCOMPARE(checkedFormats(window), QStringList {"actionRecord_to_RAW"});
    }

    void theSplitActionSwitchesTheSettingAndTheCheckAndTheStartMenuFollow_data()
    {
        QTest::addColumn<bool>("split");
        QTest::newRow("from on") << true;
        QTest::newRow("from off") << false;
    }

    void theSplitActionSwitchesTheSettingAndTheCheckAndTheStartMenuFollow()
    {
        QFETCH(bool, split);
        AppSettings& settings = AppSettings::instance();
        settings.SetSplitRecordings(split);
        Saffrel window;
        QCOMPARE(window.actionSplit_recordings->isChecked(), split);
        const QStringList menu = menuEntries(window.recordStartMenu);
        QStringList swapped = menu;
        // Just the first two entries trade places; comparing the full list later also shows that
        // the rest stayed as they were.
        swapped.swapItemsAt(0, 1);

        window.actionSplit_recordings->trigger();
        QCOMPARE(settings.GetSplitRecordings(), !split);
        QCOMPARE(window.actionSplit_recordings->isChecked(), !split);
        QCOMPARE(menuEntries(window.recordStartMenu), swapped);
        // The swapped list is derived from the window's own menu, so it would match even if the
        // order had been the wrong way round from the start. This ties it to the setting: from on,
        // the switch to off must put "No splitting" first.
        QCOMPARE(menuEntries(window.recordStartMenu).first(), QString(split ? "No splitting" : "Split songs"));

        // The second trigger has to restore the setting, the check and the complete menu, which
        // would also reveal entries lost or doubled by the updates.
        window.actionSplit_recordings->trigger();
        QCOMPARE(settings.GetSplitRecordings(), split);
        QCOMPARE(window.actionSplit_recordings->isChecked(), split);
        QCOMPARE(menuEntries(window.recordStartMenu), menu);
    }

private:
    // Collects every checked format action instead of stopping at the first, so two marks at once
    // show up as a list of two names and fail the comparison.
    static QStringList checkedFormats(const Saffrel& window)
    {
        QStringList names;
        for (const QAction* action : {window.actionRecord_to_RAW, window.actionRecord_to_MP3,
                                      window.actionRecord_to_WMA, window.actionRecord_to_AAC,
                                      window.actionRecord_to_OGG}) {
            if (action->isChecked())
                names << action->objectName();
        }
        return names;
    }
};

VELMORA_TEST_MAIN(TestSaffrelRecordMenus)
#include "test_saffrel_recordmenus.moc"
