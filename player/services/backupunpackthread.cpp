/*
 * Checks an archive's listing and unpacked size against the limits before unpacking it; each way
 * through run emits signal_unpacked once, as its last step.
 */
#include "player/services/backupunpackthread.h"

#include "qtextlib/czip.h"
#include "qtextlib/logcategories.h"

#include <QStringList>

BackupUnpackThread::BackupUnpackThread(const QString& archive, const QString& folder, QObject* parent)
    : QThread(parent)
    , m_archive(archive)
    , m_folder(folder)
{
}

BackupUnpackThread::~BackupUnpackThread()
{
    wait();
}

void BackupUnpackThread::run()
{
    QT_EXT::CZip zip;
    QStringList names;
    if (!zip.openZip(m_archive) || !zip.fileList(names)) {
        emit signal_unpacked(0, CannotOpen);
        return;
    }
    const qint64 bytes = zip.unpackedSize();
    // A negative size is refused as well and also reported as TooLarge. The limits themselves are
    // allowed: 64 entries pass, 65 do not.
    if (names.size() > kMaxEntries || bytes < 0 || bytes > kMaxUnpackedBytes) {
        qCWarning(QT_EXT::lcSettings) << "BackupUnpackThread refused an archive of" << names.size() << "entries and"
                                      << bytes << "bytes";
        emit signal_unpacked(names.size(), TooLarge);
        return;
    }
    const bool whole = zip.unzipAll(m_folder, true);
    emit signal_unpacked(names.size(), whole ? Unpacked : Incomplete);
}
