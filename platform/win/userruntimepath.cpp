#include "platform/win/userruntimepath.h"

#include "platform/win/logcategories.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace Win {

namespace {

bool isPrivateFolder(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == ::getuid() && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// Under the user's cache, which no other user can reach.
QString cacheRuntimeFolder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    QDir().mkpath(cache);
    return privateFolder(cache + QLatin1String("/velmora-runtime"));
}

QString runtimeFolder()
{
    // Without XDG_RUNTIME_DIR Qt falls back to a folder in the shared
    // temporary folder, which another user may have made first.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!folder.isEmpty() && isPrivateFolder(folder))
        return folder;
    const QString fallback = cacheRuntimeFolder();
    if (fallback.isEmpty())
        qCWarning(lcPlatform) << "Win::userRuntimePath no private folder for sockets and locks";
    else
        qCDebug(lcPlatform) << "Win::userRuntimePath no private runtime folder, using" << fallback;
    return fallback;
}

// What the runtime folder depends on: a change (in tests) looks it up again.
QString environmentKey()
{
    return qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('\n') + QDir::tempPath() + QLatin1Char('\n')
        + qEnvironmentVariable("XDG_CACHE_HOME") + QLatin1Char('\n') + QDir::homePath();
}

} // namespace

QString privateFolder(const QString& path)
{
    if (::mkdir(QFile::encodeName(path).constData(), S_IRWXU) != 0 && errno != EEXIST)
        return QString();
    return isPrivateFolder(path) ? path : QString();
}

QString userRuntimeFolder()
{
    // Looked up once per environment: Qt warns on every lookup when
    // XDG_RUNTIME_DIR is unset.
    static QMutex mutex;
    static QString key;
    static QString folder;
    QMutexLocker lock(&mutex);
    const QString current = environmentKey();
    if (current != key) {
        key = current;
        folder = runtimeFolder();
    }
    return folder;
}

QString userRuntimePath(const QString& name)
{
    const QString folder = userRuntimeFolder();
    if (folder.isEmpty())
        return QString();
    return folder + QLatin1Char('/') + name + QLatin1Char('-') + QString::number(::getuid());
}

} // namespace Win
