#pragma once

#include "player/storage/ccountriesfile.h"
#include "player/storage/searchhistory.h"
#include "player/storage/serviceaddresses.h"
#include "player/storage/spectrumsettings.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <QMutex>

#include <functional>
#include <memory>

// The two fixed values of RecordingFolderFormat: a sub-folder per station,
// or straight into the recordings folder. Any other value is the sub-folder.
inline const QString g_sFolderStationName = QStringLiteral("{FOLDER_STATION_NAME}");
inline const QString g_sFolderNone = QStringLiteral("{FOLDER_NONE}");

class ColorInfo;
class LastFMPasswordStore;
class SettingsStore;
struct FtpLogin;
class QColor;
class QDockWidget;
class QFont;
class QMainWindow;
class QSplitter;
class QTreeView;
class QUrl;
class QWidget;
namespace QT_EXT {
class QtToolBarManager;
}

// A plain key: its name is the accessors' suffix, spelled as it stands in
// the INI file; the getter answers the default while the key is absent.
#define APPSETTINGS_KEY(Type, Key, Default)                                                         \
    Type Get##Key() const { return readValue(QStringLiteral(#Key), Default).value<Type>(); }       \
    void Set##Key(Type value) { writeValue(QStringLiteral(#Key), value); }
// A flag also has a toggle, which stores the negation and answers it.
#define APPSETTINGS_FLAG(Key, Default)                                                              \
    APPSETTINGS_KEY(bool, Key, Default)                                                             \
    bool Toggle##Key() { return toggleValue(QStringLiteral(#Key), Default); }

// The program's settings store: fixes the data folder once per run, keeps
// the configuration in INI files and answers the paths of the data and
// program folders.
//
// Three INI files: the start-up file <XDG config>/Ondrel/Velmora.ini holds
// only DataFolder; the shared file <data folder>/Ondrel/Velmora.ini holds
// the settings and the signed-in account; while an account is signed in,
// its own <data folder>/<user name>/Velmora.ini (a copy of the shared file
// at first) holds the settings instead. The file in effect is decided at
// construction and by setAccount. The files are held in memory by a
// SettingsStore, which saves them behind the callers (see there): a read
// never touches the disk, and flush() puts every change on disk before
// the files are copied, handed to another program or left at exit. The
// library code below the player keeps its keys in the same file through
// the same store. A file replaced or removed by other means is read again
// once the code that did it calls settingsFilesReplaced. Defaults are
// never written. The files are owner-only: they may hold passwords.
//
// The accessors may be called from any thread: the file in effect is
// guarded by a lock, the store guards itself. Construction, the flag
// cache, setClock, setAccount and changeDataFolder (which its callers
// follow with a restart) belong to the GUI thread. The application's
// organisation name is set once, at construction.
class AppSettings
{
public:
    static AppSettings& instance();

    AppSettings(const AppSettings&) = delete;
    AppSettings& operator=(const AppSettings&) = delete;

    // Puts every settings change on disk before it returns; true when all
    // of them are there.
    bool flush() const;
    // Called by whatever replaced, restored or removed a settings file
    // other than through this store (after a flush): the next read of
    // every file looks at it on disk again.
    void settingsFilesReplaced() const;
    // Where saves that fail are reported.
    SettingsStore& store() { return *m_store; }

    // ---- data folder and paths -------------------------------------------

