// The user's local data: the online backup, and clearing the cached
// directory lists and the web cache.

#include "player/mainwindow/saffrel.h"

#include "player/services/uploadfile.h"
#include "player/storage/appsettings.h"
#include "qtextlib/messageboxes.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kExcludeListPrefix = QStringLiteral("excludelist.");

QStringList filesIn(const QString& folder, const QString& pattern)
{
    const QDir dir(folder);
    QStringList paths;
    const QStringList names = dir.entryList({pattern}, QDir::Files);
    for (const QString& name : names)
        paths.append(dir.filePath(name));
    return paths;
}

void removeWebCache(const QString& folder)
{
    const QStringList files = filesIn(folder, QStringLiteral("*.cache"));
    for (const QString& file : files)
        QFile::remove(file);
}

} // namespace

// One backup object for the run: a second request finds the first's.
void Saffrel::backupSettingsOnline(bool showMessage)
{
    if (!m_uploadFile)
        m_uploadFile = new UploadFile(this);
    m_uploadFile->backupOnlineIfEnabled();
    m_uploadFile->backupToFolder();
    if (showMessage)
        QT_EXT::showInformation(tr("Settings file backed up."));
}

// Due when the days since the last backup have passed; never without a
// date of a last backup.
bool Saffrel::isOnlineBackupDue()
{
    const AppSettings& settings = AppSettings::instance();
    QDate last;
    const int days = int(settings.GetBackupOnlineDays());
    if (days <= 0 || !settings.GetAutoBackupOnline() || !settings.GetRefreshDate(last))
        return false;
    return QDate::currentDate() >= last.addDays(days);
}

// The cached exclude list stays: without it every list would show the
// stations the directory hides until the list is fetched again.
int Saffrel::clearLocalCache(bool showMessage)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const AppSettings& settings = AppSettings::instance();
    int cleared = 0;
    const QStringList lists = filesIn(settings.cacheFolder(), QStringLiteral("*.dravik"));
    for (const QString& file : lists) {
        if (QFileInfo(file).fileName().toLower().startsWith(kExcludeListPrefix))
            continue;
        if (QFile::remove(file))
            ++cleared;
    }
    removeWebCache(settings.cacheFilePath(QStringLiteral("http")));
    removeWebCache(settings.cacheFilePath(QStringLiteral("https")));
    QApplication::restoreOverrideCursor();
    if (showMessage)
        QT_EXT::showInformation(tr("%1 files cleared.").arg(cleared));
    return cleared;
}
