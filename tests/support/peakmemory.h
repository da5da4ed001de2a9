#pragma once

#include <QtGlobal>

namespace TestSupport {

// How far this process's peak resident memory rose since the object was
// made: the kernel's high-water mark, set back to the present use at
// construction. A limit on it catches an allocation that was freed again
// before the test could look.
class PeakMemory
{
public:
    PeakMemory();
    qint64 growthBytes() const;

private:
    // A field of /proc/self/status in bytes; -1 when unreadable.
    static qint64 statusBytes(const char* field);

    qint64 m_start = 0;
};

} // namespace TestSupport