    bool isPortable() const { return m_portable; }
    QString dataFolder() const;
    // Takes effect at the next start, the running program keeps its folder;
    // an empty folder means the default.
    void changeDataFolder(const QString& folder);
    QString dataFilePath(const QString& name) const;
    QString appFolder() const;
    QString appFilePath(const QString& name, bool quoted = false) const;
    // A file shipped with the program: beside it, or in share/velmora of an
    // installed tree (languages, HTML, help, database templates).
    QString shippedFilePath(const QString& name) const;
    QString languagesFolder() const;
    QString languageFilePath(const QString& name) const;
    QString htmlFolder() const;
    QString htmlFilePath(const QString& name) const;
    QString helpFolder() const;
    QString helpFilePath(const QString& name) const;
    QString startHelpFilePath() const;
    QString helpChmFilePath() const;
    QString manualFilePath() const;
    QString helpPageUrl() const;
    // An address on the maker's web site ([Services] WebSite).
    QString webSiteUrl(const QString& path) const;
    static QString resourcePath(const QString& name);
    QString logosFolder() const;
    QString logoFilePath(const QString& name) const;
    // The Logos folder's file that caches the logo at a location: empty for
    // an empty text, a resource image of the program unchanged. The file
    // need not exist.
    QString localLogoPath(const QString& url) const;
    // The Logos folder's file named by the last segment of the address's
    // path; empty when the path ends in "/" (it names no file).
    QString logoCacheFilePath(const QUrl& url) const;
    QString audioLogosFolder() const;
    QString videoLogosFolder() const;
    QString cacheFolder() const;
    QString cacheFilePath(const QString& name) const;
    QString downloadsFolder() const;
    QString downloadFilePath(const QString& name) const;
    QString databaseFolder() const;
    QString databaseFilePath(const QString& name) const;
    // Without an account the program's own copy of the shipped template
    // (an installed copy's in the data folder, a portable copy's beside the
    // shipped file); with one the account's copy. Copies are made on first
    // use and never overwritten; the shipped files are never written.
    QString databaseFile(const QString& name) const;
    // Whether the account's copy is there, so that asking for it copies
    // nothing and can report no failed copy; false without an account.
    bool hasAccountDatabase(const QString& name) const;
    QString playlistsFolder() const;
    QString wishListFilePath() const;
    QString webCacheFolder() const;
    // The first answer for a country is kept, whatever is asked later.
    // Without the directory service's image address the resource form is
    // answered in both cases. The place is read as the countries file reads
    // it ("United States", a US state); empty when no flag picture is known.
    QString flagPath(const QString& country, bool fromResources = true);
    NS_COUNTRIES::CCountriesFile& countriesFile() { return m_countriesFile; }

    // A name from outside made fit to be one path component: the
    // characters file names cannot hold become "-", line breaks and tabs
    // go, and leading or trailing dots and blanks are dropped so that the
    // name stays inside its parent ("-" when nothing is left).
    static void validFileName(QString& name);
    // validFileName without any "@" (recording sub-folders).
    static void validFolderName(QString& name);
    // Links are removed, never followed. Refuses the root, the home folder,
    // the program folder and every folder that holds one of them.
    static void deleteRecursively(const QString& path, bool onlyEmptyFolder);
    // What "/uninstall" deletes: the whole data folder when it is the
    // default one; in a folder the user chose, only the items the program
    // made there, then the folder itself when it has become empty.
    void deleteDataFolder() const;
    // Copies the settings file in effect to its ".bak" once.
    void backupSettingsFile() const;
    // Unless ignoreKeyboard, a held Ctrl key (ControlKeyState) makes the
    // administrator too.
    bool isAdminMode(bool ignoreKeyboard) const;

