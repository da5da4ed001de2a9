/*
 * Looks after a database file as a whole: its backups, its replacement by a shipped empty one, its
 * refusal and the reporting of its errors. Subclasses supply the path, schema and empty file
 * through virtual methods whose defaults are empty. The connection guard calls back into this
 * object while it opens: it clears the error text, asks whether the path is still unchecked, has a
 * missing or damaged file replaced, and has an unfit one refused by an exception. A caught
 * exception given to report becomes the stored error text.
 */
#include "player/storage/sqlitedatabase.h"

#include "player/storage/logcategories.h"
#include "player/storage/sqlitedatabaseconn.h"
#include "player/storage/sqliteexception.h"
#include "qtextlib/filehelpers.h"
#include "qtextlib/messageboxes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QThread>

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
    // Making the guard is the whole check, and it closes the file again at the end of the block. A
    // failure is only logged, since the next guard opens the file anew and throws again if it
    // still does not fit.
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

DatabaseSchema SqliteDatabase::schema() const
{
    return DatabaseSchema();
}

QString SqliteDatabase::notOursText(const QString& path) const
{
    return tr("%1 is not a Velmora database.").arg(QDir::toNativeSeparators(path));
}

void SqliteDatabase::refuse(const QString& why)
{
    const QString path = filePath();
    qCWarning(lcDatabase) << "Refused the database" << path << "-" << why;
    // The message goes in as the database text, the second argument, because SqliteException::text
    // reads only that part.
    throw SqliteException(QSqlError(QString(), notOursText(path), QSqlError::ConnectionError));
}

void SqliteDatabase::report(const SqliteException& e)
{
    setErrorText(e.text());
    const QCoreApplication* app = QCoreApplication::instance();
    const bool onGuiThread = app && QThread::currentThread() == app->thread();
    // An error met on another thread is logged but not added to the set, so the same text can
    // still get its box on the GUI thread later.
    if (!onGuiThread || m_reportedErrors.contains(e.text())) {
        e.log(QString());
        return;
    }
    m_reportedErrors.insert(e.text());
    e.show(QString());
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
    // Leaves before anything is touched, also when the path is the shipped file itself.
    if (empty.isEmpty() || QFileInfo(empty).size() <= 0 || QFileInfo(empty) == QFileInfo(path))
        return false;
    const QString kept = damaged ? QT_EXT::keepDamagedCopy(path) : QString();
    if (damaged && kept.isEmpty()) {
        qCWarning(lcDatabase) << "A damaged database could not be kept aside:" << path;
        return false;
    }
    const QString fresh = path + QStringLiteral(".new");
    // QFile::copy does not overwrite, so a leftover from an interrupted run would make the copy
    // fail.
    QFile::remove(fresh);
    // The order matters: the old file is removed only once the new one is complete, and it must be
    // gone because QFile::rename does not overwrite either. The permissions are set since a copy
    // takes those of its source, which may be read-only.
    const bool copied = QFile::copy(empty, fresh)
        && QFile::setPermissions(fresh, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        && (!QFileInfo::exists(path) || QFile::remove(path)) && QFile::rename(fresh, path);
    // Clears up after a failed step; after a successful rename nothing is left under this name.
    QFile::remove(fresh);
    if (damaged)
        reportDamaged(path, kept, copied);
    return copied;
}

// The place is taken by a copy of the database shipped with the program,
// or by nothing when the copy failed.
void SqliteDatabase::reportDamaged(const QString& path, const QString& kept, bool replaced)
{
    const QString what = tr("The database %1 was damaged and has been kept as %2.")
                             .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(kept));
    QT_EXT::showWarning(what + QLatin1Char(' ')
                        + (replaced ? tr("A fresh copy of the database shipped with the program takes its place.")
                                    : tr("It could not be replaced by a fresh copy of the database shipped with "
                                         "the program.")));
}

// With the suffix "_bak", "a.sqlite" gives "a_bak.sqlite", and so does a plain "a".
QString SqliteDatabase::backupPath(const QString& source, const QString& suffix)
{
    const QString extension = QStringLiteral(".sqlite");
    if (!source.contains(extension))
        return source + suffix + extension;
    return QString(source).replace(extension, suffix + extension);
}

// Takes the first gap: with _bak1 and _bak3 present it answers _bak2, so a higher number need not
// be a newer backup.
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
