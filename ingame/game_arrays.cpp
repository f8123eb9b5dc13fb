/*
 * Finds the game's data buffers in its own memory and reads names and flags out of them. The z.hpi
 * open detour ties a stream handle to its file name, the read detour uses that name to record the
 * destination buffer as an array, and the close detour drops the handle. Once gdata and cdata are
 * marked found this way, InitArrays searches the recorded heap blocks for the inventory index and
 * the name table, then scans memory for the word that points at the table. The readers at the end
 * work from the resulting TheGameArrays and give an empty or default result while an array is
 * unknown.
 */
#include "ingame/game_arrays.h"

#include <windows.h>

#include <cstring>

#include "common/message_box.h"
#include "ingame/ostrin_state.h"

GameArrays TheGameArrays;
ZStreamNames TheZStreamNames;

// The order must follow SaveArrayId: the same index picks the name here, the bit in
// SaveArrayFilesIn and the entry in GameArrays::save.
const char* const kSaveArrayFiles[kSaveArrayCount] = {
    "\\adata.s1", "\\cdata.s1", "\\odcdata.s1", "\\gdata.s1", "\\kitem.s1",
    "\\qdata.s1", "\\sdata.s1", "\\inv.s1",     "\\pcc.s1",
};

// ---- ZStreamNames ----

void ZStreamNames::Remember(int32_t handle, const char* name)
{
    // A handle already in use keeps its slot, so a handle value opened again gets the new name and
    // Find cannot meet a stale duplicate first.
    Slot* target = nullptr;
    for (Slot& slot : slots_) {
        if (slot.used && slot.handle == handle) {
            target = &slot;
            break;
        }
    }
    if (target == nullptr) {
        for (Slot& slot : slots_) {
            if (!slot.used) {
                target = &slot;
                break;
            }
        }
    }
    // The cursor moves only when the table is full, so successive overflows replace slots 0, 1, 2
    // and so on, wrapping after 31.
    if (target == nullptr) {
        target = &slots_[next_];
        next_ = (next_ + 1) % kSlots;
    }
    target->handle = handle;
    target->used = true;
    // A deep save folder makes a long path; the file name that tells the arrays apart is at its
    // end, so a name longer than the slot keeps its end.
    const char* kept = name != nullptr ? name : "";
    size_t length = strnlen(kept, kLongestPathBytes);
    // A 300-byte name skips its first 41 bytes and keeps the last 259, which leaves the slot's
    // final byte for the terminator.
    if (length > kNameBytes - 1) {
        kept += length - (kNameBytes - 1);
        length = kNameBytes - 1;
    }
    std::memcpy(target->name, kept, length);
    target->name[length] = '\0';
}

// The result points into the slot itself, so a later Remember, Forget or Reset can change the text
// under a caller that keeps it.
const char* ZStreamNames::Find(int32_t handle) const
{
    for (const Slot& slot : slots_) {
        if (slot.used && slot.handle == handle)
            return slot.name;
    }
    return "";
}

void ZStreamNames::Forget(int32_t handle)
{
    for (Slot& slot : slots_) {
        if (slot.used && slot.handle == handle) {
            slot.used = false;
            slot.name[0] = '\0';
        }
    }
}

void ZStreamNames::Reset()
{
    for (Slot& slot : slots_) {
        slot.used = false;
        slot.name[0] = '\0';
    }
    next_ = 0;
}

// ---- z.hpi detour work ----

unsigned SaveArrayFilesIn(const char* name)
{
    // A name ending in "\gdata.s1" gives 1 << 3 = 8; a null name or one that matches nothing gives
    // 0, which the callers treat as nothing to do.
    unsigned bits = 0;
    if (name == nullptr)
        return 0;
    for (int i = 0; i < kSaveArrayCount; ++i) {
        if (std::strstr(name, kSaveArrayFiles[i]) != nullptr)
            bits |= 1u << i;
    }
    return bits;
}