    // The signed-in account of the directory service, kept in the shared
    // file; empty texts when nobody is signed in.
    QString accountUserId() const;
    QString accountUserName() const;
    // Both texts empty forget the account.
    void setAccount(const QString& userId, const QString& userName);
    bool isSignedIn() const;
    // What names every file and folder of one account: its user id made
    // fit for a file name.
    static QString accountFilePart(const QString& userId);
    // The program's Last.fm key pair: [Services] LastFMApiKey and
    // LastFMSecret, else the built-in pair.
    QString lastFMApiKey() const;
    QString lastFMSecret() const;
    // The flag's links: the addresses of the place search and of the
    // encyclopedia ([Services] PlaceSearch and Encyclopedia, else the
    // built-in ones), the latter with its "%1" replaced by a language code.
    QString placeSearchUrl() const;
    QString encyclopediaUrl(const QString& language) const;
    // The support mail address and the web translation service's root
    // ([Services] SupportMail and Translation, else the built-in ones).
    QString supportMailAddress() const;
    QString translationServiceUrl() const;
    // The video site, its search feed and the TuneIn site, scheme and host
    // ([Services] YouTube, VideoFeed and TuneIn, else the built-in ones),
    // without a trailing "/".
    QString youTubeSiteUrl() const;
    // The video site's results page of the text, percent-encoded so that
    // "&" and "#" stay part of the search.
    QString youTubeResultsUrl(const QString& text) const;
    // The Google page's search service, scheme and host without a trailing
    // "/" ([Services] AllInOneSearch, else the built-in one).
    QString allInOneSearchUrl() const;
    // The video site's address templates ([Services] VideoOEmbed, VideoWatch
    // and VideoDownload, else the video site's own pages): the oEmbed
    // request with "{URL}" for the watch page, the watch page with
    // "{VIDEO_ID}", the MP4 download with "{ID}" and "{SIG}".
    QString videoOEmbedTemplate() const;
    QString videoWatchTemplate() const;
    QString videoDownloadTemplate() const;
    QString videoFeedUrl() const;
    QString tuneInSiteUrl() const;
    // The outside podcast directory of the administrator's Featured Stations
    // pane ([Services] PodcastDirectory, else the built-in page).
    QString podcastDirectoryUrl() const;
    // The outside station directories of the administrator's Websites pane,
    // scheme and host without a trailing "/" ([Services] MikesRadioWorld
    // and VTuner, else the built-in ones).
    QString mikesRadioWorldUrl() const;
    QString vTunerUrl() const;
    // The world-time page of a country by its two-letter code ([Services]
    // WorldTime, else the built-in service).
    QString worldTimePageUrl(const QString& countryCode) const;
    // The TuneIn station-information service ([Services] RadioTime, else
    // the built-in one), without a trailing "/".
    QString radioTimeUrl() const;
    // The outside web player page ([Services] WebPlayerPage, else the
    // built-in one): a station address holding it names its stream on the page.
    QString webPlayerPageUrl() const;
    // The music service's track look-up ([Services] SpotifyLookup, else the
    // built-in one); a dropped track link follows it.
    QString spotifyLookupUrl() const;
    // The music shop's track search, the text to append ([Services]
    // MusicShopSearch, else the built-in one).
    QString musicShopSearchUrl() const;
    // The host of the playlist-sharing site ([Services] PlaylistSite, in
    // lower case; empty when none is named).
    QString playlistSiteHost() const;
    // The Shoutcast keyword search, genre search and tune-in host, scheme
    // and host ending in "/" ([Services] ShoutcastKeywordSearch,
    // ShoutcastGenreSearch and ShoutcastTuneIn, else the built-in ones), and
    // the directory's developer key ([Services] ShoutcastKey, else the
    // built-in one; a secret, never logged).
    QString shoutcastKeywordSearchUrl() const;
    QString shoutcastGenreSearchUrl() const;
    QString shoutcastTuneInUrl() const;
    QString shoutcastDeveloperKey() const;
    // A station address of the Shoutcast tune-in host in use.
    bool isShoutcastTuneInUrl(const QString& url) const;
    // The addresses the web clients take at their first use ([Services]
    // StationReports, Backup, LastFMRadio, LastFMHandshake, LastFMXmlRpc and
    // TrackSearch, else the built-in ones).
    QString stationReportsUrl() const;
    // The like and share-page service and the social networks' share pages
    // ([Services] LikeService, FacebookShare and TwitterShare, else the
    // built-in ones), without a trailing "/".
    QString likeServiceUrl() const;
    QString facebookShareUrl() const;
    QString twitterShareUrl() const;
    QString backupUrl() const;
    QString lastFMRadioUrl() const;
    QString lastFMHandshakeUrl() const;
    QString lastFMXmlRpcUrl() const;
    QString trackSearchUrl() const;
    // [Services] TrackSearchCredentials without empty entries, else the
    // built-in list.
    QStringList trackSearchCredentials() const;
    // Music discovery ([Services] DiscoveryApiKey, EchoNest and EchoNestKey,
    // else the built-in ones); keys are never logged.
    QString discoveryApiKey() const;
    QString echoNestUrl() const;
    QString echoNestKey() const;
    // The country weather page's services without a trailing "/", and its
    // two keys ([Services] Geocoding, Weather, WebMap, WeatherAppId and
    // WeatherAccessCode, else the built-in ones); keys are never logged.
    QString geocodingUrl() const;
    QString weatherUrl() const;
    QString webMapUrl() const;
    QString weatherAppId() const;
    QString weatherAccessCode() const;
    // The station websites whose programme on air becomes the song
    // ([Services] RadioDirectoryJson, TalkStationRoot, PublicBroadcasterName,
    // PublicBroadcasterSite, TalkStationName and TalkStationSite, else the
    // built-in ones).
    QString radioDirectoryJsonUrl() const;
    QString talkStationRootUrl() const;
    QString publicBroadcasterName() const;
    QString publicBroadcasterSite() const;
    QString talkStationName() const;
    QString talkStationSite() const;
    // The lyrics search service ending in "/", and the web search and the
    // lyrics wiki without a trailing "/" ([Services] LyricsSearch,
    // LyricsWebSearch and LyricsWiki, else the built-in ones).
    QString lyricsSearchUrl() const;
    QString lyricsWebSearchUrl() const;
    QString lyricsWikiUrl() const;

