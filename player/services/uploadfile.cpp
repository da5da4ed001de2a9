#include "player/services/uploadfile.h"

#include "player/storage/appdatabase.h"
#include "player/storage/appsettings.h"
#include "player/storage/presets.h"
#include "player/storage/serviceaddresses.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "player/storage/stationhistorydatabase.h"
#include "qtextlib/czip.h"
#include "qtextlib/messageboxes.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {

const QByteArray kBoundary = "-----------------------------7d935033608e2";

QString& backupService()
{
    static QString url = QStringLiteral("http://") + kBackupHost;
    return url;
}

QString presetListPath(const QString& name)
{
    Presets list;
    if (!name.isEmpty())
        list.setName(name, false);
    return AppSettings::instance().dataFilePath(list.fileName());
}

QString archiveName()
{
    QString name = AppSettings::instance().accountUserId();
    AppSettings::validFileName(name);
    return name + QStringLiteral(".zip");
}

QByteArray formBody(const QString& path, const QByteArray& data)
{
    QByteArray body = "\r\n--" + kBoundary + "\r\n";
    body += QStringLiteral("Content-Disposition: form-data; name=\"%1\"; filename=\"%2\"\r\n")
                .arg(path, QFileInfo(path).fileName())
                .toLatin1();
    body += "Content-Type: application/octet-stream\r\n\r\n";
    body += data;
    body += "\r\n--" + kBoundary + "--\r\n";
    return body;
}

} // namespace

UploadFile::UploadFile(QObject* parent)
    : QObject(parent)
{
}

UploadFile::~UploadFile()
{
    abort();
}

void UploadFile::setServiceUrl(const QString& url)
{
    backupService() = url;
}

QString UploadFile::serviceUrl()
{
    return backupService();
}

void UploadFile::backupOnlineIfEnabled()
{
    if (AppSettings::instance().GetBackupOnline())
        backupOnline();
}

void UploadFile::backupToFolder()
{
    const QString folder = AppSettings::instance().GetBackupFolder();
    if (!folder.isEmpty())
        zipUserFiles(folder);
}

void UploadFile::backupOnline()
{
    const QString path = zipUserFiles(QString());
    m_finished = false;
    upload(path);
}

QString UploadFile::zipUserFiles(const QString& folder)
{
    m_errorMessage.clear();
    const QString name = archiveName();
    const QString path = folder.isEmpty() ? AppSettings::instance().cacheFilePath(name) : QDir(folder).filePath(name);
    QT_EXT::CZip zip;
    if (!zip.createZip(path))
        return QString();
    const QStringList recorded = {StationFavoritesDatabase::instance().filePath(),
                                  StationHistoryDatabase::instance().filePath(), AppDatabase::instance().filePath(),
                                  AppSettings::instance().settingsFilePath()};
    for (const QString& file : recorded) {
        if (!zip.addFile(file))
            m_errorMessage += tr("Failed to zip") + QStringLiteral(": ") + file;
    }
    zip.addFile(presetListPath(QStringLiteral("toolbar")));
    zip.addFile(presetListPath(QString()));
    zip.close();
    return path;
}

bool UploadFile::upload(const QString& path)
{
    return postFile(path);
}

bool UploadFile::postFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        QString error;
        QT_EXT::lastSystemErrorText(error);
        emit signal_Finished(error);
        return false;
    }
    const QByteArray body = formBody(path, file.readAll());
    m_finished = false;
    auto* manager = new QNetworkAccessManager(this);
    connect(manager, &QNetworkAccessManager::finished, this, &UploadFile::slot_ServerReply);
    QNetworkRequest request(QUrl(backupService() + QStringLiteral("/station.aspx")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("multipart/form-data; boundary=") + kBoundary);
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    QNetworkReply* reply = manager->post(request, body);
    connect(reply, &QNetworkReply::uploadProgress, this, &UploadFile::slot_UploadProgress);
    return true;
}

void UploadFile::slot_UploadProgress(qint64 sent, qint64 total)
{
    qDebug() << "UploadFile::slot_UploadProgress " << sent << total;
    if (total == 0)
        return;
    emit signal_Progress(tr("Uploading") + QStringLiteral(" %1%").arg(sent * 100 / total));
    if (sent >= total)
        emit signal_Progress(tr("Waiting for reply") + QStringLiteral("..."));
}

void UploadFile::slot_ServerReply(QNetworkReply* reply)
{
    const QString text = QString::fromLatin1(reply->readAll());
    reply->deleteLater();
    m_finished = true;
    emit signal_Finished(text);
}
