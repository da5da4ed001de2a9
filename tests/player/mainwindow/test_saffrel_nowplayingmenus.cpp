/*
 * Opens the now-playing, tray, station and favourites menus of a Saffrel window and checks which
 * entries they hold, in what order, and what choosing one does. Streams come in two kinds: play()
 * connects to a local radio server and waits for sound, while lastFMStation() only fills the song
 * slots of a stream that never connects. An open menu blocks the code that opened it, so a helper
 * or a timer has to be ready beforehand to read and close it. A chosen Last.fm song reaches the
 * window as an event, which SongEvents intercepts.
 */
#include "player/dialogs/appaction.h"
#include "player/mainwindow/eventlastfmtrack.h"
#include "player/storage/appsettings.h"
#include "player/storage/favoritestations.h"
#include "tests/player/mainwindow/playingtesting.h"
#include "tests/support/popupmenuhelper.h"
#include "tests/support/testmain.h"

#include <QApplication>
#include <QTimer>

#include <memory>

using namespace PlayingTesting;
using TestSupport::IcyTestServer;
using TestSupport::PopupMenuHelper;

namespace {

const QPoint kAt(40, 40);

// A Last.fm station whose playlist announced the songs, none played yet.
AppStream* lastFMStation(Saffrel& window, const QStringList& songs)
{
    const QString url = QStringLiteral("lastfm://artist/Test Artist");
    AppStream* stream = window.streamManager().createStream(url);
    *stream = station(QStringLiteral("Last.fm Test"), {url});
    for (int i = 0; i < songs.size(); ++i) {
        BASS::Song* slot = stream->lastFM().slot(i);
        // Everything before the first " - " is the artist and all the rest the title, so "A - B -
        // C" would give "A" and "B - C".
        slot->SetArtist(songs.at(i).section(QStringLiteral(" - "), 0, 0));
        slot->SetTitle(songs.at(i).section(QStringLiteral(" - "), 1));
    }
    // Done once the slots are filled. The tests never hand the stream to the menu, which finds it
    // as the current one.
    window.streamManager().setCurrentStream(stream);
    return stream;
}

// The song events the window is sent, taken before it acts on them.
class SongEvents : public QObject
{
public:
    // Installed from outside, so the window needs no change. Qt drops the filter when this object
    // is destroyed.
    explicit SongEvents(QObject* window) { window->installEventFilter(this); }
    QList<QPair<AppStream*, BASS::Song*>> songs;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != EventLastFMTrack::kType)
            return QObject::eventFilter(watched, event);
        auto* songEvent = static_cast<EventLastFMTrack*>(event);
        songs.append({songEvent->stream(), songEvent->song()});
        // Swallows the event: the window never acts on it, and so no song is requested from a
        // service.
        return true;
    }
};

// The raw texts (with "&") of the popup menu that opens next, after which
// the key is pressed in it.
QStringList pressInNextMenu(int key, const std::function<void()>& open)
{
    QStringList texts;
    // Started before open(), which blocks while the menu is up; the timer then fires inside the
    // menu's own event loop. The lambda writes to a local by reference, so open() must not return
    // before the menu has been dealt with.
    QTimer::singleShot(200, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Without a menu the list stays empty, which the caller's check on its size reports.
        if (!menu)
            return;
        for (const QAction* action : menu->actions())
            texts << action->text();
        // Pressed only after the texts are taken, because the key chooses the entry with that
        // mnemonic and closes the menu.
        QTest::keyClick(menu, Qt::Key(key));
    });
    open();
    return texts;
}

} // namespace

