// The directory client's requests: the URL of each list and the starters,
// which answer from the cache when they may.
#include "player/services/brontalradioapi.h"

#include "player/services/directoryparsestate.h"
#include "player/services/stationfilter.h"
#include "player/storage/appsettings.h"
#include "player/storage/clangmanager.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/stringhash.h"
#include "qtextlib/stringhelpers.h"

#include <QDate>
#include <QGuiApplication>

namespace {

const QString kGenresQuery = QStringLiteral("SELECT Distinct Genre FROM RadioStations ORDER By Genre ASC FOR XML AUTO, ELEMENTS");
const QString kNetworksQuery =
    QStringLiteral("SELECT Distinct Network FROM RadioStations ORDER By Network ASC FOR XML AUTO, ELEMENTS");
// Every station query (see stationQuery).
const QString kStationQuery = QStringLiteral(
    "SELECT {TOP} \n\t\tRadioStations.StationID,\n\t\tRadioStations.StationName,\n\t\tRadioStations.Website,"
    "\n\t\tRadioStations.Genre,\n\t\tRadioStations.Country,\n\t\tRadioStations.CountryState,"
    "\n\t\tRadioStations.City,\n\t\tRadioStations.Comment,\n\t\tRadioStations.Network,"
    "\n\t\tRadioStations.Tags,\n\t\tRadioStations.Logo,\n\t\tRadioStations.PlayCount,"
    "\n\t\tRadioStations.NationalOnly,\n\t\tRadioStations.DateAdded,\n\t\t(SELECT RadioStreams.StreamID,"
    "\n\t\tRadioStreams.URL,\n\t\tRadioStreams.Bitrate,\n\t\tRadioStreams.StreamType,"
    "\n\t\tRadioStreams.Metadata,\n\t\tRadioStreams.OpenAsWebsite,\n\t\tRadioStreams.CustomTag,"
    "\n\t\tRadioStreams.PlaylistOptions,\n\t\tRadioStreams.OfflineCount FROM RadioStreams WHERE "
    "RadioStreams.StationID=RadioStations.StationID FOR XML AUTO, TYPE)\n\t\tFROM RadioStations\n\t\tINNER JOIN "
    "RadioStreams ON RadioStations.StationID=RadioStreams.StationID\n\t\t{SQL_WHERE} FOR XML AUTO, ELEMENTS");
// The runs of blanks are the service's own; the text is sent as it is.
const QString kMostLikedQuery = QStringLiteral(
    "SELECT  Top(50)      RadioStations.StationID, RadioStations.StationName, RadioStreams.StreamID, "
    "RadioStreams.URL AS URL, RadioStreams.StreamType,                          RadioStreams.OpenAsWebsite, "
    "RadioStreams.OfflineCount, RadioStreams.Metadata, RadioStreams.Bitrate, RadioStreams.CustomTag, "
    "RadioStations.Website,                          RadioStations.Genre, RadioStations.Logo, "
    "RadioStations.Network, RadioStations.Region, RadioStations.Comment, RadioStations.City, "
    "RadioStations.CountryState,                          RadioStations.Country \t\t\t\t\tFROM            "
    "RadioStations INNER JOIN                          RadioStreams ON RadioStations.StationID = "
    "RadioStreams.StationID INNER JOIN                          StationsLike ON RadioStations.StationID = "
    "StationsLike.StationID ORDER BY StationsLike.LikeCount DESC FOR XML AUTO, ELEMENTS");
// Row limit used by sqlStationsLike when the caller passes a count of 0 or less.
const int kStationsLikeRows = 20;
const int kNewStationRows = 50;
const int kNewStationAgeDays = 180;
const QString kPopularCache = QStringLiteral("stations_popular_stations.xml");
const QString kRecommendedCache = QStringLiteral("stations_recommended_stations.xml");
const QString kExcludeListCache = QStringLiteral("ExcludeList.xml");
const int kListLength = 100;
const int kHistoryLength = 50;
const int kTopTenLength = 20;
// Passed to the asker by getNewStations as its first argument; days given directly by a caller do
// not go through it.
const int kMaxNewStationDays = 7;

// Asks for the keyboard's state at this moment instead of the state at the last event Qt handled.
// Holding Shift makes searchStations and runSqlQuery skip their cached file and fetch.
bool shiftHeld()
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

} // namespace

