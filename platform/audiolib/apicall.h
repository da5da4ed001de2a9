#pragma once

#include "platform/audiolib/audiolibrary.h"
#include "platform/audiolib/libraryerror.h"

namespace AudioLib {

// The common shape of the channel functions: find the channel, run the
// call, set the error code. `call` returns the result and sets `error`.
class ApiCall
{
public:
    template <typename R, typename F>
    static R onChannel(DWORD handle, R failure, F call)
    {
        int error = 0;
        std::shared_ptr<Channel> channel = AudioLibrary::instance().channel(handle, &error);
        if (!channel)
            return LibraryError::fail(error, failure);
        R result = call(*channel, &error);
        LibraryError::set(error);
        return error ? failure : result;
    }

    // For calls that only report an error code: TRUE or FALSE.
    template <typename F>
    static BOOL onChannelDo(DWORD handle, F call)
    {
        return onChannel(handle, BOOL(FALSE), [&](Channel& channel, int* error) {
            *error = call(channel);
            return BOOL(TRUE);
        });
    }

    static BOOL result(int error)
    {
        LibraryError::set(error);
        return error ? FALSE : TRUE;
    }
};

} // namespace AudioLib