    // ---- the station directory's addresses ---------------------------------

    // Kept for the whole program, so that the records' logo addresses and
    // the directory client agree. GUI thread only.
    //
    // The directory's base URL (scheme, host, optional port) with a
    // trailing "/": [Services] Directory, read when the settings are first
    // used, else the built-in host.
    static QString directoryBaseUrl();
    // Replaces the directory for the rest of the run, without writing it;
    // a bare host is taken as http.
    static void setDirectoryUrl(const QString& url);
    // The base URL followed by "images/".
    static QString imagesBaseUrl();
    // The directory's logo address of a station, built once per id and
    // kept while the directory stays.
    static QString stationLogoUrl(const QString& stationId);

    // ---- structured settings ---------------------------------------------

    void restoreWindowGeometry(QWidget* widget) const;
    void saveWindowGeometry(QWidget* widget);
    QByteArray GetTreeHeaderState(QTreeView* tree) const;
    void saveTreeHeaderState(QTreeView* tree);
    void removeTreeHeaderState(QTreeView* tree);
    void restoreMainWindowState(QMainWindow* window) const;
    void saveMainWindowState(QMainWindow* window);
    void restoreSplitterState(QSplitter* splitter) const;
    void saveSplitterState(QSplitter* splitter);
    void restoreDockFloating(QDockWidget* dock) const;
    void saveDockFloating(QDockWidget* dock);
    // The tool bar manager's layout and, when a window is given, the
    // window's own dock and tool bar layout, both with version 0.
    void restoreToolBars(QT_EXT::QtToolBarManager* manager, QMainWindow* window = nullptr) const;
    void saveToolBars(QT_EXT::QtToolBarManager* manager, QMainWindow* window);
    // Hidden panes get size 0 in sizes; stored keeps every size read.
    void GetSplitterSizes(QSplitter* splitter, QList<int>& sizes, QList<int>& stored, bool defaultVisible) const;
    void saveSplitterSizes(QSplitter* splitter);
    // (size, visible) per pane; an empty list saves the current sizes only.
    void saveSplitterPanes(QSplitter* splitter, const QList<QPair<int, bool>>& panes);

    QString GetKeyboardShortcut(int n) const;
    // The key of shortcut n (1 to 10) when the user set none; empty for others.
    static QString defaultKeyboardShortcut(int n);
    void SetKeyboardShortcut(int n, const QString& keys);
    QString GetEQPresetBands(const QString& preset) const;
    void SetEQPresetBands(const QString& preset, const QString& bands);

    void GetDashboardColors(ColorInfo& colors) const;
    void SetDashboardColors(const ColorInfo& colors);
    void GetTrackBarColors(ColorInfo& colors) const;
    void SetTrackBarColors(const ColorInfo& colors);
    // The station list takes the theme's colours, whatever is stored.
    void GetThemeColors(ColorInfo& colors) const;
    void SetStationListColors(const ColorInfo& colors);
    void GetStationListAltColors(ColorInfo& colors) const;
    void SetStationListAltColors(const ColorInfo& colors);
    void GetStationListHeaderColors(ColorInfo& colors) const;
    void SetStationListHeaderColors(const ColorInfo& colors);
    void GetStationListNameColors(ColorInfo& colors) const;
    void SetStationListNameColors(const ColorInfo& colors);
    // Background, bar top and bar bottom of the level meters.
    void GetPeakColors(ColorInfo& colors) const;
    void SetPeakColors(const ColorInfo& colors);
    void resetColors();
    // Left unchanged for a theme without colours of its own.
    void themeColors(QString& background, QString& foreground) const;
    void fillHtmlColors(QString& html) const;
    // Theme 0 is the current StyleTheme.
    QString styleSheet(int kind, int theme = 0) const;

    SpectrumSettings GetSpectrumSettings() const;
    SpectrumSettings GetSpectrumSettingsMP() const;
    void SetSpectrumSettings(const SpectrumSettings& settings);
    void SetSpectrumSettingsMP(const SpectrumSettings& settings);

    void GetFont(QFont& font, int n) const;
    void SetFont(const QFont& font, int n);
    bool GetAppFont(QFont& font) const;
    void SetAppFont(const QFont& font);
    void resetAppFont();
    bool GetLyricsFont(QFont& font) const;
    void SetLyricsFont(const QFont& font);

