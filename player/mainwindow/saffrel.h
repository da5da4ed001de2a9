#pragma once

#include "bassqt/coverart.h"
#include "bassqt/lastfm.h"
#include "bassqt/publiciplookup.h"
#include "bassqt/trackinfo.h"
#include "platform/win/messagewindow.h"
#include "player/dialogs/audiofileslider.h"
#include "player/dialogs/keyboardshortcuts.h"
#include "player/dialogs/taskbarwin.h"
#include "player/mainwindow/recordmenuentry.h"
#include "player/music/appwindow.h"
#include "player/music/lastfmtracks.h"
#include "player/playback/appstream.h"
#include "player/playback/cleanuprecordings.h"
#include "player/playback/recmetadatabin.h"
#include "player/playback/streammanager.h"
#include "player/playback/systemshutdown.h"
#include "player/services/brontalradioapi.h"
#include "player/services/directoryprobe.h"
#include "player/services/httpversion.h"
#include "player/services/stationsapi.h"
#include "player/services/trackapi.h"
#include "player/storage/appdatabase.h"
#include "player/storage/playedstationwriter.h"
#include "player/storage/preset.h"
#include "player/storage/schedule.h"
#include "player/storage/searchhistory.h"
#include "qtextlib/qhttpext.h"
#include "qtextlib/tagtargetlist.h"
#include "ui_saffrel.h"

#include <QCursor>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMovie>
#include <QNetworkProxy>
#include <QPair>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QScopedPointer>
#include <QSet>
#include <QSharedPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QSystemTrayIcon>

#include <array>
#include <functional>
#include <initializer_list>

class AddStationDlg;
class AppAction;
class BusyCursor;
class ColorBars;
class ColorInfo;
class QAbstractButton;
class TreeQuickSearchFrame;
class QDropEvent;
class QToolBar;
class QTreeWidget;
class QCloseEvent;
class QDragEnterEvent;
class QMimeData;
class QHideEvent;
class QKeyEvent;
class QWheelEvent;
class QShowEvent;
class AppStream;
class FavoriteStations;
class TreeFavoritesFrame;
class TreeFavoritesView;
class HelpDlg;
class HttpLogo;
class LogDlg;
class LyricsDlg;
class LabelClick;
class LineEditLabel;
class MiniPanel;
class PopupInfo;
class PopupWidget;
class Presets;
class PresetsDlg;
class QLabel;
class QNetworkAccessManager;
class QPushButton;
class QSlider;
class QTimer;
class RecentStationList;
class ScheduleList;
class StationForms;
class TreeArtistPlaylistFrame;
class TreeRecordingsFrame;
class TreeArtistTracksFrame;
class TreeBrowserFrame;
class TreeWishListFrame;
class TreeSearchBrowserFrame;
class TreeBase;
class TreeBaseStations;
class TreeFeaturedView;
class TreeLibrary;
class TreeStationItem;
class TreeStations;
class TreeTabsFrame;
class TreeYouTubeFrame;
class TrayMenu;
class UploadFile;
class Video;

namespace BASS {
class AlbumInfo;
class BassQt;
class EqualizerDlg;
class Song;
class Station;
class Stream;
}


namespace QT_EXT {
class HttpDownloadDlg;
class IPCSocket;
class QtToolBarManager;
}

// Velmora's main window: the owner of the program's long-lived objects and
// the receiver of every custom event the streams post. The window grows
// over several files, one concern each (saffrel_<concern>.cpp).
// GUI thread only; other threads reach it through posted events.
class Saffrel : public QMainWindow, public Ui::SaffrelClass, public AppWindow
{
    Q_OBJECT
public:
    // The form's widgets, not QMainWindow's accessors of the same names.
    using Ui_SaffrelClass::centralWidget;
    using Ui_SaffrelClass::menuBar;
    using Ui_SaffrelClass::statusBar;

