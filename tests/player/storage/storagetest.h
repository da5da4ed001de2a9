#pragma once

#include "player/storage/appsettings.h"
#include "tests/support/filecontents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QSettings>
#include <QStringList>

#include <functional>

// The settings store under test, and its files looked at the way another
// program would.
namespace StorageTest {

inline AppSettings& settings()
{
    return AppSettings::instance();
}

// The settings file in use.
inline QString iniFile()
{
    return settings().settingsFilePath();
}

// Not an installed tree: the program runs portable.
inline QString portableProgramFolder()
{
    return QDir::homePath() + QStringLiteral("/Velmora");
}

// The settings file of a portable install, shared by every user.
inline QString sharedFile()
{
    return portableProgramFolder() + QStringLiteral("/Ondrel/Velmora.ini");
}

// An installed tree inside the test's home, laid out as `cmake --install`
// does (which is how the program tells it is installed): the programs in
// bin, the shipped files in share/velmora. Made on request.
inline QString installedProgramFolder()
{
    const QString root = QDir::homePath() + QStringLiteral("/installed");
    QDir(root).mkpath(QStringLiteral("bin"));
    QDir(root).mkpath(QStringLiteral("share/velmora"));
    return root + QStringLiteral("/bin");
}

inline QString installedFilesFolder()
{
    return QFileInfo(installedProgramFolder()).path() + QStringLiteral("/share/velmora");
}

inline QString startupFile()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Ondrel/Velmora.ini");
}

inline QString defaultDataFolder()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Velmora/Data");
}

// The file as another program sees it, once the store has put every
// change on disk.
inline QStringList iniKeys(const QString& path)
{
    settings().flush();
    return QSettings(path, QSettings::IniFormat).allKeys();
}

inline QVariant iniValue(const QString& path, const QString& key)
{
    settings().flush();
    return QSettings(path, QSettings::IniFormat).value(key);
}

// Written behind the store's back, as another program would, before the
// store reads the file for the first time.
inline void writeIniBeforeStart(const QString& path, const QString& key, const QVariant& value)
{
    QDir().mkpath(QFileInfo(path).path());
    QSettings(path, QSettings::IniFormat).setValue(key, value);
}

// The file edited behind the running store's back: the store puts its
// changes on disk first and is told afterwards, as a restore does.
inline void editIni(const QString& path, const std::function<void(QSettings&)>& edit)
{
    settings().flush();
    {
        QDir().mkpath(QFileInfo(path).path());
        QSettings file(path, QSettings::IniFormat);
        edit(file);
    }
    settings().settingsFilesReplaced();
}

inline void writeIni(const QString& path, const QString& key, const QVariant& value)
{
    editIni(path, [&key, &value](QSettings& file) { file.setValue(key, value); });
}

inline bool isOwnerOnly(const QString& path)
{
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther;
    return QFileInfo::exists(path) && (QFile::permissions(path) & others) == 0;
}

// Written behind the settings store's back, as another program would: the
// store puts its changes on disk first and is told afterwards, since it
// reads its files only then.
inline bool writeFile(const QString& path, const QByteArray& bytes = "x")
{
    settings().flush();
    const bool written = TestSupport::writeFile(path, bytes);
    settings().settingsFilesReplaced();
    return written;
}

inline void removeFile(const QString& path)
{
    settings().flush();
    QFile::remove(path);
    settings().settingsFilesReplaced();
}

// A file in the test's home; answers its path.
inline QString writeHomeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = QDir::homePath() + QLatin1Char('/') + name;
    StorageTest::writeFile(path, bytes);
    return path;
}

// A flag the program can draw: an icon of a missing file has no size.
inline bool hasPicture(const QIcon& icon)
{
    return !icon.actualSize(QSize(16, 16)).isEmpty();
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace StorageTest
