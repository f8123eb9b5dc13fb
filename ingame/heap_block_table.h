#pragma once
// Every large heap block the process allocates, in allocation order. The HeapAlloc detour appends
// to it from any thread of the game; the array searches read it on the game's window thread once
// a save has been loaded. The table is plain static storage: no allocation, no lock, no destructor.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

struct HeapBlock {
    uint32_t pointer;
    uint32_t size;
};

constexpr size_t kHeapBlockTableSize = 16000;
constexpr uint32_t kHeapBlockMinSize = 2000; // smaller blocks are not recorded

class HeapBlockTable {
public:
    // Claims the next entry with an interlocked increment; once the table is full further blocks
    // are dropped and nothing is written past its end. Safe on any thread.
    void Append(const void* pointer, size_t size);
    // What HeapAlloc's detour does after the true call.
    void Record(const void* pointer, size_t size)
    {
        if (size >= kHeapBlockMinSize)
            Append(pointer, size);
    }
    size_t Count() const;
    const HeapBlock* Entries() const { return entries_; }
    // For tests: forget every entry.
    void Reset();

private:
    HeapBlock entries_[kHeapBlockTableSize];
    volatile LONG claimed_ = 0; // may run past the table size; Count() caps it
};

extern HeapBlockTable TheHeapBlockTable;
static_assert(std::is_trivially_destructible_v<HeapBlockTable>);

// ---- searches over recorded entries (pure) ----

// The size patterns that mark the game's inventory-index block, tried in this order. 0 is "any".
constexpr size_t kInvIndexPatternCount = 8;
constexpr size_t kInvIndexPatternMaxLength = 4;
struct InvIndexPattern {
    uint32_t sizes[kInvIndexPatternMaxLength];
    size_t length;
};
extern const InvIndexPattern kInvIndexPatterns[kInvIndexPatternCount];
constexpr uint32_t kInvIndexOffset = 24; // the index table starts this far into the first block

// Index of the entry where the first pattern that matches anywhere first matches (a window must
// lie wholly within `count`), or -1. A window whose first block is null (a failed allocation) is
// passed over: it cannot hold the table.
int FindInvIndexEntry(const HeapBlock* entries, size_t count);
// Index of the first entry of exactly `size` bytes whose pointer is not null, or -1.
int FindFirstBlockOfSize(const HeapBlock* entries, size_t count, uint32_t size);
