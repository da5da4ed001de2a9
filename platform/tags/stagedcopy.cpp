/*
 * Makes a hidden copy beside a file, lets the caller change it and puts it in the file's place
 * with a rename. create has to succeed before path is used or commit is called; it also notes the
 * original's size and modification time, which commit compares to notice a change made meanwhile.
 * The destructor removes an uncommitted copy, and removeStaleCopies finds those whose process died
 * before its destructor ran.
 */
#include "platform/tags/stagedcopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tags {

namespace {

// Shared by create and removeStaleCopies: with a changed mark, copies made under the old one would
// no longer be found.
const char kCopyMark[] = ".lumaset-";
// Leaves room for the mark and the unique part within a name's 255 bytes.
const int kMaxNameBytes = 200;
const int kBufferBytes = 1 << 20;

// Reads errno, so call it right after the failing call, before another one can change it.
QString systemError(const QString& what, const QString& path)
{
    return QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(errno)));
}

// One number for seconds and nanoseconds, so that a change within the same second shows too: 5 s
// and 20 ns give 5000000020.
qint64 modifiedNs(const struct stat& status)
{
    return qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

// The name, cut to whole characters so that the copy's name maps back to
// the same bytes.
QByteArray shortName(QString name)
{
    // A surrogate pair is cut as a whole, since half of one cannot be encoded. A name of 150
    // letters of two bytes each, 300 bytes, ends up with 100 letters.
    while (QFile::encodeName(name).size() > kMaxNameBytes)
        name.chop(name.size() >= 2 && name.at(name.size() - 1).isLowSurrogate() ? 2 : 1);
    return QFile::encodeName(name);
}

// Owns a file descriptor and closes it at the end of the scope, so early returns leak none. It may
// hold the negative result of a failed open, which is not closed.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd() const { return m_fd; }
    // Closes now, so that a failing close is seen.
    bool close()
    {
        const int fd = m_fd;
        // Cleared first, so that the destructor does not close the same number again; by then it
        // could belong to another file.
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// A single write may take fewer bytes than asked: if 400 of 1000 are taken, the next round offers
// the remaining 600.
bool writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too, or the loop could spin without progress.
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// The errors of a kernel or file system that cannot copy file to file.
bool canCopyThroughBuffer(int error)
{
    return error == ENOSYS || error == EXDEV || error == EINVAL || error == EOPNOTSUPP;
}

} // namespace

StagedCopy::StagedCopy(const QString& original) : m_original(original) {}

StagedCopy::~StagedCopy()
{
    // m_copy stays empty until the file has been made, so a failed create removes nothing it did
    // not make.
    if (!m_copy.isEmpty() && !m_committed)
        QFile::remove(m_copy);
}

bool StagedCopy::create(QString* errorText)
{
    const QByteArray original = QFile::encodeName(m_original);
    // O_NOFOLLOW refuses a link, and O_NONBLOCK keeps the open from waiting on a named pipe, which
    // the check below then turns away.
    Descriptor source(::open(original.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (source.fd() < 0) {
        *errorText = systemError(QStringLiteral("Cannot open"), m_original);
        return false;
    }
    struct stat status;
    if (::fstat(source.fd(), &status) != 0 || !S_ISREG(status.st_mode)) {
        *errorText = QStringLiteral("Not a regular file: %1").arg(m_original);
        return false;
    }
    // Noted before the copying starts, so that commit also notices a change made during it.
    m_size = status.st_size;
    m_modifiedNs = modifiedNs(status);
    const QFileInfo info(m_original);
    // The same folder, because rename cannot cross file systems. The longest name takes 1 + 200 +
    // 9 + 6 = 216 bytes.
    QByteArray pattern = QFile::encodeName(info.absolutePath()) + "/." + shortName(info.fileName()) + kCopyMark + "XXXXXX";
    Descriptor target(::mkostemp(pattern.data(), O_CLOEXEC));
    if (target.fd() < 0) {
        *errorText = systemError(QStringLiteral("Cannot create a copy beside"), m_original);
        return false;
    }
    // mkostemp has put the unique part into pattern, so the name is known only now. Setting m_copy
    // here lets the destructor clean up after later failures.
    m_copy = QFile::decodeName(pattern);
    // mkostemp gives access to the owner only, so the original's permission bits are set here.
    if (::fchmod(target.fd(), status.st_mode & 0777) != 0 || !copyContents(source.fd(), target.fd(), errorText)) {
        // copyContents leaves its own reason, so this one is for a failed fchmod.
        if (errorText->isEmpty())
            *errorText = systemError(QStringLiteral("Cannot copy"), m_original);
        return false;
    }
    // Some write errors show up only at close.
    if (!target.close()) {
        *errorText = systemError(QStringLiteral("Cannot write"), m_copy);
        return false;
    }
    return true;
}

// The kernel copies file to file where it can, without passing the bytes
// through this process; where it cannot (another file system, an older
// kernel), nothing has been copied yet and the bytes go through a buffer.
bool StagedCopy::copyContents(int source, int target, QString* errorText)
{
    qint64 total = 0;
    for (;;) {
        // The null offsets make both descriptors advance by the bytes copied, so the next round
        // goes on from there.
        const ssize_t copied = ::copy_file_range(source, nullptr, target, nullptr, kBufferBytes, 0);
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied < 0 && total == 0 && canCopyThroughBuffer(errno))
            return copyThroughBuffer(source, target, errorText);
        if (copied < 0) {
            *errorText = systemError(QStringLiteral("Cannot copy"), m_original);
            return false;
        }
        if (copied == 0)
            return true;
        total += copied;
    }
}

bool StagedCopy::copyThroughBuffer(int source, int target, QString* errorText)
{
    QByteArray buffer(kBufferBytes, Qt::Uninitialized);
    for (;;) {
        const ssize_t read = ::read(source, buffer.data(), size_t(buffer.size()));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0) {
            *errorText = systemError(QStringLiteral("Cannot read"), m_original);
            return false;
        }
        if (read == 0)
            return true;
        if (!writeAll(target, buffer.constData(), read)) {
            *errorText = systemError(QStringLiteral("Cannot write"), m_copy);
            return false;
        }
    }
}

bool StagedCopy::originalUnchanged() const
{
    // lstat does not follow links, so a link put in the file's place counts as a change.
    struct stat status;
    return ::lstat(QFile::encodeName(m_original).constData(), &status) == 0 && S_ISREG(status.st_mode)
        && status.st_size == m_size && modifiedNs(status) == m_modifiedNs;
}

bool StagedCopy::commit(QString* errorText)
{
    // Without this check the rename would throw away an edit made since create.
    if (!originalUnchanged()) {
        *errorText = QStringLiteral("The file changed while its tags were written: %1").arg(m_original);
        return false;
    }
    const QByteArray copy = QFile::encodeName(m_copy);
    // On disk before the rename, so that a crash cannot leave an empty file.
    Descriptor synced(::open(copy.constData(), O_RDONLY | O_CLOEXEC));
    // fdatasync flushes the file's data whichever descriptor wrote it, so one opened for reading
    // will do.
    if (synced.fd() < 0 || ::fdatasync(synced.fd()) != 0) {
        *errorText = systemError(QStringLiteral("Cannot write"), m_copy);
        return false;
    }
    if (::rename(copy.constData(), QFile::encodeName(m_original).constData()) != 0) {
        *errorText = systemError(QStringLiteral("Cannot replace"), m_original);
        return false;
    }
    m_committed = true;
    return true;
}

void StagedCopy::removeStaleCopies(const QString& folder)
{
    static const QRegularExpression copyName(
        QStringLiteral("^\\..+%1[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(QLatin1String(kCopyMark))));
    const QDir dir(folder);
    // The names begin with a dot, so they are listed only with QDir::Hidden.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        if (copyName.match(entry.fileName()).hasMatch())
            QFile::remove(entry.filePath());
    }
}

} // namespace Tags
