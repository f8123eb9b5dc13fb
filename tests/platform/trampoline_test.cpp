/*
 * Checks the byte-level steps behind a detour on plain buffers, without patching or running any
 * code. PlanSteal decides how many leading bytes can be moved, BuildTrampoline copies such bytes
 * and appends a jump back, and WriteJump produces the jump that replaces them. Addresses are
 * passed as numbers, so the tests recompute each branch destination as the end of the instruction
 * plus its rel32.
 */
#include "platform/detours/trampoline.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using kit::BuildTrampoline;
using kit::PlanSteal;
using kit::WriteJump;

namespace {

struct StealCase {
    const char* what;
    std::vector<uint8_t> bytes;
    size_t stolen;  // 0: refused
};

TEST(Trampoline, PlanStealTakesWholeInstructionsOrRefuses)
{
    // The five-byte jump needs room, so whole instructions are taken until at least 5 bytes are
    // covered: 4 + 3 gives 7 in the first case, 4 + 8 gives 12 for the lock add. Branches back
    // into the moved bytes are refused. In "jmp into the moved bytes" the jump ends at 7 and its
    // rel32 is -6, so it lands at 1; with rel32 0 it lands at 7, just outside, and is accepted.
    const std::vector<StealCase> cases = {
        {"Wine user32/winmm start", {0x8D, 0x4C, 0x24, 0x04, 0x83, 0xE4, 0xF0, 0xFF, 0x71, 0xFC}, 7},
        {"hot-patch start (kernel32 stub)", {0x8B, 0xFF, 0x55, 0x8B, 0xEC, 0x5D, 0xFF, 0x25, 1, 2, 3, 4}, 5},
        {"MinGW -O2 lock add", {0x8B, 0x54, 0x24, 0x0C, 0xF0, 0x83, 0x05, 0, 0x10, 0x40, 0, 1, 0xC3}, 12},
        {"starts with jmp rel32 (already detoured)", {0xE9, 0x10, 0x00, 0x00, 0x00}, 5},
        {"call rel32 inside", {0x55, 0x8B, 0xEC, 0xE8, 0x10, 0x00, 0x00, 0x00, 0xC3}, 8},
        {"jmp [iat] import thunk", {0xFF, 0x25, 0x00, 0x10, 0x40, 0x00}, 6},
        {"short jmp in the first 5 bytes", {0x55, 0x8B, 0xEC, 0xEB, 0x02, 0x90, 0x90}, 0},
        {"short je in the first 5 bytes", {0x55, 0x74, 0x03, 0x90, 0x90, 0x90}, 0},
        {"loop in the first 5 bytes", {0x90, 0xE2, 0xFE, 0x90, 0x90}, 0},
        {"ret before 5 bytes", {0xC3, 0x90, 0x90, 0x90, 0x90}, 0},
        {"xor eax,eax; ret", {0x33, 0xC0, 0xC3, 0xCC, 0xCC}, 0},
        {"jmp eax before 5 bytes", {0xFF, 0xE0, 0x90, 0x90, 0x90}, 0},
        {"unknown opcode", {0x55, 0x0F, 0x0B, 0x90, 0x90, 0x90}, 0},
        {"breakpoint", {0xCC, 0x55, 0x8B, 0xEC, 0x90}, 0},
        {"call back to the start", {0x55, 0xE8, 0xFA, 0xFF, 0xFF, 0xFF}, 0},
        {"jmp into the moved bytes", {0x6A, 0x00, 0xE9, 0xFA, 0xFF, 0xFF, 0xFF}, 0},
        {"jmp just past the moved bytes", {0x6A, 0x00, 0xE9, 0x00, 0x00, 0x00, 0x00}, 7},
        {"cut short", {0x55, 0x8B}, 0},
    };
    for (const StealCase& c : cases) {
        SCOPED_TRACE(c.what);
        kit::StealPlan plan = PlanSteal(c.bytes);
        if (c.stolen == 0) {
            EXPECT_EQ(plan.status, ERROR_INVALID_BLOCK);
        } else {
            EXPECT_EQ(plan.status, NO_ERROR);
            EXPECT_EQ(plan.length, c.stolen);
        }
    }
}

int32_t Rel32At(const uint8_t* bytes)
{
    int32_t value;
    // Copied because a rel32 inside code need not be aligned.
    std::memcpy(&value, bytes, sizeof(value));
    return value;
}

TEST(Trampoline, RelocatesRel32BranchesAndJumpsBack)
{
    // push ebp; call +0x10; je +0x20 at 0x1000, moved to 0x5000 (and to a lower address).
    const std::vector<uint8_t> stolen = {0x55, 0xE8, 0x10, 0x00, 0x00, 0x00, 0x0F, 0x84, 0x20, 0x00, 0x00, 0x00};
    const uint32_t code = 0x1000;
    // Displacements of both signs are covered. The call's destination is 0x1016, so from 0x5000
    // its rel32 becomes 0x1016 - 0x5006 = -0x3FF0, and from 0x0800 it is +0x810. The unsigned sums
    // below wrap, which makes negative values work.
    for (uint32_t trampoline : {0x5000u, 0x0800u, 0x7FFF0000u}) {
        SCOPED_TRACE(trampoline);
        uint8_t out[kit::kTrampolineSize] = {};
        size_t written = BuildTrampoline(stolen, code, trampoline, out);
        ASSERT_EQ(written, stolen.size() + 5);
        EXPECT_EQ(out[0], 0x55);
        // call: same destination 0x1000 + 6 + 0x10 from its new place.
        EXPECT_EQ(out[1], 0xE8);
        EXPECT_EQ(trampoline + 6 + static_cast<uint32_t>(Rel32At(out + 2)), code + 6 + 0x10);
        // je: same destination 0x1000 + 12 + 0x20.
        EXPECT_EQ(out[6], 0x0F);
        EXPECT_EQ(out[7], 0x84);
        EXPECT_EQ(trampoline + 12 + static_cast<uint32_t>(Rel32At(out + 8)), code + 12 + 0x20);
        // jump back to the first byte not moved.
        EXPECT_EQ(out[12], 0xE9);
        EXPECT_EQ(trampoline + 17 + static_cast<uint32_t>(Rel32At(out + 13)), code + 12);
    }
}

TEST(Trampoline, JumpIsPaddedWithNops)
{
    // Seven bytes stand for a 4 + 3 steal: five for the jump, two left to fill.
    uint8_t out[7];
    WriteJump(out, 0x401000, 0x10001000);
    EXPECT_EQ(out[0], 0xE9);
    EXPECT_EQ(0x401000u + 5 + static_cast<uint32_t>(Rel32At(out + 1)), 0x10001000u);
    EXPECT_EQ(out[5], 0x90);
    EXPECT_EQ(out[6], 0x90);
}

} // namespace