// ---- URLs ---------------------------------------------------------------------

QString BrontalRadioAPI::popularUrl()
{
    return directoryUrl() + QStringLiteral("&search=popular") + QStringLiteral("&max_stations=%1").arg(kListLength);
}

QString BrontalRadioAPI::recommendedUrl()
{
    return directoryUrl() + QStringLiteral("&search=recommended")
        + QStringLiteral("&max_stations=%1").arg(kListLength);
}

// Takes its day count from the member newStationDays, not from an argument, so getNewStations has
// to set that before the request is built.
QString BrontalRadioAPI::newStationsUrl()
{
    return directoryUrl() + QStringLiteral("&new_stations=") + QString::number(newStationDays);
}

QString BrontalRadioAPI::favoritesUrl()
{
    return directoryUrl() + QStringLiteral("&search=favorites") + userParams(false);
}

QString BrontalRadioAPI::historyUrl(bool topTen)
{
    // Without a signed-in user there is no history to name, and callers get an empty string
    // instead of a URL.
    if (!isUserSignedIn())
        return QString();
    const QString length = topTen ? QStringLiteral("&topten=%1").arg(kTopTenLength)
                                  : QStringLiteral("&max_stations=%1").arg(kHistoryLength);
    return directoryUrl() + QStringLiteral("&search=history") + userParams(false) + length;
}

// Always encoded: the text is the user's.
QString BrontalRadioAPI::searchUrl(const QString& text, bool)
{
    // arg() is applied to the "&max_stations=%1" literal alone. Applied to the joined string it
    // would take an encoded blank, "%20", for a place marker and damage the search text.
    return directoryUrl() + QStringLiteral("&search=") + QT_EXT::percentEncode(text)
        + QStringLiteral("&max_stations=%1").arg(maxStations) + userParams(false);
}

QString BrontalRadioAPI::genresUrl()
{
    return sqlUrl(kGenresQuery, true);
}

QString BrontalRadioAPI::networksUrl()
{
    return sqlUrl(kNetworksQuery, true);
}

QString BrontalRadioAPI::customUrl(int kind)
{
    if (kind == ExcludeList)
        return AppSettings::directoryBaseUrl() + QStringLiteral("downloads/excludelist.xml");
    if (kind == ExternalStations)
        return AppSettings::directoryBaseUrl() + QStringLiteral("externalstationsxml.aspx?user_id=") + QT_EXT::percentEncode(getUser().userId);
    // The range test needs the Live365 kinds to stay contiguous in their enumeration, with the
    // search list first and the playlist list last. Any kind not caught by these tests goes to
    // lastFMListUrl.
    if (kind >= Live365SearchList && kind <= Live365PlaylistList)
        return live365ListUrl(kind);
    return lastFMListUrl(kind);
}

QString BrontalRadioAPI::reportFailedStationUrl(const QString& stationId)
{
    return stationReportBaseUrl() + QStringLiteral("add_failed_station_post.php?station_id=") + QT_EXT::percentEncode(stationId);
}

// ---- starters ---------------------------------------------------------------------

bool BrontalRadioAPI::readCache(const QString& name, bool refresh, QString& text)
{
    // The test of refresh comes first, so a forced refresh never loads the file. An empty file
    // counts as no answer, and the caller goes on to the service.
    return !refresh && loadCache(text, name) && !text.isEmpty();
}

// Only tells whether the file may be used and loads nothing; answerFromCache is called with the
// name afterwards. readCache, in contrast, hands the text back to the caller.
bool BrontalRadioAPI::cacheAnswers(const QString& name, bool refresh)
{
    return !refresh && isCacheUsable(name);
}

