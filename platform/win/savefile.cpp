/*
 * Writes to a temporary file that takes the place of the old one on commit.
 */
#include "platform/win/savefile.h"

#include <QSaveFile>

namespace Win {

bool saveFileWhole(const QString& path, const std::function<bool(QIODevice& file)>& write, QString* error,
                   QIODevice::OpenMode mode)
{
    QSaveFile file(path);
    // Stops at the first failure, so commit is reached only when all before it succeeded.
    // Uncommitted, the QSaveFile drops its temporary file.
    const bool saved = file.open(mode) && write(file) && file.error() == QFileDevice::NoError && file.flush()
                       && file.commit();
    if (!saved && error)
        *error = file.errorString();
    return saved;
}

bool saveFileWhole(const QString& path, const QByteArray& bytes, QString* error, QIODevice::OpenMode mode)
{
    // A short write counts as a failure.
    return saveFileWhole(
        path, [&bytes](QIODevice& file) { return file.write(bytes) == bytes.size(); }, error, mode);
}

} // namespace Win
