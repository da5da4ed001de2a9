/*
 * Checks the tray icon's pictures, the entries and states of the tray menu with its submenus, and
 * the pop-up that announces a new track. The tests call the window's slots and update methods
 * directly or emit the menu signals themselves, because no real tray delivers clicks here. Three
 * local radio servers provide streams for the tests that need something playing. Settings,
 * favorites and recent stations are shared by the whole process, so cleanup puts them back after
 * each test, and a test stores its own values before it builds the window that reads them.
 */
#include "player/dialogs/appaction.h"
#include "player/dialogs/popupinfo.h"
#include "player/dialogs/traymenu.h"
#include "player/music/appicons.h"
#include "player/panes/treetabsframe.h"
#include "player/storage/appsettings.h"
#include "player/storage/favoritestations.h"
#include "player/storage/recentstationlist.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"

#include <QDateTime>
#include <QImage>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

using namespace PlayingTesting;
using TestSupport::IcyTestServer;
using TestSupport::ModalBoxHelper;
using TestSupport::PopupMenuHelper;
using WindowTesting::kSeparator;
using WindowTesting::menuEntries;

namespace {

const QString kResources = QStringLiteral(":/Saffrel/Resources/");

// QIcon has no comparison, so icons are compared as 16 by 16 pixel images.
QImage smallImage(const QIcon& icon)
{
    return icon.pixmap(QSize(16, 16)).toImage();
}

QImage resourceImage(const QString& file)
{
    return smallImage(QIcon(kResources + file));
}

// Menu titles carry an ampersand for the keyboard shortcut, while the entry texts they are
// compared with come without it.
QString plain(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// The pop-up is created on demand, so the pointer may be null and has to be tested before the
// visibility.
bool popUpShown(const Saffrel& window)
{
    return window.popupInfo() && window.popupInfo()->isVisible();
}

QStringList checkedTrayEntries(const QMenu* menu)
{
    QStringList checked;
    const QList<QAction*> actions = menu->actions();
    for (const QAction* action : actions) {
        if (action->isChecked())
            checked << action->text();
    }
    return checked;
}

// addDays keeps the time of day, so 1 means yesterday at this hour and 0 means now. The address
// only fills the preset; stations made here are listed but not played.
Preset::PresetPtr recentStation(const QString& name, int daysAgo)
{
    auto preset = Preset::PresetPtr::create(station(name, {QStringLiteral("http://127.0.0.1:9/")}));
    preset->setLastPlayed(QDateTime::currentDateTime().addDays(-daysAgo));
    return preset;
}

} // namespace

// The tray icon, its menu and the new-track pop-up, on the offscreen
// platform, where there is no notification area.
class TestSaffrelTray : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio, "First Radio"));
        QVERIFY(startRadio(m_second, "Second Radio"));
        QVERIFY(startRadio(m_third, "Third Radio"));
    }
    void cleanupTestCase() { m_world.reset(); }
    // Qt Test runs this after each data row, and also when the test has failed, so a test need not
    // undo these values itself.
    void cleanup()
    {
        AppSettings& settings = AppSettings::instance();
        settings.SetTrayIconID(1);
        settings.SetMinimizeToTray(false);
        settings.SetShowNewTrackMessage(true);
        // 2 is the vertical layout, as the rows of the orientation test show.
        settings.SetPopupInfoOrientation(2);
        Saffrel::favoriteStations().stations().clear();
        Saffrel::recentStations().clear();
    }

    void theStoredSetGivesTheTrayItsPictures_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<QString>("normal");
        QTest::addColumn<QString>("recording");
        QTest::addColumn<QStringList>("checked");
        // Sets 1 to 3 tick their own entry. Set 4 has pictures but no entry to tick, and 7 falls
        // back to the pictures of set 1 without ticking "Icon1".
        QTest::newRow("set 1") << 1 << "Application.ico" << "TrayIcon1_Rec.ico" << QStringList{"Icon1"};
        QTest::newRow("set 2") << 2 << "Speaker.ico" << "Speaker_rec.png" << QStringList{"Icon2"};
        QTest::newRow("set 3") << 3 << "Saffrel.ico" << "Saffrel_rec.png" << QStringList{"Icon3"};
        QTest::newRow("set 4 is not offered") << 4 << "TrayIcon1.ico" << "TrayIcon1_Rec.ico" << QStringList();
        QTest::newRow("an unknown set is set 1") << 7 << "Application.ico" << "TrayIcon1_Rec.ico" << QStringList();
    }

    void theStoredSetGivesTheTrayItsPictures()
    {
        QFETCH(int, set);
        QFETCH(QString, normal);
        QFETCH(QString, recording);
        QFETCH(QStringList, checked);
        // Stored before the window is built, because the pictures are chosen during construction.
        AppSettings::instance().SetTrayIconID(set);
        Saffrel window;

        // A wrong resource name gives a null image, and two null images are equal. Without this
        // check the comparisons below could pass on missing files.
        QVERIFY(!resourceImage(normal).isNull());
        QCOMPARE(smallImage(g_iconTray), resourceImage(normal));
        QCOMPARE(smallImage(g_iconTrayRecording), resourceImage(recording));
        QCOMPARE(smallImage(window.trayIcon()->icon()), resourceImage(normal));
        QCOMPARE(menuEntries(window.trayIconMenu), (QStringList{"Icon1", "Icon2", "Icon3"}));
        QCOMPARE(checkedTrayEntries(window.trayIconMenu), checked);
    }

    void choosingAnIconStoresAndShowsIt()
    {
        Saffrel window;
        window.trayIconMenu->actions().at(2)->trigger();

        // The entries count from 0 and the stored sets from 1, so the action at index 2 stores 3.
        QCOMPARE(AppSettings::instance().GetTrayIconID(), 3);
        QCOMPARE(smallImage(window.trayIcon()->icon()), resourceImage(QStringLiteral("Saffrel.ico")));
        QCOMPARE(checkedTrayEntries(window.trayIconMenu), QStringList{"Icon3"});
    }

    void aRebuildLeavesOneIconAndOneMenu()
    {
        Saffrel window;
        // A QPointer turns null when its object is destroyed, which lets the test see that the old
        // menu's actions are really gone. The minimize action is held by a plain pointer because
        // it has to survive.
        const QPointer<QAction> oldStop = window.trayStopAction;
        QAction* minimize = window.minimizeTrayAction;
        ModalBoxHelper boxes;

        window.createTrayIcon();
        window.createTrayIcon();

        // Asked for after start-up, a tray that cannot show is reported.
        const QString noTray = QStringLiteral("Tray icon not supported on this operating system");
        // One message for each of the two calls. Building the window created a tray icon too,
        // before the helper existed, and that is not counted here.
        QCOMPARE(boxes.texts(), (QStringList{noTray, noTray}));
        // Searches the window's children, so an old icon or menu that was replaced but left
        // parented to the window would be found.
        QCOMPARE(window.findChildren<QSystemTrayIcon*>().size(), 1);
        QCOMPARE(window.findChildren<TrayMenu*>().size(), 1);
        QVERIFY(oldStop.isNull());
        // The same action also stands in the File menu, so a rebuild of the tray must reuse it
        // instead of deleting and remaking it.
        QCOMPARE(window.minimizeTrayAction, minimize);
        QCOMPARE(window.trayIcon()->contextMenu(), static_cast<QMenu*>(window.trayMenu()));
    }

    void beforeAnythingPlaysOnlyTheWindowEntriesAreUsable()
    {
        Saffrel window;
        const QString s = kSeparator;
        // Compares the complete menu in order, separators included, so adding or moving an entry
        // means changing this list.
        QCOMPARE(menuEntries(window.trayMenu()),
                 (QStringList{"Restore", "Toggle volume mute", s, "Stop playing", "Start recording",
                              "Bookmark Song", "Next track", s, "Add to Favorites", "Remove from favorites", s,
                              plain(window.quickPresetsMenu()->title()), plain(window.setPresetsMenu()->title()), s,
                              "Favorites", "Recently played", "Choose tray icon", s, "Minimize to tray", s,
                              "Exit"}));
        // The tray needs an action of its own here: it is disabled while nothing plays, whereas
        // the Configure menu's action for the same menu has to stay enabled.
        QVERIFY(window.traySetPresetAction != window.setPresetsMenu()->menuAction());
        // The Configure menu's entry of the same menu sets the selected station.
        QVERIFY(window.setPresetsMenu()->menuAction()->isEnabled());
        QVERIFY(window.menuConfigure->actions().contains(window.setPresetsMenu()->menuAction()));
        // The cast gives the braced list a single element type; the mute action has a class of its
        // own, and the loop could not deduce a type from a mixture.
        for (QAction* action : {static_cast<QAction*>(window.trayMuteAction), window.trayStopAction,
                                window.trayRecordAction, window.trayNextTrackAction, window.trayBookmarkAction,
                                window.trayAddFavoriteAction, window.trayRemoveFavoriteAction,
                                window.traySetPresetAction})
            QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
        for (QAction* action : {window.trayRestoreAction, window.quickPresetsMenu()->menuAction(),
                                window.trayFavoritesMenu->menuAction(),
                                window.trayRecentMenu->menuAction(), window.trayIconMenu->menuAction(),
                                window.minimizeTrayAction, window.trayExitAction})
            QVERIFY2(action->isEnabled(), qPrintable(action->text()));
        QCOMPARE(window.minimizeTrayAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
        QVERIFY(window.menuFile->actions().contains(window.minimizeTrayAction));
    }

    void eachDayMenuShowsEmptyUntilTheRecentMenuOpens()
    {
        Saffrel window;
        QStringList titles;
        for (QMenu* day : qAsConst(window.trayDayMenus)) {
            titles << day->title();
            // Until the recent menu is opened for the first time, each day holds only a
            // placeholder.
            QCOMPARE(menuEntries(day), QStringList{"Empty"});
        }
        QCOMPARE(titles, (QStringList{"&Today", "&Yesterday", "&2 days ago", "&3 days ago", "&4 days ago",
                                      "&5 days ago", "&6 days ago"}));
        // replaceInStrings changes the list in place, so the comparison with the ampersands had to
        // come before this line.
        QCOMPARE(menuEntries(window.trayRecentMenu), titles.replaceInStrings(QStringLiteral("&"), QString()));
    }

    void theRecentMenuSortsStationsIntoTheirDaysOnce()
    {
        RecentStationList& recent = Saffrel::recentStations();
        recent.insert(recentStation(QStringLiteral("Zeta FM"), 0));
        recent.insert(recentStation(QStringLiteral("alpha radio"), 0));
        recent.insert(recentStation(QStringLiteral("Yesterday FM"), 1));
        recent.insert(recentStation(QStringLiteral("Three Days"), 3));
        // Eight days back is beyond the last menu, which stands for six days ago, so this station
        // must not turn up anywhere.
        recent.insert(recentStation(QStringLiteral("Long Ago"), 8));
        Saffrel window;

        window.slot_recentAboutToShow();

        const QList<QMenu*>& days = window.trayDayMenus;
        // The order ignores case. By character code "Z" (90) would come before "a" (97) and put
        // "Zeta FM" first.
        QCOMPARE(menuEntries(days.at(0)), (QStringList{"alpha radio", "Zeta FM"}));
        QCOMPARE(menuEntries(days.at(1)), QStringList{"Yesterday FM"});
        QCOMPARE(menuEntries(days.at(3)), QStringList{"Three Days"});
        for (int day : {2, 4, 5, 6}) {
            // Opening the menu removes the placeholder even where no station takes its place, and
            // the empty day is disabled instead.
            QVERIFY(days.at(day)->isEmpty());
            QVERIFY(!days.at(day)->isEnabled());
        }
        recent.insert(recentStation(QStringLiteral("Later"), 0));
        // The days are filled at the first opening only, so a station added afterwards does not
        // appear in this window's menu.
        window.slot_recentAboutToShow();
        QCOMPARE(menuEntries(days.at(0)), (QStringList{"alpha radio", "Zeta FM"}));
    }

    void aRecentEntryPlaysItsStationWhileTheListHoldsIt()
    {
        const QString url = m_radio.url(QStringLiteral("/")).toString();
        auto preset = Preset::PresetPtr::create(station(QStringLiteral("Recent Radio"), {url}));
        preset->setLastPlayed(QDateTime::currentDateTime());
        Saffrel::recentStations().insert(preset);
        Saffrel window;
        window.slot_recentAboutToShow();
        QAction* entry = window.trayDayMenus.first()->actions().first();

        // The menu entry outlives the list it was made from. Choosing it now finds no station and
        // must not start a connection.
        Saffrel::recentStations().clear();
        window.slot_recentStationMenu(entry);
        QVERIFY(!window.currentStream());
        QVERIFY(!window.streamManager().connectingStream());

        // The same entry works again once its preset is back, which shows that the station is
        // looked up when the entry is chosen.
        Saffrel::recentStations().insert(preset);
        window.slot_recentStationMenu(entry);
        // The stream is still connecting when the slot returns, so it is found as the connecting
        // stream and not yet as the current one.
        AppStream* stream = window.streamManager().connectingStream();
        QVERIFY(stream);
        QVERIFY(waitForPlaying(stream));
        window.slot_stopAll();
    }

    void theFavoritesMenuGroupsStationsByLetter()
    {
        FavoriteStations& favorites = Saffrel::favoriteStations();
        // Leading marks are skipped for the grouping: "-alpha" and "* Alpha Two" both go under A,
        // which gives three letters for four stations.
        for (const char* name : {"beta", "-alpha", "* Alpha Two", "zulu"})
            favorites.addStation(station(QString::fromLatin1(name), {QStringLiteral("http://127.0.0.1:9/")}));
        Saffrel window;
        // Before the first opening the menu's default action is the placeholder; filling the menu
        // has to clear it, as checked below.
        QCOMPARE(window.trayFavoritesMenu->defaultAction(), window.trayEmptyAction);

        window.slot_favsAboutToShow();

        QCOMPARE(menuEntries(window.trayFavoritesMenu), (QStringList{"A", "B", "Z"}));
        QVERIFY(!window.trayFavoritesMenu->defaultAction());
        QMenu* letterA = window.trayFavoritesMenu->actions().first()->menu();
        QCOMPARE(menuEntries(letterA).size(), 2);
        QVERIFY(menuEntries(letterA).contains(QStringLiteral("-alpha")));
        // The action carries the data by which a chosen favorite is looked up, so it must not be
        // empty.
        QCOMPARE(letterA->actions().first()->data().toString().isEmpty(), false);

        favorites.addStation(station(QStringLiteral("quebec"), {QStringLiteral("http://127.0.0.1:9/")}));
        window.slot_favsAboutToShow();
        // Like the day menus, this one is filled once: "quebec" was added later and gets no letter
        // Q.
        QCOMPARE(menuEntries(window.trayFavoritesMenu), (QStringList{"A", "B", "Z"}));
    }

    void aFavoriteNoLongerKeptIsNotFound()
    {
        Saffrel window;
        ModalBoxHelper boxes;
        // An action built by hand takes the place of a menu entry whose station has been removed
        // since the menu was filled.
        QAction gone(QStringLiteral("gone"), nullptr);
        gone.setData(QStringLiteral("no-such-id"));

        window.slot_Favorite(&gone);

        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.texts(), QStringList{"Nothing found"});
        QVERIFY(!window.streamManager().connectingStream());
    }

    void theMenuLetterSkipsLeadingMarks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("letter");
        // An empty text has no letter, and the null character tells that apart from a real one.
        QTest::newRow("empty") << QString() << QChar();
        QTest::newRow("plain") << "jazz" << QChar('J');
        QTest::newRow("marks first") << "-* radio" << QChar('R');
        // With nothing but marks there is no letter to skip to, so the result is a mark itself and
        // not a null character.
        QTest::newRow("only marks") << "-*-" << QChar('-');
        QTest::newRow("digit") << "1.FM" << QChar('1');
    }

    void theMenuLetterSkipsLeadingMarks()
    {
        QFETCH(QString, text);
        QTEST(Saffrel::menuLetter(text), "letter");
    }

    void aPlayingStationGivesTheTrayItsToolTipAndEntries()
    {
        Saffrel window;
        AppStream* stream = play(window, m_radio);
        QVERIFY(stream);
        QVERIFY(window.trayStopAction->isEnabled());
        QVERIFY(window.trayMuteAction->isEnabled());
        QVERIFY(window.trayRecordAction->isEnabled());
        QVERIFY(window.traySetPresetAction->isEnabled());
        QMenu* traySet = window.traySetPresetAction->menu();
        // The tray's copy of the menu borrows its actions from the Configure menu when it is about
        // to show. The signal is emitted by hand since no menu is opened, and aboutToHide follows
        // as it would for a real one.
        emit traySet->aboutToShow();
        QCOMPARE(traySet->actions(), window.setPresetsMenu()->actions());
        emit traySet->aboutToHide();
        QVERIFY(window.trayAddFavoriteAction->isEnabled());
        QVERIFY(!window.trayRemoveFavoriteAction->isEnabled());
        // Writing to the song directly does not announce a change, so the tool tip is refreshed by
        // the call below.
        stream->GetSong().SetArtist(QStringLiteral("A"));
        stream->GetSong().SetTitle(QStringLiteral("B"));

        window.updateTrayToolTip(stream);

        QCOMPARE(window.trayIcon()->toolTip(),
                 QStringLiteral("Velmora\n%1\nA - B").arg(stream->GetStationConst().GetName()));
        window.stopStation(stream, false, false);
        // The entries are disabled only after the event loop has run, so the first check waits and
        // the ones after it can read the state at once.
        QTRY_VERIFY(!window.trayStopAction->isEnabled());
        QVERIFY(!window.trayMuteAction->isEnabled());
        QVERIFY(!window.trayRecordAction->isEnabled());
        QVERIFY(!window.traySetPresetAction->isEnabled());
        // Stopping the last station must not take the Configure menu's entry along with the
        // tray's.
        QVERIFY(window.setPresetsMenu()->menuAction()->isEnabled());
    }

    void aPlayingFavoriteCanOnlyBeRemoved()
    {
        const Preset favorite = station(QStringLiteral("Kept Radio"), {m_radio.url(QStringLiteral("/")).toString()});
        Saffrel::favoriteStations().addStation(favorite);
        Saffrel window;
        AppStream* stream = window.connectStation(favorite);
        QVERIFY(stream && waitForPlaying(stream));

        // Exactly the reverse of a station that is not a favorite, where adding is enabled and
        // removing is not.
        QVERIFY(!window.trayAddFavoriteAction->isEnabled());
        QVERIFY(window.trayRemoveFavoriteAction->isEnabled());
        window.stopStation(stream, false, false);
        QTRY_VERIFY(!window.trayRemoveFavoriteAction->isEnabled());
        // Without a playing station there is nothing to add either, so both entries end up
        // disabled.
        QVERIFY(!window.trayAddFavoriteAction->isEnabled());
    }

    void aRecordingStreamShowsTheRecordingPicture()
    {
        Saffrel window;
        AppStream* stream = play(window, m_radio);
        QVERIFY(stream);
        QCOMPARE(smallImage(window.trayIcon()->icon()), smallImage(g_iconTray));
        QTemporaryDir folder;
        QVERIFY(stream->StartRecordingContinuous(folder.path(), 6));

        // Called by hand after starting and after stopping the recording, so the test depends only
        // on what the update makes of the stream's state.
        window.updateTrayIcon(stream);
        QCOMPARE(smallImage(window.trayIcon()->icon()), smallImage(g_iconTrayRecording));
        // Were both pictures the same, the comparisons in this test would hold whatever the window
        // showed.
        QVERIFY(smallImage(g_iconTrayRecording) != smallImage(g_iconTray));

        stream->StopRecording();
        window.updateTrayIcon(stream);
        QCOMPARE(smallImage(window.trayIcon()->icon()), smallImage(g_iconTray));
        window.slot_stopAll();
    }

    void theMenuHotKeyPutsThePlayingStationsInFront()
    {
        Saffrel window;
        // Built now: panes built ahead would add actions while the menu runs.
        WindowTesting::openPanes(window);
        QList<AppStream*> streams = playThree(window);
        QVERIFY(streams.size() == 3);
        AppStream* current = window.currentStream();
        QVERIFY(current);
        const QStringList before = menuEntries(window.trayMenu());
        // The station entries exist only while the menu is open. Counting the window's actions
        // before and after shows whether any of them were left behind.
        const int actionsBefore = window.findChildren<QAction*>().size();

        PopupMenuHelper menu;
        // The slot returns when the menu closes, so the helper records the entries while the menu
        // is open and the checks read its copy.
        QVERIFY(menu.run([&] { window.slot_popupMenu(); }));

        const QList<PopupMenuHelper::Entry> entries = menu.entries();
        // Guards the indexed reads below, which go up to the separator at index 3.
        QVERIFY(entries.size() > 5);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(entries.at(i).text, streams.at(i)->GetStationName(50));
            // Just one of the three is bold, namely the stream that was current when the menu
            // opened.
            QCOMPARE(entries.at(i).bold, streams.at(i) == current);
        }
        QVERIFY(entries.at(3).separator);
        // texts() leaves out separators: "Restore" is at 3 there but follows the separator, at 4,
        // in the full list.
        QCOMPARE(menu.texts().at(3), QStringLiteral("Restore"));
        // The menu itself must be as it was before, since the next opening puts the stations in
        // front again.
        QCOMPARE(menuEntries(window.trayMenu()), before);
        QCOMPARE(window.findChildren<QAction*>().size(), actionsBefore);
        window.slot_stopAll();
    }

    void choosingAStationOfTheMenuMakesItCurrent()
    {
        Saffrel window;
        QList<AppStream*> streams = playThree(window);
        QVERIFY(streams.size() == 3);
        // Takes a stream that is not current, otherwise choosing it would change nothing and the
        // check would prove nothing.
        AppStream* chosen = streams.first() == window.currentStream() ? streams.at(1) : streams.first();

        PopupMenuHelper menu;
        QVERIFY(menu.run([&] { window.slot_popupMenu(); }, chosen->GetStationName(50)));

        QCOMPARE(window.currentStream(), chosen);
        window.slot_stopAll();
    }

    void aStationStoppedWhileTheMenuIsOpenIsNotMadeCurrent()
    {
        Saffrel window;
        QList<AppStream*> streams = playThree(window);
        QVERIFY(streams.size() == 3);
        AppStream* current = window.currentStream();
        AppStream* chosen = streams.first() == current ? streams.at(1) : streams.first();
        // The name is read while the stream still plays, because by the time the helper looks for
        // the entry the station may already have been stopped.
        const QString name = chosen->GetStationName(50);
        // A zero timer fires when an event loop next runs, and here that is the loop of the open
        // menu. The entry is thus still offered when its station stops.
        QTimer::singleShot(0, &window, [&] { window.stopStation(chosen, false, false); });

        PopupMenuHelper menu;
        QVERIFY(menu.run([&] { window.slot_popupMenu(); }, name));

        // Compares with the chosen stream and not with the old one, because what matters is that a
        // stopped station is never made current.
        QVERIFY(window.currentStream() != chosen);
        window.slot_stopAll();
    }

    void theNewTrackPopUpNamesTheStationAndTheSong()
    {
        Saffrel window;
        const QString url = m_radio.url(QStringLiteral("/")).toString();
        // The name contains an ampersand and angle brackets, so missing escaping would show up in
        // the pop-up's HTML.
        AppStream* stream = window.connectStation(station(QStringLiteral("Rock & <Roll>"), {url}));
        QVERIFY(stream && waitForPlaying(stream));
        QCOMPARE(window.currentStream(), stream);
        // Offered when the stream became current, the window being inactive.
        QVERIFY(popUpShown(window));
        stream->GetSong().SetArtist(QStringLiteral("A"));
        stream->GetSong().SetTitle(QStringLiteral("B <live>"));

        window.showNewTrackPopup(stream, nullptr, false);

        QVERIFY(window.popupInfo());
        QVERIFY(window.popupInfo()->isVisible());
        QCOMPARE(window.popupInfo()->stream(), stream);
        const QString name = stream->GetStationName(0).toHtmlEscaped();
        // Makes sure the special characters are still in the stream's name; if the name had been
        // replaced, the comparison below would no longer test the escaping.
        QVERIFY(name.contains(QLatin1String("&lt;")));
        // The markup around the name is the window's own, while the title "B <live>" has to arrive
        // as text, with both brackets as entities.
        QCOMPARE(window.popupInfo()->text(), QStringLiteral("<b><i>%1</i></b><br>A - B &lt;live&gt;").arg(name));
        window.slot_stopAll();
    }

    void theNewTrackPopUpStaysAwayWhileTheWindowIsActive()
    {
        Saffrel window;
        AppStream* stream = play(window, m_radio);
        QVERIFY(stream);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Connecting the station may already have shown the pop-up. It is hidden so that the next
        // check sees only what the call itself does.
        if (window.popupInfo())
            window.popupInfo()->hide();

        window.showNewTrackPopup(stream, nullptr, false);
        QVERIFY(!popUpShown(window));

        // With the last argument true the pop-up is shown although the window is active.
        window.showNewTrackPopup(stream, nullptr, true);
        QVERIFY(popUpShown(window));
        window.slot_stopAll();
    }

    void theNewTrackMessageOptionSilencesThePopUp()
    {
        Saffrel window;
        AppStream* stream = play(window, m_radio);
        QVERIFY(stream);
        // The slot switches the option over. It starts switched on, so one call turns it off in
        // the window's flag, in the menu entry and in the stored setting.
        window.slot_showNewTrackMessage();
        QVERIFY(!window.newTrackMessageOn);
        QVERIFY(!window.actionShow_New_Track_Message->isChecked());
        QVERIFY(!AppSettings::instance().GetShowNewTrackMessage());
        if (window.popupInfo())
            window.popupInfo()->hide();

        window.showNewTrackPopup(stream, nullptr, false);
        QVERIFY(!popUpShown(window));
        window.slot_stopAll();
    }

    void aClickOnThePopUpMakesItsStationCurrentWhileItPlays()
    {
        Saffrel window;
        QList<AppStream*> streams = playThree(window);
        QVERIFY(streams.size() == 3);
        AppStream* other = streams.first() == window.currentStream() ? streams.at(1) : streams.first();

        // A context click on the pop-up does not select the station; the plain click two lines
        // further down does.
        window.slot_popupActivated(other, QSystemTrayIcon::Context);
        QVERIFY(window.currentStream() != other);
        window.slot_popupActivated(other, QSystemTrayIcon::Trigger);
        QCOMPARE(window.currentStream(), other);

        AppStream* stopped = streams.first() == other ? streams.at(1) : streams.first();
        window.stopStation(stopped, false, false);
        // The stream leaves the list of playing ones only after the event loop has run. Clicking
        // earlier would test a stream that still counts as playing.
        QTRY_VERIFY(!window.streamManager().isPlayingStream(stopped));
        window.slot_popupActivated(stopped, QSystemTrayIcon::DoubleClick);
        QVERIFY(window.currentStream() != stopped);
        window.slot_stopAll();
    }

    void minimizeToTrayDecidesOverTheNewTrackMessageEntry()
    {
        Saffrel window;
        // The entry depends on minimizing to the tray, which is stored as off when the window is
        // built.
        QVERIFY(!window.actionShow_New_Track_Message->isEnabled());
        ModalBoxHelper boxes;

        window.slot_minimizeToSystemTray();
        QVERIFY(AppSettings::instance().GetMinimizeToTray());
        QVERIFY(window.actionMinimize_to_system_tray->isChecked());
        QVERIFY(window.actionShow_New_Track_Message->isEnabled());
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.texts(), QStringList{"Tray icon not supported on this operating system"});
        // The option is on, yet hiding is still refused: the setting alone does not suffice where
        // no tray exists.
        QVERIFY(!window.canHideToTray(true));

        // The second call switches the option off again, and the entry that depends on it is
        // disabled along with it.
        window.slot_minimizeToSystemTray();
        QVERIFY(!AppSettings::instance().GetMinimizeToTray());
        QVERIFY(!window.actionShow_New_Track_Message->isEnabled());
        QVERIFY(!window.trayIcon()->isVisible());
    }

    // Hidden with no tray, the window would be out of reach.
    void minimizeToTrayWithoutATrayKeepsTheWindowAndSaysWhy()
    {
        Saffrel window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ModalBoxHelper boxes;

        window.minimizeTrayAction->trigger();

        // The message has already been shown when trigger() returns, so no wait is needed.
        QCOMPARE(boxes.texts(), QStringList{"Tray icon not supported on this operating system"});
        QVERIFY(window.isVisible());
    }

    void theOrientationOptionSwitchesAndRemakesThePopUp_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("next");
        QTest::newRow("vertical to horizontal") << 2 << 1;
        QTest::newRow("horizontal to vertical") << 1 << 2;
        // Of the three rows only a stored 2 leads to 1; the unknown value 5 ends up as the
        // vertical layout.
        QTest::newRow("an unknown value to vertical") << 5 << 2;
    }

    void theOrientationOptionSwitchesAndRemakesThePopUp()
    {
        QFETCH(int, stored);
        QFETCH(int, next);
        AppSettings::instance().SetPopupInfoOrientation(stored);
        Saffrel window;
        AppStream* stream = play(window, m_radio);
        QVERIFY(stream);
        // Forced, so that a pop-up in the old layout exists and its removal can be seen.
        window.showNewTrackPopup(stream, nullptr, true);
        QVERIFY(window.popupInfo());

        window.slot_showNewTrackMessageHorizontally();

        QCOMPARE(AppSettings::instance().GetPopupInfoOrientation(), next);
        QCOMPARE(window.actionShow_new_track_message_horizontally->isChecked(), next == 1);
        // Switching only drops the old pop-up. The next one shown is built in the new layout, 350
        // wide when horizontal and 150 when vertical.
        QVERIFY(!window.popupInfo());
        window.showNewTrackPopup(stream, nullptr, true);
        QCOMPARE(window.popupInfo()->width(), next == 1 ? 350 : 150);
        window.slot_stopAll();
    }

    void theWheelOverTheTrayMenuChangesTheVolumeByOne()
    {
        Saffrel window;
        window.setVolumeChanged(50, true);
        emit window.trayMenu()->signal_mouseWheelUp(nullptr);
        QCOMPARE(BASS::CBass::GetGlobalStreamVolume(), 51);
        // The mute entry reports the wheel by itself and has to be connected as well. From 50, one
        // step up gives 51 and two steps down give 49.
        emit window.trayMuteAction->signal_mouseWheelDown(nullptr);
        emit window.trayMuteAction->signal_mouseWheelDown(nullptr);
        QCOMPARE(BASS::CBass::GetGlobalStreamVolume(), 49);
    }

