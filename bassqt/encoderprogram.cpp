/*
 * Maps a Windows encoder path to a program on this system. Find() and SearchText() derive folder
 * and names the same way, so the message lists the places that were searched.
 */
#include "bassqt/encoderprogram.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace BASS {

namespace {

const QLatin1String kWindowsSuffix(".exe");

// Debian ships the Ogg encoder under its plain name.
const QLatin1String kOggEncoder2("oggenc2");
const QLatin1String kOggEncoder("oggenc");

QString folderOf(const QString& path)
{
    return QFileInfo(QDir::fromNativeSeparators(path)).path();
}

QString nameOf(const QString& path)
{
    return QFileInfo(QDir::fromNativeSeparators(path)).fileName();
}

} // namespace

QStringList EncoderProgram::Names(const QString& windowsName)
{
    QString name = windowsName;
    if (name.endsWith(kWindowsSuffix, Qt::CaseInsensitive))
        name.chop(kWindowsSuffix.size());
    // "oggenc2.exe" gives "oggenc2", "oggenc"; "lame.exe" gives just "lame".
    QStringList names {name};
    if (name.compare(kOggEncoder2, Qt::CaseInsensitive) == 0)
        names << kOggEncoder;
    return names;
}

bool EncoderProgram::IsProgram(const QString& path)
{
    const QFileInfo info(path);
    // Folders can carry the execute permission too, hence the check for a file.
    return info.isFile() && info.isExecutable();
}

QString EncoderProgram::Find(const QString& path)
{
    const QString folder = folderOf(path);
    const QStringList names = Names(nameOf(path));
    // Every name is tried in the folder before the PATH, so an "oggenc" there wins over an
    // "oggenc2" on the PATH.
    for (const QString& name : names) {
        const QString candidate = QDir(folder).filePath(name);
        if (IsProgram(candidate))
            return candidate;
    }
    for (const QString& name : names) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    // The result need not exist; IsProgram() tells.
    return path;
}

QString EncoderProgram::SearchText(const QString& path)
{
    const QString folder = folderOf(path);
    const QStringList names = Names(nameOf(path));
    QStringList inFolder;
    for (const QString& name : names)
        inFolder << QDir::toNativeSeparators(QDir(folder).filePath(name));
    // Both texts go in with one arg() call, so a "%2" within a folder name is not replaced.
    return QStringLiteral("%1; %2 on the PATH").arg(inFolder.join(QStringLiteral(", ")),
                                                     names.join(QStringLiteral(", ")));
}

} // namespace BASS
