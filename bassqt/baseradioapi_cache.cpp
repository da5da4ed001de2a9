#include "bassqt/baseradioapi.h"

#include "bassqt/digesthelpers.h"
#include "platform/win/savefile.h"
#include "qtextlib/logcategories.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QtConcurrent>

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
    const bool saved = Win::saveFileWhole(path, [&bytes](QIODevice& file) {
        QDataStream out(&file);
        out << compressBytes(bytes, -1);
        return out.status() == QDataStream::Ok;
    });
    if (!saved)
        qCWarning(QT_EXT::lcNetwork) << "BaseRadioAPI::saveCache cannot write " << path;
}

// Empty when the file does not open or holds no compressed text; ok tells
// an empty text from a failure.
QByteArray readCacheFile(const QString& path, bool* ok)
{
    *ok = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QDataStream in(&file);
    QByteArray compressed;
    in >> compressed;
    if (in.status() != QDataStream::Ok)
        return QByteArray();
    QByteArray bytes = uncompressBytes(compressed);
    *ok = !bytes.isEmpty() || isEmptyTextForm(compressed);
    return bytes;
}

QByteArray readCacheFileBytes(const QString& path)
{
    bool ok = false;
    return readCacheFile(path, &ok);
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
    {
        const QMutexLocker lock(&m_pendingWritesLock);
        ++m_pendingWrites[path];
    }
    // The pool ends before the object it belongs to.
    m_cacheWriter.start([this, path, bytes] {
        writeCacheFile(path, bytes);
        const QMutexLocker lock(&m_pendingWritesLock);
        if (--m_pendingWrites[path] <= 0)
            m_pendingWrites.remove(path);
    });
}

bool BaseRadioAPI::isCacheWritePending(const QString& fileName)
{
    const QString path = cachePath(fileName);
    const QMutexLocker lock(&m_pendingWritesLock);
    return m_pendingWrites.contains(path);
}

QFuture<QByteArray> BaseRadioAPI::readCacheLater(const QString& fileName)
{
    return QtConcurrent::run(&m_cacheWriter, readCacheFileBytes, cachePath(fileName));
}

void BaseRadioAPI::waitForCacheWrites()
{
    m_cacheWriter.waitForDone();
}

// A damaged file counts as missing, so that the client fetches the list again.
bool BaseRadioAPI::loadCache(QString& text, const QString& fileName)
{
    waitForCacheWrites();
    bool ok = false;
    const QByteArray bytes = readCacheFile(cachePath(fileName), &ok);
    if (ok)
        text = QString::fromUtf8(bytes);
    return ok;
}

} // namespace BASS
