// Attach transactions on small functions written byte by byte into executable memory.
#include "platform/detours.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

using IntFunction = int (*)();

// One page of hand-written functions, made read-execute like real code once written.
class CodePage {
public:
    CodePage()
    {
        base_ = static_cast<uint8_t*>(VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        std::memset(base_, 0xCC, 4096);
    }
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;
    // Never freed: a detoured function may still be reached from a trampoline.

    uint8_t* At(size_t offset) { return base_ + offset; }
    void Put(size_t offset, std::vector<uint8_t> bytes) { std::memcpy(base_ + offset, bytes.data(), bytes.size()); }
    // E8/E9/0F 8x with its rel32 aimed at `to`.
    void PutBranch(size_t offset, std::vector<uint8_t> opcode, size_t to)
    {
        Put(offset, opcode);
        size_t end = offset + opcode.size() + 4;
        int32_t rel = static_cast<int32_t>(to) - static_cast<int32_t>(end);
        std::memcpy(base_ + offset + opcode.size(), &rel, 4);
    }
    void Seal()
    {
        DWORD old;
        VirtualProtect(base_, 4096, PAGE_EXECUTE_READ, &old);
        FlushInstructionCache(GetCurrentProcess(), base_, 4096);
    }
    IntFunction Function(size_t offset) { return reinterpret_cast<IntFunction>(base_ + offset); }

private:
    uint8_t* base_;
};

// mov eax, value; ret
std::vector<uint8_t> ReturnValue(uint8_t value) { return {0xB8, value, 0x00, 0x00, 0x00, 0xC3}; }

// The three kinds of rel32 branch at the very start, each with its destination elsewhere.
struct BranchFunctions {
    CodePage page;
    IntFunction callFirst, jumpFirst, conditionalFirst, plain, shortJump;

