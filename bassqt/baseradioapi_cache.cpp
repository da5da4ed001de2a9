#include "bassqt/baseradioapi.h"

#include "bassqt/digesthelpers.h"
#include "qtextlib/logcategories.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace BASS {

namespace {

const QString kXmlSuffix = QStringLiteral(".xml");
const QString kCacheSuffix = QStringLiteral(".dat");

// What the compression makes of an empty text.
bool isEmptyTextForm(const QByteArray& compressed)
{
    return compressed == QByteArray(4, '\0');
}

// Runs on the cache writer's thread.
void writeCacheFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(QT_EXT::lcNetwork) << "BaseRadioAPI::saveCache cannot write " << path;
        return;
    }
    QDataStream out(&file);
    out << compressBytes(bytes, -1);
    // A short write (a full disk) shows only when the buffer is flushed:
    // commit would put the cut file in place of the old one.
    if (out.status() != QDataStream::Ok || !file.flush() || !file.commit())
        qCWarning(QT_EXT::lcNetwork) << "BaseRadioAPI::saveCache cannot write " << path;
}

} // namespace

QString BaseRadioAPI::cachePath(const QString& fileName)
{
    return QDir::isRelativePath(fileName) ? cacheFilePath(fileName) : fileName;
}

// Only the name's own ending changes: a folder may hold ".xml" too.
void BaseRadioAPI::saveCache(const QByteArray& bytes, const QString& fileName)
{
    QString path = cachePath(fileName);
    if (path.endsWith(kXmlSuffix))
        path.replace(path.size() - kXmlSuffix.size(), kXmlSuffix.size(), kCacheSuffix);
    m_cacheWriter.start([path, bytes] { writeCacheFile(path, bytes); });
}

void BaseRadioAPI::waitForCacheWrites()
{
    m_cacheWriter.waitForDone();
}

// A damaged file counts as missing, so that the client fetches the list again.
bool BaseRadioAPI::loadCache(QString& text, const QString& fileName)
{
    waitForCacheWrites();
    QFile file(cachePath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    QByteArray compressed;
    in >> compressed;
    if (in.status() != QDataStream::Ok)
        return false;
    const QByteArray bytes = uncompressBytes(compressed);
    if (bytes.isEmpty() && !isEmptyTextForm(compressed))
        return false;
    text = QString::fromUtf8(bytes);
    return true;
}

} // namespace BASS
