/*
 * Pairs each intercepted function with its detour and applies all pairs in one Detours
 * transaction. The Win32 pointers start from the import table, while the plug-in pointers start
 * null and are filled by BindPluginFunctions, which therefore has to run before AttachDetours. The
 * True_* variables are the shared state: the table holds their addresses, and the commit writes
 * the trampolines back through them.
 */
#include "ingame/detour_table.h"

#include <cwchar>

#include "platform/detours.h"

// The import address table's entries themselves: `True_X = X` would let the compiler take the
// address of the library's own jump stub for X, and the attach would redirect only that stub.
#define QVT_IMPORT_ENTRY(name, decorated) extern "C" void* const ImportOf_##name __asm__("__imp__" decorated);
// The number after @ is the size of the arguments in bytes under the 32-bit standard call: three
// arguments of four bytes give 12 here, seven give 28 for CreateFileA. A wrong number names a
// symbol the linker cannot find.
QVT_IMPORT_ENTRY(HeapAlloc, "HeapAlloc@12")
QVT_IMPORT_ENTRY(CreateFileA, "CreateFileA@28")
QVT_IMPORT_ENTRY(CreateFileW, "CreateFileW@28")
QVT_IMPORT_ENTRY(SetFilePointer, "SetFilePointer@16")
QVT_IMPORT_ENTRY(ReadFile, "ReadFile@20")
QVT_IMPORT_ENTRY(WriteFile, "WriteFile@20")
QVT_IMPORT_ENTRY(CloseHandle, "CloseHandle@4")
QVT_IMPORT_ENTRY(TabbedTextOutA, "TabbedTextOutA@32")
QVT_IMPORT_ENTRY(BitBlt, "BitBlt@36")
QVT_IMPORT_ENTRY(mciSendStringA, "mciSendStringA@16")
QVT_IMPORT_ENTRY(GetLocalTime, "GetLocalTime@4")
#undef QVT_IMPORT_ENTRY

decltype(&HeapAlloc) True_HeapAlloc = reinterpret_cast<decltype(&HeapAlloc)>(ImportOf_HeapAlloc);
// The loader fills the import table before the library's initialisers run, so the value copied
// here is already the function's real address.
decltype(&CreateFileA) True_CreateFileA = reinterpret_cast<decltype(&CreateFileA)>(ImportOf_CreateFileA);
decltype(&CreateFileW) True_CreateFileW = reinterpret_cast<decltype(&CreateFileW)>(ImportOf_CreateFileW);
decltype(&SetFilePointer) True_SetFilePointer = reinterpret_cast<decltype(&SetFilePointer)>(ImportOf_SetFilePointer);
decltype(&ReadFile) True_ReadFile = reinterpret_cast<decltype(&ReadFile)>(ImportOf_ReadFile);
decltype(&WriteFile) True_WriteFile = reinterpret_cast<decltype(&WriteFile)>(ImportOf_WriteFile);
decltype(&CloseHandle) True_CloseHandle = reinterpret_cast<decltype(&CloseHandle)>(ImportOf_CloseHandle);
decltype(&TabbedTextOutA) True_TabbedTextOutA = reinterpret_cast<decltype(&TabbedTextOutA)>(ImportOf_TabbedTextOutA);
decltype(&BitBlt) True_BitBlt = reinterpret_cast<decltype(&BitBlt)>(ImportOf_BitBlt);
decltype(&mciSendStringA) True_mciSendStringA = reinterpret_cast<decltype(&mciSendStringA)>(ImportOf_mciSendStringA);
decltype(&GetLocalTime) True_GetLocalTime = reinterpret_cast<decltype(&GetLocalTime)>(ImportOf_GetLocalTime);

PluginFunction True_gfini = nullptr;
PluginFunction True_zOpen = nullptr;
PluginFunction True_zRead = nullptr;
PluginFunction True_zClose = nullptr;
PluginFunction True_DMLOADFNAME = nullptr;
PluginFunction True_DMPLAY = nullptr;
PluginFunction True_DMSTOP = nullptr;

namespace {
// Gives the address of the variable, not its value, because Detours both reads the target from it
// and stores the trampoline in it.
template <typename Function>
void** Slot(Function& pointer)
{
    return reinterpret_cast<void**>(&pointer);
}

template <typename Function>
void* Detour(Function function)
{
    return reinterpret_cast<void*>(function);
}
} // namespace

