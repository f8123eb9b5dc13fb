#pragma once
// Length decoder for 32-bit x86 code: enough to copy whole instructions out of a function's
// prologue and to find the relative branches that must be re-aimed when they move.
// Pure byte logic; no memory is touched beyond the span given.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace kit {

enum class BranchKind : uint8_t {
    None,   // not a relative branch
    Rel8,   // jmp/jcc/loop/jecxz with an 8-bit displacement: cannot be moved far
    Rel32,  // call/jmp/jcc with a 32-bit displacement: re-aimed when moved
};

struct X86Instruction {
    uint8_t length = 0;
    BranchKind branch = BranchKind::None;
    uint8_t relOffset = 0;   // where the displacement starts inside the instruction
    bool endsFlow = false;   // ret, jmp: the bytes after it need not be code of this function
};

// Decodes the instruction at the start of `code`. Empty when the bytes are cut short, the opcode
// is unknown, or it is one a function prologue never holds (privileged, I/O, far transfers,
// interrupts, VEX/3DNow encodings, 16-bit relative branches).
std::optional<X86Instruction> DecodeX86(std::span<const uint8_t> code);

} // namespace kit
