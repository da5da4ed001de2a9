#pragma once

#include "bassqt/baseradioapi.h"
#include "bassqt/song.h"
#include "player/services/lastfmplaylist.h"
#include "player/storage/preset.h"
#include "qtextlib/qhttp.h"
#include "qtextlib/qhttpext.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <functional>

struct DirectoryParseState;

namespace QT_EXT {
class QtTextParse;
}

namespace NS_COUNTRIES {
struct CState;
}

class Presets;
struct StationFilter;

// The client of the maker's station directory web service: asks for the
// station lists (popular, recommended, new, searched, the user's favourites
// and history), the genre, network and exclude lists and the user's own
// stations, keeps list replies in compressed cache files in the data
// folder's Cache folder and answers repeated requests from them, answers the
// region, country and state lists from the countries file, and turns every
// station of a reply into the one shared Preset of its id (PresetCache),
// announced with signal_presetFound.
//
// Requests answer their id: the URL hash of a network request, LocalRequestId
// for an answer built without the network, 0 when nothing started. A local
// answer emits its start inside the call, so owners connect before they
// ask; a station list from its cache file reports its stations and end
// later, from the event loop, the other local answers inside the call.
//
// Sources: brontalradioapi.cpp (construction, service addresses, common
// parameters), _requests.cpp (URLs and starters), _cache.cpp (cache files
// and local answers), _parsers.cpp (reply parsers), _lastfm.cpp, _live365.cpp
// and _tunein.cpp (the outside services' lists and look-ups).
//
// GUI thread only, the static values included.
class BrontalRadioAPI : public BASS::BaseRadioAPI
{
    Q_OBJECT

public:
    static constexpr int LocalRequestId = QT_EXT::QHttp::LocalRequestId;
    // User data ids of the list requests (request type 1).
    enum ListId {
        ExcludeList = 1000,
        LastFMPlaylistsList = 1001,
        LastFMPlaylistList = 1002,
        Live365SearchList = 1003,
        Live365GenreList = 1004,
        Live365StationList = 1005,
        Live365PlaylistList = 1006,
        ExternalStations = 1007,
        LastFMLovedList = 1008,
        LastFMTopTracksList = 1009,
        LastFMTopArtistsList = 1010,
        LastFMTopTagsList = 1011
    };
    // One Last.fm tag of the top tags list.
    struct LastFMTag
    {
        QString name;
        int count = 0;
        QString url;
    };
    using LastFMPlaylistPtr = QSharedPointer<LastFMPlaylist>;

    explicit BrontalRadioAPI(QObject* parent = nullptr);
    ~BrontalRadioAPI() override;

    // ---- service addresses ---------------------------------------------------

    // The directory's addresses are the settings' (AppSettings::directoryBaseUrl).
    // The base URL (scheme, host, optional port) of the site that takes
    // station reports: the settings' until this replaces it for the run; a
    // bare host is taken as http.
    static void setStationReportUrl(const QString& url);
    // With a trailing "/".
    static QString stationReportBaseUrl();
    static QStringList defaultGenres();
    // The network access manager unless the setting UseOldNetworkManager is on.
    static void applyNetworkManagerSetting();
    // Where a station of the user's own list that the service gives without
    // a valid last-played date takes it from; null: from nowhere.
    static void setRecentStations(const Presets* recent);

    // ---- requests ------------------------------------------------------------

