/*
 * Asks Last.fm and Echo Nest for artists, albums and tracks, and a song search for playable files,
 * keeping the results as lists. Every request goes through startRequest(), which remembers its
 * kind and reply, and ends in slot_downloadFinished(), where the kind picks the parser before
 * signal_Ready goes out. Only the latest request counts, since one pending reply and one kind are
 * kept. A caller may return at once or wait in a local event loop. The file search signs its
 * requests with one of several credentials and moves to the next when one is rejected.
 */
#include "player/music/lastfmtracks.h"

#include "bassqt/digesthelpers.h"
#include "bassqt/lastfm.h"
#include "player/storage/appsettings.h"
#include "qtextlib/firstusevalue.h"
#include "qtextlib/json.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/networkaccessmanager.h"
#include "qtextlib/qhttp.h"
#include "qtextlib/settings.h"
#include "qtextlib/stringhelpers.h"
#include "qtextlib/urlhelpers.h"

#include <QDate>
#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

const int kRetryDelayMs = 100;
// Compared with the raw reply of the song search, so it has to stay in the server's wording and is
// not translated.
const QString kRejectedCredential = QStringLiteral("Invalid application API ID");
const int kDiscoveryTopArtists = 50;
const int kDiscoveryTopTracks = 100;
const int kDiscoveryTopAlbums = 15;
const int kDiscoveryPlaylistResults = 100;
// Marks a reply that the silence watch gave up on.
const char kDiscoveryTimedOut[] = "lastFMTracksTimedOut";

struct TrackSearchService
{
    QString url;
    QStringList credentials;
};

// Hands each caller the same holder, so a value set through setTrackSearchService() is the one
// that later reads return.
QT_EXT::FirstUseValue<TrackSearchService>& service()
{
    static QT_EXT::FirstUseValue<TrackSearchService> search([] {
        const AppSettings& settings = AppSettings::instance();
        return TrackSearchService{QT_EXT::withHttpScheme(settings.trackSearchUrl()), settings.trackSearchCredentials()};
    });
    return search;
}

QT_EXT::FirstUseValue<LastFMTracks::DiscoveryServices>& discoveryServiceSettings()
{
    static QT_EXT::FirstUseValue<LastFMTracks::DiscoveryServices> services([] {
        const AppSettings& settings = AppSettings::instance();
        return LastFMTracks::DiscoveryServices{settings.discoveryApiKey(),
                                               QT_EXT::withHttpScheme(settings.echoNestUrl()), settings.echoNestKey()};
    });
    return services;
}

QString discoveryLastFMKey()
{
    return LastFMTracks::discoveryServices().lastFMKey;
}

QString discoveryTopTracksTail()
{
    return QStringLiteral("&limit=") + QString::number(kDiscoveryTopTracks) + QStringLiteral("&api_key=")
        + discoveryLastFMKey();
}

QString discoveryAlbumInfoHead()
{
    return QStringLiteral("method=album.getinfo&api_key=") + discoveryLastFMKey();
}

QString discoveryPlaylistTail(const QString& type)
{
    return QStringLiteral("&format=xml&results=") + QString::number(kDiscoveryPlaylistResults)
        + QStringLiteral("&type=") + type;
}

// The network's reason a reply brought nothing.
QString replyError(const QNetworkReply* reply)
{
    return reply->property(kDiscoveryTimedOut).toBool()
        ? LastFMTracks::tr("Server %1 did not answer in time").arg(reply->url().host())
        : reply->errorString();
}

