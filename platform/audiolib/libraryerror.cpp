/*
 * Holds one error code per thread, 0 until that thread sets it.
 */
#include "platform/audiolib/libraryerror.h"

namespace AudioLib {

namespace {
thread_local int t_code = 0;
}

int LibraryError::code()
{
    return t_code;
}

void LibraryError::set(int code)
{
    t_code = code;
}

} // namespace AudioLib
