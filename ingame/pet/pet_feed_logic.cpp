/*
 * Turns the game's arrays into what the pet feed hands on: the icon strip's inputs and file
 * headers, and the records for the pet window. ReadPetStripInputs takes the chips from PetChip and
 * the layers from PlanPlayerLayers into a copy, which the strip worker can use without touching
 * the arrays and compare through SamePetStripInputs to skip a needless build. FillPetRecords is a
 * separate path that refills the whole record set on each call. Nothing here draws, opens a file
 * or keeps state between calls.
 */
#include "ingame/pet/pet_feed_logic.h"

#include <cmath>
#include <cstring>

namespace {

// Character record words (cdata).
constexpr size_t kStateWord = 0;
constexpr size_t kChipWord = 7;
constexpr size_t kExpWord = 35;
constexpr size_t kExpNextWord = 36;
constexpr size_t kLevelWord = 38;
constexpr size_t kHpWord = 50;
constexpr size_t kHpMaxWord = 51;
constexpr size_t kStWord = 52;
constexpr size_t kStMaxWord = 53;
constexpr size_t kMpWord = 55;
constexpr size_t kMpMaxWord = 56;
constexpr size_t kAreaWord = 80;
// odcdata: 160 bytes a character, its first two doubles are the hit points and their maximum.
constexpr size_t kOdcdataRecordWords = 40;
// adata: 40 words an area.
constexpr size_t kAdataRecordWords = 40;
constexpr size_t kAreaPetWord = 16;

void PutWord16(uint8_t* at, uint16_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

// Shifting puts the low byte first whatever the host's byte order: the strip's file size 110,646
// (0x0001B036) is stored as 36 B0 01 00.
void PutWord32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

int32_t CharacterWord(const GameArrays& arrays, size_t character, size_t word)
{
    return ReadGameRecordWord(arrays.cdata(), character, kCdataRecordWords, word);
}

// Double `index` (0 or 1) of the character's odcdata record; false when it is not all inside the array.
bool ReadOdcDouble(const GameArrays& arrays, size_t character, size_t index, double& value)
{
    const GameArray& odcdata = arrays.odcdata();
    // The division rounds down, so a cut-off last record is refused whole: with 60 words only
    // character 0 can be read. Testing the index this way also keeps the multiplication below from
    // overflowing.
    if (!odcdata.Found() || character >= odcdata.WordCount() / kOdcdataRecordWords)
        return false;
    size_t word = character * kOdcdataRecordWords + index * 2;
    uint32_t halves[2] = {static_cast<uint32_t>(ReadGameWord(odcdata, word)),
                          static_cast<uint32_t>(ReadGameWord(odcdata, word + 1))};
    // The double lies in the array as two 32-bit words, low half first. Copying the bytes avoids
    // reading it through a pointer of the wrong type.
    std::memcpy(&value, halves, sizeof value);
    return true;
}

// A layer drawn only while the pcc word that hides it is 0 (hideWord 0: always drawn).
struct LayerRule {
    const wchar_t* kind;
    size_t numberWord;
    size_t hideWord;
};
// Row order is drawing order: a later layer paints over an earlier one, so moving a row changes
// the figure. The same number word may serve two rows, as word 4 does for both mantle kinds.
constexpr LayerRule kPlayerLayers[kMaxBodyLayers] = {
    {L"mantle", 4, 24}, {L"hairback", 1, 0}, {L"body", 15, 0},       {L"eye", 14, 0},
    {L"pants", 7, 0},   {L"cloth", 9, 0},    {L"chest", 2, 20},      {L"leg", 3, 21},
    {L"belt", 5, 22},   {L"glove", 8, 23},   {L"mantleback", 4, 24}, {L"hair", 1, 0},
    {L"subhair", 10, 0}, {L"etc", 11, 0},    {L"etc", 12, 0},        {L"etc", 13, 0},
};

} // namespace

void WritePetStripHeaders(uint8_t (&out)[kPetStripHeaderBytes])
{
    // The image size field is among those left 0, which the format allows for uncompressed pixels.
    std::memset(out, 0, sizeof out);
    out[0] = 'B';
    out[1] = 'M';
    PutWord32(out + 2, static_cast<uint32_t>(kPetStripFileBytes));
    PutWord32(out + 10, static_cast<uint32_t>(kPetStripHeaderBytes));
    uint8_t* info = out + kPetStripFileHeaderBytes;
    PutWord32(info + 0, static_cast<uint32_t>(kPetStripInfoHeaderBytes));
    PutWord32(info + 4, kPetStripWidth);
    PutWord32(info + 8, kPetStripHeight); // positive: bottom-up rows
    PutWord16(info + 12, 1);
    PutWord16(info + 14, 24);
}

int32_t PetChip(const GameArrays& arrays, size_t character)
{
    return CharacterWord(arrays, character, kChipWord) % kChipVariants;
}

// Tiles are counted row by row, 33 to a row: chip 205 is column 7 of row 6, so its corner is (336,
// 288).
PixelPoint SheetTileOrigin(int32_t chip)
{
    return {chip % kCharacterSheetColumns * kPetIconSize, chip / kCharacterSheetColumns * kPetIconSize};
}

size_t PlanPlayerLayers(const GameArrays& arrays, BodyLayer (&out)[kMaxBodyLayers])
{
    const GameArray& pcc = arrays.pcc();
    size_t count = 0;
    for (const LayerRule& rule : kPlayerLayers) {
        if (rule.hideWord != 0 && ReadGameWord(pcc, rule.hideWord) != 0)
            continue;
        // Hidden layers leave no gap, so the entries stay packed. Each rule adds at most one, and
        // the table has exactly as many rows as `out` has places.
        out[count++] = {rule.kind, ReadGameWord(pcc, rule.numberWord)};
    }
    return count;
}

int32_t ClampToInt32(double value)
{
    // NaN fails every comparison, so it must be caught before the range tests. Converting it, or a
    // value out of range, to an integer is undefined; in range the fraction is dropped, 12.9
    // giving 12 and -3.7 giving -3.
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return INT32_MAX;
    if (value <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

void ReadPetStripInputs(const GameArrays& arrays, PetStripInputs& inputs)
{
    for (int i = 0; i < kPetIconCount; ++i)
        inputs.chips[i] = PetChip(arrays, static_cast<size_t>(i));
    inputs.layerCount = PlanPlayerLayers(arrays, inputs.layers);
}

bool SamePetStripInputs(const PetStripInputs& a, const PetStripInputs& b)
{
    if (a.layerCount != b.layerCount)
        return false;
    for (int i = 0; i < kPetIconCount; ++i) {
        if (a.chips[i] != b.chips[i])
            return false;
    }
    // Entries past layerCount were never filled in, so only the counted ones may be compared.
    for (size_t i = 0; i < a.layerCount; ++i) {
        // The kinds point into one table of names.
        if (a.layers[i].kind != b.layers[i].kind || a.layers[i].number != b.layers[i].number)
            return false;
    }
    return true;
}

void FillPetRecords(const GameArrays& arrays, PetRecordSet& records)
{
    // Clearing first makes 0 the result for a hit point field whose read is refused below.
    std::memset(records.data(), 0, sizeof(PetRecordSet));
    // Chosen once for all records: when odcdata is found, a character outside it keeps 0 hit
    // points and does not fall back to the cdata words.
    const bool doubles = arrays.odcdata().Found();
    for (size_t i = 0; i < records.size(); ++i) {
        PetRecord& record = records[i];
        record.chipId = CharacterWord(arrays, i, kChipWord);

        // Game names are read 40 bytes at most; a player name without a terminator ends there.
        char name[kGameNameBytes + 1];
        if (i == 0)
            ReadPlayerName(arrays, name, sizeof name);
        else
            ReadCharacterName(arrays, i, name, sizeof name);
        SetPetName(record, name, kGameNameBytes);

        record.state = CharacterWord(arrays, i, kStateWord);
        record.level = CharacterWord(arrays, i, kLevelWord);
        record.exp = CharacterWord(arrays, i, kExpWord);
        record.expNext = CharacterWord(arrays, i, kExpNextWord);
        double hp = 0;
        double hpMax = 0;
        if (doubles) {
            if (ReadOdcDouble(arrays, i, 0, hp))
                record.hp = ClampToInt32(hp);
            if (ReadOdcDouble(arrays, i, 1, hpMax))
                record.hpMax = ClampToInt32(hpMax);
        } else {
            record.hp = CharacterWord(arrays, i, kHpWord);
            record.hpMax = CharacterWord(arrays, i, kHpMaxWord);
        }
        record.mp = CharacterWord(arrays, i, kMpWord);
        record.mpMax = CharacterWord(arrays, i, kMpMaxWord);
        record.st = CharacterWord(arrays, i, kStWord);
        record.stMax = CharacterWord(arrays, i, kStMaxWord);
        // A negative area number turns into a huge record index, which the bounded read refuses.
        size_t area = static_cast<size_t>(static_cast<uint32_t>(CharacterWord(arrays, i, kAreaWord)));
        record.areaWord16 = ReadGameRecordWord(arrays.adata(), area, kAdataRecordWords, kAreaPetWord);
    }
}
