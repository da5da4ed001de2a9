#include "tests/support/peakmemory.h"

#include <QFile>

namespace TestSupport {

PeakMemory::PeakMemory()
{
    // "5" sets the peak back to the present use; where that is not allowed
    // the growth is counted from the old peak, so it can only come out low.
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (reset.open(QIODevice::WriteOnly))
        reset.write("5");
    m_start = statusBytes("VmHWM:");
}

qint64 PeakMemory::growthBytes() const
{
    return statusBytes("VmHWM:") - m_start;
}

qint64 PeakMemory::statusBytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

} // namespace TestSupport