    void GetFtpLogin(FtpLogin& login) const;
    void SetFtpLogin(const FtpLogin& login);
    // The station editor's maintainer switch: this program changes the
    // online directory for nobody, so its online buttons stay hidden.
    static bool isDirectoryEditor() { return false; }
    // The password comes and goes as the MD5 text that Last.fm takes; a
    // password given as typed is stored as its digest. The file keeps the
    // user name, the desktop's secret store the digest, which is empty while
    // the store is being read (see lastFMPasswords()). A password that an
    // older file holds moves to the store.
    void GetLastFMLogin(QString& userName, QString& password);
    void SetLastFMLogin(const QString& userName, const QString& password);
    LastFMPasswordStore& lastFMPasswords() { return *m_lastFMPasswords; }
    bool hasLastFMLogin();
    bool hasLastFMSession() const;

    // Empty while no folder was chosen; otherwise the folder (a relative
    // one under the program folder) with the cleaned sub-folder, created.
    QString musicRecordingSubFolder(const QString& sub) const;
    QString videoRecordingSubFolder(const QString& sub) const;
    // The chosen folder, else the default one; created when missing.
    QString GetMusicRecordingsFolder() const;
    QString GetVideoRecordingsFolder() const;
    void SetMusicRecordingsFolder(const QString& folder);
    void SetVideoRecordingsFolder(const QString& folder);
    QString defaultMusicRecordingsFolder(bool create) const;
    QString defaultVideoRecordingsFolder(bool create) const;

    void SetRefreshDate();
    void SetRefreshDate(const QDate& date);
    bool GetRefreshDate(QDate& date) const;
    bool hasRefreshDate() const;
    bool isCleanUpEnabled() const;
    bool isCleanUpDue() const;
    bool isOnlineBackupDue() const;
    // Today for the due tests and the stored dates.
    void setClock(std::function<QDate()> today);

    void SetLangFile(const QString& name);
    QString GetLangFile() const;
    bool isEnglishLanguage() const;
    struct LanguageEntry
    {
        QString name;
        QString code;
    };
    void GetLanguageEntry(LanguageEntry& entry, int n) const;
    void SetLanguageEntry(const LanguageEntry& entry, int n);

    // Up to ten countries, latest first; an empty list name is "ListCountries".
    QStringList GetLastCountries(const QString& list = QString()) const;
    void SetLastCountries(const QStringList& countries, const QString& list = QString());
    void addLastCountry(const QString& country, const QString& list = QString());

    // ---- composed keys ---------------------------------------------------

    static QString appTitle();
    // The searches kept, oldest first.
    static constexpr int kMaxSearchHistory = 30;
    void GetSearchHistory(SearchHistoryList& list) const;
    // The first kMaxSearchHistory items.
    void SetSearchHistory(const SearchHistoryList& list);
    void ClearSearchHistory();
    // Column in the low 16 bits, order in the high 16 bits; a stored 0
    // leaves the caller's values.
    void SetStationSortInfo(const QString& objectName, int column, int order);
    void GetStationSortInfo(const QString& objectName, int& column, int& order) const;
    bool GetTreeExpandLastColumn(QWidget* list) const;
    bool ToggleTreeExpandLastColumn(QWidget* list);
    // Saved tags and filters, the JSON of SearchHistory under a key of
    // their own (a tag label's object name); appended to the list.
    void GetSavedSearches(const QString& key, SearchHistoryList& list) const;
    // The first maxCount items (all with 0).
    void SetSavedSearches(const QString& key, const SearchHistoryList& list, int maxCount);
    // The favourites pages' saved filters (FavSearchItem).
    static constexpr int kMaxFavSearchItems = 25;
    void GetFavSearchItem(SearchHistoryList& list) const;
    void SetFavSearchItem(const SearchHistoryList& list);
    // Website1 to Website20; empty keys are skipped when read.
    void GetWebsites(SearchHistoryList& list) const;
    void SetWebsites(const SearchHistoryList& list);

    // DataFolder lives in the start-up file, never in the data folder.
    QString GetDataFolder() const;
    void SetDataFolder(const QString& folder);
    QString settingsFilePath() const;

    // ---- plain keys: playback and sound ------------------------------------

    static inline const QString kDefaultPeakBackColor = QStringLiteral("#3f7ebd");
    static inline const QString kDefaultPeakBarColorTop = QStringLiteral("#ffaa00");
    static inline const QString kDefaultPeakBarColorBottom = QStringLiteral("#ffff7f");

