#pragma once

namespace TestSupport {

// Turns the debug lines of the program's categories ("velmora.*") on while
// it lives, for tests that look at the trace; nested ones share the rules.
// Made and dropped on the test's thread.
class DebugTrace
{
public:
    DebugTrace();
    ~DebugTrace();
    DebugTrace(const DebugTrace&) = delete;
    DebugTrace& operator=(const DebugTrace&) = delete;
};

} // namespace TestSupport
