/*
 * Searches an executable for the engine marker without loading it whole. FileHasEngineMarker opens
 * the file and wraps ReadFile as a reader, StreamHasEngineMarker pulls chunks through that reader,
 * and ContainsEngineMarker tests each filled buffer. The first match ends the scan; running out of
 * data, reaching the limit or a failed read yields false.
 */
#include "launcher/engine_marker.h"

#include <windows.h>

#include <cstring>
#include <vector>

bool ContainsEngineMarker(const unsigned char* data, size_t size)
{
    constexpr size_t kLength = sizeof(kEngineMarker);
    if (data == nullptr || size < kLength)
        return false;
    // The last offset where a whole marker still fits; the size check above keeps this subtraction
    // from wrapping.
    const unsigned char* const last = data + (size - kLength);
    const unsigned char* at = data;
    while (at <= last) {
        // Jump to the next possible first byte, then compare the whole marker there.
        at = static_cast<const unsigned char*>(std::memchr(at, kEngineMarker[0], static_cast<size_t>(last - at) + 1));
        if (at == nullptr)
            return false;
        if (std::memcmp(at, kEngineMarker, kLength) == 0)
            return true;
        ++at;
    }
    return false;
}

bool StreamHasEngineMarker(const ByteReader& read, size_t limit, size_t chunkSize)
{
    constexpr size_t kCarry = sizeof(kEngineMarker) - 1;
    if (chunkSize == 0 || limit == 0)
        return false;
    std::vector<unsigned char> buffer(kCarry + chunkSize);
    size_t carried = 0;
    size_t total = 0;
    while (total < limit) {
        size_t want = limit - total < chunkSize ? limit - total : chunkSize;
        size_t got = read(buffer.data() + carried, want);
        if (got == 0)
            return false;
        // Trims a reader that reports more than it was asked for, so filled stays within the
        // buffer.
        if (got > want)
            got = want;
        total += got;
        size_t filled = carried + got;
        if (ContainsEngineMarker(buffer.data(), filled))
            return true;
        // If one chunk ends in "hspw", those four bytes are among the seven moved to the front,
        // and the next chunk's "nd0" and zero land right behind them.
        carried = filled < kCarry ? filled : kCarry;
        std::memmove(buffer.data(), buffer.data() + filled - carried, carried);
    }
    return false;
}

bool FileHasEngineMarker(const std::wstring& path, size_t limit, size_t chunkSize)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool found = StreamHasEngineMarker(
        [file](unsigned char* buffer, size_t capacity) -> size_t {
            DWORD got = 0;
            if (!ReadFile(file, buffer, static_cast<DWORD>(capacity), &got, nullptr))
                return 0;
            return got;
        },
        limit, chunkSize);
    CloseHandle(file);
    return found;
}