    int searchStations(const QString& text, bool refresh) override;
    int requestRegions() override;
    int requestCountries(const BASS::WorldRegion& region) override;
    int requestGenres(bool refresh) override;
    int requestNetworks(bool refresh) override;
    int requestFavorites(bool refresh) override;
    int requestPopular(bool refresh) override;
    int requestRecommended(bool refresh) override;
    // The user's own stations; 1 while nobody is signed in.
    int getExternalFavorites(bool refresh);
    // Without useDays every new station; with useDays and 0 days the user
    // picks the first day through the asker (nothing is listed without one).
    int getNewStations(bool useDays, int days);
    // Asks for the days back, at most maxDays, into days; false when the
    // user cancels. The dialog that asks lives above the web clients and
    // installs itself here.
    using DaysAsker = std::function<bool(int maxDays, int& days)>;
    static void setNewStationDaysAsker(DaysAsker asker);
    int getExcludeList(bool refresh);
    int getCountryStates(const QString& country);
    // Two stations in random order: of the genre (or tag) when one is
    // given, else of the country, else of the whole directory. Always from
    // the service; nothing is cached.
    int sqlTwoStationsLike(const QString& genre, const QString& country);
    // count stations (0: 20) in random order like a and b, always from the
    // service, the reply cached: both empty, any; b empty, a as country,
    // genre or tag; b "g:" or "t:", a as genre or tag; b "c:", a as
    // country; else in country b, of genre or tag a. An a with "@" after
    // its first character names a user, whose online favourites are asked
    // for instead.
    int sqlStationsLike(const QString& a, const QString& b, int count);
    // Up to 50 stations of the country added in the last 180 days, newest
    // first, always from the service.
    int sqlNewStations(const QString& country);
    // The 50 stations liked most.
    int sqlMostLikedStations(bool refresh);
    // The stations that meet every criterion; 0 and nothing sent for an
    // empty filter.
    int sqlSearch(const StationFilter& filter, bool refresh);
    // A station list query, its reply cached per query text.
    int runSqlQuery(const QString& sql, bool refresh);
    // Parses a station list text at once without any signal; the station it
    // completes stays in getStation().
    void parseStationsText(const QString& text);
    // Looks the station up by id or name, inside the call (the download
    // dialog shown when interactive), and brings its website and streams up
    // to date. Answers an UpdateResult: a failed download, a record without
    // streams and a record like the preset are NotChanged; a record marked
    // for deletion leaves the preset as it was. With interactive the
    // outcome is shown in a box.
    enum UpdateResult { MarkedForDeletion = -1, NotChanged = 0, Updated = 1 };
    virtual int updatePresetFromDirectory(Preset* preset, bool interactive);
    static QString stationRefreshQuery(const Preset& preset);
    // The one station query with its row limit (0: none) and its WHERE and
    // ORDER clause.
    static QString stationQuery(int top, const QString& where);

    // With the password typed in this run: for requests that send its digest.
    bool isSignedIn() const;
    // A user id and name, also the ones kept from an earlier run: enough for
    // the requests that send no password.
    static bool isUserSignedIn();
    // The reply being read came from a cache or another local answer.
    bool isStationEditRequest() const;
    bool stationEditFailed() const;

    QString directoryUrl() const;
    // The account endpoint with the common parameters.
    QString dravikDirectoryUrl() const;
    // "&username=" and "&password=" (the digest) of the signed-in user.
    QString userLoginParams(const User& user) const;
    QString loginUrl(const User& user) override;
    // The SQL text as a GET of the directory and as form fields of a POST.
    QString sqlUrl(const QString& sql, bool percentEncode) const;
    QMap<QString, QString> sqlPostFields(const QString& sql) const;
    // "&user_id=", "&username=", with withPassword "&password=", and
    // "&custom=true" when the program folder holds "custom_logo.png".
    QString userParams(bool withPassword) const;
    void setUserIdOverride(const QString& userId) { userIdOverride = userId; }
    QString favoritesFileName() const;
    QString externalFavoritesFileName() const;
    QString genresFileName() const { return QStringLiteral("genres.xml"); }
    QString networksFileName() const { return QStringLiteral("networks.xml"); }

    // ---- account requests ----------------------------------------------------

    // The record is the account of the request (see newAccountUrl for its
    // fields); each runs in the download
    // dialog and is false when it did not complete (an empty e-mail address
    // sends nothing). The verdict is lastCode() (1 ok, 2 failed) with
    // lastMessage().
    using BASS::BaseRadioAPI::changePassword;
    bool createUser(const User& account);
    bool changePassword(const User& account);
    bool requestNewPassword(const User& account);
    QString newAccountUrl() override;
    QString changePasswordUrl() override;
    QString newPasswordUrl() override;
    // The computer's public address, country and city into the record.
    void getPublicIp(User& account);

    // ---- online favourites -----------------------------------------------------

