/*
 * Answers a logo request from the disk where it can and over HTTP otherwise. Requests for a stream
 * or a plain address go through download() and end in emitLogo(); those for an action go through
 * requestLogo() and end in emitActionLogo(). Both kinds share one HTTP client, so slot_Ready()
 * sorts the replies by request id, has the picture read on a worker and writes the cache file
 * before the signal goes out. m_stream marks the stream still waiting for its answer.
 */
#include "player/services/httplogo.h"

#include "bassqt/station.h"
#include "platform/win/savefile.h"
#include "player/storage/appsettings.h"
#include "player/storage/preset.h"
#include "qtextlib/picturereader.h"
#include "qtextlib/workerresult.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QUrl>

namespace {

const QString kResourceImages = QStringLiteral(":/Saffrel/Resources/");

} // namespace

HttpLogo::HttpLogo(QObject* parent)
    : QObject(parent)
    , m_defaultLogo(kResourceImages + QStringLiteral("RadioStation.png"))
{
    m_http.setBinaryMode(true);
    connect(&m_http, &QT_EXT::QHttpExt::sig_Finished, this, &HttpLogo::slot_Ready);
}

bool HttpLogo::getLogo(AppStream* stream, const QString& stationId, const QString& logoUrl)
{
    return getLogo(stream, stationId, logoUrl, QString());
}

bool HttpLogo::getLogoAs(AppStream* stream, const QString& stationId, const QString& logoUrl,
                         const QString& cacheFileName)
{
    return getLogo(stream, stationId, logoUrl, cacheFileName);
}

bool HttpLogo::getLogo(AppStream* stream, const QString& stationId, const QString& logoUrl, const QString& target)
{
    // m_stream stays set until emitLogo() clears it, so a repeated call for the same stream starts
    // no second download.
    if (stream && stream == m_stream)
        return false;
    if (logoUrl.isEmpty() && stationId.isEmpty()) {
        emitLogo(m_defaultLogo, 0);
        return false;
    }
    // The signal names the station asked for.
    m_stationId = stationId;
    m_stream = stream;
    QString url = logoUrl;
    // An address that is empty, or neither on the web nor an existing file, gives way to the
    // station's own logo: for id 42 the file 42.jpg if it reads as a picture, else the directory's
    // address for 42.
    if (url.isEmpty() || (!isWebAddress(url) && !QFile::exists(url))) {
        const QPixmap cached =
            QT_EXT::PictureReader::pixmapFromFile(AppSettings::instance().logoFilePath(stationId + QStringLiteral(".jpg")));
        if (!cached.isNull()) {
            emitLogo(cached, 0);
            return false;
        }
        url = AppSettings::stationLogoUrl(stationId);
    }
    download(url, target, 0);
    return true;
}

bool HttpLogo::getUrlLogo(int tag, const QString& url)
{
    return download(url, QString(), tag);
}

bool HttpLogo::isWebAddress(const QString& url)
{
    return url.contains(QLatin1String("http://")) || url.contains(QLatin1String("https://"));
}

bool HttpLogo::download(const QString& url, const QString& target, int tag)
{
    const QUrl logoUrl(url);
    // A logo found in the cache leaves no request behind, so clearLogo() must not find the id of
    // an earlier one here.
    m_requestId = 0;
    // The look-up goes by the address even when target names another file; target matters only for
    // a reply that is downloaded.
    const QPixmap cached = QT_EXT::PictureReader::pixmapFromFile(AppSettings::instance().logoCacheFilePath(logoUrl));
    if (!cached.isNull()) {
        emitLogo(cached, tag);
        return true;
    }
    m_requestId = m_http.get(url, false);
    if (m_requestId)
        m_downloads.insert(m_requestId, {logoUrl, target, tag});
    return true;
}

