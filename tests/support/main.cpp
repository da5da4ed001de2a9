/*
 * Hands the command line to the test registry and returns its result as the exit code.
 */
#include "tests/support/testregistry.h"

int main(int argc, char** argv)
{
    return TestSupport::TestRegistry::run(argc, argv);
}
