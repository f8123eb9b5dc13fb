#include <gtest/gtest.h>

#include <thread>

#include "common/game_window.h"
#include "common/numlock.h"
#include "tests/support/test_support.h"

namespace {

TEST(GameWindowFilter, TitleAndClassRules)
{
    const struct {
        bool visible;
        const wchar_t* title;
        const wchar_t* className;
        bool match;
    } cases[] = {
        {true, L"Ostrin ver.1.22", L"hspwnd0", true},
        {true, L"OstrinPlus 2.0", L"hspwnd0", true},
        {false, L"Ostrin ver.1.22", L"hspwnd0", false},
        {true, L"Ostrin Debug Log", L"hspwnd0", false},
        {true, L"ostrin ver.1.22", L"hspwnd0", false},
        {true, L"Ostrin debug log", L"hspwnd0", true},
        {true, L"Ostrin ver.1.22", L"hspwnd1", false},
        {true, L"Ostrin ver.1.22", L"HSPWND0", false},
        {true, L"Ostrin ver.1.22", L"hspwnd0x", false},
        {true, L"", L"hspwnd0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsGameWindowCandidate(c.visible, c.title, c.className), c.match);
}

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterClassOnce(const wchar_t* name, int extraBytes)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = name;
    wc.cbWndExtra = extraBytes;
    RegisterClassW(&wc);
}

HWND MakeWindow(const wchar_t* className, const wchar_t* title, bool visible)
{
    RegisterClassOnce(L"hspwnd0", 0);
    RegisterClassOnce(L"hspwnd1", 0);
    HWND window = CreateWindowExW(0, className, title, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (visible)
        ShowWindow(window, SW_SHOWNOACTIVATE);
    return window;
}

// The windows a thread made last are enumerated first, so the decoys are made after the game's
// window: the finder has to go past each of them.
TEST(GameWindowFinder, SkipsDecoysOfTheThread)
{
    HWND game = MakeWindow(L"hspwnd0", L"Ostrin ver.1.22", true);
    HWND decoys[] = {
        MakeWindow(L"hspwnd0", L"Ostrin ver.1.22 Debug Log", true),
        MakeWindow(L"hspwnd0", L"Ostrin hidden", false),
        MakeWindow(L"hspwnd1", L"Ostrin other class", true),
        MakeWindow(L"hspwnd0", L"ostrin lower case", true),
    };
    EXPECT_EQ(FindGameWindowOfThread(GetCurrentThreadId()), game);
    DestroyWindow(game);
    EXPECT_EQ(FindGameWindowOfThread(GetCurrentThreadId()), nullptr);
    for (HWND decoy : decoys)
        DestroyWindow(decoy);
}

// A window of another thread is found by that thread's id only; the visible-window finder wants
// both the process and the thread.
TEST(GameWindowFinder, WindowsOfAnotherThread)
{
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HWND hidden = nullptr, visible = nullptr;
    DWORD threadId = 0;
    std::thread other([&] {
        threadId = GetCurrentThreadId();
        visible = MakeWindow(L"hspwnd0", L"Ostrin on its own thread", true);
        hidden = MakeWindow(L"STATIC", L"made later, hidden", false);
        SetEvent(ready);
        MSG msg;
        while (MsgWaitForMultipleObjects(1, &done, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
        }
        DestroyWindow(hidden);
        DestroyWindow(visible);
    });
    ASSERT_EQ(WaitForSingleObject(ready, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(FindGameWindowOfThread(threadId), visible);
    EXPECT_EQ(FindGameWindowOfThread(GetCurrentThreadId()), nullptr);
    EXPECT_EQ(FindVisibleWindowOf(GetCurrentProcessId(), threadId), visible);
    EXPECT_EQ(FindVisibleWindowOf(GetCurrentProcessId(), GetCurrentThreadId()), nullptr);
    EXPECT_EQ(FindVisibleWindowOf(GetCurrentProcessId() + 4, threadId), nullptr);
    SetEvent(done);
    other.join();
    CloseHandle(ready);
    CloseHandle(done);
}

// A hub of the launcher's kind made here: slot 36 wins while it holds a window, else slot 0.
// On a desktop of its own, so the hub lookup cannot find another test program's hub.
TEST(GameWindowFromHub, ScalerWindowFirstThenGameWindow)
{
    qvt_test::RunOnPrivateDesktop([] {
        RegisterClassOnce(L"OstrinVadavuvuUI", 40);
        HWND hub = CreateWindowExW(0, L"OstrinVadavuvuUI", L"Ostrin Dazurivo", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                   nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(hub, nullptr);
        HWND game = MakeWindow(L"hspwnd0", L"Ostrin", false);
        HWND scaler = MakeWindow(L"STATIC", L"scaler", false);
        auto slot = [](HWND window) { return static_cast<LONG>(reinterpret_cast<LONG_PTR>(window)); };

        EXPECT_EQ(GetGameWindow(hub), nullptr);
        SetWindowLongW(hub, 0, slot(game));
        EXPECT_EQ(GetGameWindow(hub), game);
        SetWindowLongW(hub, 36, slot(scaler));
        EXPECT_EQ(GetGameWindow(hub), scaler);
        DestroyWindow(scaler);
        EXPECT_EQ(GetGameWindow(hub), game) << "a closed scaler window falls back to slot 0";
        EXPECT_EQ(GetGameWindow(nullptr), nullptr);

        // Without an argument the program's own hub lookup is used.
        HWND found = GameWindowHub();
        ASSERT_NE(found, nullptr);
        wchar_t className[64] = {};
        GetClassNameW(found, className, 64);
        EXPECT_STREQ(className, L"OstrinVadavuvuUI");
        EXPECT_EQ(GetGameWindow(), GetGameWindow(found));
        DestroyWindow(game);
        DestroyWindow(hub);
    });
}

// A keyboard whose NumLock toggles on each key-down, recording what was sent.
struct FakeKeyboard {
    static inline bool numLockOn = false;
    static inline std::vector<std::pair<BYTE, DWORD>> sent;
    static SHORT KeyState(int key) { return key == VK_NUMLOCK && numLockOn ? 1 : 0; }
    static void Send(BYTE key, DWORD flags)
    {
        sent.emplace_back(key, flags);
        if (key == VK_NUMLOCK && !(flags & KEYEVENTF_KEYUP))
            numLockOn = !numLockOn;
    }
};

TEST(NumLock, OffAtStartAndRestoredAtTheEnd)
{
    const struct {
        bool onAtStart;
        bool userTurnsOnMeanwhile;
        size_t keysAtStart;
        size_t keysAtEnd;
        bool onAtEnd;
    } cases[] = {
        {true, false, 2, 2, true},   // switched off, then back on
        {true, true, 2, 0, true},    // the user switched it on again: nothing to do
        {false, false, 0, 0, false}, // off at start: nothing sent, nothing later
        {false, true, 0, 2, false},  // off at start, user switched it on: off again
    };
    KeyboardPort previous = SetKeyboardPort({FakeKeyboard::KeyState, FakeKeyboard::Send});
    for (const auto& c : cases) {
        FakeKeyboard::numLockOn = c.onAtStart;
        FakeKeyboard::sent.clear();
        NumLockOffAtStart();
        EXPECT_EQ(NumLockAtStart, c.onAtStart ? 1 : 0);
        EXPECT_EQ(FakeKeyboard::sent.size(), c.keysAtStart);
        EXPECT_FALSE(FakeKeyboard::numLockOn);
        if (c.keysAtStart == 2) {
            EXPECT_EQ(FakeKeyboard::sent[0], (std::pair<BYTE, DWORD>{VK_NUMLOCK, 0}));
            EXPECT_EQ(FakeKeyboard::sent[1], (std::pair<BYTE, DWORD>{VK_NUMLOCK, KEYEVENTF_KEYUP}));
        }
        if (c.userTurnsOnMeanwhile)
            FakeKeyboard::numLockOn = true;
        FakeKeyboard::sent.clear();
        RestoreNumLock();
        EXPECT_EQ(FakeKeyboard::sent.size(), c.keysAtEnd);
        EXPECT_EQ(FakeKeyboard::numLockOn, c.onAtEnd);
    }
    SetKeyboardPort(previous);
}

} // namespace
