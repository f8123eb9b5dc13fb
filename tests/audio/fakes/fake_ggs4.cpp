// A stand-in for GuruGuruSMF4.dll in tests: every export logs its call to ggs4_calls.log beside
// itself. The list holds files added by name; a missing file gives FileNotFound (2).
#include <windows.h>

#include <string>

#include "tests/audio/fakes/fake_log.h"

namespace {
const wchar_t kLog[] = L"ggs4_calls.log";
// Goes up with a successful GGS4AddListFromFileW, the same path twice counting as two, and back to
// 0 in GGS4ClearList. The other add calls and GGS4DeleteListItem leave it alone.
int g_listSize = 0;
// A flag, not a count: one close undoes several opens.
bool g_open = false;
} // namespace

extern "C" {

int WINAPI GGS4OpenDevice(int deviceId, HWND window)
{
    // The window is logged as a decimal number, so handle 0x1234 reads as 4660.
    fake::Log(kLog, "GGS4OpenDevice %d %lu", deviceId, static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(window)));
    g_open = true;
    return 0;
}
int WINAPI GGS4CloseDevice()
{
    fake::Log(kLog, "GGS4CloseDevice");
    g_open = false;
    return 0;
}
int WINAPI GGS4AddDlsW(const wchar_t* path)
{
    // A null path is logged as empty text, since a std::wstring must not be built from null.
    fake::Log(kLog, "GGS4AddDlsW %s", fake::Utf8(path ? path : L"").c_str());
    return 0;
}
int WINAPI GGS4AddDlsA(const char* path)
{
    fake::Log(kLog, "GGS4AddDlsA %s", path ? path : "");
    return 0;
}
int WINAPI GGS4Play(int option, int musicId, int seek, int fadeInTime, int keyShift)
{
    fake::Log(kLog, "GGS4Play %d %d %d %d %d", option, musicId, seek, fadeInTime, keyShift);
    // The closed device is checked first, so it gives 13 even when the list is empty too. musicId
    // is logged but not looked up: with one file in the list, any id plays.
    if (!g_open)
        return 13; // NotReady
    return g_listSize > 0 ? 0 : 14; // UndefinedId
}
int WINAPI GGS4Stop(int fadeOutTime)
{
    fake::Log(kLog, "GGS4Stop %d", fadeOutTime);
    return 0;
}
void WINAPI GGS4Pause() { fake::Log(kLog, "GGS4Pause"); }
void WINAPI GGS4Restart() { fake::Log(kLog, "GGS4Restart"); }
int WINAPI GGS4SetMasterTempo(float tempo)
{
    // Two decimals are kept, so 1.5 is logged as 1.50.
    fake::Log(kLog, "GGS4SetMasterTempo %.2f", static_cast<double>(tempo));
    return 0;
}
void WINAPI GGS4SetMasterVolume(int volume) { fake::Log(kLog, "GGS4SetMasterVolume %d", volume); }
void WINAPI GGS4SetMasterPitch(int pitch) { fake::Log(kLog, "GGS4SetMasterPitch %d", pitch); }
int WINAPI GGS4GetPlayerStatus(void* status, int size)
{
    fake::Log(kLog, "GGS4GetPlayerStatus %d", size);
    // The size is taken from the caller, whose buffer must have at least that many bytes. A null
    // buffer is left alone and still gives 0.
    if (status && size > 0)
        ZeroMemory(status, static_cast<size_t>(size));
    return 0;
}
int WINAPI GGS4AddListFromFileW(const wchar_t* path, int option, int musicId)
{
    // Logged before the check, so a failed add shows in the log as well.
    fake::Log(kLog, "GGS4AddListFromFileW %s %d %d", fake::Utf8(path ? path : L"").c_str(), option, musicId);
    // Only the presence of the name is tested; the content is not read.
    if (!path || GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
        return 2; // FileNotFound
    ++g_listSize;
    return 0;
}
int WINAPI GGS4AddListFromFileA(const char* path, int option, int musicId)
{
    fake::Log(kLog, "GGS4AddListFromFileA %s %d %d", path ? path : "", option, musicId);
    return 0;
}
int WINAPI GGS4AddListFromMemory(const void*, int length, int option, int musicId)
{
    fake::Log(kLog, "GGS4AddListFromMemory %d %d %d", length, option, musicId);
    return 0;
}
int WINAPI GGS4DeleteListItem(int musicId)
{
    fake::Log(kLog, "GGS4DeleteListItem %d", musicId);
    return 0;
}
void WINAPI GGS4ClearList()
{
    fake::Log(kLog, "GGS4ClearList");
    // From here GGS4Play gives 14 and GGS4EnumList 0 until a file is added by its wide name again.
    g_listSize = 0;
}
int WINAPI GGS4EnumList()
{
    fake::Log(kLog, "GGS4EnumList");
    return g_listSize;
}
int WINAPI GGS4GetSmfInformation(void* information, int size, int musicId)
{
    fake::Log(kLog, "GGS4GetSmfInformation %d %d", size, musicId);
    if (information && size > 0)
        ZeroMemory(information, static_cast<size_t>(size));
    return 0;
}

} // extern "C"
