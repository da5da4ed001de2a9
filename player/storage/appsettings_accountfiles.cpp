// The names of the signed-in account's own files and folder, and the move
// of files that an earlier version named after the user name.
#include "player/storage/appsettings.h"

#include "qtextlib/logcategories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QStringList kAccountFileSuffixes = {QStringLiteral("xml"), QStringLiteral("sqlite")};

// "<old>_word.ext" or "word_<old>.ext" with one word and an extension of
// the account's files, named with part instead; empty for any other file.
QString renamedAccountFile(const QString& file, const QString& old, const QString& part)
{
    const QFileInfo info(file);
    if (!kAccountFileSuffixes.contains(info.suffix()))
        return QString();
    const QString base = info.completeBaseName();
    const QString extension = QLatin1Char('.') + info.suffix();
    const QString prefix = old + QLatin1Char('_');
    const QString suffix = QLatin1Char('_') + old;
    if (base.startsWith(prefix)) {
        const QString word = base.mid(prefix.size());
        if (!word.isEmpty() && !word.contains(QLatin1Char('_')))
            return part + QLatin1Char('_') + word + extension;
    }
    if (base.endsWith(suffix)) {
        const QString word = base.left(base.size() - suffix.size());
        if (!word.isEmpty() && !word.contains(QLatin1Char('_')))
            return word + QLatin1Char('_') + part + extension;
    }
    return QString();
}

// Never over what the id form already holds.
void renameWhenFree(const QString& from, const QString& to)
{
    if (QFileInfo::exists(to))
        return;
    if (!QFile::rename(from, to))
        qCWarning(QT_EXT::lcSettings) << "AppSettings::adoptNamedAccountFiles could not rename" << from;
}

} // namespace

QString AppSettings::accountFilePart(const QString& userId)
{
    QString part = userId;
    validFileName(part);
    return part;
}

// A name typed in another letter case is still the same account.
QString AppSettings::accountFolderName() const
{
    return isSignedIn() ? accountFilePart(accountUserId()) : QString();
}

void AppSettings::adoptNamedAccountFiles() const
{
    const QString part = accountFolderName();
    QString old = accountUserName();
    validFileName(old);
    if (part.isEmpty() || old.isEmpty() || old == part)
        return;
    const QString oldFolder = QDir(m_settingsFolder).filePath(old);
    if (QFileInfo(oldFolder).isDir())
        renameWhenFree(oldFolder, QDir(m_settingsFolder).filePath(part));
    for (const QString& folder : {dataFolder(), databaseFolder(), cacheFolder()}) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList(QDir::Files)) {
            const QString renamed = renamedAccountFile(file, old, part);
            if (!renamed.isEmpty())
                renameWhenFree(dir.filePath(file), dir.filePath(renamed));
        }
    }
    settingsFilesReplaced();
}
