#include "player/dialogs/minipanel.h"
#include "player/dialogs/settingspanel.h"
#include "player/playback/schedulelist.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "player/storage/stationhistorydatabase.h"
#include "player/storage/textdate.h"
#include "tests/player/playback/scheduletesting.h"
#include "tests/player/storage/databasetest.h"
#include "tests/player/mainwindow/velmoraprocess.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/guistallprobe.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/urlcatcher.h"

#include <QApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using Dravik::Schedule;
using namespace WindowTesting;

namespace {

using Change = std::function<void(AppSettings&)>;

// The user's edits in the open settings dialog, then OK.
void editSettingsAndPressOk(Saffrel& window, const Change& change)
{
    QTimer::singleShot(0, &window, [change] {
        auto* panel = qobject_cast<SettingsPanel*>(QApplication::activeModalWidget());
        QVERIFY(panel);
        change(AppSettings::instance());
        panel->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    });
    window.slot_showSettingsPanel();
}

bool isRestartQuestion(const QString& text)
{
    return text.startsWith(Saffrel::restartText()) && text.endsWith("Continue?");
}

} // namespace

Q_DECLARE_METATYPE(std::function<void(AppSettings&)>)

// The settings dialog from the main window: what changed is applied in
// place, or the program offers to restart; and the data folder commands.
class TestSaffrelSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { useInstalledProgram(); }

    void cleanup() { QFile::remove(StorageTest::settings().settingsFilePath()); }

    void changedSettingsAreAppliedOrAskForARestart_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("restart");
        QTest::newRow("nothing") << Change([](AppSettings&) {}) << false;
        QTest::newRow("proxy") << Change([](AppSettings& s) { s.SetProxy("127.0.0.1:3128"); }) << true;
        QTest::newRow("sorted presets") << Change([](AppSettings& s) { s.SetSortQuickPresetMenu(false); }) << true;
        QTest::newRow("most popular presets")
            << Change([](AppSettings& s) { s.SetQuickPresetsAsMostPopular(true); }) << true;
        QTest::newRow("weather") << Change([](AppSettings& s) { s.SetShowWeather(false); }) << true;
        QTest::newRow("favourite logos") << Change([](AppSettings& s) { s.SetShowLogosFavList(true); }) << false;
    }

    void changedSettingsAreAppliedOrAskForARestart()
    {
        QFETCH(Change, change);
        QFETCH(bool, restart);
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        editSettingsAndPressOk(window, change);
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
        window.show();
        editSettingsAndPressOk(window, [](AppSettings& s) {
            s.SetShowCountryFlag(false);
            s.SetShowNewTrackMessage(false);
            s.SetStationVolume(false);
        });
        QVERIFY(!window.lblFlag->isVisible());
        QVERIFY(!window.newTrackMessageOn);
        QVERIFY(!window.stationVolumeEnabled);
        editSettingsAndPressOk(window, [](AppSettings& s) {
            s.SetShowCountryFlag(true);
            s.SetShowNewTrackMessage(true);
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
        editSettingsAndPressOk(window, [withRestart](AppSettings& s) {
            s.SetCleanUpOldRecordingsDays(30);
            if (withRestart)
                s.SetProxy("127.0.0.1:3128");
        });
        QCOMPARE(settings.GetCleanUpOldRecordingsDate(), QString());
        QTest::qWait(1500);
        QCOMPARE(settings.GetCleanUpOldRecordingsDate(), QString());
        QTRY_COMPARE(settings.GetCleanUpOldRecordingsDate(), textDate(QDate::currentDate()));
        QCOMPARE(isRestartQuestion(boxes.texts().first()), withRestart);
        window.stopCleanUp(true);
    }

    void aNewMiniPlayerOpacityDropsTheMiniPlayer()
    {
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        window.slot_miniPanel();
        QPointer<MiniPanel> mini = window.miniPanel();
        editSettingsAndPressOk(window, [](AppSettings&) {});
        QCOMPARE(window.miniPanel(), mini.data());
        editSettingsAndPressOk(window, [](AppSettings& s) { s.SetMiniPlayerOpacity(0.5); });
        QVERIFY(!mini);
        QVERIFY(!window.miniPanel());
    }

    // Each report is compared with the values the dialog opened with.
    void aSecondOpeningTakesANewSnapshot()
    {
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        editSettingsAndPressOk(window, [](AppSettings& s) { s.SetProxy("127.0.0.1:3128"); });
        editSettingsAndPressOk(window, [](AppSettings&) {});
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
        QTest::qWait(50);
        QVERIFY(boxes.texts().isEmpty());
    }

    // The panel reads every setting it shows; each read is a look-up.
    void openingThePanelKeepsTheWindowResponsive()
    {
        TestSupport::ModalBoxHelper boxes;
        Saffrel window;
        const qint64 stall = TestSupport::longestStallOfRuns(3, [&] {
            QTimer::singleShot(100, &window, [] {
                auto* panel = qobject_cast<SettingsPanel*>(QApplication::activeModalWidget());
                QVERIFY(panel);
                panel->reject();
            });
            window.slot_showSettingsPanel();
        });
        QVERIFY2(stall < 50, qPrintable(QString::number(stall)));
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
        QVERIFY(StationFavoritesDatabase::instance().filePath().startsWith(QDir::toNativeSeparators(before)));
        QVERIFY(StationFavoritesDatabase::instance().containsStation(old.stationId()));
        QVERIFY(StationHistoryDatabase::instance().filePath().startsWith(QDir::toNativeSeparators(before)));
        QVERIFY(StationHistoryDatabase::instance().containsStation(old.stationId()));
        ScheduleList reread;
        reread.load();
        QCOMPARE(ScheduleTesting::stationsInFile(reread.filePath()), QStringList({"Old Radio"}));
        QVERIFY(reread.filePath().startsWith(before));
        Preset added = DatabaseTest::station(QStringLiteral("New Radio"), {{QStringLiteral("http://new.test/"), 1}});
        QVERIFY(StationFavoritesDatabase::instance().saveStation(&added, 1));
        QVERIFY(StationFavoritesDatabase::instance().containsStation(added.stationId()));
        QVERIFY(QDir(chosen.path()).isEmpty());

        // The next start, in the same home, takes the new folder.
        QTemporaryDir folder;
        const QString marker = folder.filePath("marker");
        qputenv("RESTART_PROBE_MARKER", marker.toLocal8Bit());
        VelmoraProcess next({}, QStringLiteral(RESTART_PROBE));
        QCOMPARE(next.waitForExit(60000), 0);
        QCOMPARE(StorageTest::readFile(marker), QString("started primary=1 saved=0 data=%1\n").arg(chosen.path()).toUtf8());
        settings.changeDataFolder(QString());
    }

    void aCancelledDataFolderChoiceChangesNothing()
    {
        TestSupport::ModalBoxHelper boxes;
        boxes.answerFileDialog(QString());
        Saffrel window;
        window.slot_changeDataFolder();
        QCOMPARE(boxes.fileDialogs().size(), 1);
        QVERIFY(boxes.texts().isEmpty());
        QVERIFY(!StorageTest::iniValue(StorageTest::startupFile(), "DataFolder").isValid()
                || StorageTest::iniValue(StorageTest::startupFile(), "DataFolder").toString().isEmpty());
    }

    void resettingTheDataFolderTellsAndAsksForARestart()
    {
        TestSupport::ModalBoxHelper boxes;
        StorageTest::settings().changeDataFolder(QDir::homePath() + "/elsewhere");
        Saffrel window;
        window.slot_resetDataFolder();
        QCOMPARE(StorageTest::iniValue(StorageTest::startupFile(), "DataFolder").toString(), QString());
        QCOMPARE(boxes.texts().size(), 2);
        QCOMPARE(boxes.texts().first(), QString("Data folder reset to default"));
        QVERIFY(isRestartQuestion(boxes.texts().at(1)));
    }

    void openingTheDataFolderShowsItInTheFileManager()
    {
        TestSupport::UrlCatcher catcher({"file"});
        Saffrel window;
        window.actionOpenDataFolder->trigger();
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(StorageTest::settings().dataFolder())});
    }
};

VELMORA_TEST_MAIN(TestSaffrelSettings)
#include "test_saffrel_settings.moc"
