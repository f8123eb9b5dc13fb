/*
 * Turns a failed delay-load into a readable message. The installed hook gets the failure from the
 * delay-load helper, works out the DLL and function names and ends the process, while LoadLateDll
 * tries a DLL ahead of time and builds its warning from the same text function.
 */
#include "common/late_dlls.h"

#include <windows.h>
#include <delayimp.h>

#include <cstdio>
#include <string>

#include "common/format.h"
#include "common/message_box.h"
#include "common/texts.h"

namespace {

const TextPair kCannotLoadDll{L"The system file %hs could not be loaded.",
                              L"システムファイル %hs を読み込めません。"};
const TextPair kCannotFindFunction{L"The system file %hs has no function %hs.",
                                   L"システムファイル %hs に関数 %hs がありません。"};

std::wstring LateDllFailureText(const char* dll, const char* function)
{
    const char* name = dll ? dll : "?";
    if (function)
        return FormatW(511, kCannotFindFunction.Current().c_str(), name, function);
    return FormatW(511, kCannotLoadDll.Current().c_str(), name);
}

FARPROC WINAPI OnLateDllFailure(unsigned reason, PDelayLoadInfo info)
{
    // For another reason the null result leaves the helper to its default handling.
    if (reason != dliFailLoadLib && reason != dliFailGetProc)
        return nullptr;
    const char* function = nullptr;
    char ordinal[16] = {};
    if (reason == dliFailGetProc) {
        if (info->dlp.fImportByName) {
            function = info->dlp.szProcName;
        } else {
            // An import by ordinal has no name to show, so ordinal 17 is reported as "#17".
            std::snprintf(ordinal, sizeof ordinal, "#%u", static_cast<unsigned>(info->dlp.dwOrdinal));
            function = ordinal;
        }
    }
    ShowFatalError(L"%ls", LateDllFailureText(info->szDll, function).c_str());
}

} // namespace

void ReportLateDllFailures() { __pfnDliFailureHook2 = OnLateDllFailure; }

bool LoadLateDll(const char* dll)
{
    // The reference LoadLibraryA takes is not released here, so the DLL stays loaded for the later
    // calls.
    if (GetModuleHandleA(dll) || LoadLibraryA(dll))
        return true;
    ShowWarning(L"%ls", LateDllFailureText(dll, nullptr).c_str());
    return false;
}
