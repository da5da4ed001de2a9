#pragma once

#include <QString>

class QFileDevice;

namespace Win {

// An advisory lock on one file, taken without waiting and held until the
// object goes. Only a regular file of this user, named by itself (not
// through a symbolic link), is opened: a pipe, device or folder never
// blocks the caller and is never touched.
class FileLock
{
public:
    enum Result { Locked, Busy, Refused };

    explicit FileLock(const QString& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    Result tryLock();
    // The writer's side: locks a file this program has open for writing,
    // without waiting; the lock goes when the file closes.
    static bool lockOpenFile(QFileDevice& file);
    // Why the last tryLock did not lock.
    QString errorText() const { return m_error; }

private:
    Result refuse(const QString& reason);

    QString m_path;
    QString m_error;
    int m_descriptor = -1;
};

} // namespace Win
