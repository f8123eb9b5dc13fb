/*
 * Works out the library's folders from the game program's path and fills a settings struct from
 * the ini file there. The folders come first, as loading needs the ini path. Loading marks values
 * that have a computed default with -1 and replaces the marks that outlast the reading. Clearing
 * the cheat switches is a separate step that must follow a load, or the load brings them back.
 */
#include "ingame/library_settings.h"

#include "common/message_box.h"
#include "common/texts.h"

LibrarySettings Settings;
const wchar_t kSettingsSection[] = L"OstrinVadavuvu_v5";

namespace {
const wchar_t kToolFolderName[] = L"OstrinVadavuvu";
const TextPair kNotInstalled{L"Ostrin Dazurivo is not installed correctly.",
                             L"Ostrin Vadavuvuが正しくインストールされていません。"};

std::wstring ParentFolder(const std::wstring& path)
{
    size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}
} // namespace

bool DeriveLibraryFolders(const std::wstring& gameExePath, LibraryFolders& folders)
{
    std::wstring gameFolder = ParentFolder(gameExePath);
    folders.tool = gameFolder.empty() ? std::wstring(kToolFolderName) : gameFolder + L"\\" + kToolFolderName;
    folders.iniPath = folders.tool + L"\\Qvt.ini";
    // "C:\Games\game.exe" gives the tool folder "C:\Games\OstrinVadavuvu" and the game folder
    // "C:\Games". A bare "game.exe" gives a tool folder without a backslash and fails here, with
    // folders.game not filled in.
    if (folders.tool.find(L'\\') == std::wstring::npos)
        return false;
    folders.game = ParentFolder(folders.tool);
    return true;
}

LibraryFolders SetUpLibraryFolders()
{
    wchar_t exePath[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exePath, MAX_PATH);
    LibraryFolders folders;
    if (!DeriveLibraryFolders(exePath, folders)) {
        ShowMessageBox(nullptr, kNotInstalled.Current().c_str(), nullptr, MB_OK);
        // ExitProcess does not return, so a caller that gets folders back has all three of them.
        ExitProcess(0);
    }
    return folders;
}

void ApplyLibraryDefaults(LibrarySettings& settings, LCID userLocale)
{
    // 0x411 is the locale id of Japanese (Japan); other locales get 0.
    if (settings.iLanguage == -1)
        settings.iLanguage = userLocale == 0x411 ? 1 : 0;
    if (settings.iWeightGraphColor_Gain == -1)
        settings.iWeightGraphColor_Gain = kDefaultWeightGraphColorGain;
    if (settings.iWeightGraphColor_Current == -1)
        settings.iWeightGraphColor_Current = kDefaultWeightGraphColorCurrent;
    if (settings.iWeightGraphColor_Lose == -1)
        settings.iWeightGraphColor_Lose = kDefaultWeightGraphColorLose;
}

void LoadLibrarySettings(LibrarySettings& settings, const std::wstring& iniPath, LCID userLocale)
{
    settings.iLanguage = -1;
    settings.iWeightGraphColor_Gain = -1;
    settings.iWeightGraphColor_Current = -1;
    settings.iWeightGraphColor_Lose = -1;
    struct Key {
        const wchar_t* name;
        int* value;
    } keys[] = {
        {L"iLanguage", &settings.iLanguage},
        {L"enWeightAdjust", &settings.enWeightAdjust},
        {L"enCustomRealDate", &settings.enCustomRealDate},
        {L"enDangerCheat", &settings.enDangerCheat},
        {L"enSkillBoost", &settings.enSkillBoost},
        {L"iWeightGraphColor_Gain", &settings.iWeightGraphColor_Gain},
        {L"iWeightGraphColor_Current", &settings.iWeightGraphColor_Current},
        {L"iWeightGraphColor_Lose", &settings.iWeightGraphColor_Lose},
        {L"iCustomRealDate_Month", &settings.iCustomRealDate_Month},
        {L"iCustomRealDate_Day", &settings.iCustomRealDate_Day},
    };
    // The current value is passed as the fallback, so the -1 marks must be in place by now. Keys
    // without a mark keep whatever the struct held before, also on a second load.
    for (const Key& key : keys)
        *key.value = static_cast<int>(GetPrivateProfileIntW(kSettingsSection, key.name, *key.value, iniPath.c_str()));
    ApplyLibraryDefaults(settings, userLocale);
}

void ClearCheatSettings(LibrarySettings& settings)
{
    // Changes the struct alone; the ini file keeps its values.
    settings.enDangerCheat = 0;
    settings.enWeightAdjust = 0;
    settings.enSkillBoost = 0;
}
