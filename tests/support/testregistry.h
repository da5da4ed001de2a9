#pragma once

#include <functional>

class QObject;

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

    // QTest::qExec, where "-except <function>" leaves that test function
    // out: CTest runs a class's stall measurement alone and its other
    // functions beside other tests.
    static int exec(QObject* test, int argc, char** argv);
};

} // namespace TestSupport