// Aborts the reply once no byte has moved for the program's silence time-out.
void watchDiscoverySilence(QNetworkReply* reply)
{
    // A time-out of 0 or less turns the watch off, and the request may then wait without a limit
    // of its own.
    const int silenceMs = QT_EXT::QHttp::silenceTimeout();
    if (silenceMs <= 0)
        return;
    // As a child of the reply the timer goes away with it and cannot fire for a deleted one.
    auto* silence = new QTimer(reply);
    silence->setSingleShot(true);
    QObject::connect(silence, &QTimer::timeout, reply, [reply] {
        // The mark comes before abort(), which reports the end of the reply at once: replyError()
        // has to find it by then to name the time-out instead of a cancelled operation.
        reply->setProperty(kDiscoveryTimedOut, true);
        reply->abort();
    });
    // Starting a running timer begins its time anew. With 30000 ms a download may take minutes, as
    // long as no pause between two signals reaches 30 seconds.
    const auto restart = [silence, silenceMs] { silence->start(silenceMs); };
    QObject::connect(reply, &QNetworkReply::downloadProgress, silence, restart);
    QObject::connect(reply, &QNetworkReply::uploadProgress, silence, restart);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, silence, restart);
    QObject::connect(reply, &QNetworkReply::finished, silence, &QTimer::stop);
    // The first start is made by hand, since a server that stays silent triggers none of the
    // signals above.
    restart();
}

// An empty field occurs in every text.
bool occursIn(const QString& field, const QString& text)
{
    return text.contains(field, Qt::CaseInsensitive);
}

} // namespace

// Each weekday starts with a credential of its own; the weekend shares one.
LastFMTracks::LastFMTracks(QObject* parent)
    : QObject(parent)
{
    // The credentials are copied once, here. A list set later reaches only objects created after
    // it, while the address is read anew for each search.
    for (const QString& row : service().get().credentials)
        addCredential(row);
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so the weekend shares index 1 with
    // Monday. The index may lie past the list: with three credentials Friday's 5 becomes 0 in
    // currentCredential().
    const int weekday = QDate::currentDate().dayOfWeek();
    m_credentialIndex = weekday >= Qt::Saturday ? 1 : weekday;
}

LastFMTracks::~LastFMTracks() = default;

void LastFMTracks::setTrackSearchService(const QString& url, const QStringList& credentials)
{
    service().set({QT_EXT::withHttpScheme(url), credentials});
}

QString LastFMTracks::trackSearchUrl()
{
    return service().get().url;
}

void LastFMTracks::setDiscoveryServices(const DiscoveryServices& services)
{
    discoveryServiceSettings().set(services);
}

const LastFMTracks::DiscoveryServices& LastFMTracks::discoveryServices()
{
    return discoveryServiceSettings().get();
}

// ---- requests ----------------------------------------------------------------------

void LastFMTracks::getTagTopArtists(const QString& tag, bool returnAtOnce)
{
    if (tag.isEmpty())
        return;
    // The filter names the artist of the last artist request; a search by tag has none, so an
    // older name must not stay.
    m_artistFilter.clear();
    requestLastFM(QStringLiteral("method=tag.gettopartists&tag=") + QT_EXT::percentEncode(tag)
                      + QStringLiteral("&limit=") + QString::number(kDiscoveryTopArtists) + QStringLiteral("&api_key=")
                      + discoveryLastFMKey(),
                  KindTopArtists, returnAtOnce);
}

void LastFMTracks::getTagTopTracks(const QString& tag, bool returnAtOnce)
{
    if (tag.isEmpty())
        return;
    m_artistFilter.clear();
    m_tracks.clear();
    requestLastFM(QStringLiteral("method=tag.gettoptracks&tag=") + QT_EXT::percentEncode(tag)
                      + discoveryTopTracksTail(),
                  KindTopTracks, returnAtOnce);
}

void LastFMTracks::getArtistTopTracks(const QString& artist, bool returnAtOnce)
{
    if (artist.isEmpty())
        return;
    m_artistFilter = artist;
    // Emptied before the request, so a failed one leaves no tracks of an earlier search. Pointers
    // handed out by trackAt() or tracks() end here.
    m_tracks.clear();
    requestLastFM(QStringLiteral("method=artist.gettoptracks&artist=") + QT_EXT::percentEncode(artist)
                      + discoveryTopTracksTail(),
                  KindTopTracks, returnAtOnce);
}

void LastFMTracks::getArtistTopAlbums(const QString& artist, bool returnAtOnce)
{
    if (artist.isEmpty())
        return;
    m_albums.clear();
    requestLastFM(QStringLiteral("method=artist.gettopalbums&artist=") + QT_EXT::percentEncode(artist)
                      + QStringLiteral("&api_key=") + discoveryLastFMKey() + QStringLiteral("&limit=")
                      + QString::number(kDiscoveryTopAlbums),
                  KindTopAlbums, returnAtOnce);
}

