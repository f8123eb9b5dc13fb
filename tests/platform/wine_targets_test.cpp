// The functions the in-game library detours, as the running Wine has them.
#include "platform/detours.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/text_convert.h"
#include "platform/detours/trampoline.h"
#include "tests/support/test_support.h"

using namespace qvt_test;

namespace {

struct Target {
    const char* module;
    const char* name;
    size_t stolen;  // bytes the attach takes, as seen under Wine 8
};

const Target kTargets[] = {
    {"user32.dll", "TabbedTextOutA", 7},  // 8D 4C 24 04 83 E4 F0: no hot-patch start
    {"gdi32.dll", "BitBlt", 5},
    {"kernel32.dll", "HeapAlloc", 5},     // forwarded to ntdll RtlAllocateHeap
    {"ntdll.dll", "RtlAllocateHeap", 5},
    {"kernel32.dll", "CreateFileA", 5},   // kernel32 stubs: 8B FF 55 8B EC 5D FF 25 <iat>
    {"kernel32.dll", "CreateFileW", 5},
    {"kernel32.dll", "SetFilePointer", 5},
    {"kernel32.dll", "ReadFile", 5},
    {"kernel32.dll", "WriteFile", 5},
    {"kernel32.dll", "CloseHandle", 5},
    {"kernel32.dll", "GetLocalTime", 5},
    {"winmm.dll", "mciSendStringA", 7},
};

TEST(WineTargets, ProloguesDecode)
{
    for (const Target& target : kTargets) {
        SCOPED_TRACE(target.name);
        auto* code = reinterpret_cast<const uint8_t*>(GetProcAddress(LoadLibraryA(target.module), target.name));
        ASSERT_NE(code, nullptr);
        std::string bytes;
        for (size_t i = 0; i < 12; ++i) {
            char hex[4];
            std::snprintf(hex, sizeof(hex), " %02X", code[i]);
            bytes += hex;
        }
        std::printf("%-14s %-16s%s\n", target.module, target.name, bytes.c_str());
        kit::StealPlan plan = kit::PlanSteal({code, kit::kMaxStolen});
        EXPECT_EQ(plan.status, NO_ERROR) << bytes;
        EXPECT_EQ(plan.length, target.stolen) << bytes;
    }
}

TEST(WineTargets, AttachReachesTheDetourAndTheTruePointerTheFunction)
{
    // One process per target: a detour is never removed, and the test program's own heap and
    // files must not run through them.
    const std::wstring child = BuildDir() + L"\\tests\\kit\\kit_attach_child.exe";
    std::vector<std::string> names;
    for (const Target& target : kTargets)
        names.push_back(target.name);
    // The patch routine's own calls: their detours run during the commit, right after each jump
    // is written, and would recurse for ever if the true pointer were set only afterwards.
    names.push_back("VirtualProtect");
    names.push_back("FlushInstructionCache");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(RunProcess(child, Utf8ToWide(name), L""), 0)
            << "1 unknown, 2 attach failed, 3 detour not reached, 4 true pointer reached the detour, 5 results differ";
    }
}

} // namespace
