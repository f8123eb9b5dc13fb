#include "ingame/heap_block_table.h"

HeapBlockTable TheHeapBlockTable;

void HeapBlockTable::Append(const void* pointer, size_t size)
{
    // Once the table is full, a plain read ends it: no locked instruction on every large block the
    // game allocates for the rest of its run.
    if (claimed_ >= static_cast<LONG>(kHeapBlockTableSize))
        return;
    LONG index = InterlockedIncrement(&claimed_) - 1;
    if (index < 0 || static_cast<size_t>(index) >= kHeapBlockTableSize) {
        // Keep the counter from wrapping round after four billion further allocations.
        InterlockedExchange(&claimed_, static_cast<LONG>(kHeapBlockTableSize));
        return;
    }
    entries_[index].pointer = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
    entries_[index].size = static_cast<uint32_t>(size);
}

size_t HeapBlockTable::Count() const
{
    LONG claimed = claimed_;
    if (claimed <= 0)
        return 0;
    return static_cast<size_t>(claimed) < kHeapBlockTableSize ? static_cast<size_t>(claimed) : kHeapBlockTableSize;
}

void HeapBlockTable::Reset()
{
    InterlockedExchange(&claimed_, 0);
}

const InvIndexPattern kInvIndexPatterns[kInvIndexPatternCount] = {
    {{6024, 6024, 4000}, 3},
    {{6024, 4000, 90112}, 3},
    {{6168, 6168, 4096}, 3},
    {{6024, 4000, 291896}, 3},
    {{6024, 6024, 18024}, 3},
    {{12024, 12024, 8000}, 3},
    {{6024, 4000, 7224}, 3},
    {{6024, 4000, 0, 7224}, 4},
};

static bool PatternMatchesAt(const InvIndexPattern& pattern, const HeapBlock* entries, size_t start)
{
    for (size_t k = 0; k < pattern.length; ++k) {
        uint32_t want = pattern.sizes[k];
        if (want != 0 && entries[start + k].size != want)
            return false;
    }
    return entries[start].pointer != 0;
}

int FindInvIndexEntry(const HeapBlock* entries, size_t count)
{
    for (const InvIndexPattern& pattern : kInvIndexPatterns) {
        for (size_t i = 0; i + pattern.length <= count; ++i) {
            if (PatternMatchesAt(pattern, entries, i))
                return static_cast<int>(i);
        }
    }
    return -1;
}

int FindFirstBlockOfSize(const HeapBlock* entries, size_t count, uint32_t size)
{
    for (size_t i = 0; i < count; ++i) {
        // A null block is a failed allocation: it holds nothing, and a search of memory for its
        // address would take any zero word.
        if (entries[i].size == size && entries[i].pointer != 0)
            return static_cast<int>(i);
    }
    return -1;
}
