#pragma once

#include <functional>

namespace TestSupport {

// One executable holds every test class of its folder; each class registers
// how it runs under its file's base name, and CTest names the one to run.
class TestRegistry
{
public:
    using Run = std::function<int(int argc, char** argv)>;

    // `file` is the registering source's __FILE__.
    static bool add(const char* file, Run run);

    // Runs the test named by argv[1] with the remaining arguments.
    static int run(int argc, char** argv);
};

} // namespace TestSupport
