/*
 * Builds a real main window in each test and reads its actions, menus, labels and slider to see
 * which stored settings and files reached them. A test first writes settings through
 * StorageTest::settings(), then constructs Saffrel, because the options are expected to be picked
 * up during construction. The cleanup after each test deletes the settings file, so the next one
 * starts from the defaults. The last test also runs the event loop and measures when the deferred
 * start-up reports a missing language file.
 */
#include "player/storage/presets.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QElapsedTimer>
#include <QSettings>

using namespace WindowTesting;

namespace {

// Each line has the form "source|translation". A failed open records the failure and returns from
// this helper only, so the calling test goes on. The QFile destructor closes and flushes the file
// before a caller builds its window.
void writeLanguageFile(const QString& name, const QByteArray& lines)
{
    const QString folder = StorageTest::settings().languagesFolder();
    QDir().mkpath(folder);
    QFile file(folder + "/" + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(lines);
}

// The text of the one checked entry; empty when none or several are.
QString checkedEntry(QMenu* menu)
{
    // Collecting all checked entries, rather than stopping at the first, is what lets a menu with
    // two checks fail the comparison.
    QStringList checked;
    const QList<QAction*> actions = menu->actions();
    for (const QAction* action : actions) {
        if (action->isChecked())
            checked << plainText(action);
    }
    return checked.size() == 1 ? checked.first() : QString();
}

} // namespace

// What the window takes from the settings and files while it is built,
// and the deferred start-up one second after the event loop runs.
class TestSaffrelConstruction : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { useInstalledProgram(); }

    void cleanup()
    {
        // Qt Test runs this after each test function and after each data row, when the test's
        // local window is already destroyed. Settings written while the window goes down are
        // therefore removed as well.
        StorageTest::removeFile(StorageTest::settings().settingsFilePath());
    }

    void optionsShowTheirDefaultsWithoutSettings()
    {
        // The values below count as defaults only while no settings file exists, so that is
        // checked before the window is built.
        QVERIFY(!QFile::exists(StorageTest::settings().settingsFilePath()));
        Saffrel window;
        QVERIFY(window.actionShow_Country_Flag->isChecked());
        QVERIFY(!window.actionSave_History->isChecked());
        QVERIFY(window.multipleStreamsAction->isChecked());
        QVERIFY(window.normalizeVolumeAction->isChecked());
        QVERIFY(window.actionShow_mini_toolbar_in_station_list->isChecked());
        QVERIFY(!window.actionShow_new_track_message_horizontally->isChecked());
        QCOMPARE(checkedEntry(window.themesMenu), QString("Light"));
        QCOMPARE(checkedEntry(window.searchGroupByMenu()), QString("Country"));
        QCOMPARE(checkedEntry(window.favoritesGroupByMenu()), QString("Country"));
        QCOMPARE(window.appVolumeSlider->value(), 20);
    }

    // Each menu checks its own "None".
    void eachGroupingMenuChecksItsOwnNone_data()
    {
        // A column of -1 means ungrouped. The two menus number their entries independently of what
        // the other one shows: row one stores 1 and -1 and expects "Genre" in the search menu and
        // "None" in the favorites menu.
        QTest::addColumn<int>("searchColumn");
        QTest::addColumn<int>("favoritesColumn");
        QTest::addColumn<QString>("searchEntry");
        QTest::addColumn<QString>("favoritesEntry");
        QTest::newRow("favorites ungrouped") << 1 << -1 << "Genre" << "None";
        QTest::newRow("search ungrouped") << -1 << 2 << "None" << "Country";
        QTest::newRow("both grouped") << 5 << 0 << "Bitrate" << "Name";
    }

    void eachGroupingMenuChecksItsOwnNone()
    {
        QFETCH(int, searchColumn);
        QFETCH(int, favoritesColumn);
        StorageTest::settings().SetGroupColumnSearch(searchColumn);
        StorageTest::settings().SetGroupColumn(favoritesColumn);
        Saffrel window;
        // This compares pointers, not texts. One QAction shared by both menus would show its check
        // in both, and a grouped menu would then have two checked entries.
        QVERIFY(window.searchGroupByMenu()->actions().last() != window.favoritesGroupByMenu()->actions().last());
        // QTEST fetches the expected value from the named data column itself, so the two entry
        // columns need no QFETCH.
        QTEST(checkedEntry(window.searchGroupByMenu()), "searchEntry");
        QTEST(checkedEntry(window.favoritesGroupByMenu()), "favoritesEntry");
    }

    void scrobblingNeedsALastFMSession_data()
    {
        QTest::addColumn<QString>("sessionKey");
        QTest::addColumn<bool>("scrobbling");
        QTest::newRow("no session") << "" << false;
        QTest::newRow("session") << "0123456789abcdef" << true;
    }

