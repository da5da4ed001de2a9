// The menus of the now-playing area: the songs of a Last.fm station, the
// track and station commands of other streams with what each entry does,
// and the keyboard menus of the recent stations and the favourites.

#include "player/mainwindow/saffrel.h"

#include "bassqt/songs.h"
#include "player/dialogs/appaction.h"
#include "player/dialogs/traymenu.h"
#include "player/music/artistpageurl.h"
#include "player/playback/appstream.h"
#include "player/storage/favoritestations.h"
#include "player/storage/logcategories.h"
#include "player/storage/recentstationlist.h"
#include "player/storage/serviceaddresses.h"
#include "qtextlib/systemhelpers.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>

namespace {

// It serves twice: as the most entries a key menu holds and as the modulus that turns position ten
// into the digit 0.
const int kKeyMenuLength = 10;
// Action data up to this value never stands for a song.
const quint64 kLastReservedData = 26;
// Marks an action as a song entry. addNowPlayingSongItems names the actions LastFM_Track1,
// LastFM_Track2 and so on, and slot_LastFMMenu looks for this part of the name, so both must keep
// using the same constant.
const QString kSongItemName = QStringLiteral("LastFM_Track");

// Menu entries, status tips, the clipboard and the remembered last track all take their wording
// from here, so the status tip of a copy entry matches the text it copies.
QString songText(const BASS::Song& song)
{
    return song.GetArtistTitle();
}

// Going through quintptr keeps the address whole on 32-bit and 64-bit builds alike;
// slot_LastFMMenu casts back along the same path.
quint64 addressData(const void* pointer)
{
    return quint64(reinterpret_cast<quintptr>(pointer));
}

} // namespace

void Saffrel::slot_infoPanelMouseLeftButton(const QPoint& globalPosition)
{
    showNowPlayingMenu(frameInfo, globalPosition);
}

void Saffrel::slot_lblCoverArtMouseLeftButton(QWidget* label, const QPoint& globalPosition)
{
    showNowPlayingMenu(label, globalPosition);
}

void Saffrel::slot_infoPanelMouseRightButton(QWidget*, const QPoint& globalPosition)
{
    execInfoPanelMenu(globalPosition);
}

void Saffrel::execInfoPanelMenu(const QPoint& globalPosition)
{
    if (!m_trayMenu)
        return;
    // Muting needs a channel. Without a current stream the entry keeps the state it had when the
    // menu was last opened.
    if (AppStream* stream = currentStream())
        trayMuteAction->setEnabled(stream->GetHChannel() != 0);
    m_trayMenu->exec(globalPosition);
}

void Saffrel::showNowPlayingMenu(QWidget*, const QPoint& globalPosition)
{
    AppStream* stream = currentStream();
    // No stream at all also leads to the station menu, which has its own check for that. The
    // widget argument is not used; both menus take the window as parent.
    if (stream && stream->isLastFMStation())
        showLastFMSongMenu(this, globalPosition);
    else
        showStationMenu(this, globalPosition, true);
}

void Saffrel::rememberLastTrack(AppStream* stream)
{
    if (!stream)
        return;
    const BASS::Song song = stream->GetSongCopy();
    // An empty song leaves the earlier name in place, so a gap between two tracks does not wipe
    // what the copy-last-track entry offers.
    if (!song.IsEmpty())
        m_lastTrackName = songText(song);
}

// The action is shared by both menus and its text depends on the artist, so it is set anew before
// each showing: the artist "ABC" gives "ABC - Station". The stream must not be null.
void Saffrel::setArtistStationText(AppStream* stream)
{
    artistStationAction->setText(stream->GetSongCopy().GetArtist() + QStringLiteral(" - ") + tr("Station"));
}

// Five song actions at most: the menu shows no more songs than that.
void Saffrel::addNowPlayingSongItems(QMenu& menu, AppStream* stream)
{
    BASS::Songs songs(false);
    stream->lastFM().remainingSongs(songs);
    qCDebug(lcWindow) << "showLastFMMenu songs " << songs.count();
    for (int i = 0; i < songs.count() && i < recentTrackActions.size(); ++i) {
        QAction* action = recentTrackActions.at(i);
        // The same actions serve every showing, so data, name and text are all overwritten here.
        // The address is only a key for finding the song again; the station may drop the song
        // while the menu is open.
        action->setData(addressData(songs.at(i)));
        action->setObjectName(QStringLiteral("%1%2").arg(kSongItemName).arg(i + 1));
        // A single ampersand in an action's text marks a mnemonic and would vanish from the title.
        // Doubled, "Rock & Roll" becomes "Rock && Roll" and is shown as written.
        action->setText(songText(*songs.at(i)).replace(QLatin1Char('&'), QStringLiteral("&&")));
        qCDebug(lcWindow) << "showLastFMMenu text " << action->text();
        menu.addAction(action);
    }
    if (songs.count() > 0)
        menu.addSeparator();
}

