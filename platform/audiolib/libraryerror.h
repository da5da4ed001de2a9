#pragma once

// The error code of the last library call, kept per calling thread so that
// streams created on several connect threads do not overwrite each other's
// reason.
namespace AudioLib {

class LibraryError
{
public:
    static int code();
    static void set(int code);
    // Sets the code and returns `result`, for one-line failure returns.
    template <typename T>
    static T fail(int code, T result)
    {
        set(code);
        return result;
    }
    template <typename T>
    static T succeed(T result)
    {
        set(0);
        return result;
    }
};

} // namespace AudioLib
