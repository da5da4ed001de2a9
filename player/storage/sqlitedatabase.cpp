#include "player/storage/sqlitedatabase.h"

#include "player/storage/logcategories.h"
#include "player/storage/sqlitedatabaseconn.h"
#include "player/storage/sqliteexception.h"
#include "qtextlib/filehelpers.h"
#include "qtextlib/messageboxes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

SqliteDatabase::SqliteDatabase(QObject* parent)
    : QObject(parent)
{
}

SqliteDatabase::~SqliteDatabase() = default;

QString SqliteDatabase::backup(bool numbered)
{
    const QString source = filePath();
    const QString target = numbered ? numberedBackupPath(source) : backupPath(source, QStringLiteral("_bak"));
    QFile::copy(source, target);
    return target;
}

// The guard checks the file the first time it opens it.
void SqliteDatabase::checkFile()
{
    if (m_checkedFiles.contains(filePath()))
        return;
    try {
        SqliteDatabaseConn conn(*this);
    } catch (const SqliteException& e) {
        e.log(QStringLiteral("check"));
    }
}

QString SqliteDatabase::filePath()
{
    return QString();
}

QStringList SqliteDatabase::requiredTables() const
{
    return QStringList();
}

QString SqliteDatabase::emptyFilePath() const
{
    return QString();
}

// Through a temporary file and a rename: a failed copy leaves the file as
// it was. An empty file in the template's place is no template.
bool SqliteDatabase::replaceWithEmptyFile(const QString& path, bool damaged)
{
    const QString empty = emptyFilePath();
    if (empty.isEmpty() || QFileInfo(empty).size() <= 0 || QFileInfo(empty) == QFileInfo(path))
        return false;
    const QString kept = damaged ? QT_EXT::keepDamagedCopy(path) : QString();
    if (damaged && kept.isEmpty()) {
        qCWarning(lcDatabase) << "A damaged database could not be kept aside:" << path;
        return false;
    }
    const QString fresh = path + QStringLiteral(".new");
    QFile::remove(fresh);
    const bool copied = QFile::copy(empty, fresh)
        && QFile::setPermissions(fresh, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        && (!QFileInfo::exists(path) || QFile::remove(path)) && QFile::rename(fresh, path);
    QFile::remove(fresh);
    if (damaged) {
        QT_EXT::showWarning(tr("The database %1 was damaged and has been kept as %2. An empty database takes its "
                               "place.")
                                .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(kept)));
    }
    return copied;
}

QString SqliteDatabase::backupPath(const QString& source, const QString& suffix)
{
    const QString extension = QStringLiteral(".sqlite");
    if (!source.contains(extension))
        return source + suffix + extension;
    return QString(source).replace(extension, suffix + extension);
}

QString SqliteDatabase::numberedBackupPath(const QString& source)
{
    for (int n = 1; n <= kMaxNumberedBackups; ++n) {
        const QString target = backupPath(source, QStringLiteral("_bak%1").arg(n));
        if (!QFile::exists(target))
            return target;
    }
    for (int n = 1; n <= kMaxNumberedBackups; ++n)
        QFile::remove(backupPath(source, QStringLiteral("_bak%1").arg(n)));
    return backupPath(source, QStringLiteral("_bak1"));
}
