/*
 * Keeps a list of folders and files in a journal and tests paths against it. The writing side
 * calls startRun, which replaces the records, and then addFile for single files; m_folders and
 * m_files mirror what it wrote. The reading side calls allows, which builds its own sets from the
 * journal's entries and leaves those members alone. Both sides pass paths through realPath first,
 * so that they compare the same form.
 */
#include "qtextlib/tagtargetlist.h"

#include "qtextlib/logcategories.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace QT_EXT {

namespace {

const QString kListName = QStringLiteral("recordings.json");
const QString kTagWriterFolder = QStringLiteral("Lumaset");
// A folder ends in a separator: "/music" holds no "/music2/a.mp3".
const QChar kFolderEnd = QLatin1Char('/');

} // namespace

TagTargetList::TagTargetList(const QString& folder)
    : m_journal(QDir(folder).filePath(kListName), 1, &lcSettings)
{
}

QString TagTargetList::defaultFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(kTagWriterFolder);
}

// What the list names is compared as where it lies on the disk; a file
// not there yet as where its folder lies.
QString TagTargetList::realPath(const QString& path)
{
    const QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    const QString real = info.canonicalFilePath();
    if (!real.isEmpty())
        return real;
    // canonicalFilePath is empty for a file that does not exist. If "/m" links to "/data", a new
    // "/m/a.mp3" becomes "/data/a.mp3"; with the folder missing too, the cleaned absolute path has
    // to do.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : folder + kFolderEnd + info.fileName();
}

void TagTargetList::startRun(const QStringList& folders)
{
    m_folders.clear();
    m_files.clear();
    QList<QStringList> records;
    for (const QString& folder : folders) {
        // An empty folder must not become a record: a bare separator would be the start of every
        // absolute path.
        if (folder.isEmpty())
            continue;
        m_folders.append(realPath(folder) + kFolderEnd);
        records.append({m_folders.last()});
    }
    m_journal.replace(records);
}

void TagTargetList::addFile(const QString& path)
{
    const QString real = realPath(path);
    if (isListed(real, m_folders, m_files))
        return;
    m_files.insert(real);
    m_journal.add({real});
}

bool TagTargetList::allows(const QString& path)
{
    QStringList folders;
    QSet<QString> files;
    for (const RecordJournal::Entry& entry : m_journal.entries()) {
        // The separator at the end is all that tells a folder's record from a file's. realPath
        // drops it, so it is put back. Resolving again here follows links as they lead now, not as
        // they led when the record was written.
        const QString listed = entry.second.value(0);
        if (listed.endsWith(kFolderEnd))
            folders.append(realPath(listed) + kFolderEnd);
        else
            files.insert(realPath(listed));
    }
    return isListed(realPath(path), folders, files);
}

bool TagTargetList::isListed(const QString& path, const QStringList& folders, const QSet<QString>& files)
{
    if (files.contains(path))
        return true;
    for (const QString& folder : folders) {
        if (path.startsWith(folder))
            return true;
    }
    return false;
}

} // namespace QT_EXT
