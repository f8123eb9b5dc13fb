// The fair baseline of the allocation benchmark: a library that, loaded into the game as QvtDLL.dll
// is, imports the same system libraries and starts COM and GDI+ at its attach as QvtDLL.dll does, and
// nothing else (no detours, settings or tables). Both leave the process heap as those libraries do;
// what the real library costs beyond that is its own.
#include <windows.h>
#include <objbase.h>
#include <objidl.h>
#include <gdiplus.h>
#include <mmsystem.h>
#include <shlwapi.h>

namespace {

ULONG_PTR gdiplusToken = 0;

// Referenced so that the linker keeps every import the real library has.
[[gnu::used]] const void* const kImports[] = {
    reinterpret_cast<const void*>(&GetStockObject), reinterpret_cast<const void*>(&GetSysColor),
    reinterpret_cast<const void*>(&PathFileExistsW), reinterpret_cast<const void*>(&timeGetTime)};

} // namespace

// The interception kit needs an export at ordinal 1 in the library it starts a process with.
extern "C" void WINAPI StandInExport() {}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        CoInitialize(nullptr);
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&gdiplusToken, &input, nullptr);
    } else if (reason == DLL_PROCESS_DETACH) {
        if (gdiplusToken)
            Gdiplus::GdiplusShutdown(gdiplusToken);
        CoUninitialize();
    }
    return TRUE;
}
