#include "platform/detours/x86_decoder.h"

#include <array>

namespace kit {
namespace {

// One byte per opcode: the low nibble says which immediate follows, the flags the rest.
enum : uint8_t {
    kNone = 0, kIb = 1, kIw = 2, kIz = 3, kEnter = 4, kMoffs = 5, kRel8 = 6, kRel32 = 7,
    kImmMask = 0x0F,
    kModRM = 0x10,
    kEnd = 0x20,     // ret/jmp: control does not fall through
    kGroup3 = 0x40,  // F6/F7: the immediate is there only for /0 and /1 (test)
    kBad = 0x80,     // unknown, privileged, I/O, far or otherwise refused
};

constexpr uint8_t N = kNone, M = kModRM, X = kBad, P = kNone /* prefix, handled before */;
constexpr uint8_t MB = kModRM | kIb, MZ = kModRM | kIz, B = kIb, Z = kIz, R8 = kRel8, R32 = kRel32;

constexpr std::array<uint8_t, 256> kOneByte = {
    //  0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F
        M,  M,  M,  M,  B,  Z,  N,  N,  M,  M,  M,  M,  B,  Z,  N,  X,  // 0x  (0F: escape)
        M,  M,  M,  M,  B,  Z,  N,  N,  M,  M,  M,  M,  B,  Z,  N,  N,  // 1x
        M,  M,  M,  M,  B,  Z,  P,  N,  M,  M,  M,  M,  B,  Z,  P,  N,  // 2x
        M,  M,  M,  M,  B,  Z,  P,  N,  M,  M,  M,  M,  B,  Z,  P,  N,  // 3x
        N,  N,  N,  N,  N,  N,  N,  N,  N,  N,  N,  N,  N,  N,  N,  N,  // 4x
        N,  N,  N,  N,  N,  N,  N,  N,  N,  N,  N,  N,  N,  N,  N,  N,  // 5x
        N,  N,  M,  M,  P,  P,  P,  P,  Z,  MZ, B,  MB, X,  X,  X,  X,  // 6x
        R8, R8, R8, R8, R8, R8, R8, R8, R8, R8, R8, R8, R8, R8, R8, R8, // 7x
        MB, MZ, MB, MB, M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  // 8x
        N,  N,  N,  N,  N,  N,  N,  N,  N,  N,  X,  N,  N,  N,  N,  N,  // 9x
        kMoffs, kMoffs, kMoffs, kMoffs, N, N, N, N, B, Z, N, N, N, N, N, N, // Ax
        B,  B,  B,  B,  B,  B,  B,  B,  Z,  Z,  Z,  Z,  Z,  Z,  Z,  Z,  // Bx
        MB, MB, kIw | kEnd, kEnd, M, M, MB, MZ, kEnter, N, X, X, X, X, X, X, // Cx
        M,  M,  M,  M,  B,  B,  X,  N,  M,  M,  M,  M,  M,  M,  M,  M,  // Dx
        R8, R8, R8, R8, X,  X,  X,  X,  R32, R32 | kEnd, X, R8 | kEnd, X, X, X, X, // Ex
        P,  X,  P,  P,  X,  N,  M | kGroup3, M | kGroup3, N, N, X, X, N, N, M, M, // Fx
};

constexpr std::array<uint8_t, 256> kTwoByte = {
    //  0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F
        X,  X,  M,  M,  X,  X,  X,  X,  X,  X,  X,  X,  X,  M,  X,  X,  // 0F 0x
        M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  // 1x
        X,  X,  X,  X,  X,  X,  X,  X,  M,  M,  M,  M,  M,  M,  M,  M,  // 2x
        X,  N,  X,  X,  X,  X,  X,  X,  M,  X,  MB, X,  X,  X,  X,  X,  // 3x (38, 3A: three-byte)
        M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  // 4x
        M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  // 5x
        M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  // 6x
        MB, MB, MB, MB, M,  M,  M,  N,  X,  X,  X,  X,  M,  M,  M,  M,  // 7x
        R32, R32, R32, R32, R32, R32, R32, R32, R32, R32, R32, R32, R32, R32, R32, R32, // 8x
        M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  // 9x
        N,  N,  N,  M,  MB, M,  X,  X,  N,  N,  X,  M,  MB, M,  M,  M,  // Ax
        M,  M,  M,  M,  M,  M,  M,  M,  M,  X,  MB, M,  M,  M,  M,  M,  // Bx
        M,  M,  MB, M,  MB, MB, MB, M,  N,  N,  N,  N,  N,  N,  N,  N,  // Cx
        M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  // Dx
        M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  // Ex
        M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  M,  X,  // Fx
};

constexpr size_t kMaxLength = 15;

bool IsPrefix(uint8_t b)
{
    switch (b) {
    case 0x26: case 0x2E: case 0x36: case 0x3E: case 0x64: case 0x65:  // segment
    case 0x66: case 0x67: case 0xF0: case 0xF2: case 0xF3:
        return true;
    default:
        return false;
    }
}

// Bytes taken by the ModRM byte and what it implies (SIB, displacement), or 0 when cut short.
size_t ModRMLength(std::span<const uint8_t> code, size_t at, bool address16)
{
    if (at >= code.size())
        return 0;
    uint8_t modrm = code[at];
    uint8_t mod = modrm >> 6, rm = modrm & 7;
    size_t length = 1;
    if (mod == 3)
        return length;
    if (address16) {
        if (mod == 1)
            length += 1;
        else if (mod == 2 || rm == 6)
            length += 2;
    } else {
        if (rm == 4) {
            if (at + 1 >= code.size())
                return 0;
            length += 1;
            if (mod == 0 && (code[at + 1] & 7) == 5)
                length += 4;
        }
        if (mod == 1)
            length += 1;
        else if (mod == 2 || (mod == 0 && rm == 5))
            length += 4;
    }
    return length;
}

} // namespace

std::optional<X86Instruction> DecodeX86(std::span<const uint8_t> code)
{
    size_t pos = 0;
    bool operand16 = false, address16 = false;
    while (pos < code.size() && pos < kMaxLength && IsPrefix(code[pos])) {
        operand16 |= code[pos] == 0x66;
        address16 |= code[pos] == 0x67;
        ++pos;
    }
    if (pos >= code.size() || pos >= kMaxLength)
        return std::nullopt;

    uint8_t opcode = code[pos++];
    uint8_t info;
    bool twoByte = opcode == 0x0F;
    if (twoByte) {
        if (pos >= code.size())
            return std::nullopt;
        opcode = code[pos++];
        info = kTwoByte[opcode];
        if (opcode == 0x38 || opcode == 0x3A) {  // three-byte tables: every entry has ModRM
            if (pos >= code.size())
                return std::nullopt;
            ++pos;
        }
    } else {
        info = kOneByte[opcode];
        // C4/C5 (LES/LDS) and 62 (BOUND) with a register ModRM are VEX and EVEX prefixes in 32-bit
        // mode, and 8F (POP) with a ModRM reg other than 0 is an XOP prefix: decoded as the old
        // opcodes their length would come out wrong.
        if ((opcode == 0xC4 || opcode == 0xC5 || opcode == 0x62) && pos < code.size() && (code[pos] >> 6) == 3)
            return std::nullopt;
        if (opcode == 0x8F && pos < code.size() && ((code[pos] >> 3) & 7) != 0)
            return std::nullopt;
    }
    if (info & kBad)
        return std::nullopt;

    X86Instruction result;
    result.endsFlow = (info & kEnd) != 0;
    uint8_t reg = 0;
    if (info & kModRM) {
        if (pos >= code.size())
            return std::nullopt;
        reg = (code[pos] >> 3) & 7;
        size_t modrmLength = ModRMLength(code, pos, address16);
        if (modrmLength == 0)
            return std::nullopt;
        pos += modrmLength;
    }

    size_t immediate = 0;
    switch (info & kImmMask) {
    case kIb: immediate = 1; break;
    case kIw: immediate = 2; break;
    case kIz: immediate = operand16 ? 2 : 4; break;
    case kEnter: immediate = 3; break;
    case kMoffs: immediate = address16 ? 2 : 4; break;
    case kRel8:
        result.branch = BranchKind::Rel8;
        result.relOffset = static_cast<uint8_t>(pos);
        immediate = 1;
        break;
    case kRel32:
        if (operand16)  // a 16-bit displacement also cuts EIP to 16 bits: never seen, never moved
            return std::nullopt;
        result.branch = BranchKind::Rel32;
        result.relOffset = static_cast<uint8_t>(pos);
        immediate = 4;
        break;
    }
    if (!twoByte) {
        if ((info & kGroup3) && reg < 2)
            immediate = opcode == 0xF6 ? 1 : (operand16 ? 2 : 4);
        if (opcode == 0xFE && reg >= 2)
            return std::nullopt;
        if (opcode == 0xFF) {
            if (reg == 3 || reg == 5 || reg == 7)  // far call, far jmp, undefined
                return std::nullopt;
            result.endsFlow = reg == 4;
        }
    }
    pos += immediate;
    if (pos > code.size() || pos > kMaxLength)
        return std::nullopt;
    result.length = static_cast<uint8_t>(pos);
    return result;
}

} // namespace kit
