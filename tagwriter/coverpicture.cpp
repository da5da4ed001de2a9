#include "tagwriter/coverpicture.h"

#include "tagwriter/cmediatags.h"
#include "tagwriter/coverdownload.h"
#include "tagwriter/logcategories.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QUrl>

CoverPicture CoverPicture::fromLocation(const QString& location, bool fetchWebAddress)
{
    if (location.isEmpty())
        return {};
    const QUrl url(location);
    if (CoverDownload::isWebAddress(url))
        return fetchWebAddress ? fromBytes(CoverDownload::fetch(url)) : CoverPicture();
    // Any other scheme ("file:", "ftp:" ...) is no picture file of ours.
    if (!QDir::isAbsolutePath(location))
        return {};
    return fromFile(location);
}

CoverPicture CoverPicture::fromFile(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile() || info.size() > kMaxBytes)
        return {};
    QByteArray bytes;
    if (!CMediaTags::readFileBytes(path, bytes))
        return {};
    return fromBytes(bytes);
}

CoverPicture CoverPicture::fromBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() > kMaxBytes)
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    if (format.isEmpty() || reader.read().isNull()) {
        qCDebug(lcTagEngine) << "CoverPicture: no picture in" << bytes.size() << "bytes";
        return {};
    }
    CoverPicture picture;
    picture.m_bytes = bytes;
    picture.m_mimeType = QStringLiteral("image/") + QString::fromLatin1(format);
    return picture;
}

bool CoverPicture::isTemporaryCover(const QString& location)
{
    static const QRegularExpression name(QStringLiteral("^temp_\\d+\\.jpg$"));
    const QFileInfo info(location);
    return QDir::isAbsolutePath(location) && name.match(info.fileName()).hasMatch() &&
           info.dir().dirName() == QLatin1String("Cache") && !info.isSymLink() && info.isFile();
}

void CoverPicture::removeTemporaryCover(const QString& location)
{
    if (isTemporaryCover(location))
        QFile::remove(location);
}
