#pragma once
// The WM_COPYDATA records the library sends to the launcher's companion windows. Integers are
// 32-bit little-endian; narrow texts are in the game's ANSI code page.
//
// Senders fill a record and wrap it with the Make* functions (no allocation: the COPYDATASTRUCT
// points into the caller's record). Receivers use the Decode* functions, which check dwData and
// cbData before reading and never read past cbData; a record that does not fit is rejected.
#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// ---- LogLine ----

constexpr ULONG_PTR kLogLineData = 0xFFFFFF;
constexpr size_t kLogLineBufferSize = 4096; // the sender's sentence buffer, terminator included
constexpr char kLogNoticeMark = '!';        // first character of a notice of the system itself

// `text` must be NUL-terminated; cbData covers the text and its terminator.
COPYDATASTRUCT MakeLogLineCopyData(const char* text);
// Accepts dwData 0xFFFFFF and 1..4096 bytes; the text ends at the first NUL or at cbData.
bool DecodeLogLine(const COPYDATASTRUCT& data, std::string& text);

// ---- ItemInfoRecord ----

struct ItemEnchant {
    int32_t id;
    int32_t value;
};

constexpr int kItemNameChars = 64; // 63 characters and a terminator
constexpr int kItemEnchantCount = 15;

struct ItemInfoRecord {
    wchar_t name[kItemNameChars];
    int32_t chipId;   // item word 2
    int32_t itemId;   // item word 3
    int32_t flagBits; // item word 35
    ItemEnchant enchant[kItemEnchantCount]; // words 40 + 2i, 41 + 2i
};
static_assert(sizeof(wchar_t) == 2);
static_assert(sizeof(ItemEnchant) == 8);
static_assert(sizeof(ItemInfoRecord) == 260);
static_assert(offsetof(ItemInfoRecord, chipId) == 128);
static_assert(offsetof(ItemInfoRecord, itemId) == 132);
static_assert(offsetof(ItemInfoRecord, flagBits) == 136);
static_assert(offsetof(ItemInfoRecord, enchant) == 140);

constexpr ULONG_PTR kItemInfoData = 0;

// Copies at most 63 characters of `name` and zero-fills the rest of the field.
void SetItemInfoName(ItemInfoRecord& record, const wchar_t* name);
COPYDATASTRUCT MakeItemInfoCopyData(const ItemInfoRecord& record);
// Accepts dwData 0 and exactly 260 bytes; the name comes out terminated.
bool DecodeItemInfo(const COPYDATASTRUCT& data, ItemInfoRecord& record);

// ---- PetRecord ----

constexpr int kPetNameBytes = 64; // 63 bytes and a terminator

struct PetRecord {
    int32_t chipId;     // 0x00
    char name[kPetNameBytes]; // 0x04
    int32_t state;      // 0x44
    int32_t level;      // 0x48
    int32_t exp;        // 0x4C
    int32_t expNext;    // 0x50
    int32_t hp;         // 0x54
    int32_t hpMax;      // 0x58
    int32_t mp;         // 0x5C
    int32_t mpMax;      // 0x60
    int32_t st;         // 0x64
    int32_t stMax;      // 0x68
    int32_t areaWord16; // 0x6C
};
static_assert(sizeof(PetRecord) == 112);
static_assert(offsetof(PetRecord, name) == 0x04);
static_assert(offsetof(PetRecord, state) == 0x44);
static_assert(offsetof(PetRecord, level) == 0x48);
static_assert(offsetof(PetRecord, exp) == 0x4C);
static_assert(offsetof(PetRecord, expNext) == 0x50);
static_assert(offsetof(PetRecord, hp) == 0x54);
static_assert(offsetof(PetRecord, hpMax) == 0x58);
static_assert(offsetof(PetRecord, mp) == 0x5C);
static_assert(offsetof(PetRecord, mpMax) == 0x60);
static_assert(offsetof(PetRecord, st) == 0x64);
static_assert(offsetof(PetRecord, stMax) == 0x68);
static_assert(offsetof(PetRecord, areaWord16) == 0x6C);

constexpr int kPetRecordCount = 16; // the player and 15 party members
using PetRecordSet = std::array<PetRecord, kPetRecordCount>;
static_assert(sizeof(PetRecordSet) == 1792);

// Copies at most min(maxBytes, 63) bytes of `name`, stopping at its terminator, and zero-fills the rest.
void SetPetName(PetRecord& record, const char* name, size_t maxBytes);
// dwData carries the count, 16.
COPYDATASTRUCT MakePetRecordsCopyData(const PetRecordSet& records);
// Accepts dwData 16 and exactly 1792 bytes; every name comes out terminated.
bool DecodePetRecords(const COPYDATASTRUCT& data, PetRecordSet& records);

// ---- MusicRequestRecord and the music stop and close requests ----

constexpr ULONG_PTR MUSIC_REQ_PLAY = 0;
constexpr ULONG_PTR MUSIC_REQ_STOP = 2;
constexpr ULONG_PTR MUSIC_REQ_CLOSE = 3;
constexpr int kMusicNameChars = 260; // 259 characters and a terminator
constexpr char kPseudoTrackPrefix[] = "mcQvt";

struct MusicRequestRecord {
    wchar_t name[kMusicNameChars];
    int32_t month;      // game data word 11
    int32_t day;        // word 12
    int32_t hour;       // word 13
    int32_t area;       // word 20
    int32_t areaWord0;  // word 0 of the area's record
    int32_t mapObjId;   // word 16 of the area's record
    int32_t gameWord22; // word 22
    int32_t loop;
};
static_assert(sizeof(MusicRequestRecord) == 552);
static_assert(offsetof(MusicRequestRecord, month) == 520);
static_assert(offsetof(MusicRequestRecord, day) == 524);
static_assert(offsetof(MusicRequestRecord, hour) == 528);
static_assert(offsetof(MusicRequestRecord, area) == 532);
static_assert(offsetof(MusicRequestRecord, areaWord0) == 536);
static_assert(offsetof(MusicRequestRecord, mapObjId) == 540);
static_assert(offsetof(MusicRequestRecord, gameWord22) == 544);
static_assert(offsetof(MusicRequestRecord, loop) == 548);

void SetMusicRequestName(MusicRequestRecord& record, const wchar_t* name);
COPYDATASTRUCT MakeMusicPlayCopyData(const MusicRequestRecord& record);
// Stop or close: the kind in dwData, no data.
COPYDATASTRUCT MakeMusicControlCopyData(ULONG_PTR kind);

struct MusicMessage {
    ULONG_PTR kind = MUSIC_REQ_PLAY;
    MusicRequestRecord request{}; // filled for MUSIC_REQ_PLAY only
};
// Accepts a play request of exactly 552 bytes, or stop and close with cbData 0.
bool DecodeMusicMessage(const COPYDATASTRUCT& data, MusicMessage& message);
