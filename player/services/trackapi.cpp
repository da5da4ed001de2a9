#include "player/services/trackapi.h"

#include "bassqt/trackinfo.h"
#include "player/storage/appsettings.h"
#include "player/storage/video.h"

namespace {

const QString kAddPath = QStringLiteral("add_bookmark.php");
const QString kRemovePath = QStringLiteral("remove_bookmark.php");

// The parameters of an add request after the user id.
QString addParameters(const QString& id, const QString& artist, const QString& song, const QString& coverArt,
                      int type)
{
    return QStringLiteral("trackid=%1&artist=%2&song=%3&cover_art=%4&type=%5")
        .arg(id, artist, song, coverArt, QString::number(type));
}

QString removeParameters(const QString& id, int type)
{
    return QStringLiteral("trackid=%1&type=%2").arg(id, QString::number(type));
}

} // namespace

TrackAPI::TrackAPI(QObject* parent)
    : QObject(parent)
{
    connect(&httpUpload, &QT_EXT::QHttpExt::sig_Finished, this, &TrackAPI::slot_httpUploadReady);
}

TrackAPI::~TrackAPI()
{
    disconnect(&httpUpload, nullptr, this, nullptr);
    httpUpload.abortAll();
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
    return sendUpload(kAddPath, addParameters(track->GetID(), artist, title, track->GetFile(), 0), track->GetID());
}

bool TrackAPI::removeTrack(BASS::TrackInfo* track)
{
    return sendUpload(kRemovePath, removeParameters(track->GetID(), 0), track->GetID());
}

bool TrackAPI::addVideo(Video* video)
{
    return sendUpload(kAddPath, addParameters(video->videoId(), video->title(), QString(), video->thumbnail(), 1),
                      video->videoId());
}

bool TrackAPI::removeVideo(const QString& videoId)
{
    return sendUpload(kRemovePath, removeParameters(videoId, 1), videoId);
}

void TrackAPI::abortUploads()
{
    httpUpload.abortAll();
}

QString TrackAPI::errorText()
{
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
    const QString id = uploadRequests.take(record->id);
    const QString status = record->error ? tr("Failed") + QStringLiteral(" - ") + record->errorText : QString();
    emit signal_trackFinished(id, status);
}

bool TrackAPI::sendUpload(const QString& path, const QString& parameters, const QString& id)
{
    const AppSettings& settings = AppSettings::instance();
    if (settings.accountUserName().isEmpty())
        return false;
    const QString url = settings.webSiteUrl(path) + QStringLiteral("?userid=") + settings.accountUserId()
                        + QLatin1Char('&') + parameters;
    const int requestId = httpUpload.get(url, false);
    if (requestId == 0)
        return false;
    uploadRequests.insert(requestId, id);
    return true;
}
