/*
 * Opens the modal settings dialog from a real Saffrel window, works on its controls from inside
 * the dialog's own event loop, and then compares the settings file, the window's state and the
 * message boxes with what is expected. The edits are queued before the command that opens the
 * dialog, since that command returns only after the dialog closes. The settings file is removed
 * after each test, so the next one starts from defaults. The data folder choice lives in a
 * separate start-up file which that removal does not touch, so tests that change the folder also
 * put it back.
 */
#include "bassqt/basscpp.h"
#include "player/dialogs/listviewdevices.h"
#include "player/dialogs/minipanel.h"
#include "player/dialogs/settingspanel.h"
#include "player/playback/schedulelist.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "player/storage/stationhistorydatabase.h"
#include "player/storage/textdate.h"
#include "tests/player/dialogs/settingscontrols.h"
#include "tests/player/dialogs/settingslayout.h"
#include "tests/player/mainwindow/velmoraprocess.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/playback/scheduletesting.h"
#include "tests/player/storage/databasetest.h"
#include "tests/support/guistallprobe.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/urlcatcher.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using Dravik::Schedule;
using namespace WindowTesting;

namespace {

using PanelChange = std::function<void(SettingsPanel&)>;

// The user's edits in the open settings dialog, then OK.
void editSettingsAndPressOk(Saffrel& window, const PanelChange& change)
{
    // Must be queued before the dialog opens. The slot below blocks in the dialog's event loop,
    // and the zero timer fires there, when the panel is the active modal widget.
    QTimer::singleShot(0, &window, [change] {
        auto* panel = qobject_cast<SettingsPanel*>(QApplication::activeModalWidget());
        // A failed check here leaves only this lambda, not the test function that called the
        // helper.
        QVERIFY(panel);
        change(*panel);
        panel->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    });
    window.slot_showSettingsPanel();
}

void tick(SettingsPanel& panel, const char* name, bool ticked)
{
    auto* box = panel.findChild<QCheckBox*>(name);
    QVERIFY(box);
    // Uses a click instead of setChecked so that the dialog's handlers run as they do for a user.
    // A box already in the wanted state is left alone, so a row meant to change something must ask
    // for the opposite of the current state.
    if (box->isChecked() != ticked)
        box->click();
}

void enterProxy(SettingsPanel& panel, const QString& proxy)
{
    panel.findChild<QLineEdit*>("teProxy")->setText(proxy);
}

using PageEdit = PanelChange;

// The window's Settings command; the edit works on the open dialog's
// controls, then the button closes it.
void runSettingsCommand(Saffrel& window, const PageEdit& edit, QDialogButtonBox::StandardButton button)
{
    QTimer::singleShot(0, &window, [edit, button] {
        auto* panel = qobject_cast<SettingsPanel*>(QApplication::activeModalWidget());
        QVERIFY(panel);
        edit(*panel);
        panel->findChild<QDialogButtonBox*>("buttonBox")->button(button)->click();
    });
    // Returns only once the queued lambda has closed the dialog, so callers can read the settings
    // file right afterwards.
    window.actionSettings->trigger();
}

QVariant storedValue(const QString& key)
{
    // Reads the file itself, not the settings object. An absent key gives an invalid value, which
    // lets tests tell "never written" from "written with the default".
    return StorageTest::iniValue(StorageTest::settings().settingsFilePath(), key);
}

void tickDevice(SettingsPanel& panel, int row)
{
    QAbstractItemModel* model = panel.findChild<ListViewDevices*>("lvDevices")->model();
    // Sets the check state through the model, as the view does when its box is clicked; setData
    // returns false if the model refuses the change.
    QVERIFY(model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole));
}

QString trashFolder()
{
    // The freedesktop trash folder below the user's data location, where the cleaned-up recordings
    // are expected to land.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files";
}

QStringList recordingFiles(const QTemporaryDir& folder)
{
    return QDir(folder.path()).entryList({"*.mp3"}, QDir::Files);
}

// The program's window, as the pages reach it, with a clean-up clock ten
// days ahead.
void cleanUpFromThePages(Saffrel& window)
{
    setMainWindow(&window);
    // Files written now look ten days old to this clock, which is past the limit of 5 days that
    // the tests enter (10 > 5).
    window.cleanupRecordings().setClock([] { return QDate::currentDate().addDays(10); });
}

