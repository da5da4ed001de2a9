/*
 * Drives the main window with real mouse events sent through the X server and checks that both the
 * engine and the widgets follow. For the button tests, a table gives the control, the number of
 * stations and clicks, and the state expected at the end; small helpers turn the control into a
 * click, an engine reading and a window reading. Clicks take effect later, through the event loop,
 * so the tests wait for a change instead of checking at once. The mute state, the settings and the
 * loopback radio are shared by all tests, while each test creates its own window.
 */
#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/xtestmouse.h"

#include <QFileInfo>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace PlayingTesting;
using TestSupport::clickAt;
using TestSupport::clickWidget;
using TestSupport::screenPosition;

namespace {

const int kSmokeMp3 = 1;

// Travels through the data table as an int and is cast back in the test. The play button and both
// Stop All controls share the default branches of engineStateOf and windowState, so a new control
// that is not about playing needs cases of its own there.
enum Control
{
    PlayButton,
    StopAllButton,
    StopAllMenuEntry,
    MuteButton,
    RecordButton,
};

int playingCount(Saffrel& window)
{
    return window.streamManager().activeCount(false);
}

// QIcon has no comparison operator, so both icons are rendered at the same size and compared as
// images.
bool showsMuted(const QPushButton* button)
{
    const QImage muted = QIcon(QStringLiteral(":/Saffrel/Resources/speaker_mute_16.png")).pixmap(16).toImage();
    return button->icon().pixmap(16).toImage() == muted;
}

} // namespace

// What a user touches first, clicked through the X server at the widgets'
// real places on a private X display: the real window, stations of a
// loopback radio on the "No sound" device. Each control's effect is read
// from the engine and from the window, never from the screen's pixels.
class TestSaffrelSmoke : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A skip here skips every test of the class; m_world is then still null, which the reset
        // in cleanupTestCase allows.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("Xvfb could not start");
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
        QVERIFY(m_music.isValid());
        AppSettings& settings = AppSettings::instance();
        settings.SetMultipleStreams(true);
        settings.SetMusicRecordingsFolder(m_music.path());
        settings.SetRecordingType(kSmokeMp3);
        settings.SetSplitRecordings(false);
    }
    void cleanupTestCase() { m_world.reset(); }
    // Mute belongs to the engine, not to a window, so it would outlast the row that ends muted and
    // upset the counts of the next one.
    void cleanup() { BASS::CBass::SetMute(false); }

    // Engine: streams playing, muted or recording (0 or 1); window: the play
    // button offers to stop, the mute button shows the muted speaker, the
    // Record button offers to stop.
    void aClickDoesWhatTheControlSays_data()
    {
        QTest::addColumn<int>("control");
        QTest::addColumn<int>("stations");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("engine");
        QTest::addColumn<bool>("shown");
        QTest::newRow("Play/Stop stops the station") << int(PlayButton) << 1 << 1 << 0 << false;
        // The engine column is the state after the last click: one station goes from 1 playing to
        // 0 with the first click and back to 1 with the second.
        QTest::newRow("Play/Stop plays it again") << int(PlayButton) << 1 << 2 << 1 << true;
        QTest::newRow("tool bar Stop All stops both") << int(StopAllButton) << 2 << 1 << 0 << false;
        QTest::newRow("File > Stop All stops both") << int(StopAllMenuEntry) << 2 << 1 << 0 << false;
        QTest::newRow("mute mutes") << int(MuteButton) << 1 << 1 << 1 << true;
        QTest::newRow("mute again unmutes") << int(MuteButton) << 1 << 2 << 0 << false;
        QTest::newRow("Record records") << int(RecordButton) << 1 << 1 << 1 << true;
        QTest::newRow("Record again stops") << int(RecordButton) << 1 << 2 << 0 << false;
    }

    void aClickDoesWhatTheControlSays()
    {
        QFETCH(int, control);
        QFETCH(int, stations);
        QFETCH(int, clicks);
        Saffrel window;
        showWindow(window);
        const QList<AppStream*> streams = playStations(window, m_radio, stations);
        QCOMPARE(streams.size(), stations);
        // The returned function holds a reference to the window, so it must not be used after the
        // window is gone.
        const std::function<int()> engineState = engineStateOf(window, Control(control));
        for (int click = 0; click < clicks; ++click) {
            const int before = engineState();
            clickControl(window, Control(control));
            // Each click has to show in the engine before the next is sent; otherwise two quick
            // clicks could cancel out or be taken as a double click.
            QTRY_VERIFY_WITH_TIMEOUT(engineState() != before, 10000);
            // The recording has written sound before it is stopped.
            if (control == RecordButton && engineState())
                QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(streams.first()->GetOutputFilePath()).size() > 0, 20000);
        }

        QFETCH(bool, shown);
        QTEST(engineState(), "engine");
        // The widgets may follow the engine with a delay, so their state is waited for, while the
        // engine's was reached in the loop above.
        QTRY_COMPARE_WITH_TIMEOUT(windowState(window, Control(control)), shown, 10000);
        window.stopStreams(false, false);
    }

    void draggingTheVolumeSliderSetsTheEngineVolume()
    {
        Saffrel window;
        showWindow(window);
        QCOMPARE(playStations(window, m_radio, 1).size(), 1);
        QSlider* slider = window.sldVolume;
        // Read from the engine but compared with the slider below, so the wait relies on both
        // using the same scale and agreeing at the start.
        const int before = BASS::CBass::GetGlobalStreamVolume();
        // QSlider's own initStyleOption is protected, so the option is filled by hand. Range,
        // position and orientation are what the style needs to place the handle; with a wrong
        // rectangle the press would miss it and not start a drag.
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->sliderPosition();
        option.sliderValue = slider->value();
        const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
        const QPoint from = screenPosition(slider, handle.center());

        // The drag ends at three quarters of the width, at the handle's own height: on a slider
        // 200 wide that is x = 150. The start volume must not already lie there, or the value
        // would not change.
        TestSupport::dragOnScreen(from, screenPosition(slider, QPoint(slider->width() * 3 / 4, handle.center().y())));

        QTRY_VERIFY(slider->value() != before);
        QCOMPARE(BASS::CBass::GetGlobalStreamVolume(), slider->value());
        QCOMPARE(slider->toolTip(), QStringLiteral("Volume: %1%").arg(slider->value()));
        window.stopStreams(false, false);
    }

    void minimizingToTheTrayWithoutATrayKeepsTheWindowAndSaysWhy()
    {
        // The test needs a display without a tray; with one, the window would have no reason to
        // refuse.
        QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
        Saffrel window;
        showWindow(window);
        TestSupport::ModalBoxHelper boxes;

        chooseMenuEntry(window, window.menuFile, window.minimizeTrayAction);

        // The menu click is handled by the event loop some time after it is sent, so the box has
        // to be waited for.
        QVERIFY(boxes.waitForBoxes(1, 10000));
        QCOMPARE(boxes.texts(), QStringList{"Tray icon not supported on this operating system"});
        QVERIFY(window.isVisible());
    }

