#include "tagwriter/coverpicture.h"

#include "qtextlib/picturereader.h"
#include "tagwriter/cmediatags.h"
#include "tagwriter/coverdownload.h"
#include "tagwriter/logcategories.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QUrl>

namespace {

// Jobs of one station often carry the same picture; bytes that decoded
// before (same digest) decode again, so their type is remembered instead of
// decoding them once per job. Shared by the writer threads.
const int kRememberedPictures = 16;
QMutex rememberedMutex;
QHash<QByteArray, QByteArray> rememberedFormats;

QByteArray digestOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

QByteArray rememberedFormat(const QByteArray& digest)
{
    QMutexLocker lock(&rememberedMutex);
    return rememberedFormats.value(digest);
}

void rememberFormat(const QByteArray& digest, const QByteArray& format)
{
    QMutexLocker lock(&rememberedMutex);
    if (rememberedFormats.size() >= kRememberedPictures)
        rememberedFormats.clear();
    rememberedFormats.insert(digest, format);
}

// The format of a picture that decodes whole within the size limit, else
// empty: a picture the reader refuses would be embedded in the recording.
QByteArray decodedFormat(const QByteArray& bytes)
{
    QByteArray format;
    QT_EXT::PictureReader::imageFromData(bytes, &format);
    return format;
}

} // namespace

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
    const QByteArray digest = digestOf(bytes);
    QByteArray format = rememberedFormat(digest);
    if (format.isEmpty()) {
        format = decodedFormat(bytes);
        if (format.isEmpty()) {
            qCDebug(lcTagEngine) << "CoverPicture: no picture in" << bytes.size() << "bytes";
            return {};
        }
        rememberFormat(digest, format);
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