// Ties a cache file name to a started request, so that onRequestFinished can pass it to
// saveStationsCache when the reply is in. An id of 0 means no request was started; it is returned
// unchanged, which lets callers wrap the starting call directly.
int BrontalRadioAPI::withCacheName(int requestId, const QString& name)
{
    const auto request = findRequest(requestId);
    if (requestId != 0 && request)
        parseState(request.data()).cacheName = name;
    return requestId;
}

// "c:<country>|National": the stations of the country alone.
int BrontalRadioAPI::searchStations(const QString& text, bool refresh)
{
    if (text.contains(QLatin1String("National"))) {
        // "c:France|National" splits into "c:France" and "National", and the part after the colon
        // gives the country "France". With no state set, sqlSearch then asks for stations whose
        // state is null or empty. Text with "National" but no "|" is searched as usual.
        const QStringList parts = text.split(QLatin1Char('|'));
        if (parts.size() >= 2) {
            StationFilter national;
            national.country = parts.first().section(QLatin1Char(':'), 1, 1);
            return sqlSearch(national, refresh);
        }
    }
    const QString name = searchCacheName(text);
    // Captures copies, so the lambda does not depend on this call's locals. The base class is
    // named explicitly because a plain searchStations call would come back here. The name is kept
    // for a refresh too, unlike in requestPopular.
    const auto fetch = [this, text, refresh, name] {
        return withCacheName(BaseRadioAPI::searchStations(text, refresh), name);
    };
    if (!shiftHeld() && cacheAnswers(name, refresh))
        return answerFromCache(name, fetch);
    return fetch();
}

// A refreshed list leaves the cache as it is.
int BrontalRadioAPI::requestPopular(bool refresh)
{
    const auto fetch = [this, refresh] {
        // An empty name takes the place of the cache file's name when refreshing; this is how the
        // reply is kept away from the stored list.
        return withCacheName(BaseRadioAPI::requestPopular(refresh), refresh ? QString() : kPopularCache);
    };
    return cacheAnswers(kPopularCache, refresh) ? answerFromCache(kPopularCache, fetch) : fetch();
}

int BrontalRadioAPI::requestRecommended(bool refresh)
{
    const auto fetch = [this, refresh] {
        return withCacheName(BaseRadioAPI::requestRecommended(refresh), refresh ? QString() : kRecommendedCache);
    };
    return cacheAnswers(kRecommendedCache, refresh) ? answerFromCache(kRecommendedCache, fetch) : fetch();
}

BrontalRadioAPI::DaysAsker& BrontalRadioAPI::newStationDaysAsker()
{
    // One asker shared by all instances, created on first use. Until setNewStationDaysAsker
    // supplies one it is empty, and getNewStations checks for that.
    static DaysAsker asker;
    return asker;
}

void BrontalRadioAPI::setNewStationDaysAsker(DaysAsker asker)
{
    newStationDaysAsker() = std::move(asker);
}

// Asks for the number of days only when useDays is set and days is 0. With (true, 3) the URL
// carries 3 and nobody is asked; with (false, 3) it carries 0. A missing asker or a refusal
// returns 0, starts no request and leaves the earlier newStationDays in place.
int BrontalRadioAPI::getNewStations(bool useDays, int days)
{
    int picked = days;
    if (useDays && days == 0) {
        const DaysAsker& ask = newStationDaysAsker();
        if (!ask || !ask(kMaxNewStationDays, picked))
            return 0;
    }
    newStationDays = useDays ? picked : 0;
    return BaseRadioAPI::requestNewStations(false);
}

int BrontalRadioAPI::requestGenres(bool refresh)
{
    QString cached;
    // A usable cached list is parsed at once and its result returned, with no request to the
    // service. The networks and the exclude list work the same way.
    if (readCache(genresFileName(), refresh, cached))
        return parseCachedGenres(cached);
    return BaseRadioAPI::requestGenres(refresh);
}

int BrontalRadioAPI::requestNetworks(bool refresh)
{
    QString cached;
    if (readCache(networksFileName(), refresh, cached))
        return parseCachedNetworks(cached);
    return BaseRadioAPI::requestNetworks(refresh);
}

