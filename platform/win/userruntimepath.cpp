#include "platform/win/userruntimepath.h"

#include "platform/win/logcategories.h"

#include <QDir>
#include <QStandardPaths>

#include <unistd.h>

namespace Win {

namespace {

QString runtimeFolder()
{
    // Qt checks that the folder is the user's own and owner-only.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!folder.isEmpty())
        return folder;
    qCDebug(lcPlatform) << "Win::userRuntimePath no private runtime folder, using" << QDir::tempPath();
    return QDir::tempPath();
}

} // namespace

QString userRuntimePath(const QString& name)
{
    // Looked up once: Qt warns on every lookup when XDG_RUNTIME_DIR is unset.
    static const QString folder = runtimeFolder();
    return folder + QLatin1Char('/') + name + QLatin1Char('-') + QString::number(::getuid());
}

} // namespace Win
