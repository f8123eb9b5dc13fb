#pragma once
// The pet feed's pure parts: the icon strip's file layout, where each character's icon comes
// from, the player's body-part layers, and the 16 records filled from the game's arrays.
#include <cstddef>
#include <cstdint>

#include "common/records.h"
#include "ingame/game_arrays.h"

// ---- the icon strip ----

constexpr int kPetIconSize = 48;
constexpr int kPetIconCount = kPetRecordCount;
constexpr int kPetStripWidth = kPetIconSize * kPetIconCount; // 768
constexpr int kPetStripHeight = kPetIconSize;
constexpr size_t kPetStripRowBytes = kPetStripWidth * 3;                    // 2304, no padding needed
constexpr size_t kPetStripPixelBytes = kPetStripRowBytes * kPetStripHeight; // 110,592
constexpr size_t kPetStripFileHeaderBytes = 14;
constexpr size_t kPetStripInfoHeaderBytes = 40;
constexpr size_t kPetStripHeaderBytes = kPetStripFileHeaderBytes + kPetStripInfoHeaderBytes;
constexpr size_t kPetStripFileBytes = kPetStripHeaderBytes + kPetStripPixelBytes; // 110,646
// The pixels are read into a buffer of this size.
constexpr size_t kPetPixelBufferBytes = 256 * 1024;
static_assert(kPetStripPixelBytes <= kPetPixelBufferBytes);

// The file header ("BM", size, pixel offset 54) and the info header (768 x 48, one plane, 24 bits,
// no compression, everything else 0), little-endian, as they stand at the start of the file.
void WritePetStripHeaders(uint8_t (&out)[kPetStripHeaderBytes]);

// ---- icon sources ----

constexpr int kCharacterSheetColumns = 33;
constexpr int32_t kChipVariants = 1000; // chips n and n + 1000 share one picture

// Character i's chip: cdata word 7 modulo 1000, 0 while cdata is unknown.
int32_t PetChip(const GameArrays& arrays, size_t character);

struct PixelPoint {
    int x;
    int y;
};
// The top-left corner of the chip's tile in the character sheet.
PixelPoint SheetTileOrigin(int32_t chip);

// One layer of the player's figure: its kind (a word of the layer file names) and number.
struct BodyLayer {
    const wchar_t* kind;
    int32_t number;
};
constexpr size_t kMaxBodyLayers = 16;
// The player's layers in drawing order, from the pcc words and the conditions that hide some of
// them; returns how many were written into `out`.
size_t PlanPlayerLayers(const GameArrays& arrays, BodyLayer (&out)[kMaxBodyLayers]);

// What goes into the strip from the game: the 16 chips and the player's layers. A strip built
// from equal inputs is the same strip (the picture files aside, which the game does not change).
struct PetStripInputs {
    int32_t chips[kPetIconCount];
    BodyLayer layers[kMaxBodyLayers];
    size_t layerCount;
};
void ReadPetStripInputs(const GameArrays& arrays, PetStripInputs& inputs);
bool SamePetStripInputs(const PetStripInputs& a, const PetStripInputs& b);

// ---- the records ----

// A game value kept as a double, clamped to the 32-bit range and truncated (NaN gives 0).
int32_t ClampToInt32(double value);

// The 16 records of characters 0-15 from the arrays; a field whose array is unknown is 0, a name
// that cannot be read is empty.
void FillPetRecords(const GameArrays& arrays, PetRecordSet& records);
