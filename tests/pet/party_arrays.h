#pragma once
// A small stand-in for the game's arrays as the pet feed reads them: 16 character records, their
// floating-point records, 100 areas, the player's layer words and the name table with the
// player's name pointer.
#include <cstdint>
#include <cstring>
#include <vector>

#include "ingame/game_arrays.h"

namespace pet_test {

class PartyArrays {
public:
    PartyArrays() : cdata(16 * 500), odcdata(16 * 40), adata(100 * 40), pcc(25), nameTable(9800 / 4)
    {
        std::memset(names, 0, sizeof names);
        for (uint32_t i = 1; i < 16; ++i)
            nameTable[i * 10] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(names[i]));
        playerPointer = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(names[0]));
    }

    void Word(size_t character, size_t word, int32_t value) { cdata[character * 500 + word] = value; }
    // Double 0 (hit points) or 1 (their maximum) of the character's floating-point record.
    void Double(size_t character, size_t index, double value)
    {
        std::memcpy(&odcdata[character * 40 + index * 2], &value, sizeof value);
    }
    void AreaWord(size_t area, size_t word, int32_t value) { adata[area * 40 + word] = value; }
    // Up to 63 bytes; the player's too (the library reads 40 of it).
    void Name(size_t character, const char* text) { std::memcpy(names[character], text, strnlen(text, 63)); }

    GameArrays View(bool withDoubles = true) const
    {
        GameArrays arrays;
        auto set = [&arrays](SaveArrayId id, const void* data, size_t bytes) {
            arrays.save[id] = GameArray{static_cast<const uint8_t*>(data), static_cast<uint32_t>(bytes), kArrayFound};
        };
        set(kArrayCdata, cdata.data(), cdata.size() * 4);
        if (withDoubles)
            set(kArrayOdcdata, odcdata.data(), odcdata.size() * 4);
        set(kArrayAdata, adata.data(), adata.size() * 4);
        set(kArrayPcc, pcc.data(), pcc.size() * 4);
        arrays.cdatan = GameArray{reinterpret_cast<const uint8_t*>(nameTable.data()), 9800, kArrayFound};
        arrays.namePointerAddress = reinterpret_cast<uintptr_t>(&playerPointer);
        return arrays;
    }

    std::vector<int32_t> cdata;
    std::vector<uint32_t> odcdata;
    std::vector<int32_t> adata;
    std::vector<int32_t> pcc;
    std::vector<uint32_t> nameTable;
    char names[16][64];
    uint32_t playerPointer;
};

} // namespace pet_test
