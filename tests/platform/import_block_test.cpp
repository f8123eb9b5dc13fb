/*
 * Checks, on made-up descriptors, the bytes that give a program a new import directory with one
 * extra library ahead of its own entries. BuildImportBlock produces the block, and the tests read
 * it back by subtracting the block's base from each relative address. The same bytes go through
 * ParseRestoreRecord and CountImportDescriptors, so the writing and reading sides are held against
 * each other. The tests share no state and can run in any order.
 */
#include "platform/detours/import_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The arguments do not follow the field order of the structure: the name comes first, then the
// lookup table, then the address table.
IMAGE_IMPORT_DESCRIPTOR Descriptor(DWORD name, DWORD lookup, DWORD addresses, DWORD stamp = 0)
{
    IMAGE_IMPORT_DESCRIPTOR d{};
    d.OriginalFirstThunk = lookup;
    d.TimeDateStamp = stamp;
    d.Name = name;
    d.FirstThunk = addresses;
    return d;
}

// Copies the value out because an offset into a byte vector need not be aligned for T. The caller
// must keep offset + sizeof(T) within the bytes.
template <class T>
T At(const std::vector<uint8_t>& bytes, size_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}

TEST(ImportBlock, LibraryFirstByOrdinalOneThenTheChildsOwnImports)
{
    const IMAGE_IMPORT_DESCRIPTOR original[] = {Descriptor(0x3000, 0x3100, 0x3200, 0xFFFFFFFF),
                                                Descriptor(0x3010, 0x3110, 0x3210)};
    const uint32_t blockRva = 0x50000;
    kit::ImportBlock block = kit::BuildImportBlock(original, {0x2000, 60}, {0x280, 40}, blockRva, "C:\\Game\\Qvt.dll");
    const std::vector<uint8_t>& bytes = block.bytes;

    ASSERT_EQ(block.import.VirtualAddress, blockRva + sizeof(kit::RestoreRecord));
    // Four descriptors: the library, the two original ones and the zeroed one that ends the list.
    ASSERT_EQ(block.import.Size, 4 * sizeof(IMAGE_IMPORT_DESCRIPTOR));
    size_t first = block.import.VirtualAddress - blockRva;
    auto library = At<IMAGE_IMPORT_DESCRIPTOR>(bytes, first);
    // Lookup and address table each hold one import by ordinal 1 followed by a zero that ends the
    // table.
    EXPECT_EQ(At<uint32_t>(bytes, library.OriginalFirstThunk - blockRva), kit::kImportByOrdinal1);
    EXPECT_EQ(At<uint32_t>(bytes, library.OriginalFirstThunk - blockRva + 4), 0u);
    EXPECT_EQ(At<uint32_t>(bytes, library.FirstThunk - blockRva), kit::kImportByOrdinal1);
    EXPECT_EQ(At<uint32_t>(bytes, library.FirstThunk - blockRva + 4), 0u);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + library.Name - blockRva), "C:\\Game\\Qvt.dll");

    auto own0 = At<IMAGE_IMPORT_DESCRIPTOR>(bytes, first + sizeof(IMAGE_IMPORT_DESCRIPTOR));
    auto own1 = At<IMAGE_IMPORT_DESCRIPTOR>(bytes, first + 2 * sizeof(IMAGE_IMPORT_DESCRIPTOR));
    EXPECT_EQ(own0.Name, 0x3000u);
    EXPECT_EQ(own0.FirstThunk, 0x3200u);
    EXPECT_EQ(own0.TimeDateStamp, 0u);  // no longer bound: the bound-import entry is cleared
    EXPECT_EQ(own1.OriginalFirstThunk, 0x3110u);
    EXPECT_EQ(kit::CountImportDescriptors({bytes.data() + first, bytes.size() - first}), 3u);

    auto record = kit::ParseRestoreRecord(bytes, blockRva);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->import.VirtualAddress, 0x2000u);
    EXPECT_EQ(record->import.Size, 60u);
    EXPECT_EQ(record->boundImport.VirtualAddress, 0x280u);
    EXPECT_EQ(record->boundImport.Size, 40u);
}

TEST(ImportBlock, RestoreRecordMustBeOursAndWhereItSaysItIs)
{
    kit::ImportBlock block = kit::BuildImportBlock({}, {0, 0}, {0, 0}, 0x50000, "q.dll");
    // With no original imports, the library and the terminator remain.
    EXPECT_EQ(block.import.Size, 2 * sizeof(IMAGE_IMPORT_DESCRIPTOR));
    EXPECT_TRUE(kit::ParseRestoreRecord(block.bytes, 0x50000).has_value());
    // The bytes are unchanged and only the claimed base differs, so the record must carry its own
    // position.
    EXPECT_FALSE(kit::ParseRestoreRecord(block.bytes, 0x60000).has_value());
    std::vector<uint8_t> damaged = block.bytes;
    damaged[0] ^= 1;
    EXPECT_FALSE(kit::ParseRestoreRecord(damaged, 0x50000).has_value());
    EXPECT_FALSE(kit::ParseRestoreRecord({block.bytes.data(), 16}, 0x50000).has_value());
}

TEST(ImportBlock, DescriptorListEndsAtNoNameOrNoAddressTable)
{
    // Either zero field ends the list by itself: the second entry here has no name, and the third
    // one below has no address table.
    const IMAGE_IMPORT_DESCRIPTOR noName[] = {Descriptor(1, 2, 3), Descriptor(0, 2, 3)};
    const IMAGE_IMPORT_DESCRIPTOR noTable[] = {Descriptor(1, 2, 3), Descriptor(1, 2, 3), Descriptor(1, 2, 0)};
    // Nothing ends this list within its bytes, so the count must be refused and not run past the
    // end.
    const IMAGE_IMPORT_DESCRIPTOR unterminated[] = {Descriptor(1, 2, 3)};
    // Taking the array by reference keeps its full size, so sizeof covers every descriptor.
    auto bytes = [](const auto& list) {
        return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(list), sizeof(list));
    };
    EXPECT_EQ(kit::CountImportDescriptors(bytes(noName)), 1u);
    EXPECT_EQ(kit::CountImportDescriptors(bytes(noTable)), 2u);
    EXPECT_FALSE(kit::CountImportDescriptors(bytes(unterminated)).has_value());
}

} // namespace
