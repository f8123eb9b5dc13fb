// Makes the game held, as the launcher does at its start, from the tool folder it was copied into, and
// then ends in one of three ways. Argument: "leave" (ends without letting the game run, as a launcher
// that ends early), "take" (lets it run once "take-now.txt" appears beside itself, as the launcher once
// its windows are built, then ends), "other" (takes it for another program, as after settings that
// changed meanwhile, then ends). Writes the held game's process id to "held-game.txt" beside itself;
// exit code 0, 2 for a wrong argument, 3 when "take-now.txt" did not come within a minute.
#include <windows.h>

#include <cstdio>
#include <string>

#include "common/folders.h"
#include "common/settings_store.h"
#include "launcher/game_start.h"

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 2;
    const std::wstring mode = argv[1];
    ProgramFolders own;
    SetOwnToolFolders(own);
    CPreparedGame game;
    game.Make();
    DWORD made = game.MadeProcessId();
    // Written whole before the test can see it.
    const std::wstring madeFile = JoinPath(own.toolFolder, L"held-game.txt");
    if (FILE* file = _wfopen((madeFile + L".tmp").c_str(), L"w")) {
        std::fprintf(file, "%lu\n", static_cast<unsigned long>(made));
        std::fclose(file);
        MoveFileExW((madeFile + L".tmp").c_str(), madeFile.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    if (mode == L"leave")
        ExitProcess(0); // no destructor: only the system can end the held game now
    if (mode == L"take") {
        const std::wstring go = JoinPath(own.toolFolder, L"take-now.txt");
        DWORD start = GetTickCount();
        while (GetFileAttributesW(go.c_str()) == INVALID_FILE_ATTRIBUTES) {
            if (GetTickCount() - start > 60000)
                return 3;
            Sleep(10);
        }
    }
    CSettingsStore settings;
    settings.SetLocation(kSettingsSection, JoinPath(own.toolFolder, kSettingsFileName));
    std::wstring program = mode == L"take" ? settings.ReloadText(SettingKey::wstrOstrin) : L"C:\\Other\\Game.exe";
    PROCESS_INFORMATION process{};
    ProgramFolders folders = own;
    DeriveGameFolders(folders);
    if (game.Take(program, LibraryPathForGame(own.toolFolder, own.toolFolderA), folders.gameFolder, process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    return mode == L"take" || mode == L"other" ? 0 : 2;
}
