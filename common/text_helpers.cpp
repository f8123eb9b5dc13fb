/*
 * Formats numbers with thousands separators, joins cell texts and splits text. The three number
 * formatters share one routine: FormatThousandsW widens the result of FormatThousandsA, which
 * calls FormatThousands on a local buffer.
 */
#include "common/text_helpers.h"

#include <cstdio>

#include "common/format.h"

namespace {
constexpr size_t kSplitChars = 4095;
constexpr size_t kNumberChars = 31;
} // namespace

int FormatThousands(int n, char* out, size_t outSize)
{
    if (out == nullptr || outSize == 0)
        return 0;
    // The magnitude in 64 bits, so the smallest int has one too.
    long long magnitude = n < 0 ? -static_cast<long long>(n) : n;
    const char* sign = n < 0 ? "-" : "";
    // Groups from the lowest up: 1234567 gives a = 567, d = 234, c = 1 and b = 0, so two
    // separators. The highest non-zero group is printed without leading zeros, the ones below it
    // with three digits.
    int a = static_cast<int>(magnitude % 1000);
    int d = static_cast<int>(magnitude / 1000 % 1000);
    int c = static_cast<int>(magnitude / 1000000 % 1000);
    int b = static_cast<int>(magnitude / 1000000000 % 1000);
    int separators = b > 0 ? 3 : c > 0 ? 2 : d > 0 ? 1 : 0;
    int written = 0;
    if (b > 0)
        written = std::snprintf(out, outSize, "%s%d,%03d,%03d,%03d", sign, b, c, d, a);
    else if (c > 0)
        written = std::snprintf(out, outSize, "%s%d,%03d,%03d", sign, c, d, a);
    else if (d > 0)
        written = std::snprintf(out, outSize, "%s%d,%03d", sign, d, a);
    else
        written = std::snprintf(out, outSize, "%s%d", sign, a);
    if (written < 0)
        out[0] = '\0';
    return separators;
}

std::string FormatThousandsA(int n)
{
    // The longest result, "-2,147,483,648", has 14 characters, so nothing is cut.
    char out[kNumberChars + 1];
    FormatThousands(n, out, sizeof out);
    return out;
}

std::wstring FormatThousandsW(int n)
{
    std::string narrow = FormatThousandsA(n);
    // Digits, commas and the minus sign are ASCII, so widening byte by byte is exact.
    return std::wstring(narrow.begin(), narrow.end());
}

std::wstring JoinCells(const std::vector<std::wstring>& cells)
{
    std::wstring joined;
    for (const std::wstring& cell : cells) {
        // Empty cells at the front leave no slash, later ones do: "", "a", "" gives "a/".
        if (!joined.empty())
            joined += L'/';
        // Without " <" the find gives npos and the whole cell is kept.
        joined += cell.substr(0, cell.find(L" <"));
    }
    return joined;
}

std::wstring JoinCellsOrAny(const std::vector<std::wstring>& cells)
{
    std::wstring joined = JoinCells(cells);
    return joined.empty() ? L"*" : joined;
}

std::vector<std::wstring> SplitText(const std::wstring& text, wchar_t separator)
{
    std::wstring head = text.substr(0, kSplitChars);
    std::vector<std::wstring> pieces;
    size_t start = 0;
    // "a,,b," split at commas gives "a", "" and "b".
    for (size_t at = head.find(separator); at != std::wstring::npos; at = head.find(separator, start)) {
        pieces.push_back(head.substr(start, at - start));
        start = at + 1;
    }
    if (start < head.size())
        pieces.push_back(head.substr(start));
    return pieces;
}