private:
    // Returns null when the connection cannot be made or does not start playing, so callers check
    // the result first. The port in the name keeps the stations of the three servers apart.
    AppStream* play(Saffrel& window, const IcyTestServer& server)
    {
        const Preset preset = station(QStringLiteral("Radio %1").arg(server.url(QStringLiteral("/")).port()),
                                      {server.url(QStringLiteral("/")).toString()});
        AppStream* stream = window.connectStation(preset);
        return stream && waitForPlaying(stream) ? stream : nullptr;
    }

    // In the stream manager's order, which the menus follow.
    QList<AppStream*> playThree(Saffrel& window)
    {
        // Without this a newly connected station would not be left playing beside the earlier
        // ones, and three could not be reached.
        AppSettings::instance().SetMultipleStreams(true);
        QList<AppStream*> streams;
        for (const IcyTestServer* server : {&m_radio, &m_second, &m_third}) {
            if (AppStream* stream = play(window, *server))
                streams << stream;
        }
        QList<AppStream*> playing;
        window.streamManager().activeStreams(playing, false);
        // Anything but exactly three playing streams gives an empty list. Callers therefore check
        // the size before they read entries by index.
        return playing.size() == 3 ? playing : QList<AppStream*>();
    }

    std::unique_ptr<PlayingWorld> m_world;
    IcyTestServer m_radio;
    IcyTestServer m_second;
    IcyTestServer m_third;
};

VELMORA_TEST_MAIN(TestSaffrelTray)
#include "test_saffrel_tray.moc"
