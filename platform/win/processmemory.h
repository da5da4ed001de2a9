#pragma once

namespace Win {

// What trimming a process's working set does: hands back to the system the
// pages of memory the program freed but the allocator kept, those of every
// thread's pool. Takes a few milliseconds with a large heap: run it off the
// GUI thread.
void releaseFreedMemory();

} // namespace Win
