/*
 * Starts stations the way a user does, by mouse on a tool bar button, by a triggered action or
 * from the preset menus, and checks which station the window's current stream belongs to. Two
 * loopback radios serve the class: one gives every plain station the same address, so stations are
 * told apart by id, and the other plays two short songs with titles. The quick presets and tool
 * bar presets are static and outlive a window, so init empties them before each test. The restart
 * test clears the in-memory state between two windows to prove that the slots come back from the
 * file.
 */
#include "bassqt/baseradioapi.h"
#include "player/dialogs/apptoolbarbutton.h"
#include "player/storage/appsettings.h"
#include "player/storage/presets.h"
#include "tests/bassqt/icystation.h"
#include "tests/player/dialogs/inputevents.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/icytestserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"
#include "tests/support/waitfor.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QToolBar>
#include <QWidgetAction>

#include <memory>

using namespace PlayingTesting;
using TestSupport::IcyTestServer;
using TestSupport::MediaFixtures;

namespace {

const int kSlots = 26;
// Sets both the length of the served songs and the waits for a title change, so the two stay in
// step when it is changed.
const int kSongSeconds = 4;

// Null when the action is no widget action or its widget is of another class. A station added as a
// plain action would end there.
AppToolBarButton* buttonOf(QAction* action)
{
    auto* widgetAction = qobject_cast<QWidgetAction*>(action);
    return widgetAction ? qobject_cast<AppToolBarButton*>(widgetAction->defaultWidget()) : nullptr;
}

QStringList menuTexts(const QMenu* menu)
{
    QStringList texts;
    const QList<QAction*> actions = menu->actions();
    for (const QAction* action : actions)
        texts << action->text();
    return texts;
}

// Returns the first entry whose text matches exactly, or null. Callers check for null before
// triggering.
QAction* entryNamed(const QMenu* menu, const QString& text)
{
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// What a window of a new process starts with: the account is known from
// the settings alone.
void restartProcessState()
{
    BASS::BaseRadioAPI::setUser(BASS::BaseRadioAPI::User());
    // Clears the list in memory without saving it, so the file keeps the slots for the next window
    // to load.
    Saffrel::presets().clear();
}

// Leaves out empty slots, so the result shows the order of the stations but not the gaps between
// them.
QStringList stationNames(const Presets::PresetList& list)
{
    QStringList names;
    for (const Preset::PresetPtr& preset : list) {
        if (!preset->isEmpty(true))
            names << preset->stationName();
    }
    return names;
}

// The stream of the station, once it connects; null when none does.
AppStream* streamOf(Saffrel& window, const QString& stationId, int timeoutMs = 3000)
{
    AppStream* found = nullptr;
    const bool arrived = TestSupport::waitFor(
        [&] {
            // The current stream can be null or still belong to another station, so only a
            // matching id counts.
            AppStream* stream = window.currentStream();
            if (stream && stream->GetStationID() == stationId)
                found = stream;
            return found != nullptr;
        },
        timeoutMs);
    return arrived ? found : nullptr;
}

} // namespace

// Station buttons and quick presets play their stations against a
// loopback radio.
class TestSaffrelPresetPlaying : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
        // Two songs of four seconds give one title change soon after the start, which the title
        // test waits for.
        const SongStation songs = songStation(MediaFixtures::Mp3, {kSongSeconds, kSongSeconds});
        IcyTestServer::Options options;
        options.titles = songs.titles;
        options.burstBytes = 16000;
        QVERIFY(m_songs.start(songs.audio, options));
    }
    void cleanupTestCase() { m_world.reset(); }
    void init()
    {
        Saffrel::toolbarPresets().clear();
        // Saved as well as cleared, so that the buttons of an earlier test are not left in the
        // file for the next window.
        Saffrel::toolbarPresets().save();
        Saffrel::presets().createEmpty(kSlots);
        AppSettings::instance().SetQuickPresetsAsMostPopular(false);
    }

    // A shaking click still plays; a button dragged a little plays nothing.
    void aClickOnAStationButtonPlaysIt_data()
    {
        // The limit lies between one move and two: press, move, release still plays, while a
        // second move makes it a drag.
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("moves");
        QTest::addColumn<bool>("plays");
        QTest::newRow("click") << int(Qt::LeftButton) << 0 << true;
        QTest::newRow("one move") << int(Qt::LeftButton) << 1 << true;
        QTest::newRow("two moves") << int(Qt::LeftButton) << 2 << false;
        QTest::newRow("right click") << int(Qt::RightButton) << 0 << false;
    }

    void aClickOnAStationButtonPlaysIt()
    {
        QFETCH(int, button);
        QFETCH(int, moves);
        QFETCH(bool, plays);
        Saffrel window;
        setMainWindow(&window);
        TestSupport::ModalBoxHelper boxes;
        // The row's name is part of the station's name, which keeps the stations of the rows
        // apart.
        Preset preset = station(QStringLiteral("Button Radio %1").arg(QTest::currentDataTag()), {radioUrl()});
        QVERIFY(window.addStationToToolBar(window.mainToolBar, &preset, true));
        QAction* action = window.mainToolBar->actions().last();
        AppToolBarButton* stationButton = buttonOf(action);
        QVERIFY(stationButton);
        const auto mouseButton = Qt::MouseButton(button);
        // A right press opens the station's menu: closed unchosen.
        TestSupport::PopupMenuHelper menus;
        // A context menu would hold up the event that opens it, so the events are sent inside the
        // helper, which deals with the menu.
        menus.run([&] {
            InputEvents::mouseAtCentre(stationButton, QEvent::MouseButtonPress, mouseButton);
            for (int i = 0; i < moves; ++i)
                InputEvents::mouseAtCentre(stationButton, QEvent::MouseMove, Qt::NoButton);
            InputEvents::mouseAtCentre(stationButton, QEvent::MouseButtonRelease, mouseButton);
        });
        // A stream that should come gets five seconds. One that should not is watched for half a
        // second, and that row always uses up its wait.
        QCOMPARE(streamOf(window, preset.stationId(), plays ? 5000 : 500) != nullptr, plays);
        // The global pointer is cleared while the window still exists, as the window is destroyed
        // on return.
        setMainWindow(nullptr);
    }

    void aTriggeredStationActionPlaysItsStation()
    {
        Saffrel window;
        TestSupport::ModalBoxHelper boxes;
        Preset preset = station(QStringLiteral("Action Radio"), {radioUrl()});
        QVERIFY(window.addStationToToolBar(window.mainToolBar, &preset, false));
        // Emits the tool bar's signal directly, so the path from action to station is tested
        // without a mouse event.
        emit window.mainToolBar->actionTriggered(window.mainToolBar->actions().last());
        QVERIFY(streamOf(window, preset.stationId(), 5000));
    }

    void aQuickPresetEntryPlaysItsStation()
    {
        Saffrel window;
        Preset preset = station(QStringLiteral("Preset Radio"), {radioUrl()});
        // setAt returns the index it used, so 0 confirms that slot 0 was taken. The menu is
        // created afterwards so that it includes the station.
        QCOMPARE(Saffrel::presets().setAt(0, preset), 0);
        window.createQuickPresetsMenu();
        QAction* entry = entryNamed(window.quickPresetsMenu(), "Preset Radio");
        QVERIFY(entry);
        entry->trigger();
        QVERIFY(streamOf(window, preset.stationId(), 5000));
    }

    // The song line and the window title follow the station's titles, the
    // second one at the latest one title change after the stream began.
    void aQuickPresetShowsItsSongTitles()
    {
        Saffrel window;
        Preset preset = station(QStringLiteral("Title Radio"), {m_songs.url(QStringLiteral("/")).toString()});
        QCOMPARE(Saffrel::presets().setAt(0, preset), 0);
        window.createQuickPresetsMenu();
        QAction* entry = entryNamed(window.quickPresetsMenu(), "Title Radio");
        QVERIFY(entry);

        entry->trigger();

        AppStream* stream = streamOf(window, preset.stationId(), 5000);
        QVERIFY(stream && waitForPlaying(stream));
        // A stream can play before its first title arrives. Taking an empty title as the first
        // would make its arrival look like a change of song.
        QTRY_VERIFY_WITH_TIMEOUT(!stream->GetSong().GetTitle().isEmpty(), 10000);
        const QString first = stream->GetSong().GetArtistTitle();
        // Three song lengths, 12 seconds, leave room for a change even when the first title was
        // read early in its song.
        QTRY_VERIFY_WITH_TIMEOUT(stream->GetSong().GetArtistTitle() != first, 3 * kSongSeconds * 1000);
        const QString second = stream->GetSong().GetArtistTitle();
        QTRY_COMPARE_WITH_TIMEOUT(window.lblTrack->text(), second, kSongSeconds * 1000);
        // Only the end of the window title is compared, so whatever stands before the separator
        // may vary.
        QVERIFY2(window.windowTitle().endsWith(QStringLiteral(" - ") + second), qPrintable(window.windowTitle()));
        window.stopStreams(false, false);
    }

    // The playing station goes into the first free slot after a Yes, its
    // entry in the sorted menu; a second time it is refused.
    void thePresetButtonAddsThePlayingStation()
    {
        // Sorting is what makes the order check below meaningful: Taken is in slot 0, yet Playing
        // Radio must stand before it in the menu.
        AppSettings::instance().SetSortQuickPresetMenu(true);
        Saffrel window;
        Preset preset = station(QStringLiteral("Playing Radio"), {radioUrl()});
        AppStream* stream = window.connectStation(preset, asGiven());
        QVERIFY(stream);
        QVERIFY(waitForPlaying(stream));
        // Fills slot 0, so the first free slot is 1 and a station wrongly put at 0 would be
        // noticed.
        QCOMPARE(Saffrel::presets().setAt(0, station(QStringLiteral("Taken"), {radioUrl()})), 0);
        const int free = Saffrel::presets().firstFreeIndex();
        QVERIFY(free > 0);
        TestSupport::ModalBoxHelper boxes;
        boxes.answer(QMessageBox::Yes);
        window.presetMenuAction()->trigger();
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.texts().first(), QString("This will add <b>Playing Radio</b> to your presets. Continue?"));
        QCOMPARE(Saffrel::presets().presetAt(free)->stationId(), preset.stationId());
        // The record has to carry its own position too, since the list can be read by position.
        QCOMPARE(Saffrel::presets().presetAt(free)->index(), free);
        QVERIFY(window.isInQuickPresets(preset));
        QVERIFY(entryNamed(window.quickPresetsMenu(), "Playing Radio"));
        const QStringList entries = menuTexts(window.quickPresetsMenu());
        // Taken was put into the list without touching the menu, so finding it here shows that
        // adding a station builds the menu from the whole list.
        QVERIFY(entries.contains("Taken"));
        QVERIFY(entries.indexOf("Playing Radio") < entries.indexOf("Taken"));

        // The same station still plays, so this time a refusal is expected as the second box.
        window.presetMenuAction()->trigger();
        QVERIFY(boxes.waitForBoxes(2));
        QCOMPARE(boxes.texts().last(),
                 QString("Playing Radio<br><br>The station already exists in your quick presets."));
    }

    // The slots set before a restart are in both menus after it, and the
    // next slot set keeps them in the file.
    void quickPresetsComeBackAfterARestart()
    {
        AppSettings::instance().setAccount(QStringLiteral("4711"), QStringLiteral("bob"));
        // The guard also runs when a check fails and returns early, so the account can't leak into
        // another test.
        const auto signOut = qScopeGuard([] {
            AppSettings::instance().setAccount(QString(), QString());
            BASS::BaseRadioAPI::setUser(BASS::BaseRadioAPI::User());
        });
        restartProcessState();
        {
            // The inner scope destroys the first window before the state is cleared, as the end of
            // a process would.
            Saffrel window;
            QVERIFY(setSlot(window, 0, QStringLiteral("Alpha Radio")));
            QVERIFY(setSlot(window, 1, QStringLiteral("Bravo Radio")));
            QCOMPARE(WindowTesting::menuEntries(window.quickPresetsMenu()), (QStringList{"Alpha Radio", "Bravo Radio"}));
        }
        restartProcessState();
        Saffrel window;
        QCOMPARE(WindowTesting::menuEntries(window.quickPresetsMenu()), (QStringList{"Alpha Radio", "Bravo Radio"}));
        // Only the first three entries are compared. The third slot is still unset and shows its
        // letter, C for position 2.
        QCOMPARE(WindowTesting::menuEntries(window.setPresetsMenu()).mid(0, 3),
                 (QStringList{"Alpha Radio", "Bravo Radio", "C Preset"}));
        QVERIFY(setSlot(window, 2, QStringLiteral("Charlie Radio")));
        Presets file;
        // Reads through a separate object with caching off, so the names come from the file and
        // not from records already in memory.
        file.setNoCache(true);
        file.loadFrom(Saffrel::presets().filePath(), true);
        Presets::PresetList stored;
        file.listByPosition(stored);
        QCOMPARE(stationNames(stored), (QStringList{"Alpha Radio", "Bravo Radio", "Charlie Radio"}));
    }

private:
    // Plays the station and sets it into the slot through the "Set quick
    // preset" menu; false when it did not play.
    bool setSlot(Saffrel& window, int position, const QString& name)
    {
        // The menu stores the station that is playing, so it has to play first. The stream is
        // stopped afterwards so that the next slot starts from silence.
        AppStream* stream = window.connectStation(station(name, {radioUrl()}), asGiven());
        if (!stream || !waitForPlaying(stream))
            return false;
        // The entries stand in slot order, so the position serves as the menu index as well.
        window.setPresetsMenu()->actions().at(position)->trigger();
        window.stopStreams(false, false);
        return true;
    }

    QString radioUrl() const { return m_radio.url(QStringLiteral("/")).toString(); }

    std::unique_ptr<PlayingWorld> m_world;
    TestSupport::IcyTestServer m_radio;
    TestSupport::IcyTestServer m_songs;
};

VELMORA_TEST_MAIN(TestSaffrelPresetPlaying)
#include "test_saffrel_presetplaying.moc"
