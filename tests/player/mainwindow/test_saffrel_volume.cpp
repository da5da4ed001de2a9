/*
 * Checks how volume, mute, equalizer, busy state and level meters of the main window agree with
 * BASS, the settings and the favourites database. Many tests play stations from a local radio
 * server inside a PlayingWorld that lasts for the whole run. Where timing matters they stop the
 * window's displayTimer and call slot_displayTimerUpdate() themselves, so that ticks can be
 * counted. Volume stores travel as posted events, which VolumeSaves counts on their way to the
 * window. Mute, volume and settings outlive a window, so cleanup() or the test itself puts most of
 * them back.
 */
#include "bassqt/baseradioapi.h"
#include "player/dialogs/appaction.h"
#include "player/dialogs/minipanel.h"
#include "player/playback/peakmeter.h"
#include "player/mainwindow/eventsavetodatabase.h"
#include "player/storage/appsettings.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>

#include <memory>

using namespace PlayingTesting;
using WindowTesting::menuEntries;

namespace {

// The favourites database's volume of a station; -1 when it is not there.
int storedVolume(const QString& stationId)
{
    // selectAll() fills the list with Preset objects that belong to the caller, hence the
    // qDeleteAll() below. The volume is copied out as an int before they go.
    QList<Preset*> stations;
    StationFavoritesDatabase::instance().selectAll(stations);
    int volume = -1;
    for (Preset* preset : qAsConst(stations)) {
        if (preset->stationId() == stationId)
            volume = preset->volume();
    }
    qDeleteAll(stations);
    return volume;
}

// Counts the station volume stores posted to the window.
class VolumeSaves : public QObject
{
public:
    // Watches from construction on, so the object has to be created before the changes it is meant
    // to count.
    explicit VolumeSaves(QObject* window) { window->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == EventSaveToDatabase::kType)
            ++count;
        // False lets the event travel on to the window, which still has to do the storing; true
        // would swallow it.
        return false;
    }
};

// Whether the stream's channel has the dynamic amplification effect.
struct BoostPeek : AppStream
{
    // A pointer to a protected member may be formed only through the derived class, but its type
    // belongs to AppStream. It therefore works on a plain stream, without a cast and without a
    // BoostPeek object ever being made.
    static bool isOn(AppStream* stream) { return stream->*(&BoostPeek::m_dampFx) != 0; }
};

} // namespace

