/*
 * Turns each bookmark change into one GET request and each list reply into track or video objects.
 * An add or remove call builds a query string and passes it to sendUpload, which files the request
 * id under the bookmark's id; slot_httpUploadReady looks it up to report the outcome. Lists go out
 * through sendDownload, and takeListReply admits a reply only while its request is pending. The
 * JSON parsers then hand over one key and text at a time, so currentTrack and currentVideo carry
 * the object being filled from one call to the next.
 */
#include "player/services/trackapi.h"

#include "bassqt/trackinfo.h"
#include "player/storage/appsettings.h"
#include "player/storage/video.h"
#include "qtextlib/json.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/stringhelpers.h"

namespace {

const QString kAddPath = QStringLiteral("add_bookmark.php");
const QString kRemovePath = QStringLiteral("remove_bookmark.php");
const QString kListPath = QStringLiteral("bookmarks.php");
// The service's "type" parameter: add, remove and list requests all send it, so songs and videos
// stay apart on the same pages.
const int kSongType = 0;
const int kVideoType = 1;
// The members of a bookmark object in the list replies.
const QString kArtistKey = QStringLiteral("Artist");
const QString kCoverArtKey = QStringLiteral("CoverArt");
const QString kSongTitleKey = QStringLiteral("SongTitle");
const QString kTrackIdKey = QStringLiteral("TrackID");
const QString kTitleSeparator = QStringLiteral(" - ");

// Values go percent-encoded, so that "&" or "#" in a title cannot end or
// add a parameter.
QString parameter(const char* name, const QString& value)
{
    return QLatin1String(name) + QLatin1Char('=') + QT_EXT::percentEncode(value);
}

// The parameters of an add request after the user id.
QString addParameters(const QString& id, const QString& artist, const QString& song, const QString& coverArt,
                      int type)
{
    return QStringList({parameter("trackid", id), parameter("artist", artist), parameter("song", song),
                        parameter("cover_art", coverArt), parameter("type", QString::number(type))})
        .join(QLatin1Char('&'));
}

QString removeParameters(const QString& id, int type)
{
    return parameter("trackid", id) + QLatin1Char('&') + parameter("type", QString::number(type));
}

// "A" and "B" give "A - B". With an empty start the text stands alone, without a leading
// separator.
QString joinedTitle(const QString& start, const QString& text)
{
    return start.isEmpty() ? text : start + kTitleSeparator + text;
}

} // namespace

TrackAPI::TrackAPI(QObject* parent)
    : QObject(parent)
{
    connect(&httpDownloadTracks, &QT_EXT::QHttpExt::sig_Finished, this, &TrackAPI::slot_httpDownloadTracksReady);
    connect(&httpDownloadVideos, &QT_EXT::QHttpExt::sig_Finished, this, &TrackAPI::slot_httpDownloadVideosReady);
    connect(&httpUpload, &QT_EXT::QHttpExt::sig_Finished, this, &TrackAPI::slot_httpUploadReady);
    connect(&trackParser, &QT_EXT::JsonParser::signal_itemFound, this, &TrackAPI::signal_trackFound);
    connect(&videoParser, &QT_EXT::JsonParser::signal_itemFound, this, &TrackAPI::signal_videoFound);
}

TrackAPI::~TrackAPI()
{
    // The connections go before the abort, so a request that ends through it cannot call a slot of
    // an object being destroyed.
    disconnect(&httpUpload, nullptr, this, nullptr);
    disconnect(&httpDownloadTracks, nullptr, this, nullptr);
    disconnect(&httpDownloadVideos, nullptr, this, nullptr);
    httpUpload.abortAll();
}

// The name may differ from the account's own, but somebody must be signed in. A missing sign-in
// returns false without an error text, while an empty name leaves one for errorText.
bool TrackAPI::downloadTracks(const QString& userName)
{
    if (!AppSettings::instance().isSignedIn())
        return false;
    errorMessage.clear();
    if (userName.isEmpty()) {
        errorMessage = tr("No user is currently signed in");
        return false;
    }
    return sendDownload(httpDownloadTracks, kSongType, userName);
}

bool TrackAPI::downloadVideos()
{
    errorMessage.clear();
    const QString userName = AppSettings::instance().accountUserName();
    return !userName.isEmpty() && sendDownload(httpDownloadVideos, kVideoType, userName);
}

bool TrackAPI::addTrack(BASS::TrackInfo* track)
{
    if (AppSettings::instance().accountUserName().isEmpty()) {
        errorMessage = tr("No user is currently signed in");
        return false;
    }
    QString artist;
    QString title;
    track->GetArtistAndTitle(artist, title);
    return sendUpload(kAddPath, addParameters(track->GetID(), artist, title, track->GetFile(), kSongType),
                      track->GetID());
}

bool TrackAPI::removeTrack(BASS::TrackInfo* track)
{
    return sendUpload(kRemovePath, removeParameters(track->GetID(), kSongType), track->GetID());
}

// The whole title travels as the artist and the song stays empty. signal_videoFound reads it back
// the same way, starting the title from "Artist".
bool TrackAPI::addVideo(Video* video)
{
    return sendUpload(kAddPath,
                      addParameters(video->videoId(), video->title(), QString(), video->thumbnail(), kVideoType),
                      video->videoId());
}

