#include "common/texts.h"

#include <windows.h>

int LanguageIndex = 0;

void SetLanguageIndex(int language) { LanguageIndex = language != 0 ? 1 : 0; }

const TextPair kProductTitle{L"Ostrin Dazurivo", L"Ostrin Dazurivo"};
const TextPair kHubWindowTitle{L"Ostrin Dazurivo", L"Ostrin Dazurivo"};
const wchar_t kTitleSeparator[] = L" - ";

const wchar_t* PickLanguageText(const wchar_t* english, const wchar_t* japanese)
{
    return LanguageIndex != 0 ? japanese : english;
}

const char* PickLanguageTextA(const char* english, const char* japanese)
{
    return LanguageIndex != 0 ? japanese : english;
}

bool IsJapaneseUserLocale() { return GetUserDefaultLCID() == 0x411; }

void MakeTitle(std::wstring& out, const wchar_t* text)
{
    out = text ? text : L"";
    out += kTitleSeparator;
    out += kProductTitle.Current();
}

void MakeTitle(std::wstring& out, const TextPair& text) { MakeTitle(out, text.Current().c_str()); }

const wchar_t* MakeTitle(const wchar_t* text)
{
    static std::wstring title;
    std::wstring built;
    MakeTitle(built, text);
    title = std::move(built);
    return title.c_str();
}