// The mbid comes from replies: encoded like every other value.
void LastFMTracks::getAlbumInfoByMbid(const QString& mbid, bool returnAtOnce)
{
    if (mbid.isEmpty())
        return;
    m_tracks.clear();
    requestLastFM(discoveryAlbumInfoHead() + QStringLiteral("&mbid=") + QT_EXT::percentEncode(mbid), KindAlbumTracks,
                  returnAtOnce);
}

void LastFMTracks::getAlbumInfo(const QString& artist, const QString& album, bool returnAtOnce)
{
    if (album.isEmpty())
        return;
    m_tracks.clear();
    // Only the album is required; an empty artist is still sent, as an empty parameter.
    requestLastFM(discoveryAlbumInfoHead() + QStringLiteral("&artist=") + QT_EXT::percentEncode(artist)
                      + QStringLiteral("&album=") + QT_EXT::percentEncode(album),
                  KindAlbumTracks, returnAtOnce);
}

void LastFMTracks::getStylePlaylist(const QString& description, bool returnAtOnce)
{
    if (description.isEmpty())
        return;
    m_tracks.clear();
    // The one text is sent twice, as the description and as the style.
    const QString encoded = QT_EXT::percentEncode(description);
    requestEchoNest(QStringLiteral("&description=") + encoded + QStringLiteral("&style=") + encoded
                        + discoveryPlaylistTail(QStringLiteral("artist-description")),
                    returnAtOnce);
}

void LastFMTracks::getArtistRadio(const QString& artist, bool returnAtOnce)
{
    if (artist.isEmpty())
        return;
    m_artistFilter = artist;
    m_tracks.clear();
    requestEchoNest(QStringLiteral("&artist=") + QT_EXT::percentEncode(artist)
                        + discoveryPlaylistTail(QStringLiteral("artist-radio")),
                    returnAtOnce);
}

void LastFMTracks::requestLastFM(const QString& query, int kind, bool returnAtOnce)
{
    startRequest(BASS::LastFM::serviceUrl() + QStringLiteral("/2.0/?") + query, kind, returnAtOnce);
}

void LastFMTracks::requestEchoNest(const QString& query, bool returnAtOnce)
{
    const DiscoveryServices& services = discoveryServices();
    startRequest(services.echoNestUrl + QStringLiteral("/api/v4/playlist/static?api_key=") + services.echoNestKey
                     + query,
                 KindPlaylist, returnAtOnce);
}