    // The station and the signed-in user's id; empty without either, so the
    // base's addFavorite and removeFavorite (hidden, the verdict in
    // lastCode() and lastMessage()) then send nothing.
    QString addFavoriteUrl(const QString& stationId) override;
    QString removeFavoriteUrl(const QString& stationId) override;
    // Through the client's own HTTP client: nothing is sent, 1.
    int addFavoriteOnline(const QString& stationId);
    int removeFavoriteOnline(const QString& stationId);

    // ---- station edits ---------------------------------------------------------

    // Each posts one form and returns when it ended; the outcome is
    // stationEditFailed() with lastMessage(). A station or stream without
    // id gets one first.
    void addStation(Preset& preset);
    void updateStation(Preset& preset);
    void deleteStation(Preset& preset);
    void addStream(const QString& stationId, PresetStream& stream);
    void updateStream(const QString& stationId, PresetStream& stream);
    void deleteStream(const QString& stationId, PresetStream& stream);
    void updateStationLogo(Preset& preset);
    // The forms, field names in ascending order.
    static QMap<QString, QString> newStationFields(Preset& preset);
    static QMap<QString, QString> updateStationFields(Preset& preset);
    static QMap<QString, QString> deleteStationFields(Preset& preset);
    static QMap<QString, QString> newStreamFields(const QString& stationId, PresetStream& stream);
    static QMap<QString, QString> updateStreamFields(const QString& stationId, PresetStream& stream);
    static QMap<QString, QString> deleteStreamFields(PresetStream& stream);
    static QMap<QString, QString> updateLogoFields(Preset& preset);

    // ---- Last.fm, Live365, TuneIn and RadioTime ------------------------------

    // The Last.fm stations: without a Last.fm user name the user station
    // templates that need none (true); else the two top lists and the
    // user's playlists, whose stations follow the playlists' reply (whether
    // that request started).
    bool getLastFMLists();
    bool getLastFMPlaylists();
    // The list requests: the request id, 0 when none was started. The
    // tracks of one playlist come as signal_trackFound.
    int getLastFMPlaylist(const QString& playlistId);
    int getLastFMPlaylistTracks(const QString& playlistId);
    int getLastFMTopTracks();
    int getLastFMTopArtists();
    bool getLastFMTopTags();
    const QList<LastFMPlaylistPtr>& lastFMPlaylistRecords() const { return lastFMPlaylists; }
    // The parsed station becomes the Last.fm station of the address.
    void addLastFMStation(const QString& url, bool report);
    void addLastFMPlaylistStations();
    // The playlist a station of addLastFMPlaylistStations carries
    // (BASS::Station::GetPlaylistNumber); null for any other number.
    LastFMPlaylistPtr lastFMPlaylistByNumber(int number) const;
    void addLastFMUserStations();
    void addLastFMTopLists();
    // Modes 1 and 3 search station names, 2 genres ("pre" and "rec": the
    // member's presets and recommendations); other modes start nothing.
    bool searchLive365(const QString& text, int mode);
    bool getLive365Playlist(const QString& handle);
    // Reports the stations of a Live365 web page at once.
    void parseLive365Page(const QString& html);
    // Requests of the own HTTP client; the reply comes as signal_httpReady
    // with the id returned (0: nothing started).
    int tuneInSearch(const Preset& preset);
    int radioTimeTune(const Preset& preset, bool searchIfMissing);
    // Only http and https addresses are asked for.
    int httpGet(const QString& url);

    // ---- caches --------------------------------------------------------------

    // ".xml" becomes ".dravik"; written through a temporary file.
    void saveCache(const QByteArray& bytes, const QString& fileName) override;
    // A file that isCacheUsable, read inside the call.
    bool loadCache(QString& text, const QString& fileName) override;
    QString cacheFilePath(const QString& fileName) override;

    // ---- reply parsers -------------------------------------------------------