// Favourites always come from the service (see loadCache).
int BrontalRadioAPI::requestFavorites(bool refresh)
{
    return isUserSignedIn() ? BaseRadioAPI::requestFavorites(refresh) : 0;
}

int BrontalRadioAPI::getExternalFavorites(bool)
{
    return isUserSignedIn() ? requestCustom(ExternalStations) : 1;
}

int BrontalRadioAPI::getExcludeList(bool refresh)
{
    QString cached;
    if (readCache(kExcludeListCache, refresh, cached))
        return parseCachedExcludeList(cached);
    return requestCustom(ExcludeList);
}

int BrontalRadioAPI::sqlTwoStationsLike(const QString& genre, const QString& country)
{
    const QString like = QT_EXT::escapeSqlQuotes(genre);
    QString where = QStringLiteral("ORDER BY NEWID()");
    // In "%%1%" only the "%1" is replaced, and the outer percent signs remain as SQL wildcards:
    // "jazz" gives '%jazz%'. A genre takes precedence, so the country counts only when the genre
    // is empty.
    if (!genre.isEmpty())
        where = QStringLiteral("WHERE Genre LIKE(N'%%1%') OR Tags LIKE(N'%%2%') ORDER BY NEWID()").arg(like, like);
    else if (!country.isEmpty())
        where = QStringLiteral("WHERE Country=N'%1' ORDER BY NEWID()").arg(QT_EXT::escapeSqlQuotes(country));
    // Goes straight to get() and not through runSqlQuery: NEWID() orders the rows at random, and a
    // cached answer would repeat the same two stations.
    const BASS::BaseRadioXmlRequest* request = get(sqlUrl(stationQuery(2, where), true), RequestSearch);
    return request ? request->getId() : 0;
}

int BrontalRadioAPI::sqlStationsLike(const QString& a, const QString& b, int count)
{
    // An "@" after the first character makes the text a user id, and that user's favourites are
    // requested instead. An "@" in first place does not count, and the text is then matched like
    // any other.
    if (a.indexOf(QLatin1Char('@')) > 0) {
        // The override covers only the start of this request and is cleared before returning, so
        // later calls use the signed-in user again.
        userIdOverride = a;
        const int id = requestFavorites(true);
        userIdOverride.clear();
        return id;
    }
    // Passing true for refresh skips the cached file, so each call gets a new random choice.
    return runSqlQuery(stationQuery(count > 0 ? count : kStationsLikeRows, stationsLikeWhere(a, b)), true);
}

// Builds the condition from two texts whose meaning depends on b. With b empty, a is tried as
// country, genre and tag. With "g:" or "t:" in b, a is a genre or tag; with "c:" it is a country.
// Otherwise b is itself a country: "Jazz" and "France" give stations in France whose genre or tags
// contain "Jazz".
QString BrontalRadioAPI::stationsLikeWhere(const QString& a, const QString& b)
{
    const QString first = QT_EXT::escapeSqlQuotes(a);
    const QString second = QT_EXT::escapeSqlQuotes(b);
    const QString inCountry = QStringLiteral("WHERE Country=N'%1' ORDER BY NEWID()");
    if (a.isEmpty() && b.isEmpty())
        return QStringLiteral("ORDER BY NEWID()");
    if (b.isEmpty())
        return QStringLiteral("WHERE Country=N'%1' OR Genre LIKE(N'%%2%') OR Tags LIKE(N'%%3%') ORDER BY NEWID()")
            .arg(first, first, first);
    // The prefixes must be tested before the cases below, which would take "g:" or "c:" for the
    // name of a country.
    if (b == QLatin1String("g:") || b == QLatin1String("t:"))
        return QStringLiteral("WHERE Genre LIKE(N'%%1%') OR Tags LIKE(N'%%2%') ORDER BY NEWID()").arg(first, first);
    if (b == QLatin1String("c:"))
        return inCountry.arg(first);
    if (a.isEmpty())
        return inCountry.arg(second);
    return QStringLiteral("WHERE Country=N'%1' AND (Genre LIKE(N'%%2%') OR Tags LIKE(N'%%3%')) ORDER BY NEWID()")
        .arg(second, first, first);
}