private:
    // The deferred start-up, at its time as for a user, moves the focus to
    // a pane: a button that loses the focus between press and release drops
    // the click, so the clicks wait until it has run (offline, the schedule
    // timer runs last).
    static void showWindow(Saffrel& window)
    {
        WindowTesting::letStartupRun(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.raise();
        window.activateWindow();
        // The timer may not exist yet, hence the null check before isActive. A time-out returns
        // from this helper alone, and the test goes on with the failure recorded.
        QTRY_VERIFY_WITH_TIMEOUT(window.scheduleTimer() && window.scheduleTimer()->isActive(), 20000);
    }

    static std::function<int()> engineStateOf(Saffrel& window, Control control)
    {
        switch (control) {
        case MuteButton:
            return [] { return int(BASS::CBass::IsMuted()); };
        case RecordButton:
            // Without a current stream this gives 0, the same as a stream that is not recording.
            return [&window] { return int(window.currentStream() && window.currentStream()->IsRecording()); };
        default:
            return [&window] { return playingCount(window); };
        }
    }

    static bool windowState(Saffrel& window, Control control)
    {
        switch (control) {
        case MuteButton:
            return showsMuted(window.btVolumeMute);
        case RecordButton:
            return window.btRecord->statusTip() == QLatin1String("Stop recording");
        default:
            return window.btPlay->statusTip() == QLatin1String("Stop playing");
        }
    }

    // The Stop All button is split: its left part is the command, its
    // right part the menu of the playing stations.
    static void clickControl(Saffrel& window, Control control)
    {
        switch (control) {
        case PlayButton:
            clickWidget(window.btPlay);
            break;
        case StopAllButton: {
            // The tool bar makes its own widget for the action, so it has to be asked for it.
            QWidget* button = window.mainToolBar->widgetForAction(window.actionStop_All);
            clickAt(screenPosition(button, QPoint(button->width() / 3, button->height() / 2)));
            break;
        }
        case StopAllMenuEntry:
            chooseMenuEntry(window, window.menuFile, window.actionStop_All);
            break;
        case MuteButton:
            clickWidget(window.btVolumeMute);
            break;
        case RecordButton: {
            QWidget* button = window.btRecord;
            // Clicks in the left third for the same reason as Stop All: on a button 60 by 30 the
            // point is (20, 15), away from the right edge.
            clickAt(screenPosition(button, QPoint(button->width() / 3, button->height() / 2)));
            break;
        }
        }
    }

    static void chooseMenuEntry(Saffrel& window, QMenu* menu, QAction* entry)
    {
        QMenuBar* bar = window.menuBar;
        clickAt(screenPosition(bar, bar->actionGeometry(menu->menuAction()).center()));
        // The entry's place on the screen is known once the menu has popped up, so the second
        // click must wait for it.
        QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), 10000);
        clickAt(screenPosition(menu, menu->actionGeometry(entry).center()));
    }

    std::unique_ptr<PlayingWorld> m_world;
    TestSupport::IcyTestServer m_radio;
    // The folder and the recordings in it are removed when the test object is destroyed.
    QTemporaryDir m_music;
};

VELMORA_TEST_MAIN_X11(TestSaffrelSmoke)
#include "test_saffrel_smoke.moc"
