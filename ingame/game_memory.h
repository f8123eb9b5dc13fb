#pragma once
// The one way the library reads the game's memory. Every array the library knows comes with its
// size, and every read is checked against it: an index taken from the game (a page, a quest id, a
// character index) can be anything, and a bad one must give 0, never a fault or a stray read.
// Nothing here ever writes into the game's memory.
#include <cstddef>
#include <cstdint>

// One array of the game: where it is, how many bytes it has, and how far its search got.
enum GameArrayState : int {
    kArrayNotFound = 0,
    kArraySearchFailed = 1,
    kArrayFound = 2,
};

struct GameArray {
    const uint8_t* pointer = nullptr;
    uint32_t size = 0; // bytes
    int state = kArrayNotFound;

    bool Found() const { return state == kArrayFound && pointer != nullptr; }
    uint32_t WordCount() const { return size / 4; }
};

// Word `index` (32-bit, little-endian) of the array; 0 when the array is not found or the word
// lies outside it.
int32_t ReadGameWord(const GameArray& array, size_t index);
// Word `word` of record `record` when the array is a table of records of `recordWords` words.
int32_t ReadGameRecordWord(const GameArray& array, size_t record, size_t recordWords, size_t word);
// Bytes at an address the game handed us (a text pointer read from a table): copied with
// ReadProcessMemory, so an address that is not readable gives 0 bytes instead of a fault.
// Returns the number of bytes copied (0 to size).
size_t ReadGameBytes(uintptr_t address, void* dest, size_t size);
// A NUL-terminated narrow text at `address`, at most maxBytes bytes read, always terminated in
// `dest` (destSize bytes, at least 1). Returns the text's length.
size_t ReadGameText(uintptr_t address, size_t maxBytes, char* dest, size_t destSize);
