#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <functional>

class FavoriteStations;
class Preset;
class Presets;
class QAction;
class QMenu;
class QObject;
class QToolBar;
class QTreeWidgetItem;
class QWidget;
class StationPanel;
class Video;
struct StationFilter;
namespace BASS {
class LastFM;
class TrackInfo;
}
namespace Dravik {
class Schedule;
}

// What the floors below the main window ask of it. The window implements
// this; the classes below reach it through instance(), null while no window
// runs, and never include the window's header. Where they only report
// something to a window that made them, they emit a signal it connects.
//
// GUI thread only, but for isCurrentStream, which a connecting stream asks
// on its own thread.
class AppWindow
{
public:
    // The window the program runs; the window registers itself as it
    // starts and clears this as it goes.
    static AppWindow* instance();
    static void setInstance(AppWindow* window);

    // The window as the receiver of the custom events of streams and
    // schedules.
    virtual QObject* eventReceiver() = 0;
    // Whether the stream (an AppStream) is the one the window shows.
    virtual bool isCurrentStream(const QObject* stream) const = 0;
    virtual void showStatusMessage(const QString& text, int milliseconds) = 0;
    // The status bar's own text again, after a passing message.
    virtual void showStatusText() = 0;
    // The station tool bars, in the order the window keeps them.
    virtual void getToolBars(QList<QToolBar*>& list) const = 0;
    // Whether a station tool bar holds the action; false for null.
    virtual bool isActionOnToolBar(QAction* action) const = 0;
    virtual void removeActionFromToolBars(QAction* action) = 0;
    // The tool bar customisation; true when the user accepted it.
    virtual bool showToolBarDialog(QWidget* parent) = 0;
    // A recording went on in a new file.
    virtual void markRecordingFileChanged() = 0;
    // Hands a tag job to the tag writer companion.
    virtual void sendTagJob(const QString& job) = 0;
    // The stations of the pane that shows.
    virtual void currentPaneStations(QList<QSharedPointer<Preset>>& stations) = 0;
    // True when the station became a favourite.
    virtual bool addFavorite(Preset* preset) = 0;
    virtual const QHash<QString, QSharedPointer<BASS::TrackInfo>>& songBookmarks() const = 0;
    // By its id or, in any letter case, by its artist and title.
    virtual bool isSongBookmarked(const BASS::TrackInfo& track) const = 0;
    // Adds or removes the schedules in the program's list, saves it and
    // shows the change.
    virtual void updateSchedules(const QList<Dravik::Schedule*>& schedules, bool remove) = 0;
    virtual void checkNewVersion(bool showResult) = 0;
    // The clean-up of old recordings: start asks no confirmation; stop
    // without terminate returns at once and the job ends on its own.
    virtual void startCleanUp(bool reportResult) = 0;
    virtual bool isCleanUpRunning() const = 0;
    virtual void stopCleanUp(bool terminate) = 0;

    // ---- what the station lists ask ----
    // Plays the station of a row of the current pane's station list; a
    // missing row or address is reported in the status bar.
    virtual void playStationItem(QTreeWidgetItem* row) = 0;
    // The program's font of HTML pages, menus and lists.
    virtual QFont applicationFont() const = 0;
    // Whether a stream of the station is open / is the current one.
    virtual bool isStationOpen(const QString& stationId) const = 0;
    virtual bool isCurrentStation(const QString& stationId) const = 0;
    virtual void stopStreamByKey(const QString& key, bool ask) = 0;
    // True when the station stopped being a favourite.
    virtual bool removeFavorite(Preset* preset) = 0;
    virtual bool isInQuickPresetsById(const QString& stationId) const = 0;
    virtual bool isStationOnToolbar(const QString& stationId) const = 0;
    virtual void addStationSchedule(Preset* preset) = 0;
    // A button on the main tool bar for one of the user's stations;
    // "Station not found" for another.
    virtual void addToolbarStationById(const QString& stationId) = 0;
    // Searches the text with the prefix; with allowUrl an address plays.
    virtual void searchOrConnect(const QString& text, const QString& prefix, bool allowUrl) = 0;