    void scrobblingNeedsALastFMSession()
    {
        QFETCH(QString, sessionKey);
        QFETCH(bool, scrobbling);
        // The option is switched on in both rows, so the outcome depends on the session key alone.
        // With an empty key it must read as off again once the window exists, and the action and
        // the label must agree with it.
        StorageTest::settings().SetScrobbleLastFM(true);
        StorageTest::settings().SetLastFMSessionKey(sessionKey);
        Saffrel window;
        QCOMPARE(StorageTest::settings().GetScrobbleLastFM(), scrobbling);
        QCOMPARE(window.scrobbleAction->isChecked(), scrobbling);
        QCOMPARE(window.scrobblingLabel->toolTip(),
                 scrobbling ? QString("Scrobbling enabled") : QString("Scrobbling disabled"));
    }

    void multipleStreamsOptionToggles()
    {
        Saffrel window;
        // The option starts checked by default, so the first trigger turns it off and the second
        // turns it on. The stored value and the check mark are compared after each step because
        // they must change together.
        window.multipleStreamsAction->trigger();
        QVERIFY(!StorageTest::settings().GetMultipleStreams());
        QVERIFY(!window.multipleStreamsAction->isChecked());
        window.multipleStreamsAction->trigger();
        QVERIFY(StorageTest::settings().GetMultipleStreams());
        QVERIFY(window.multipleStreamsAction->isChecked());
    }

    void quickPresetsStartAs26EmptyPlaces()
    {
        // A presets file left on disk could fill some places, so its absence is a precondition of
        // the count and the empty names below.
        QVERIFY(!QFile::exists(Saffrel::presets().filePath()));
        Saffrel window;
        QCOMPARE(Saffrel::presets().count(), 26);
        for (int position = 0; position < 26; ++position) {
            // Positions run from 0 to 25. An unused place is still a preset object with its own
            // index and an empty name, not a null pointer.
            const Preset::PresetPtr preset = Saffrel::presets().presetAt(position);
            QVERIFY(preset);
            QCOMPARE(preset->index(), position);
            QVERIFY(preset->stationName().isEmpty());
        }
    }

    void mostPlayedQuickPresetsAreNotEditedByHand()
    {
        // Stored before the window is built, since the test looks at the menu as construction left
        // it.
        StorageTest::settings().SetQuickPresetsAsMostPopular(true);
        Saffrel window;
        QVERIFY(!window.menuConfigure->actions().contains(window.action_Edit_Presets));
        StorageTest::settings().SetQuickPresetsAsMostPopular(false);
    }

    void languageFileTranslatesTheForm()
    {
        // The second line translates "About" to "Info", yet the action is expected to read
        // "Info...". The dots therefore survive the translation and are not part of the text in
        // the file.
        writeLanguageFile("german.lng", "Exit|Beenden\nAbout|Info\n");
        StorageTest::settings().SetLangFile("german.lng");
        Saffrel window;
        QCOMPARE(plainText(window.actionExit), QString("Beenden"));
        QCOMPARE(plainText(window.actionAbout), QString("Info..."));
        StorageTest::settings().SetLangFile("English.lng");
    }

    // No language file stored means English, which needs no file; another
    // missing file is reported once the loop runs, also while hidden.
    void languageErrorComesWithTheDeferredStartup_data()
    {
        QTest::addColumn<QString>("langFile");
        QTest::addColumn<int>("errors");
        QTest::newRow("none stored") << "" << 0;
        QTest::newRow("missing file") << "klingon.lng" << 1;
    }

    void languageErrorComesWithTheDeferredStartup()
    {
        QFETCH(QString, langFile);
        QFETCH(int, errors);
        if (!langFile.isEmpty())
            StorageTest::settings().SetLangFile(langFile);
        // Created ahead of the window so that a box opened during construction would be counted
        // too.
        TestSupport::ModalBoxHelper boxes;
        QElapsedTimer clock;
        clock.start();
        Saffrel window;
        letStartupRun(window);
        // Still short of the one-second delay, so in both rows no box may have appeared by now.
        QTest::qWait(800);
        QCOMPARE(boxes.boxes().size(), 0);
        if (errors > 0) {
            QVERIFY(boxes.waitForBoxes(errors, 3000));
            // The clock was started before the window was constructed, so a report earlier than
            // one second after that point fails.
            QVERIFY(clock.elapsed() >= 1000);
        } else {
            // Together with the 800 ms above this makes 1500 ms of event loop, well past the
            // deferred start-up, so a count of zero now means that no error is coming.
            QTest::qWait(700);
            QCOMPARE(boxes.boxes().size(), 0);
        }
        QVERIFY(window.isHidden());
    }
};

// The Q_OBJECT class is declared in a source file, so its moc output has to be included after it.
VELMORA_TEST_MAIN(TestSaffrelConstruction)
#include "test_saffrel_construction.moc"