    void parseReply(BASS::BaseRadioXmlRequest* request) override;
    void parseCustom(BASS::BaseRadioXmlRequest* request) override;
    void parseStations(BASS::BaseRadioXmlRequest* request) override;
    void parseGenres(BASS::BaseRadioXmlRequest* request) override;
    void parseNetworks(BASS::BaseRadioXmlRequest* request) override;
    void parseStatus(const QString& text, BASS::BaseRadioXmlRequest* request) override;
    void parseStatusReply(BASS::BaseRadioXmlRequest* request) override;
    void parseLoginReply(BASS::BaseRadioXmlRequest* request) override;
    // The directory tells failures in its status replies, read by parseReply.
    bool isErrorReply(BASS::BaseRadioXmlRequest* request) override;
    void stationFound() override;
    QDateTime newPresetStamp();
    // Genre names of a list to the interface language, in place.
    virtual void translateGenres(QString& genres);

signals:
    void signal_presetFound(Preset::PresetPtr& preset);
    void signal_countryStateFound(const NS_COUNTRIES::CState* state);
    void signal_httpReady(const QT_EXT::QHttpExt::httpInfo* record);
    void signal_trackFound(BASS::Song song);
    void signal_lastFMTagFound(BrontalRadioAPI::LastFMTag tag);

protected slots:
    void slot_httpReady(const QT_EXT::QHttpExt::httpInfo* record);

protected:
    QString searchUrl(const QString& text, bool encode) override;
    QString genresUrl() override;
    QString networksUrl() override;
    QString favoritesUrl() override;
    QString historyUrl(bool topTen) override;
    QString popularUrl() override;
    QString recommendedUrl() override;
    QString newStationsUrl() override;
    QString customUrl(int kind) override;
    QString reportFailedStationUrl(const QString& stationId) override;
    void onRequestStarted(int id) override;
    void onRequestFinished(int id, bool error) override;

    // The common parameters "&app_version=", "&token=" and "&key=".
    QString appendCommonParams(const QString& url) const;
    // The same as form fields.
    void addCommonFields(QMap<QString, QString>& fields) const;

    int parseCachedGenres(const QString& text);
    int parseCachedNetworks(const QString& text);
    int parseCachedExcludeList(const QString& text);
    // Writes a station list reply that has a stations root and more than
    // 1024 characters.
    void saveStationsCache(const QString& name, const QByteArray& bytes);

    virtual void parseExternalStations(BASS::BaseRadioXmlRequest* request);
    virtual void parseExcludeList(BASS::BaseRadioXmlRequest* request);
    virtual void parseLastFMPlaylists(BASS::BaseRadioXmlRequest* request);
    virtual void parseLastFMPlaylist(BASS::BaseRadioXmlRequest* request);
    virtual void parseLastFMTopArtists(BASS::BaseRadioXmlRequest* request);
    virtual void parseLastFMTopTracks(BASS::BaseRadioXmlRequest* request);
    virtual void parseLastFMTags(BASS::BaseRadioXmlRequest* request);
    virtual void parseLive365Stations(BASS::BaseRadioXmlRequest* request);
    virtual void parseLive365Playlist(BASS::BaseRadioXmlRequest* request);

private:
    static DaysAsker& newStationDaysAsker();
    using ParseStatePtr = QSharedPointer<DirectoryParseState>;

    // The state of the reply the request carries, made on first use and
    // dropped with the request.
    // Asked for each token of a reply: the last one answers inline.
    DirectoryParseState& parseState(BASS::BaseRadioXmlRequest* request)
    {
        return request == lastParsedRequest ? *lastParseState : findParseState(request);
    }
    DirectoryParseState& findParseState(BASS::BaseRadioXmlRequest* request);
    void dropParseState(const BASS::BaseRadioXmlRequest* request);
    bool readCache(const QString& name, bool refresh, QString& text);
    // A station list's file answers: not refreshed, and isCacheUsable.
    bool cacheAnswers(const QString& name, bool refresh);
    // Station lists older than seven days and favourites are not read; in
    // the administrator mode no file is.
    bool isCacheUsable(const QString& fileName);
    // A station list from its file, LocalRequestId at once: the start is
    // reported inside the call, the stations and the end later; fetch
    // starts the request instead when the file gives no text.
    int answerFromCache(const QString& name, const std::function<int()>& fetch);
    // A started request of the list kind; its reply is cached under name.
    int withCacheName(int requestId, const QString& name);
    // Start, parse of the text as the request type, finish: LocalRequestId.
    int answerLocally(const QString& text, int type, int userData);
    void beginLocalAnswer();
    int endLocalAnswer();
    void runLocalParse(const QString& text, int type, int userData);
    QString searchCacheName(const QString& text) const;
    static QString stationsLikeWhere(const QString& a, const QString& b);
    bool isCacheExpired(const QString& path) const;
    bool isStatusReply(BASS::BaseRadioXmlRequest* request);
    QString favoriteChangeUrl(const QString& action, const QString& stationId) const;

