/*
 * Has the allocator give back free pages, with no extra padding kept.
 */
#include "platform/win/processmemory.h"

#include <malloc.h>

namespace Win {

void releaseFreedMemory()
{
    ::malloc_trim(0);
}

} // namespace Win
