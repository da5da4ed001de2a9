/*
 * Keeps one process-wide set of paths; reserve() chooses and inserts under a single lock, so no
 * other caller can choose in between.
 */
#include "bassqt/openingpaths.h"

#include <QMutex>
#include <QMutexLocker>

namespace BASS {

namespace {

QMutex& pathsLock()
{
    static QMutex lock;
    return lock;
}

QSet<QString>& openingPaths()
{
    static QSet<QString> paths;
    return paths;
}

} // namespace

QString OpeningPaths::reserve(const std::function<QString(const QSet<QString>& opening)>& choose)
{
    QMutexLocker lock(&pathsLock());
    // choose runs with the mutex held and must not call reserve() or release().
    const QString path = choose(openingPaths());
    openingPaths().insert(path);
    return path;
}

void OpeningPaths::release(const QString& path)
{
    QMutexLocker lock(&pathsLock());
    openingPaths().remove(path);
}

} // namespace BASS
