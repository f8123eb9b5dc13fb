#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ingame/game_arrays.h"

TEST(GameMemory, WordsOutsideTheArrayReadZero)
{
    int32_t words[4] = {10, -20, 30, 40};
    GameArray array{reinterpret_cast<const uint8_t*>(words), 14, kArrayFound}; // 3 whole words
    EXPECT_EQ(ReadGameWord(array, 1), -20);
    EXPECT_EQ(ReadGameWord(array, 2), 30);
    EXPECT_EQ(ReadGameWord(array, 3), 0);
    EXPECT_EQ(ReadGameWord(array, static_cast<size_t>(-1)), 0);
    EXPECT_EQ(ReadGameRecordWord(array, 1, 2, 0), 30);
    EXPECT_EQ(ReadGameRecordWord(array, 1, 2, 1), 0);  // record 1 word 1 is word 3: outside
    EXPECT_EQ(ReadGameRecordWord(array, 0, 2, 2), 0);  // not a word of the record
    EXPECT_EQ(ReadGameRecordWord(array, SIZE_MAX / 2, 2, 0), 0);
    array.state = kArraySearchFailed;
    EXPECT_EQ(ReadGameWord(array, 0), 0);
}

TEST(GameMemory, TextsAtBadAddressesReadEmpty)
{
    char dest[64];
    EXPECT_EQ(ReadGameText(0, 40, dest, sizeof dest), 0u);
    EXPECT_STREQ(dest, "");
    EXPECT_EQ(ReadGameText(0x10, 40, dest, sizeof dest), 0u);
    // A text that ends right before a page that cannot be read.
    auto* pages = static_cast<char*>(VirtualAlloc(nullptr, 8192, MEM_RESERVE, PAGE_NOACCESS));
    ASSERT_NE(pages, nullptr);
    ASSERT_NE(VirtualAlloc(pages, 4096, MEM_COMMIT, PAGE_READWRITE), nullptr);
    char* text = pages + 4096 - 6;
    std::memcpy(text, "Lomna", 6);
    EXPECT_EQ(ReadGameText(reinterpret_cast<uintptr_t>(text), 40, dest, sizeof dest), 5u);
    EXPECT_STREQ(dest, "Lomna");
    // 40 bytes at most, terminated in the destination.
    std::memset(pages, 'x', 100);
    EXPECT_EQ(ReadGameText(reinterpret_cast<uintptr_t>(pages), 40, dest, sizeof dest), 40u);
    EXPECT_EQ(ReadGameText(reinterpret_cast<uintptr_t>(pages), 40, dest, 8), 7u);
    VirtualFree(pages, 0, MEM_RELEASE);
}

TEST(SaveArrays, FileNamesMatchWithTheirBackslash)
{
    EXPECT_EQ(SaveArrayFilesIn("C:\\game\\save\\sav_Foo\\cdata.s1"), 1u << kArrayCdata);
    EXPECT_EQ(SaveArrayFilesIn("C:\\game\\save\\sav_Foo\\odcdata.s1"), 1u << kArrayOdcdata);
    EXPECT_EQ(SaveArrayFilesIn("save\\sav_Foo\\inv.s1"), 1u << kArrayInv);
    EXPECT_EQ(SaveArrayFilesIn("cdata.s1"), 0u);           // no backslash before the name
    EXPECT_EQ(SaveArrayFilesIn("save\\CDATA.S1"), 0u);     // case-sensitive
    EXPECT_EQ(SaveArrayFilesIn("save\\gdata.s1.bak"), 1u << kArrayGdata); // a substring test
    EXPECT_EQ(SaveArrayFilesIn(nullptr), 0u);
}

TEST(SaveArrays, CapturedAtTheFirstLoadAndNeverMoved)
{
    GameArrays arrays;
    ZStreamNames streams;
    std::vector<uint8_t> first(3000), second(3000), other(100);

    NoteZOpen(arrays, streams, 7, "C:\\g\\save\\sav_A\\gdata.s1");
    NoteZOpen(arrays, streams, 8, "C:\\g\\config.txt"); // not a save array: not remembered
    EXPECT_STREQ(streams.Find(8), "");
    NoteZRead(arrays, streams, other.data(), 8, 100);
    EXPECT_FALSE(arrays.gdata().Found());
    NoteZRead(arrays, streams, first.data(), 7, 3000);
    NoteZClose(streams, 7);
    ASSERT_TRUE(arrays.gdata().Found());
    EXPECT_EQ(arrays.gdata().pointer, first.data());
    EXPECT_EQ(arrays.gdata().size, 3000u);

    // The second save load: the name is not even remembered, so nothing moves.
    NoteZOpen(arrays, streams, 9, "C:\\g\\save\\sav_B\\gdata.s1");
    EXPECT_STREQ(streams.Find(9), "");
    NoteZRead(arrays, streams, second.data(), 9, 3000);
    EXPECT_EQ(arrays.gdata().pointer, first.data());

    // A closed stream's handle reused for another file does not carry the old name.
    NoteZRead(arrays, streams, second.data(), 7, 3000);
    EXPECT_FALSE(arrays.cdata().Found());
}

