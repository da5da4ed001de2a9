/*
 * Deletes, searches and copies files, each function working from its arguments alone. The two tree
 * walks call themselves for each subfolder, and keepDamagedCopy relies on damagedCopyPath to
 * choose a name that is either free or already holds the same bytes.
 */
#include "qtextlib/filehelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QThread>

namespace QT_EXT {

namespace {

bool isShiftHeld()
{
    // The keyboard can only be asked on the thread of a GUI application; anywhere else Shift
    // counts as not held, so allowUndo then leads to the trash.
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread() || !qobject_cast<const QGuiApplication*>(app))
        return false;
    return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
}

QString damagedCopyName(const QFileInfo& file, int number)
{
    // "list.db" becomes "list_damaged.db" for number 1 and "list_damaged2.db" for 2. Only the last
    // suffix is split off: "a.tar.gz" gives "a.tar_damaged.gz".
    QString name = file.completeBaseName() + QStringLiteral("_damaged");
    if (number > 1)
        name += QString::number(number);
    if (!file.suffix().isEmpty())
        name += QLatin1Char('.') + file.suffix();
    return file.dir().filePath(name);
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

bool deleteToRecycleBin(const QString& path, bool allowUndo, bool noConfirmation)
{
    Q_UNUSED(noConfirmation)
    const QFileInfo info(path);
    // exists() follows links, so a link with a missing target needs the second test to be
    // deletable.
    if (path.isEmpty() || (!info.exists() && !info.isSymLink()))
        return false;
    // A failed move to the trash answers false and does not fall back to deleting for good.
    if (allowUndo && !isShiftHeld())
        return QFile::moveToTrash(path);
    // A link to a folder goes to the plain remove below, which takes the link and leaves the
    // folder's content.
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

void findFiles(QStringList& out, const QString& folder, const QStringList& nameFilters,
               const std::function<bool()>& stopped)
{
    if (stopped && stopped())
        return;
    const QDir dir(folder);
    // AllDirs lists folders whatever the name filters say; without it a filter such as "*.mp3"
    // would hide the subfolders to descend into.
    const QFileInfoList entries =
        dir.entryInfoList(nameFilters, QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            if (!entry.isSymLink())
                findFiles(out, entry.filePath(), nameFilters, stopped);
            continue;
        }
        out.append(entry.filePath());
    }
}

bool removeFolderTree(const QString& folder)
{
    QDir dir(folder);
    if (!dir.exists())
        return true;
    bool ok = true;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        const bool removed = entry.isDir() ? removeFolderTree(entry.filePath()) : QFile::remove(entry.filePath());
        // A failure is remembered but does not stop the loop, so as much as possible is removed.
        ok = removed && ok;
    }
    return dir.rmdir(dir.absolutePath()) && ok;
}

QString damagedCopyPath(const QString& path)
{
    const QFileInfo file(path);
    const QByteArray bytes = fileBytes(path);
    for (int number = 1;; ++number) {
        const QString candidate = damagedCopyName(file, number);
        const QFileInfo existing(candidate);
        // A link with a missing target also occupies the name.
        if (!existing.exists() && !existing.isSymLink())
            return candidate;
        // The size is compared first, which spares reading candidates that cannot match.
        if (existing.isFile() && existing.size() == bytes.size() && fileBytes(candidate) == bytes)
            return candidate;
    }
}

QString keepDamagedCopy(const QString& path)
{
    const QString copy = damagedCopyPath(path);
    if (QFileInfo::exists(copy))
        return copy;
    return QFile::copy(path, copy) ? copy : QString();
}

QString mimeTypeOfFormat(const QString& extension)
{
    static const QHash<QString, QString> kTypes{
        {QStringLiteral("mp3"), QStringLiteral("audio/mpeg")},
        {QStringLiteral("ogg"), QStringLiteral("application/ogg")},
        {QStringLiteral("oga"), QStringLiteral("application/ogg")},
        {QStringLiteral("flac"), QStringLiteral("audio/flac")},
        {QStringLiteral("mpc"), QStringLiteral("audio/x-musepack")},
        {QStringLiteral("wma"), QStringLiteral("audio/x-ms-wma")},
        {QStringLiteral("aac"), QStringLiteral("audio/mp4")},
        {QStringLiteral("m4a"), QStringLiteral("audio/mp4")},
        {QStringLiteral("mp4"), QStringLiteral("audio/mp4")},
    };
    return kTypes.value(extension, QStringLiteral("unknown"));
}

} // namespace QT_EXT
