// Test entry point: private settings, runtime and data folders for the whole test program.
#include "TestEnvironment.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testsupport::TestEnvironment environment;
    ::testing::InitGoogleTest(&argc, argv);
    return environment.run([] { return RUN_ALL_TESTS(); }, argc, argv);
}
