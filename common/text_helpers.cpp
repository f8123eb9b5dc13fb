#include "common/text_helpers.h"

#include "common/format.h"

namespace {
constexpr size_t kSplitChars = 4095;
constexpr size_t kNumberChars = 31;
} // namespace

std::string FormatThousandsA(int n)
{
    // The magnitude in 64 bits, so the smallest int has one too.
    long long magnitude = n < 0 ? -static_cast<long long>(n) : n;
    const char* sign = n < 0 ? "-" : "";
    int a = static_cast<int>(magnitude % 1000);
    int d = static_cast<int>(magnitude / 1000 % 1000);
    int c = static_cast<int>(magnitude / 1000000 % 1000);
    int b = static_cast<int>(magnitude / 1000000000 % 1000);
    if (b > 0)
        return FormatA(kNumberChars, "%s%d,%03d,%03d,%03d", sign, b, c, d, a);
    if (c > 0)
        return FormatA(kNumberChars, "%s%d,%03d,%03d", sign, c, d, a);
    if (d > 0)
        return FormatA(kNumberChars, "%s%d,%03d", sign, d, a);
    return FormatA(kNumberChars, "%s%d", sign, a);
}

std::wstring FormatThousandsW(int n)
{
    std::string narrow = FormatThousandsA(n);
    return std::wstring(narrow.begin(), narrow.end());
}

std::wstring JoinCells(const std::vector<std::wstring>& cells)
{
    std::wstring joined;
    for (const std::wstring& cell : cells) {
        if (!joined.empty())
            joined += L'/';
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
    for (size_t at = head.find(separator); at != std::wstring::npos; at = head.find(separator, start)) {
        pieces.push_back(head.substr(start, at - start));
        start = at + 1;
    }
    if (start < head.size())
        pieces.push_back(head.substr(start));
    return pieces;
}
