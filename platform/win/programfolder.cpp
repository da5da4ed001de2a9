/*
 * Finds out from the program's folder whether it belongs to an installed tree and where its
 * shipped files lie. shippedFilesFolder relies on installationFolder's test of the layout and
 * falls back to the program folder when that comes back empty.
 */
#include "platform/win/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Win {

namespace {

// The install rules of cmake/VelmoraInstall.cmake make this layout.
const QString kProgramsFolderName = QStringLiteral("bin");
const QString kShippedFilesFolder = QStringLiteral("share/velmora");

} // namespace

QString programFolder()
{
    const QString overridden = qEnvironmentVariable(kProgramFolderVariable);
    if (!overridden.isEmpty())
        return QDir::fromNativeSeparators(overridden);
    return QCoreApplication::applicationDirPath();
}

QString installationFolder(const QString& programFolder)
{
    // cleanPath drops a trailing slash, which would leave the file name empty: "/opt/app/bin/"
    // becomes "/opt/app/bin", with name "bin" and root "/opt/app".
    const QFileInfo folder(QDir::cleanPath(programFolder));
    if (folder.fileName() != kProgramsFolderName)
        return QString();
    const QString root = folder.path();
    return QFileInfo(root + QLatin1Char('/') + kShippedFilesFolder).isDir() ? root : QString();
}

QString shippedFilesFolder(const QString& programFolder)
{
    const QString root = installationFolder(programFolder);
    return root.isEmpty() ? programFolder : root + QLatin1Char('/') + kShippedFilesFolder;
}

} // namespace Win