// AttachDetours uses only the last two columns. A new row needs kDetourCount raised, and a plug-in
// function also needs a row in kPluginBindings, or its pointer stays null.
const DetourRow kDetourTable[kDetourCount] = {
    {L"kernel32", "HeapAlloc", Slot(True_HeapAlloc), Detour(Hook_HeapAlloc)},
    {L"kernel32", "CreateFileA", Slot(True_CreateFileA), Detour(Hook_CreateFileA)},
    {L"kernel32", "CreateFileW", Slot(True_CreateFileW), Detour(Hook_CreateFileW)},
    {L"kernel32", "SetFilePointer", Slot(True_SetFilePointer), Detour(Hook_SetFilePointer)},
    {L"kernel32", "ReadFile", Slot(True_ReadFile), Detour(Hook_ReadFile)},
    {L"kernel32", "WriteFile", Slot(True_WriteFile), Detour(Hook_WriteFile)},
    {L"kernel32", "CloseHandle", Slot(True_CloseHandle), Detour(Hook_CloseHandle)},
    {L"user32", "TabbedTextOutA", Slot(True_TabbedTextOutA), Detour(Hook_TabbedTextOutA)},
    {L"gdi32", "BitBlt", Slot(True_BitBlt), Detour(Hook_BitBlt)},
    {L"hspext_ext.dll", "_gfini@16", Slot(True_gfini), Detour(Hook_gfini)},
    {L"z.hpi", "_zOpen@16", Slot(True_zOpen), Detour(Hook_zOpen)},
    {L"z.hpi", "_zRead@16", Slot(True_zRead), Detour(Hook_zRead)},
    {L"z.hpi", "_zClose@16", Slot(True_zClose), Detour(Hook_zClose)},
    {L"winmm", "mciSendStringA", Slot(True_mciSendStringA), Detour(Hook_mciSendStringA)},
    {L"hmm.dll", "_DMLOADFNAME@16", Slot(True_DMLOADFNAME), Detour(Hook_DMLOADFNAME)},
    {L"hmm.dll", "_DMPLAY@16", Slot(True_DMPLAY), Detour(Hook_DMPLAY)},
    {L"hmm.dll", "_DMSTOP@16", Slot(True_DMSTOP), Detour(Hook_DMSTOP)},
    {L"kernel32", "GetLocalTime", Slot(True_GetLocalTime), Detour(Hook_GetLocalTime)},
};

namespace {
struct PluginBinding {
    const wchar_t* module;
    const char* name;
    PluginFunction* pointer;
};
// In binding order: each module is loaded once, then its functions are looked up.
const PluginBinding kPluginBindings[] = {
    {L"hspext_ext.dll", "_gfini@16", &True_gfini},     {L"z.hpi", "_zOpen@16", &True_zOpen},
    {L"z.hpi", "_zRead@16", &True_zRead},              {L"z.hpi", "_zClose@16", &True_zClose},
    {L"hmm.dll", "_DMLOADFNAME@16", &True_DMLOADFNAME}, {L"hmm.dll", "_DMPLAY@16", &True_DMPLAY},
    {L"hmm.dll", "_DMSTOP@16", &True_DMSTOP},
};
} // namespace

// Goes through the bindings with the last module name remembered, so seven rows cause three loads.
// The modules are not freed here, which keeps the bound addresses valid.
void BindPluginFunctions()
{
    const wchar_t* loadedName = nullptr;
    HMODULE module = nullptr;
    for (const PluginBinding& binding : kPluginBindings) {
        // Compares with the previous row only, so rows of one module have to stay together; a
        // split group would load its module again.
        if (!loadedName || wcscmp(binding.module, loadedName) != 0) {
            // Set before the load, so after a failed load the module's other rows get null without
            // another try.
            loadedName = binding.module;
            module = LoadLibraryW(binding.module);
        }
        *binding.pointer = module ? reinterpret_cast<PluginFunction>(reinterpret_cast<void*>(GetProcAddress(module, binding.name))) : nullptr;
    }
}

LONG AttachDetours()
{
    // Undoes in memory the import table change Detours makes when it starts a process with a
    // library; it does nothing useful after the table is in use.
    DetourRestoreAfterWith();
    DetourTransactionBegin();
    DetourUpdateThread(GetCurrentThread());
    // Single results need no check: Detours remembers the first error, such as a null target, and
    // the commit then undoes the transaction and returns that error.
    for (const DetourRow& row : kDetourTable)
        DetourAttach(row.truePointer, row.detour);
    return DetourTransactionCommit();
}