TEST(ZStreamNames, LongNamesAreCutAndFullTablesReuseSlots)
{
    ZStreamNames streams;
    std::string longName(1000, 'a');
    longName += "\\cdata.s1";
    streams.Remember(1, longName.c_str());
    EXPECT_EQ(std::strlen(streams.Find(1)), ZStreamNames::kNameBytes - 1);
    EXPECT_EQ(std::string(streams.Find(1)), longName.substr(longName.size() - (ZStreamNames::kNameBytes - 1)))
        << "the end of the name is kept";
    for (int h = 100; h < 100 + 40; ++h)
        streams.Remember(h, "x\\inv.s1");
    EXPECT_STREQ(streams.Find(139), "x\\inv.s1");
}

// A save folder deep enough that its path passes the stream-name slot still gives its arrays.
TEST(SaveArrays, AStreamNameLongerThanASlotStillFindsItsArray)
{
    GameArrays arrays;
    ZStreamNames streams;
    std::vector<uint8_t> buffer(3000);
    for (size_t depth : {ZStreamNames::kNameBytes - 12, ZStreamNames::kNameBytes, size_t(1000), size_t(5000)}) {
        SCOPED_TRACE(depth);
        arrays = GameArrays{};
        std::string path = "C:\\g\\save\\" + std::string(depth, 'd') + "\\cdata.s1";
        NoteZOpen(arrays, streams, 3, path.c_str());
        NoteZRead(arrays, streams, buffer.data(), 3, 3000);
        NoteZClose(streams, 3);
        ASSERT_TRUE(arrays.cdata().Found());
        EXPECT_EQ(arrays.cdata().pointer, buffer.data());
        EXPECT_FALSE(arrays.odcdata().Found());
    }
}

// A failed allocation of the 9800 bytes leaves a null block in the table: the name table is the
// next block of that size, and without one there is no name table (a scan for a null pointer
// would take any zero word for the player's name pointer).
TEST(HeapSearches, ANullNameBlockIsPassedOver)
{
    std::vector<HeapBlock> blocks = {{0, 9800}, {0x500000, 9800}};
    GameArrays arrays;
    ASSERT_TRUE(LocateNameBlock(arrays, blocks.data(), blocks.size()));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(arrays.cdatan.pointer), 0x500000u);
    GameArrays none;
    EXPECT_FALSE(LocateNameBlock(none, blocks.data(), 1));
    EXPECT_EQ(none.cdatan.pointer, nullptr);
}

TEST(HeapSearches, InvIndexIsTheFirstBlockPlus24AndTheNameBlockIsExactly9800)
{
    GameArrays arrays;
    std::vector<HeapBlock> blocks = {{0x100000, 2000}, {0x200000, 6024}, {0x300000, 6024}, {0x400000, 4000},
                                     {0x500000, 9800}, {0x600000, 9800}};
    LocateInvIndex(arrays, blocks.data(), blocks.size());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(arrays.invindex.pointer), 0x200000u + 24);
    EXPECT_EQ(arrays.invindex.size, 6000u);
    ASSERT_TRUE(LocateNameBlock(arrays, blocks.data(), blocks.size()));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(arrays.cdatan.pointer), 0x500000u);

    GameArrays none;
    LocateInvIndex(none, blocks.data(), 1);
    EXPECT_EQ(none.invindex.pointer, nullptr);
    EXPECT_FALSE(LocateNameBlock(none, blocks.data(), 4));
}

namespace {
// A made-up address space: regions with holes, and pages inside a listed region that fail to read.
struct FakeMemory {
    std::map<uintptr_t, std::vector<uint32_t>> regions; // base -> words
    std::vector<uintptr_t> badPages;
    int reads = 0;
};

void FakeList(void* context, uintptr_t start, uintptr_t end, RegionVisitor visit, void* visitContext)
{
    auto* memory = static_cast<FakeMemory*>(context);
    for (auto& [base, words] : memory->regions) {
        uintptr_t regionEnd = base + words.size() * 4;
        uintptr_t from = base < start ? start : base;
        uintptr_t to = regionEnd > end ? end : regionEnd;
        if (from < to && !visit(MemoryRegion{from, to - from}, visitContext))
            return;
    }
}

size_t FakeRead(void* context, uintptr_t address, void* dest, size_t size)
{
    auto* memory = static_cast<FakeMemory*>(context);
    ++memory->reads;
    for (uintptr_t bad : memory->badPages) {
        if (address < bad + 4096 && bad < address + size)
            return 0;
    }
    for (auto& [base, words] : memory->regions) {
        if (address >= base && address + size <= base + words.size() * 4) {
            std::memcpy(dest, reinterpret_cast<const uint8_t*>(words.data()) + (address - base), size);
            return size;
        }
    }
    return 0;
}
} // namespace

