#pragma once

namespace TestSupport {

// The calling thread's id as the system names it.
long currentThreadId();
// Whether the thread of this process sleeps: blocked on a lock, a wait or
// a read. A test that checks that a call waits for a lock another thread
// holds lets that thread go once the caller sleeps.
bool threadSleeps(long threadId);

} // namespace TestSupport
