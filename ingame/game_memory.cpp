/*
 * Game memory is read in two ways: by index, where a word outside a found array gives 0, and by
 * address, where ReadProcessMemory decides what is readable. Record reads end in the plain word
 * read and text reads in the byte read.
 */
#include "ingame/game_memory.h"

#include <windows.h>

#include <cstring>

int32_t ReadGameWord(const GameArray& array, size_t index)
{
    if (!array.Found() || index >= array.WordCount())
        return 0;
    int32_t value;
    std::memcpy(&value, array.pointer + index * 4, sizeof value);
    return value;
}

int32_t ReadGameRecordWord(const GameArray& array, size_t record, size_t recordWords, size_t word)
{
    if (word >= recordWords || recordWords == 0)
        return 0;
    // Checked before the multiplication so a huge record index cannot wrap into range.
    if (record > array.WordCount() / recordWords)
        return 0;
    return ReadGameWord(array, record * recordWords + word);
}

size_t ReadGameBytes(uintptr_t address, void* dest, size_t size)
{
    if (address == 0 || dest == nullptr || size == 0)
        return 0;
    SIZE_T done = 0;
    if (ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<const void*>(address), dest, size, &done))
        return done;
    // The text may end just before an unreadable page: read what lies before the page end.
    size_t inPage = 4096 - (address & 4095);
    // For address 0x12FF0 and size 64, 16 bytes lie before the page end and are tried alone; a
    // request within one page has nothing shorter to try.
    if (inPage >= size)
        return 0;
    done = 0;
    if (!ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<const void*>(address), dest, inPage, &done))
        return 0;
    return done;
}

size_t ReadGameText(uintptr_t address, size_t maxBytes, char* dest, size_t destSize)
{
    if (dest == nullptr || destSize == 0)
        return 0;
    dest[0] = '\0';
    size_t want = maxBytes < destSize - 1 ? maxBytes : destSize - 1;
    size_t got = ReadGameBytes(address, dest, want);
    // The search stops at the copied bytes, at most destSize - 1 of them, so the terminator has
    // room.
    size_t length = strnlen(dest, got);
    dest[length] = '\0';
    return length;
}
