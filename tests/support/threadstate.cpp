#include "tests/support/threadstate.h"

#include <QByteArray>
#include <QFile>

#include <sys/syscall.h>
#include <unistd.h>

namespace TestSupport {

long currentThreadId()
{
    return long(syscall(SYS_gettid));
}

// The state is the field after the command name, which stands in brackets
// and may hold blanks itself.
bool threadSleeps(long threadId)
{
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(threadId));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const int nameEnd = line.lastIndexOf(')');
    return nameEnd >= 0 && line.mid(nameEnd + 2, 1) == "S";
}

} // namespace TestSupport