    // Station replies
    enum class ReplyField : int; // a station's field as the reply names it
    static const QHash<QString, ReplyField>& stationFields();
    // The children of the user's own stations, named after the database columns.
    static const QHash<QString, ReplyField>& externalFields();
    void endStation(DirectoryParseState& state);
    void completeStation(DirectoryParseState& state);
    static int replyFieldOf(DirectoryParseState& state, const QHash<QString, ReplyField>& fields,
                            const QString& element);
    // The field of the parser's current element, from its text.
    void setStationField(DirectoryParseState& state, const QHash<QString, ReplyField>& fields,
                         BASS::BaseRadioXmlParser& parser);
    QString localGenres(DirectoryParseState& state, const QString& genres);
    static void setDateAdded(BASS::Station& station, const QDateTime& when);
    void setExternalStreamType(DirectoryParseState& state, int type);
    void setStreamField(StationStream& stream, BASS::BaseRadioXmlParser& parser);
    void readAttributeStream(DirectoryParseState& state, BASS::BaseRadioXmlParser* parser);
    void applyComment(DirectoryParseState& state, const QString& comment);
    QDateTime lastPlayedOf(const QString& stationId, const QString& text) const;
    static const Presets* recentStations();
    static QMap<QString, QString> stationFormFields(Preset& preset);
    static QMap<QString, QString> streamFields(PresetStream& stream);
    static QMap<QString, QString> stationStreamFields(const QString& stationId, PresetStream& stream);
    // Emits the local request's start and finish around the POST.
    void postStationEdit(QMap<QString, QString> fields, const QString& heading);
    // The parsed record's changes go into the preset; an UpdateResult.
    static int refreshFromStation(Preset& preset, const BASS::Station& station, QString& message);

    // The outside lists' addresses; empty: nothing to ask.
    QString lastFMListUrl(int kind) const;
    QString live365ListUrl(int kind);
    QString live365SessionId();
    static bool ctrlHeld();
    // The request id, 0 when none was started.
    int startList(int kind);
    // The stations of the playlists' answer and the top tags' request.
    void addLastFMListsLater();
    void setLive365Location(BASS::Station& station, const QString& location) const;
    void reportLive365PageStation(const QString& html, QT_EXT::QtTextParse& scan);

    QString userIdOverride;
    // The account of the running account request.
    User account;
    QT_EXT::QHttpExt http;
    int maxStations = 5000;
    int newStationDays = 7;
    bool skipNextStation = false;
    bool keepAllStations = false;
    bool localResultFlag = false;
    QHash<const BASS::BaseRadioXmlRequest*, ParseStatePtr> parseStates;
    const BASS::BaseRadioXmlRequest* lastParsedRequest = nullptr; // null: none
    DirectoryParseState* lastParseState = nullptr;                // of lastParsedRequest
    // The last-played date of the new presets of one parse step: a clock
    // reading checks the time-zone file. Null until the step's first new
    // preset and outside a parse step.
    QDateTime parseStepStamp;
    bool inParseStep = false;
    QList<LastFMPlaylistPtr> lastFMPlaylists;
    // The records attached to the playlists' stations: the station lists
    // keep their numbers (position + 1), so the list only grows.
    QList<LastFMPlaylistPtr> attachedLastFMPlaylists;
    QString lastFMPlaylistId;
    QString live365PlaylistHandle;
    QString live365Query;
    QString live365Session;
    QString live365PlaylistUrl; // chosen at the first playlist request
};

Q_DECLARE_METATYPE(BrontalRadioAPI::LastFMTag)
