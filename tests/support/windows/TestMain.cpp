#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>

// GoogleTest's main, but the process ends at once after the tests, without
// the C library's exit handlers. On Windows GoogleTest starts a thread that
// watches the main thread for its thread-local traces (SCOPED_TRACE); under
// 32-bit wine that thread can fault while exit() tears the process down, and
// a run whose tests all passed would end in a crash.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::fflush(stdout);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(result));
    return result;
}