// The menus of the now-playing area and the keyboard's station menus.
class TestSaffrelNowPlayingMenus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_world.reset(new PlayingWorld);
        QVERIFY(m_world->open());
        QVERIFY(startRadio(m_radio));
        // The songs' covers would be looked up at the real service.
        AppSettings::instance().SetDownloadCoverArt(false);
    }
    void cleanupTestCase() { m_world.reset(); }

    void aLastFMStationListsFiveOfItsSongsWithTheirAmpersands()
    {
        Saffrel window;
        QStringList songs;
        // Eight songs are held by the station, three more than the menu may list.
        for (int i = 1; i <= 8; ++i)
            songs << QStringLiteral("Artist %1 - Rock & Roll %1").arg(i);
        lastFMStation(window, songs);
        PopupMenuHelper menu;
        QVERIFY(menu.run([&] { window.showNowPlayingMenu(nullptr, kAt); }));
        QStringList names;
        for (const QAction* action : qAsConst(window.recentTrackActions))
            names << action->objectName();
        QCOMPARE(names, (QStringList {"LastFM_Track1", "LastFM_Track2", "LastFM_Track3", "LastFM_Track4",
                                      "LastFM_Track5"}));
        // In a menu text a single "&" marks a shortcut key, so the action has to double it for one
        // to be displayed.
        QVERIFY(window.recentTrackActions.at(0)->text().contains(QStringLiteral("Rock && Roll 1")));
        const QStringList texts = menu.texts();
        // The helper's texts come without ampersands, which leaves two spaces between "Rock" and
        // "Roll".
        QCOMPARE(texts.mid(0, 6), (QStringList {"Artist 1 - Rock  Roll 1", "Artist 2 - Rock  Roll 2",
                                                "Artist 3 - Rock  Roll 3", "Artist 4 - Rock  Roll 4",
                                                "Artist 5 - Rock  Roll 5", "Add to playlist"}));
        QVERIFY(texts.contains(QStringLiteral("YouTube")));
        // Five songs take the positions 0 to 4 and "Add to playlist" takes 5, so this entry
        // follows at 6.
        QCOMPARE(texts.indexOf(QStringLiteral("Last.fm track")), 6);
    }

    void aChosenSongIsOneTheStationStillHolds()
    {
        Saffrel window;
        AppStream* stream = lastFMStation(window, {QStringLiteral("A - One")});
        QAction* song = window.recentTrackActions.first();
        PopupMenuHelper menu;
        // Run first, so that the action has been set up for this stream before its number is
        // replaced.
        QVERIFY(menu.run([&] { window.showNowPlayingMenu(nullptr, kAt); }));
        // A stale number never reaches the station.
        song->setData(quint64(27));
        window.slot_LastFMMenu(song);
        QVERIFY(stream->lastFM().currentSong() == nullptr);
    }

    // The song is asked for once the menu has closed; a number that names
    // no song (26 or less) asks for nothing.
    void aChosenSongIsAskedForAfterTheMenuClosed_data()
    {
        QTest::addColumn<bool>("reserved");
        QTest::newRow("a song of the station") << false;
        QTest::newRow("reserved number") << true;
    }

    void aChosenSongIsAskedForAfterTheMenuClosed()
    {
        QFETCH(bool, reserved);
        Saffrel window;
        AppStream* stream = lastFMStation(window, {QStringLiteral("A - One"), QStringLiteral("B - Two")});
        PopupMenuHelper menu;
        QVERIFY(menu.run([&] { window.showNowPlayingMenu(nullptr, kAt); }));
        QAction* song = window.recentTrackActions.at(1);
        if (reserved)
            song->setData(quint64(26));
        // Listens only from here on, so events from opening the menu are not counted.
        SongEvents events(&window);
        window.slot_LastFMMenu(song);
        // Still empty directly after the slot: the request is put off, not sent from within the
        // call.
        QVERIFY(events.songs.isEmpty());
        if (reserved) {
            // The absence of an event cannot be waited for, so a fixed time is allowed in which a
            // wrong one would show up.
            QTest::qWait(400);
            QVERIFY(events.songs.isEmpty());
            return;
        }
        QTRY_COMPARE(events.songs.size(), 1);
        QVERIFY(events.songs.first().first == stream);
        // The second action has to lead to the second slot, which shows that menu order and slot
        // order agree.
        QVERIFY(events.songs.first().second == stream->lastFM().slot(1));
    }

    void theStationMenuOfAStreamWithoutSongStartsWithAddToPlaylist()
    {
        Saffrel window;
        const QList<AppStream*> streams = play(window, 1);
        QCOMPARE(streams.size(), 1);
        PopupMenuHelper menu;
        QVERIFY(menu.run([&] { window.showNowPlayingMenu(nullptr, kAt); }));
        // value(0) gives an empty string for an empty list, so a missing menu fails the comparison
        // instead of crashing the test.
        QCOMPARE(menu.texts().value(0), QStringLiteral("Add to playlist"));
        streams.first()->stopStream(false);
    }

    // Its mute entry follows whether the current stream has sound.
    void aRightClickOnTheTrackLineRunsTheTrayMenuInPlace()
    {
        Saffrel window;
        const QList<AppStream*> streams = play(window, 1);
        QCOMPARE(streams.size(), 1);
        // Switched off beforehand, so that finding it enabled later proves the menu updated it on
        // opening.
        window.trayMuteAction->setEnabled(false);
        PopupMenuHelper menu;
        QVERIFY(menu.run([&] { emit window.lblTrack->signal_mouseButtonRight(window.lblTrack, kAt); }));
        QVERIFY(menu.texts().contains(QStringLiteral("Exit")));
        QVERIFY(window.trayMuteAction->isEnabled());
        streams.first()->stopStream(false);
    }

    void theArtistStationNeedsALastFMLogin_data()
    {
        QTest::addColumn<bool>("login");
        QTest::newRow("signed in") << true;
        QTest::newRow("not signed in") << false;
    }
    void theArtistStationNeedsALastFMLogin()
    {
        QFETCH(bool, login);
        Saffrel window;
        const QList<AppStream*> streams = play(window, 1);
        QCOMPARE(streams.size(), 1);
        streams.first()->setArtistTitle(QStringLiteral("Nina"), QStringLiteral("Sinnerman"));
        // The title reaches the label by way of the event loop; the menu is opened only once it is
        // there.
        QTRY_VERIFY(!window.lblTrack->text().isEmpty());
        // Set directly, which spares the test a real sign-in.
        window.hasLastFMLogin = login;
        PopupMenuHelper menu;
        QVERIFY(menu.run([&] { window.showNowPlayingMenu(nullptr, kAt); }));
        const QStringList texts = menu.texts();
        QCOMPARE(texts.value(0), QStringLiteral("Artist tracks"));
        QCOMPARE(texts.contains(QStringLiteral("Nina - Station")), login);
        QCOMPARE(texts.contains(QStringLiteral("Last.fm track")), login);
        // The artist's station has to come directly after the "Last.fm track" entry.
        if (login)
            QCOMPARE(texts.indexOf(QStringLiteral("Last.fm track")) + 1, texts.indexOf(QStringLiteral("Nina - Station")));
        streams.first()->stopStream(false);
    }

    void theLastTrackHeardCanBeCopiedAfterTheStop()
    {
        Saffrel window;
        const QList<AppStream*> streams = play(window, 1);
        QCOMPARE(streams.size(), 1);
        streams.first()->setArtistTitle(QStringLiteral("Nina"), QStringLiteral("Sinnerman"));
        QTRY_VERIFY(!window.lblTrack->text().isEmpty());
        window.stopStation(streams.first(), false, false);
        // The name is kept by the window and outlasts the stopped stream.
        QTRY_COMPARE(window.lastTrackName(), QStringLiteral("Nina - Sinnerman"));
        // The new stream has announced no song, so the name offered for copying can only be that
        // of the earlier one.
        const QList<AppStream*> next = play(window, 1);
        QCOMPARE(next.size(), 1);
        PopupMenuHelper menu;
        QVERIFY(menu.run([&] { window.showStationMenu(nullptr, kAt, true); }));
        QCOMPARE(menu.texts().mid(0, 2), (QStringList {"Add to playlist", "Copy last track name"}));
        next.first()->stopStream(false);
    }

    // The tenth is chosen with the 0 key; an eleventh is not offered.
    void theFavouritesMenuNumbersTenStationsByName()
    {
        Saffrel window;
        // The favourites are shared by all windows, so they are emptied before the test and again
        // after it.
        Saffrel::favoriteStations().stations().clear();
        // Eleven letters in reverse order: the menu has to sort them by name, and "K Radio" must
        // fall off the end.
        const QString names = QStringLiteral("KJIHGFEDCBA");
        for (const QChar letter : names) {
            Preset preset = station(QString(letter) + QStringLiteral(" Radio"),
                                    {m_radio.url(QStringLiteral("/") + letter).toString()});
            Saffrel::favoriteStations().addStation(preset);
        }
        const QStringList texts = pressInNextMenu(Qt::Key_0, [&] { window.showFavoritesKeyMenu(nullptr, kAt); });
        QCOMPARE(texts.size(), 10);
        QCOMPARE(texts.first(), QStringLiteral("&1. A Radio"));
        QCOMPARE(texts.last(), QStringLiteral("&0. J Radio"));
        // The 0 key chose the entry "&0. J Radio", the tenth by name, and its stream now exists.
        QVERIFY(window.streamManager().findByStationId(makeStationId(QStringLiteral("J Radio"))));
        window.streamManager().stopAll(false);
        Saffrel::favoriteStations().stations().clear();
    }

private:
    // Connects the stations one after the other and returns an empty list as soon as one fails to
    // play, which is why callers check the size first. The numbering starts at 0 on each call, so
    // a second play(window, 1) connects "Radio 0" again. Stopping the streams is left to the
    // caller.
    QList<AppStream*> play(Saffrel& window, int count)
    {
        QList<AppStream*> streams;
        for (int index = 0; index < count; ++index) {
            const QString url = m_radio.url(QStringLiteral("/%1").arg(index)).toString();
            AppStream* stream = window.connectStation(station(QStringLiteral("Radio %1").arg(index), {url}));
            if (!stream || !waitForPlaying(stream))
                return {};
            streams << stream;
        }
        return streams;
    }

    std::unique_ptr<PlayingWorld> m_world;
    IcyTestServer m_radio;
};

VELMORA_TEST_MAIN(TestSaffrelNowPlayingMenus)
#include "test_saffrel_nowplayingmenus.moc"
