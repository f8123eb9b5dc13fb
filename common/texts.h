#pragma once
// Bilingual texts: every text a user sees exists in English (element 0) and Japanese (element 1).
#include <map>
#include <string>
#include <vector>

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

// The shared text tables. Each pair is English (element 0), Japanese (element 1).
namespace texts {
extern const TextPair AddComment;
extern const TextPair AddItem;
extern const TextPair Edit;
extern const TextPair Delete;
extern const TextPair Cancel;
extern const TextPair Config;
extern const TextPair Select;
extern const TextPair CurrentSetting;
extern const TextPair Custom;
extern const TextPair ShowNothing;
extern const TextPair BkColor;
extern const TextPair Font;
extern const TextPair MasterVolume;
extern const TextPair UseRemoteTalk;
extern const TextPair CannotOpenFile;
extern const TextPair FileName;
extern const TextPair EquipSet;
extern const TextPair DialogFont;
extern const TextPair ConfigProgramCaption;
extern const TextPair ErrorCaption;
extern const TextPair AboutCaption;
extern const TextPair ConfBGMExDlg;
extern const TextPair ConfBGMExItemDlg;
extern const TextPair ConfColorizeIdentified;
extern const TextPair ConfColorizeNotOwned;
extern const TextPair ConfCustomRealDate;
extern const TextPair ConfDateFormatDlg;
extern const TextPair SelectEdgedTextColor;
extern const TextPair ConfOstrinScaler;
extern const TextPair ConfEnchantFinderDlg;
extern const TextPair ConfEnchantFinderItemDlg;
extern const TextPair ConfFormatDlg;
extern const TextPair ConfFormatItemDlg;
extern const TextPair ConfInfoLayerDlg;
extern const TextPair ConfLabelDlg;
extern const TextPair ConfLogExDlg;
extern const TextPair ConfLogExItemDlg;
extern const TextPair ConfQuickSearchDlg;
extern const TextPair ConfQuickSearchFlashDlg;
extern const TextPair ConfQuickSearchItemDlg;
extern const TextPair ConfSatietyFormatDlg;
extern const TextPair ConfSaveBackupDlg;
extern const TextPair ConfScreenshotDlg;
extern const TextPair ConfStockDlg;
extern const TextPair ConfWeightGraphDlg;
extern const TextPair Add;
extern const TextPair Choose;
extern const TextPair Volume;
extern const TextPair ConfigItemInfoWindow;
extern const TextPair ThresholdAndColor;
extern const TextPair ConfigSkillBoost;
} // namespace texts

// Column-name tables: element 0 is the zcsv column name (a file-format constant) and the English
// list header, element 1 the Japanese header; the order is the column order of file and list.
extern const TextPair kColumnsBGMEx[5];
extern const TextPair kColumnsEnchantFinder[2];
extern const TextPair kColumnsListColor[3];
extern const TextPair kColumnsLabel[4];
extern const TextPair kColumnsLogEx[7];
extern const TextPair kColumnsQuickSearch[1];
extern const TextPair kColumnsVolume[2];
extern const TextPair kColumnsEnchant[2];
extern const TextPair kColumnsThreshold[2];

// Times of day, index 0-5; TimeOfDayIndex numbers them 1-6.
extern const TextPair kTimeOfDay[6];
// Screenshot-range menu; indexes 2-11 are numbered like ScreenKind.
extern const TextPair kScreenshotRangeMenu[12];
// A range's menu label without its access key: cut before its last "(" unless that starts the
// label, trailing blanks and "&" at either end removed ("Inventory (&I)" -> "Inventory").
std::wstring ScreenshotShortName(const std::wstring& label);

// 1-6 for a time-of-day name in either language (exact, case-sensitive), 0 for any other text.
int TimeOfDayIndex(const std::wstring& name);
// The name of time of day 0-5 in the current language (empty for other indexes).
std::wstring TimeOfDayName(int index);

// Release-kind suffixes, index = release kind; the programs are release kind 0.
extern const wchar_t* const kReleaseSuffixes[4];
constexpr int kReleaseKind = 0;

// The music-title dictionary, empty until the configuration program's music dialogs fill it.
extern std::map<std::wstring, std::wstring> MusicTitleMap;
extern std::vector<std::wstring> MusicTitleList;