    BranchFunctions()
    {
        page.Put(0x200, ReturnValue(42));
        page.Put(0x220, ReturnValue(7));
        page.Put(0x240, ReturnValue(9));
        // call 0x200; add eax,1; ret  -> 43
        page.PutBranch(0x000, {0xE8}, 0x200);
        page.Put(0x005, {0x83, 0xC0, 0x01, 0xC3});
        // jmp 0x220  -> 7
        page.PutBranch(0x040, {0xE9}, 0x220);
        // xor eax,eax; je 0x240; mov eax,1; ret  -> 9
        page.Put(0x080, {0x31, 0xC0});
        page.PutBranch(0x082, {0x0F, 0x84}, 0x240);
        page.Put(0x088, ReturnValue(1));
        // push ebp; mov ebp,esp; mov eax,5; pop ebp; ret  -> 5
        page.Put(0x0C0, {0x55, 0x8B, 0xEC, 0xB8, 0x05, 0x00, 0x00, 0x00, 0x5D, 0xC3});
        // push ebp; jmp +0; ...  -> refused
        page.Put(0x100, {0x55, 0xEB, 0x00, 0x5D, 0xB8, 0x03, 0x00, 0x00, 0x00, 0xC3});
        page.Seal();
        callFirst = page.Function(0x000);
        jumpFirst = page.Function(0x040);
        conditionalFirst = page.Function(0x080);
        plain = page.Function(0x0C0);
        shortJump = page.Function(0x100);
    }
};

IntFunction g_trueCall, g_trueJump, g_trueConditional, g_truePlain;
int HookCall() { return 1000 + g_trueCall(); }
int HookJump() { return 2000 + g_trueJump(); }
int HookConditional() { return 3000 + g_trueConditional(); }
int HookPlain() { return 4000 + g_truePlain(); }

void* Pointer(IntFunction f) { return reinterpret_cast<void*>(f); }
void** Slot(IntFunction& f) { return reinterpret_cast<void**>(&f); }

TEST(DetourTransaction, MovesRel32BranchesIntoTrampolinesAndRedirectsEveryTarget)
{
    BranchFunctions code;
    ASSERT_EQ(code.callFirst(), 43);
    ASSERT_EQ(code.jumpFirst(), 7);
    ASSERT_EQ(code.conditionalFirst(), 9);
    ASSERT_EQ(code.plain(), 5);

    g_trueCall = code.callFirst;
    g_trueJump = code.jumpFirst;
    g_trueConditional = code.conditionalFirst;
    g_truePlain = code.plain;
    ASSERT_EQ(DetourTransactionBegin(), NO_ERROR);
    ASSERT_EQ(DetourUpdateThread(GetCurrentThread()), NO_ERROR);
    ASSERT_EQ(DetourAttach(Slot(g_trueCall), Pointer(HookCall)), NO_ERROR);
    ASSERT_EQ(DetourAttach(Slot(g_trueJump), Pointer(HookJump)), NO_ERROR);
    ASSERT_EQ(DetourAttach(Slot(g_trueConditional), Pointer(HookConditional)), NO_ERROR);
    ASSERT_EQ(DetourAttach(Slot(g_truePlain), Pointer(HookPlain)), NO_ERROR);
    ASSERT_EQ(DetourTransactionCommit(), NO_ERROR);
    EXPECT_EQ(DetourTransactionFailedIndex(), -1);

    // The true pointers now lead to trampolines that run the moved branches from elsewhere.
    EXPECT_NE(g_trueCall, code.callFirst);
    EXPECT_EQ(g_trueCall(), 43);
    EXPECT_EQ(g_trueJump(), 7);
    EXPECT_EQ(g_trueConditional(), 9);
    EXPECT_EQ(g_truePlain(), 5);
    // Every caller of the targets reaches the detours.
    EXPECT_EQ(code.callFirst(), 1043);
    EXPECT_EQ(code.jumpFirst(), 2007);
    EXPECT_EQ(code.conditionalFirst(), 3009);
    EXPECT_EQ(code.plain(), 4005);
    // The target starts with the jump; the rest of the moved instructions is padding.
    EXPECT_EQ(code.page.At(0x80)[0], 0xE9);
    EXPECT_EQ(code.page.At(0x80)[5], 0x90);
    EXPECT_EQ(code.page.At(0x80)[7], 0x90);
    EXPECT_EQ(code.page.At(0x88)[0], 0xB8);  // first byte not moved stays
    // The code page keeps its protection.
    MEMORY_BASIC_INFORMATION info;
    ASSERT_TRUE(VirtualQuery(code.page.At(0), &info, sizeof(info)));
    EXPECT_EQ(info.Protect, static_cast<DWORD>(PAGE_EXECUTE_READ));
}

int HookAny() { return -1; }

// What a failed transaction must leave: every target's bytes and every true pointer unchanged.
struct Snapshot {
    std::vector<uint8_t> bytes;
    explicit Snapshot(CodePage& page) : bytes(page.At(0), page.At(0x200)) {}
    bool Same(CodePage& page) const { return std::memcmp(bytes.data(), page.At(0), bytes.size()) == 0; }
};

TEST(DetourTransaction, OneBadEntryLeavesEveryTargetUnpatched)
{
    enum Kind { NullTarget, ShortJump, SameTargetTwice, NullDetour };
    struct BadEntry {
        const char* what;
        Kind kind;
        LONG status;
    };
    for (const BadEntry& bad : {BadEntry{"null true pointer", NullTarget, ERROR_INVALID_HANDLE},
                                BadEntry{"short jump in the first bytes", ShortJump, ERROR_INVALID_BLOCK},
                                BadEntry{"same target twice", SameTargetTwice, ERROR_INVALID_PARAMETER},
                                BadEntry{"null detour", NullDetour, ERROR_INVALID_HANDLE}}) {
        SCOPED_TRACE(bad.what);
        BranchFunctions code;
        Snapshot before(code.page);
        IntFunction first = code.plain, second = code.callFirst, third = code.jumpFirst;
        IntFunction badTarget = bad.kind == ShortJump         ? code.shortJump
                                : bad.kind == SameTargetTwice ? code.plain
                                : bad.kind == NullDetour      ? code.conditionalFirst
                                                              : nullptr;
        void* badDetour = bad.kind == NullDetour ? nullptr : Pointer(HookAny);

        ASSERT_EQ(DetourTransactionBegin(), NO_ERROR);
        EXPECT_EQ(DetourAttach(Slot(first), Pointer(HookAny)), NO_ERROR);
        EXPECT_EQ(DetourAttach(Slot(second), Pointer(HookAny)), NO_ERROR);
        EXPECT_EQ(DetourAttach(Slot(badTarget), badDetour), bad.status);
        // Later attaches report the pending failure and are not queued.
        EXPECT_EQ(DetourAttach(Slot(third), Pointer(HookAny)), bad.status);
        EXPECT_EQ(DetourTransactionCommit(), bad.status);
        EXPECT_EQ(DetourTransactionFailedIndex(), 2);

        EXPECT_TRUE(before.Same(code.page));
        EXPECT_EQ(first, code.plain);
        EXPECT_EQ(second, code.callFirst);
        EXPECT_EQ(third, code.jumpFirst);
        EXPECT_EQ(code.plain(), 5);
        EXPECT_EQ(code.callFirst(), 43);
    }
}

TEST(DetourTransaction, TargetThatCannotBeMadeWritableFailsTheCommitBeforeAnyPatch)
{
    // A read-only view of a section: readable code, but no protection change can make it writable.
    HANDLE section = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, nullptr);
    ASSERT_NE(section, nullptr);
    auto* writable = static_cast<uint8_t*>(MapViewOfFile(section, FILE_MAP_WRITE, 0, 0, 4096));
    auto* readOnly = static_cast<uint8_t*>(MapViewOfFile(section, FILE_MAP_READ, 0, 0, 4096));
    ASSERT_TRUE(writable && readOnly);
    const uint8_t prologue[] = {0x55, 0x8B, 0xEC, 0xB8, 0x05, 0x00, 0x00, 0x00, 0x5D, 0xC3};
    std::memcpy(writable, prologue, sizeof(prologue));

