#include "player/services/httplogo.h"

#include "bassqt/station.h"
#include "player/storage/appsettings.h"
#include "player/storage/preset.h"
#include "qtextlib/picturereader.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <utility>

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
    if (stream && stream == m_stream)
        return false;
    if (logoUrl.isEmpty() && stationId.isEmpty()) {
        emitLogo(m_defaultLogo);
        return false;
    }
    // The signal names the station asked for.
    m_stationId = stationId;
    m_stream = stream;
    m_logoUrl.clear();
    QString url = logoUrl;
    if (url.isEmpty() || (!isWebAddress(url) && !QFile::exists(url))) {
        const QPixmap cached =
            QT_EXT::PictureReader::pixmapFromFile(AppSettings::instance().logoFilePath(stationId + QStringLiteral(".jpg")));
        if (!cached.isNull()) {
            emitLogo(cached);
            return false;
        }
        url = AppSettings::stationLogoUrl(stationId);
    }
    download(url);
    return true;
}

bool HttpLogo::getLogoAs(AppStream* stream, const QString& stationId, const QString& logoUrl,
                         const QString& cacheFileName)
{
    if (stream && stream == m_stream)
        return false;
    m_cacheFileName = cacheFileName;
    return getLogo(stream, stationId, logoUrl);
}

bool HttpLogo::getUrlLogo(int tag, const QString& url)
{
    m_tag = tag;
    return download(url);
}

bool HttpLogo::isWebAddress(const QString& url)
{
    return url.contains(QLatin1String("http://")) || url.contains(QLatin1String("https://"));
}

bool HttpLogo::download(const QString& url)
{
    m_logoUrl = QUrl(url);
    m_requestId = 0;
    const QPixmap cached = QT_EXT::PictureReader::pixmapFromFile(AppSettings::instance().logoCacheFilePath(m_logoUrl));
    if (!cached.isNull()) {
        emitLogo(cached);
        return true;
    }
    m_requestId = m_http.get(url, false);
    if (m_requestId)
        m_downloads.insert(m_requestId, {m_logoUrl, std::exchange(m_cacheFileName, QString())});
    return true;
}

// A failed download leaves the cache alone; data that is no picture is
// still cached, and reported as a null picture.
void HttpLogo::slot_Ready(const QT_EXT::QHttpExt::httpInfo* record)
{
    const Download download = m_downloads.take(record->id);
    if (m_droppedRequests.remove(record->id))
        return;
    if (m_actionRequests.contains(record->id)) {
        takeActionReply(m_actionRequests.take(record->id), record);
        return;
    }
    if (record->error || !record->errorText.isEmpty() || record->data.isEmpty()) {
        emitLogo(m_defaultLogo);
        return;
    }
    const QPixmap logo = QT_EXT::PictureReader::pixmapFromData(record->data);
    QString target = download.target;
    if (target.isEmpty())
        target = AppSettings::instance().logoCacheFilePath(download.url);
    else if (QDir::isRelativePath(target))
        target = AppSettings::instance().logoFilePath(target);
    writeCacheFile(target, record->data);
    emitLogo(logo);
}

// Written aside and renamed, so that a failed write never leaves half a
// picture in the cache; a path that names a folder is skipped.
void HttpLogo::writeCacheFile(const QString& path, const QByteArray& data)
{
    if (QFileInfo(path).isDir())
        return;
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size())
        file.commit();
}

bool HttpLogo::requestLogo(QAction* action, Preset* preset)
{
    if (!action || !preset)
        return false;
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
    if (!request.url.startsWith(QLatin1String("http")))
        return false;
    const int id = m_http.get(request.url, false);
    if (id == 0)
        return false;
    m_actionRequests.insert(id, request);
    return true;
}

void HttpLogo::takeActionReply(const ActionRequest& request, const QT_EXT::QHttpExt::httpInfo* record)
{
    if (record->error || !record->errorText.isEmpty() || record->data.isEmpty())
        return;
    const QPixmap logo = QT_EXT::PictureReader::pixmapFromData(record->data);
    writeCacheFile(AppSettings::instance().logoCacheFilePath(QUrl(request.url)), record->data);
    emitActionLogo(request, logo);
}

// An action gone since its request hears nothing.
void HttpLogo::emitActionLogo(const ActionRequest& request, const QPixmap& logo)
{
    if (!request.action)
        return;
    m_action = request.action;
    m_logo = logo;
    emit signal_logoFound(this, request.stationId, nullptr, logo);
    m_action = nullptr;
}

void HttpLogo::clearLogo()
{
    if (m_stream && m_requestId)
        m_droppedRequests.insert(m_requestId);
    m_requestId = 0;
    m_stream = nullptr;
    m_logo = QPixmap();
}

void HttpLogo::emitLogo(const QPixmap& logo)
{
    m_cacheFileName.clear();
    m_logo = logo;
    emit signal_logoFound(this, m_stationId, m_stream, logo);
    m_stream = nullptr;
}
