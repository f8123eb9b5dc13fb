/*
 * Works out the folders from the path of the running program file and keeps them in the global
 * Folders. One of the tool folder setters must run first, because SetIniPath and SetUpGameFolders
 * both start from the tool folder it stores. Some paths are kept twice, wide and narrow, and the
 * narrow ones are built from the system's own narrow path, not converted from the wide one.
 */
#include "common/folders.h"

#include <windows.h>
#include <shlwapi.h>

#include <vector>

#include "common/message_box.h"
#include "common/settings_store.h"
#include "common/text_convert.h"
#include "common/texts.h"

ProgramFolders Folders;

namespace {

const TextPair kNotInstalledCorrectly{L"Ostrin Dazurivo is not installed correctly.",
                                      L"Ostrin Vadavuvuが正しくインストールされていません。"};

// Room for any path the system can give, so a long one is never cut into another folder's name.
constexpr DWORD kModulePathChars = 32768;

std::wstring ModuleFileName(HMODULE module)
{
    // The buffer starts as all zeros, so a failed call yields an empty string. The last element is
    // zeroed again after the call so that a cut path still ends.
    std::vector<wchar_t> path(kModulePathChars, L'\0');
    GetModuleFileNameW(module, path.data(), kModulePathChars);
    path.back() = L'\0';
    return path.data();
}

std::string ModuleFileNameA(HMODULE module)
{
    std::vector<char> path(kModulePathChars, '\0');
    GetModuleFileNameA(module, path.data(), kModulePathChars);
    path.back() = '\0';
    return path.data();
}

// The last backslash of a narrow path, found character by character in the ANSI code page (a
// Shift-JIS trail byte can be 0x5C).
size_t LastBackslashA(const std::string& path)
{
    size_t last = std::string::npos;
    const char* begin = path.c_str();
    for (const char* p = begin; *p; p = CharNextA(p)) {
        if (*p == '\\')
            last = static_cast<size_t>(p - begin);
    }
    // Stays npos when the path holds no backslash; callers test for that or rely on npos + 1
    // wrapping to 0.
    return last;
}

} // namespace

std::wstring JoinPath(const std::wstring& folder, const std::wstring& name)
{
    // PathCombineW writes into a buffer of MAX_PATH characters, so longer parts skip it. It also
    // returns null when the joined path does not fit, which leads to the plain joining below.
    wchar_t joined[MAX_PATH] = {};
    if (folder.size() < MAX_PATH && name.size() < MAX_PATH && PathCombineW(joined, folder.c_str(), name.c_str()))
        return joined;
    // Too long for the shell's call: keep the parts joined, so no file is silently taken for another.
    if (folder.empty() || folder.back() == L'\\')
        return folder + name;
    return folder + L"\\" + name;
}

std::string JoinPathA(const std::string& folder, const std::string& name)
{
    char joined[MAX_PATH] = {};
    if (folder.size() < MAX_PATH && name.size() < MAX_PATH && PathCombineA(joined, folder.c_str(), name.c_str()))
        return joined;
    // Without a backslash LastBackslashA gives npos, and npos + 1 is 0, which cannot equal the
    // size of a folder that is not empty, so the separator is added. "C:\" has its last backslash
    // at 2, and 2 + 1 is its size, so none is added.
    if (folder.empty() || LastBackslashA(folder) + 1 == folder.size())
        return folder + name;
    return folder + "\\" + name;
}

std::wstring FolderOfPath(const std::wstring& path)
{
    // The shell call cuts the path in place, so it works on a terminated copy and the caller's
    // string stays whole.
    std::vector<wchar_t> buffer(path.begin(), path.end());
    buffer.push_back(L'\0');
    PathRemoveFileSpecW(buffer.data());
    return buffer.data();
}

std::string FolderOfPathA(const std::string& path)
{
    std::vector<char> buffer(path.begin(), path.end());
    buffer.push_back('\0');
    PathRemoveFileSpecA(buffer.data());
    return buffer.data();
}