    // ---- what the station lists' preset entries ask ----
    // The quick presets take the station the directory reported under the
    // id; "Failed to find station" for any other.
    virtual void addToQuickPresetsById(const QString& stationId) { Q_UNUSED(stationId) }
    // By its id, or by its exact name when it has none.
    virtual bool isInQuickPresets(const Preset& preset) const
    {
        Q_UNUSED(preset)
        return false;
    }
    // The program's quick presets; null without a window's.
    virtual Presets* quickPresets() { return nullptr; }
    // "Set quick preset": one entry per slot with its position as data;
    // null while the quick presets are the most played favourites.
    virtual QMenu* setPresetsMenu() { return nullptr; }
    // Both preset menus are made again.
    virtual void notifyPresetChanged(QAction* action) { Q_UNUSED(action) }

    // ---- what the model station lists ask ----
    virtual bool isFavoriteStation(const QString& stationId) const = 0;
    // Plays the station (an open stream of it becomes current); the
    // stream, an AppStream, or null when nothing connects.
    virtual QObject* connectStation(const Preset& preset) = 0;
    // Stops the current stream, else the connecting one.
    virtual void stopCurrent(bool ask) = 0;
    // Copies the directory's record into the favourite; true when it is one.
    virtual bool updateFavorite(Preset* preset, bool interactive) = 0;
    virtual void showStationProperties(Preset* preset, bool viewOnly) = 0;
    virtual void searchRadioTime(const Preset& preset) = 0;
    virtual void resetPlayCount(Preset* preset) = 0;
    virtual void addToQuickPresets(Preset* preset) = 0;
    // Asks for the tool bar, then adds the station's button.
    virtual void chooseToolbarForStation(Preset* preset) = 0;
    virtual void searchGenre(const QString& genre, bool shortForm) = 0;
    // Reports the station as failing to the maker's service.
    virtual void reportFailedStation(Preset* preset) = 0;
    virtual void likeStationPreset(Preset* preset) = 0;
    // Asks for a new station and sends it as a suggestion.
    virtual void slot_suggestNewStation() = 0;

    // ---- what the HTML station lists ask ----
    // True when the station became a favourite; with ask the user agrees first.
    virtual bool addToFavorites(Preset* preset, bool ask) = 0;
    // Asks first; true when the station stopped being a favourite.
    virtual bool removeFromFavorites(Preset* preset) = 0;
    virtual void removeStationButton(const QString& stationId) = 0;
    // Nothing opens for a station without schedules.
    virtual void editStationSchedules(Preset* preset) = 0;
    // The user's own record of the station; null for any other.
    virtual QSharedPointer<Preset> favoritePreset(const QString& stationId) const = 0;
    // Stores the stations not yet among the favourites; how many it stored.
    virtual int importStationList(const QList<QSharedPointer<Preset>>& stations, bool report) = 0;
    // The featured stations of a genre or country.
    virtual void showFeaturedList(const QString& name, const QString& group) = 0;

    // ---- what the directory panes ask ----
    // The directory's most liked stations in the Featured Stations pane.
    virtual void showFeaturedTop() {}
    // The user's country to `answer`: at once when it is stored, else after
    // the location look-up ("Unknown" when it found nothing); never when
    // the receiver went first. force looks it up again.
    virtual void getUserCountry(bool force, QObject* receiver, const std::function<void(const QString&)>& answer)
    {
        Q_UNUSED(force)
        Q_UNUSED(receiver)
        answer(QString());
    }
    // False when the browser could not be started.
    virtual bool openInCompanionBrowser(const QString& url)
    {
        Q_UNUSED(url)
        return false;
    }

    // ---- what the search box asks ----
    // Plays the address (Last.fm addresses too).
    virtual void connectUrl(const QString& url) = 0;
    // The checkable "Group by" entries of the search results.
    virtual QMenu* searchGroupByMenu() const = 0;

    // ---- what the station page asks ----
    // The lists and favourites show the station's new stream data.
    virtual void slot_streamUpdated(const Preset* preset) = 0;
    // The panel looks up what is on the station now.
    virtual void requestOnNow(Preset* preset, StationPanel* panel) = 0;
    // The list selects the station and, with openMenu, opens its menu.
    virtual void showStationMenu(Preset* preset, QWidget* list, bool openMenu) = 0;
    // The Search pane searches the text unchanged.
    virtual void searchDirectory(const QString& text) = 0;
    virtual void searchCountry(const QString& country, bool shortForm) = 0;

    // ---- what the Search by page asks ----
    virtual void searchTags(const QString& tags, bool shortForm) = 0;
    // A text holding "|" is searched unchanged.
    virtual void searchCountryState(const QString& state, bool shortForm) = 0;
    virtual void openEncyclopediaArticle(const QString& text) = 0;
    virtual void searchStations(const StationFilter& fields, bool refresh) = 0;