int BrontalRadioAPI::sqlNewStations(const QString& country)
{
    // Only stations added in the last 180 days count. The date is written month first, as text
    // inside the SQL.
    const QString since = QDate::currentDate().addDays(-kNewStationAgeDays).toString(QStringLiteral("MM-dd-yyyy"));
    const QString where =
        QStringLiteral("WHERE RadioStations.DateAdded >= '%1' AND Country=N'%2' ORDER BY RadioStations.DateAdded DESC")
            .arg(since, QT_EXT::escapeSqlQuotes(country));
    return runSqlQuery(stationQuery(kNewStationRows, where), true);
}

int BrontalRadioAPI::sqlMostLikedStations(bool refresh)
{
    return runSqlQuery(kMostLikedQuery, refresh);
}

int BrontalRadioAPI::runSqlQuery(const QString& sql, bool refresh)
{
    // The name comes from a hash of the whole SQL text, so the same query finds its file again,
    // while a change to the query text leads to another name. Every value in the condition thus
    // takes part in choosing the file.
    const QString name = QStringLiteral("stations_%1.xml").arg(asciiStringHash101(sql));
    const auto fetch = [this, sql, name] {
        const BASS::BaseRadioXmlRequest* request = get(sqlUrl(sql, true), RequestSearch);
        return withCacheName(request ? request->getId() : 0, name);
    };
    // Both Shift and refresh lead to a fetch, whose reply is still filed under this name.
    if (!shiftHeld() && cacheAnswers(name, refresh))
        return answerFromCache(name, fetch);
    return fetch();
}