// A failed download leaves the cache alone, and so does data that is no
// picture or one too large to be shown: the logo pages show the cached
// files as they are. Either is reported as a null picture. A reset of the
// owner while the picture is read drops it too.
void HttpLogo::slot_Ready(const QT_EXT::QHttpExt::httpInfo* record)
{
    // Taken out first, so that no entry is left however the reply ends. For an action's reply
    // there is none, and the default value goes unused.
    const Download download = m_downloads.take(record->id);
    if (m_droppedRequests.remove(record->id))
        return;
    if (m_actionRequests.contains(record->id)) {
        takeActionReply(m_actionRequests.take(record->id), record);
        return;
    }
    if (record->error || !record->errorText.isEmpty() || record->data.isEmpty()) {
        emitLogo(m_defaultLogo, download.tag);
        return;
    }
    // No target means the cache file of the address, a bare name such as 42.jpg goes into the
    // Logos folder, and an absolute path is kept.
    QString target = download.target;
    if (target.isEmpty())
        target = AppSettings::instance().logoCacheFilePath(download.url);
    else if (QDir::isRelativePath(target))
        target = AppSettings::instance().logoFilePath(target);
    // Copied out of the record, since the lambda runs after this slot has returned.
    const int id = record->id;
    const QByteArray data = record->data;
    readLater(data, [this, id, target, data, tag = download.tag](const QPixmap& logo) {
        if (m_droppedRequests.remove(id))
            return;
        if (!logo.isNull())
            writeCacheFile(target, data);
        emitLogo(logo, tag);
    });
}

// A logo may be thousands of pixels a side: it is read on a worker.
void HttpLogo::readLater(const QByteArray& data, const std::function<void(const QPixmap&)>& done)
{
    // The worker makes a QImage because a QPixmap belongs to the GUI thread; the conversion is
    // left to the callback.
    QT_EXT::runOnWorker<QImage>(
        this, [data] { return QT_EXT::PictureReader::imageFromData(data); },
        [done](const QImage& image) { done(QPixmap::fromImage(image)); });
}

// Written aside and renamed, so that a failed write never leaves half a
// picture in the cache; an address that names no file is not cached.
void HttpLogo::writeCacheFile(const QString& path, const QByteArray& data)
{
    if (path.isEmpty())
        return;
    Win::saveFileWhole(path, data);
}

bool HttpLogo::requestLogo(QAction* action, Preset* preset)
{
    if (!action || !preset)
        return false;
    // An address that is not on the web is tried as a file on disk only. A preset with neither
    // address nor station id has nothing to look for.
    ActionRequest request {action, preset->stationId(), preset->logoPath(false)};
    if (request.url.isEmpty()) {
        if (request.stationId.isEmpty())
            return false;
        request.url = AppSettings::stationLogoUrl(request.stationId);
    }
    QPixmap cached = QT_EXT::PictureReader::pixmapFromFile(AppSettings::instance().logoCacheFilePath(QUrl(request.url)));
    if (cached.isNull() && QFile::exists(request.url))
        cached = QT_EXT::PictureReader::pixmapFromFile(request.url);
    if (!cached.isNull()) {
        emitActionLogo(request, cached);
        return false;
    }
    if (!isWebAddress(request.url))
        return false;
    const int id = m_http.get(request.url, false);
    if (id == 0)
        return false;
    // Kept apart from m_downloads: this is how slot_Ready() knows an action's reply. m_stream is
    // not touched, so a stream's request can be pending meanwhile.
    m_actionRequests.insert(id, request);
    return true;
}

void HttpLogo::takeActionReply(const ActionRequest& request, const QT_EXT::QHttpExt::httpInfo* record)
{
    if (record->error || !record->errorText.isEmpty() || record->data.isEmpty())
        return;
    const QByteArray data = record->data;
    readLater(data, [this, request, data](const QPixmap& logo) {
        if (!logo.isNull())
            writeCacheFile(AppSettings::instance().logoCacheFilePath(QUrl(request.url)), data);
        emitActionLogo(request, logo);
    });
}

// An action gone since its request hears nothing.
void HttpLogo::emitActionLogo(const ActionRequest& request, const QPixmap& logo)
{
    if (!request.action)
        return;
    // Set only around the signal, so action() is null at other times.
    m_action = request.action;
    m_logo = logo;
    emit signal_logoFound(this, request.stationId, nullptr, logo);
    m_action = nullptr;
}

void HttpLogo::clearLogo()
{
    // Once answered, m_stream is null and the id is not added: no further reply would come to take
    // it out of the set.
    if (m_stream && m_requestId)
        m_droppedRequests.insert(m_requestId);
    m_requestId = 0;
    m_stream = nullptr;
    m_logo = QPixmap();
}

void HttpLogo::emitLogo(const QPixmap& logo, int tag)
{
    m_logo = logo;
    m_tag = tag;
    emit signal_logoFound(this, m_stationId, m_stream, logo);
    // Reset after the signal: a slot reads 7 from tag() for a request made with 7, later callers
    // read 0. With m_stream cleared, the same stream may ask again.
    m_tag = 0;
    m_stream = nullptr;
}
