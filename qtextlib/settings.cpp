#include "qtextlib/settings.h"

#include "platform/win/programfolder.h"
#include "qtextlib/filehelpers.h"
#include "qtextlib/logcategories.h"
#include "qtextlib/networkaccessmanager.h"
#include "qtextlib/settingsbackend.h"
#include "qtextlib/stringhelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QMutex>
#include <QPointer>
#include <QSet>
#include <QSettings>
#include <QTemporaryFile>
#include <QWidget>

namespace QT_EXT {

namespace {

const QString kFontKey = QStringLiteral("SettingsFonts");
const QString kDefaultFontFamily = QStringLiteral("Segoe UI");

QString fontKey(int number)
{
    return QStringLiteral("%1%2").arg(kFontKey).arg(number);
}

QMutex g_iniFileLock;
QString g_iniFile;
SettingsBackend* g_backend = nullptr;

// The files looked at before their first write in this run. A settings
// store may still save while the process's statics go.
struct PreparedFiles
{
    QMutex mutex;
    QSet<QString> paths;
};
Q_GLOBAL_STATIC(PreparedFiles, g_preparedFiles)

SettingsBackend* backend()
{
    const QMutexLocker lock(&g_iniFileLock);
    return g_backend;
}

// QSettings keeps what it parsed of a file for later objects on the same
// path and reports a bad line only while parsing it, so a copy under a new
// name is parsed, every section of it. A file that cannot be looked at
// counts as clean: the write will not get further.
bool readsCleanly(const QString& path)
{
    QTemporaryFile copy(QFileInfo(path).dir().filePath(QStringLiteral("check-XXXXXX.ini")));
    QFile file(path);
    if (!copy.open() || !file.open(QIODevice::ReadOnly))
        return true;
    copy.write(file.readAll());
    copy.close();
    QSettings settings(copy.fileName(), QSettings::IniFormat);
    settings.allKeys();
    return settings.status() != QSettings::FormatError;
}

void removeEntry(const QFileInfo& entry);

void removeFolderTree(const QString& path)
{
    const auto entries = QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries)
        removeEntry(entry);
    // rmdir, not rmpath: empty parent folders are not ours to remove.
    QDir().rmdir(path);
}

void removeEntry(const QFileInfo& entry)
{
    if (entry.isDir() && !entry.isSymLink())
        removeFolderTree(entry.absoluteFilePath());
    else
        QFile::remove(entry.absoluteFilePath());
}

} // namespace

Settings::Settings(QObject* parent, const QString& applicationName, const QString& organizationName,
                   bool besideProgram)
    : QObject(parent)
    , m_organizationName(organizationName)
    , m_organizationDomain(organizationName)
    , m_applicationName(applicationName)
{
    QCoreApplication::setOrganizationName(organizationName);
    QCoreApplication::setApplicationName(applicationName);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    if (besideProgram)
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, programFolder());
}

Settings::~Settings() = default;

QString Settings::windowKey(const QWidget* widget)
{
    return QStringLiteral("Window") + widget->objectName();
}

void Settings::setIniFile(const QString& path)
{
    const QMutexLocker lock(&g_iniFileLock);
    g_iniFile = path;
}

QString Settings::iniFile()
{
    const QMutexLocker lock(&g_iniFileLock);
    return g_iniFile.isEmpty() ? QSettings().fileName() : g_iniFile;
}

void Settings::setBackend(SettingsBackend* backend)
{
    const QMutexLocker lock(&g_iniFileLock);
    g_backend = backend;
}

QVariant Settings::value(const QString& key, const QVariant& defaultValue)
{
    const QString path = iniFile();
    if (SettingsBackend* store = backend())
        return store->value(path, key, defaultValue);
    return QSettings(path, QSettings::IniFormat).value(key, defaultValue);
}

// Without a store, the file made ready for the write and put on disk.
void Settings::setValue(const QString& key, const QVariant& value)
{
    const QString path = iniFile();
    if (SettingsBackend* store = backend()) {
        store->setValue(path, key, value);
        return;
    }
    QSettings settings(path, QSettings::IniFormat);
    prepareIniWrite(path);
    settings.setValue(key, value);
    finishIniWrite(settings);
}

