/*
 * Takes an exclusive flock on a file without waiting, after checking that the name leads to a
 * regular file of this user. On success tryLock keeps the descriptor, and the destructor closes
 * it, which ends the lock; on failure nothing stays open and a reason is left. lockOpenFile takes
 * the same kind of lock, so the two sides exclude each other.
 */
#include "platform/win/filelock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Win {

FileLock::FileLock(const QString& path)
    : m_path(path)
{
}

FileLock::~FileLock()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

bool FileLock::lockOpenFile(QFileDevice& file)
{
    return file.handle() >= 0 && ::flock(file.handle(), LOCK_EX | LOCK_NB) == 0;
}

FileLock::Result FileLock::refuse(const QString& reason)
{
    m_error = reason;
    return Refused;
}

FileLock::Result FileLock::tryLock()
{
    if (m_descriptor >= 0)
        return Locked;
    const QByteArray name = QFile::encodeName(m_path);
    struct stat named = {};
    if (::lstat(name.constData(), &named) != 0)
        return refuse(QStringLiteral("missing"));
    // lstat looks at a link and not at its target, so a symbolic link fails here.
    if (!S_ISREG(named.st_mode))
        return refuse(QStringLiteral("not a regular file"));
    if (named.st_uid != ::getuid())
        return refuse(QStringLiteral("owned by another user"));
    // No follow and no blocking: the name may have been swapped since the
    // look above, and the open must not wait on a pipe that took its place.
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return refuse(QStringLiteral("cannot be opened"));
    struct stat opened = {};
    // Device and inode together identify a file; a mismatch means that the name now leads
    // elsewhere.
    if (::fstat(descriptor, &opened) != 0 || opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) {
        ::close(descriptor);
        return refuse(QStringLiteral("changed while opened"));
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before close, which may overwrite it.
        const bool busy = errno == EWOULDBLOCK;
        ::close(descriptor);
        m_error = busy ? QStringLiteral("locked by a writer") : QStringLiteral("cannot be locked");
        return busy ? Busy : Refused;
    }
    m_descriptor = descriptor;
    m_error.clear();
    return Locked;
}

} // namespace Win