// The volume, equalizer, mute and busy displays of the main window, and
// the stream-type icons.
class TestSaffrelVolume : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
    }
    void cleanupTestCase()
    {
        m_world.reset();
    }
    // Runs after failed tests too, so the mute, settings and signed-in user a test changed do not
    // reach the next one. BaseRadioAPI holds its own copy of the user and is cleared separately
    // from the account.
    void cleanup()
    {
        BASS::CBass::SetMute(false);
        AppSettings::instance().SetStationVolume(true);
        AppSettings::instance().SetShowSpectrumBars(true);
        AppSettings::instance().SetEqualizerEnabled(false);
        AppSettings::instance().SetEQPreset(QString());
        AppSettings::instance().setAccount(QString(), QString());
        BASS::BaseRadioAPI::setUser(BASS::BaseRadioAPI::User());
    }

    void aNewWindowTakesTheSavedVolumeAndTheSignedInUser()
    {
        const int saved = AppSettings::instance().GetVolume();
        AppSettings::instance().SetVolume(37);
        AppSettings::instance().setAccount(QStringLiteral("4711"), QStringLiteral("bob"));
        Saffrel window;
        // Put back right after the window has read it and before the first check, because a failed
        // QCOMPARE leaves the function at once.
        AppSettings::instance().SetVolume(saved);
        QCOMPARE(BASS::CBass::GetGlobalStreamVolume(), 37);
        QCOMPARE(window.sldVolume->value(), 37);
        QCOMPARE(window.sldVolume->maximum(), 100);
        QCOMPARE(window.sldVolume->pageStep(), 5);
        QCOMPARE(BASS::BaseRadioAPI::getUser().userId, QStringLiteral("4711"));
        QCOMPARE(BASS::BaseRadioAPI::getUser().userName, QStringLiteral("bob"));
    }

    void aVolumeChangeShowsItsValue_data()
    {
        QTest::addColumn<bool>("stationVolume");
        // Both rows expect the same tip: the Configure slider describes the application volume
        // whether or not stations keep their own.
        QTest::addColumn<QString>("appTip");
        QTest::newRow("stations keep their volume") << true << "Set application volume (35%)";
        QTest::newRow("one application volume") << false << "Set application volume (35%)";
    }

    void aVolumeChangeShowsItsValue()
    {
        QFETCH(bool, stationVolume);
        QFETCH(QString, appTip);
        AppSettings::instance().SetStationVolume(stationVolume);
        Saffrel window;
        QVERIFY(window.appVolumeSlider);
        // A marker text, so the last check proves that setVolumeChanged() wrote the tip and did
        // not just find it there.
        window.appVolumeSlider->setToolTip(QStringLiteral("unchanged"));

        window.setVolumeChanged(35, true);

        QCOMPARE(window.sldVolume->toolTip(), QStringLiteral("Volume: 35%"));
        QCOMPARE(window.sldVolume->sliderPosition(), 35);
        QCOMPARE(window.statusBar->currentMessage(), QStringLiteral("Volume: 35%"));
        QCOMPARE(BASS::CBass::GetGlobalStreamVolume(), 35);
        QVERIFY(window.isVolumeChanged());
        QCOMPARE(window.appVolumeSlider->toolTip(), appTip);
    }

    void aVolumeChangeWhileMutedChangesNothing()
    {
        Saffrel window;
        window.setVolumeChanged(50, true);
        BASS::CBass::SetMute(true);
        // Ignored because of the mute: the slider and its tip stay at the 50 set before it.
        window.setVolumeChanged(20, true);
        QCOMPARE(window.sldVolume->toolTip(), QStringLiteral("Volume: 50%"));
        QCOMPARE(window.sldVolume->sliderPosition(), 50);
    }

    void theEqualizerMenuChecksTheChosenPreset_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QString>("tip");
        // A stored preset does not count while the equalizer is off: Rock is set, yet Off is the
        // checked entry.
        QTest::newRow("off") << false << "Rock" << QStringList{"Off"} << "Click here to set the equalizer";
        QTest::newRow("rock") << true << "Rock" << QStringList{"Rock"} << "Equalizer - Rock";
        // Entries are matched with case: "rock" checks nothing, while the button's tip still
        // repeats the stored name as it is.
        QTest::newRow("other case") << true << "rock" << QStringList() << "Equalizer - rock";
        QTest::newRow("no preset") << true << "" << QStringList() << "";
    }

    void theEqualizerMenuChecksTheChosenPreset()
    {
        QFETCH(bool, enabled);
        QFETCH(QString, preset);
        QFETCH(QStringList, checked);
        QFETCH(QString, tip);
        Saffrel window;
        // Changed after the window was built, so the menu can know of it only through
        // updateEqualizerState().
        AppSettings::instance().SetEqualizerEnabled(enabled);
        AppSettings::instance().SetEQPreset(preset);

        window.updateEqualizerState();

        // Pins the order of the entries as well as their presence, separators included; a new
        // preset has to be added here too.
        QCOMPARE(menuEntries(window.equalizerMenu()),
                 (QStringList{"Off", WindowTesting::kSeparator, "Custom", "Classical", "Fullbass", "Pop", "Rock", "Soft",
                              "Techno", WindowTesting::kSeparator, "Manual..."}));
        QStringList checkedEntries;
        for (const QAction* action : window.equalizerMenu()->actions()) {
            if (action->isChecked())
                checkedEntries << action->text();
        }
        QCOMPARE(checkedEntries, checked);
        QCOMPARE(window.equalizerButton->toolTip(), tip);
    }

    void muteSwapsTheButtonIcon()
    {
        Saffrel window;
        window.updateMuteButton();
        // Copies of one QIcon share their cache key, while an icon loaded anew gets another. The
        // last check therefore needs the window to go back to the same icon, not to one that
        // merely looks alike.
        const qint64 soundOn = window.btVolumeMute->icon().cacheKey();
        window.slot_volumeMute();
        const qint64 muted = window.btVolumeMute->icon().cacheKey();
        QVERIFY(muted != soundOn);
        QVERIFY(BASS::CBass::IsMuted());
        window.slot_volumeMute();
        QCOMPARE(window.btVolumeMute->icon().cacheKey(), soundOn);
    }

    void mutingTwiceShowsTheMutedIcon()
    {
        Saffrel window;
        window.setMute(false);
        const qint64 soundOn = window.btVolumeMute->icon().cacheKey();
        window.setMute(true);
        const qint64 muted = window.btVolumeMute->icon().cacheKey();
        // setMute() sets a state and does not toggle: the second call with true must leave button
        // and menu entry on the muted icon.
        window.setMute(true);
        QVERIFY(muted != soundOn);
        QCOMPARE(window.btVolumeMute->icon().cacheKey(), muted);
        QCOMPARE(window.volumeMuteAction->icon().cacheKey(), muted);
    }

    void theBusyCursorIsNeverStacked()
    {
        Saffrel window;
        window.showBusy(true);
        // Qt keeps override cursors on a stack, and one restore removes one cursor. Two calls with
        // true followed by one with false leave no cursor only if the second call pushed nothing.
        window.showBusy(true);
        QVERIFY(QApplication::overrideCursor());
        window.showBusy(false);
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(window.btCancel->isHidden());
    }

    void aLocalFileOpensBusyWithoutCancel()
    {
        const QString file = TestSupport::MediaFixtures::path(TestSupport::MediaFixtures::Mp3);
        QVERIFY(!file.isEmpty());
        Saffrel window;
        // Creates the stream without playing it yet, which leaves room to connect to its events
        // before playFile() starts it.
        window.openStreamForUrl(file);
        AppStream* stream = window.streamManager().connectingStream();
        QVERIFY(stream);
        bool sawBusy = false;
        bool sawCancel = false;
        connect(stream, &BASS::BassQt::sig_bassEvent, this, [&](BASS::BassQt*, uint code) {
            if (code != BASS::WM_BASS_CONNECTING)
                return;
            // Sampled inside the event, because the busy state is over by the time the file plays.
            // Both values start as false, so if the event never came the sawBusy check would fail.
            sawBusy = QApplication::overrideCursor() != nullptr;
            sawCancel = !window.btCancel->isHidden();
        });
        QVERIFY(window.playFile(file, QStringLiteral("tone")));
        QTRY_VERIFY(window.currentStream() == stream);
        QVERIFY(sawBusy);
        QVERIFY(!sawCancel);
        QVERIFY(!QApplication::overrideCursor());
    }

    void typesWithoutAnIconKeepTheActionsIcon_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("hasIcon");
        QTest::newRow("mp3") << 1 << true;
        QTest::newRow("real player") << 5 << false;
        QTest::newRow("flac") << 6 << false;
        QTest::newRow("website") << 10 << true;
    }

    void typesWithoutAnIconKeepTheActionsIcon()
    {
        QFETCH(int, type);
        QFETCH(bool, hasIcon);
        // A null icon is the answer for types 5 and 6, a real one for types 1 and 10.
        QCOMPARE(!Preset::streamTypeIcon(type).isNull(), hasIcon);
    }

    // Moved by the user, either slider sets what plays, and a mute ends.
    void eachVolumeSliderSetsTheOutputVolume_data()
    {
        QTest::addColumn<bool>("panelSlider");
        QTest::newRow("panel slider") << true;
        QTest::newRow("Configure menu slider") << false;
    }

    void eachVolumeSliderSetsTheOutputVolume()
    {
        QFETCH(bool, panelSlider);
        AppSettings::instance().SetVolume(20);
        Saffrel window;
        // Has to come before the mute, since a volume change is ignored while muted. It also puts
        // the sliders at 20, so the move to 35 is a real change; QSlider emits nothing when the
        // value stays the same.
        window.setVolumeChanged(20, true);
        BASS::CBass::SetMute(true);
        // The cast gives both branches of the conditional the same pointer type.
        QSlider* slider = panelSlider ? static_cast<QSlider*>(window.sldVolume) : window.appVolumeSlider;

        slider->setValue(35);

        QCOMPARE(BASS::CBass::GetGlobalStreamVolume(), 35);
        QVERIFY(!BASS::CBass::IsMuted());
        // Holds for the Configure slider as well: moving it takes the panel slider along.
        QCOMPARE(window.sldVolume->value(), 35);
    }

    void eachMuteControlTogglesTheMute_data()
    {
        QTest::addColumn<bool>("button");
        QTest::newRow("panel button") << true;
        QTest::newRow("Configure menu entry") << false;
    }

    void eachMuteControlTogglesTheMute()
    {
        QFETCH(bool, button);
        Saffrel window;
        const auto toggle = [&] {
            if (button)
                QTest::mouseClick(window.btVolumeMute, Qt::LeftButton);
            else
                window.volumeMuteAction->trigger();
        };
        toggle();
        QVERIFY(BASS::CBass::IsMuted());
        toggle();
        QVERIFY(!BASS::CBass::IsMuted());
    }

    // The next start takes the volume last set, whether stations keep
    // volumes of their own or not.
    void theVolumeSetComesBackAtTheNextStart_data()
    {
        QTest::addColumn<bool>("stationVolume");
        QTest::addColumn<bool>("tick");
        // The volume may reach the settings in two ways: by a tick of the display timer, or when
        // the window closes before a tick has come. The second row covers the closing.
        QTest::newRow("station volumes, after a tick") << true << true;
        QTest::newRow("station volumes, closed at once") << true << false;
        QTest::newRow("one volume, after a tick") << false << true;
    }

    void theVolumeSetComesBackAtTheNextStart()
    {
        QFETCH(bool, stationVolume);
        QFETCH(bool, tick);
        AppSettings::instance().SetStationVolume(stationVolume);
        AppSettings::instance().SetVolume(20);
        {
            // The inner block ends this window before the next one is built, as a real restart
            // would.
            Saffrel window;
            window.sldVolume->setValue(35);
            if (tick) {
                window.slot_displayTimerUpdate();
                QCOMPARE(AppSettings::instance().GetVolume(), 35);
            }
        }
        // Moves the output away from 35, so the new window has to set it again from the settings
        // for the check to pass.
        BASS::CBass::SetVolume(20);
        Saffrel again;
        QCOMPARE(BASS::CBass::GetGlobalStreamVolume(), 35);
        QCOMPARE(again.sldVolume->value(), 35);
    }

    void theLevelMetersMoveWhileAStationPlays_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("shown") << true;
        QTest::newRow("switched off") << false;
    }

    void theLevelMetersMoveWhileAStationPlays()
    {
        QFETCH(bool, shown);
        AppSettings::instance().SetShowSpectrumBars(shown);
        Saffrel window;
        // isVisibleTo() tells whether the meter would show if the window did, so the window itself
        // need not be on screen.
        QCOMPARE(window.lblSpectrum1->isVisibleTo(&window), shown);
        QCOMPARE(window.lblSpectrum2->isVisibleTo(&window), shown);
        AppStream* stream = window.connectStation(station(QStringLiteral("Level Radio"), {radioUrl()}));
        QVERIFY(stream && waitForPlaying(stream));
        if (shown) {
            QTRY_VERIFY(window.lblSpectrum1->level() > 0 && window.lblSpectrum2->level() > 0);
            QVERIFY(window.lblSpectrum1->isActive());
        } else {
            // That something does not happen cannot be polled for, so the meters get 300 ms in
            // which they could wrongly start.
            QTest::qWait(300);
            QVERIFY(!window.lblSpectrum1->isActive());
        }
        window.stopStreams(false, false);
        QTRY_COMPARE(window.lblSpectrum1->level(), 0);
    }

    // The station keeps its own volume in the favourites, stored once for
    // all changes of five ticks; without station volumes only Volume follows.
    void volumeChangesOfFiveTicksAreStoredOnce_data()
    {
        QTest::addColumn<bool>("stationVolume");
        QTest::addColumn<int>("saves");
        QTest::addColumn<int>("stored");
        // The loop below sets 30, 31, 32, 33 and 34. With station volumes that makes one store, of
        // the last value, 34. Without them there is no store and the favourite keeps its 50.
        QTest::newRow("station volumes") << true << 1 << 34;
        QTest::newRow("one volume") << false << 0 << 50;
    }

    void volumeChangesOfFiveTicksAreStoredOnce()
    {
        QFETCH(bool, stationVolume);
        AppSettings& settings = AppSettings::instance();
        settings.SetStationVolume(stationVolume);
        Preset favourite = station(QTest::currentDataTag(), {radioUrl()});
        // Lies outside the 30 to 34 set later, so an untouched favourite can be told from a stored
        // one.
        favourite.setVolume(50);
        StationFavoritesDatabase::instance().saveStation(&favourite, 0);
        Saffrel window;
        AppStream* stream = window.connectStation(favourite, asGiven());
        QVERIFY(stream && waitForPlaying(stream));
        // From here on the test's own calls are the only ticks; a timer firing in between would
        // shift the count of five.
        window.displayTimer->stop();
        VolumeSaves saves(&window);

        for (int tick = 0; tick < 5; ++tick) {
            window.setVolumeChanged(30 + tick, true);
            window.slot_displayTimerUpdate();
        }
        // The store is a posted event, so neither the counter nor the database has seen it until
        // events are processed.
        QCoreApplication::processEvents();

        QTEST(saves.count, "saves");
        QTEST(storedVolume(favourite.stationId()), "stored");
        // The application volume follows the last change in both rows, whether or not the station
        // stored it.
        QCOMPARE(settings.GetVolume(), 34);
        window.stopStreams(false, false);
    }

    // Every fifth tick with a current stream, and only then, copies the
    // information line into the mini player.
    void theFifthTickShowsTheInformationLineInTheMiniPlayer()
    {
        Saffrel window;
        AppStream* stream = window.connectStation(station(QStringLiteral("Mini Radio"), {radioUrl()}));
        QVERIFY(stream && waitForPlaying(stream));
        window.displayTimer->stop();
        window.slot_miniPanel();
        QLabel* shown = window.miniPanel()->lblInfo;
        window.lblInfo->setText(QStringLiteral("Now on Mini Radio"));
        shown->clear();
        // The tick counter may stand anywhere in its cycle, so this runs until the line appears,
        // at most five ticks. Afterwards the cycle is known to start afresh.
        for (int tick = 0; tick < 5 && shown->text().isEmpty(); ++tick)
            window.slot_displayTimerUpdate();
        QCOMPARE(shown->text(), window.lblInfo->text());

        shown->clear();
        // Four ticks after a copy must bring nothing; the fifth, below, brings the next copy.
        for (int tick = 0; tick < 4; ++tick)
            window.slot_displayTimerUpdate();
        QVERIFY(shown->text().isEmpty());
        window.slot_displayTimerUpdate();
        QCOMPARE(shown->text(), window.lblInfo->text());
        window.stopStreams(false, false);
    }

    void volumeDownAtZeroChangesNothing()
    {
        Saffrel window;
        window.setVolumeChanged(0, true);
        // Removes the message left by the call above, so a later one could come only from
        // slot_decVolume().
        window.statusBar->clearMessage();

        window.slot_decVolume();

        QCOMPARE(BASS::CBass::GetGlobalStreamVolume(), 0);
        QCOMPARE(window.sldVolume->value(), 0);
        QVERIFY(window.statusBar->currentMessage().isEmpty());
    }

    void normalizeSwitchesTheBoostOfEveryPlayingStream()
    {
        AppSettings& settings = AppSettings::instance();
        // Kept for the end of the test, because cleanup() does not restore this setting.
        const bool multiple = settings.GetMultipleStreams();
        settings.SetMultipleStreams(true);
        // Set before the window is built, so the menu entry starts checked and the streams start
        // with the boost.
        settings.SetAutoVolume(true);
        Saffrel window;
        QVERIFY(window.normalizeVolumeAction->isChecked());
        const QList<AppStream*> streams = playStations(window, m_radio, 2);
        QCOMPARE(streams.size(), 2);
        QTRY_VERIFY(BoostPeek::isOn(streams.at(0)) && BoostPeek::isOn(streams.at(1)));

        // The entry starts checked, so the first trigger switches the boost off and the second
        // switches it on again. Both streams have to follow, not just the current one.
        for (const bool on : {false, true}) {
            window.normalizeVolumeAction->trigger();
            QCOMPARE(settings.GetAutoVolume(), on);
            QCOMPARE(window.normalizeVolumeAction->isChecked(), on);
            for (AppStream* stream : streams)
                QCOMPARE(BoostPeek::isOn(stream), on);
        }
        window.stopStreams(false, false);
        settings.SetMultipleStreams(multiple);
    }

    // Two stations: the sliders and the status line show the current one,
    // not the station playing behind it.
    void withTwoStationsTheWindowShowsTheCurrentOne()
    {
        AppSettings& settings = AppSettings::instance();
        const bool multiple = settings.GetMultipleStreams();
        settings.SetMultipleStreams(true);
        Saffrel window;
        const QList<AppStream*> streams = playStations(window, m_radio, 2);
        QCOMPARE(streams.size(), 2);
        AppStream* first = streams.at(0);
        AppStream* second = streams.at(1);
        // A volume change belongs to the stream that is current at that moment: 30 goes to the
        // first and 70 to the second. Returning to the first has to bring both sliders back to 30.
        window.setCurrentStream(first, true);
        window.setVolumeChanged(30, true);
        window.setCurrentStream(second, true);
        window.setVolumeChanged(70, true);
        window.setCurrentStream(first, true);
        QCOMPARE(window.sldVolume->value(), 30);
        QCOMPARE(window.appVolumeSlider->value(), 30);

        // Works off what the switches above left in the event queue before the titles are sent.
        QCoreApplication::processEvents();
        // Writes the song into the stream and then calls the window's event slot directly, so no
        // real metadata from the server is needed.
        const auto titled = [&window](AppStream* stream, const QString& title) {
            stream->GetSong().SetArtist(QStringLiteral("Singer"));
            stream->GetSong().SetTitle(title);
            window.slot_bassEvent(stream, BASS::WM_BASS_METADATA, 0);
        };
        titled(first, QStringLiteral("Heard"));
        // Sent last on purpose: a status line that took titles from whichever stream spoke last
        // would now read "Singer - Behind".
        titled(second, QStringLiteral("Behind"));
        QCOMPARE(window.statusBar->currentMessage(), QStringLiteral("Singer - Heard"));
        window.stopStreams(false, false);
        settings.SetMultipleStreams(multiple);
    }

    void nothingPlayingCannotBeAddedToTheFavourites()
    {
        Saffrel window;
        // Enabled by hand first, so the check shows that updateFavoriteActions() switched it off
        // for a null stream.
        window.actionAdd_Favorite->setEnabled(true);
        window.updateFavoriteActions(nullptr);
        QVERIFY(!window.actionAdd_Favorite->isEnabled());
    }

private:
    QString radioUrl() const { return m_radio.url(QStringLiteral("/")).toString(); }

    // Held by pointer so that initTestCase() can create the world and cleanupTestCase() can end it
    // before the radio server below is destroyed.
    std::unique_ptr<PlayingWorld> m_world;
    TestSupport::IcyTestServer m_radio;
};

// The moc include that follows is needed because classes with Q_OBJECT are declared in this source
// file and not in a header.
VELMORA_TEST_MAIN(TestSaffrelVolume)
#include "test_saffrel_volume.moc"
