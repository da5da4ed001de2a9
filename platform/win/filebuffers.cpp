/*
 * Empties Qt's own write buffer first, then blocks until fdatasync has written out the kernel's
 * copy.
 */
#include "platform/win/filebuffers.h"

#include <QFileDevice>
#include <unistd.h>

namespace Win {

bool flushFileBuffers(QFileDevice& file)
{
    const int descriptor = file.handle();
    return descriptor >= 0 && file.flush() && ::fdatasync(descriptor) == 0;
}

} // namespace Win