bool TrackAPI::removeVideo(const QString& videoId)
{
    return sendUpload(kRemovePath, removeParameters(videoId, kVideoType), videoId);
}

// Aborted requests end unreported: a caller moving on must not take their
// failure for the next request's.
void TrackAPI::abortUploads()
{
    // The ids go first: slot_httpUploadReady ignores a record whose id is no longer here, even
    // when the abort itself reports it.
    uploadRequests.clear();
    httpUpload.abortAll();
}

QString TrackAPI::errorText()
{
    // Reading the own text clears it, so a second call falls back to the client's last error.
    if (errorMessage.isEmpty())
        return httpUpload.lastError();
    const QString text = errorMessage;
    errorMessage.clear();
    return text;
}

void TrackAPI::slot_httpUploadReady(const QT_EXT::QHttpExt::httpInfo* record)
{
    if (!record || !uploadRequests.contains(record->id))
        return;
    // Taking the entry out makes each request report once; a second record with the same id is
    // ignored.
    const QString id = uploadRequests.take(record->id);
    const QString status = record->error ? tr("Failed") + QStringLiteral(" - ") + record->errorText : QString();
    emit signal_trackFinished(id, status);
}

void TrackAPI::slot_httpDownloadTracksReady(const QT_EXT::QHttpExt::httpInfo* record)
{
    if (!takeListReply(record))
        return;
    if (!record->error) {
        const QVariant reply = QT_EXT::parseJson(record->text);
        // The list owns the tracks and currentTrack is a bare pointer into it, so both are reset
        // together. Otherwise a reply whose first key is not "Artist" would write to a deleted
        // track.
        trackList.clear();
        currentTrack = nullptr;
        trackParser.parse(reply);
    }
    emit signal_audioTracksFinished();
}

void TrackAPI::slot_httpDownloadVideosReady(const QT_EXT::QHttpExt::httpInfo* record)
{
    if (!takeListReply(record))
        return;
    if (!record->error) {
        const QVariant reply = QT_EXT::parseJson(record->text);
        videoList.clear();
        currentVideo = nullptr;
        videoParser.parse(reply);
    }
    emit signal_videoTracksFinished();
}

void TrackAPI::signal_trackFound(const QString& key, const QString& text, const QVariant&)
{
    // "Artist" opens a new track, and the keys after it fill that one. A song title is added to
    // the artist already stored, so it has to come later; keys before the first "Artist" are
    // dropped.
    if (key == kArtistKey) {
        trackList.append(QSharedPointer<BASS::TrackInfo>::create());
        currentTrack = trackList.last().data();
        currentTrack->SetArtistTitle(text, false);
        return;
    }
    if (!currentTrack)
        return;
    if (key == kCoverArtKey)
        currentTrack->SetFile(text);
    else if (key == kSongTitleKey)
        currentTrack->SetArtistTitle(joinedTitle(currentTrack->GetArtistTitle(false), text), false);
    else if (key == kTrackIdKey)
        currentTrack->SetUniqueID(text);
}

void TrackAPI::signal_videoFound(const QString& key, const QString& text, const QVariant&)
{
    if (key == kArtistKey) {
        videoList.append(QSharedPointer<Video>::create());
        currentVideo = videoList.last().data();
        videoRecord.title = text;
    } else if (key == kCoverArtKey) {
        videoRecord.thumbnail = text;
    } else if (key == kSongTitleKey) {
        videoRecord.title = joinedTitle(videoRecord.title, text);
    } else if (key == kTrackIdKey) {
        // The id completes the record: setRecord is called here alone, so a thumbnail or title
        // that comes after "TrackID" does not reach this video.
        videoRecord.id = text;
        if (currentVideo)
            currentVideo->setRecord(videoRecord);
    }
}

bool TrackAPI::sendUpload(const QString& path, const QString& parameters, const QString& id)
{
    const AppSettings& settings = AppSettings::instance();
    if (settings.accountUserName().isEmpty())
        return false;
    const QString url = settings.webSiteUrl(path) + QLatin1Char('?') + parameter("userid", settings.accountUserId())
                        + QLatin1Char('&') + parameters;
    // An id of 0 means that no request was started. The entry can be made only after get returns,
    // so the finish signal must come later than that, or slot_httpUploadReady would not know the
    // id.
    const int requestId = httpUpload.get(url, false);
    if (requestId == 0)
        return false;
    uploadRequests.insert(requestId, id);
    return true;
}

bool TrackAPI::sendDownload(QT_EXT::QHttpExt& client, int type, const QString& userName)
{
    // arg works on the literal alone, before the user name is joined on. A percent-encoded name
    // such as "a%20b" is therefore never searched for place markers.
    const QString url = AppSettings::instance().webSiteUrl(kListPath)
                        + QStringLiteral("?format=json&type=%1&").arg(type) + parameter("userid", userName);
    const int requestId = client.get(url, false);
    if (requestId == 0)
        return false;
    downloadRequests.insert(requestId, url);
    return true;
}

bool TrackAPI::takeListReply(const QT_EXT::QHttpExt::httpInfo* record)
{
    if (!record || !downloadRequests.contains(record->id))
        return false;
    // The entry goes before the message is shown, so the same id arriving again is turned away. A
    // failed reply still returns true, because the caller has to announce the end of the download.
    downloadRequests.remove(record->id);
    if (record->error)
        QT_EXT::showInformation(record->errorText);
    return true;
}
