#pragma once
// The user settings of one program: 79 keys of "Qvt.ini", section "OstrinVadavuvu_v5", each bound to
// a member of the store. The first letter of a key gives its kind ("wstr" text, "en" switch,
// "i" integer).
#include <span>
#include <string>
#include <vector>

// The 77 number settings in file order: 50 switches, then 27 integers. iLanguage and wstrOstrin come
// first in the file and are listed apart.
#define QVT_SETTING_NUMBERS(X)                                                                               \
    X(enLogVadavuvu) X(enLogVadavuvu_FullLog) X(enItemInfo) X(enPetInfo) X(enTreasureMap) X(enLabel)          \
    X(enEnchantFinder) X(enColorizeIdentifiedItem) X(enColorizeNotOwnedItem) X(enWeightGraph)                \
    X(enShowPiggyBank) X(enShowFoodRemainingTime) X(enShowFoodRank) X(enShowQuestItem) X(enQuestCounter)     \
    X(enListVadavuvu) X(enStockMK) X(enQuestStatus) X(enQuestNpcDir) X(enShowUnappraised) X(enFrameCounter)   \
    X(enKelvaneAlert) X(enSetInfoPos) X(enShowRestock) X(enUseComma) X(enShowWeight) X(enShowSleepiness)      \
    X(enShowWet) X(enShowSatiety) X(enShowStamina) X(enDateFormat) X(enCharacterCreateHelper) X(enCasinoFix) \
    X(enHideNoParty) X(enEquipSet) X(enScreenshot) X(enScreenshotIncludeFrame) X(enQuickSearch)              \
    X(enRestoreWindowPlacement) X(enNumlockOff) X(enOstrinScaler) X(enMusicVadavuvu)                         \
    X(enMusicVadavuvu_NoReplace) X(enMusicVadavuvu_SupressRestart) X(enWeightAdjust) X(enNoZip)              \
    X(enCustomRealDate) X(enSaveBackup) X(enDangerCheat) X(enSkillBoost) X(iStockMK) X(iScreenshotRange)     \
    X(iScreenshotFormat) X(iJpegQuality) X(iInfoLayerFrame) X(iInfoLayerStamina) X(iInfoLayerSatiety)        \
    X(iInfoLayerKelvane) X(iInfoLayerQuestCount) X(iInfoLayerQuestNpcDir) X(iDateFormat) X(iSatietyFormat)   \
    X(iSatietyPos) X(iWeightGraphPosition_Right) X(iWeightGraphColor_Gain) X(iWeightGraphColor_Current)      \
    X(iWeightGraphColor_Lose) X(iCustomRealDate_Month) X(iCustomRealDate_Day) X(iOstrinScaler_Fullscreen)   \
    X(iOstrinScaler_Nearest) X(iOstrinScaler_Magnification) X(iSaveFolders) X(iInterval) X(iCharacterLevel) \
    X(iCharacterWeight) X(iPotentialRecover)

// Key names as constants, so that a caller of Reload cannot misspell one:
// Settings.Reload(SettingKey::enLabel).
namespace SettingKey {
inline constexpr wchar_t iLanguage[] = L"iLanguage";
inline constexpr wchar_t wstrOstrin[] = L"wstrOstrin";
#define QVT_SETTING_KEY_CONSTANT(name) inline constexpr wchar_t name[] = L"" #name;
QVT_SETTING_NUMBERS(QVT_SETTING_KEY_CONSTANT)
#undef QVT_SETTING_KEY_CONSTANT
} // namespace SettingKey

inline constexpr wchar_t kSettingsSection[] = L"OstrinVadavuvu_v5";
inline constexpr wchar_t kSettingsFileName[] = L"Qvt.ini";
inline constexpr int kSettingsKeyCount = 79;
// Longest text a text setting keeps (the profile read's buffer is one more).
inline constexpr size_t kSettingTextChars = 255;

enum class SettingKind { Text, Switch, Integer, Unsigned, None };

// The kind rule: s, w, t, r text; e, n switch; i integer; u unsigned; anything else none.
SettingKind KindOfSettingKey(const std::wstring& key);

// Parses the text of a profile integer as a signed decimal number, the way atoi does (leading
// blanks, a sign, digits up to the first other character; no digits give 0). Values beyond the
// 32-bit range stop at its ends.
int ParseProfileInteger(const std::wstring& text);
// The same for an unsigned setting, up to 4294967295, kept as the 32-bit pattern.
int ParseProfileUnsigned(const std::wstring& text);

struct SettingBinding {
    std::wstring key;
    int* number = nullptr;       // switches, integers and unsigned integers
    std::wstring* text = nullptr; // text settings
};

// The text a binding is written as: a switch as "0" or "1", integers in decimal, texts as they are.
std::wstring FormatSettingValue(const SettingBinding& binding);

class CSettingsStore {
public:
    CSettingsStore();
    CSettingsStore(const CSettingsStore&) = delete;
    CSettingsStore& operator=(const CSettingsStore&) = delete;

    void Register(const wchar_t* key, int* value);
    void Register(const wchar_t* key, std::wstring* value);

    // Section (cut to 259 characters) and INI path.
    void SetLocation(const std::wstring& sectionName, const std::wstring& path);
    const std::wstring& Section() const { return section; }
    const std::wstring& IniPath() const { return iniPath; }

    // Reads every binding in order. A missing key leaves a number as it was and makes a text empty.
    void Load();
    // Writes every binding in order; a switch is written as "0" or "1". Failed writes are not reported.
    void Save() const;
    // The key's value in the file now, with the bound value as default; not stored. A key that is
    // not in the table ends the process with a fatal message.
    int Reload(const wchar_t* key) const;
    // The same for a text setting.
    std::wstring ReloadText(const wchar_t* key) const;
    // Reload for several number members of this store at one read of the file (each single read
    // opens it anew), each stored into its member. A pointer to no member ends the process with the
    // fatal message.
    void ReloadMembers(std::span<int* const> members);

    const std::vector<SettingBinding>& Bindings() const { return bindings; }
    // The binding of a key, or nullptr.
    const SettingBinding* Find(const wchar_t* key) const;

    int iLanguage = -1;
    std::wstring wstrOstrin;
#define QVT_SETTING_MEMBER(name) int name = 0;
    QVT_SETTING_NUMBERS(QVT_SETTING_MEMBER)
#undef QVT_SETTING_MEMBER

private:
    std::wstring section;
    std::wstring iniPath;
    std::vector<SettingBinding> bindings;
};

// The settings of this program.
extern CSettingsStore Settings;

// Which program is starting: each presets different settings.
enum class ProgramKind { Config, Launcher, Library };

// Before Load: the settings whose right default is not 0 are set to -1.
void ApplyPresetsBeforeLoad(CSettingsStore& store, ProgramKind kind);
// After Load: a -1 that survived becomes the default; iLanguage by the locale rule.
void ApplyPresetsAfterLoad(CSettingsStore& store, ProgramKind kind, bool japaneseLocale);

// Section and path, presets, Load, presets, then LanguageIndex from iLanguage.
void LoadProgramSettings(CSettingsStore& store, ProgramKind kind, const std::wstring& iniPath);

inline constexpr int kDefaultWeightGraphColorGain = 0x9B9BFF;
inline constexpr int kDefaultWeightGraphColorCurrent = 0xAFFFFF;
inline constexpr int kDefaultWeightGraphColorLose = 0xAFFFAF;
inline constexpr int kDefaultBackupInterval = 300;