    BranchFunctions code;
    Snapshot before(code.page);
    IntFunction good = code.plain;
    void* locked = readOnly;
    ASSERT_EQ(DetourTransactionBegin(), NO_ERROR);
    EXPECT_EQ(DetourAttach(Slot(good), Pointer(HookAny)), NO_ERROR);
    EXPECT_EQ(DetourAttach(&locked, Pointer(HookAny)), NO_ERROR);
    EXPECT_EQ(DetourTransactionCommit(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(DetourTransactionFailedIndex(), 1);
    EXPECT_TRUE(before.Same(code.page));
    EXPECT_EQ(good, code.plain);
    EXPECT_EQ(locked, readOnly);
    EXPECT_EQ(std::memcmp(readOnly, prologue, sizeof(prologue)), 0);
    UnmapViewOfFile(readOnly);
    UnmapViewOfFile(writable);
    CloseHandle(section);
}

TEST(DetourTransaction, CallsOutsideAnOpenTransactionAreRefused)
{
    BranchFunctions code;
    IntFunction target = code.plain;
    EXPECT_EQ(DetourAttach(Slot(target), Pointer(HookAny)), ERROR_INVALID_OPERATION);
    EXPECT_EQ(DetourUpdateThread(GetCurrentThread()), ERROR_INVALID_OPERATION);
    EXPECT_EQ(DetourTransactionCommit(), ERROR_INVALID_OPERATION);

    ASSERT_EQ(DetourTransactionBegin(), NO_ERROR);
    EXPECT_EQ(DetourTransactionBegin(), ERROR_INVALID_OPERATION);
    LONG fromOtherThread = NO_ERROR;
    std::thread([&] { fromOtherThread = DetourAttach(Slot(target), Pointer(HookAny)); }).join();
    EXPECT_EQ(fromOtherThread, ERROR_INVALID_OPERATION);
    // An empty transaction commits and patches nothing.
    EXPECT_EQ(DetourTransactionCommit(), NO_ERROR);
    EXPECT_EQ(code.plain(), 5);
    EXPECT_EQ(target, code.plain);
}

TEST(DetourTransaction, StatusesHaveReadableNames)
{
    EXPECT_STREQ(DetourStatusName(NO_ERROR), "NO_ERROR");
    EXPECT_STREQ(DetourStatusName(ERROR_INVALID_BLOCK), "ERROR_INVALID_BLOCK");
    EXPECT_STREQ(DetourStatusName(ERROR_INVALID_HANDLE), "ERROR_INVALID_HANDLE");
    EXPECT_STREQ(DetourStatusName(12345), "unknown status");
}

} // namespace