// Recordings that the clean-up's clock finds old.
void prepareOldRecordings(const QTemporaryDir& folder, int count)
{
    // The trash is emptied first because a test later counts the files in it; leftovers from an
    // earlier run would spoil the number.
    QDir(trashFolder()).removeRecursively();
    StorageTest::settings().SetMusicRecordingsFolder(folder.path());
    for (int i = 0; i < count; ++i)
        QVERIFY(StorageTest::writeFile(folder.filePath(QString("show %1.mp3").arg(i))));
}

bool isRestartQuestion(const QString& text)
{
    // Only the two ends are compared, so the wording between them may vary with the settings that
    // changed.
    return text.startsWith(Saffrel::restartText()) && text.endsWith("Continue?");
}

} // namespace

// Lets QFETCH and addColumn carry the edit functions in a data table. The macro has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(std::function<void(SettingsPanel&)>)

// The settings dialog from the main window: what changed is applied in
// place, or the program offers to restart; and the data folder commands.
class TestSaffrelSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { useInstalledProgram(); }

    void cleanup() { StorageTest::removeFile(StorageTest::settings().settingsFilePath()); }

    void changedSettingsAreAppliedOrAskForARestart_data()
    {
        QTest::addColumn<PanelChange>("change");
        QTest::addColumn<bool>("restart");
        // With no change at all, OK still reports "Settings applied"; the restart question needs a
        // changed setting of the right sort.
        QTest::newRow("nothing") << PanelChange([](SettingsPanel&) {}) << false;
        QTest::newRow("proxy") << PanelChange([](SettingsPanel& p) { enterProxy(p, "127.0.0.1:3128"); }) << true;
        // The rows that expect a restart set the box to the opposite of its default, because tick
        // does nothing when the box is already there.
        QTest::newRow("sorted presets") << PanelChange([](SettingsPanel& p) { tick(p, "chkSortPresetMenu", false); }) << true;
        QTest::newRow("most popular presets")
            << PanelChange([](SettingsPanel& p) { tick(p, "chkQuickPresetsAsPopular", true); }) << true;
        QTest::newRow("weather") << PanelChange([](SettingsPanel& p) { tick(p, "chkShowWeather", false); }) << true;
        // A real change that is applied in place, which shows that a difference alone does not
        // bring up the restart question.
        QTest::newRow("favourite logos") << PanelChange([](SettingsPanel& p) { tick(p, "chkShowFavListLogos", true); }) << false;
    }

    void changedSettingsAreAppliedOrAskForARestart()
    {
        QFETCH(PanelChange, change);
        QFETCH(bool, restart);
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        editSettingsAndPressOk(window, change);
        // Exactly one box per OK: either the restart question or the notice, not both.
        QCOMPARE(boxes.texts().size(), 1);
        if (restart)
            QVERIFY2(isRestartQuestion(boxes.texts().first()), qPrintable(boxes.texts().first()));
        else
            QCOMPARE(boxes.texts().first(), QString("Settings applied"));
    }

    void optionFlagsReachTheWindow()
    {
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        // A child widget counts as visible only when its window is shown; without this, the check
        // that the flag is hidden would pass for the wrong reason.
        window.show();
        editSettingsAndPressOk(window, [](SettingsPanel& p) {
            // Written straight to the settings while the dialog is open, not through a control, so
            // the window must read the value again after OK.
            StorageTest::settings().SetShowCountryFlag(false);
            tick(p, "chkShowNewTrackPopup", false);
            tick(p, "chkStationVolume", false);
        });
        QVERIFY(!window.lblFlag->isVisible());
        QVERIFY(!window.newTrackMessageOn);
        QVERIFY(!window.stationVolumeEnabled);
        // The second round turns the flag and the pop-up back on, so both are seen to change in
        // each direction within one running window.
        editSettingsAndPressOk(window, [](SettingsPanel& p) {
            StorageTest::settings().SetShowCountryFlag(true);
            tick(p, "chkShowNewTrackPopup", true);
        });
        QVERIFY(window.lblFlag->isVisible());
        QVERIFY(window.newTrackMessageOn);
    }

    void changedCleanUpDaysStartTheCleanUpLaterAlsoBeforeARestart_data()
    {
        QTest::addColumn<bool>("withRestart");
        QTest::newRow("applied") << false;
        QTest::newRow("restart follows") << true;
    }

    void changedCleanUpDaysStartTheCleanUpLaterAlsoBeforeARestart()
    {
        QFETCH(bool, withRestart);
        TestSupport::ModalBoxHelper boxes;
        AppSettings& settings = StorageTest::settings();
        Saffrel window;
        editSettingsAndPressOk(window, [withRestart](SettingsPanel& p) {
            p.findChild<QSpinBox*>("sbCleanUpOldRecordingsDays")->setValue(30);
            // The extra proxy change brings up the restart question, and the clean-up has to start
            // all the same.
            if (withRestart)
                enterProxy(p, "127.0.0.1:3128");
        });
        // An empty date means no clean-up has been recorded yet. It must still be empty right
        // after OK and 1.5 seconds later; the polling check then allows 5 more seconds for today's
        // date to appear.
        QCOMPARE(settings.GetCleanUpOldRecordingsDate(), QString());
        QTest::qWait(1500);
        QCOMPARE(settings.GetCleanUpOldRecordingsDate(), QString());
        QTRY_COMPARE(settings.GetCleanUpOldRecordingsDate(), textDate(QDate::currentDate()));
        QCOMPARE(isRestartQuestion(boxes.texts().first()), withRestart);
        // The clean-up started by this test is stopped before the window goes out of scope.
        window.stopCleanUp(true);
    }

    // A large font makes the dialog as large as its texts need.
    // Each control of the three pages: it shows its key (or the default),
    // Cancel stores nothing, OK stores what was entered.
    void everyControlShowsItsKeyOkStoresItCancelStoresNone_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("key");
        // "stored" is written to the file beforehand, or left out when invalid; "shown" is what
        // the control must then display, "entered" what the test puts in, and "saved" what the
        // file must hold after OK. The last two differ where the control and the file use
        // different forms.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("shown");
        QTest::addColumn<QVariant>("entered");
        QTest::addColumn<QVariant>("saved");
        const QVariant absent;
        QList<SettingsControls::Switch> boxes = SettingsControls::generalSwitches();
        boxes.append({"chkSaveAudioTags", "SaveAudioTags", true});
        for (const auto& box : boxes) {
            // Each switch enters the opposite of its default, so a saved value cannot be mistaken
            // for the default. SaveAudioTags, for instance, is on by default: it shows true, and
            // false is entered and saved.
            QTest::addRow("%s", box.key) << box.control << box.key << absent << QVariant(box.byDefault)
                                         << QVariant(!box.byDefault) << QVariant(!box.byDefault);
        }
        // The file holds a number where the dialog has a tick box: a stored 5 shows as unticked,
        // and ticking stores 1, not true.
        QTest::newRow("PopupInfoOrientation") << "chkShowPopupHorz" << "PopupInfoOrientation" << QVariant(5)
                                              << QVariant(false) << QVariant(true) << QVariant(1);
        QTest::newRow("TopStationsToolbar") << "sbTopStationsToolbar" << "TopStationsToolbar" << QVariant(3)
                                            << QVariant(3) << QVariant(7) << QVariant(7);
        QTest::newRow("ScheduleDelaySecs") << "sbScheduleDelaySecs" << "ScheduleDelaySecs" << absent << QVariant(20)
                                           << QVariant(45) << QVariant(45);
        QTest::newRow("MiniPlayerOpacity") << "sbMiniPlayerOpacity" << "MiniPlayerOpacity" << QVariant(0.5)
                                           << QVariant(0.5) << QVariant(0.9) << QVariant(0.9);
        QTest::newRow("Proxy") << "teProxy" << "Proxy" << absent << QVariant("") << QVariant("127.0.0.1:3128")
                               << QVariant("127.0.0.1:3128");
        QTest::newRow("CleanUpOldRecordingsDays") << "sbCleanUpOldRecordingsDays" << "CleanUpOldRecordingsDays"
                                                  << absent << QVariant(0) << QVariant(12) << QVariant(12);
        QTest::newRow("CleanUpSmallRecordingsSecs") << "sbCleanUpSmallRecordingsSecs" << "CleanUpSmallRecordingsSecs"
                                                    << QVariant(30) << QVariant(30) << QVariant(99) << QVariant(99);
        // The box deals in plain bit rates while the file keeps encoder options: an absent key
        // shows 128, and choosing 320 stores "--cbr -b320".
        QTest::newRow("Mp3Params") << "cbBitrate" << "Mp3Params" << absent << QVariant(128) << QVariant(320)
                                   << QVariant("--cbr -b320");
        // A stored rate of 200 is not among the choices, so the box shows nothing, which the
        // invalid value stands for. Choosing 160 then replaces the old options.
        QTest::newRow("Mp3Params unlisted") << "cbBitrate" << "Mp3Params" << QVariant("--cbr -b200") << QVariant()
                                            << QVariant(160) << QVariant("--cbr -b160");
        QTest::newRow("Volume") << "sldVolume" << "Volume" << QVariant(40) << QVariant(40) << QVariant(65)
                                << QVariant(65);
    }

    void everyControlShowsItsKeyOkStoresItCancelStoresNone()
    {
        QFETCH(QString, control);
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, shown);
        QFETCH(QVariant, entered);
        QFETCH(QVariant, saved);
        // Written before the window is built. Rows with an invalid value skip this, so that the
        // control has to fall back to its default.
        if (stored.isValid())
            StorageTest::writeIni(StorageTest::settings().settingsFilePath(), key, stored);
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        const auto edit = [&](SettingsPanel& panel) {
            auto* widget = panel.findChild<QWidget*>(control);
            QVERIFY(widget);
            // Compared as text, because controls yield numbers or booleans while the settings file
            // gives back strings. An invalid expected value becomes an empty string and so matches
            // an empty control.
            QCOMPARE(SettingsControls::shownValue(widget).toString(), shown.toString());
            // Some controls may be greyed out, and a disabled button ignores clicks, so the
            // control is enabled before anything is entered.
            widget->setEnabled(true);
            SettingsControls::enterValue(widget, entered);
        };
        // Cancel comes first on purpose: the second opening runs the same edit, whose check of the
        // shown value would fail if the entered one had been kept.
        runSettingsCommand(window, edit, QDialogButtonBox::Cancel);
        QCOMPARE(storedValue(key), stored);
        runSettingsCommand(window, edit, QDialogButtonBox::Ok);
        QCOMPARE(storedValue(key).toString(), saved.toString());
    }

    // At the first opening's size every page shows its texts whole, side
    // by side and inside the page.
    void everyPageShowsItsControlsWholeApartAndInside()
    {
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        runSettingsCommand(
            window,
            [](SettingsPanel& panel) {
                QTabWidget* tabs = panel.tabWidget();
                for (int i = 0; i < tabs->count(); ++i) {
                    // Each page is brought to the front before it is measured, since a page that
                    // has not been shown may not have its final layout.
                    tabs->setCurrentIndex(i);
                    QWidget* page = tabs->widget(i);
                    QVERIFY(QTest::qWaitForWindowExposed(&panel));
                    // A page on which no controls were found would also report no faults, so a
                    // minimum number is required first.
                    QVERIFY(SettingsLayout::pageControls(page).size() > 3);
                    QCOMPARE(SettingsLayout::layoutFaults(page), QStringList());
                }
            },
            QDialogButtonBox::Cancel);
    }

    void theFirstOpeningShowsGeneralAtItsSizeAndTheNextTheStoredGeometry()
    {
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        QSize resized;
        runSettingsCommand(
            window,
            [&resized](SettingsPanel& panel) {
                // expandedTo takes the larger value in each direction: with a minimum hint of 700
                // by 400 the expected size would be 700 by 499.
                QCOMPARE(panel.size(), QSize(666, 499).expandedTo(panel.minimumSizeHint()));
                QCOMPARE(panel.tabWidget()->tabText(panel.tabWidget()->currentIndex()), QString("General"));
                // Kept in the test function's variable, because this panel is closed before the
                // second opening is compared. From 666 by 499 it becomes 706 by 529.
                resized = panel.size() + QSize(40, 30);
                panel.resize(resized);
            },
            QDialogButtonBox::Cancel);
        // The first dialog was cancelled, yet its size must come back: Cancel discards the
        // settings but not the geometry.
        runSettingsCommand(
            window, [&resized](SettingsPanel& panel) { QCOMPARE(panel.size(), resized); },
            QDialogButtonBox::Cancel);
        QVERIFY(boxes.texts().isEmpty());
    }

    void cancelAfterTickingBoxesStoresNone()
    {
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        runSettingsCommand(
            window,
            [](SettingsPanel& panel) {
                tick(panel, "chkShowWeather", false);
                tick(panel, "chkMinimizeToSysTray", true);
                tick(panel, "chkQuickPresetsAsPopular", true);
            },
            QDialogButtonBox::Cancel);
        // Checks that the keys are absent, not merely at their defaults. The key names differ from
        // the control names, as in chkMinimizeToSysTray and MinimizeToTray.
        for (const char* key : {"ShowWeather", "MinimizeToTray", "QuickPresetsAsMostPopular"})
            QVERIFY2(!storedValue(key).isValid(), key);
        QVERIFY(boxes.texts().isEmpty());
    }

    // The start-up action is stored when chosen.
    void aStartUpActionOutlivesCancel()
    {
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        runSettingsCommand(
            window, [](SettingsPanel& panel) { panel.findChild<QComboBox*>("cbStartUp")->setCurrentIndex(1); },
            QDialogButtonBox::Cancel);
        // Entry 1 of the box turns this key on. The write happens while the dialog is open, so
        // Cancel has nothing left to hold back.
        QCOMPARE(storedValue("StartLastPlayedStation").toBool(), true);
        QVERIFY(boxes.texts().isEmpty());
    }

    void deleteNowFollowsTheCleanUpToItsEnd()
    {
        QTemporaryDir recordings;
        prepareOldRecordings(recordings, 3);
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        cleanUpFromThePages(window);
        runSettingsCommand(
            window,
            [&window](SettingsPanel& panel) {
                auto* button = panel.findChild<QPushButton*>("btCleanUpNow");
                // The limit is still at its default of 0 days, which means no clean-up: the click
                // starts nothing and the button keeps its text.
                button->click();
                QCOMPARE(button->text(), QString("Delete now"));
                QVERIFY(!window.isCleanUpRunning());
                panel.findChild<QSpinBox*>("sbCleanUpOldRecordingsDays")->setValue(5);
                // With 5 days set the same click starts the run and stores the limit at once,
                // which is why the value outlasts the Cancel below.
                button->click();
                QVERIFY(window.isCleanUpRunning());
                QCOMPARE(button->text(), QString("Stop"));
                QCOMPARE(storedValue("CleanUpOldRecordingsDays").toInt(), 5);
                // Polling keeps the event loop turning inside the open dialog, so the clean-up can
                // go on and the button can change back when it ends.
                QTRY_COMPARE_WITH_TIMEOUT(button->text(), QString("Delete now"), 20000);
            },
            QDialogButtonBox::Cancel);
        QCOMPARE(storedValue("CleanUpOldRecordingsDays").toInt(), 5);
        // All three files are in the trash and none is left in the folder: recordings are moved
        // there, not erased.
        QCOMPARE(QDir(trashFolder()).entryList(QDir::Files).size(), 3);
        QCOMPARE(recordingFiles(recordings), QStringList());
    }

    void deleteNowPressedAgainStopsTheCleanUp()
    {
        QTemporaryDir recordings;
        // Enough files that the run cannot be over before the second click; the last check needs
        // some of them to be left.
        prepareOldRecordings(recordings, 3000);
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        cleanUpFromThePages(window);
        runSettingsCommand(
            window,
            [&window](SettingsPanel& panel) {
                auto* button = panel.findChild<QPushButton*>("btCleanUpNow");
                panel.findChild<QSpinBox*>("sbCleanUpOldRecordingsDays")->setValue(5);
                button->click();
                QCOMPARE(button->text(), QString("Stop"));
                button->click();
                // The button changes back at once, while the run itself may take a little longer
                // to end, hence the separate wait below.
                QCOMPARE(button->text(), QString("Delete now"));
                QTRY_VERIFY_WITH_TIMEOUT(!window.isCleanUpRunning(), 20000);
                QCOMPARE(button->text(), QString("Delete now"));
            },
            QDialogButtonBox::Cancel);
        QVERIFY(!recordingFiles(recordings).isEmpty());
    }

    // The engine's own list: row 0 is "No sound".
    void aNewOutputDeviceIsStoredAndAsksForARestart()
    {
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        runSettingsCommand(window, [](SettingsPanel& panel) { tickDevice(panel, 0); }, QDialogButtonBox::Ok);
        QCOMPARE(storedValue("SoundDevice").toInt(), 0);
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY2(isRestartQuestion(boxes.texts().first()), qPrintable(boxes.texts().first()));
        // An OK without edits must keep device 0 and ask nothing, since the stored device equals
        // the one the dialog opened with.
        runSettingsCommand(window, [](SettingsPanel&) {}, QDialogButtonBox::Ok);
        QCOMPARE(storedValue("SoundDevice").toInt(), 0);
        QCOMPARE(boxes.texts().last(), QString("Settings applied"));
        // The next start opens it.
        BASS::CBass::Free();
        // The audio engine was freed just above, so this window has to open a device afresh and
        // can only learn its number from the stored setting.
        Saffrel next;
        next.initAudio();
        // Device 0 is the BASS library's silent device; the cast gives both sides of the
        // comparison the same type.
        QCOMPARE(BASS_GetDevice(), DWORD(0));
    }

    void anUntouchedDeviceListKeepsTheSystemDefault()
    {
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        runSettingsCommand(window, [](SettingsPanel&) {}, QDialogButtonBox::Ok);
        // An untouched list still writes its key on OK. The value is -1, the number BASS uses for
        // the default device, and it does not count as a change that needs a restart.
        QCOMPARE(storedValue("SoundDevice").toInt(), -1);
        QCOMPARE(boxes.texts(), QStringList{"Settings applied"});
    }

    void aNewOutputDeviceIsNotStoredOnCancel()
    {
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        runSettingsCommand(window, [](SettingsPanel& panel) { tickDevice(panel, 0); }, QDialogButtonBox::Cancel);
        // OK writes this key even for an untouched list, so its absence shows that the Cancel path
        // skips the device altogether.
        QVERIFY(!storedValue("SoundDevice").isValid());
        QVERIFY(boxes.texts().isEmpty());
    }

    void aNewMiniPlayerOpacityDropsTheMiniPlayer()
    {
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        window.slot_miniPanel();
        // A QPointer turns null when its object is deleted, so the test can ask about the panel
        // afterwards without touching freed memory.
        QPointer<MiniPanel> mini = window.miniPanel();
        editSettingsAndPressOk(window, [](SettingsPanel&) {});
        // An OK that leaves the opacity alone must keep the very same panel object.
        QCOMPARE(window.miniPanel(), mini.data());
        editSettingsAndPressOk(window, [](SettingsPanel& p) { p.findChild<QDoubleSpinBox*>("sbMiniPlayerOpacity")->setValue(0.5); });
        // Two separate facts: the old panel is really deleted, not just hidden, and the window no
        // longer hands out a pointer to it.
        QVERIFY(!mini);
        QVERIFY(!window.miniPanel());
    }

    // Each report is compared with the values the dialog opened with.
    void aSecondOpeningTakesANewSnapshot()
    {
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        editSettingsAndPressOk(window, [](SettingsPanel& p) { enterProxy(p, "127.0.0.1:3128"); });
        // The proxy is already part of what this second dialog opens with, so nothing differs. A
        // snapshot kept from the first opening would still see a change and ask for a restart
        // again.
        editSettingsAndPressOk(window, [](SettingsPanel&) {});
        QCOMPARE(boxes.texts().size(), 2);
        QVERIFY(isRestartQuestion(boxes.texts().at(0)));
        QCOMPARE(boxes.texts().at(1), QString("Settings applied"));
    }

    void cancelAppliesNothing()
    {
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        QTimer::singleShot(0, &window, [] {
            auto* panel = qobject_cast<SettingsPanel*>(QApplication::activeModalWidget());
            QVERIFY(panel);
            panel->reject();
        });
        window.slot_showSettingsPanel();
        // Gives a message box that was queued for later time to appear before its absence is
        // checked.
        QTest::qWait(50);
        QVERIFY(boxes.texts().isEmpty());
    }

    // The panel reads every setting it shows; each read is a look-up.
    void openingThePanelKeepsTheWindowResponsive()
    {
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        // The start-up, which builds the panes and finishes once the
        // directory's answer is in, is not what is measured.
        window.slot_selectFavs();
        // An active schedule timer is taken as the sign that the start-up has finished; measuring
        // earlier would count its work as well.
        QTRY_VERIFY_WITH_TIMEOUT(window.scheduleTimer() && window.scheduleTimer()->isActive(), 20000);
        const TestSupport::StallFigures stall = TestSupport::longestStallOfRuns(3, [&] {
            // Closes the dialog after 100 ms instead of at once, so that opening it and showing
            // its controls fall within the measured run.
            QTimer::singleShot(100, &window, [] {
                auto* panel = qobject_cast<SettingsPanel*>(QApplication::activeModalWidget());
                QVERIFY(panel);
                panel->reject();
            });
            window.slot_showSettingsPanel();
        });
        QVERIFY2(stall.processorMs < 50, qPrintable(stall.text()));
        QVERIFY(boxes.texts().isEmpty());
    }

    void aChosenDataFolderIsStoredAndAsksForARestart()
    {
        TestSupport::ModalBoxHelper boxes;
        AppSettings& settings = StorageTest::settings();
        const QString before = settings.dataFolder();
        const QString marker = settings.dataFilePath("marker.txt");
        QVERIFY(StorageTest::writeFile(marker));
        QTemporaryDir chosen;
        // The answer is prepared before the command, which opens the file dialog and waits for it.
        boxes.answerFileDialog(chosen.path());
        Saffrel window;
        window.slot_changeDataFolder();
        QCOMPARE(boxes.fileDialogs().size(), 1);
        QCOMPARE(boxes.fileDialogs().first().title, QString("Data Folder"));
        QCOMPARE(boxes.fileDialogs().first().directory, before);
        QVERIFY(boxes.fileDialogs().first().options.testFlag(QFileDialog::ShowDirsOnly));
        QVERIFY(boxes.fileDialogs().first().options.testFlag(QFileDialog::DontResolveSymlinks));
        QCOMPARE(StorageTest::iniValue(StorageTest::startupFile(), "DataFolder").toString(), chosen.path());
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY(isRestartQuestion(boxes.texts().first()));
        // Nothing is moved or copied.
        QVERIFY(QFile::exists(marker));
        QVERIFY(QDir(chosen.path()).isEmpty());
        // An empty name goes back to the default folder. The start-up file outlives the test,
        // while the chosen temporary folder is deleted with it, so later tests would otherwise
        // inherit a folder that is gone.
        settings.changeDataFolder(QString());
    }

    // Answering No to the restart keeps the running program on the folder it
    // started with; the start-up file names the new one for the next start.
    void aChangedDataFolderWaitsForTheNextStart()
    {
        TestSupport::ModalBoxHelper boxes;
        AppSettings& settings = StorageTest::settings();
        const QString before = settings.dataFolder();
        Preset old = DatabaseTest::station(QStringLiteral("Old Radio"), {{QStringLiteral("http://old.test/"), 1}});
        // Favourites, history and schedules each get an entry before the change, so that each
        // store can be checked for still using the old folder.
        QVERIFY(StationFavoritesDatabase::instance().saveStation(&old, 1));
        QVERIFY(StationHistoryDatabase::instance().saveStation(&old, 1));
        ScheduleList schedules;
        schedules.addSchedule(ScheduleTesting::schedule("Old Radio", Schedule::kDaily, QDate(2026, 3, 9), QTime(8, 0)),
                              true);
        QTemporaryDir chosen;
        boxes.answerFileDialog(chosen.path());
        boxes.answer(QMessageBox::No);
        Saffrel window;
        window.slot_changeDataFolder();
        QVERIFY(isRestartQuestion(boxes.texts().last()));

        QCOMPARE(settings.dataFolder(), before);
        // The databases give their path with native separators, so the folder is converted before
        // comparing; the schedule file's path further down needs no conversion.
        QVERIFY(StationFavoritesDatabase::instance().filePath().startsWith(QDir::toNativeSeparators(before)));
        QVERIFY(StationFavoritesDatabase::instance().containsStation(old.stationId()));
        QVERIFY(StationHistoryDatabase::instance().filePath().startsWith(QDir::toNativeSeparators(before)));
        QVERIFY(StationHistoryDatabase::instance().containsStation(old.stationId()));
        // A fresh list read from disk shows both which file is picked after the change and that
        // its contents are intact.
        ScheduleList reread;
        reread.load();
        QCOMPARE(ScheduleTesting::stationsInFile(reread.filePath()), QStringList({"Old Radio"}));
        QVERIFY(reread.filePath().startsWith(before));
        Preset added = DatabaseTest::station(QStringLiteral("New Radio"), {{QStringLiteral("http://new.test/"), 1}});
        // New entries must go to the old folder too; the chosen one has to stay empty until the
        // next start.
        QVERIFY(StationFavoritesDatabase::instance().saveStation(&added, 1));
        QVERIFY(StationFavoritesDatabase::instance().containsStation(added.stationId()));
        QVERIFY(QDir(chosen.path()).isEmpty());

        // The next start, in the same home, takes the new folder.
        QTemporaryDir folder;
        const QString marker = folder.filePath("marker");
        // Set before the process starts, because a child process takes its copy of the environment
        // at that moment.
        qputenv("RESTART_PROBE_MARKER", marker.toLocal8Bit());
        VelmoraProcess next({}, QStringLiteral(RESTART_PROBE));
        // The marker may be read only after the process has ended, since it could otherwise be
        // missing or half written.
        QCOMPARE(next.waitForExit(60000), 0);
        // The data= part names the folder the new process runs on, and it must be the one chosen
        // above.
        QCOMPARE(StorageTest::readFile(marker), QString("started primary=1 saved=0 data=%1\n").arg(chosen.path()).toUtf8());
        settings.changeDataFolder(QString());
    }

    void aCancelledDataFolderChoiceChangesNothing()
    {
        TestSupport::ModalBoxHelper boxes;
        // An empty path stands for a file dialog that was closed without a choice.
        boxes.answerFileDialog(QString());
        Saffrel window;
        window.slot_changeDataFolder();
        QCOMPARE(boxes.fileDialogs().size(), 1);
        QVERIFY(boxes.texts().isEmpty());
        // Both an absent key and an empty one mean the default folder; earlier tests that put the
        // folder back may have left the key with an empty value.
        QVERIFY(!StorageTest::iniValue(StorageTest::startupFile(), "DataFolder").isValid()
                || StorageTest::iniValue(StorageTest::startupFile(), "DataFolder").toString().isEmpty());
    }

    void resettingTheDataFolderTellsAndAsksForARestart()
    {
        TestSupport::ModalBoxHelper boxes;
        // A folder other than the default has to be set first, or the reset would have nothing to
        // undo.
        StorageTest::settings().changeDataFolder(QDir::homePath() + "/elsewhere");
        Saffrel window;
        window.slot_resetDataFolder();
        QCOMPARE(StorageTest::iniValue(StorageTest::startupFile(), "DataFolder").toString(), QString());
        // The order matters: the notice that the folder was reset comes first, the restart
        // question second.
        QCOMPARE(boxes.texts().size(), 2);
        QCOMPARE(boxes.texts().first(), QString("Data folder reset to default"));
        QVERIFY(isRestartQuestion(boxes.texts().at(1)));
    }

    void openingTheDataFolderShowsItInTheFileManager()
    {
        // Takes over links of the "file" scheme, so the test records the request and no file
        // manager opens on the desktop.
        TestSupport::UrlCatcher catcher({"file"});
        Saffrel window;
        window.actionOpenDataFolder->trigger();
        // The whole list is compared, so a second request or a different folder would fail as
        // well.
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(StorageTest::settings().dataFolder())});
    }
};

VELMORA_TEST_MAIN(TestSaffrelSettings)
#include "test_saffrel_settings.moc"