// The lock is held through the copy, so no other thread writes the file
// before it is kept.
void Settings::prepareIniWrite(const QString& path)
{
    // Gone only at the very end of the process, long after the first write.
    if (g_preparedFiles.isDestroyed())
        return;
    PreparedFiles& files = *g_preparedFiles;
    const QMutexLocker lock(&files.mutex);
    if (files.paths.contains(path))
        return;
    files.paths.insert(path);
    if (!QFileInfo::exists(path) || readsCleanly(path))
        return;
    const QString copy = keepDamagedCopy(path);
    if (copy.isEmpty())
        qCWarning(lcSettings) << "Settings::prepareIniWrite cannot copy aside the unreadable lines of" << path;
    else
        qCDebug(lcSettings) << "Settings::prepareIniWrite" << path << "does not read cleanly; kept as" << copy;
}

bool Settings::finishIniWrite(QSettings& file)
{
    static QMutex mutex;
    static QSet<QString> reported;
    file.sync();
    if (file.status() == QSettings::NoError)
        return true;
    const QMutexLocker lock(&mutex);
    if (!reported.contains(file.fileName())) {
        reported.insert(file.fileName());
        qCWarning(lcSettings) << "Settings::finishIniWrite cannot write" << file.fileName()
                              << "- its changes are kept only in memory, for a later write";
    }
    return false;
}

// A default sets only the family and the point size.
void Settings::loadFont(QFont& font, int number)
{
    const QVariant stored = value(fontKey(number));
    if (stored.isValid()) {
        font.fromString(stored.toString());
        return;
    }
    switch (number) {
    case 0:
        loadAppFont(font);
        break;
    case 3:
        font.setFamily(kDefaultFontFamily);
        font.setPointSize(8);
        break;
    default:
        font.setFamily(kDefaultFontFamily);
        font.setPointSize(9);
        break;
    }
}

void Settings::saveFont(const QFont& font, int number)
{
    setValue(fontKey(number), font.toString());
}

bool Settings::loadAppFont(QFont& font)
{
    const QVariant stored = value(kAppFontKey);
    if (!stored.isValid())
        return false;
    font.fromString(stored.toString());
    return true;
}

void Settings::saveAppFont(const QFont& font)
{
    setValue(kAppFontKey, font.toString());
}

// Nothing stored leaves the geometry as it is.
void Settings::restoreWindow(QWidget* widget)
{
    widget->restoreGeometry(value(windowKey(widget)).toByteArray());
}

void Settings::saveWindow(QWidget* widget)
{
    setValue(windowKey(widget), widget->saveGeometry());
}

QString Settings::programFolder()
{
    return Win::programFolder();
}

QString Settings::programFilePath(const QString& name)
{
    return QDir(programFolder()).filePath(name);
}

QString Settings::dataFolder() const
{
    if (m_portable)
        return programFolder();
    return QDir::homePath() + QLatin1Char('/') + m_applicationName;
}

QString Settings::dataFilePath(const QString& name) const
{
    return QDir(dataFolder()).filePath(name);
}

void Settings::removePath(const QString& path, bool folderOnly)
{
    if (folderOnly)
        QDir().rmdir(path);
    else
        removeEntry(QFileInfo(path));
}

void Settings::escapeXml(QString& text)
{
    replaceInOrder(text, {{QLatin1String("&"), QLatin1String("&amp;")},
                          {QLatin1String(">"), QLatin1String("&gt;")},
                          {QLatin1String("<"), QLatin1String("&lt;")},
                          {QLatin1String("\""), QLatin1String("&quot;")},
                          {QLatin1String("'"), QLatin1String("&apos;")}});
}

// The application owns the manager: its HTTP thread must end before the
// process's globals go, or the exit can crash while a reply is pending.
NetworkAccessManager* Settings::networkAccessManager()
{
    static QPointer<NetworkAccessManager> manager;
    if (!manager)
        manager = new NetworkAccessManager(QCoreApplication::instance());
    return manager;
}

QNetworkCookieJar* Settings::cookieJar()
{
    return networkAccessManager()->cookieJar();
}

} // namespace QT_EXT