void NoteZOpen(GameArrays& arrays, ZStreamNames& streams, int32_t handle, const char* name)
{
    unsigned bits = SaveArrayFilesIn(name);
    // One array still unknown is enough to remember the stream. When the named arrays are already
    // found the name is not stored, so reads on a new handle find no name and leave the arrays
    // alone.
    for (int i = 0; i < kSaveArrayCount; ++i) {
        if ((bits & (1u << i)) && arrays.save[i].state == kArrayNotFound) {
            streams.Remember(handle, name);
            return;
        }
    }
}

void NoteZRead(GameArrays& arrays, const ZStreamNames& streams, void* dest, int32_t handle, int32_t size)
{
    unsigned bits = SaveArrayFilesIn(streams.Find(handle));
    for (int i = 0; i < kSaveArrayCount; ++i) {
        if (!(bits & (1u << i)))
            continue;
        // The state is not tested here, since NoteZOpen does the gating; another read on the same
        // remembered stream sets the pointer and size again.
        GameArray& array = arrays.save[i];
        array.pointer = static_cast<const uint8_t*>(dest);
        // A negative size becomes 0; a plain cast would turn -1 into 4294967295 and defeat the
        // bounds of later reads.
        array.size = size > 0 ? static_cast<uint32_t>(size) : 0;
        array.state = kArrayFound;
    }
}

void NoteZClose(ZStreamNames& streams, int32_t handle)
{
    streams.Forget(handle);
}

int ZOpenDetour(ZFunction trueZOpen, bool noZip, int handlePointer, int name, int third, int compress)
{
    if (noZip)
        compress = 0;
    // The true call must come first, because the handle is read back from memory that it fills in.
    int result = trueZOpen(handlePointer, name, third, compress);
    // The plug-in has written the stream handle where the first argument points.
    int32_t handle = 0;
    if (ReadGameBytes(static_cast<uint32_t>(handlePointer), &handle, sizeof handle) == sizeof handle)
        NoteZOpen(TheGameArrays, TheZStreamNames, handle,
                  reinterpret_cast<const char*>(static_cast<uintptr_t>(static_cast<uint32_t>(name))));
    return result;
}

int ZReadDetour(ZFunction trueZRead, int dest, int handle, int size, int fourth)
{
    // Only the address and size are noted, so the buffer need not hold its data yet.
    NoteZRead(TheGameArrays, TheZStreamNames, reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<uint32_t>(dest))), handle, size);
    return trueZRead(dest, handle, size, fourth);
}

int ZCloseDetour(ZFunction trueZClose, int handle, int second, int third, int fourth)
{
    // The name is dropped while the handle still belongs to this stream, before the close can
    // release the value for reuse.
    NoteZClose(TheZStreamNames, handle);
    return trueZClose(handle, second, third, fourth);
}

// ---- heap-block searches ----

void LocateInvIndex(GameArrays& arrays, const HeapBlock* entries, size_t count)
{
    // Only pointer and size are set here; InitArrays tests the pointer and decides the state.
    int index = FindInvIndexEntry(entries, count);
    if (index < 0) {
        arrays.invindex.pointer = nullptr;
        arrays.invindex.size = 0;
        return;
    }
    const HeapBlock& block = entries[index];
    arrays.invindex.pointer = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(block.pointer)) + kInvIndexOffset;
    // The size excludes the 24-byte head: a 1024-byte block gives 1000, and a block no longer than
    // the head gives 0 instead of wrapping.
    arrays.invindex.size = block.size > kInvIndexOffset ? block.size - kInvIndexOffset : 0;
}

bool LocateNameBlock(GameArrays& arrays, const HeapBlock* entries, size_t count)
{
    int index = FindFirstBlockOfSize(entries, count, kNameBlockSize);
    if (index < 0)
        return false;
    arrays.cdatan.pointer = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(entries[index].pointer));
    arrays.cdatan.size = kNameBlockSize;
    return true;
}