    // A TuneIn page in the companion browser.
    virtual void openRadioTimeLink(const QString& url) = 0;

    // ---- what the list of open streams asks ----
    // Whether the stream (an AppStream) is still among the open streams: a
    // list row may outlive its stream until the next synchronisation.
    virtual bool isOpenStream(const QObject* stream) const
    {
        Q_UNUSED(stream)
        return false;
    }
    // The next or previous open stream becomes the current one.
    virtual void selectNextStream() {}
    virtual void selectPrevStream() {}
    // The favourites' station menu for the station at a global position;
    // nothing when the station is no favourite.
    virtual void showFavoriteStationMenu(const QString& stationId, const QPoint& globalPosition)
    {
        Q_UNUSED(stationId)
        Q_UNUSED(globalPosition)
    }

    // ---- what the pane host asks ----
    // With the question unless noQuestion; informFirst shows the notice
    // first when no question is asked.
    virtual void askRestart(bool noQuestion, bool informFirst)
    {
        Q_UNUSED(noQuestion)
        Q_UNUSED(informFirst)
    }
    virtual void slot_importFavorites() {}
    virtual void slot_exportFavorites() {}

    // ---- what the Last.fm dialogs ask ----
    // The window's Last.fm client; null without one.
    virtual BASS::LastFM* lastFM() { return nullptr; }
    // The Last.fm sign-in dialog with the user name filled in; false when
    // cancelled. The typed password comes back only as its MD5 text; save
    // is whether the user keeps the login.
    virtual bool askLastFMLogin(QString& userName, QString& passwordHash, bool& save)
    {
        Q_UNUSED(userName)
        Q_UNUSED(passwordHash)
        Q_UNUSED(save)
        return false;
    }
    // A Last.fm radio login was stored.
    virtual void setLastFMLoginStored() {}
    // The web-service authorisation in the browser; on success the session
    // key is stored.
    virtual bool authorizeLastFM() { return false; }
    // The parent of the prompts of the floors below.
    virtual QWidget* dialogParent() { return nullptr; }

    // ---- what the Favorites pane asks ----
    // The program's favourites in memory; null without a window's store.
    virtual FavoriteStations* favoriteStationsStore() { return nullptr; }
    // The checkable "Group by" entries of the favourites list.
    virtual QMenu* favoritesGroupByMenu() const { return nullptr; }
    // Every favourite goes, after the question.
    virtual void slot_treeFavsRemoveAll() {}
    // Favourites dropped on a folder move into it.
    virtual void slot_dropFolder(const QStringList& stationIds, const QString& folder)
    {
        Q_UNUSED(stationIds)
        Q_UNUSED(folder)
    }

    // ---- what the Music pane asks ----
    // The busy cursor and the cancel button while a request runs.
    virtual void showBusy(bool busy) { Q_UNUSED(busy) }
    // Plays a file found for "artist - title"; with chooseFile (or Ctrl
    // held) the user picks it from a list.
    virtual void playSong(const QString& text, bool chooseFile)
    {
        Q_UNUSED(text)
        Q_UNUSED(chooseFile)
    }
    // Shows the Music pane searching the artist.
    virtual void showArtistTracks(const QString& artist) { Q_UNUSED(artist) }
    // Shows the Music pane and has the current stream fetch the artist
    // information again.
    virtual void slot_ArtistInfoRefreshClicked() {}

    // ---- what the Bookmarks pane asks ----
    // The bookmarked videos by id; empty without a window's store.
    virtual const QMap<QString, QSharedPointer<Video>>& videoBookmarks() const;
    // The Playlist pane shows and takes the lines ("artist - title",
    // for a video with "|" and its id).
    virtual void addToPlaylist(const QStringList& lines) { Q_UNUSED(lines) }
    // The user's bookmark requests; the window keeps its collections, the
    // database and the online copy in step and tells the pane.
    virtual void slot_addToWishList(const BASS::TrackInfo* track) { Q_UNUSED(track) }
    virtual void slot_removeFromWishList(const BASS::TrackInfo* track) { Q_UNUSED(track) }
    virtual void slot_updateWishList(const BASS::TrackInfo* track) { Q_UNUSED(track) }
    virtual void slot_addToWishList(const Video* video) { Q_UNUSED(video) }
    virtual void slot_removeFromWishList(const Video* video) { Q_UNUSED(video) }
    virtual void slot_updateWishList(const Video* video) { Q_UNUSED(video) }

protected:
    AppWindow() = default;
    ~AppWindow() = default;
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;
};