TEST(NamePointerScan, FirstWordInAddressOrderWithinTheRange)
{
    FakeMemory memory;
    MemorySource source{FakeList, FakeRead, &memory};
    memory.regions[0x300000] = std::vector<uint32_t>(1024, 0x00ABCDEF);       // below the range
    memory.regions[0x400000] = std::vector<uint32_t>(2048, 0);                // two pages, no match
    memory.regions[0x500000] = std::vector<uint32_t>(64 * 1024, 0);           // 256 KB: several chunks
    memory.regions[0x500000][40000] = 0x00ABCDEF;
    memory.regions[0x500000][50000] = 0x00ABCDEF;
    memory.regions[0x0FFFF000] = std::vector<uint32_t>(2048, 0x00ABCDEF);     // runs past the end

    EXPECT_EQ(FindWordInMemory(source, kNameScanStart, kNameScanEnd, 0x00ABCDEF), 0x500000u + 40000 * 4);
    EXPECT_EQ(FindWordInMemory(source, kNameScanStart, kNameScanEnd, 0x12345678), 0u);

    // The word in the last page before the end counts; the part past the end does not.
    memory.regions[0x500000][40000] = 0;
    memory.regions[0x500000][50000] = 0;
    EXPECT_EQ(FindWordInMemory(source, kNameScanStart, kNameScanEnd, 0x00ABCDEF), 0x0FFFF000u);

    // A region whose pages cannot be read after all is skipped page by page.
    memory.regions[0x600000] = std::vector<uint32_t>(3 * 1024, 0);
    memory.regions[0x600000][1500] = 0x00ABCDEF; // in the second page
    memory.regions[0x600000][2500] = 0x00ABCDEF; // in the third page
    memory.badPages = {0x601000};
    EXPECT_EQ(FindWordInMemory(source, kNameScanStart, kNameScanEnd, 0x00ABCDEF), 0x600000u + 2500 * 4);
}

namespace {
// Laid out like the game's holder: the player's name pointer, then the name table pointer.
struct NameHolder {
    const char* playerName;
    void* nameBlock;
};
NameHolder holder;
char playerName[48] = "Aldreth the Wanderer";
} // namespace

TEST(NamePointerScan, FindsTheHolderInThisProcessAndReadsTheNames)
{
    // A name table in a fresh block: ten pointers per character, character i at +40 i.
    auto* block = static_cast<uint32_t*>(VirtualAlloc(nullptr, kNameBlockSize, MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(block, nullptr);
    static char names[3][48] = {"(player slot)", "Miravel", "Quennick of the Long Road, Keeper of Gates!"};
    for (int i = 0; i < 3; ++i)
        block[i * 10] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(names[i]));
    holder.playerName = playerName;
    holder.nameBlock = block;

    // Stale copies of the block's address (freed heap, stack) may lie anywhere below the holder, so the
    // real-memory scan starts at the holder's page; first-hit order is shown on a fake memory above.
    uintptr_t holderPage = reinterpret_cast<uintptr_t>(&holder) & ~static_cast<uintptr_t>(0xFFF);
    uintptr_t word = FindWordInMemory(OwnProcessMemory(), holderPage, kNameScanEnd,
                                      static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block)));
    ASSERT_EQ(word, reinterpret_cast<uintptr_t>(&holder.nameBlock));

    GameArrays arrays;
    arrays.cdatan = GameArray{reinterpret_cast<const uint8_t*>(block), kNameBlockSize, kArrayFound};
    arrays.namePointerAddress = word - 4;
    char name[64];
    EXPECT_EQ(ReadPlayerName(arrays, name, sizeof name), std::strlen(playerName));
    EXPECT_STREQ(name, playerName);
    ReadCharacterName(arrays, 1, name, sizeof name);
    EXPECT_STREQ(name, "Miravel");
    EXPECT_EQ(ReadCharacterName(arrays, 2, name, sizeof name), 40u); // at most 40 bytes
    EXPECT_EQ(ReadCharacterName(arrays, 3, name, sizeof name), 0u);  // a null entry
    EXPECT_EQ(ReadCharacterName(arrays, 245, name, sizeof name), 0u); // past the table
    arrays.namePointerAddress = 0;
    EXPECT_EQ(ReadPlayerName(arrays, name, sizeof name), 0u);
    holder.nameBlock = nullptr;
    VirtualFree(block, 0, MEM_RELEASE);
}

TEST(Kitem, ThreeWordsPerItemKind)
{
    int32_t words[9] = {1, 0, 0, 0, 5, 5, 1, 7, 7};
    GameArrays arrays;
    arrays.save[kArrayKitem] = GameArray{reinterpret_cast<const uint8_t*>(words), sizeof words, kArrayFound};
    EXPECT_TRUE(IsItemKindIdentified(arrays, 0));
    EXPECT_FALSE(IsItemKindIdentified(arrays, 1));
    EXPECT_TRUE(IsItemKindIdentified(arrays, 2));
    EXPECT_FALSE(IsItemKindIdentified(arrays, 3));
}
