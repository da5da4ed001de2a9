/*
 * Maps Windows folder numbers to Qt's standard locations, and program files to the installed tree.
 */
#include "platform/win/specialfolders.h"

#include "platform/win/programfolder.h"

#include <QStandardPaths>

namespace Win {

QString SHGetSpecialFolderPath(int csidl)
{
    switch (csidl) {
    case CSIDL_MYMUSIC:
        return QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    case CSIDL_MYVIDEO:
        return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    case CSIDL_APPDATA:
        // The generic location is the folder shared by all programs; no application name is added
        // to it.
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    case CSIDL_INTERNET_CACHE:
        return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    case CSIDL_PROGRAM_FILES:
        // Follows programFolder, so the environment variable that overrides that folder changes
        // this answer too.
        return installationFolder(programFolder());
    default:
        return QString();
    }
}

} // namespace Win
