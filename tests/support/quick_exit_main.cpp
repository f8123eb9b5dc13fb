// The main of the test programs that drive the configuration program's dialogs in their own process:
// once the tests have run it ends the process at once, skipping the normal exit path. Under Wine that
// path now and then never finished in these programs (every result printed, then the process hung
// until the run's timeout; seen on a heavily loaded machine), and by then nothing is left to check.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::fflush(stdout);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(result));
    return result;
}
