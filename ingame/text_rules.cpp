#include "ingame/text_rules.h"

#include <cstdio>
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

bool ContainsNoCaseA(const char* text, const char* needle)
{
    if (text == nullptr || needle == nullptr)
        return false;
    size_t n = std::strlen(needle);
    if (n == 0)
        return true;
    const char* p = text;
    while (*p) {
        size_t k = 0;
        while (k < n && p[k] && FoldA(p[k]) == FoldA(needle[k]))
            ++k;
        if (k == n)
            return true;
        // Step over a whole character, so a match never starts on a trail byte.
        p += IsShiftJisLead(static_cast<unsigned char>(*p)) && p[1] ? 2 : 1;
    }
    return false;
}

bool IsMessageRowText(const char* text)
{
    return text != nullptr && (std::strstr(text, "Duskmere presents") != nullptr || std::strstr(text, "Welcome ") != nullptr);
}

bool IsTitleScreenText(const char* text)
{
    return ContainsNoCaseA(text, "Ostrin version") || ContainsNoCaseA(text, "OstrinPlus");
}

bool IsGoldText(const char* text)
{
    return text != nullptr && std::strstr(text, "gp") != nullptr;
}

int SelectedRowAt(int x, int y, int count, int rowX, int row0Y, bool gfiniFlag, int gfiniWidth)
{
    if (!gfiniFlag || x != rowX)
        return -1;
    long long d = static_cast<long long>(y) - row0Y;
    if (d % kListRowHeight != 0)
        return -1;
    long long q = d / kListRowHeight;
    if (q < 0 || q >= kListRowCount)
        return -1;
    if (static_cast<long long>(gfiniWidth) != 7LL * count + 30)
        return -1;
    return static_cast<int>(q);
}

bool PageFromText(const char* text, const GameVariant& variant, int& page)
{
    if (!ContainsNoCaseA(text, "Page."))
        return false;
    int number = 0;
    // The text holds "Page." somewhere, so it has at least five characters.
    if (std::sscanf(text + 5, "%d", &number) != 1)
        number = 0;
    page = variant.v116 || variant.throvik ? number : number - 1;
    return true;
}

StatusAnchor StatusAnchorFor(const GameVariant& variant, int gameLanguage)
{
    return StatusAnchor{variant.zrk ? 116 : 117, gameLanguage == 1 ? 17 : 16};
}
