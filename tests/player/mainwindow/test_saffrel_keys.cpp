/*
 * Sends key presses, wheel notches, media keys and hotkey events to a Saffrel window and checks
 * what follows: the engine's volume, the current stream, clicked buttons, opened menus or connect
 * requests. One PlayingWorld and one local radio server serve the whole run, while each case
 * builds its own window. The volume and the lists of favourite and recent stations outlive a
 * window, so cases set or clear them themselves. Cases that need sound get their streams from the
 * local radio through play().
 */
#include "platform/win/globalhotkeys.h"
#include "player/mainwindow/eventconnectpreset.h"
#include "player/storage/appsettings.h"
#include "player/storage/favoritestations.h"
#include "player/storage/recentstationlist.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/logcapture.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QToolButton>
#include <QWheelEvent>

#include <memory>

using namespace PlayingTesting;
using TestSupport::MediaFixtures;

namespace {

// Keeps the stations the window asks itself to connect, unconnected.
class ConnectCatcher : public QObject
{
public:
    // Returning true ends the delivery, so the window never handles the request and no connection
    // is tried. Events of other types pass through untouched.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != EventConnectPreset::kType)
            return false;
        // The type check above is what makes this static_cast valid.
        names << static_cast<EventConnectPreset*>(event)->preset().stationName();
        return true;
    }
    QStringList names;
};

void addFavorites(const QStringList& names)
{
    // The list is shared by all windows. Stations left from an earlier data row would shift the
    // places that the number keys refer to.
    Saffrel::favoriteStations().stations().clear();
    for (const QString& name : names)
        Saffrel::favoriteStations().addStation(station(name, {QStringLiteral("http://127.0.0.1:9/") + name}));
}

// Reads the engine and not the slider, so a matching value proves that a command got through to
// the audio side.
int globalVolume()
{
    return BASS::CBass::GetGlobalStreamVolume();
}

} // namespace