void Saffrel::showLastFMSongMenu(QWidget*, const QPoint& globalPosition)
{
    AppStream* stream = currentStream();
    if (!stream)
        return;
    const BASS::Song song = stream->GetSongCopy();
    const bool hasSong = !song.IsEmpty();
    // The menu lives only for this call. It does not own the window's actions added to it, so they
    // outlast it and can be used in the next menu.
    QMenu menu(this);
    addNowPlayingSongItems(menu, stream);
    menu.addAction(addToPlaylistAction);
    menu.addSeparator();
    setArtistStationText(stream);
    menu.addActions({lastFMTrackAction, artistStationAction});
    menu.addSeparator();
    menu.addActions({googleAction, youTubeAction});
    if (hasSong)
        menu.addAction(artistTracksAction);
    menu.addSeparator();
    menu.addAction(artistInfoAction);
    menu.addSeparator();
    if (hasSong) {
        copyTrackAction->setStatusTip(songText(song));
        menu.addActions({actionBookmark_Song, copyTrackAction});
    }
    if (!m_lastTrackName.isEmpty()) {
        copyLastTrackAction->setStatusTip(m_lastTrackName);
        menu.addAction(copyLastTrackAction);
    }
    // Called before the quick presets are added, so their entry is not among the actions handed
    // over; showStationMenu does it the other way round.
    setMenuMnemonics(menu.actions());
    addQuickPresetsMenu(menu);
    // The chosen entry works through its triggered signal, so the result is not needed. The stream
    // is not used after this call, because events handled while the menu is open may have changed
    // it.
    menu.exec(globalPosition);
}

// The window keeps the quick presets menu; the now-playing menus show it
// as their last entry.
void Saffrel::addQuickPresetsMenu(QMenu& menu)
{
    menu.addSeparator();
    if (m_quickPresetsMenu)
        menu.addMenu(m_quickPresetsMenu);
}

void Saffrel::showStationMenu(QWidget*, const QPoint& globalPosition, bool full)
{
    if (!full) {
        if (m_quickPresetsMenu)
            m_quickPresetsMenu->exec(globalPosition);
        return;
    }
    QMenu menu(this);
    AppStream* stream = currentStream();
    if (stream) {
        const BASS::Song song = stream->GetSongCopy();
        if (!song.IsEmpty()) {
            menu.addAction(artistTracksAction);
            for (QAction* action : {lyricsAction, playlistVideoAction, actionBookmark_Song}) {
                menu.addSeparator();
                menu.addAction(action);
            }
            menu.addSeparator();
            menu.addActions({googleAction, youTubeAction});
            menu.addSeparator();
            menu.addAction(artistInfoAction);
            menu.addSeparator();
            copyTrackAction->setStatusTip(songText(song));
            menu.addAction(copyTrackAction);
        }
        // Separators may end up side by side or at an end of the menu; QMenu by default shows
        // neighbours as one and hides those at the ends, so no branch has to check what came
        // before.
        menu.addSeparator();
        menu.addAction(addToPlaylistAction);
        // The Last.fm entries need three things at once: a login, a stream that is playing and a
        // track text on the panel.
        if (hasLastFMLogin && isStreamPlaying(stream) && !lblTrack->text().isEmpty()) {
            menu.addSeparator();
            setArtistStationText(stream);
            menu.addActions({lastFMTrackAction, artistStationAction});
            menu.addSeparator();
        }
        if (!m_lastTrackName.isEmpty()) {
            copyLastTrackAction->setStatusTip(m_lastTrackName);
            menu.addAction(copyLastTrackAction);
        }
        addQuickPresetsMenu(menu);
        setMenuMnemonics(menu.actions());
    }
    menu.exec(globalPosition);
}