// Turns each filter field that is set into one condition and joins them with AND; fields left
// empty or 0 add nothing. Text values have their quotes escaped before they enter the SQL.
int BrontalRadioAPI::sqlSearch(const StationFilter& filter, bool refresh)
{
    const auto literal = [](const QString& text) { return QT_EXT::escapeSqlQuotes(text); };
    QStringList conditions;
    if (!filter.country.isEmpty()) {
        conditions << QStringLiteral("RadioStations.Country=N'%1'").arg(literal(filter.country));
        // A country without a state means only the stations that have no state, not all of the
        // country's. The parentheses keep the OR together once the conditions are joined with AND.
        if (filter.countryState.isEmpty())
            conditions << QStringLiteral("(RadioStations.CountryState is null OR RadioStations.CountryState='')");
    }
    if (!filter.countryState.isEmpty())
        conditions << QStringLiteral("RadioStations.CountryState=N'%1'").arg(literal(filter.countryState));
    if (!filter.genre.isEmpty())
        conditions << QStringLiteral("RadioStations.Genre LIKE(N'%%1%')").arg(literal(filter.genre));
    if (!filter.tags.isEmpty())
        conditions << QStringLiteral("RadioStations.Tags LIKE(N'%%1%')").arg(literal(filter.tags));
    if (!filter.network.isEmpty())
        conditions << QStringLiteral("RadioStations.Network=N'%1'").arg(literal(filter.network));
    // The choice is stored one higher than the column's value so that 0 can mean no condition: 1
    // asks for Metadata=0 and 2 for Metadata=1.
    if (filter.metadataChoice != 0)
        conditions << QStringLiteral("RadioStreams.Metadata=%1").arg(filter.metadataChoice - 1);
    if (filter.streamType != 0)
        conditions << QStringLiteral("RadioStreams.StreamType=%1").arg(filter.streamType);
    // The classes do not overlap: 64 means below 64, 128 means 64 to 128 inclusive, 256 means
    // above 128. A stream of exactly 64 therefore belongs to class 128. Any other value sets no
    // bitrate condition.
    if (filter.bitrateClass == 64)
        conditions << QStringLiteral("RadioStreams.Bitrate < 64");
    else if (filter.bitrateClass == 128)
        conditions << QStringLiteral("RadioStreams.Bitrate >= 64") << QStringLiteral("RadioStreams.Bitrate <= 128");
    else if (filter.bitrateClass == 256)
        conditions << QStringLiteral("RadioStreams.Bitrate > 128");
    // An empty filter starts no request; otherwise the query would end in a bare WHERE.
    if (conditions.isEmpty())
        return 0;
    // The limit of 0 leaves out TOP, so every matching row is asked for.
    return runSqlQuery(stationQuery(0, QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND "))), refresh);
}

// "{TOP}" takes the row limit (none for 0), "{SQL_WHERE}" the condition and
// order.
QString BrontalRadioAPI::stationQuery(int top, const QString& where)
{
    // Works on a copy, since replace() changes the string in place. "{TOP}" is filled first, so
    // the same characters inside the condition are not touched. Plain replacement also leaves the
    // percent signs of LIKE patterns alone, which arg() could mistake for markers.
    return QString(kStationQuery)
        .replace(QStringLiteral("{TOP}"), top > 0 ? QStringLiteral("TOP %1").arg(top) : QString())
        .replace(QStringLiteral("{SQL_WHERE}"), where);
}

// "c:" and "g:" searches are named by the English country or genre, so that
// every interface language finds the same file.
QString BrontalRadioAPI::searchCacheName(const QString& text) const
{
    const CLangManager& language = CLangManager::instance();
    QString name = QT_EXT::escapeSqlQuotes(text);
    if (name.contains(QLatin1String("c:"))) {
        name.remove(QStringLiteral("c:"));
        name = QStringLiteral("c:") + language.countryToEnglish(name);
    } else if (name.contains(QLatin1String("g:"))) {
        name.remove(QStringLiteral("g:"));
        // Changes name in place, while countryToEnglish returns its result. The prefix is taken
        // off before the lookup, which needs the bare name, and put back afterwards.
        language.genreToEnglish(name);
        name.prepend(QStringLiteral("g:"));
    }
    name = QStringLiteral("stations_") + name + QStringLiteral(".xml");
    AppSettings::validFileName(name);
    // These characters become underscores after validFileName has run: "g:Hip Hop" ends in
    // "Hip_Hop.xml". Whoever reads or writes the file must get its name from here.
    for (const QLatin1Char c : {QLatin1Char('&'), QLatin1Char('='), QLatin1Char(','), QLatin1Char(' ')})
        name.replace(c, QLatin1Char('_'));
    return name;
}

// ---- request bookkeeping ------------------------------------------------------------

void BrontalRadioAPI::onRequestStarted(int)
{
    localResultFlag = false;
}

// Files a good reply under the cache name that fits its type. Answers from the cache and failed
// requests return early, so neither overwrites a file; localResultFlag ends up true only for
// LocalRequestId.
void BrontalRadioAPI::onRequestFinished(int id, bool error)
{
    localResultFlag = false;
    if (id == LocalRequestId || error) {
        localResultFlag = id == LocalRequestId;
        return;
    }
    const auto request = findRequest(id);
    // The request may no longer be found by its id, so the pointer is tested before use.
    if (!request || request->getCode() == 2)
        return;
    const QByteArray& text = request->replyBytes();
    switch (request->getRequestType()) {
    case RequestFavorites:
        saveCache(text, favoritesFileName());
        break;
    case RequestSearch:
    case RequestPopular:
    case RequestRecommended:
    case RequestNewStations:
        // The name is the one withCacheName stored when the request started. getNewStations and
        // sqlTwoStationsLike store none.
        saveStationsCache(parseState(request.data()).cacheName, text);
        break;
    case RequestGenres:
        saveCache(text, genresFileName());
        break;
    case RequestNetworks:
        saveCache(text, networksFileName());
        break;
    case RequestCustom:
        // Custom requests share one type, and the user data tells which list came back. The
        // last.fm playlists are passed on to addLastFMListsLater instead of being saved here;
        // other kinds are left alone.
        if (request->getUserData() == ExcludeList)
            saveCache(text, kExcludeListCache);
        else if (request->getUserData() == ExternalStations)
            saveCache(text, externalFavoritesFileName());
        else if (request->getUserData() == LastFMPlaylistsList)
            addLastFMListsLater();
        break;
    default:
        break;
    }
}
