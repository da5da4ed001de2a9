#include "player/storage/sqlitedatabase.h"

#include <QFile>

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

QString SqliteDatabase::filePath()
{
    return QString();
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
