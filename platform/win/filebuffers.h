#pragma once

class QFileDevice;

namespace Win {

// What FlushFileBuffers does: hands the file's written data to the disk, so
// that a power loss keeps it. False when the file is not open or the
// system refuses.
bool flushFileBuffers(QFileDevice& file);

} // namespace Win
