// A library started in front of a child's imports: it notes whether it ran before the child's
// own code, and puts the child's import directory back when asked to.
#include <windows.h>

#include <cwchar>

#include "platform/detours.h"

// Exported at ordinal 1 (kit_test_dll.def): the import written into the child names it so.
extern "C" int KitTestOrdinalOne()
{
    return 1;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    // The child's first static initialiser sets KIT_CHILD_STARTED.
    wchar_t value[8];
    bool childStarted = GetEnvironmentVariableW(L"KIT_CHILD_STARTED", value, 8) > 0;
    SetEnvironmentVariableW(L"KIT_DLL_ATTACHED", childStarted ? L"after-child-code" : L"before-child-code");
    if (std::wcsstr(GetCommandLineW(), L"--restore")) {
        BOOL restored = DetourRestoreAfterWith();
        SetEnvironmentVariableW(L"KIT_DLL_RESTORED", restored ? L"1" : L"0");
    }
    return TRUE;
}
