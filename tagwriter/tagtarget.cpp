/*
 * Decides whether a recording may be written now: the path is checked first, then the lock, then
 * whether the file has settled.
 */
#include "tagwriter/tagtarget.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

TagTarget::TagTarget(const QString& path)
    : m_path(path)
    , m_lock(path)
{
}

TagTarget::Stamp TagTarget::stampOf(const QString& path)
{
    const QFileInfo info(path);
    // A missing file keeps the stamp -1/-1, distinct from an empty file of size 0.
    if (!info.exists())
        return {};
    return {info.size(), info.lastModified().toMSecsSinceEpoch()};
}

TagTarget::State TagTarget::refuse(const QString& reason)
{
    m_reason = reason;
    return Refused;
}

TagTarget::State TagTarget::take(Stamp* seen)
{
    // A relative name or one that climbs with ".." names no recording of ours.
    if (!QDir::isAbsolutePath(m_path) || QDir::cleanPath(m_path) != m_path)
        return refuse(QStringLiteral("not a plain absolute path"));
    switch (m_lock.tryLock()) {
    case Win::FileLock::Refused:
        return refuse(m_lock.errorText());
    case Win::FileLock::Busy:
        m_reason = m_lock.errorText();
        return Busy;
    case Win::FileLock::Locked:
        break;
    }
    const Stamp now = stampOf(m_path);
    // Ready needs two equal looks in a row. If 1000 bytes were seen and 1200 are there now, the
    // file is busy and 1200 is remembered; an unchanged next look passes.
    if (now != *seen) {
        *seen = now;
        m_reason = QStringLiteral("still changing");
        return Busy;
    }
    m_reason.clear();
    return Ready;
}
