/*
 * Triggers menu and tool bar actions of the main window and checks what they leave behind: the
 * dialog that opened, the URL that was asked for, a stored favourite or a new schedule. One world,
 * one local radio and one temporary music folder are shared, while the tests build their own
 * windows. Helpers that answer dialogs and message boxes are set up before the trigger, because
 * the checks follow it directly. Favourites and schedules sit in singletons that outlast a window,
 * so the station tests use different names and the schedule test removes what it added.
 */
#include "player/playback/schedulelist.h"
#include "player/storage/appsettings.h"
#include "player/storage/favoritestations.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/dialoganswers.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/urlcatcher.h"

#include <QCheckBox>
#include <QSpinBox>
#include <QTemporaryDir>

#include <memory>

using namespace PlayingTesting;
using TestSupport::DialogAnswers;
using TestSupport::ModalBoxHelper;

// The entries of the Recordings and File menus whose windows were built,
// and the tool bar's Add to Favorites: each opens its window or does its
// work.
class TestSaffrelRecordingTools : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio, "Favourite Radio"));
        QVERIFY(m_music.isValid());
        // openRecordingFolderShowsTheMusicFolder later expects exactly this path, so the setting
        // must be in place before its window acts.
        AppSettings::instance().SetMusicRecordingsFolder(m_music.path());
    }
    // Members are destroyed in reverse order of declaration, so without this reset the world would
    // outlive the radio and the music folder.
    void cleanupTestCase() { m_world.reset(); }

    void eachEntryOpensItsWindow_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("Edit scheduled recordings") << "actionEditSchedules" << "ScheduleListDlg";
        QTest::newRow("Change recording folder") << "action_Change_recording_folder" << "ChangeRecordingFolderDlg";
        QTest::newRow("Clean up") << "actionClean_up" << "RecordingsDlg";
        QTest::newRow("Convert file") << "actionConvert_file" << "SaveAudioFileDlg";
    }

    void eachEntryOpensItsWindow()
    {
        QFETCH(QString, entry);
        QFETCH(QString, dialog);
        Saffrel window;
        // The data rows name actions by object name, so a name the window does not have gives null
        // and the row ends at the next check.
        auto* action = window.findChild<QAction*>(entry);
        QVERIFY(action);
        DialogAnswers answers;
        answers.reject();

        action->trigger();

        // The whole list is compared, so no dialog or a second one fails the row just as a wrong
        // one does.
        QCOMPARE(answers.seen(), QStringList{dialog});
    }

    void openRecordingFolderShowsTheMusicFolder()
    {
        Saffrel window;
        TestSupport::UrlCatcher catcher({QStringLiteral("file")});

        window.actionOpen_Recording_folder->trigger();

        QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(m_music.path())});
    }

    // A station the directory does not know is added after a question.
    void addToFavoritesStoresThePlayingStation()
    {
        Saffrel window;
        AppStream* stream = window.connectStation(station(QStringLiteral("Favourite Radio"), {radioUrl()}));
        QVERIFY(stream && waitForPlaying(stream));
        // The action must start out enabled, or finding it disabled at the end would prove
        // nothing.
        QVERIFY(window.actionAdd_Favorite->isEnabled());
        const QString id = stream->GetStationID();
        ModalBoxHelper boxes;
        boxes.answer(QMessageBox::Yes);

        window.actionAdd_Favorite->trigger();

        QCOMPARE(boxes.texts(), QStringList{"Add to your favorites? <b>Favourite Radio</b>"});
        // The database and the list that the window class hands out are separate stores to check;
        // looking at one would miss an addition that reached just the other.
        QVERIFY(StationFavoritesDatabase::instance().containsStation(id));
        QVERIFY(Saffrel::favoriteStations().findStation(id));
        QVERIFY(!window.actionAdd_Favorite->isEnabled());
        window.stopStreams(false, false);
    }

    void aNoKeepsTheFavouritesAsTheyWere()
    {
        Saffrel window;
        AppStream* stream = window.connectStation(station(QStringLiteral("Declined Radio"), {radioUrl()}));
        QVERIFY(stream && waitForPlaying(stream));
        ModalBoxHelper boxes;
        boxes.answer(QMessageBox::No);

        window.actionAdd_Favorite->trigger();

        // The checks below would also pass if no question had been asked, so the box is required
        // first.
        QVERIFY(boxes.waitForBoxes(1));
        QVERIFY(!StationFavoritesDatabase::instance().containsStation(stream->GetStationID()));
        QVERIFY(window.actionAdd_Favorite->isEnabled());
        window.stopStreams(false, false);
    }

    // The schedules dialog changes schedules only: a new one for the
    // station that plays starts beside it in the menu.
    void scheduleRecordingSchedulesThePlayingStation()
    {
        Saffrel window;
        AppStream* stream = window.connectStation(station(QStringLiteral("Scheduled Radio"), {radioUrl()}));
        QVERIFY(stream && waitForPlaying(stream));
        const QString id = stream->GetStationID();
        DialogAnswers answers;
        answers.acceptAfter([](QDialog* dialog) {
            // An hour, without a timer of the system's, which the test's
            // desktop may lack: OK goes through at once.
            dialog->findChild<QSpinBox*>(QStringLiteral("sbHours"))->setValue(1);
            dialog->findChild<QCheckBox*>(QStringLiteral("chkAutoStart"))->setChecked(false);
        });
        ModalBoxHelper boxes;

        window.actionScheduleRecording->trigger();

        QCOMPARE(answers.seen(), QStringList{"ScheduleDlg"});
        QVERIFY(ScheduleList::instance().hasSchedule(id));
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY2(boxes.texts().first().startsWith("New schedule added: "), qPrintable(boxes.texts().first()));
        // The schedule list is shared by the whole process. The added entry is looked up by
        // station id, removed and the list saved, so that later tests do not meet it.
        QList<Dravik::Schedule*> added;
        ScheduleList::instance().schedulesForStation(id, added);
        ScheduleList::instance().removeSchedules(added);
        ScheduleList::instance().save();
        window.stopStreams(false, false);
    }

    void withNothingPlayingScheduleRecordingSaysHowToStart()
    {
        Saffrel window;
        // The count is taken beforehand instead of assuming zero, so the test holds whatever the
        // list already contains.
        const int stored = ScheduleList::instance().count();
        DialogAnswers answers;
        ModalBoxHelper boxes;

        window.actionScheduleRecording->trigger();

        // No dialog may have opened: the message box takes its place when there is no station to
        // schedule.
        QVERIFY(answers.seen().isEmpty());
        QCOMPARE(boxes.texts(), QStringList{"Play the station you want to record first, or choose Schedule "
                                            "recording in its menu in a station list."});
        QCOMPARE(ScheduleList::instance().count(), stored);
    }

private:
    // The stations of these tests all play from this one server address and differ in the name
    // they are given.
    QString radioUrl() const { return m_radio.url(QStringLiteral("/")).toString(); }

    std::unique_ptr<PlayingWorld> m_world;
    TestSupport::IcyTestServer m_radio;
    QTemporaryDir m_music;
};

VELMORA_TEST_MAIN(TestSaffrelRecordingTools)
#include "test_saffrel_recordingtools.moc"
