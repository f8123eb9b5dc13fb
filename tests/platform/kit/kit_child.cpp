// Started with kit_test_dll in front of its imports; reports what it finds to the file argv[1].
#include <windows.h>

#include <cstdio>

namespace {

// The child's first own code (static initialisation runs before main).
const bool g_started = SetEnvironmentVariableW(L"KIT_CHILD_STARTED", L"1");

// A variable that is unset yields "-", so the report can tell "never set" from a real value. The
// buffer must hold the whole value and its terminator, and at least the two characters of the
// fallback.
void Env(const wchar_t* name, wchar_t* value, DWORD size)
{
    if (GetEnvironmentVariableW(name, value, size) == 0)
        lstrcpyW(value, L"-");
}

} // namespace

int main(int argc, char** argv)
{
    bool loaded = GetModuleHandleW(L"kit_test_dll.dll") != nullptr;
    if (argc < 2)
        return 2;
    wchar_t attached[64], restored[8];
    Env(L"KIT_DLL_ATTACHED", attached, 64);
    Env(L"KIT_DLL_RESTORED", restored, 8);
    // With nullptr this is the executable's own image in memory, so the entries read are the ones
    // the process runs with now, not those in its file on disk. The 32-bit header layout holds
    // only in a 32-bit build.
    auto* base = reinterpret_cast<const BYTE*>(GetModuleHandleW(nullptr));
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY* directories = nt->OptionalHeader.DataDirectory;
    FILE* out = std::fopen(argv[1], "wb");
    if (!out)
        return 3;
    // ReadReport splits these lines at '=' and the tests look the keys up by name.
    std::fprintf(out, "started=%d\nloaded=%d\nattached=%ls\nrestored=%ls\nimport=%lu,%lu\nbound=%lu,%lu\n",
                 g_started ? 1 : 0, loaded ? 1 : 0, attached, restored,
                 directories[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress, directories[IMAGE_DIRECTORY_ENTRY_IMPORT].Size,
                 directories[IMAGE_DIRECTORY_ENTRY_BOUND_IMPORT].VirtualAddress,
                 directories[IMAGE_DIRECTORY_ENTRY_BOUND_IMPORT].Size);
    std::fclose(out);
    return 0;
}
