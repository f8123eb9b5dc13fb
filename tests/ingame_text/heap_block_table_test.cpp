/*
 * Checks the table that records heap allocations by address and size, and the two searches that
 * run over such a list. The recording tests share one static table with guard words behind it, so
 * each resets it first and a write past its end shows in the guards. The search tests build their
 * lists from sizes alone and expect the index of a match, or -1.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "ingame/heap_block_table.h"

namespace {
// Gives every size a made-up nonzero address, so no block counts as a failed allocation until a
// test sets its pointer to 0.
std::vector<HeapBlock> Blocks(std::initializer_list<uint32_t> sizes)
{
    std::vector<HeapBlock> blocks;
    uint32_t address = 0x01000000;
    for (uint32_t size : sizes) {
        blocks.push_back({address, size});
        address += 0x10000;
    }
    return blocks;
}

struct GuardedTable {
    HeapBlockTable table;
    uint32_t guard[64];
};
GuardedTable guarded;

constexpr int kPerThread = 6000;
DWORD WINAPI AppendMany(void* param)
{
    auto* t = static_cast<HeapBlockTable*>(param);
    // Sizes run from 2000 to 2006, all big enough to be recorded, so only the cap can turn a block
    // away.
    for (int i = 0; i < kPerThread; ++i)
        t->Record(reinterpret_cast<void*>(0x1000 + i), 2000 + i % 7);
    return 0;
}
} // namespace

TEST(HeapBlockTable, RecordsBlocksFrom2000BytesOn)
{
    HeapBlockTable& table = guarded.table;
    table.Reset();
    int a = 0, b = 0;
    table.Record(&a, 1999);
    table.Record(&b, 2000);
    table.Record(nullptr, 5000); // a failed allocation is recorded like any other
    ASSERT_EQ(table.Count(), 2u);
    EXPECT_EQ(table.Entries()[0].pointer, reinterpret_cast<uintptr_t>(&b));
    EXPECT_EQ(table.Entries()[0].size, 2000u);
    EXPECT_EQ(table.Entries()[1].pointer, 0u);
}

TEST(HeapBlockTable, ThreadsFillItToTheCapAndNeverPast)
{
    HeapBlockTable& table = guarded.table;
    table.Reset();
    for (uint32_t& g : guarded.guard)
        g = 0xA5A5A5A5;
    constexpr int kThreads = 4; // 24000 blocks in all, 8000 over the cap
    HANDLE threads[kThreads];
    for (HANDLE& thread : threads)
        thread = CreateThread(nullptr, 0, AppendMany, &table, 0, nullptr);
    // The count and entries are read only after all four writers have ended.
    WaitForMultipleObjects(kThreads, threads, TRUE, INFINITE);
    for (HANDLE thread : threads)
        CloseHandle(thread);
    EXPECT_EQ(table.Count(), kHeapBlockTableSize);
    // Each counted slot must hold a size that a thread wrote.
    for (size_t i = 0; i < kHeapBlockTableSize; ++i) {
        ASSERT_GE(table.Entries()[i].size, 2000u) << i;
        ASSERT_LE(table.Entries()[i].size, 2006u) << i;
    }
    for (uint32_t g : guarded.guard)
        EXPECT_EQ(g, 0xA5A5A5A5u);
    // A full table drops the block and its count stays put.
    table.Record(&table, 3000);
    EXPECT_EQ(table.Count(), kHeapBlockTableSize);
}

TEST(FindInvIndexEntry, PatternsInOrderFirstOccurrenceWins)
{
    struct Case {
        const char* what;
        std::vector<HeapBlock> blocks;
        int expected;
    };
    // The order of the patterns outranks position: the list expecting 3 also holds a match at 0,
    // but of a later pattern.
    const Case cases[] = {
        {"pattern 1", Blocks({3000, 6024, 6024, 4000, 5000}), 1},
        {"pattern 7 when no earlier pattern is present", Blocks({2000, 6024, 4000, 7224}), 1},
        {"pattern 8 with any size in the third place", Blocks({6024, 4000, 123456, 7224}), 0},
        {"pattern 8 ending at the last entry", Blocks({2500, 2500, 6024, 4000, 2222, 7224}), 2},
        {"pattern 8 cut short by the count", Blocks({2500, 2500, 6024, 4000, 2222}), -1},
        {"recorded twice: the first occurrence wins", Blocks({6024, 6024, 4000, 2000, 6024, 6024, 4000}), 0},
        {"an earlier pattern wins over an earlier position", Blocks({6024, 4000, 7224, 6168, 6168, 4096}), 3},
        {"pattern 2", Blocks({6024, 4000, 90112}), 0},
        {"pattern 4", Blocks({6024, 4000, 291896}), 0},
        {"pattern 5", Blocks({6024, 6024, 18024}), 0},
        {"pattern 6", Blocks({12024, 12024, 8000}), 0},
        {"none", Blocks({6024, 6000, 4000, 6024}), -1},
        {"empty", {}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindInvIndexEntry(c.blocks.data(), c.blocks.size()), c.expected) << c.what;
}

TEST(FindInvIndexEntry, AFailedAllocationIsPassedOver)
{
    std::vector<HeapBlock> blocks = Blocks({6024, 6024, 4000, 6024, 6024, 4000});
    // The same three sizes stand at 0 and 3; the null pointer spoils the first match.
    blocks[0].pointer = 0;
    EXPECT_EQ(FindInvIndexEntry(blocks.data(), blocks.size()), 3);
}

TEST(FindFirstBlockOfSize, TakesTheFirstExactSize)
{
    std::vector<HeapBlock> blocks = Blocks({9799, 9801, 9800, 9800});
    EXPECT_EQ(FindFirstBlockOfSize(blocks.data(), blocks.size(), 9800), 2);
    // With a count of 2 the match at index 2 is out of reach.
    EXPECT_EQ(FindFirstBlockOfSize(blocks.data(), 2, 9800), -1);
    blocks[2].pointer = 0; // a failed allocation
    EXPECT_EQ(FindFirstBlockOfSize(blocks.data(), blocks.size(), 9800), 3);
    EXPECT_EQ(FindFirstBlockOfSize(blocks.data(), 3, 9800), -1);
}
