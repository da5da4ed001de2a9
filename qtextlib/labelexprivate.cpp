/*
 * Turns a web address into a picture on the label, by way of an optional cache folder. setWebImage
 * works out the cache path and shows the file if it is there; otherwise download starts a request
 * and records its id in m_requests. slot_Finished accepts just the ids still recorded, then shows
 * the picture or the error, and a picture is written to m_cachePath when that is set. Emptying
 * m_requests is thus what makes an aborted request count for nothing.
 */
#include "qtextlib/labelexprivate.h"

#include "platform/win/savefile.h"
#include "qtextlib/labelex.h"
#include "qtextlib/logcategories.h"
#include "qtextlib/picturereader.h"
#include "qtextlib/stringhash.h"
#include "qtextlib/stringhelpers.h"
#include "qtextlib/urlhelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>

namespace QT_EXT {

namespace {

// Scheme, empty part, host and at least one path segment.
const int kMinimumAddressParts = 4;

void savePicture(const QPixmap& picture, const QString& path)
{
    // The suffix picks the encoding, not the format that was downloaded: a hashed name ends in
    // .jpg, so a PNG is stored as JPEG.
    const QByteArray format = QFileInfo(path).suffix().toLatin1();
    Win::saveFileWhole(path, [&picture, &format](QIODevice& file) {
        return picture.save(&file, format.isEmpty() ? nullptr : format.constData());
    });
}

} // namespace

LabelExPrivate::LabelExPrivate(LabelEx* label)
    : m_label(label)
{
    m_http.setBinaryMode(true);
}

void LabelExPrivate::setCacheFolder(const QString& folder, bool hashNames)
{
    m_cacheFolder = folder;
    m_hashNames = hashNames;
    // An empty folder name turns caching off, as setWebImage then leaves the path empty.
    if (!folder.isEmpty())
        QDir().mkpath(folder);
}

void LabelExPrivate::setWebImage(const QString& address, int width, int height)
{
    m_cachePath = m_cacheFolder.isEmpty() ? QString() : cachePathFor(address);
    // A file that exists but cannot be read as a picture falls through to a new download.
    if (!m_cachePath.isEmpty() && QFileInfo::exists(m_cachePath) && m_label->showFile(m_cachePath, width, height))
        return;
    download(address);
}

QString LabelExPrivate::cachePathFor(const QString& address) const
{
    QString name;
    if (m_hashNames) {
        name = QStringLiteral("%1.jpg").arg(stringHash101(address));
    } else {
        const QStringList parts = address.split(QLatin1Char('/'));
        if (parts.size() < kMinimumAddressParts)
            return QString();
        name = parts.last();
        makeValidFileName(name);
        // Such names would point at the cache folder or above it.
        if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
            return QString();
    }
    return QDir(m_cacheFolder).filePath(name);
}

// Emptied first: aborted requests may report at once.
void LabelExPrivate::cancel()
{
    if (m_requests.isEmpty())
        return;
    m_requests.clear();
    m_http.abortAll();
}

void LabelExPrivate::download(const QString& address)
{
    cancel();
    m_label->setText(LabelEx::tr("Getting image") + QLatin1String("..."));
    const int id = m_http.get(address, false);
    if (id == 0) {
        emit m_label->signal_setImageError(m_http.lastError());
        return;
    }
    m_requests.insert(id, address);
}

void LabelExPrivate::slot_Finished(const QHttpExt::httpInfo* record)
{
    if (!m_requests.contains(record->id))
        return;
    qCDebug(lcNetwork) << "LabelEx::slot_Finished url: "
                       << (record->reply ? addressForLog(record->reply->url()) : addressForLog(record->url));
    // Taken out before any signal goes out: a receiver may ask for another image, and the finished
    // signal below must still carry this address.
    const QString address = m_requests.take(record->id);
    if (record->error) {
        m_label->setText(record->errorText);
        emit m_label->signal_setImageError(record->errorText);
        qCDebug(lcNetwork) << "LabelEx::slot_Finished http error - " << record->errorText;
    } else {
        showDownloaded(record->data);
    }
    emit m_label->signal_setImageFinished(address);
}

void LabelExPrivate::showDownloaded(const QByteArray& bytes)
{
    const QPixmap picture = PictureReader::pixmapFromData(bytes);
    if (picture.isNull()) {
        const QString text = LabelEx::tr("Failed to load image");
        m_label->setText(text);
        emit m_label->signal_setImageError(text);
        qCDebug(lcNetwork) << "LabelEx::slot_Finished pixmap failed to load";
        return;
    }
    m_label->setPixmap(picture);
    if (!m_cachePath.isEmpty())
        savePicture(picture, m_cachePath);
}

} // namespace QT_EXT