void LastFMTracks::startRequest(const QString& url, int kind, bool returnAtOnce)
{
    // The address is percent-encoded already. fromEncoded() takes it as such, so an encoded "&"
    // inside a name stays part of the value and does not split the query.
    QNetworkRequest request(QUrl::fromEncoded(url.toUtf8()));
    QT_EXT::NetworkAccessManager::markClientRequest(request);
    // Set before signal_Started and read again when the reply ends. There is one kind for the
    // object, which is why a reply that is no longer the pending one must not be parsed.
    m_requestKind = kind;
    emit signal_Started(kind);
    QNetworkReply* reply = QT_EXT::Settings::networkAccessManager()->get(request);
    // A request ends with its client.
    reply->setParent(this);
    // This replaces an older request still under way. Its transfer goes on, but
    // slot_downloadFinished() will drop the reply.
    m_pendingReply = reply;
    watchDiscoverySilence(reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { slot_downloadFinished(reply); });
    if (returnAtOnce)
        return;
    // Qt reports a reply's end from the event loop, never inside get(). The
    // loop follows this reply alone, and the client's end too, so nothing of
    // this object is touched after it.
    QEventLoop loop;
    // Connected after the handler above, and Qt calls slots in the order of connection: the reply
    // has been handled before the loop is told to end, so a waiting caller finds the results in
    // place.
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connect(reply, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

void LastFMTracks::abortRequest()
{
    if (!m_pendingReply)
        return;
    QNetworkReply* reply = m_pendingReply;
    // Cleared before abort(), which emits finished at once. The handler then sees a reply that is
    // not pending and only deletes it, so no message and no signal_Ready follow.
    m_pendingReply = nullptr;
    reply->abort();
}

// The track-file search reads a failed request as an empty reply.
void LastFMTracks::slot_downloadFinished(QNetworkReply* reply)
{
    // Comes before the check, so that replaced and aborted replies are freed as well.
    // deleteLater() is needed because the reply is still sending its signal.
    reply->deleteLater();
    if (reply != m_pendingReply)
        return;
    m_pendingReply = nullptr;
    // An aborted reply is closed.
    const QString text = reply->isOpen() ? QString::fromUtf8(reply->readAll()) : QString();
    // An error that comes with a body is no failure here: the server's text goes to the parser.
    // Only an error with nothing to read counts.
    m_lastRequestFailed = text.isEmpty() && reply->error() != QNetworkReply::NoError;
    if (m_requestKind == KindTrackFiles) {
        // False means that another credential is about to be tried. signal_Ready then waits for
        // that attempt, and a caller that asked to wait returns before it.
        if (!takeTrackFiles(text))
            return;
        // Any file found clears the message of an earlier search.
        m_trackFileFailure = m_trackFiles.isEmpty() ? describeTrackFileFailure(reply, text) : QString();
    } else if (m_lastRequestFailed) {
        reportFailure(reply);
    } else {
        parseReply(text);
    }
    emit signal_Ready(m_requestKind);
}

void LastFMTracks::parseReply(const QString& text)
{
    switch (m_requestKind) {
    case KindTopTracks:
    // Charts, playlists and albums all end in the one track list; the kind tells parseTracks()
    // which form the text has.
    case KindPlaylist:
    case KindAlbumTracks:
        parseTracks(text, m_requestKind);
        break;
    case KindTopAlbums:
        parseTopAlbums(text);
        break;
    case KindTopArtists:
        parseTopArtists(text);
        break;
    default:
        break;
    }
}

// The artist names go as their parser would have emptied them.
void LastFMTracks::reportFailure(const QNetworkReply* reply)
{
    // Tracks and albums were emptied before their request was sent, but getTagTopArtists() leaves
    // the names standing, so they go here.
    if (m_requestKind == KindTopArtists)
        m_artistNames.clear();
    QT_EXT::showInformation(replyError(reply));
}

// ---- the track list -------------------------------------------------------------------

LastFMTracks::Track* LastFMTracks::trackAt(int position)
{
    if (position < 0 || position >= m_tracks.size())
        return nullptr;
    // Looking a track up also makes it the current one, which nextTrack() counts from. A position
    // outside the list changes nothing.
    m_currentPosition = position;
    return (m_tracks.begin() + position).value().data();
}

LastFMTracks::Track* LastFMTracks::nextTrack()
{
    return trackAt(m_currentPosition + 1);
}

void LastFMTracks::selectTrack(const Track* track)
{
    // Compares addresses, not names, so the pointer has to come from this list. A track that is
    // not found leaves the position as it was.
    int position = 0;
    for (auto entry = m_tracks.cbegin(); entry != m_tracks.cend(); ++entry, ++position) {
        if (entry.value().data() == track) {
            m_currentPosition = position;
            return;
        }
    }
}

void LastFMTracks::fillFromTracks(const QMap<int, BASS::TrackInfo*>& tracks, int currentKey)
{
    // The current track moves to the front and the others keep their order: keys 5, 7 and 9 with 7
    // as current become 7, 5, 9 under the new keys 1, 2 and 3. With 0 or an unknown key the order
    // stays. The list is not emptied first.
    int key = 1;
    const auto add = [this, &key](const BASS::TrackInfo* info) {
        QSharedPointer<Track> track(new Track);
        info->GetArtistAndTitle(track->artist.name, track->name);
        m_tracks.insert(key++, track);
    };
    if (currentKey != 0 && tracks.contains(currentKey))
        add(tracks.value(currentKey));
    for (auto entry = tracks.cbegin(); entry != tracks.cend(); ++entry) {
        if (currentKey == 0 || entry.key() != currentKey)
            add(entry.value());
    }
}

void LastFMTracks::clear()
{
    m_tracks.clear();
    m_trackFiles.clear();
    // Position 0 counts as the current one after this, so nextTrack() goes on with position 1 and
    // trackAt(0) gives the first track.
    m_currentPosition = 0;
}

void LastFMTracks::tracks(QList<Track*>& out) const
{
    // Appends to what the caller has. The list still owns the tracks, so the pointers last only
    // until it is emptied or refilled.
    for (const QSharedPointer<Track>& track : m_tracks)
        out.append(track.data());
}

void LastFMTracks::toTrackInfoList(QList<QSharedPointer<BASS::TrackInfo>>& out) const
{
    for (const QSharedPointer<Track>& track : m_tracks)
        out.append(toTrackInfo(*track));
}

void LastFMTracks::toTrackInfoMap(QMap<QString, QSharedPointer<BASS::TrackInfo>>& out) const
{
    for (const QSharedPointer<Track>& track : m_tracks) {
        const QSharedPointer<BASS::TrackInfo> info = toTrackInfo(*track);
        // Two tracks with the same id share one entry, and the later one replaces the earlier.
        out.insert(info->GetID(), info);
    }
}

QSharedPointer<BASS::TrackInfo> LastFMTracks::toTrackInfo(const Track& track)
{
    QSharedPointer<BASS::TrackInfo> info(new BASS::TrackInfo);
    info->SetArtistTitle(track.artist.name + QStringLiteral(" - ") + track.name, false);
    return info;
}

// ---- playable files of a song ------------------------------------------------------------

// The signature covers the parameters in name order and the raw text; the
// address carries the text percent-encoded.
// Without an account nothing is asked, and the files of an earlier song
// are not taken for this one's.
void LastFMTracks::searchTrackFiles(const QString& text, bool returnAtOnce)
{
    const QSharedPointer<Credential> credential = currentCredential();
    // Returning here sends no request and no signal_Ready. An empty text is not a failure and
    // leaves the message empty; a missing credential is explained.
    if (text.isEmpty() || !credential) {
        m_trackFiles.clear();
        m_trackFileFailure = credential ? QString() : tr("The song search has no account to ask with");
        return;
    }
    // The names run api_id, count, format, method, q, test_mode, with the user id in front and the
    // secret at the end. A parameter added to the address below has to be added here in its sorted
    // place, or the digest no longer fits the request.
    const QString signature = md5HexAscii(credential->userId + QStringLiteral("api_id=") + credential->applicationId
                                          + QStringLiteral("count=10format=jsonmethod=audio.searchq=") + text
                                          + QStringLiteral("test_mode=1") + credential->secret);
    const QString url = trackSearchUrl() + QStringLiteral("/api.php?api_id=") + credential->applicationId
        + QStringLiteral("&method=audio.search&format=json&sig=") + signature
        + QStringLiteral("&test_mode=1&count=10&q=") + QString::fromLatin1(QUrl::toPercentEncoding(text));
    // Kept for the retry, which has to build the request again: another credential means another
    // signature.
    m_searchText = text;
    startRequest(url, KindTrackFiles, returnAtOnce);
}

void LastFMTracks::slot_downloadTrackFiles()
{
    // Does not wait, since it runs from a timer and no caller is left to hold up.
    searchTrackFiles(m_searchText, true);
}

// A rejected credential is followed by the next one until each was tried;
// the count of rejections is kept, so a later rejected search gives up.
QString LastFMTracks::describeTrackFileFailure(const QNetworkReply* reply, const QString& text) const
{
    const QString service = tr("The song search (%1)").arg(reply->url().host());
    // The order matters: a request that failed has no text, and would otherwise be reported as a
    // search that found nothing.
    if (m_lastRequestFailed)
        return tr("%1 could not be reached: %2").arg(service, replyError(reply));
    if (text.contains(kRejectedCredential))
        return tr("%1 refused the program's accounts").arg(service);
    return tr("%1 found no file of it").arg(service);
}

bool LastFMTracks::takeTrackFiles(const QString& reply)
{
    m_trackFiles.clear();
    if (reply.indexOf(kRejectedCredential) > 0) {
        // May step past the last credential; currentCredential() turns that into 0, so every
        // credential gets its turn wherever the day's start was.
        ++m_credentialIndex;
        ++m_failedAttempts;
        // With three credentials the first and second rejection each start a retry, and the third
        // returns true, so the search ends without files and the failure is described.
        if (m_failedAttempts >= m_credentials.size())
            return true;
        QTimer::singleShot(kRetryDelayMs, this, &LastFMTracks::slot_downloadTrackFiles);
        return false;
    }
    parseTrackFiles(QT_EXT::parseJson(reply));
    // A reply without a rejection gives the next search its full number of attempts again. The
    // index stays, so the credential that worked is used further.
    m_failedAttempts = 0;
    return true;
}

LastFMTracks::TrackFile* LastFMTracks::trackFileAt(int position) const
{
    if (position < 0 || position >= m_trackFiles.size())
        return nullptr;
    return m_trackFiles.at(position).data();
}

void LastFMTracks::trackFiles(QList<TrackFile*>& out) const
{
    for (const QSharedPointer<TrackFile>& file : m_trackFiles)
        out.append(file.data());
}

LastFMTracks::TrackFile* LastFMTracks::findTrack(const QString& text) const
{
    for (const QSharedPointer<TrackFile>& file : m_trackFiles) {
        // Both names have to occur in the text, so "artist - title" with additions still matches.
        // The first match in reply order wins.
        if (occursIn(file->artist, text) && occursIn(file->title, text))
            return file.data();
    }
    // Without a match the first file stands in, so null comes back only when there are no files.
    return trackFileAt(0);
}

QSharedPointer<LastFMTracks::Credential> LastFMTracks::currentCredential()
{
    if (m_credentials.isEmpty())
        return nullptr;
    // Brings the start index of the day and the step after a rejection back into the list.
    if (m_credentialIndex >= m_credentials.size())
        m_credentialIndex = 0;
    return m_credentials.at(m_credentialIndex);
}

void LastFMTracks::addCredential(const QString& row)
{
    const QStringList parts = row.split(QLatin1Char(':'));
    // A row needs exactly two colons. One more, even inside a value, makes the row count as
    // malformed and it is skipped; an empty part between colons still counts.
    if (parts.size() != 3)
        return;
    m_credentials.append(QSharedPointer<Credential>(new Credential {parts.at(0), parts.at(1), parts.at(2)}));
}

void LastFMTracks::parseTrackFiles(const QVariant& value)
{
    // Goes down through lists and maps to any depth, so files are found wherever the reply nests
    // them. Plain values in a list, such as a leading count, are passed over.
    if (value.type() == QVariant::List) {
        for (const QVariant& element : value.toList())
            parseTrackFiles(element);
    } else if (value.type() == QVariant::Map) {
        walkTrackFiles(value.toMap());
    }
}

// Keys come sorted, so "artist" opens a file before its other fields.
void LastFMTracks::walkTrackFiles(const QVariantMap& map)
{
    // Belongs to this map alone: a nested map starts without a file, so its title cannot overwrite
    // that of the outer one.
    TrackFile* file = nullptr;
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry) {
        const QVariant& value = entry.value();
        if (value.type() == QVariant::List || value.type() == QVariant::Map || !value.canConvert<QString>()) {
            parseTrackFiles(value);
            continue;
        }
        QString text = value.toString();
        QT_EXT::unescapeHtmlEntities(text);
        const QString& key = entry.key();
        if (key == QLatin1String("artist") || key == QLatin1String("artist_name")) {
            // The list holds shared pointers, so the file stays at its address while nested maps
            // append more, and the pointer below remains good.
            m_trackFiles.append(QSharedPointer<TrackFile>(new TrackFile));
            file = m_trackFiles.last().data();
            file->artist = text;
        } else if (!file) {
            // Fields of a map that names no artist are ignored, so such a map adds no file.
            continue;
        } else if (key == QLatin1String("title")) {
            file->title = text;
        } else if (key == QLatin1String("duration")) {
            // A text that is no number gives 0.
            file->duration = text.toInt();
        } else if (key == QLatin1String("url")) {
            file->url = text;
        }
    }
}
