// Cost of a call through a detour that passes straight through, against the same call before
// the function was detoured, measured in one run: HeapAlloc (with HeapFree, as the game pairs
// them) and a small function of our own (the bare cost of the jump and the trampoline).
#include <windows.h>

#include <cstdio>

#include "platform/detours.h"

namespace {

constexpr int kCalls = 200000;
constexpr int kRounds = 5;

decltype(&HeapAlloc) True_HeapAlloc = HeapAlloc;
LPVOID WINAPI Hook_HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes)
{
    return True_HeapAlloc(heap, flags, bytes);
}

__attribute__((noinline)) int AddNumbers(int a, int b)
{
    asm volatile("");
    return a + b;
}
using AddFunction = int (*)(int, int);
AddFunction True_AddNumbers = AddNumbers;
int Hook_AddNumbers(int a, int b)
{
    return True_AddNumbers(a, b);
}

double Now()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1e9 / static_cast<double>(frequency.QuadPart);
}

// Best of a few rounds, in nanoseconds per call.
template <class Body>
double Measure(Body body)
{
    double best = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        double start = Now();
        for (int i = 0; i < kCalls; ++i)
            body(i);
        double perCall = (Now() - start) / kCalls;
        if (perCall < best)
            best = perCall;
    }
    return best;
}

double HeapPairs(decltype(&HeapAlloc) allocate)
{
    HANDLE heap = GetProcessHeap();
    return Measure([&](int i) { HeapFree(heap, 0, allocate(heap, 0, 16 + (i & 63))); });
}

volatile int g_sink;
double AddCalls(AddFunction function)
{
    AddFunction volatile callee = function;
    return Measure([&](int i) { g_sink = callee(i, 1); });
}

} // namespace

int main()
{
    // Through the import, as the game calls it.
    decltype(&HeapAlloc) heapAlloc = HeapAlloc;
    double heapBefore = HeapPairs(heapAlloc);
    double addBefore = AddCalls(AddNumbers);

    DetourTransactionBegin();
    DetourUpdateThread(GetCurrentThread());
    DetourAttach(reinterpret_cast<void**>(&True_HeapAlloc), reinterpret_cast<void*>(Hook_HeapAlloc));
    DetourAttach(reinterpret_cast<void**>(&True_AddNumbers), reinterpret_cast<void*>(Hook_AddNumbers));
    LONG status = DetourTransactionCommit();
    if (status != NO_ERROR) {
        std::printf("attach failed: %s\n", DetourStatusName(status));
        return 1;
    }

    double heapHooked = HeapPairs(heapAlloc);
    double heapTrue = HeapPairs(True_HeapAlloc);
    double addHooked = AddCalls(AddNumbers);
    double addTrue = AddCalls(True_AddNumbers);

    std::printf("best of %d rounds of %d calls, ns per call\n", kRounds, kCalls);
    std::printf("%-28s %10s %10s %10s %8s\n", "", "unhooked", "detoured", "true ptr", "ratio");
    std::printf("%-28s %10.1f %10.1f %10.1f %8.3f\n", "HeapAlloc + HeapFree", heapBefore, heapHooked, heapTrue,
                heapHooked / heapBefore);
    std::printf("%-28s %10.1f %10.1f %10.1f %8.3f\n", "small function of our own", addBefore, addHooked, addTrue,
                addHooked / addBefore);
    std::printf("added by the detour: %.1f ns per HeapAlloc, %.1f ns per call of a small function\n",
                heapHooked - heapBefore, addHooked - addBefore);
    return 0;
}
