#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <thread>

#include "common/program_main.h"

namespace {

// COM is started on this thread when a further CoInitialize only counts up (S_FALSE).
bool ComStartedOnThisThread()
{
    HRESULT result = CoInitialize(nullptr);
    if (SUCCEEDED(result))
        CoUninitialize();
    return result == S_FALSE;
}

struct SkeletonRun {
    static inline bool comInRun = false;
    static inline bool destroyed = false;
    static inline bool comAtDestroy = false;
    static inline HWND leftOpen = nullptr;
    static inline HWND leftOpenOwned = nullptr;

    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_DESTROY && window == leftOpen) {
            destroyed = true;
            comAtDestroy = ComStartedOnThisThread();
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    // The program's Run: leaves a window (and one it owns) open and ends with its own code.
    static int Run()
    {
        comInRun = ComStartedOnThisThread();
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"QvtSkeletonTestWindow";
        RegisterClassW(&wc);
        leftOpen = CreateWindowExW(0, wc.lpszClassName, L"left open", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                   nullptr, wc.hInstance, nullptr);
        leftOpenOwned = CreateWindowExW(0, wc.lpszClassName, L"owned", WS_POPUP, 0, 0, 50, 50, leftOpen, nullptr,
                                        wc.hInstance, nullptr);
        return 7;
    }
};

// Run sees COM started; the windows it leaves open are destroyed while COM still runs; COM is
// stopped afterwards, and Run's result is the program's exit code.
TEST(ProgramSkeleton, RunsTheProgramBetweenComStartAndStop)
{
    int result = -1;
    bool comAfter = true;
    // A thread of its own, so COM of the test's main thread is not touched.
    std::thread program([&] {
        result = RunWindowProgram(SkeletonRun::Run);
        comAfter = ComStartedOnThisThread();
    });
    program.join();
    EXPECT_EQ(result, 7);
    EXPECT_TRUE(SkeletonRun::comInRun);
    ASSERT_NE(SkeletonRun::leftOpen, nullptr);
    EXPECT_TRUE(SkeletonRun::destroyed);
    EXPECT_FALSE(IsWindow(SkeletonRun::leftOpen));
    EXPECT_FALSE(IsWindow(SkeletonRun::leftOpenOwned));
    EXPECT_TRUE(SkeletonRun::comAtDestroy) << "windows go before COM";
    EXPECT_FALSE(comAfter);
}

} // namespace
