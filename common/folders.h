#pragma once
// The folders every program finds its files from: the tool folder (the tools, "Qvt.ini", the tables)
// and the game folder, its parent.
#include <string>

struct ProgramFolders {
    std::wstring toolFolder;
    std::string toolFolderA;
    std::wstring saveBakFolder; // tool folder + "save.bak"
    std::string saveBakFolderA;
    std::wstring screenshotFolder; // tool folder + "screenshot"
    std::string screenshotFolderA;
    std::wstring iniPath; // tool folder + "\Qvt.ini"
    std::wstring gameFolder;
    std::string gameFolderA;
    std::wstring dataFolder;
    std::wstring graphicFolder;
    std::wstring soundFolder;
    std::wstring saveFolder;
    std::string saveFolderA;
    std::wstring userFolder;
    std::wstring userMusicFolder;
    std::wstring userSoundFolder;
    std::wstring userGraphicFolder;
};

// The folders of this program; empty until set up.
extern ProgramFolders Folders;

// The product folder's name inside the game folder.
inline constexpr wchar_t kToolFolderName[] = L"OstrinVadavuvu";

// One backslash between the parts (the shell's path joining); never longer than a path may be.
std::wstring JoinPath(const std::wstring& folder, const std::wstring& name);
std::string JoinPathA(const std::string& folder, const std::string& name);

// The folder part of a file path (the file name removed).
std::wstring FolderOfPath(const std::wstring& path);
std::string FolderOfPathA(const std::string& path);

// Sets the tool folder and its save.bak and screenshot folders.
void SetToolFolders(ProgramFolders& folders, const std::wstring& toolFolder, const std::string& toolFolderA);
// The game folders from the tool folder: false (nothing changed) when the tool folder (wide or
// narrow) holds no backslash, that is when the tools are not installed in a folder.
bool DeriveGameFolders(ProgramFolders& folders);

// The full path of this program's own file.
std::wstring OwnProgramPath();

// The tool folder of the configuration program and the launcher: the folder of the program's own
// file, with its save.bak and screenshot folders.
void SetOwnToolFolders(ProgramFolders& folders);
// Configuration program and launcher: the tool folder is the folder of the program's own file, and
// becomes the current folder.
void SetUpToolFolders();
// In-game library: the tool folder is "OstrinVadavuvu" beside the game's program; the current
// folder stays the game's.
void SetUpToolFoldersInGame();
// The INI path: tool folder + "\Qvt.ini".
void SetIniPath();
// The game folders; when the tools are not installed in a folder, says so and ends the process
// with exit code 0.
void SetUpGameFolders();