    explicit Saffrel(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~Saffrel() override;

    // The program-wide lists; built before first use, gone at exit.
    static Presets& presets();
    static Presets& toolbarPresets();
    static ScheduleList& scheduleList();
    static QFont& appFont();
    static FavoriteStations& favoriteStations();
    static RecentStationList& recentStations();

    // The start message of a later copy: any but a scheduled start brings
    // the window back.
    void setStartHidden(bool hidden) { m_startHidden = hidden; }
    void restoreWindow();

    StreamManager& streamManager() { return m_streamManager; }
    // The stream the window shows; null when none.
    AppStream* currentStream() const;
    bool isCurrentStream(const QObject* stream) const override;
    QObject* eventReceiver() override { return this; }

    // Appends the stations of the current station pane: favourites, search
    // results or a directory station list; any other pane adds nothing.
    void currentPaneStations(QList<Preset::PresetPtr>& stations) override;

    // Removes the schedules (with their tasks) or adds and updates them,
    // then saves the list.
    void updateSchedules(const QList<Dravik::Schedule*>& schedules, bool remove) override;

    // The "Group by" sub-menus of the View menu.
    QMenu* searchGroupByMenu() const override { return searchGroupMenu; }
    QMenu* favoritesGroupByMenu() const override { return favoritesGroupMenu; }
    FavoriteStations* favoriteStationsStore() override { return &favoriteStations(); }

    // The status bar: a message for a time (0 until replaced), or none.
    void showStatusMessage(const QString& text, int milliseconds) override;
    void showStatusText() override;
    // Puts a field into the status bar and shows it, or takes it out and
    // hides it; nothing for a null field.
    void addStatusLabel(QWidget* label);
    void removeStatusLabel(QWidget* label);
    // The window title and the signed-in user in the status bar.
    void updateUserInfo();
    void updateScrobbleIndicator();
    // The seek slider, its two time labels and the pause button.
    void showFileSlider(bool show);
    // Shown while a task the user may cancel runs; a new task is not cancelled.
    void showCancelButton(bool show);
    void updateAccountActions();
    void applyMiniToolbarSetting();
    // Removes the temporary files "temp_*.*" of the cache folder.
    void deleteTempFiles();


    // ---- Favorites pane (saffrel_favoritespane.cpp) ----
    // The pane while it is open, else null.
    TreeFavoritesFrame* favoritesFrame() const;
    bool isFavoritesPaneCurrent() const;
    void refreshFavoritesPane(bool cached);
    // The keys of the pane while it is current; false for other keys.
    bool runFavoritesPaneKey(int key);
    void updateFavoriteLogoInPane(const QString& stationId);

    // ---- Start-up, panes, sound, restart and status helpers ----
    // Panes by type; null when the pane is not open.
    QWidget* paneOfType(int type) const;
    QWidget* favoritesPane() const;
    TreeQuickSearchFrame* searchPane() const;
    QWidget* featuredPane() const;
    QWidget* currentlyPlayingFrame() const;
    QWidget* recentPane() const;
    QWidget* trackHistoryPane() const;
    QWidget* websitesPane() const;
    QWidget* musicPane() const;
    QWidget* playlistPane() const;
    QWidget* bookmarksPane() const;
    // Null while the Bookmarks pane is not there or not loaded.
    TreeWishListFrame* loadedBookmarksPane() const;
    QWidget* recordingsPane() const;
    // Null while the Recordings pane is not there.
    TreeRecordingsFrame* recordingsFrame() const;
    QWidget* schedulesPane() const;
    QWidget* keyboardPane() const;
    // -1 when no pane is current.
    int currentPaneType() const;
    bool isMusicPaneCurrent() const;
    // Shows a pane and records the page it leaves in the back history;
    // switchOnly leaves loading the pane to the caller.
    void showPane(int type, bool switchOnly);
    void showPreviousPane();
    // Back set and the pane current: returns to the pane it was toggled from.
    void toggleMusicPane(bool back);
    void toggleCurrentlyPlayingPane(bool back);
    // Tab indexes, each once, the most recently recorded last.
    const QList<int>& paneHistory() const { return m_paneHistory; }

    // Opens the audio library on the chosen device (again, then on the
    // default one) and gives it and Qt the agent and the proxy.
    void initAudio();
    // The saved volume, the volume slider and the signed-in directory user.
    void initVolumeAndOptions();
    // The Proxy setting's "[user:password@]host:port" as an HTTP proxy.
    static QNetworkProxy proxyFromText(const QString& text);
    // The equalizer of the stream, or of every playing one when null.
    void applyEqualizer(AppStream* stream, bool enabled);
    // Asks (unless noQuestion), then stops the streams, saves the state and
    // starts a new copy of the program; the event loop then ends with 0.
    void askRestart(bool noQuestion, bool informFirst) override;
    static QString restartText();
    void restartApplication();
    // What the next run needs: geometry, window state, the settings copy.
    void saveWindowState();

    // Pressed by itself after the interval: below 1000 seconds, else
    // milliseconds; the default button, or timeoutButton when one is given.
    // Returns the QMessageBox::StandardButton pressed.
    static int questionWithTimeout(const QString& text, int interval, bool withCancel, int defaultButton,
                                   int timeoutButton = 0);
    static int timeoutMilliseconds(int interval);
    // Stops every stream and ends the event loop with 0.
    void requestExit(bool ask);
    // Empty, after telling the user, when nothing plays.
    QString messengerNowPlayingText();
    // "<date> - text - station" at the end of the connection log.
    void addLogEntry(AppStream* stream, const QString& text);
    const QStringList& connectionLog() const { return m_connectionLog; }
    void showLoadingStatus();
    void setMute(bool mute);
    void setLanguageFile(const QString& fileName);
    bool isEnglishLanguage() const;
    // AppCountry at once, or nothing when it is empty, an address or
    // "Unknown" (or force is set): then a look-up starts that stores it.
    void getUserCountry(QString& country, bool force);
    void getUserCountry(bool force, QObject* receiver, const std::function<void(const QString&)>& answer) override;
    BASS::PublicIpLookup& countryLookup() { return m_countryLookup; }
    QString appTitleWithCountry();
    void showNotAvailable();
    void checkNewVersion(bool showResult) override;
    // Deletes the cached lists (not the exclude list) and the web cache;
    // returns the number of lists deleted.
    int clearLocalCache(bool showMessage);
    void backupSettingsOnline(bool showMessage);
    static bool isOnlineBackupDue();
    // Null until the first backup.
    UploadFile* uploadFile() const { return m_uploadFile; }
    void applyAppFont(const QFont& font);
    // The menu (106) and stream (101) hot keys the system accepted.
    void registerHotkeys();
    void unregisterHotkeys();
    const QList<int>& hotkeyIds() const { return m_hotkeyIds; }
    // Null until the deferred start-up has run.
    QTimer* scheduleTimer() const { return m_scheduleTimer; }
    // Runs the deferred start-up once, a second after the window is made.
    QTimer* startupTimer() const { return m_startupTimer; }
    const AppDatabase::TrackMap& songBookmarks() const override { return m_songBookmarks; }
    bool isBusy() const { return m_busy; }
    // Set when the start-up found the directory out of reach and went on
    // without an account.
    bool isOffline() const { return m_offline; }
    // Asks the directory at start-up when no account is signed in.
    DirectoryProbe& directoryProbe() { return m_directoryProbe; }
    // The menu of the tool bar's stop-all button: one entry per playing
    // stream (its address as data), the current one in bold.
    void updateActiveStationsMenu();
    // The sleep timer's status bar button: there while a delay is set.
    void updateSleepTimerButton();
    void updateSleepTimerText();
    QPushButton* sleepTimerButton() const { return m_sleepTimerButton; }
    SystemShutdown& systemShutdown() { return m_systemShutdown; }
    // The sleep timer's minutes menu, when one is made: each entry has its
    // minutes as data.
    QMenu* sleepTimerMenu = nullptr;
    // The window's bookmark action; the taskbar and the tray have none here.
    void enableBookmarkActions(bool enable);
    void applyInfoPanelStyles(const ColorInfo& colors);
    // Set by the Last.fm login once its handshake succeeded.
    void setLastFMLoggedIn(bool loggedIn) { m_lastFMLoggedIn = loggedIn; }
    bool isLastFMLoggedIn() const { return m_lastFMLoggedIn; }
    // The window's notice, made on first use; a click on notice 1 checks
    // for a new version again.
    void showPopupMessage(const QString& html, const QString& title, int msecs, int identifier);
    PopupWidget* popupWidget() const { return m_popup; }
    // Sends the number (WM_COPYDATA, no data) to the first other top-level
    // window whose title holds the application title: 1 tells a copy that
    // runs already that this one started.
    void notifyOtherCopy(uint number);
    // The first top-level window but the given one whose title holds the
    // application title: the window of a copy that runs already; 0 for none.
    static Win::WindowHandle findOtherCopy(Win::WindowHandle own);
    // The window message whose record is a station to play.
    static constexpr quintptr kStationRecordMessage = 100;
    // An address or a file of the command line, played by the deferred
    // start-up in place of the last played station.
    void setPlayItem(const QString& item) { m_playItem = item; }
    // Plays an address or a file as the same thing dropped on the window.
    void playDroppedItem(const QString& item);
    // The status bar's link label: a text and one link, in the status bar
    // while a task the user may stop from there runs. The label never opens
    // the link itself: its linkActivated(QString) reaches the window. Made on
    // first use; the start-up makes it.
    QLabel* statusLink();
    void showStatusLink(const QString& text, const QString& target, const QString& linkText);
    void hideStatusLink();
    // ---- end of start-up block ----

    // Moves and grows the form's widgets by a size difference.
    virtual void growLibraryArea(int dw, int dh);
    virtual void relayoutPanels(int dw, int dh);
    // The first window, with no size saved, as wide as the Favorites list
    // needs beside the station page, as far as the screen allows.
    void widenFirstWindow();
    // Follows a shift of the central widget (a tool bar docked left or top
    // that grew or shrank).
    virtual void checkCentralOrigin();
    void fitInfoLabels();

    // Unchecks every action of the menu, then checks the ones whose data
    // equals the value.
    static void checkActionByData(QMenu* menu, int value);

    // The form and the members made at start-up, reached by other parts.
    QMenu* searchGroupMenu = nullptr;
    QMenu* favoritesGroupMenu = nullptr;
    QMenu* themesMenu = nullptr;
    QAction* sleepTimerAction = nullptr;
    QAction* restartAction = nullptr;
    QAction* foldersAction = nullptr;
    QAction* exportFavoritesAction = nullptr;
    QAction* exportTrackHistoryAction = nullptr;
    QSlider* appVolumeSlider = nullptr;
    AppAction* volumeMuteAction = nullptr;
    QAction* scrobbleAction = nullptr;
    QAction* favoritesPanelAction = nullptr;
    QAction* normalizeVolumeAction = nullptr;
    QAction* multipleStreamsAction = nullptr;
    QAction* editToolbarStationsAction = nullptr;
    QList<QAction*> recentTrackActions;
    QAction* artistInfoAction = nullptr;
    QAction* lyricsAction = nullptr;
    QAction* playlistVideoAction = nullptr;
    QAction* artistTracksAction = nullptr;
    QAction* albumsAction = nullptr;
    QAction* googleAction = nullptr;
    QAction* youTubeAction = nullptr;
    QAction* lastFMTrackAction = nullptr;
    QAction* addToPlaylistAction = nullptr;
    QAction* artistStationAction = nullptr;
    QAction* copyTrackAction = nullptr;
    QAction* copyLastTrackAction = nullptr;
    bool stationVolumeEnabled = false;

    HttpLogo* httpLogo = nullptr;
    LabelClick* timePlayingLabel = nullptr;
    LabelClick* timeRecordedLabel = nullptr;
    LabelClick* recordingFileLabel = nullptr;
    LabelClick* timeRemainingLabel = nullptr;
    LabelClick* scrobblingLabel = nullptr;
    LabelClick* userInfoLabel = nullptr;
    QLabel* fileTimeLabel = nullptr;
    QLabel* fileLengthLabel = nullptr;
    QPushButton* pauseButton = nullptr;
    AudioFileSlider* fileSlider = nullptr;
    QPushButton* equalizerButton = nullptr;
    QTimer* quickTimer = nullptr;
    QTimer* displayTimer = nullptr;
    TreeTabsFrame* tabsFrame = nullptr;
    TreeLibrary* libraryTree = nullptr;
    bool hasLastFMLogin = false;
    bool newTrackMessageOn = false;
    bool coverArtStretch = false;
    bool cancelRequested = false;

    // ---- Playing and stopping stations ------------------------------------
    // A station record; null when nothing connects (an open stream of it
    // reused is returned, wasOpen then true).
    struct ConnectOptions {
        bool reuseOpen = true;   // an open stream of the station is made current instead
        bool useFavorite = true; // the favourite's record (streams, settings) replaces the given one
        BASS::Song* song = nullptr;
        bool scheduled = false;
        // Becomes current only while no other station is: it plays unheard beside it.
        bool background = false;
        // The user's click or key right now: a held Ctrl stops the current
        // station first. A connect the program makes by itself (a reconnect,
        // a schedule, a later start, the desktop's media controls) reads no key.
        bool byUser = true;
        bool* wasOpen = nullptr; // set when an open stream was reused
    };
    AppStream* connectStation(const Preset& preset, const ConnectOptions& options);
    AppStream* connectStation(const Preset& preset) override;
    AppStream* connectStationRecord(const BASS::Station* station, bool reuseOpen, BASS::Song* song, bool scheduled);
    // A stream address, or a local file played as a recording.
    AppStream* connectStreamUrl(const QString& url, BASS::Song* song);
    AppStream* connectStreamUrl(const QString& url, BASS::Song* song, bool replaceCurrent);
    // One station at a time, or the user holds Ctrl: the current one stops first.
    bool replacesCurrentStation(const ConnectOptions& options) const;
    void connectUrl(const QString& url) override;
    // A row of the current pane's station list (saffrel_stationlists.cpp).
    void playStationItem(QTreeWidgetItem* row) override;
    // "You must select a station first" in the status bar.
    void askToSelectStation();
    // The pane as a station list; null when it is none.
    TreeBaseStations* stationListOf(QWidget* pane) const;
    TreeBaseStations* currentStationList() const;
    // The current pane's list of station records (Favorites, Recently
    // Played); null for any other pane.
    TreeStations* currentPresetList() const;
    TreeBaseStations* stationListByType(int paneType) const;
    void addToolbarStationById(const QString& stationId) override;
    void showStreamDownloading(AppStream* stream);
    // True when the caller may stop or exit: asks while the current stream
    // records (or the given text). Nobody answering says Yes after seconds,
    // unless a recording or a download would end: then it says No.
    virtual bool confirmStop(bool ask, const QString& text, int seconds);
    void stopStation(AppStream* stream, bool ask, bool fade);
    // True when a connect was running.
    bool abortConnecting();
    void stopStreams(bool exceptCurrent, bool ask);
    void stopCurrent(bool ask) override;
    void stopStationOfPreset(const Preset& preset, bool ask);
    void stopStreamByKey(const QString& key, bool ask) override;
    void startPlaying(bool resume);
    // The current station again, else the last played one, else the
    // selected one.
    void playLastStation(const ConnectOptions& options);

    // code: one of BASS::Stream::StatusCode.
    void setStreamState(AppStream* stream, int code, bool show);
    void showStreamStatus(AppStream* stream);
    // The station lists and records show the stream's listen state.
    void showListenState(AppStream* stream, int code);
    // A connect in the background while another station is current.
    bool staysInBackground(AppStream* stream) const;
    void streamStartedInBackground(AppStream* stream);
    void showBufferingProgress(AppStream* stream);
    void showBufferingPass();
    // In the status label for the current stream, else in the status bar.
    void setStreamStatus(AppStream* stream, const QString& text, bool ellipsis);
    void refreshStreamStatus(AppStream* stream);
    // The stalled stream whose fill the status line follows, a pass per tick.
    QPointer<AppStream> m_bufferingStream;
    QTimer* m_bufferingTimer = nullptr;
    int m_bufferingPasses = 0;
    void streamStarted(AppStream* stream, bool justConnected);
    bool playRecordingFile(const QString& path) override;
    // False when no stream could open the file.
    bool playFile(const QString& path, const QString& title);
    bool downloadPlaylistUrl(AppStream* stream, const QString& url);
    void startConnectUrl(AppStream* stream, const QString& url);
    void startConnectUrlList(AppStream* stream, const QStringList& urls);
    Preset::PresetPtr favoritePreset(const QString& stationId) const override;
    bool isFavorite(const QString& stationId) const;
    // Seconds of the local file playing; 0 when none.
    int fileDuration() const { return m_fileDuration; }

    void setCurrentStream(AppStream* stream, bool byUser);
    // Takes a stream of the manager for the address and wires it.
    void openStreamForUrl(const QString& url);
    int retryCount(AppStream* stream) const;
    void countRetry(AppStream* stream);
    void clearRetries(AppStream* stream);
    bool isCurrentStation(const QString& stationId) const override;
    bool isStationOpen(const QString& key) const override;
    QFont applicationFont() const override { return appFont(); }
    void updateFavoriteActions(AppStream* stream = nullptr);
    void setFavoriteActionsState(bool cannotAdd);
    static void setStreamTypeIcon(QAction* action, int type);
    static void setStreamTypeIconFromText(QAction* action, const QString& typeText);
    static void loadStreamTypePicture(AppStream* stream, QPixmap& picture);
    static QString streamTypeIconPath(const QString& typeText, bool large);

    // Once per stream object; the stream is reset on every call.
    void connectStreamSignals(AppStream* stream);
    void showBusy(bool busy) override;
    bool isBusyCursorShown() const { return m_busyCursor != nullptr; }
    void updateMuteButton();

    void setVolumeChanged(int volume, bool moveSlider);
    void updateAppVolumeToolTip();
    void createEqualizerMenu();
    void updateEqualizerState();
    QMenu* equalizerMenu() const { return m_equalizerMenu; }
    bool isVolumeChanged() const { return m_volumeChanged; }

    // Settings panel, data folder, backups, help and tool commands
    void showCountryFlag(bool visible);
    void setCoverArtVisible(bool visible);
    // The bookmark backup dialog, importing from its files.
    void openRestoreDialog();
    // The manual with its program, or the help window (made once, kept).
    void showHelp(bool local);
    HelpDlg* helpDialog() const { return m_helpDlg; }
    // Runs the command 2000 ms later; code 1 fetches the current station's
    // web site.
    void queueDelayedCommand(int code);
    const QList<int>& delayedCommands() const { return m_delayedCommands; }
    // View options, fonts, colours, themes, languages and the update check
    void applySpectrumBarsVisibility();
    void applyMiniSpectrumBarsVisibility();
    // The "Language" sub-menu of the View menu, one entry per ".lng" file of
    // the Languages folder and English; none without such a file.
    virtual void createLanguageMenu();
    QMenu* languageMenu() const { return m_languageMenu; }
    const QStringList& languageFiles() const { return m_languageFiles; }
    bool isViewMenuOpened() const { return m_viewMenuOpened; }

public slots:
    void slot_bassEvent(BASS::BassQt* stream, uint code, uint param);
    void slot_bassConnectFinished(BASS::BassQt* stream);
    void slot_StreamReady(BASS::Stream* stream, int requestId, const QString& reply);
    void slot_StreamError(BASS::Stream* stream, int requestId, const QString& error);
    void slot_stream_TimedOut(AppStream* stream);
    void slot_streamStarted(AppStream* stream);
    void slot_stopAll();
    void slot_stopOther();
    // An entry of the Stop All button's menu: its stream stops.
    void slot_stopAllMenu(QAction* action);
    void slot_Play();
    void slot_TogglePlay();
    // Plays the selected station of the current pane.
    void slot_connectSelectedStation();
    void slot_stationActivated(QTreeWidgetItem* row, int column);
    // The window's own requests answer with a status reply, shown in the
    // status bar.
    void slot_httpExtReady(const QT_EXT::QHttpExt::httpInfo* record);
    void slot_lblPrevStationMouseButtonLeft(QWidget* label, const QPoint& globalPosition);
    void slot_lblNextStationMouseButtonLeft(QWidget* label, const QPoint& globalPosition);
    void slot_volumeChanged(int volume);
    void slot_volumeMute();
    // The volume of the Configure menu: the output volume, remembered.
    void slot_appVolumeChanged(int volume);
    // The level meters follow the current stream while it plays; the
    // quick timer runs only while a current stream could show levels.
    void slot_quickTimerUpdate();
    void followLevels();

public slots:
    void slot_oneInstance(const QString& message);
    void slot_resize();
    void slot_selectFavs();
    void slot_statusLabelChanged();
    void slot_MultipleStreams();
    void slot_treeTabsFrameSelectionChanged(uint type, bool doubleClicked);
    void slot_scheduleTimerUpdate();
    void slot_signIn();
    void slot_signOut();
    // Switches to the page of a pane entry of the View menu.
    void slot_menuView(QAction* action);
    // Offers to cancel the sleep timer.
    void slot_shutdownClicked();
    void slot_popupWidgetClicked(int identifier);
    void slot_createNewUser();
    // Asks for the password first when this run has not seen it.
    void slot_changePassword();
    // Settings panel, data folder, backups, help and tool commands
    void slot_showSettingsPanel();
    void slot_settingsChanged(bool restartRequired);
    void slot_settingsSaveFailed(const QString& path, const QString& error);
    void slot_openDataFolder();
    void slot_changeDataFolder();
    void slot_resetDataFolder();
    void slot_backupSettingsFile();
    void slot_restoreSettingsFile();
    void slot_Backup();
    void slot_Restore();
    void slot_onlineHelp();
    void slot_localHelp();
    void slot_addComment();
    void slot_ConnectLog();
    void slot_setSpectrumBars();
    void slot_configureLiveMessengerString();
    void slot_clearLocalCache();
    void slot_clearCache();
    void slot_taskScheduler();
    void slot_processDelayedCommand();
    // View options, fonts, colours, themes, languages and the update check
    void slot_toggleSaveHistory();
    void slot_toggleShowCountryFlag();
    void slot_alwaysOnTop();
    void slot_showMiniToolbarInStationList();
    void slot_showFavoritesStationPanel();
    void slot_showFavoritesCoverFlow();
    void slot_showMiniPanel();
    // The mini player's stop and record buttons.
    void slot_miniPanelStop();
    void slot_miniPanelRecord();
    // Its next-station button rests once the song shown is bookmarked.
    void slot_miniPanelBookmarkTrack();
    void slot_menuViewAboutToShow();
    void slot_Themes(QAction* action);
    void slot_changeAppFont();
    void slot_Colors();
    void slot_About();
    void slot_helpDlgFinished(int result);
    void slot_workingDlgCanceled();
    void slot_showFavorites();
    void slot_showQuickSearch();
    void slot_nowPlaying();
    // The current pane loads its contents again.
    void slot_Refresh();
    void slot_Library();
    void slot_win7ToolBar();
    void slot_showSearchBox();
    void slot_showCoverArt();
    void slot_statusTips();
    void slot_langMenu(QAction* action);
    void slot_Lang();
    void slot_autoCheckNewVersion();
    void slot_CheckNewVersion();
    void slot_newVersion(const QString& version, const QString& text, bool manual);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The event is not read: slot_resize calls it with none.
    void resizeEvent(QResizeEvent* event) override;

private:
    void appendFavoriteListStations(const TreeStations* list, QList<Preset::PresetPtr>& stations) const;
    // What a pane reports reaches the window's own slots: connected as the
    // pane opens, and for the favourites' logo page as it is built.
    void connectPane(int typeId, QWidget* pane);
    void connectWebsitesPane(TreeSearchBrowserFrame* pane);
    void connectFavoritesPane(TreeFavoritesFrame* pane);
    void connectFavoritesLogoView(TreeFavoritesView* view);
    void connectBookmarksPane(TreeWishListFrame* pane);
    void addToStationHistory(AppStream* stream);
    // Construction steps, in their order.
    void loadLanguage();
    void loadLists();
    void restoreAccount();
    void createPanels();
    void createStatusFields();
    void styleFormLabels();
    void initMainWindow();
    void connectPlayControls();
    void connectVolumeControls();
    void connectMembers();
    void connectFormActions();
    void finishFormActions();
    void removeFormEntries();
    void createGroupByMenus();
    void createFileAndHelpEntries();
    void createVolumeEntries();
    void createScrobbleEntry();
    void createViewOptionEntries();
    void createSoundEntries();
    void checkOptionActions();
    void createNowPlayingActions();
    void createPresetEntries();
    void finishMenuTexts();
    void initTaskBar();
    void togglePane(int type, bool back);
    void recordPaneIndex(int index);
    void readFavoritesAhead();
    void prepareStartUp();
    void startUp();
    void finishStartUp();
    void createPanes();
    void createPaneViewEntries();
    void askDirectoryForAccount();
    void slot_directoryAnswered(bool reachable);
    void slot_countryLookedUp(const QString& ipAddress, const QString& country);
    bool signInAtStart();
    // The favourites, name and commands of the account now signed in.
    void showAccount();
    QString offlineNotice() const;
    QString soundDeviceNotice() const;
    void showStartNotices();
    void focusCurrentPane();
    void loadSongBookmarks();
    void startScheduleTimer();
    void registerHotkey(const QString& text, int id);

    // The long-lived members, in the order they are built.
    QCursor m_handCursor;
    QCursor m_waitCursor;
    QMovie m_busyMovie;
    StreamManager m_streamManager;
    HttpVersion m_httpVersion;
    BrontalRadioAPI m_radioApi;
    StationsAPI m_stationsApi;
    Preset m_lastStartedPreset;
    Preset m_deferredPreset;
    QMenu m_searchMenu;
    QT_EXT::QHttpExt m_httpExt;
    TaskBarWin m_taskBar;
    LastFMTracks m_lastFMTracks;
    TrackAPI m_trackApi;
    SystemShutdown m_systemShutdown;
    BASS::LastFM m_lastFM;
    CleanupRecordings m_cleanupRecordings;
    PlayedStationWriter m_playedStationWriter;
    DirectoryProbe m_directoryProbe;
    BASS::PublicIpLookup m_countryLookup;
    // A look-up has answered in this run: a stored address, which a look-up
    // stores when it finds no country, is then not looked up again.
    bool m_countryLookedUp = false;
    // Who waits for the look-up's country.
    QList<QPair<QPointer<QObject>, std::function<void(const QString&)>>> m_countryAnswers;
    KeyboardShortcuts m_keyboardShortcuts;

    QString m_languageError;
    QString m_langFile;
    // Stays empty: shown wherever a text is to be cleared.
    const QString m_emptyText;
    QString m_userInfo;
    SearchHistoryList m_searchHistory;
    // The size the widgets were last laid out for.
    QSize m_savedSize;
    QRect m_centralRect;
    QFont m_userInfoFont;
    // False until the constructor ends: only a whole window saves its state.
    bool m_initialized = false;
    // Set during the deferred start-up and the teardown: no relayout then.
    bool m_busy = false;
    // Set for a hidden scheduled start until the window is first restored.
    bool m_startHidden = false;
    // Set until the first show of a window with no size saved.
    bool m_firstWindow = false;
    QString m_playItem;
    QList<int> m_paneHistory;
    // Set while showPane switches only: the host's report of the switch is
    // then not recorded again.
    bool m_switchingPane = false;
    int m_toggleReturnType = 0;
    QStringList m_connectionLog;
    QList<int> m_hotkeyIds;
    QTimer* m_scheduleTimer = nullptr;
    QTimer* m_startupTimer = nullptr;
    bool m_offline = false;
    bool m_startupRan = false;
    UploadFile* m_uploadFile = nullptr;
    AppDatabase::TrackMap m_songBookmarks;
    // The bookmarks' "artist - title" in any letter case, made again at the
    // first check after the map changed: a check never walks the map.
    mutable QSet<QString> m_songBookmarkTexts;
    mutable bool m_songBookmarkTextsStale = true;
    // The online bookmark service's failure was said in this run.
    bool m_bookmarkServiceReported = false;
    QLabel* m_statusLink = nullptr;
    QPushButton* m_sleepTimerButton = nullptr;
    PopupWidget* m_popup = nullptr;
    bool m_lastFMLoggedIn = false;
    // The window as other copies of the program find it; its title follows
    // the window title.
    Win::MessageWindow m_nativeWindow {QStringLiteral("QWidget"), this};

    // ---- Playing and stopping stations ------------------------------------
    // The Ctrl key as the user holds it now; only what the user clicked or
    // typed asks, never a connect or stop the program makes by itself.
    bool isControlHeld() const;
    void stopCurrentForNewStream();
    // True when the address is the directory's link to a station by its id.
    bool setStationIdFromDirectoryUrl(AppStream* stream, const QString& url);
    void showStationLogo(AppStream* stream);
    void showStationWebsite(AppStream* stream);
    void endFailedDownload(AppStream* stream, const QString& message);
    // The favourite of the last played station, else its recent entry.
    Preset::PresetPtr lastPlayedPreset() const;
    // At start-up, when asked for by the setting or "/play".
    void startLastPlayedStation();
    void nameStationAsAnnounced(AppStream* stream);
    void storeStationRecord(AppStream* stream);
    // The user's record of the stream's station, else one made from what
    // the stream knows of it.
    static Preset stationRecordOf(AppStream* stream);
    QPixmap stationLogo(AppStream* stream);
    // A local file's picture or song, its length on the slider.
    void readFileTagsLater(AppStream* stream, const QString& path);
    void showFileTags(AppStream* stream, const BASS::Song& song);
    void showFileLength(AppStream* stream);
    BusyCursor* m_busyCursor = nullptr;
    int m_shownMuteState = 0;
    QIcon m_volumeIcon {QStringLiteral(":/Saffrel/Resources/speaker_medium_16.png")};
    QIcon m_mutedIcon {QStringLiteral(":/Saffrel/Resources/speaker_mute_16.png")};
    QMenu* m_equalizerMenu = nullptr;
    QHash<QString, int> m_retryCounts;
    Preset m_currentPreset;
    int m_fileDuration = 0;
    bool m_volumeChanged = false;
    // Set by every change of the output volume; the setting Volume takes it.
    bool m_outputVolumeChanged = false;
    // Copies of ShowSpectrumBars and ShowSpectrumBarsMP for the quick tick.
    bool m_showSpectrumBars = false;
    bool m_showSpectrumBarsMP = false;
    int m_fiveSecondTicks = 0;
    bool m_stopping = false;
    void storeOutputVolume();
    void storeStationVolume(AppStream* stream);

    // Settings panel, data folder, backups, help and tool commands
    void connectSettingsAndHelpActions();
    // Failed saves of the settings files show in the status bar, also those
    // from before the window was there.
    void connectSettingsStore();
    // The settings that cannot all be applied in place, as the settings
    // dialog found them when it opened.
    struct SettingsSnapshot
    {
        QString proxy;
        bool sortQuickPresets = false;
        bool presetsAsMostPopular = false;
        bool favoriteLogos = false;
        bool weather = false;
        double miniOpacity = 0;
        int cleanUpDays = 0;
    };
    SettingsSnapshot m_settingsSnapshot;
    HelpDlg* m_helpDlg = nullptr;
    QList<int> m_delayedCommands;
    // View options, fonts, colours, themes, languages and the update check
    void connectViewActions();
    void storeAndApplyColors(ColorBars& dialog);
    QStringList m_languageFiles;
    QMenu* m_languageMenu = nullptr;
    bool m_viewMenuOpened = false;

// Custom events, and the reconnects and retries of streams that failed or
// ended (saffrel_events.cpp, saffrel_schedules.cpp, saffrel_reconnect.cpp).
public:
    // A due schedule: its station plays (an open stream of it reused) and
    // records when the schedule says so, for the schedule's length.
    void connectSchedule(const Dravik::Schedule& schedule);
    // The stations of the program's schedules.
    static QSet<QString> scheduledStationIds();
    // Still one of the manager's open streams: a stream object named by an
    // event or a menu may by then have been dropped or play another station.
    bool isStreamOpen(AppStream* stream) const;

public slots:
    void slot_connectPreset();
    void slot_connectSchedule();
    void slot_Cancel();
    void slot_cancelDownload();
    void slot_stopStation();
    // A local file pauses; a network stream plays on.
    void slot_Pause();
    void slot_StartLastPlayedStation();
    // A station's streams changed: every list holding it saves them.
    void slot_streamUpdated(const Preset* preset) override;

private:
    void playSchedule(const Dravik::Schedule& schedule);
    void showNewMetaData(AppStream* stream);
    void moveLastFMStream(AppStream* stream, BASS::Song* song);
    // A station that ended reconnects, through another of its addresses
    // first; a scheduled one only for the time its schedule has left.
    void reconnectFinishedStation(AppStream* stream);
    void streamFinished(AppStream* stream);
    // Posts the play-file event for the file the Recordings pane names.
    void playNextRecording();
    // A timed stream's station connects again after the delay; false once
    // its retries are used up or its schedule's end has passed.
    bool retryTimedConnect(AppStream* stream, int delayMs);
    // The connect failed for good: the station's next address may follow.
    void failConnect(AppStream* stream, int error, const QString& errorText);
    // Why a connect failed, in the listener's words.
    static QString connectErrorText(AppStream* stream, int error);
    // The stream's schedule with the time already recorded taken off;
    // false when no time is left.
    static bool remainingSchedule(AppStream* stream, Dravik::Schedule& schedule);
    // The schedule records again in the mode its stream recorded (0: as it says).
    static Dravik::Schedule resumingSchedule(Dravik::Schedule schedule, int recordingMode);
    void setPendingSchedule(const Dravik::Schedule& schedule, int delayMs);
    // The station connects again after the delay, recording again in the
    // mode given (0: no recording); in the background when it was not the
    // current station.
    void reconnectLater(AppStream* stream, Preset preset, int recordingMode, int delayMs);
    // What the stream records, taken before it is torn down, so that its
    // reconnect records in the same mode, format and folder; the mode, 0
    // when it records nothing.
    int keepRecordingForReconnect(AppStream* stream);
    // The stream address of a station look-up's reply; false when none
    // can be found at all.
    bool stationReplyUrls(AppStream* stream, const QString& reply, QStringList& urls);
    static void playlistReplyUrls(AppStream* stream, const QString& reply, QStringList& urls);
    void connectPlaylistFile(AppStream* stream, const QString& path);
    void takeWebPlayerStream(const QString& pageUrl, QStringList& urls);
    static bool isServerError(int error);

    // Stations to connect again, oldest first: several may end at once.
    struct Reconnect {
        Preset preset;
        bool background = false;
    };
    QList<Reconnect> m_reconnects;
    QList<Dravik::Schedule> m_pendingSchedules;
    // The recordings reconnects take up again, by station id.
    QHash<QString, BASS::CBass::RecordingToResume> m_recordingsToResume;
    // When the running schedule of a station (by id) ends; retries stop then.
    QHash<QString, QDateTime> m_scheduleEnds;
    // The station downloads the Cancel button may end, by request id.
    QList<int> m_pendingDownloads;

// Recording control: starting and stopping recordings, the Record
// button's menus, the format check marks and the log window
// (saffrel_recording.cpp, saffrel_recordmenus.cpp).
public:
    // Starts a recording of the stream (null: the current one), or stops
    // it when it records; true when it records afterwards. Ask: a user is
    // at the window. Choice: the chosen item of the Record button's menus.
    bool startStreamRecording(AppStream* stream, bool ask, bool split, QAction* choice);
    // The recording in that folder and format, anew or taken up after a
    // reconnect; true when it started.
    bool beginRecording(AppStream* stream, const QString& folder, bool split, int type, bool resumed);
    // Takes up the recording the station's reconnect kept; false when it
    // kept none.
    bool resumeRecording(AppStream* stream);
    // A stop-menu choice may only arrange a later stop.
    void stopStreamRecording(AppStream* stream, bool ask, QAction* choice);
    // The engine reported that the stream's recording stopped.
    void onRecordingStopped(AppStream* stream);
    // The station lists show whether the stream's station records.
    void reportRecordingState(AppStream* stream);
    // Searched in the stop, start and interval entries, in that order.
    RecordMenuEntry::Ptr recordMenuEntryByAction(QAction* action) const;
    RecordMenuEntry::Ptr recordMenuEntryByKind(int kind) const;
    void updateRecordingFormatChecks();
    // A line in the open log window; nothing without one.
    void logToLogWindow(const QString& text);
    // Opens the log window, or raises the open one.
    void showLogWindow();
    LogDlg* logWindow() const { return m_logDlg; }
    // A recording was stopped from the window since the Recordings pane
    // last loaded.
    bool isRecordingsListStale() const { return m_recordingsListStale; }

public slots:
    void slot_Record();
    void slot_TB_Record();
    void slot_startRecording(QAction* action);
    void slot_stopRecording(QAction* action);
    void slot_timedSplit(QAction* action);
    void slot_timedRecord(QAction* action);
    void slot_StartRecording();
    void slot_StartRecordingLastFM();
    void slot_stream_StopRecording(AppStream* stream);
    void slot_recordToRAW();
    void slot_recordToMP3();
    void slot_recordToWMA();
    void slot_recordToAAC();
    void slot_recordToOGG();
    void slot_logDlgFinished(int result);
    void slot_menuSleeperAction();

private:
    void createRecordingMenus();
    void connectRecordingActions();
    void addStopMenuEntry(QAction* action, int kind, int seconds);
    void addStartMenuEntry(QAction* action, int kind, int seconds);
    void addIntervalEntry(QAction* action, int kind, int seconds);
    QMenu* createIntervalMenu(int kind);
    void orderSplittingItems();
    void storeRecordingType(int type);
    // The entry of a timed sub-menu's item; null for any other action.
    RecordMenuEntry::Ptr intervalEntry(QAction* action) const;
    // Empty when no folder can be formed or the user cancelled.
    QString recordingFolderName(AppStream* stream, bool split) const;
    QString recordingPath(AppStream* stream, bool ask, bool split);
    bool createRecordingFolder(const QString& path, bool ask);
    // A start the user asked for that left the stream unrecorded says why.
    static void reportRecordingNotStarted(const QString& reason);
    void pendingRecordingOnStart(AppStream* stream);

    QList<RecordMenuEntry::Ptr> m_stopEntries;
    QList<RecordMenuEntry::Ptr> m_startEntries;
    QList<RecordMenuEntry::Ptr> m_intervalEntries;
    QAction* m_recordMenuSeparator = nullptr;
    bool m_recordingsListStale = false;
    LogDlg* m_logDlg = nullptr;
    // The Last.fm stream whose pending recording starts after a delay.
    QPointer<AppStream> m_lastFMRecordingStream;
    // The other streams whose pending recordings start after a delay, in
    // the order they started.
    QList<QPointer<AppStream>> m_pendingRecordingStreams;

// Companion programs, closing and exit (saffrel_companions.cpp, saffrel_exit.cpp).
public:
    // Command 0 plays the video id's watch page in VLC; the others go to the
    // video player, started first when start allows.
    bool sendPlayerCommand(uint command, const QString& text, bool start);
    // The tag writer gets a finished recording's tag job; its file goes on
    // the tag writer's list of this run's recordings first.
    void sendTagJob(const QString& job) override;
    // A command to the tag writer. With start the command is queued and the
    // link set up, the tag writer started when it does not answer; without,
    // it goes out only over a link set up already.
    void connectTagsServer(int command, const QString& text, bool start);
    // The tag jobs no tag writer has taken yet, oldest first.
    QStringList pendingTagJobs() const;
    // The tag jobs still waiting when the window goes are kept in a journal
    // beside the recordings (with the recordings' side files), and the
    // next start hands them to the tag writer.
    void keepPendingTagJobs();
    // The run's list of recordings for the tag writer starts with the
    // recording folders; then the jobs a former run left go out.
    void resumeTagJobs();
    bool openInCompanionBrowser(const QString& url) override;
    void closeCompanionBrowser();
    bool openInVlc(const QString& url);

public slots:
    void slot_playerCommandReceived(uint command, const QString& text);
    void slot_tagsCommandReceived(uint command, const QString& text);
    // Tries the waiting commands on a started video player: they go once
    // it takes the first, or it has said it is ready.
    void slot_playerStarted();
    // The started tag writer has had its time: the queue goes to it.
    void slot_tagWriterStarted();
    // Lyrics found for the current stream's song go into its file's tags.
    void slot_lyricsFound(const QString& lyrics);
    void slot_Quit();
    void slot_doExit();
    void slot_restartApp();
    // Stops the current stream before the window goes.
    void slot_aboutToQuit();

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void connectExitActions();
    void connectAccountActions();
    bool startPlayerProgram();
    bool deliverPlayerCommand(uint command, const QString& text, bool start);
    bool sendToPlayer(uint command, const QString& text);
    bool sendQueuedPlayerCommands();
    void dropPlayerQueue(const QString& reason);
    void sendToBrowser(Win::WindowHandle browser, const QString& url);
    void createPlayerServer();
    void createTagsServer();
    void deliverTagCommands();
    bool sendTagsHandshake();
    bool sendQueuedTagCommands();
    void startTagWriter();
    void dropTagWriterLink(const QString& path);
    void reportTagWriterFailure(const QString& path);

    // Velmora's server for the video player's commands; while it exists the
    // video player was started by this run and has not said it closes.
    QT_EXT::IPCSocket* m_playerServer = nullptr;
    // Commands for a video player started here that has not taken any yet.
    QList<QPair<uint, QString>> m_videoPlayerQueue;
    // Until when a started video player may take the queue.
    QDeadlineTimer m_playerAnswerDeadline;
    // Velmora's server for the tag writer's answers; while it exists the
    // link to the tag writer is set up.
    QT_EXT::IPCSocket* m_tagsServer = nullptr;
    // Commands for the tag writer (number and text) it has not taken yet.
    QList<QPair<uint, QString>> m_tagCommands;
    // Checks left for a started tag writer; 0 while none is starting.
    int m_tagWriterChecksLeft = 0;
    bool m_tagWriterReported = false;
    // The cover pictures of this run's tag jobs: the tag writer deletes each
    // once it has written the job's file, which may be after the window went.
    QStringList m_tagJobCovers;
    // What the tag writer may write in this run.
    QT_EXT::TagTargetList m_tagTargets {QT_EXT::TagTargetList::defaultFolder()};

// Play and record action states, track display and the display timer
// (saffrel_playcontrols.cpp, saffrel_displaytimer.cpp).
public:
    // The play button, the tray's next-track action and the taskbar buttons.
    void updatePlayButton(AppStream* stream);
    void updatePlayButtonTexts();
    // The Record button (icon, menu, texts), the taskbar buttons and the
    // start menu's item that needs an MP3 stream.
    void updateRecordControls(AppStream* stream);
    void updateRecordButton(AppStream* stream);
    void updateRecordButtonTexts(AppStream* stream);
    // The tray's record action and the recording file details.
    void updateTrayRecordAction(AppStream* stream);
    void updateTaskBarButtonStates();
    void showNothingPlayingOnTaskBar();
    // The current station records unheard after the media controls' stop.
    bool isListeningStopped() const;
    void slot_mediaPlay();
    void slot_mediaStop();
    void slot_openAddress(const QString& address);
    // For the given stream, else the current one.
    bool isStreamRecording(AppStream* stream = nullptr) const;
    // For the given stream, else whether any stream plays.
    bool isStreamPlaying(AppStream* stream = nullptr) const;
    bool isStreamConnecting() const;
    void clearRecordingLabels();
    const TaskBarWin& taskBar() const { return m_taskBar; }

    // Made with the recording menus and the tray; null before and without.
    QMenu* recordStartMenu = nullptr;
    QMenu* recordStopMenu = nullptr;
    // The start menu's "Current song only": only an MP3 stream can cut it.
    QAction* currentSongOnlyAction = nullptr;
    QAction* trayRecordAction = nullptr;
    QAction* trayNextTrackAction = nullptr;

    // Track and format lines, title and the track entries of a recording.
    void showTrackInfo(AppStream* stream);
    void updateStreamDetails(AppStream* stream);
    void refreshBitrate(AppStream* stream);
    // "<type> <mode> <bitrate>" of the stream's channel.
    static QString streamFormatText(AppStream* stream);
    // Stopped is false for a failed connect and for the end of a track of
    // a stream that plays on (Last.fm, track lists).
    void showStoppedState(AppStream* stream, bool stopped);
    void resetPlayerDisplay(AppStream* stream);
    // The last info line shown, put back after a temporary text.
    const QString& infoText() const { return m_infoText; }
    using TrackEntry = RecMetaDataBin::MetadataPtr;
    using TrackEntries = QList<RecMetaDataBin::MetadataPtr>;
    bool playRecordingTrack(const QString& path, const QString& title, const TrackEntries& entries,
                            const TrackEntry& entry);
    bool playTrackEntry(const QString& path, const QString& title, const TrackEntry& entry);
    void updateCurrentTrack(int positionSeconds);

    // Cover art of the current stream's track.
    void showCoverArt(AppStream* stream);
    void showCoverPicture(AppStream* stream, const QPixmap& picture, bool toMiniPlayer);
    // Null shows the label's own picture again, fitted.
    void setCoverPixmap(const QPixmap* picture);
    void showCoverArtSearching(AppStream* stream);
    void noteCoverArtArtist(AppStream* stream);
    void showNoCoverArt(AppStream* stream);
    void clearTrackDisplay(AppStream* stream);
    bool isCoverArtBusy() const { return m_busyMovie.state() == QMovie::Running; }
    const QPixmap& noCoverPixmap() const { return m_noCoverPixmap; }
    // How long a look-up that never answers shows the busy animation (20
    // seconds unless set); from the next look-up on.
    void setCoverArtTimeLimit(int milliseconds) { m_coverArtTimeLimitMs = milliseconds; }
    int coverArtTimeLimit() const { return m_coverArtTimeLimitMs; }

public slots:
    void slot_displayTimerUpdate();
    void slot_coverArtReady(BASS::BassQt* stream, BASS::CoverArt::coverArtType type);
    void slot_clearCoverArt();
    void slot_resetSchedules();
    void slot_NextStream();

private:
    QIcon m_playIcon {QStringLiteral(":/Saffrel/Resources/play_large.png")};
    QIcon m_stopIcon {QStringLiteral(":/Saffrel/Resources/stop_large.png")};
    QIcon m_notRecordingIcon {QStringLiteral(":/Saffrel/Resources/Recording_Mini.png")};
    QIcon m_recordingIcon {QStringLiteral(":/Saffrel/Resources/PlayerRecord.png")};
    QFileInfo m_recordingFileInfo;

    BASS::TrackInfo storeTrackInfo(AppStream* stream);
    void showTrackLine(const QString& text);
    void updateFavoriteBitrate(AppStream* stream, int bitrate);
    void resetPlayer(AppStream* stream, bool stopped);
    void showNewTitle(AppStream* stream);
    static bool isTitleAccepted(AppStream* stream, const QString& text);
    void requestCoverArt(AppStream* stream, int provider);
    void stopBusyAnimation();
    void followFilePositions(AppStream* current);
    void showEntryLength(const TrackEntry& entry);
    void showTrackEntry(AppStream* stream, const TrackEntry& entry);
    static void seekTo(AppStream* stream, qint64 seconds);
    QString m_infoText;
    QPixmap m_noCoverPixmap {QStringLiteral(":/Saffrel/Resources/nocover.png")};
    QTimer* m_coverArtTimeout = nullptr;
    int m_coverArtTimeLimitMs = 20000;
    // The artist whose cover art was shown last.
    QString m_lastArtist;
    // Counts the changes of the cover label: a picture scaled on a worker
    // is shown only when nothing changed the label since it was handed over.
    int m_coverScaling = 0;
    // The played recording's song index and the song playing.
    QString m_trackListPath;
    QString m_trackListTitle;
    TrackEntries m_trackEntries;
    TrackEntry m_currentTrackEntry;
// Station list columns, time and size labels, favourites, the recordings clean-up and preset labels
public:
    // A column resized or moved in one station list is repeated in the
    // others; the changed lists are stored at the next display tick.
    virtual void updateTreeStationsColumnWidths(QObject* sourceList, int section, int size);
    virtual void updateTreeStationsColumnMoved(QObject* sourceList, int logicalIndex, int oldVisualIndex,
                                               int newVisualIndex);
    virtual void saveStationListColumns();
    bool isColumnsChanged() const { return m_columnsChanged; }

    void setTimeLabel(QLabel* label, int seconds);
    void clearPlayTimeLabel();
    // Display timer parts: the playing time, and the recorded time, the
    // time left of a timed recording and the file size.
    void updatePlayTimeLabel(AppStream* stream);
    void updateRecordingLabels(AppStream* stream);
    // A second size of 0 is not shown.
    void setSizeLabel(QLabel* label, qint64 bytes, qint64 secondBytes);

    // Stores or deletes the station in the favourites database; an add of
    // a stored favourite is refused with a message. The preset's favourite
    // flag follows the outcome; a station the database refuses stays a
    // favourite, kept as not saved (storeFavorite).
    virtual bool setFavorite(Preset* preset, bool add);
    // Saves the station in the favourites database after the stations kept
    // as not saved. Refused, it is kept as not saved: the status bar and the
    // log tell the database's error, its tray menu entry says "not saved",
    // and the next favourite saved stores it too.
    bool storeFavorite(Preset* preset, int mode);
    void saveUnsavedFavorites();
    bool isUnsavedFavorite(const QString& stationId) const override;
    // Asks first unless the directory knows the station; refuses a track
    // list or a single track.
    void addCurrentToFavorites(bool ask);
    // A directory station is stored with its id, any other through
    // setFavorite; false when refused or not stored.
    bool addToFavorites(Preset* preset, bool ask) override;

    // Starts the clean-up of old recordings with its cancel link in the
    // status bar; a running one is stopped instead.
    void startCleanUp(bool reportResult) override;
    bool isCleanUpRunning() const override;
    void stopCleanUp(bool terminate) override;
    CleanupRecordings& cleanupRecordings() { return m_cleanupRecordings; }
    // Null until the first clean-up start.
    QLabel* cleanUpLink() const { return m_cleanUpLink; }

    // Menu entries show a station name cut to 50 characters; an empty
    // quick preset slot is "A Preset", "B Preset", ... (the index counts
    // from 0).
    static QString shortMenuText(const QString& text);
    static void emptyPresetLabel(QString& text, int index);

public slots:
    void slot_addToFavs();
    void slot_editSchedules();
    // The schedule editor for the station that plays; the station menus
    // schedule the others.
    void slot_scheduleRecording();
    void slot_changeRecordingFolder();
    void slot_openRecordingFolder();
    // The recordings dialog: old and small recordings to delete.
    void slot_cleanUpRecordingFolder();
    void slot_convertFile();
    void slot_cleanUpOldRecordings();
    void slot_cleanUpLinkClicked(const QString& link);
    void slot_cleanupRecsFinished(int deleted, bool reportResult);

private:
    QList<TreeBase*> stationListPanes() const;
    // The station lists but the source and the panes of the given types.
    QList<TreeBase*> otherStationLists(QObject* sourceList, std::initializer_list<int> leftOutTypes) const;

    // The schedule timer's part: once an hour of run time, the clean-up
    // of old recordings when it is due.
    void countCleanUpTick();
    // The display timer runs while a stream, the sleep timer or a change
    // waiting for its tick gives it something to do (a station's volume
    // waits for a stream).
    bool hasDisplayWork() const;
    void wakeDisplayTimer();
    void connectFavoriteActions();
    void connectRecordingToolActions();

    bool m_columnsChanged = false;
    int m_cleanUpTicks = 0;
    qint64 m_lastRecordingFileSize = 0;
    QLabel* m_cleanUpLink = nullptr;
// Station logo and flag, and the equalizer menu (saffrel_streaminfo.cpp, saffrel_equalizer.cpp).
public:
    // The encyclopedia's language of a language file: its first two letters
    // ("sp" gives "es", "po" "pl"), "en" for an empty name.
    static QString encyclopediaLanguage(const QString& languageFile);
    // Ctrl+click opens the encyclopedia on the country, or for a location
    // "place - country" a web search for the place.
    void showStationFlag(AppStream* stream);

public slots:
    void slot_logoFound(HttpLogo* loader, const QString& stationId, AppStream* stream, const QPixmap& logo);
    void slot_EQMenu(QAction* action);
    void slot_equalizerClicked();
    void slot_equalizerEnabled(bool enabled);
    void slot_equalizerValuesChanged();
    void slot_equalizerPresetChanged(const QString& name, QString& values);

private:
    static QString lastFMUserPage();
    void openEqualizerDialog();
    // Open while the equalizer window is shown.
    BASS::EqualizerDlg* m_equalizerDialog = nullptr;

// Active stations, status texts and the mini player (saffrel_activestations.cpp,
// saffrel_miniplayer.cpp, saffrel_viewslots.cpp).
public:
    // Refresh job keys: the favourites and the exclude list from the server.
    static const int kFavoritesRefresh = 10;
    static const int kExcludeListRefresh = 1000;

    // "n/m" of the current stream among the playing ones; full also brings
    // the lists of open streams in line.
    void updateActiveStationsLabel(bool full);
    void showStationNavigation(bool show);
    void showActiveStationsMenu(const QPoint& globalPosition);
    void refreshPlayingLists();
    void refreshLibraryRow(AppStream* stream);
    void endBusy();
    void endBusyForStream(AppStream* stream);
    // The window owns the job; a job of the same key is replaced.
    void addRefreshJob(int key, BrontalRadioAPI* job);
    // Once the last running job has ended, "Refresh finished" is shown.
    void refreshFinished(int key);
    bool isRefreshRunning() const { return !m_refreshJobs.isEmpty(); }

    void setStreamStatusParts(AppStream* stream, const QString& first, const QString& second, bool ellipsis);
    void showInfoLine(const QString& text);
    void showStoredInfoText();
    // Only while the mini player exists.
    void showMiniPanel();
    // The mini player's requests reach the window through its signals.
    void connectMiniPanel();
    void updateNowPlaying(AppStream* stream);
    void updateMiniPanelPlaying(AppStream* stream);
    void updateMiniPanelRecording(AppStream* stream);
    void updateMiniPanelTitle(AppStream* stream);
    // A minimize of the window or the mini player, when the tray takes it:
    // the next display tick hides both.
    bool hideToTrayLater();
    void hideToTrayIfAsked();
    // The first tick after the mini player was shown gives it the focus.
    void activateMiniPanelIfAsked();
    // Null until first shown.
    MiniPanel* miniPanel() const { return m_miniPanel; }
    bool isMiniMode() const { return m_miniMode; }
    bool isTreeMenuActive() const { return m_treeMenuActive; }
    // Null until the status line is first clicked.
    LineEditLabel* quickSearchLine() const { return m_quickSearch; }
    StationsAPI& stationsApi() { return m_stationsApi; }

public slots:
    void slot_refreshFavsFinished();
    void slot_refreshExcludeListFinished();
    void slot_updateTaskBarWinButtons();
    void slot_miniPanel();
    void slot_miniPanelMinimized();
    // Hides a visible window, brings a hidden one back.
    void slot_minimizeToTray();
    void slot_lblStatusMouseLeftButton(QWidget* label, const QPoint& globalPosition);
    void slot_lblFlagMouseLeftButton(QWidget* label, const QPoint& globalPosition);
    void slot_lblActiveStationsMouseLeftButton(QWidget* label, const QPoint& globalPosition);
    void slot_frameTrackPanelMouseRightButton(const QPoint& globalPosition);
    void slot_bitrateMouseLeftButton(QWidget* label, const QPoint& globalPosition);
    void slot_treeLibraryMouseButtonLeft(QWidget* widget, const QPoint& globalPosition);
    void slot_lblFlagMouseRightButton(QWidget* label, const QPoint& globalPosition);
    void slot_toggleOrientation();
    void slot_treeMenuActive(bool active);
    void slot_playFromClipboard();
    // A directory search for the quick search line's text.
    void slot_searchEditFinished();

private:
    void connectPanelLabels();
    void showMiniPanelPicture(AppStream* current);
    // The loading animation while the window looks for cover art, then the picture.
    void showMiniPanelLoading(AppStream* current);

    QMap<int, BrontalRadioAPI*> m_refreshJobs;
    MiniPanel* m_miniPanel = nullptr;
    bool m_miniMode = false;
    bool m_hideToTray = false;
    bool m_activateMiniPanel = false;
    bool m_treeMenuActive = false;
    LineEditLabel* m_quickSearch = nullptr;

// Quick presets menus, tool bars and station buttons (saffrel_quickpresets.cpp,
// saffrel_toolbars.cpp, saffrel_stationbuttons.cpp).
public:
    // Action data up to this value never denotes a station.
    static const quint64 kLastNonStationData = 20;

    // The quick presets menu plays a station; its entries carry their
    // station's address and the station records its entry.
    void createQuickPresetsMenu();
    QMenu* quickPresetsMenu() const { return m_quickPresetsMenu; }
    // "Set quick preset": one entry per slot, its position as data; not
    // made while the quick presets are the most played favourites.
    void createSetPresetsMenu();
    QMenu* setPresetsMenu() override;
    static void setPresetActionText(QAction* action, const Preset& preset);
    static void setPresetActionIcon(QAction* action, const Preset& preset);
    bool isInQuickPresets(const Preset& preset) const override;
    Presets* quickPresets() override;
    bool isInQuickPresetsById(const QString& stationId) const override;
    // The station an action's data refers to while that record is still in
    // the quick presets, the tool bar presets or the top stations; else null.
    Preset* stationOfAction(const QAction* action) const;
    // Ctrl held: the station lists scroll to it; else it plays, as the
    // favourite of the same id when there is one.
    void playToolbarStation(Preset* preset);

    void setupToolBars();
    void connectToolBar(QToolBar* toolBar);
    // True when the user accepted the customisation.
    bool showToolBarDialog(QWidget* parent = nullptr) override;
    bool takeDrop(QDropEvent* event) override;
    void getToolBars(QList<QToolBar*>& list) const override;
    QT_EXT::QtToolBarManager* toolBarManager() const { return m_toolBarManager; }
    QAction* presetMenuAction() const { return m_presetMenuAction; }
    void createStationButtons();
    void addTopStationButtons();
    const QList<Preset::PresetPtr>& topStations() const { return m_topStations; }
    void removeStationButtons(bool topOnly);
    void removeStationButton(const QString& stationId) override;
    void removeActionFromToolBars(QAction* action) override;
    bool isStationOnToolbar(const QString& stationId) const override;
    bool isActionOnToolBar(QAction* action) const override;
    QToolBar* toolBarByName(const QString& name) const;
    void requestButtonLogo(QAction* action, Preset* preset);
    // A "text/station_id" drop: the tool bar that takes the dropped
    // stations, or null (not on a tool bar, or a button moved within its
    // own tool bar, which is done here).
    virtual QToolBar* stationDropToolBar(QDropEvent* event);
    // The same for a drag from the source widget (null: another program)
    // dropped at the window position.
    QToolBar* stationDropTarget(QObject* source, const QPoint& position);
    // A button for the station on the tool bar and the station in the tool
    // bar presets; with checkDuplicate a station that has a button already
    // is refused. True when the button was added.
    bool addStationToToolBar(QToolBar* toolBar, Preset* preset, bool checkDuplicate);

public slots:
    void slot_presetPlayActionTriggered(QAction* action);
    void slot_presetSetActionTriggered(QAction* action);
    void slot_presetButtonTriggered();
    void slot_setPresetMenuShow() { m_setPresetMenuShowing = true; }
    void slot_setPresetMenuHide() { m_setPresetMenuShowing = false; }
    bool isSetPresetMenuShowing() const { return m_setPresetMenuShowing; }
    void slot_sortQuickPresetMenu();
    void slot_toolBarTriggered(QAction* action);
    void slot_configureToolBars();
    void slot_iconSizeChangedMainTB(const QSize& size);
    // Shrinks the navigation area by the height of the tool bar rows.
    void slot_orientationChanged(Qt::Orientation orientation);

private:
    void fillMostPopularPresets();
    void refreshPresetMenus();
    QString quickPresetLabel(const Preset& preset) const;
    // The station of the current stream, else the selected one.
    Preset stationToActOn();
    // Before the given action, else at the end.
    QAction* addStationButton(QToolBar* toolBar, Preset* preset, const QString& name, QAction* before);
    void placeStationBefore(QToolBar* toolBar, Preset* moved, const Preset* station);
    void createShareMenu();
    void createStopAllMenu();
    void createRandomStationMenu();
    void showButtonLogo(HttpLogo* loader, const QPixmap& logo);

    QMenu* m_quickPresetsMenu = nullptr;
    QMenu* m_setPresetsMenu = nullptr;
    QAction* m_nothingFoundAction = nullptr;
    QAction* m_presetMenuAction = nullptr;
    bool m_setPresetMenuShowing = false;
    QT_EXT::QtToolBarManager* m_toolBarManager = nullptr;
    QList<Preset::PresetPtr> m_topStations;

// Favourites, quick presets and station buttons kept in step with the lists
// and menus (saffrel_favoritestore.cpp, saffrel_quickpresets.cpp,
// saffrel_stationbuttons.cpp).
public:
    // Asks first; a directory station is also taken off the user's online
    // favourites. False when not asked through or not removed.
    bool removeFromFavorites(Preset* preset) override;
    // The first free slot; a station that is no favourite may become one.
    void addToQuickPresets(Preset* preset) override;
    void addToQuickPresetsById(const QString& stationId) override;
    // Asks whether a station that is no favourite should become one.
    void offerAsFavorite(const Preset& preset);
    void notifyPresetChanged(QAction* action) override;
    // The tray's letter menus, while they are built.
    void addFavoriteToMenu(const Preset* preset);
    void removeFavoriteFromMenu(const Preset* preset);
    // The tool bar the user picks takes a button for the station.
    void chooseToolbarForStation(Preset* preset) override;
    // Every station list shows the station's row, when it has one.
    void scrollStationListsTo(const QString& stationId);
    // Station ids dropped on a station tool bar, or a button dragged there
    // from another bar (the source), which moves.
    void dropStationsOnToolBar(QToolBar* toolBar, QObject* source, const QMimeData* data);

signals:
    void signal_presetChanged(QAction* action);
    void signal_toolbarStationDropped(QToolBar* toolBar, Preset preset);

public slots:
    void slot_removeFromFavs();
    void slot_addFavorite();
    void slot_favoriteAdded(Preset preset);
    void slot_favoriteRemoved(Preset preset);
    void slot_treeFavsRemoveAll();
    void slot_presetChanged(QAction* action);
    void slot_toolbarStationDropped(QToolBar* toolBar, Preset preset);
    // The quick presets editor, modeless and made once until its OK.
    void slot_editPresets();
    void slot_presetsDlgAccepted();
    // The station buttons editor, modal; an accepted change makes the
    // buttons anew.
    void slot_editToolbarStations();

    // Searches with a field prefix ("g:" or "genre:" and the like), the
    // Search pane shown; nothing for an empty text.
    void searchShoutcastGenre(const QString& genre);
    void searchGenre(const QString& genre, bool shortForm) override;
    void searchTags(const QString& tags, bool shortForm) override;
    void searchCountry(const QString& country, bool shortForm) override;
    void searchCountryOnly(const QString& country);
    void searchCountryStateRecord(const QString& state);
    // A text with "|" holds its own fields and goes unchanged.
    void searchCountryState(const QString& state, bool shortForm) override;
    void searchText(const QString& text);
    // The encyclopaedia's article in the interface's language.
    void openEncyclopediaArticle(const QString& text) override;

public slots:
    // The random station drop-down: an entry without data picks a
    // favourite, the user's country entry asks by country, any other by genre.
    void slot_randomStation(QAction* action);
    void slot_groupBySearch(QAction* action);
    void slot_groupByFavs(QAction* action);
    void slot_searchStatusText(const QString& text);
    void slot_searchResultsPanel();
    void slot_ShowBrowserOnlyStations();
    void slot_showStationLogosInSearchResults();
    // The search and favourites panes' favourite commands: added without
    // a question, removed after one.
    void slot_searchAddFavorite(Preset* preset);
    void slot_searchRemoveFavorite(Preset* preset);

private:
    void searchPrefixed(const QString& text, const QString& prefix);
    void requestRandomStation(const QString& genre, const QString& country);
    void requestFavoriteLogo(const Preset& preset);
    // The rows of the station in every station list.
    QList<QPair<TreeBaseStations*, TreeStationItem*>> stationRowsOf(const QString& stationId) const;
    void connectStationList(TreeBase* pane);
    // A station list took a row's station as a favourite or gave it up
    // (the directory told, or a station of the user's stored): the
    // database, the favourites and the menus follow.
    void followListFavorite(Preset preset, bool added);
    // A button dragged to a station tool bar, before the button of the
    // action when there is one: its station's list entry names the new bar.
    void moveStationButton(Preset* moved, QToolBar* toolBar, QAction* before);
    // Every station tool bar's buttons as the tool bar presets list them.
    void addToolbarPresetButtons();

    QPointer<PresetsDlg> m_presetsDlg;

// Now-playing and station menus, search dispatch and random stations, drops
// onto the window (saffrel_nowplayingmenus.cpp, saffrel_search.cpp,
// saffrel_drops.cpp).
public:
    // The Last.fm song menu for a Last.fm station, else the full station
    // menu; the widget is not read.
    void showNowPlayingMenu(QWidget* widget, const QPoint& globalPosition);
    void showLastFMSongMenu(QWidget* parent, const QPoint& globalPosition);
    // Not full: only the quick presets menu.
    void showStationMenu(QWidget* parent, const QPoint& globalPosition, bool full);
    // At most ten stations, "1. NAME" to "0. NAME"; the chosen one connects.
    void showRecentStationsKeyMenu(QWidget* parent, const QPoint& globalPosition);
    void showFavoritesKeyMenu(QWidget* parent, const QPoint& globalPosition);
    // The tray menu in place, its mute entry following the current stream.
    void execInfoPanelMenu(const QPoint& globalPosition);
    // The last track heard before playback stopped.
    const QString& lastTrackName() const { return m_lastTrackName; }
    void rememberLastTrack(AppStream* stream);

    // A stream address connects at once (allowUrl); any other text is an
    // artist, Shoutcast or directory search by its prefix, remembered.
    void searchOrConnect(const QString& text, const QString& prefix, bool allowUrl) override;
    void repeatSearch(SearchHistory* item, bool allowUrl);
    // The search panes' search by fields.
    void searchStations(const StationFilter& fields, bool refresh) override;
    // At most 30 searches, the oldest reused; a text with "|" is not kept.
    void addSearchHistory(const QString& text, const QString& kind);
    const SearchHistoryList& searchHistory() const { return m_searchHistory; }
    QMenu& searchHistoryMenu() { return m_searchMenu; }
    // A random favourite, or a random station of the directory.
    void playRandomStation(bool fromFavorites);
    bool isRandomStationRequested() const { return m_randomStationRequested; }
    BrontalRadioAPI& directoryClient() { return m_radioApi; }

    // What a drop left for the slot it scheduled.
    const QString& droppedName() const { return m_droppedName; }
    const QString& droppedText() const { return m_droppedText; }
    const QString& spotifyLookupUrl() const { return m_spotifyLookupUrl; }

public slots:
    void slot_infoPanelMouseLeftButton(const QPoint& globalPosition);
    void slot_lblCoverArtMouseLeftButton(QWidget* label, const QPoint& globalPosition);
    void slot_infoPanelMouseRightButton(QWidget* label, const QPoint& globalPosition);
    void slot_LastFMMenu(QAction* action);
    void slot_searchMenuTriggered(QAction* action);
    // A random favourite with Ctrl held, else one of the directory.
    void slot_randomStation();
    void slot_stationFound(const BASS::Station* station);
    void slot_bnAPI_requestFinished(int id, bool error);
    // Offers to play a dropped database file, then to import its stations.
    void slot_importStations();
    // The search dialog preset with the dropped address.
    void slot_connectURL();
    // The "URL or search" dialog over the remembered searches: its address
    // plays, its search runs, or the remembered searches are forgotten.
    void slot_showSearch();
    // The dialog with the text in its box.
    void runSearchDialog(const QString& text);
    // A dropped list of stations, one "{id|name|country|genre|website|urls}"
    // a line, becomes favourites.
    void slot_processDroppedText();

// Video downloads (saffrel_videodownloads.cpp).
public slots:
    // Queues the video of an address or id in the Downloads pane, shows
    // that pane, and gives the video player its download caption again.
    void slot_downloadVideo(const QString& address);

public:
    // A TreeDownloads; null when the pane is not open.
    QWidget* downloadsPane() const;
    bool isDownloadingVideos() const;
    void cancelVideoDownloads();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void connectMenuAndSearchSignals();
    void connectSongMenuCommands();
    void addNowPlayingSongItems(QMenu& menu, AppStream* stream);
    void addQuickPresetsMenu(QMenu& menu);
    void setArtistStationText(AppStream* stream);
    void execStationKeyMenu(const QList<Preset::PresetPtr>& stations, const QPoint& globalPosition);
    void searchStationsOf(int pane, const QString& query);
    bool dropStationOnToolBar(QDropEvent* event);
    bool dropShellFile(const QMimeData* data);
    bool openDroppedFile(const QString& name);
    bool dropTrackChart(const QMimeData* data);
    bool dropLinks(const QMimeData* data);
    bool dropText(const QString& text);
    void dropTrackLines(const QString& text);
    int addDroppedStations(const QStringList& lines);

    QString m_lastTrackName;
    // The now-playing menus' entries and what each does with the current
    // stream's song.
    QHash<QAction*, std::function<void(const BASS::Song&)>> m_songCommands;
    bool m_randomStationRequested = false;
    int m_randomRequestId = 0;
    QString m_droppedName;
    QString m_droppedText;
    QString m_spotifyLookupUrl;
// Tray icon and tray menu (saffrel_tray.cpp, saffrel_traypopup.cpp,
// saffrel_traylists.cpp, saffrel_icons.cpp).
public:
    // Builds the tray menu and the tray icon, deleting those of an earlier
    // build first; without a notification area the icon stays hidden.
    void createTrayIcon();
    // The normal and recording pictures of a tray icon set (1 for any
    // number but 2 to 4), shown at once.
    void setTrayIconSet(int set);
    // Once: the stored tray icon set and the program-wide icons.
    void initIcons();
    // The recording picture while the stream records, else the normal one.
    void updateTrayIcon(AppStream* stream);
    void updateTrayToolTip(AppStream* stream);
    // True when minimizing goes to the tray; hide also hides the window.
    bool canHideToTray(bool hide);
    // Unless forced: only with the option on, a tray, the window not active
    // and the mini player not showing the stream.
    void showNewTrackPopup(AppStream* stream, const QPixmap* logo, bool force);
    // Stop, record, mute and set-preset entries: usable while a stream plays.
    void enableTrayStreamEntries(bool enable);
    void enableTrayBookmarkAction(bool enable);
    void setTrayFavoriteActionsState(bool cannotAdd);
    void updateTrayMuteIcon(const QIcon& icon);
    // The tray's part of a new title: tool tip and new-track pop-up.
    void showTrayTitle(AppStream* stream);
    // The new-track pop-up with the stream's logo.
    void offerNewTrackPopup(AppStream* stream);
    // Tool tip, picture and entries for a stream that started or stopped.
    void showTrayStarted(AppStream* stream);
    void showTrayStopped(AppStream* stream);
    // A balloon of the tray icon; an information box without a shown icon.
    void showTrayInformation(const QString& text);
    void hideTrayIcon();
    // The stream of the address when it is still one of the playing ones.
    AppStream* playingStreamAt(quint64 address) const;
    static QChar menuLetter(const QString& text);
    QSystemTrayIcon* trayIcon() const { return m_trayIcon; }
    TrayMenu* trayMenu() const { return m_trayMenu; }
    // Null until the first new-track pop-up.
    PopupInfo* popupInfo() const { return m_popupInfo; }

    QAction* trayBookmarkAction = nullptr;
    QAction* trayStopAction = nullptr;
    AppAction* trayMuteAction = nullptr;
    QAction* trayRestoreAction = nullptr;
    QAction* trayAddFavoriteAction = nullptr;
    QAction* trayRemoveFavoriteAction = nullptr;
    QAction* trayExitAction = nullptr;
    // The "Set quick preset" entry: the window's own set menu.
    QAction* traySetPresetAction = nullptr;
    // Made once, in the File menu; it survives tray rebuilds.
    QAction* minimizeTrayAction = nullptr;
    // The placeholder of the favourites and day menus.
    QAction* trayEmptyAction = nullptr;
    QMenu* trayIconMenu = nullptr;
    QMenu* trayFavoritesMenu = nullptr;
    QMenu* trayRecentMenu = nullptr;
    // Today first.
    QList<QMenu*> trayDayMenus;

public slots:
    void slot_iconActivated(QSystemTrayIcon::ActivationReason reason);
    void slot_messageClicked();
    void slot_chooseTrayIcon(QAction* action);
    void slot_popupMenu();
    void slot_popupActivated(AppStream* stream, QSystemTrayIcon::ActivationReason reason);
    void slot_minimizeToSystemTray();
    void slot_showNewTrackMessage();
    void slot_sendToLiveMessenger();
    void slot_showNewTrackMessageHorizontally();
    void slot_recentAboutToShow();
    void slot_recentStationMenu(QAction* action);
    void slot_favsAboutToShow();
    void slot_Favorite(QAction* action);
    void slot_incVolume();
    void slot_decVolume();

private:
    void createTrayActions();
    void createTrayMenus();
    void fillTrayMenu();
    void addPresetMenusToTray();
    void placeMinimizeEntry(QAction* separator);
    void connectTrayOptions();
    void deleteTray();
    QAction* addRecentStationAction(QMenu* menu, const Preset::PresetPtr& preset);
    QAction* addFavoriteAction(QMenu* menu, const Preset* preset);
    // The station's name in the Favorites menu, marked while not saved.
    QString favoriteMenuText(const Preset& preset) const;
    void showFavoriteSaved(const Preset& preset);
    void reportNoTray();
    // A visible window is hidden, a hidden one restored.
    void toggleWindowShown();

    QSystemTrayIcon* m_trayIcon = nullptr;
    TrayMenu* m_trayMenu = nullptr;
    PopupInfo* m_popupInfo = nullptr;
    // Everything a tray build made, deleted by the next build.
    QList<QPointer<QObject>> m_trayParts;
    QMap<QChar, QMenu*> m_favoriteLetterMenus;
    // Favourites the database refused, by station id, until it takes them.
    QMap<QString, Preset> m_unsavedFavorites;
    bool m_recentMenuBuilt = false;
// Station edits, favourites and schedules (saffrel_stationedits.cpp, saffrel_schedules.cpp).
public:
    // Copies an edited station into its cached record, its favourite record
    // and the favourites database; the station views show it again (every
    // current page with refreshAll).
    void updateStation(Preset* preset, bool refreshAll);
    // True when the directory found the station; its changes then reach
    // every copy. Interactive shows the request and its outcome.
    bool updateFavorite(Preset* preset, bool interactive) override;
    // Null edits a new station; viewOnly shows one that cannot be changed.
    void showStationProperties(Preset* preset, bool viewOnly) override;
    bool addFavorite(Preset* preset) override;
    bool removeFavorite(Preset* preset) override;
    bool isFavoriteStation(const QString& stationId) const override;
    static FavoriteStations& favoriteStations2();
    void addStationSchedule(Preset* preset) override;
    // Nothing opens for a station without schedules.
    void editStationSchedules(Preset* preset) override;
    void resetPlayCount(Preset* preset) override;
    // The list's entry of the station takes its current stream; the list
    // is saved then.
    void updatePresetStream(Presets& list, Preset* preset);
    // Left unchanged unless the recent stations hold a usable entry.
    void recentLastPlayed(const QString& stationId, QDateTime& lastPlayed) const;
    // Null until the online station editor was first opened.
    AddStationDlg* addStationDialog() const { return m_addStationDlg; }

public slots:
    // The station of the current stream; unchanged without one.
    void slot_GetCurrentStream(Preset& preset);
    // The online station editor's stream test.
    void slot_TestStreamURL(const QString& url);
    // The station editor's result reaches the cache, the favourites
    // database and the station views (saffrel_stationeditorresult.cpp).
    void slot_AddStationDlg_Accepted();

private:
    void copyStationEverywhere(Preset& preset);
    void applyStationProperties(Preset* preset, const Preset& edited, int oldVolume);
    void addNewStation(Preset station);
    // Made once, shown without blocking.
    void openAddStationDialog(const Preset* preset);
    AddStationDlg* m_addStationDlg = nullptr;
// Wish lists, web searches, tracks, playlist and track history
// (saffrel_wishlist.cpp, saffrel_websearch.cpp, saffrel_tracks.cpp, saffrel_trackhistory.cpp).
public:
    using TrackHistory = QList<QSharedPointer<BASS::TrackInfo>>;

    // The song wish list: bookmarking needs the track's id.
    void addToWishList(const BASS::TrackInfo& track);
    // False without a current track that names an artist.
    bool bookmarkCurrentTrack();
    // By id, else by the artist-and-title text in any case.
    bool isSongBookmarked(const BASS::TrackInfo& track) const override;

    // The video wish list; the map is read from the application database
    // on first need, and the database also answers for videos bookmarked
    // while the Bookmarks pane was closed.
    const AppDatabase::VideoMap& videoBookmarks() const override { return m_videoBookmarks; }
    bool isVideoInWishList(const QString& id);
    // Looks the video up on the video site first.
    void addVideoToWishList(const QString& id) override;
    void addVideoFromJson(const QString& json);
    void addVideoBookmark(const QSharedPointer<Video>& video);
    void removeVideoFromWishList(const QString& id);
    void updateVideoBookmarkTitle(Video* video);
    void renameVideoBookmark(const Video& video) override;
    void addVideoBookmarkOnline(Video* video);
    void removeVideoBookmarkOnline(const QString& id);

    // Looking videos and stations up. Modes: 1 the desktop browser, 2 the
    // video player, 3 VLC; any other does nothing. False for an empty
    // address or id.
    static QString watchPageUrl(const QString& videoId);
    // The text after the first "v=" up to the next "&".
    static QString videoIdOfUrl(const QString& url);
    bool openVideoUrl(const QString& url, int mode) override;
    bool playVideo(const QString& id, int mode) override;
    // The Websites pane current, its Google page shown and searching.
    void searchGoogle(const QString& text, bool startNow) override;
    // The track, else the current song.
    void searchGoogleForTrack(const BASS::TrackInfo* track, bool startNow) override;
    QString currentSongText() const override;
    // In the video player with useCompanion, else on the Websites pane's
    // YouTube page, else in the desktop browser.
    void searchYouTube(const QString& text, bool useCompanion);
    // The track, else the current song; the video player only with Ctrl held.
    void searchYouTubeForTrack(const BASS::TrackInfo* track, bool useCompanion) override;
    void showLastFMPage(const QString& text) override;
    void showWebsitesPage(int key) override;
    // The track's "artist - title", else the current song's; empty
    // without either.
    QString songTextOf(const BASS::TrackInfo* track) const;
    void refreshCurrentPane() override;
    // Without Ctrl in the outside browser; with it on the TuneIn page,
    // nothing while that page is closed.
    void openTuneInUrl(const QString& url);
    void searchRadioTime(const Preset& preset) override;

    // Songs played as one-track stations from the file the track-file
    // search finds for "artist - title"; Ctrl held lets the user choose.
    AppStream* playTrack(const QString& text, bool chooseFile);
    bool playSong(const QString& text, bool chooseFile) override { return playTrack(text, chooseFile); }
    AppStream* playTrackAsStation(const LastFMTracks::TrackFile* file);
    // What was looked for and why no file was found.
    void reportNoTrackFile(const QString& text);
    AppStream* playDiscoveredTrack(const LastFMTracks::Track* track);
    // The bookmarked songs as the track list of a stream of their own.
    void playWishList();
    // A playlist entry: a local file, a video for the video player, or a
    // song found by the track-file search. The entry is marked handled.
    void playPlaylistTrack(BASS::TrackInfo* track, bool byUser, bool record) override;
    // False when the entry could not be started.
    bool startPlaylistTrack(BASS::TrackInfo* track, bool byUser, bool record);

    // The tracks the streams announced in this run, oldest first, at most
    // MaxTrackHistory of them.
    void addToTrackHistory(AppStream* stream);
    bool isTrackHistoryPaneCurrent() const;
    TrackHistory historyEntriesWithKey(const QString& key) const;
    const TrackHistory& trackHistory() const { return m_trackHistory; }
    // The history changed while its pane was not shown.
    bool isTrackHistoryChanged() const { return m_trackHistoryChanged; }

public slots:
    void slot_addToWishList(const BASS::TrackInfo* track) override;
    // Stops the open track-list stream and plays the file as a station.
    void slot_trackFileActivated(const LastFMTracks::TrackFile* file);

private:
    // What a worker read of the bookmarks, or why it read none.
    struct BookmarkRead
    {
        AppDatabase::TrackMap songs;
        AppDatabase::VideoMap videos;
        QString error;
    };
    // Every bookmark of the application database, read on a worker (a file
    // of any size or kind leaves the window free) after the file's check
    // here; the end takes them into the maps. `replace`: the maps become
    // what the file holds, else what it holds is added to them. A read
    // under way is not started again: its end does what was asked.
    void readBookmarks(bool replace);
    void takeBookmarks(const BookmarkRead& read);
    // The Bookmarks pane shows the maps.
    void showBookmarksPane();
    // Songs of the history heard before the bookmarks were read.
    void markBookmarkedHistory();
    // False when the Track History pane is not the current pane.
    bool showTrackHistory();
    // The video of the feed's first embeddable entry for the text; false
    // when the request failed or no entry could play.
    bool playFirstFeedVideo(const QString& text);
    void showVideoLookupError();

    AppDatabase::VideoMap m_videoBookmarks;
    // The maps hold the database's bookmarks: checks need not open the file.
    bool m_bookmarksRead = false;
    bool m_readingBookmarks = false;
    bool m_bookmarksReplaceWanted = false;
    // The Bookmarks pane waits for a read to end.
    bool m_bookmarksPaneWaits = false;
    // Guards against looking the same video up twice at once.
    QString m_videoBeingAdded;
    TrackHistory m_trackHistory;
    bool m_trackHistoryChanged = false;
    // Made at the first video look-up of a playlist entry.
    QT_EXT::HttpDownloadDlg* m_videoLookup = nullptr;
// Window messages, hot keys, keys and stream switching (saffrel_messages.cpp,
// saffrel_keys.cpp, saffrel_streamselection.cpp).
public:
    // The native message hook as event handling: global hot keys, media keys
    // (application commands) and other programs' WM_COPYDATA records; true
    // when the event is consumed.
    bool winEvent(QEvent* event);
    // Record 100's UTF-16 text "name|genre|location|logo|stream|..." as a
    // station, the first stream current; false for fewer than 5 fields.
    static bool presetFromStationRecord(const QByteArray& data, Preset& preset);
    // A station or file another program handed over (a later start, the
    // desktop's media controls): it plays as the user asked, no key read.
    void playHandedOver(const Preset& preset);
    // With controlStopsAll and Ctrl held every stream but the current one
    // stops; else the current station plays when nothing plays or
    // connects, or the current stream stops.
    void togglePlay(bool controlStopsAll);
    // A keyboard-shortcut action runs the command of its default key
    // (action 5, F9: volume up; by 1 with Ctrl held).
    void runShortcutAction(int action);

public slots:
    void slot_Forward();
    void slot_PrevStream();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // False for an id the window does not know.
    bool runHotkey(int id);
    void runApplicationCommand(int key);
    void receiveCopyData(const Win::CopyData& record);
    bool runKey(int key, Qt::KeyboardModifiers modifiers);
    void playFavoriteByNumber(int digit);
    bool runControlKey(int key);
    bool runAnyModifierKey(int key, bool control);
    void togglePauseOfFile();
    void changeVolumeBy(int step);

// Recording, track, timer and sound commands (saffrel_recording.cpp,
// saffrel_recordmenus.cpp, saffrel_sleeptimer.cpp, saffrel_volume.cpp,
// saffrel_recordingtracks.cpp, saffrel_tracknavigation.cpp).
public slots:
    // The stream's timed length ran out: the recording stops, and the
    // station too when the stream was set to stop with it.
    void slot_stream_StopSchedule(AppStream* stream);
    // The sleep timer ran out.
    void slot_shutdownStarted();
    void slot_splitRecordings();
    // Switches the dynamic boost of the setting and of every playing stream.
    void slot_normalizeVolume();
    // A seek of the file slider; within a played recording's song it
    // counts from the song's start.
    void slot_updateAudioSliderPos(int seconds);
    // Also the taskbar's and the tray's next-track command.
    void slot_NextTrack();
    // A track chosen in a music list replaces the open track list's track.
    void slot_trackActivated(const LastFMTracks::Track* track);
    void slot_LastFMCanceled(AppStream* stream);
    // Adds the track that the look-up of a dropped music-service link
    // names to the Playlist pane.
    void slot_spotifyURL();
    // Loads the dropped playlist file into the Playlist pane.
    void slot_importPlaylist();

public:
    // The next track of a Last.fm station, a track list or the Playlist
    // pane (also without a stream); any other stream hands over to the
    // next playing stream.
    void playNextTrack(AppStream* stream, bool makeCurrent);
    // Null when the pane is not open.
    TreeArtistPlaylistFrame* playlistFrame() const;
    void addToPlaylist(const BASS::TrackInfoList& tracks, bool start, bool asVideo) override;
    // A video entry without a video id is looked up on the video site
    // when played.
    void addTrackTextToPlaylist(const QString& text, bool start, bool asVideo) override;
    void showArtistTracks(const QString& artist) override;
    void showArtistAlbums(const QString& artist) override;
    // The track's artist; the flag is the Music pane search's, which has
    // no use for it.
    void showArtistTracksForTrack(const BASS::TrackInfo* track, bool flag) override;
    // The Currently Playing pane looks the song's lyrics up.
    void showSongLyrics(const QString& artist, const QString& title);

    // ---- Currently Playing pane (saffrel_trackinfopane.cpp) ----
    // Null when the pane is not open.
    TreeBrowserFrame* browserFrame() const;
    void showTrackLyrics(const QString& text) override;
    void addTracksToPlaylist(const QString& text) override;
    QString playingArtist() const override;
    bool playingSong(QString& artist, QString& title) const override;
    // The pane follows the current stream's song and cover; other streams
    // leave it as it is.
    void showTrackInBrowserPane(AppStream* stream, const QPixmap& cover);

private:
    TreeArtistTracksFrame* musicPaneFor(const QString& artist);
    // The Websites pane made current; null when it is not open.
    TreeSearchBrowserFrame* showWebsitesPane();
    // Null without the Websites pane or its YouTube page.
    TreeYouTubeFrame* youTubePage() const;
    // A video player not linked yet is started first.
    void searchInVideoPlayer(const QString& text);
    void connectSleepTimer();
    void connectTrackNavigation();
    // Marks the Playlist pane's next entry and asks for it to be played;
    // nothing without one.
    void postNextPlaylistTrack(AppStream* stream, bool makeCurrent, bool keepRecording);
    // The track-information pane names the Playlist pane's current track
    // while the current stream has no song.
    void showPlaylistTrackInfo();
    void playEventTrack(AppStream* stream, const LastFMTracks::Track& track);
    // The sleep timer's power action or exit, once nothing plays.
    void runSleepTimerAction(int action);

// The video player's commands and the window's bookmark slots
// (saffrel_playercommands.cpp, saffrel_bookmarks.cpp).
public:
    // Acts on a video player command at once or queues it.
    void processPlayerCommand(uint command, const QString& text);
    // Each queued command is taken in the order queued, whatever the delay.
    void queueYouTubeCommand(uint command, const QString& text, int delayMs);
    int queuedPlayerCommands() const { return m_playerCommands.size(); }
    // The track history's mark of the track follows its bookmark flag.
    void updateTrackBookmarkViews(const BASS::TrackInfo* track);

public slots:
    void slot_YouTubeCommand();
    void slot_addNowPlayingToWishList();
    void slot_updateWishList(const BASS::TrackInfo* track);
    void slot_removeFromWishList(const BASS::TrackInfo* track);
    void slot_addToWishList(const Video* video);
    void slot_updateWishList(const Video* video);
    void slot_removeFromWishList(const Video* video);
    void slot_trackFinished(const QString& id, const QString& status);

private:
    void connectBookmarkActions();
    void handlePlayerCommand(uint command, const QString& text);
    void answerVideoList(const QString& text);
    void savePlayedVideo(const QString& text);
    void showVideoThumbnail(const QString& thumbnail);
    void playVideoSound(const QString& text);
    void bookmarkVideoCommand(const QString& text, bool ask);
    void releasePlayerServer();

    struct PlayerCommand
    {
        uint command = 0;
        QString text;
    };
    QList<PlayerCommand> m_playerCommands;
    // A bookmark command's box is open.
    bool m_bookmarkCommandOpen = false;

// The Last.fm radio account: the sign-in dialog and the stored login
// (saffrel_lastfmaccount.cpp).
public:
    bool askLastFMLogin(QString& userName, QString& passwordHash, bool& save) override;
    void setLastFMLoginStored() override;
    QWidget* dialogParent() override { return this; }

// The commands of the now-playing area (saffrel_nowplayingcommands.cpp).
public:
    // Runs the Last.fm web authorisation; on success the session key is
    // stored and scrobbling follows whether there is one.
    bool authorizeLastFM() override;
    // The Save as dialog's proposal: the song's name in the music folder.
    static QString proposedCoverArtPath(AppStream* stream);
    BASS::LastFM* lastFM() override { return &m_lastFM; }
    // Null until the Lyrics command first ran.
    LyricsDlg* lyricsDialog() const { return m_lyricsDlg; }
    // After an authorisation when no session is stored, the user picks the
    // playlist and may edit the text.
    void addSongToLastFMPlaylist(const QString& artist, const QString& title);

public slots:
    void slot_eventLastFMTrack();
    void slot_lblCoverArtMouseRightButton(QWidget* label, const QPoint& globalPosition);
    void slot_lblLogoMouseRightButton(QWidget* label, const QPoint& globalPosition);
    // A cover-art source chosen: the current stream's look-up runs again,
    // or the tracks of the album it found are offered for a web search.
    void slot_DownloadCoverArt(int source);
    // A web search of the album track chosen.
    void slot_trackAction(QAction* action);
    void slot_stretchCoverArt();
    void slot_scrollTrackBar();
    void slot_saveLyricsTextFile();
    void slot_updateArtistInfoTrackChange();
    void slot_addDynamicBoostLastFM();
    void slot_artistInfo();
    void slot_showLyrics();
    void slot_ArtistInfoRefreshClicked();
    void slot_ConnectURL(const QString& url);
    void slot_scrobbleLastFM();
    void slot_Scrobbling_mouseButtonLeft(QWidget* label, const QPoint& globalPosition);
    void slot_Lyrics();
    // The shop's search for the song's album, else for the song.
    void slot_PurchaseTrack();

private:
    void connectNowPlayingCommands();
    // The album the stream's look-up found; null while it found none.
    QSharedPointer<BASS::AlbumInfo> coverArtAlbum(AppStream* stream) const;
    void saveCoverArt(const QPixmap& picture, AppStream* stream);
    // The song of the station's play list is asked for once the menu closed.
    void chooseLastFMTrack(AppStream* stream, BASS::Song* song);

    LyricsDlg* m_lyricsDlg = nullptr;
    QPointer<AppStream> m_pendingLastFMStream;
    BASS::Song* m_pendingLastFMSong = nullptr;

// The lyrics window's stream (saffrel_lyrics.cpp).
public:
    // The open lyrics window follows the current stream and its songs.
    void showLyricsInWindow(AppStream* stream);
    // Empties the open lyrics window while the current stream looks up lyrics.
    void clearLyricsInWindow(AppStream* stream);

// Pane loading and clearing, the station lists' reports and the window's
// small commands around stations and panes (saffrel_paneloading.cpp,
// saffrel_windowcommands.cpp).
public:
    // The wait before a station download still running is cancelled.
    static constexpr int kDownloadCancelMs = 30000;
    // The downloads that the Cancel button or their time limit may end.
    const QList<int>& pendingDownloads() const { return m_pendingDownloads; }
    // A new mini player in the other orientation (1 and 2 swap, others stay).
    void toggleMiniPanelOrientation();

public slots:
    void slot_treeTabsFrameClearContents(uint type);
    void slot_treeTabsFrameFavorites();
    void slot_treeLibrarySelectionChanged(QTreeWidgetItem* row, uint column, bool doubleClicked);
    void slot_treeStationsSelectionChanged(QTreeWidgetItem* row, uint type, bool doubleClicked);
    void slot_treeStationsColumnResized(QTreeWidget* list, int logicalIndex, int oldSize, int newSize);
    void slot_treeStationsColumnMoved(QTreeWidget* list, int logicalIndex, int oldVisualIndex, int newVisualIndex);
    void slot_downloadStarted(int id, TreeBaseStations* list);
    void slot_downloadFinished(int id, TreeBaseStations* list);
    void slot_downloadStarted(int id, QWidget* source);
    void slot_downloadFinished(int id, QWidget* source);
    void slot_refreshFromServer();
    void slot_CustomFound(int kind, const QObject* object);
    void slot_addNewStation();
    void slot_groupStationsByStreamType();
    void slot_mouseButtonControlLeft(QWidget* label, const QPoint& globalPosition);

private:
    void connectWindowCommands();
    void connectPaneSignals();
    void connectStationListReports(TreeBase* list);
    void loadPane(int type, bool refresh);
    void loadFavoritesPane(bool refresh);
    void loadStationListPane(int type, bool refresh);
    void loadBookmarks(QWidget* pane, bool refresh);
    void loadTrackHistoryPane(QWidget* pane, bool refresh);
    void loadRecordingsPane(QWidget* pane, bool refresh);
    // Yes to "This will erase all of your <what>. Proceed?".
    bool confirmErase(const QString& what);
    void clearStationHistory();
    void clearBookmarks();

// Imports and exports of stations, favourites, presets, schedules and the
// track history (saffrel_importexport.cpp).
public:
    // Stations stored between two turns of the event loop during an import.
    static constexpr int kImportBatchSize = 200;
    // With report the user is told the outcome; what plays goes on.
    void importPresetsFile(const QString& path, bool report);
    void importSchedulesFile(const QString& path, bool report);
    // The file is read and checked on a worker; a file that is not a
    // favourites database is refused with its message, nothing changed.
    void importStationDatabase(const QString& path, bool report);
    // Stations not yet among the favourites are stored; returns how many.
    int importStationList(const QList<Preset::PresetPtr>& stations, bool report) override;
    // "artist - title<TAB>station<TAB>hh:mm<TAB>" and the line end.
    static QString trackHistoryLine(const BASS::TrackInfo& track);

signals:
    // An import of stations has ended with that many stored.
    void signal_stationsImported(int stored);

public slots:
    void slot_exportTrackHistory();
    void slot_exportFavorites() override;
    void slot_importFavorites() override;

private:
    void connectImportExportActions();
    // The Database folder, else the current one.
    static QString exportFolder();
    // Routes a chosen file to its reader by its name.
    void importFile(const QString& path);
    void importStationsFile(const QString& path);
    // False when stopped by Cancel.
    bool storeImportBatch(QList<Preset*>& batch, int& stored);
    void showImportedFavorites();
    // A database import reads on a worker; a second waits for it.
    bool m_readingImport = false;

// Favourites folders, station addresses and dropped track links
// (saffrel_stationfolders.cpp, saffrel_drops.cpp).
public slots:
    // Favourites dropped on a folder move into it; other ids are left.
    void slot_dropFolder(const QStringList& stationIds, const QString& folder);
    void slot_Folders();
    // One of the current station's addresses plays; with Ctrl held it is
    // also copied.
    void slot_actionStationURL(QAction* action);

private:
    // Looked up and chosen in the track list, the tracks go to the playlist.
    void addSpotifyTracks(const QString& text);
    // The stations and lists in memory take the new names, one rename
    // after the other, as the favourites database did.
    void applyFolderRenames(const QMap<QString, QString>& renamed);

// Reports, suggestions, likes and shares of stations (saffrel_webforms.cpp).
public:
    void reportFailedStation(Preset* preset) override;
    void likeStationPreset(Preset* preset) override;
    void likeStation(const QString& stationId);
    // Made on first use.
    StationForms& stationForms();

public slots:
    void slot_reportFailedStation();
    // The station editor in its suggestion mode.
    void slot_suggestNewStation() override;
    void slot_shareLike();
    void slot_shareFacebook();
    void slot_shareTwitter();

private:
    // The thanks follow a form the service took, its error one it did not.
    void showFormSent(int form);
    void showFormFailed(int form, const QString& error);
    StationForms* m_stationForms = nullptr;

// What the station page asks of the window (saffrel_stationpage.cpp).
public:
    void requestOnNow(Preset* preset, StationPanel* panel) override;
    // Ctrl held: nothing, the Websites pane has no TuneIn page.
    void openRadioTimeLink(const QString& url) override;
    // Nothing when the list is not a station list or lacks the station.
    void showStationMenu(Preset* preset, QWidget* list, bool openMenu) override;
    // Nothing for an empty text (saffrel_search.cpp).
    void searchDirectory(const QString& text) override;

// The Featured Stations pane filled from the directory (saffrel_featured.cpp).
public:
    // The directory's random pick by the two texts; nothing without the pane.
    void showFeaturedList(const QString& name, const QString& group) override;
    void showFeaturedTop() override;
    // Null without the pane.
    TreeFeaturedView* featuredView() const;

// The Recently Played pane follows the station history (saffrel_recentpane.cpp).
public:
    // Without force, a filled pane stays as it is; nothing without the pane.
    void updateRecentPane(bool force);

// The HTML station views' own requests (saffrel_stationviews.cpp).
protected:
    // Where the dragged data came from; tests stand in for a drag.
    virtual const QObject* dropSource(const QDropEvent* event) const;

private:
    // A station link dragged from a station view onto a station tool bar.
    bool dropViewLinkOnToolBar(QDropEvent* event);
// What the list of open streams asks (saffrel_openstreams.cpp).
public:
    bool isOpenStream(const QObject* stream) const override;
    // The next or previous playing stream becomes current; nothing while busy.
    void selectNextStream() override;
    void selectPrevStream() override;
    // Opens the favourites list's station menu; nothing without that list.
    void showFavoriteStationMenu(const QString& stationId, const QPoint& globalPosition) override;
    // The same menu for the station of a tool bar button.
    void showStationButtonMenu(Preset* preset, const QPoint& globalPosition) override;
// The Search pane and its result lists (saffrel_searchpane.cpp).
public:
    const QList<Preset*>& searchResults(int kind) const { return m_searchResults.at(kind); }

public slots:
    void slot_searchStarted(int kind);
    void slot_searchStarted(int kind, const QString& text);
    void slot_searchFinished(int kind);

private:
    void connectSearchPaneSignals();
    // Shows the pane with the result list of the kind.
    void showSearchResultList(int kind);
    // One per result list, each kept until the next search of its kind:
    // the directory client drops its records at every new search.
    std::array<QList<Preset::PresetPtr>, 4> m_searchRecords;
    std::array<QList<Preset*>, 4> m_searchResults;
};

// The one main window; set by main once the window exists, null before
// and after. Events for it are dropped while it is null.
extern Saffrel* g_mainWindow;
// Publishes the window (or none) as g_mainWindow and as AppWindow::instance().
void setMainWindow(Saffrel* window);

// Appends "..." to a button's text unless it holds one.
void addEllipsisToButton(QAbstractButton* button);
// Geometry helpers of the hand-made layout.
void resizeWidgetBy(QWidget* widget, const QSize& difference);
// Nothing happens when the widget's left edge would go below 0.
void moveWidgetBy(QWidget* widget, const QSize& difference);
void fitWidthToParent(QWidget* parent, QWidget* child);
// Gives the actions unique "&" letters, never a text's last character.
void setMenuMnemonics(const QList<QAction*>& actions);