    APPSETTINGS_KEY(int, Volume, 20)
    APPSETTINGS_FLAG(StationVolume, true)
    APPSETTINGS_KEY(int, PlaylistVolume, 0)
    APPSETTINGS_KEY(int, LocalFileVolume, 0)
    APPSETTINGS_FLAG(AutoVolume, true)
    APPSETTINGS_FLAG(AddDynamicBoostLastFM, false)
    APPSETTINGS_FLAG(EqualizerEnabled, false)
    APPSETTINGS_KEY(QString, EQPreset, QString())
    APPSETTINGS_KEY(QString, EQPreamp, QString())
    APPSETTINGS_KEY(int, SoundDevice, -1)
    // -1 until the first save of the settings dialog; 1 means on.
    APPSETTINGS_KEY(int, Playback32Bit, -1)
    APPSETTINGS_FLAG(MultipleStreams, true)
    APPSETTINGS_FLAG(ShowStationsInList, true)
    APPSETTINGS_KEY(QString, LastPlayedStation, QString())
    APPSETTINGS_FLAG(StartLastPlayedStation, false)
    APPSETTINGS_FLAG(ShowSpectrumBars, true)
    APPSETTINGS_FLAG(ShowSpectrumBarsMP, true)
    APPSETTINGS_KEY(QString, PeakBackColor, kDefaultPeakBackColor)
    APPSETTINGS_KEY(QString, PeakBarColorTop, kDefaultPeakBarColorTop)
    APPSETTINGS_KEY(QString, PeakBarColorBottom, kDefaultPeakBarColorBottom)
    APPSETTINGS_KEY(QString, MenuHotkey, QStringLiteral("Win+S"))
    APPSETTINGS_KEY(QString, StreamHotkey, QStringLiteral("Win+Z"))

    // ---- plain keys: recording and schedules -------------------------------

    // 0 raw stream data, 1 MP3, 2 WMA, 3 AAC, 4 OGG.
    APPSETTINGS_KEY(int, RecordingType, 1)
    APPSETTINGS_FLAG(SplitRecordings, true)
    APPSETTINGS_KEY(QString, RecordingFormat, QStringLiteral("%StationName% - %Date%_%Time%"))
    static inline const QString kDefaultRecordingDateFormat = QStringLiteral("dd.MMM.yyyy");
    APPSETTINGS_KEY(QString, RecordingDateFormat, kDefaultRecordingDateFormat)
    APPSETTINGS_KEY(QString, RecordingFolderFormat, g_sFolderStationName)
    APPSETTINGS_KEY(QString, Mp3Params, QStringLiteral("--cbr -b128"))
    APPSETTINGS_FLAG(SaveAudioTags, true)
    APPSETTINGS_KEY(int, CleanUpOldRecordingsDays, 0)
    // A date in the form of textDate; empty before the first clean-up.
    APPSETTINGS_KEY(QString, CleanUpOldRecordingsDate, QString())
    APPSETTINGS_KEY(int, CleanUpSmallRecordingsSecs, 20)
    APPSETTINGS_KEY(int, ScheduleDelaySecs, 20)
    APPSETTINGS_FLAG(HideMainWindowScheduled, true)
    APPSETTINGS_KEY(QString, ConvertFolder, QString())

    // ---- plain keys: windows and display -----------------------------------

    APPSETTINGS_FLAG(MinimizeToTray, false)
    APPSETTINGS_KEY(int, TrayIconID, 1)
    APPSETTINGS_FLAG(ShowNewTrackMessage, true)
    APPSETTINGS_KEY(int, PopupInfoOrientation, 2)
    APPSETTINGS_KEY(int, MiniPanelOrientation, 2)
    APPSETTINGS_FLAG(MiniStayOnTop, true)
    APPSETTINGS_KEY(double, MiniPlayerOpacity, 0.75)
    APPSETTINGS_FLAG(CreateWin7ToolBar, true)
    APPSETTINGS_FLAG(ShowSearchBox, true)
    APPSETTINGS_FLAG(ShowCoverArt, true)
    APPSETTINGS_FLAG(ScaleCoverArt, true)
    APPSETTINGS_FLAG(ScrollTrackInfo, false)
    APPSETTINGS_FLAG(UpdateArtistInfoTrackChanges, false)
    APPSETTINGS_FLAG(SaveLyricsTextFile, false)
    // A bit per status bar label; 0 shows them all.
    APPSETTINGS_KEY(int, StatusBarLabels, 0)
    // 2 is the dark theme.
    APPSETTINGS_KEY(int, StyleTheme, 1)
    APPSETTINGS_FLAG(TreeStatusTips, false)
    APPSETTINGS_FLAG(ShowMiniToolbarStationList, true)
    APPSETTINGS_FLAG(ShowCountryFlag, true)
    APPSETTINGS_FLAG(ShowWeather, true)
    APPSETTINGS_FLAG(SendToLiveMessenger, false)
    APPSETTINGS_KEY(QString, LiveMessengerString, QString())