// Each entry runs its command through slot_LastFMMenu; the menus connect
// nothing themselves, so an entry without a command here stays unconnected.
void Saffrel::connectSongMenuCommands()
{
    m_songCommands = {
        {artistStationAction,
         [this](const BASS::Song& song) { connectStreamUrl(kLastFMArtistStation + song.GetArtist(), nullptr); }},
        {artistInfoAction, [](const BASS::Song& song) { openArtistPage(song.GetArtist()); }},
        {lastFMTrackAction, [this](const BASS::Song& song) { showLastFMPage(songText(song)); }},
        {youTubeAction, [this](const BASS::Song&) { searchYouTubeForTrack(nullptr, true); }},
        {googleAction,
         [this](const BASS::Song&) {
             restoreWindow();
             searchGoogleForTrack(nullptr, true);
         }},
        {addToPlaylistAction,
         [this](const BASS::Song& song) { addSongToLastFMPlaylist(song.GetArtist(), song.GetTitle()); }},
        {copyTrackAction, [](const BASS::Song& song) { QApplication::clipboard()->setText(songText(song)); }},
        {lyricsAction, [this](const BASS::Song& song) { showSongLyrics(song.GetArtist(), song.GetTitle()); }},
        {playlistVideoAction, [this](const BASS::Song& song) { addTrackTextToPlaylist(song.GetArtist(), false, true); }},
        {artistTracksAction, [this](const BASS::Song& song) { showArtistTracks(song.GetArtist()); }},
        {albumsAction, [this](const BASS::Song& song) { showArtistAlbums(song.GetArtist()); }},
    };
    QList<QAction*> entries = m_songCommands.keys();
    // These actions have no command in the map, since slot_LastFMMenu handles them itself, but
    // they still need the connection.
    entries << recentTrackActions << copyLastTrackAction;
    // To be run once, after the actions exist: connections to lambdas cannot be made unique, so a
    // second run would carry out each chosen command twice.
    for (QAction* action : qAsConst(entries))
        connect(action, &QAction::triggered, this, [this, action] { slot_LastFMMenu(action); });
}

// The song is copied: a command may end the stream that holds it.
void Saffrel::slot_LastFMMenu(QAction* action)
{
    // Comes before the stream check because the remembered name can be copied even when no station
    // is current.
    if (action == copyLastTrackAction) {
        QApplication::clipboard()->setText(m_lastTrackName);
        return;
    }
    AppStream* stream = currentStream();
    if (!stream)
        return;
    const auto command = m_songCommands.constFind(action);
    if (command != m_songCommands.constEnd()) {
        // The song may be empty, as some entries are offered without one; the commands then
        // receive empty artist and title texts.
        const BASS::Song song(stream->GetSongCopy());
        command.value()(song);
        return;
    }
    if (action->objectName().contains(kSongItemName) && stream->isLastFMStation()) {
        // Only a song the station still holds is taken.
        const quint64 data = action->data().toULongLong();
        auto* track = reinterpret_cast<BASS::Song*>(quintptr(data));
        if (data > kLastReservedData && stream->lastFM().indexOf(track) >= 0)
            chooseLastFMTrack(stream, track);
    }
}

void Saffrel::showRecentStationsKeyMenu(QWidget*, const QPoint& globalPosition)
{
    RecentStationList& recent = recentStations();
    if (recent.count() == 0)
        recent.load(true);
    QList<Preset::PresetPtr> stations;
    recent.sortedList(stations);
    execStationKeyMenu(stations, globalPosition);
}

void Saffrel::showFavoritesKeyMenu(QWidget*, const QPoint& globalPosition)
{
    QList<Preset::PresetPtr> stations;
    favoriteStations().sortedStations(stations, true);
    execStationKeyMenu(stations, globalPosition);
}

// The digits 1 to 9 and 0 lead the items, so they become the mnemonics.
void Saffrel::execStationKeyMenu(const QList<Preset::PresetPtr>& stations, const QPoint& globalPosition)
{
    QMenu menu(this);
    for (int i = 0; i < stations.size() && i < kKeyMenuLength; ++i) {
        // Position 0 is labelled "1.", position 8 "9." and position 9 "0.", since (9 + 1) % 10 is
        // 0.
        QAction* action =
            menu.addAction(QStringLiteral("%1. %2").arg((i + 1) % kKeyMenuLength).arg(stations.at(i)->stationName()));
        // The index leads from the chosen entry back to its station; the list must therefore stay
        // unchanged until exec returns.
        action->setData(i);
        setPresetActionIcon(action, *stations.at(i));
    }
    setMenuMnemonics(menu.actions());
    // These entries belong to the local menu and have no connection, so here the result of exec is
    // what counts. It is null when the menu is closed without a choice.
    const QAction* chosen = menu.exec(globalPosition);
    if (chosen)
        connectStation(*stations.at(chosen->data().toInt()));
}
