#pragma once

namespace TestSupport {

// Makes the test process the parent of every process it starts, detached
// ones too (a companion program the window starts), and ends those still
// running when it dies: a companion left behind would keep the test's output
// open, so the test runner waits on it until its time-out, and would write
// into the removed home.
class OwnChildren
{
public:
    OwnChildren();
    ~OwnChildren();

    OwnChildren(const OwnChildren&) = delete;
    OwnChildren& operator=(const OwnChildren&) = delete;
};

} // namespace TestSupport