// ---- the name-pointer scan ----

void ListReadableRegions(void*, uintptr_t start, uintptr_t end, RegionVisitor visit, void* visitContext)
{
    uintptr_t address = start;
    while (address < end) {
        MEMORY_BASIC_INFORMATION info;
        if (VirtualQuery(reinterpret_cast<const void*>(address), &info, sizeof info) == 0)
            return;
        uintptr_t regionEnd = reinterpret_cast<uintptr_t>(info.BaseAddress) + info.RegionSize;
        // Without progress the loop would not end; this also catches a region end that wraps at
        // the top of the address space.
        if (regionEnd <= address)
            return;
        const DWORD unreadable = PAGE_NOACCESS | PAGE_GUARD;
        if (info.State == MEM_COMMIT && !(info.Protect & unreadable) && info.Protect != 0) {
            // Starts at the queried address, not the region's base, so the first region is clipped
            // when `start` lies inside it.
            uintptr_t from = address;
            uintptr_t to = regionEnd < end ? regionEnd : end;
            if (!visit(MemoryRegion{from, to - from}, visitContext))
                return;
        }
        address = regionEnd;
    }
}

static size_t ReadOwnMemory(void*, uintptr_t address, void* dest, size_t size)
{
    SIZE_T done = 0;
    // Going through ReadProcessMemory makes a page that was freed or protected since the listing a
    // failed call instead of an access violation in the game.
    if (!ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<const void*>(address), dest, size, &done))
        return 0;
    return done;
}

MemorySource OwnProcessMemory()
{
    return MemorySource{ListReadableRegions, ReadOwnMemory, nullptr};
}

namespace {
struct ScanState {
    const MemorySource* source;
    uint32_t value;
    uintptr_t found;
};

// Large reads keep the number of ReadProcessMemory calls low (each is a server round trip under
// Wine); the buffer is static so the scan needs no allocation and little stack.
constexpr size_t kScanChunk = 64 * 1024;
// Shared by every scan, so two scans must not run at once.
uint32_t scanBuffer[kScanChunk / 4];

bool ScanRegion(const MemoryRegion& region, void* context)
{
    auto* state = static_cast<ScanState*>(context);
    // Rounds up to a word boundary: 0x401001 becomes 0x401004. A region too short to hold an
    // aligned word then skips the loop.
    uintptr_t address = (region.base + 3) & ~static_cast<uintptr_t>(3);
    uintptr_t end = region.base + region.size;
    while (address + 4 <= end) {
        // The last chunk is cut to whole words: with 10 bytes left, 8 are read.
        size_t want = end - address < kScanChunk ? (end - address) & ~static_cast<size_t>(3) : kScanChunk;
        size_t got = state->source->read(state->source->context, address, scanBuffer, want);
        if (got < 4) {
            // Unreadable after all (freed or protected since it was listed): skip a page.
            address = (address & ~static_cast<uintptr_t>(4095)) + 4096;
            continue;
        }
        // After a short read the scan resumes at the first word not fully copied: 10 bytes give 2
        // words, and the address moves on by 8.
        size_t words = got / 4;
        for (size_t k = 0; k < words; ++k) {
            if (scanBuffer[k] == state->value) {
                state->found = address + k * 4;
                // False also ends the region listing, so the lowest matching address is the one
                // kept.
                return false;
            }
        }
        address += words * 4;
    }
    return true;
}
} // namespace

uintptr_t FindWordInMemory(const MemorySource& source, uintptr_t start, uintptr_t end, uint32_t value)
{
    ScanState state{&source, value, 0};
    source.listRegions(source.context, start, end, ScanRegion, &state);
    return state.found;
}

// ---- bounded reads ----

