#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "launcher/engine_marker.h"
#include "tests/support/test_support.h"

namespace {

const std::string kMarker("hspwnd0\0", 8);

std::string WithMarkerAt(size_t size, size_t offset)
{
    std::string bytes(size, 'x');
    bytes.replace(offset, kMarker.size(), kMarker);
    return bytes;
}

// Delivers `bytes` in pieces of at most `piece` bytes, whatever the scanner asks for.
ByteReader ReaderOver(const std::string& bytes, size_t piece)
{
    auto position = std::make_shared<size_t>(0);
    return [&bytes, piece, position](unsigned char* buffer, size_t capacity) -> size_t {
        size_t n = std::min({capacity, piece, bytes.size() - *position});
        std::memcpy(buffer, bytes.data() + *position, n);
        *position += n;
        return n;
    };
}

} // namespace

TEST(EngineMarker, BufferScanFindsTheWholeMarkerOnly)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool found;
    } cases[] = {
        {"empty", "", false},
        {"seven bytes of it", std::string("hspwnd0", 7), false},
        {"exactly the marker", kMarker, true},
        {"at offset 0", WithMarkerAt(100, 0), true},
        {"ending at the last byte", WithMarkerAt(100, 92), true},
        {"in the middle", WithMarkerAt(100, 40), true},
        {"without its zero", std::string("xxhspwnd0yy"), false},
        {"other case", std::string("HSPWND0\0", 8), false},
        {"near misses first", std::string("hhspwnhspwnd1\0hspwnd0\0", 22), true},
        {"marker cut at the end", std::string("xxxhspwnd0", 10), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ContainsEngineMarker(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()), c.found)
            << c.name;
    }
    EXPECT_FALSE(ContainsEngineMarker(nullptr, 100));
}

TEST(EngineMarker, StreamFindsMarkersAcrossChunkAndReadBoundaries)
{
    // Chunk 16: markers straddling each boundary position, and short reads that split it further.
    for (size_t offset = 0; offset + 8 <= 64; ++offset) {
        std::string bytes = WithMarkerAt(64, offset);
        for (size_t piece : {size_t(3), size_t(16), size_t(64)}) {
            EXPECT_TRUE(StreamHasEngineMarker(ReaderOver(bytes, piece), 1000, 16))
                << "offset " << offset << " piece " << piece;
        }
    }
    std::string none(64, 'h');
    EXPECT_FALSE(StreamHasEngineMarker(ReaderOver(none, 5), 1000, 16));
}

TEST(EngineMarker, OnlyTheWindowIsScanned)
{
    const size_t window = 100;
    // Ends at the last byte of the window: found; one byte later: not.
    std::string atEnd = WithMarkerAt(200, window - 8);
    EXPECT_TRUE(StreamHasEngineMarker(ReaderOver(atEnd, 1000), window, 7));
    std::string pastEnd = WithMarkerAt(200, window - 7);
    EXPECT_FALSE(StreamHasEngineMarker(ReaderOver(pastEnd, 1000), window, 7));
    EXPECT_FALSE(StreamHasEngineMarker(ReaderOver(pastEnd, 1000), window, 1000));
}

TEST(EngineMarker, FilesUpToAndPastSixteenMebibytes)
{
    qvt_test::TempDir dir(L"engine-marker");
    struct Case {
        const wchar_t* name;
        size_t size;
        size_t offset; // SIZE_MAX: no marker
        bool found;
    } cases[] = {
        {L"start.exe", 4096, 0, true},
        {L"end.exe", 4096, 4088, true},
        {L"none.exe", 4096, SIZE_MAX, false},
        {L"tiny.exe", 5, SIZE_MAX, false},
        {L"window-end.exe", kEngineMarkerWindow + 4096, kEngineMarkerWindow - 8, true},
        {L"chunk-edge.exe", 3 * kEngineMarkerChunk, kEngineMarkerChunk - 3, true},
        {L"past-window.exe", kEngineMarkerWindow + 4096, kEngineMarkerWindow - 7, false},
    };
    for (const Case& c : cases) {
        std::string bytes(c.size, '\x90');
        if (c.offset != SIZE_MAX)
            bytes.replace(c.offset, kMarker.size(), kMarker);
        ASSERT_TRUE(qvt_test::WriteFileBytes(dir / c.name, bytes));
        EXPECT_EQ(FileHasEngineMarker(dir / c.name), c.found) << std::string(c.name, c.name + wcslen(c.name));
    }
    EXPECT_FALSE(FileHasEngineMarker(dir / L"missing.exe"));
    EXPECT_FALSE(FileHasEngineMarker(dir.Path())); // a folder cannot be read
}
