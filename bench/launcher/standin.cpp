// The fair baseline of the launcher benchmark: a launcher that does nothing but start the game with
// the library loaded by the interception kit, as QvtBoot does, and end.
// Arguments: the game's program, the library's path. The current folder is the game folder.
#include <windows.h>

#include <string>

#include "platform/detours.h"

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return 2;
    char library[MAX_PATH] = {};
    if (!WideCharToMultiByte(CP_ACP, 0, argv[2], -1, library, MAX_PATH, nullptr, nullptr))
        return 3;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!DetourCreateProcessWithDllW(argv[1], nullptr, nullptr, nullptr, FALSE, CREATE_DEFAULT_ERROR_MODE, nullptr,
                                     nullptr, &startup, &process, library, nullptr))
        return 1;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}
