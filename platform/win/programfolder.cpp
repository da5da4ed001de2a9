#include "platform/win/programfolder.h"

#include <QCoreApplication>
#include <QDir>

namespace Win {

QString programFolder()
{
    const QString overridden = qEnvironmentVariable(kProgramFolderVariable);
    if (!overridden.isEmpty())
        return QDir::fromNativeSeparators(overridden);
    return QCoreApplication::applicationDirPath();
}

} // namespace Win