    // ---- plain keys: station lists and panes -------------------------------

    APPSETTINGS_FLAG(GroupByStreamType, false)
    APPSETTINGS_KEY(int, GroupColumn, 2)
    APPSETTINGS_KEY(int, GroupColumnSearch, 2)
    APPSETTINGS_FLAG(ShowBrowserOnlyStations, false)
    APPSETTINGS_FLAG(ShowStationLogos, true)
    APPSETTINGS_FLAG(ShowLogosFavList, false)
    APPSETTINGS_FLAG(ShowComments, true)
    APPSETTINGS_FLAG(StationListExpanded, true)
    APPSETTINGS_FLAG(StationListFavsExpanded, true)
    APPSETTINGS_KEY(int, MaxStationsPerPage, 200)
    APPSETTINGS_KEY(int, FavsView, 0)
    APPSETTINGS_KEY(int, SortFavsView, 0)
    APPSETTINGS_KEY(int, SortFavsViewDir, 0)
    APPSETTINGS_FLAG(ShowFavoritesCoverFlow, true)
    APPSETTINGS_FLAG(ShowFavoritesStationPanel, true)
    // Decimal numbers separated by ",".
    APPSETTINGS_KEY(QString, TabsDisallowed, QString())
    APPSETTINGS_KEY(QString, SearchTabsOrder, QString())
    APPSETTINGS_FLAG(SortQuickPresetMenu, true)
    APPSETTINGS_FLAG(QuickPresetsAsMostPopular, false)
    APPSETTINGS_FLAG(AddTopStationsToolbar, false)
    APPSETTINGS_KEY(uint, TopStationsToolbar, 5u)
    APPSETTINGS_KEY(uint, MaxTrackHistory, 20u)
    // The file the Playlist pane's list came from or went to last: its
    // name comes back with the kept list.
    APPSETTINGS_KEY(QString, PlaylistFile, QString())
    APPSETTINGS_KEY(uint, MaxStationHistory, 20u)
    APPSETTINGS_KEY(QString, LastOnlineDirectories, QString())
    APPSETTINGS_FLAG(YouTubeSupport, true)
    APPSETTINGS_KEY(QString, NewLogoPath, logosFolder())
    APPSETTINGS_KEY(QString, AppCountry, QString())

    // ---- plain keys: services, network and start-up ------------------------

    APPSETTINGS_FLAG(ScrobbleLastFM, false)
    APPSETTINGS_KEY(QString, LastFMSessionKey, QString())
    APPSETTINGS_FLAG(UseLastFMApi, false)
    APPSETTINGS_FLAG(SaveHistory, false)
    APPSETTINGS_KEY(QString, Live365SessionID, QString())
    APPSETTINGS_FLAG(Live365VIPMember, false)
    // Where the song on the air of Live365 stations is asked for, ending in "/".
    APPSETTINGS_KEY(QString, Live365SiteUrl, kLive365SiteUrl)
    APPSETTINGS_FLAG(ShowAllStations, false)
    APPSETTINGS_FLAG(UseOldNetworkManager, false)
    // [user ":" password "@"] host ":" port
    APPSETTINGS_KEY(QString, Proxy, QString())
    // A source of the cover-art fetcher; 0 counts as 9.
    APPSETTINGS_KEY(int, CoverArtProvider, 0)
    APPSETTINGS_FLAG(DownloadCoverArt, true)
    APPSETTINGS_FLAG(DownloadCoverArtLyrics, true)
    APPSETTINGS_FLAG(CoverArtArtistOnly, false)
    APPSETTINGS_FLAG(BackupOnline, true)
    APPSETTINGS_FLAG(AutoBackupOnline, false)
    APPSETTINGS_KEY(uint, BackupOnlineDays, 7u)
    APPSETTINGS_KEY(QString, BackupFolder, databaseFolder())
    APPSETTINGS_FLAG(AutoCheckNewVersion, false)
    APPSETTINGS_FLAG(HelpShown, false)
    APPSETTINGS_KEY(QString, CheckedVersion, QString())
    APPSETTINGS_KEY(QString, VLCPlayer, QString())
    // The keys that name programs the window starts: a restored backup
    // never brings them.
    static QStringList programKeys() { return {QStringLiteral("VLCPlayer")}; }
    // A key of [Services], where the web services' hosts and keys live: a
    // restored backup never brings that group, the user's stays.
    static bool isServiceKey(const QString& key);
    // The keys that hold passwords and sessions: a backup sent to the
    // service carries them empty.
    static QStringList secretKeys();

private:
    AppSettings();
    ~AppSettings();