// Leaves iniPath and the game folders as they were; after a change of tool folder they must be set
// again. Both arguments must name the same folder.
void SetToolFolders(ProgramFolders& folders, const std::wstring& toolFolder, const std::string& toolFolderA)
{
    folders.toolFolder = toolFolder;
    folders.toolFolderA = toolFolderA;
    folders.saveBakFolder = JoinPath(toolFolder, L"save.bak");
    folders.saveBakFolderA = JoinPathA(toolFolderA, "save.bak");
    folders.screenshotFolder = JoinPath(toolFolder, L"screenshot");
    folders.screenshotFolderA = JoinPathA(toolFolderA, "screenshot");
}

bool DeriveGameFolders(ProgramFolders& folders)
{
    // Both searches come before the first assignment, so a false result leaves the structure
    // untouched.
    size_t last = folders.toolFolder.find_last_of(L'\\');
    size_t lastA = LastBackslashA(folders.toolFolderA);
    if (last == std::wstring::npos || lastA == std::string::npos)
        return false;
    // The parent is what stands before the last backslash: in "C:\Games\OstrinVadavuvu" that is at
    // index 8, which leaves "C:\Games".
    folders.gameFolder = folders.toolFolder.substr(0, last);
    folders.gameFolderA = folders.toolFolderA.substr(0, lastA);
    folders.dataFolder = JoinPath(folders.gameFolder, L"data");
    folders.graphicFolder = JoinPath(folders.gameFolder, L"graphic");
    folders.soundFolder = JoinPath(folders.gameFolder, L"sound");
    folders.saveFolder = JoinPath(folders.gameFolder, L"save");
    folders.saveFolderA = JoinPathA(folders.gameFolderA, "save");
    folders.userFolder = JoinPath(folders.gameFolder, L"user");
    // The three folders below are built on userFolder, so it must be set before them.
    folders.userMusicFolder = JoinPath(folders.userFolder, L"music");
    folders.userSoundFolder = JoinPath(folders.userFolder, L"sound");
    folders.userGraphicFolder = JoinPath(folders.userFolder, L"graphic");
    return true;
}

std::wstring OwnProgramPath() { return ModuleFileName(nullptr); }

void SetOwnToolFolders(ProgramFolders& folders)
{
    SetToolFolders(folders, FolderOfPath(ModuleFileName(nullptr)), FolderOfPathA(ModuleFileNameA(nullptr)));
}

void SetUpToolFolders()
{
    SetOwnToolFolders(Folders);
    SetCurrentDirectoryW(Folders.toolFolder.c_str());
}

void SetUpToolFoldersInGame()
{
    // Inside the game's process a null module means the game's program, not the library, so this
    // is the game's own folder. DeriveGameFolders later gets back to it by cutting the tool
    // folder's name off again.
    std::wstring gameProgramFolder = FolderOfPath(ModuleFileName(nullptr));
    std::string gameProgramFolderA = FolderOfPathA(ModuleFileNameA(nullptr));
    SetToolFolders(Folders, JoinPath(gameProgramFolder, kToolFolderName),
                   JoinPathA(gameProgramFolderA, WideToAnsi(kToolFolderName)));
}

void SetIniPath() { Folders.iniPath = JoinPath(Folders.toolFolder, kSettingsFileName); }

void SetUpGameFolders()
{
    // These two tests match the ones in DeriveGameFolders, so its result needs no check below.
    if (Folders.toolFolder.find(L'\\') == std::wstring::npos) {
        ShowMessageBox(nullptr, kNotInstalledCorrectly.Current().c_str(), nullptr, MB_OK);
        ExitProcess(0);
    }
    if (LastBackslashA(Folders.toolFolderA) == std::string::npos) {
        ShowMessageBoxA(nullptr, WideToAnsi(kNotInstalledCorrectly.Current()).c_str(), nullptr, MB_OK);
        ExitProcess(0);
    }
    DeriveGameFolders(Folders);
}
