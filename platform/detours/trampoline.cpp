#include "platform/detours/trampoline.h"

#include <cstring>

#include "platform/detours/x86_decoder.h"

namespace kit {
namespace {

int32_t ReadRel32(const uint8_t* at)
{
    int32_t value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

void WriteRel32(uint8_t* at, int32_t value) { std::memcpy(at, &value, sizeof(value)); }

} // namespace

StealPlan PlanSteal(std::span<const uint8_t> code)
{
    size_t covered = 0;
    while (covered < kJumpSize) {
        auto instruction = DecodeX86(code.subspan(covered));
        if (!instruction || instruction->branch == BranchKind::Rel8)
            return {ERROR_INVALID_BLOCK, 0};
        covered += instruction->length;
        if (instruction->endsFlow && covered < kJumpSize)
            return {ERROR_INVALID_BLOCK, 0};
    }
    // A branch into the moved bytes (a loop back to the start, say) would land in our jump.
    for (size_t at = 0; at < covered;) {
        auto instruction = DecodeX86(code.subspan(at));
        if (instruction->branch == BranchKind::Rel32) {
            int64_t destination = static_cast<int64_t>(at + instruction->length) +
                                  ReadRel32(code.data() + at + instruction->relOffset);
            if (destination >= 0 && destination < static_cast<int64_t>(covered))
                return {ERROR_INVALID_BLOCK, 0};
        }
        at += instruction->length;
    }
    return {NO_ERROR, covered};
}

size_t BuildTrampoline(std::span<const uint8_t> stolen, uint32_t codeAddress, uint32_t trampolineAddress,
                       std::span<uint8_t> out)
{
    std::memcpy(out.data(), stolen.data(), stolen.size());
    // Same destination from the new place: the displacement grows by how far the code moved
    // (wrap-around arithmetic, every 32-bit address is in reach).
    uint32_t shift = codeAddress - trampolineAddress;
    for (size_t at = 0; at < stolen.size();) {
        auto instruction = DecodeX86(stolen.subspan(at));
        if (instruction->branch == BranchKind::Rel32) {
            uint8_t* field = out.data() + at + instruction->relOffset;
            WriteRel32(field, static_cast<int32_t>(static_cast<uint32_t>(ReadRel32(field)) + shift));
        }
        at += instruction->length;
    }
    uint32_t jumpAt = trampolineAddress + static_cast<uint32_t>(stolen.size());
    WriteJump(out.subspan(stolen.size(), kJumpSize), jumpAt, codeAddress + static_cast<uint32_t>(stolen.size()));
    return stolen.size() + kJumpSize;
}

void WriteJump(std::span<uint8_t> out, uint32_t from, uint32_t to)
{
    out[0] = 0xE9;
    WriteRel32(out.data() + 1, static_cast<int32_t>(to - (from + static_cast<uint32_t>(kJumpSize))));
    for (size_t i = kJumpSize; i < out.size(); ++i)
        out[i] = 0x90;
}

} // namespace kit
