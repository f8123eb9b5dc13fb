#pragma once
// Where the game keeps its data. Nine arrays are the buffers the game reads its save files into
// through z.hpi; the inventory index and the character-name table are found among the large heap
// blocks, and the name pointer by a scan of the process's own memory. Once found, an array is
// never replaced (a second save load reuses the same buffers).
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "ingame/game_memory.h"
#include "ingame/heap_block_table.h"

// The nine arrays loaded from save files, in the order their file names are tested.
enum SaveArrayId : int {
    kArrayAdata,
    kArrayCdata,
    kArrayOdcdata,
    kArrayGdata,
    kArrayKitem,
    kArrayQdata,
    kArraySdata,
    kArrayInv,
    kArrayPcc,
    kSaveArrayCount,
};

// "\adata.s1" and the rest; a stream belongs to an array when its name contains that text
// (case-sensitive; the backslash keeps "\cdata.s1" apart from "\odcdata.s1").
extern const char* const kSaveArrayFiles[kSaveArrayCount];

// Record layouts of the arrays, in 32-bit words.
constexpr size_t kCdataRecordWords = 500;
constexpr size_t kInvRecordWords = 70;
constexpr size_t kInvIndexRecordWords = 3;
constexpr size_t kKitemRecordWords = 3; // word 0 is 1 when the item kind is identified
constexpr size_t kGdataMapWord = 20;

// The character-name table: 10 x 245 text pointers; character i's name pointer is at block + 40 i.
constexpr uint32_t kNameBlockSize = 9800;
constexpr size_t kNameBlockStrideBytes = 40;
constexpr size_t kNameBlockCharacters = kNameBlockSize / kNameBlockStrideBytes; // 245
constexpr size_t kGameNameBytes = 40; // at most this much of a name is read

// The search range of the name pointer.
constexpr uintptr_t kNameScanStart = 0x400000;
constexpr uintptr_t kNameScanEnd = 0x10000000;

struct GameArrays {
    GameArray save[kSaveArrayCount];
    GameArray invindex; // size: the block's bytes after the 24-byte head
    GameArray cdatan;   // the 9800-byte name table
    uintptr_t namePointerAddress = 0; // 0 when the scan found nothing

    const GameArray& adata() const { return save[kArrayAdata]; }
    const GameArray& cdata() const { return save[kArrayCdata]; }
    const GameArray& odcdata() const { return save[kArrayOdcdata]; }
    const GameArray& gdata() const { return save[kArrayGdata]; }
    const GameArray& kitem() const { return save[kArrayKitem]; }
    const GameArray& qdata() const { return save[kArrayQdata]; }
    const GameArray& sdata() const { return save[kArraySdata]; }
    const GameArray& inv() const { return save[kArrayInv]; }
    const GameArray& pcc() const { return save[kArrayPcc]; }
};

extern GameArrays TheGameArrays;
static_assert(std::is_trivially_destructible_v<GameArrays>);

// ---- the z.hpi streams ----

// Which stream handle was opened with which file name. Fixed storage: the detours run on the
// game's thread, and may still be entered while the library unloads.
class ZStreamNames {
public:
    static constexpr size_t kSlots = 32;
    static constexpr size_t kNameBytes = 260;
    static constexpr size_t kLongestPathBytes = 32768; // a longer name is read no further

    // Remembers `name` for `handle`, its last 259 bytes when it is longer (the file name is at its
    // end); when every slot is taken, the oldest slot is reused.
    void Remember(int32_t handle, const char* name);
    // The name of `handle`, or "" when it has none.
    const char* Find(int32_t handle) const;
    void Forget(int32_t handle);
    void Reset();

private:
    struct Slot {
        int32_t handle;
        bool used;
        char name[kNameBytes];
    };
    Slot slots_[kSlots] = {};
    size_t next_ = 0;
};

extern ZStreamNames TheZStreamNames;
static_assert(std::is_trivially_destructible_v<ZStreamNames>);

// Bit i set when `name` names array i's file (the name contains its "\x.s1").
unsigned SaveArrayFilesIn(const char* name);

// The detours' work, apart from the true calls.
// After the true zOpen: remember the name when it names a file whose array is still unknown.
void NoteZOpen(GameArrays& arrays, ZStreamNames& streams, int32_t handle, const char* name);
// Before the true zRead: the destination becomes the array of each file the stream's name names.
void NoteZRead(GameArrays& arrays, const ZStreamNames& streams, void* dest, int32_t handle, int32_t size);
void NoteZClose(ZStreamNames& streams, int32_t handle);

// The z.hpi detours' bodies around the game's own functions (four 32-bit arguments, stdcall).
using ZFunction = int(__stdcall*)(int, int, int, int);
// noZip: the library's enNoZip switch (the fourth argument becomes 0).
int ZOpenDetour(ZFunction trueZOpen, bool noZip, int handlePointer, int name, int third, int compress);
int ZReadDetour(ZFunction trueZRead, int dest, int handle, int size, int fourth);
int ZCloseDetour(ZFunction trueZClose, int handle, int second, int third, int fourth);

// ---- the heap-block searches ----

// Sets invindex from the recorded blocks (found, or null when no pattern matches).
void LocateInvIndex(GameArrays& arrays, const HeapBlock* entries, size_t count);
// Sets the name table from the first 9800-byte block that is not null; false when there is none.
bool LocateNameBlock(GameArrays& arrays, const HeapBlock* entries, size_t count);

// ---- the name-pointer scan ----

// A readable stretch of memory, as listed by VirtualQuery.
struct MemoryRegion {
    uintptr_t base;
    size_t size;
};
using RegionVisitor = bool (*)(const MemoryRegion& region, void* visitContext);
// Where the scan reads: a lister of the readable regions that overlap [start, end), in address
// order and clipped to it (it stops when `visit` returns false), and a reader that copies
// [address, address + size) and returns the bytes copied.
struct MemorySource {
    void (*listRegions)(void* context, uintptr_t start, uintptr_t end, RegionVisitor visit, void* visitContext);
    size_t (*read)(void* context, uintptr_t address, void* dest, size_t size);
    void* context;
};
// Lists the committed regions that are neither PAGE_NOACCESS nor PAGE_GUARD (VirtualQuery).
void ListReadableRegions(void* context, uintptr_t start, uintptr_t end, RegionVisitor visit, void* visitContext);

// The address of the first 32-bit word, in address order and at a 4-byte-aligned address, whose
// value is `value`, within the given regions; 0 when none holds it.
uintptr_t FindWordInMemory(const MemorySource& source, uintptr_t start, uintptr_t end, uint32_t value);
// The process's own memory through VirtualQuery and ReadProcessMemory.
MemorySource OwnProcessMemory();

// ---- bounded reads of the arrays ----

// Character i's name from the name table (at most 40 bytes), "" when unknown.
size_t ReadCharacterName(const GameArrays& arrays, size_t character, char* dest, size_t destSize);
// The player's name through the name pointer (at most 40 bytes), "" when unknown.
size_t ReadPlayerName(const GameArrays& arrays, char* dest, size_t destSize);
// gdata word 20, the map the player is on; 0 while gdata is unknown.
int32_t CurrentMapId(const GameArrays& arrays);
// Whether item kind `itemId` is identified (kitem record word 0 is 1).
bool IsItemKindIdentified(const GameArrays& arrays, size_t itemId);