size_t ReadCharacterName(const GameArrays& arrays, size_t character, char* dest, size_t destSize)
{
    if (dest == nullptr || destSize == 0)
        return 0;
    // Terminated before the checks, so an early return still leaves an empty string.
    dest[0] = '\0';
    if (arrays.cdatan.state != kArrayFound || character >= kNameBlockCharacters)
        return 0;
    // The stride is turned from bytes into words: character 3 is at word 30, byte 120. The word is
    // the address of the text, not the text.
    uint32_t textAddress = static_cast<uint32_t>(ReadGameWord(arrays.cdatan, character * (kNameBlockStrideBytes / 4)));
    return ReadGameText(textAddress, kGameNameBytes, dest, destSize);
}

size_t ReadPlayerName(const GameArrays& arrays, char* dest, size_t destSize)
{
    if (dest == nullptr || destSize == 0)
        return 0;
    dest[0] = '\0';
    if (arrays.namePointerAddress == 0)
        return 0;
    // The pointer is read afresh on each call, so the name follows the game when it points the
    // word at another text.
    uint32_t textAddress = 0;
    if (ReadGameBytes(arrays.namePointerAddress, &textAddress, sizeof textAddress) != sizeof textAddress)
        return 0;
    return ReadGameText(textAddress, kGameNameBytes, dest, destSize);
}

bool IsItemKindIdentified(const GameArrays& arrays, size_t itemId)
{
    return ReadGameRecordWord(arrays.kitem(), itemId, kKitemRecordWords, 0) == 1;
}

int32_t CurrentMapId(const GameArrays& arrays)
{
    return ReadGameWord(arrays.gdata(), kGdataMapWord);
}

// ---- the searches, run from the text dispatcher ----

static void ShowArrayError(const wchar_t* text)
{
    // The game waits while the box is up; a test's watchdog answers it.
    ShowMessageBox(nullptr, text, L"Ostrin Dazurivo", MB_TASKMODAL | MB_ICONERROR);
}

void COstrinState::InitArrays()
{
    // Each search settles its state before a box goes up: the box's message loop runs on the game's
    // thread, and a text drawn meanwhile comes back here and must not start the search again.
    GameArrays& arrays = TheGameArrays;
    // Leaving kArrayNotFound makes this a single attempt, whether it succeeds or fails; until
    // gdata is found, calls pass by without using it up.
    if (arrays.invindex.state == kArrayNotFound && arrays.gdata().state == kArrayFound) {
        LocateInvIndex(arrays, TheHeapBlockTable.Entries(), TheHeapBlockTable.Count());
        bool invMissing = arrays.inv().pointer == nullptr;
        bool indexMissing = arrays.invindex.pointer == nullptr;
        arrays.invindex.state = invMissing || indexMissing ? kArraySearchFailed : kArrayFound;
        // The two tests are separate, so both boxes appear in turn when both arrays are missing.
        if (invMissing)
            ShowArrayError(L"Init_invindex(inv): 初期化に失敗しました。");
        if (indexMissing)
            ShowArrayError(L"Init_invindex(invindex): 初期化に失敗しました。");
    }
    if (arrays.cdata().state == kArrayFound && arrays.cdatan.state == kArrayNotFound) {
        if (!LocateNameBlock(arrays, TheHeapBlockTable.Entries(), TheHeapBlockTable.Count())) {
            arrays.cdatan.state = kArraySearchFailed;
            ShowArrayError(L"Init_cdatan: 初期化に失敗しました。");
        } else {
            uint32_t blockAddress = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(arrays.cdatan.pointer));
            uintptr_t word = FindWordInMemory(OwnProcessMemory(), kNameScanStart, kNameScanEnd, blockAddress);
            // The name pointer is the word just before the one that holds the table's address: a
            // match at 0x500010 gives 0x50000C. A result of 0 is kept as "none", since subtracting
            // would wrap to a false address.
            arrays.namePointerAddress = word != 0 ? word - 4 : 0;
            // Found even when the scan had no match: character names need only the table, and
            // ReadPlayerName tests namePointerAddress itself.
            arrays.cdatan.state = kArrayFound;
        }
    }
}
