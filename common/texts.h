#pragma once
// Bilingual texts: every text a user sees exists in English (element 0) and Japanese (element 1).
#include <string>

// 0 English, 1 Japanese. Set once at start-up from the settings (see SetLanguageIndex).
extern int LanguageIndex;

// Sets LanguageIndex from an iLanguage value; anything but 0 means Japanese, so the index stays 0 or 1.
void SetLanguageIndex(int language);

struct TextPair {
    std::wstring text[2];

    TextPair() = default;
    TextPair(const wchar_t* english, const wchar_t* japanese) : text{english, japanese} {}

    const std::wstring& Current() const { return text[LanguageIndex != 0 ? 1 : 0]; }
    const std::wstring& English() const { return text[0]; }
    const std::wstring& Japanese() const { return text[1]; }
    const std::wstring& operator[](int index) const { return text[index != 0 ? 1 : 0]; }
};

const wchar_t* PickLanguageText(const wchar_t* english, const wchar_t* japanese);
const char* PickLanguageTextA(const char* english, const char* japanese);

bool IsJapaneseUserLocale();

// The product title, "Ostrin Dazurivo" in both languages.
extern const TextPair kProductTitle;
// A second copy, kept for the hub-window lookup.
extern const TextPair kHubWindowTitle;
extern const wchar_t kTitleSeparator[];

// text + " - " + product title. The result lives in one static string until the next call.
const wchar_t* MakeTitle(const wchar_t* text);
void MakeTitle(std::wstring& out, const wchar_t* text);
void MakeTitle(std::wstring& out, const TextPair& text);