    void detectPortable();
    QString defaultDataFolder() const;
    // Gives the libraries below the player the addresses, keys and
    // time-outs of the shared file, and takes the web site's and the
    // directory's; the built-in ones stand where the file has none.
    void applyServiceOverrides();
    QString serviceValue(const QString& key, const QString& builtIn) const;
    // The file's address when it is an http or https one (a bare host
    // taking "http://"), else the built-in one.
    QString serviceAddress(const QString& key, const QString& builtIn) const;
    // The callers append paths without a leading "/".
    QString serviceFolderUrl(const QString& key, const QString& builtIn) const;
    static QString startupFilePath();
    QString sharedFilePath() const;
    // Empty while nobody is signed in.
    QString accountFolderName() const;
    // The account's folder and files that an earlier version named after
    // the user name take the id form, unless that exists already.
    void adoptNamedAccountFiles() const;
    QString shippedDatabase(const QString& name) const;
    // The copy used without an account, made when missing.
    QString ownDatabase(const QString& name) const;
    // The file an account's copy is made from.
    QString databaseTemplate(const QString& name) const;
    // The path; the source is copied there unless a file is there already.
    QString copyDatabaseOnce(const QString& source, const QString& path) const;
    QString accountDatabasePath(const QString& account, const QString& name) const;
    // Creates the account's file from the shared one the first time.
    void prepareAccountFile(const QString& folder) const;

    // Decides the file the accessors use, from the account record: at
    // construction and when the account changes.
    void chooseSettingsFile();
    // An empty path is the settings file in effect.
    QVariant readFrom(const QString& path, const QString& key, const QVariant& defaultValue) const;
    void writeTo(const QString& path, const QString& key, const QVariant& value);
    QVariant readValue(const QString& key, const QVariant& defaultValue = QVariant()) const;
    void writeValue(const QString& key, const QVariant& value);
    bool toggleValue(const QString& key, bool defaultValue);
    void removeValue(const QString& key);
    QVariant readShared(const QString& key) const;
    void writeShared(const QString& key, const QVariant& value);

    void readColors(const QString& area, ColorInfo& colors, const QColor& foreground, const QColor& background) const;
    void writeColors(const QString& area, const ColorInfo& colors);
    QColor readColor(const QString& key, const QColor& defaultColor) const;
    SpectrumSettings readSpectrum(const QString& suffix, bool useRecordingDefault) const;
    void writeSpectrum(const QString& suffix, const SpectrumSettings& settings);
    bool readFont(const QString& key, QFont& font) const;
    QString recordingFolder(const QString& key, const QString& sub) const;
    QString recordingsFolder(const QString& key, const QString& defaultFolder) const;
    QString defaultRecordingsFolder(int csidl, const QString& portableName, bool create) const;
    QDate today() const;
    static bool isProtectedFolder(const QString& path);
    void moveOldLastFMPassword(const QString& userName);

    mutable QString m_dataFolder;
    NS_COUNTRIES::CCountriesFile m_countriesFile;
    bool m_portable = false;
    QMap<QString, QString> m_flagPaths;
    // Where the INI files live for this run: the data folder at start.
    QString m_settingsFolder;
    // Guards m_settingsFile: worker threads read settings too.
    mutable QMutex m_fileLock;
    // The shared file, or the signed-in account's.
    QString m_settingsFile;
    QString m_webSite;
    std::function<QDate()> m_today;
    std::unique_ptr<LastFMPasswordStore> m_lastFMPasswords;
    std::unique_ptr<SettingsStore> m_store;
};

#undef APPSETTINGS_KEY
#undef APPSETTINGS_FLAG
