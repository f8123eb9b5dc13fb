/*
 * Checks the functions that pack log lines, items, pets and music requests into COPYDATASTRUCT
 * messages and decode them again. Records go through a Make function and back, then hand-built
 * messages with wrong sizes, kinds or pointers must be refused. A decoder has to judge dwData,
 * cbData and lpData before it reads, and has to end each name inside its array. The malformed and
 * unterminated data sits against an unreadable page, so one byte read too far stops the test run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/records.h"

namespace {

// Bytes placed right before a page that may not be read: a decoder that reads past cbData crashes.
class FencedBytes {
public:
    // Three pages in one block: two that can be written and a third without access, which is the
    // fence. The protection is set on the last page alone, so Place has 8192 bytes to work with.
    FencedBytes()
    {
        base_ = static_cast<char*>(VirtualAlloc(nullptr, 3 * kPage, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old = 0;
        VirtualProtect(base_ + 2 * kPage, kPage, PAGE_NOACCESS, &old);
    }
    ~FencedBytes() { VirtualFree(base_, 0, MEM_RELEASE); }
    // A copy would hold the same base_ and release the block twice.
    FencedBytes(const FencedBytes&) = delete;
    FencedBytes& operator=(const FencedBytes&) = delete;

    // A copy of `size` bytes of `data` that ends exactly at the fence.
    void* Place(const void* data, size_t size)
    {
        // 260 bytes start at offset 7932 and end at 8191, the last readable byte. Each call writes
        // over the end of the same block, so a pointer from an earlier call then shows the newer
        // data. Size 0 returns the fence itself.
        char* at = base_ + 2 * kPage - size;
        std::memcpy(at, data, size);
        return at;
    }

private:
    static constexpr size_t kPage = 4096;
    char* base_;
};

// Builds a message without the Make functions, so that cbData can disagree with the bytes really
// there. The pointer is stored as it is, and the data must outlive the decode.
COPYDATASTRUCT Copy(ULONG_PTR kind, DWORD size, void* data)
{
    COPYDATASTRUCT copy{};
    copy.dwData = kind;
    copy.cbData = size;
    copy.lpData = data;
    return copy;
}

ItemInfoRecord SampleItem()
{
    ItemInfoRecord item{};
    SetItemInfoName(item, L"Silver sword");
    item.chipId = 55;
    item.itemId = 1001;
    item.flagBits = 0x406;
    // Each entry differs, such as {10003, -3} for i = 3, so shifted or swapped values show up in
    // the comparison.
    for (int i = 0; i < kItemEnchantCount; ++i)
        item.enchant[i] = {10000 + i, -i};
    return item;
}

TEST(Records, RoundTrips)
{
    std::string text;
    const char line[] = "!Equip set 3 saved.";
    ASSERT_TRUE(DecodeLogLine(MakeLogLineCopyData(line), text));
    EXPECT_EQ(text, line);
    // The terminator is sent too: 19 characters make 20 bytes.
    EXPECT_EQ(MakeLogLineCopyData(line).cbData, sizeof(line));

    ItemInfoRecord item = SampleItem(), itemBack{};
    ASSERT_TRUE(DecodeItemInfo(MakeItemInfoCopyData(item), itemBack));
    EXPECT_EQ(std::memcmp(&item, &itemBack, sizeof(item)), 0);

    PetRecordSet pets{}, petsBack{};
    for (int i = 0; i < kPetRecordCount; ++i) {
        SetPetName(pets[i], ("Pet " + std::to_string(i)).c_str(), 40);
        pets[i].level = i;
        pets[i].areaWord16 = -i;
    }
    COPYDATASTRUCT petCopy = MakePetRecordsCopyData(pets);
    // dwData holds the number of records: 16 of 112 bytes each make 1792.
    EXPECT_EQ(petCopy.dwData, 16u);
    EXPECT_EQ(petCopy.cbData, 1792u);
    ASSERT_TRUE(DecodePetRecords(petCopy, petsBack));
    EXPECT_EQ(std::memcmp(pets.data(), petsBack.data(), sizeof(pets)), 0);

    MusicRequestRecord music{};
    SetMusicRequestName(music, L"mcQvtBabyDan");
    music.month = 12;
    music.loop = 1;
    MusicMessage message;
    ASSERT_TRUE(DecodeMusicMessage(MakeMusicPlayCopyData(music), message));
    EXPECT_EQ(message.kind, MUSIC_REQ_PLAY);
    EXPECT_EQ(std::memcmp(&music, &message.request, sizeof(music)), 0);
    for (ULONG_PTR kind : {MUSIC_REQ_STOP, MUSIC_REQ_CLOSE}) {
        ASSERT_TRUE(DecodeMusicMessage(MakeMusicControlCopyData(kind), message));
        EXPECT_EQ(message.kind, kind);
    }
}

TEST(Records, NoItemChosenIsAllZeros)
{
    // Choosing nothing still sends a full-sized record, not an empty message.
    ItemInfoRecord none{};
    COPYDATASTRUCT copy = MakeItemInfoCopyData(none);
    ASSERT_EQ(copy.cbData, 260u);
    const unsigned char* bytes = static_cast<const unsigned char*>(copy.lpData);
    for (DWORD i = 0; i < copy.cbData; ++i)
        ASSERT_EQ(bytes[i], 0) << i;
}

enum Decoder { kLog, kItem, kPets, kMusic };

// Lets one table drive all four decoders. The decoded values are dropped; the result is just
// whether the message was accepted.
bool Decode(Decoder decoder, const COPYDATASTRUCT& copy)
{
    ItemInfoRecord item;
    PetRecordSet pets;
    MusicMessage music;
    std::string text;
    switch (decoder) {
    case kLog:
        return DecodeLogLine(copy, text);
    case kItem:
        return DecodeItemInfo(copy, item);
    case kPets:
        return DecodePetRecords(copy, pets);
    case kMusic:
        return DecodeMusicMessage(copy, music);
    }
    return false;
}

TEST(Records, HostileRecordsAreRejectedWithoutReadingPastCbData)
{
    FencedBytes fence;
    static char bytes[2000];
    struct Case {
        const char* what;
        Decoder decoder;
        ULONG_PTR kind;
        size_t size;    // cbData
        // Differs from size in one case: the log line that claims 4097 bytes has 1 before the
        // fence, so it must be refused from cbData alone, before the text is scanned.
        size_t present; // bytes really there before the fence
    } cases[] = {
        {"item short", kItem, 0, 259, 259},
        {"item long", kItem, 0, 261, 261},
        {"item wrong dwData", kItem, 1, 260, 260},
        {"pets short", kPets, 16, 1791, 1791},
        {"pets long", kPets, 16, 1793, 1793},
        {"pets wrong count", kPets, 15, 1792, 1792},
        {"music play short", kMusic, MUSIC_REQ_PLAY, 551, 551},
        {"music play long", kMusic, MUSIC_REQ_PLAY, 553, 553},
        {"music stop with data", kMusic, MUSIC_REQ_STOP, 4, 4},
        {"music close with data", kMusic, MUSIC_REQ_CLOSE, 552, 552},
        {"music unknown kind", kMusic, 1, 552, 552},
        {"log empty", kLog, kLogLineData, 0, 0},
        {"log longer than the sender's buffer", kLog, kLogLineData, 4097, 1},
        {"log wrong dwData", kLog, 0, 5, 5},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(Decode(c.decoder, Copy(c.kind, static_cast<DWORD>(c.size), fence.Place(bytes, c.present))))
            << c.what;
    // A null pointer with a size.
    EXPECT_FALSE(Decode(kItem, Copy(0, 260, nullptr)));
    // Kind and size are right in these calls, which leaves the null pointer as the one reason to
    // refuse.
    EXPECT_FALSE(Decode(kPets, Copy(16, 1792, nullptr)));
    EXPECT_FALSE(Decode(kMusic, Copy(MUSIC_REQ_PLAY, 552, nullptr)));
    EXPECT_FALSE(Decode(kLog, Copy(kLogLineData, 5, nullptr)));
}

TEST(Records, UnterminatedTextsStopAtTheRecordsEnd)
{
    FencedBytes fence;
    // A log line without terminator that ends at the fence: all of it, nothing more.
    std::string line(300, 'x');
    std::string text;
    ASSERT_TRUE(DecodeLogLine(Copy(kLogLineData, 300, fence.Place(line.data(), line.size())), text));
    EXPECT_EQ(text, line);
    // A terminator inside ends the text there.
    ASSERT_TRUE(DecodeLogLine(Copy(kLogLineData, 6, fence.Place("ab\0cd", 6)), text));
    // The 6 bytes are a, b, zero, c, d and the literal's own terminator; the first zero wins.
    EXPECT_EQ(text, "ab");

    // Names filled to the last byte come out terminated.
    ItemInfoRecord item{};
    for (wchar_t& c : item.name)
        c = L'N';
    ItemInfoRecord itemOut;
    ASSERT_TRUE(DecodeItemInfo(Copy(0, 260, fence.Place(&item, sizeof(item))), itemOut));
    // All 64 characters were filled, so the decoder gives up the last one for the terminator.
    // Without it, building this string would read on past the name.
    EXPECT_EQ(std::wstring(itemOut.name).size(), 63u);

    PetRecordSet pets{};
    for (PetRecord& pet : pets)
        std::memset(pet.name, 'P', sizeof(pet.name));
    PetRecordSet petsOut;
    ASSERT_TRUE(DecodePetRecords(Copy(16, 1792, fence.Place(pets.data(), sizeof(pets))), petsOut));
    for (const PetRecord& pet : petsOut)
        EXPECT_EQ(std::strlen(pet.name), 63u);

    MusicRequestRecord music{};
    for (wchar_t& c : music.name)
        c = L'M';
    MusicMessage musicOut;
    ASSERT_TRUE(DecodeMusicMessage(Copy(MUSIC_REQ_PLAY, 552, fence.Place(&music, sizeof(music))), musicOut));
    EXPECT_EQ(std::wstring(musicOut.request.name).size(), 259u);
}

TEST(Records, NameSettersCutAndClear)
{
    ItemInfoRecord item;
    // The fill makes every byte nonzero, so a terminator or cleared tail can come from the setter
    // alone.
    std::memset(&item, 0x55, sizeof(item));
    SetItemInfoName(item, std::wstring(100, L'a').c_str());
    EXPECT_EQ(std::wstring(item.name), std::wstring(63, L'a'));
    SetItemInfoName(item, L"ab");
    EXPECT_EQ(std::wstring(item.name), L"ab");
    for (int i = 2; i < kItemNameChars; ++i)
        ASSERT_EQ(item.name[i], 0) << i; // nothing of the longer name is left behind
    SetItemInfoName(item, nullptr);
    EXPECT_EQ(item.name[0], 0);

    PetRecord pet;
    std::memset(&pet, 0x55, sizeof(pet));
    // The last argument limits how many bytes are read from the source, and the array sets a
    // second limit: 40 gives 40 characters, while 1000 gives 63 and a terminator.
    SetPetName(pet, std::string(100, 'p').c_str(), 40); // the player's name: 40 bytes read
    EXPECT_EQ(std::string(pet.name), std::string(40, 'p'));
    SetPetName(pet, std::string(100, 'q').c_str(), 1000);
    EXPECT_EQ(std::string(pet.name), std::string(63, 'q'));

    MusicRequestRecord music{};
    // The same cut for the longer music name: 400 characters become 259 and a terminator.
    SetMusicRequestName(music, std::wstring(400, L'm').c_str());
    EXPECT_EQ(std::wstring(music.name).size(), 259u);
}

} // namespace