// The keyboard, the mouse wheel, the media keys and the hot keys of the
// main window.
class TestSaffrelKeys : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
        // The stream switching case keeps three stations playing in one window.
        AppSettings::instance().SetMultipleStreams(true);
    }
    void cleanupTestCase()
    {
        Saffrel::favoriteStations().stations().clear();
        // Members are destroyed in reverse order, which would take down m_radio before m_world.
        // Resetting here ends the world while the radio still exists.
        m_world.reset();
    }
    // The mute key's case leaves the engine muted, and a muted engine takes
    // no volume.
    void init() { BASS::CBass::SetMute(false); }

    // A number with no favourite there opens the numbered favourites menu.
    void aNumberPlaysTheFavouriteOfThatPlaceByName_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QStringList>("connected");
        QTest::addColumn<bool>("menuOpened");
        // Places count by sorted name: Alder, Birch, Cedar, Dogwood, Elm. Place 3 is therefore
        // Cedar, although Alder is the third one added.
        const QStringList third {"Cedar"};
        QTest::newRow("Ctrl+3") << int(Qt::Key_3) << int(Qt::ControlModifier) << third << false;
        QTest::newRow("keypad 3") << int(Qt::Key_3) << int(Qt::KeypadModifier) << third << false;
        QTest::newRow("Ctrl+1") << int(Qt::Key_1) << int(Qt::ControlModifier) << QStringList {"Alder"} << false;
        // Place 7 lies beyond the five favourites and 0 names no place, so both rows expect the
        // menu and no connect request.
        QTest::newRow("Ctrl+7 of five") << int(Qt::Key_7) << int(Qt::ControlModifier) << QStringList() << true;
        QTest::newRow("Ctrl+0") << int(Qt::Key_0) << int(Qt::ControlModifier) << QStringList() << true;
        // A digit counts only with Ctrl or from the keypad; alone it neither connects nor opens
        // the menu.
        QTest::newRow("3 alone") << int(Qt::Key_3) << int(Qt::NoModifier) << QStringList() << false;
    }

    void aNumberPlaysTheFavouriteOfThatPlaceByName()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, menuOpened);
        // Added out of alphabetical order on purpose: a window that counted by insertion would
        // connect Alder for 3 and fail the row.
        addFavorites({"Elm", "Birch", "Alder", "Dogwood", "Cedar"});
        Saffrel window;
        ConnectCatcher catcher;
        // Must be installed before the key press, or the window would handle the connect request
        // itself.
        window.installEventFilter(&catcher);
        TestSupport::PopupMenuHelper menus;
        const bool opened = menus.run([&] {
            QTest::keyClick(&window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            // Delivers what the key press posted. A request still waiting in the queue would leave
            // the catcher's names empty.
            QCoreApplication::processEvents();
        });
        QTEST(catcher.names, "connected");
        QCOMPARE(opened, menuOpened);
        // The menu numbers its entries by sorted name too, so its first entry matches what Ctrl+1
        // connects.
        if (opened)
            QCOMPARE(menus.texts().first(), QStringLiteral("1. Alder"));
    }

    void controlHOpensTheNumberedRecentStationsMenu()
    {
        const QString url = m_radio.url(QStringLiteral("/")).toString();
        auto recent = Preset::PresetPtr::create(station(QStringLiteral("Recent Radio"), {url}));
        recent->setLastPlayed(QDateTime::currentDateTime());
        Saffrel::recentStations().insert(recent);
        Saffrel window;
        TestSupport::PopupMenuHelper menus;
        const bool opened = menus.run([&] { QTest::keyClick(&window, Qt::Key_H, Qt::ControlModifier); });
        // Cleared before the checks, because a failing QVERIFY returns at once and would leave the
        // station in the shared list for later cases.
        Saffrel::recentStations().clear();
        QVERIFY(opened);
        QCOMPARE(menus.texts(), QStringList {QStringLiteral("1. Recent Radio")});
    }

    void functionKeysChangeTheVolume_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("volume");
        // Every row starts from 50. Plain and media keys move the volume by 5, so F8 gives 45 and
        // F9 gives 55; with Ctrl the step is 1, giving 49 and 51.
        QTest::newRow("F8") << int(Qt::Key_F8) << int(Qt::NoModifier) << 45;
        QTest::newRow("F9") << int(Qt::Key_F9) << int(Qt::NoModifier) << 55;
        QTest::newRow("Ctrl+F8") << int(Qt::Key_F8) << int(Qt::ControlModifier) << 49;
        QTest::newRow("Ctrl+F9") << int(Qt::Key_F9) << int(Qt::ControlModifier) << 51;
        QTest::newRow("media volume down") << int(Qt::Key_VolumeDown) << int(Qt::NoModifier) << 45;
        QTest::newRow("media volume up") << int(Qt::Key_VolumeUp) << int(Qt::NoModifier) << 55;
    }

    void functionKeysChangeTheVolume()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, volume);
        Saffrel window;
        // Sets a known start, since the engine keeps its volume from one window to the next.
        window.setVolumeChanged(50, true);
        QTest::keyClick(&window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_COMPARE(globalVolume(), volume);
        // The slider has to follow the engine on the same scale, so that the display agrees with
        // what is heard.
        QCOMPARE(window.sldVolume->sliderPosition(), globalVolume());
    }

    void oneWheelNotchWithCtrlRaisesTheSliderByOne()
    {
        Saffrel window;
        window.sldVolume->setValue(40);
        // Presses Ctrl as a key as well as setting it in the wheel event, so the window sees the
        // same sequence as from a real keyboard.
        QTest::keyPress(&window, Qt::Key_Control, Qt::ControlModifier);
        // The angle is given in eighths of a degree: 120 is 15 degrees, one notch of a usual
        // wheel. The slider goes from 40 to 41.
        QWheelEvent notch(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&window, &notch);
        QTest::keyRelease(&window, Qt::Key_Control);
        QCOMPARE(window.sldVolume->value(), 41);
        QVERIFY(notch.isAccepted());

        // The same notch without Ctrl, sent after the key is released, must leave the slider at
        // 41.
        QWheelEvent plain(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&window, &plain);
        QCOMPARE(window.sldVolume->value(), 41);
    }

    void mediaKeysClickTheirButtonsAndEveryCommandIsTaken_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("taken");
        // Play, play/pause and stop share one button. An empty name means that no button may be
        // clicked, which is separate from "taken": the mail key clicks nothing and is still taken,
        // while F8 is left to others.
        QTest::newRow("play") << int(Qt::Key_MediaPlay) << "btPlay" << true;
        QTest::newRow("play/pause") << int(Qt::Key_MediaTogglePlayPause) << "btPlay" << true;
        QTest::newRow("stop") << int(Qt::Key_MediaStop) << "btPlay" << true;
        QTest::newRow("record") << int(Qt::Key_MediaRecord) << "btRecord" << true;
        QTest::newRow("mute") << int(Qt::Key_VolumeMute) << "btVolumeMute" << true;
        QTest::newRow("an unlisted command") << int(Qt::Key_LaunchMail) << "" << true;
        QTest::newRow("no command") << int(Qt::Key_F8) << "" << false;
    }

    void mediaKeysClickTheirButtonsAndEveryCommandIsTaken()
    {
        QFETCH(int, key);
        QFETCH(QString, button);
        Saffrel window;
        QSignalSpy play(window.btPlay, &QAbstractButton::clicked);
        QSignalSpy record(window.btRecord, &QAbstractButton::clicked);
        QSignalSpy mute(window.btVolumeMute, &QAbstractButton::clicked);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // Calls winEvent directly instead of sending the key, because its return value is what
        // tells whether the command was taken.
        QTEST(window.winEvent(&press), "taken");
        // All three counts are compared in every row, so a click on a wrong button or a double
        // click fails as well.
        QCOMPARE(play.count(), button == QLatin1String("btPlay") ? 1 : 0);
        QCOMPARE(record.count(), button == QLatin1String("btRecord") ? 1 : 0);
        QCOMPARE(mute.count(), button == QLatin1String("btVolumeMute") ? 1 : 0);
    }

    void hotkeysActOnVolumeAndStreams_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("volume");
        QTest::addColumn<bool>("taken");
        // From a start of 50, id 102 adds 5 and id 103 takes 5 away. The unknown id must change
        // nothing and be reported as not taken.
        QTest::newRow("volume up") << 102 << 55 << true;
        QTest::newRow("volume down") << 103 << 45 << true;
        QTest::newRow("an unknown id") << 99 << 50 << false;
    }

    void hotkeysActOnVolumeAndStreams()
    {
        QFETCH(int, id);
        Saffrel window;
        window.setVolumeChanged(50, true);
        Win::HotkeyEvent hotkey(id);
        QTEST(window.winEvent(&hotkey), "taken");
        QTEST(globalVolume(), "volume");
    }

    // Walks through three streams by index: 0, Ctrl+Right to 1, hotkey 101 to 2, Ctrl+F2 back to
    // 1, hotkey 104 to 0, slot_Forward to 1. Each step starts where the last one ended, so the
    // order matters. With only two streams, forward and back could end on the same one.
    void keysAndHotkeysSwitchBetweenPlayingStreams()
    {
        Saffrel window;
        const QList<AppStream*> streams = play(window, 3);
        QCOMPARE(streams.size(), 3);
        window.setCurrentStream(streams.at(0), false);
        QTest::keyClick(&window, Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(window.currentStream(), streams.at(1));
        Win::HotkeyEvent next(101);
        // Goes through normal event delivery here, not through a direct winEvent call, so the
        // window's own routing of hotkeys is covered too.
        QCoreApplication::sendEvent(&window, &next);
        QCOMPARE(window.currentStream(), streams.at(2));
        QTest::keyClick(&window, Qt::Key_F2, Qt::ControlModifier);
        QCOMPARE(window.currentStream(), streams.at(1));
        Win::HotkeyEvent previous(104);
        QCoreApplication::sendEvent(&window, &previous);
        QCOMPARE(window.currentStream(), streams.at(0));
        window.slot_Forward();
        QCOMPARE(window.currentStream(), streams.at(1));

        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!window.isStreamPlaying());
    }

    void ctrlPStopsThePlayingStation()
    {
        Saffrel window;
        const QList<AppStream*> streams = play(window, 1);
        QCOMPARE(streams.size(), 1);
        QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
        QTRY_VERIFY(!window.isStreamPlaying());
    }

    void spacePausesOnlyALocalFile()
    {
        Saffrel window;
        const QList<AppStream*> streams = play(window, 1);
        QCOMPARE(streams.size(), 1);
        QTest::keyClick(&window, Qt::Key_Space);
        // A radio stream must go on playing. Only the local file started below reacts to the key,
        // pausing on the first press and resuming on the second.
        QVERIFY(!streams.first()->IsPaused());

        QVERIFY(window.playFile(MediaFixtures::path(MediaFixtures::Mp3), QStringLiteral("Local Tone")));
        AppStream* file = window.currentStream();
        QVERIFY(file && file->IsLocalFile());
        QTest::keyClick(&window, Qt::Key_Space);
        QVERIFY(file->IsPaused());
        QTest::keyClick(&window, Qt::Key_Space);
        QVERIFY(!file->IsPaused());
        window.stopStreams(false, false);
    }

    void escapeEndsTheBusyStateAndEveryKeyIsLogged()
    {
        Saffrel window;
        window.showBusy(true);
        QVERIFY(window.isBusyCursorShown());
        // Captures from here on, so that only the two key presses below have to account for the
        // expected lines.
        TestSupport::LogCapture log;
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isBusyCursorShown());
        QTest::keyClick(&window, Qt::Key_A);
        const QString escape = QStringLiteral("Saffrel::keyPressEvent key= %1").arg(int(Qt::Key_Escape));
        QVERIFY(log.indexOf(escape) >= 0);
        QVERIFY(log.indexOf(QStringLiteral("Saffrel::keyPressEvent key= %1").arg(int(Qt::Key_A))) >= 0);
        // A key without a command leaves a second line with the QMainWindow prefix, besides the
        // one with the Saffrel prefix.
        QVERIFY(log.indexOf(QStringLiteral("QMainWindow::keyPressEvent key= %1").arg(int(Qt::Key_A))) >= 0);
    }

    // The shortcut actions hold F8, F9, ... and take them from the key
    // handling: each runs the command of its default key.
    void shortcutActionsRunTheCommandsOfTheirDefaultKeys_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("volume");
        QTest::newRow("5, F9") << 5 << 55;
        QTest::newRow("4, F8") << 4 << 45;
        // A number without an action must leave the volume at the 50 set before.
        QTest::newRow("no such action") << 11 << 50;
    }

    void shortcutActionsRunTheCommandsOfTheirDefaultKeys()
    {
        QFETCH(int, action);
        Saffrel window;
        window.setVolumeChanged(50, true);
        window.runShortcutAction(action);
        QTEST(globalVolume(), "volume");
    }

    void anActiveWindowsF9ShortcutRaisesTheVolume()
    {
        Saffrel window;
        window.show();
        window.activateWindow();
        // Qt runs a window's shortcuts only while that window is active, so the key has to wait
        // for the activation.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.slot_selectFavs();
        QTRY_VERIFY(window.scheduleTimer());
        window.setVolumeChanged(50, true);
        QTest::keyClick(&window, Qt::Key_F9);
        // Exactly 55 shows that F9 acted once. If both the shortcut and the key handling had run,
        // the volume would be 60.
        QCOMPARE(globalVolume(), 55);
    }

private:
    QList<AppStream*> play(Saffrel& window, int count) { return playStations(window, m_radio, count); }

    std::unique_ptr<PlayingWorld> m_world;
    TestSupport::IcyTestServer m_radio;
};

VELMORA_TEST_MAIN(TestSaffrelKeys)
#include "test_saffrel_keys.moc"
