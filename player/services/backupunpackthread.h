#pragma once

#include <QString>
#include <QThread>

// Unpacks a backup archive into a folder on a worker, within limits: an
// archive of more entries than kMaxEntries, or that unpacks to more than
// kMaxUnpackedBytes, is refused before anything is written. Reports through
// signal_unpacked, emitted on the worker as it ends; finished() follows.
// The members are set before start and read only by the worker.
class BackupUnpackThread : public QThread
{
    Q_OBJECT
public:
    enum Result { Unpacked, CannotOpen, TooLarge, Incomplete };

    // A backup holds six files; a few dozen leave room for what later
    // versions add. The databases are the large part: 256 MiB is far
    // beyond a user's stations, bookmarks and history.
    static constexpr int kMaxEntries = 64;
    static constexpr qint64 kMaxUnpackedBytes = 256LL * 1024 * 1024;

    BackupUnpackThread(const QString& archive, const QString& folder, QObject* parent = nullptr);
    // Its owner may go while it unpacks (the window closes): the unpack
    // ends first, a thread object must not outlive its run.
    ~BackupUnpackThread() override;

signals:
    // The number of entries the archive lists (0 unless opened) and a Result.
    void signal_unpacked(int entries, int result);

protected:
    void run() override;

private:
    const QString m_archive;
    const QString m_folder;
};
