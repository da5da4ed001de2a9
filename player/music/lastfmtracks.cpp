#include "player/music/lastfmtracks.h"

#include "bassqt/digesthelpers.h"
#include "player/storage/appsettings.h"
#include "qtextlib/firstusevalue.h"
#include "qtextlib/json.h"
#include "qtextlib/networkaccessmanager.h"
#include "qtextlib/settings.h"
#include "qtextlib/urlhelpers.h"

#include <QDate>
#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

const int kRetryDelayMs = 100;
const QString kRejectedCredential = QStringLiteral("Invalid application API ID");

struct TrackSearchService
{
    QString url;
    QStringList credentials;
};

QT_EXT::FirstUseValue<TrackSearchService>& service()
{
    static QT_EXT::FirstUseValue<TrackSearchService> search([] {
        const AppSettings& settings = AppSettings::instance();
        return TrackSearchService{QT_EXT::withHttpScheme(settings.trackSearchUrl()), settings.trackSearchCredentials()};
    });
    return search;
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
    for (const QString& row : service().get().credentials)
        addCredential(row);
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

// ---- requests ----------------------------------------------------------------------

void LastFMTracks::startRequest(const QString& url, int kind, bool returnAtOnce)
{
    QNetworkRequest request(QUrl::fromEncoded(url.toUtf8()));
    QT_EXT::NetworkAccessManager::markClientRequest(request);
    m_requestKind = kind;
    emit signal_Started(kind);
    QNetworkReply* reply = QT_EXT::Settings::networkAccessManager()->get(request);
    // A request ends with its client.
    reply->setParent(this);
    m_pendingReply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { slot_downloadFinished(reply); });
    if (returnAtOnce)
        return;
    // Qt reports a reply's end from the event loop, never inside get().
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    m_pendingReply = nullptr;
}

void LastFMTracks::abortRequest()
{
    if (!m_pendingReply)
        return;
    QNetworkReply* reply = m_pendingReply;
    m_pendingReply = nullptr;
    reply->abort();
}

// A failed request reads as an empty reply.
void LastFMTracks::slot_downloadFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    m_pendingReply = nullptr;
    const QString text = QString::fromUtf8(reply->readAll());
    if (m_requestKind == KindTrackFiles && !takeTrackFiles(text))
        return;
    emit signal_Ready(m_requestKind);
}

// ---- the track list -------------------------------------------------------------------

LastFMTracks::Track* LastFMTracks::trackAt(int position)
{
    if (position < 0 || position >= m_tracks.size())
        return nullptr;
    m_currentPosition = position;
    return (m_tracks.begin() + position).value().data();
}

LastFMTracks::Track* LastFMTracks::nextTrack()
{
    return trackAt(m_currentPosition + 1);
}

void LastFMTracks::selectTrack(const Track* track)
{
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
    m_currentPosition = 0;
}

// ---- playable files of a song ------------------------------------------------------------

// The signature covers the parameters in name order and the raw text; the
// address carries the text percent-encoded.
void LastFMTracks::searchTrackFiles(const QString& text, bool returnAtOnce)
{
    const QSharedPointer<Credential> credential = currentCredential();
    if (text.isEmpty() || !credential)
        return;
    const QString signature = md5HexAscii(credential->userId + QStringLiteral("api_id=") + credential->applicationId
                                          + QStringLiteral("count=10format=jsonmethod=audio.searchq=") + text
                                          + QStringLiteral("test_mode=1") + credential->secret);
    const QString url = trackSearchUrl() + QStringLiteral("/api.php?api_id=") + credential->applicationId
        + QStringLiteral("&method=audio.search&format=json&sig=") + signature
        + QStringLiteral("&test_mode=1&count=10&q=") + QString::fromLatin1(QUrl::toPercentEncoding(text));
    m_searchText = text;
    startRequest(url, KindTrackFiles, returnAtOnce);
}

void LastFMTracks::slot_downloadTrackFiles()
{
    searchTrackFiles(m_searchText, true);
}

// A rejected credential is followed by the next one until each was tried;
// the count of rejections is kept, so a later rejected search gives up.
bool LastFMTracks::takeTrackFiles(const QString& reply)
{
    m_trackFiles.clear();
    if (reply.indexOf(kRejectedCredential) > 0) {
        ++m_credentialIndex;
        ++m_failedAttempts;
        if (m_failedAttempts >= m_credentials.size())
            return true;
        QTimer::singleShot(kRetryDelayMs, this, &LastFMTracks::slot_downloadTrackFiles);
        return false;
    }
    parseTrackFiles(QT_EXT::parseJson(reply));
    m_failedAttempts = 0;
    return true;
}

LastFMTracks::TrackFile* LastFMTracks::trackFileAt(int position) const
{
    if (position < 0 || position >= m_trackFiles.size())
        return nullptr;
    return m_trackFiles.at(position).data();
}

LastFMTracks::TrackFile* LastFMTracks::findTrack(const QString& text) const
{
    for (const QSharedPointer<TrackFile>& file : m_trackFiles) {
        if (occursIn(file->artist, text) && occursIn(file->title, text))
            return file.data();
    }
    return trackFileAt(0);
}

QSharedPointer<LastFMTracks::Credential> LastFMTracks::currentCredential()
{
    if (m_credentials.isEmpty())
        return nullptr;
    if (m_credentialIndex >= m_credentials.size())
        m_credentialIndex = 0;
    return m_credentials.at(m_credentialIndex);
}

void LastFMTracks::addCredential(const QString& row)
{
    const QStringList parts = row.split(QLatin1Char(':'));
    if (parts.size() != 3)
        return;
    m_credentials.append(QSharedPointer<Credential>(new Credential {parts.at(0), parts.at(1), parts.at(2)}));
}

void LastFMTracks::parseTrackFiles(const QVariant& value)
{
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
            m_trackFiles.append(QSharedPointer<TrackFile>(new TrackFile));
            file = m_trackFiles.last().data();
            file->artist = text;
        } else if (!file) {
            continue;
        } else if (key == QLatin1String("title")) {
            file->title = text;
        } else if (key == QLatin1String("duration")) {
            file->duration = text.toInt();
        } else if (key == QLatin1String("url")) {
            file->url = text;
        }
    }
}
