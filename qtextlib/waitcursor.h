#pragma once

namespace QT_EXT {

// Shows the application's wait cursor for the length of a scope.
// GUI thread only.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace QT_EXT
