/*
 * Recognises kinds of text the game draws and derives small values: a list row, a page number, an
 * overlay position. DrawnText turns a raw pointer and count into a bounded view, and the
 * narrow-text tests then stay inside that view instead of looking for a NUL. VariantFromTitle
 * condenses a window title into flags, which PageFromText and StatusAnchorFor take as an argument
 * to pick the numbers for that version. Nothing is kept between calls, so each result depends on
 * the arguments alone.
 */
#include "ingame/text_rules.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cwchar>

namespace {
bool ContainsW(const wchar_t* text, const wchar_t* needle)
{
    return std::wcsstr(text, needle) != nullptr;
}

wchar_t FoldW(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

bool ContainsNoCaseW(const wchar_t* text, const wchar_t* needle)
{
    size_t n = std::wcslen(needle);
    for (; *text; ++text) {
        size_t k = 0;
        while (k < n && text[k] && FoldW(text[k]) == FoldW(needle[k]))
            ++k;
        if (k == n)
            return true;
    }
    // Reached with an empty needle only when text is empty too, since otherwise the first pass has
    // already matched zero characters.
    return n == 0;
}

char FoldA(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Shift-JIS lead bytes: 0x81-0x9F and 0xE0-0xFC. The game's texts are Shift-JIS or plain ASCII.
bool IsShiftJisLead(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
} // namespace

GameVariant VariantFromTitle(const wchar_t* title)
{
    GameVariant variant;
    if (title == nullptr)
        return variant;
    variant.v116 = ContainsW(title, L"1.16");
    variant.throvik = ContainsNoCaseW(title, L"throvik");
    variant.ostrinPlus = ContainsW(title, L"OstrinPlus");
    variant.zrk = ContainsW(title, L"Zrk");
    return variant;
}

std::string_view DrawnText(const char* text, int count)
{
    if (text == nullptr || count <= 0)
        return {};
    return std::string_view(text, strnlen(text, static_cast<size_t>(count)));
}

bool ContainsNoCaseA(std::string_view text, std::string_view needle)
{
    const size_t n = needle.size();
    if (n == 0)
        return true;
    // For example, in the bytes 0x83 0x50 followed by "age.", 0x50 equals 'P', but p moves from 0
    // to 2 and "Page." is not reported.
    size_t p = 0;
    while (p < text.size()) {
        size_t k = 0;
        while (k < n && p + k < text.size() && FoldA(text[p + k]) == FoldA(needle[k]))
            ++k;
        if (k == n)
            return true;
        // Step over a whole character, so a match never starts on a trail byte.
        p += IsShiftJisLead(static_cast<unsigned char>(text[p])) && p + 1 < text.size() ? 2 : 1;
    }
    return false;
}

bool IsMessageRowText(std::string_view text)
{
    return text.find("Duskmere presents") != std::string_view::npos || text.find("Welcome ") != std::string_view::npos;
}

bool IsTitleScreenText(std::string_view text)
{
    return ContainsNoCaseA(text, "Ostrin version") || ContainsNoCaseA(text, "OstrinPlus");
}

bool IsGoldText(std::string_view text)
{
    return text.find("gp") != std::string_view::npos;
}

int SelectedRowAt(int x, int y, int count, int rowX, int row0Y, bool gfiniFlag, int gfiniWidth)
{
    if (!gfiniFlag || x != rowX)
        return -1;
    // Widened before subtracting, so extreme coordinates cannot overflow. With row0Y 100, y 157
    // gives d 57 and row 3, while y 158 leaves a remainder and is rejected.
    long long d = static_cast<long long>(y) - row0Y;
    if (d % kListRowHeight != 0)
        return -1;
    long long q = d / kListRowHeight;
    // A d of -19 also has remainder 0, so rows above the list are caught only here, as q = -1.
    if (q < 0 || q >= kListRowCount)
        return -1;
    if (static_cast<long long>(gfiniWidth) != 7LL * count + 30)
        return -1;
    return static_cast<int>(q);
}

bool PageFromText(std::string_view text, const GameVariant& variant, int& page)
{
    if (!ContainsNoCaseA(text, "Page."))
        return false;
    // Read like "%d" from the sixth character on: blanks, a sign, digits; a missing number reads
    // as 0. The text holds "Page." somewhere, so it has at least five characters.
    std::string_view rest = text.substr(5);
    size_t pos = 0;
    while (pos < rest.size() && (rest[pos] == ' ' || (rest[pos] >= '\t' && rest[pos] <= '\r')))
        ++pos;
    bool negative = false;
    if (pos < rest.size() && (rest[pos] == '+' || rest[pos] == '-')) {
        negative = rest[pos] == '-';
        ++pos;
    }
    long long number = 0;
    // Capping after each digit keeps the next multiplication within long long, however many digits
    // follow.
    for (; pos < rest.size() && rest[pos] >= '0' && rest[pos] <= '9'; ++pos)
        number = std::min(number * 10 + (rest[pos] - '0'), 1LL << 31);
    if (negative)
        number = -number;
    // The lower bound is INT_MIN + 1 so that value - 1 below cannot overflow.
    number = std::clamp(number, static_cast<long long>(INT_MIN) + 1, static_cast<long long>(INT_MAX));
    int value = static_cast<int>(number);
    page = variant.v116 || variant.throvik ? value : value - 1;
    return true;
}

StatusAnchor StatusAnchorFor(const GameVariant& variant, int gameLanguage)
{
    return StatusAnchor{variant.zrk ? 116 : 117, gameLanguage == 1 ? 17 : 16};
}
