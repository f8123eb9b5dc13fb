#pragma once
// The engine check before a launch: only an executable of the game's engine carries the class name
// of its main window, "hspwnd0" with its terminating zero, in its image.
#include <cstddef>
#include <functional>
#include <string>

inline constexpr unsigned char kEngineMarker[8] = {'h', 's', 'p', 'w', 'n', 'd', '0', 0};
// Only the start of the executable is looked at.
constexpr size_t kEngineMarkerWindow = 16u * 1024u * 1024u;
constexpr size_t kEngineMarkerChunk = 1u * 1024u * 1024u;

// True when the 8 marker bytes start at some offset 0..size-8 of data.
bool ContainsEngineMarker(const unsigned char* data, size_t size);

// Fills up to `capacity` bytes of `buffer` and returns how many it filled; 0 means the end (or a
// failed read).
using ByteReader = std::function<size_t(unsigned char* buffer, size_t capacity)>;

// Scans the first `limit` bytes that `read` delivers, `chunkSize` bytes at a time. The last 7 bytes
// of each chunk are kept in front of the next, so a marker across two chunks is found as well.
bool StreamHasEngineMarker(const ByteReader& read, size_t limit = kEngineMarkerWindow,
                           size_t chunkSize = kEngineMarkerChunk);

// The scan over the file: false when it cannot be opened or read.
bool FileHasEngineMarker(const std::wstring& path, size_t limit = kEngineMarkerWindow,
                         size_t chunkSize = kEngineMarkerChunk);
