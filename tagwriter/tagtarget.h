#pragma once

#include "platform/win/filelock.h"

#include <QString>

// The recording a tag job names, checked before anything is written: an
// absolute path to a regular file of the user's, itself no link, that no
// recorder holds and that stopped changing. Ready holds the recorders'
// advisory lock until the object goes.
class TagTarget
{
public:
    enum State { Ready, Busy, Refused };

    // Size and modification time, as last seen.
    struct Stamp
    {
        qint64 size = -1;
        qint64 modifiedMs = -1;
        bool operator==(const Stamp& other) const { return size == other.size && modifiedMs == other.modifiedMs; }
        bool operator!=(const Stamp& other) const { return !(*this == other); }
    };

    explicit TagTarget(const QString& path);

    static Stamp stampOf(const QString& path);
    // A file that changed since `seen` is busy; `seen` becomes what is seen now.
    State take(Stamp* seen);
    QString reason() const { return m_reason; }

private:
    State refuse(const QString& reason);

    QString m_path;
    Win::FileLock m_lock;
    QString m_reason;
};
