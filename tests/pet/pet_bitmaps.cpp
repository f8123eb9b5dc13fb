/*
 * Makes uncompressed bitmaps in memory, writes them to disk and reads single pixels back from file
 * bytes. The writers all go through MakeBitmap, and BitmapPixel undoes its layout: a 54-byte
 * header, then padded rows from the bottom up, in blue, green, red order. Both sides share
 * RowBytes, so a change to the layout must be made in both.
 */
#include "tests/pet/pet_bitmaps.h"

#include <cstdint>
#include <cstring>

#include "tests/support/test_support.h"

namespace pet_test {

namespace {

void Put32(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
}

uint32_t Get32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    // The uint8_t cast keeps a byte such as 0x90 from sign-extending over the higher bytes.
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    return value;
}

// BMP rows are padded to a multiple of 4 bytes: width 5 needs 15 and takes 16.
int RowBytes(int width) { return (width * 3 + 3) & ~3; }

} // namespace

std::string MakeBitmap(int width, int height, const std::function<COLORREF(int x, int y)>& color)
{
    const int row = RowBytes(width);
    std::string bytes(54 + static_cast<size_t>(row) * height, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes, 2, static_cast<uint32_t>(bytes.size()));
    Put32(bytes, 10, 54);
    Put32(bytes, 14, 40);
    Put32(bytes, 18, static_cast<uint32_t>(width));
    Put32(bytes, 22, static_cast<uint32_t>(height));
    bytes[26] = 1;
    bytes[28] = 24;
    for (int y = 0; y < height; ++y) {
        // A positive height means the bottom row is stored first, so y = 0 lands in the last row.
        size_t line = 54 + static_cast<size_t>(height - 1 - y) * row;
        for (int x = 0; x < width; ++x) {
            COLORREF c = color(x, y);
            bytes[line + x * 3] = static_cast<char>(GetBValue(c));
            bytes[line + x * 3 + 1] = static_cast<char>(GetGValue(c));
            bytes[line + x * 3 + 2] = static_cast<char>(GetRValue(c));
        }
    }
    return bytes;
}

bool WriteBitmap(const std::wstring& path, int width, int height, const std::function<COLORREF(int x, int y)>& color)
{
    return qvt_test::WriteFileBytes(path, MakeBitmap(width, height, color));
}

bool WriteSolidBitmap(const std::wstring& path, int width, int height, COLORREF color)
{
    return WriteBitmap(path, width, height, [color](int, int) { return color; });
}

COLORREF BitmapPixel(const std::string& bytes, int x, int y)
{
    // 0xFFFFFFFF cannot equal an RGB value, whose top byte is zero, so a short or half-written
    // file fails a colour comparison.
    if (bytes.size() < 54)
        return 0xFFFFFFFF;
    int width = static_cast<int>(Get32(bytes, 18));
    int height = static_cast<int>(Get32(bytes, 22));
    uint32_t offset = Get32(bytes, 10);
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0xFFFFFFFF;
    size_t at = offset + static_cast<size_t>(height - 1 - y) * RowBytes(width) + static_cast<size_t>(x) * 3;
    if (at + 3 > bytes.size())
        return 0xFFFFFFFF;
    return RGB(static_cast<uint8_t>(bytes[at + 2]), static_cast<uint8_t>(bytes[at + 1]), static_cast<uint8_t>(bytes[at]));
}

// Tile 300 gives (44, 41, 200); the carry into green keeps tiles 256 apart distinct.
COLORREF SheetTileColor(int tile) { return RGB(tile % 256, 40 + tile / 256, 200); }

bool WriteCharacterSheet(const std::wstring& path, int rows)
{
    // Pixel (340, 50) is in row 1, column 7, hence tile 40. Tile 70 lies in row 2, so the party's
    // sheet needs three rows.
    return WriteBitmap(path, 33 * 48, rows * 48, [](int x, int y) { return SheetTileColor(y / 48 * 33 + x / 48); });
}

} // namespace pet_test
