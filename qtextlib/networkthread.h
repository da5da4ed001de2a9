#pragma once

class QThread;

namespace QT_EXT {

// One long-lived thread with an event loop for the web clients that keep
// their transfers off the GUI thread. Started on first use; it ends with
// the application object, after running the deletions asked of it.
// Threads: GUI thread only.
QThread* networkThread();

} // namespace QT_EXT
