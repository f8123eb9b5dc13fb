#pragma once
// Which bytes of a function move out of the way of the 5-byte jump, and the trampoline that runs
// them elsewhere before jumping back. Pure byte logic: addresses are plain numbers here.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace kit {

constexpr size_t kJumpSize = 5;          // E9 rel32
constexpr size_t kMaxStolen = kJumpSize - 1 + 15;  // the last instruction may start at byte 4
constexpr size_t kTrampolineSize = 32;   // stolen bytes plus the jump back, rounded up

struct StealPlan {
    LONG status = NO_ERROR;  // NO_ERROR or ERROR_INVALID_BLOCK
    size_t length = 0;       // whole instructions covering at least kJumpSize bytes
};

// Decodes the function's first instructions. Refuses code it cannot decode, a short branch
// (rel8 cannot reach from the trampoline), a relative branch back into the moved bytes, and a
// function that returns or jumps away before kJumpSize bytes.
StealPlan PlanSteal(std::span<const uint8_t> code);

// Copies the stolen instructions for running at trampolineAddress (rel32 branches re-aimed at
// their old destinations), then a jump back to codeAddress + stolen.size(). `out` holds at least
// kTrampolineSize bytes. Returns the number of bytes written.
size_t BuildTrampoline(std::span<const uint8_t> stolen, uint32_t codeAddress, uint32_t trampolineAddress,
                       std::span<uint8_t> out);

// E9 rel32 from `from` to `to`, then NOPs up to out.size() (the rest of a stolen instruction).
void WriteJump(std::span<uint8_t> out, uint32_t from, uint32_t to);

} // namespace kit
