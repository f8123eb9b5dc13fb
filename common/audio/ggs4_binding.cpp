/*
 * Loads the MIDI library at run time and forwards calls to the exports found in it. Bind fills the
 * function table of the single binding object, the wrappers test their table entry before calling
 * through it, and Unbind empties everything again. The module and the object are static and have
 * no reference count, so one Unbind ends the binding for every user in the process. Without a
 * successful Bind the wrappers can still be called and give their fallback results.
 */
#include "common/audio/ggs4_binding.h"

#include "common/audio/audio_folder.h"

// The order must match the Export enum, because Bind stores the address of name i in slot i and
// the wrappers index by enumerator. A swapped pair would call a function through the wrong
// signature.
const char* const CGgs4Binding::kExportNames[kExportCount] = {
    "GGS4OpenDevice",       "GGS4CloseDevice",       "GGS4AddDlsW",          "GGS4AddDlsA",
    "GGS4Play",             "GGS4Stop",              "GGS4Pause",            "GGS4Restart",
    "GGS4SetMasterTempo",   "GGS4SetMasterVolume",   "GGS4SetMasterPitch",   "GGS4GetPlayerStatus",
    "GGS4AddListFromFileW", "GGS4AddListFromFileA",  "GGS4AddListFromMemory", "GGS4DeleteListItem",
    "GGS4ClearList",        "GGS4EnumList",          "GGS4GetSmfInformation",
};

HMODULE CGgs4Binding::module_ = nullptr;
CGgs4Binding* CGgs4Binding::instance_ = nullptr;

// The code is the index into the table: 2 gives "FileNotFound" and 15 gives "ApiNull", matching
// Ggs4Result, while -1 and 16 give nullptr. A new name may only be added at the position of its
// code.
const wchar_t* Ggs4ResultName(int code)
{
    static const wchar_t* const kNames[] = {
        L"NoError",        L"Failed",           L"FileNotFound",   L"CannotOpenFile",
        L"FileLoadFailed", L"BadFileSize",      L"NoSmf",          L"BadSmf",
        L"UnmatchedSmf",   L"CannotOpenDevice", L"CannotStartTimer", L"IllegalPointer",
        L"TrackLimit",     L"NotReady",         L"UndefinedId",    L"ApiNull",
    };
    if (code < 0 || code >= static_cast<int>(std::size(kNames)))
        return nullptr;
    return kNames[code];
}

// Created on first use and again after an Unbind, with an empty function table until Bind fills
// it. A reference kept across Unbind dangles, so callers fetch it anew each time.
CGgs4Binding& CGgs4Binding::Instance()
{
    if (!instance_)
        instance_ = new CGgs4Binding();
    return *instance_;
}

int CGgs4Binding::Bind()
{
    CGgs4Binding& binding = Instance();
    if (module_)
        return 0;
    std::wstring path = AudioProgramFolder() + L"\\GuruGuruSMF4.dll";
    // With this flag Windows looks for the DLL's own dependencies in the DLL's folder instead of
    // the folder of the running program.
    module_ = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module_)
        return 1;
    // An export that is not found leaves null in its slot and does not fail the Bind; only its own
    // wrapper falls back.
    for (int i = 0; i < kExportCount; ++i)
        binding.functions_[i] = GetProcAddress(module_, kExportNames[i]);
    return 0;
}

void CGgs4Binding::Unbind()
{
    if (instance_) {
        // The device must be closed while the module is loaded, since the table holds addresses
        // inside it. Closing twice, as after CDirectMusicPlayer's destructor, just calls the
        // export again.
        if (module_)
            instance_->CloseDevice();
        delete instance_;
        instance_ = nullptr;
    }
    if (module_) {
        FreeLibrary(module_);
        module_ = nullptr;
    }
}

// The wrappers: call the export when it is there, otherwise give the missing-export result.
#define GGS4_CALL(which, missing, Signature, ...)                                                         \
    do {                                                                                                  \
        if (!functions_[which])                                                                           \
            return missing;                                                                               \
        return Function<Signature>(which)(__VA_ARGS__);                                                   \
    } while (0)
// For exports without a result: a missing one is skipped and the caller is not told. The do-while
// makes the macro a single statement that takes a semicolon.
#define GGS4_CALL_VOID(which, Signature, ...)                                                             \
    do {                                                                                                  \
        if (functions_[which])                                                                            \
            Function<Signature>(which)(__VA_ARGS__);                                                      \
    } while (0)

int CGgs4Binding::OpenDevice(int deviceId, HWND window)
{
    GGS4_CALL(kOpenDevice, kGgs4ApiNull, int(WINAPI*)(int, HWND), deviceId, window);
}
// The fallback 0 equals kGgs4NoError, so closing without a bound library counts as success.
int CGgs4Binding::CloseDevice() { GGS4_CALL(kCloseDevice, 0, int(WINAPI*)()); }
int CGgs4Binding::AddDlsW(const wchar_t* path)
{
    GGS4_CALL(kAddDlsW, kGgs4ApiNull, int(WINAPI*)(const wchar_t*), path);
}
int CGgs4Binding::AddDlsA(const char* path) { GGS4_CALL(kAddDlsA, kGgs4ApiNull, int(WINAPI*)(const char*), path); }
int CGgs4Binding::Play(int option, int musicId, int seek, int fadeInTime, int keyShift)
{
    GGS4_CALL(kPlay, kGgs4ApiNull, int(WINAPI*)(int, int, int, int, int), option, musicId, seek, fadeInTime,
              keyShift);
}
int CGgs4Binding::Stop(int fadeOutTime) { GGS4_CALL(kStop, kGgs4ApiNull, int(WINAPI*)(int), fadeOutTime); }
void CGgs4Binding::Pause() { GGS4_CALL_VOID(kPause, void(WINAPI*)()); }
void CGgs4Binding::Restart() { GGS4_CALL_VOID(kRestart, void(WINAPI*)()); }
int CGgs4Binding::SetMasterTempo(float tempo) { GGS4_CALL(kSetMasterTempo, 0, int(WINAPI*)(float), tempo); }
void CGgs4Binding::SetMasterVolume(int volume) { GGS4_CALL_VOID(kSetMasterVolume, void(WINAPI*)(int), volume); }
void CGgs4Binding::SetMasterPitch(int pitch) { GGS4_CALL_VOID(kSetMasterPitch, void(WINAPI*)(int), pitch); }
int CGgs4Binding::GetPlayerStatus(void* status)
{
    // The library is told the buffer size, so status must point to at least kPlayerStatusBytes
    // (20) writable bytes.
    GGS4_CALL(kGetPlayerStatus, 0, int(WINAPI*)(void*, int), status, kPlayerStatusBytes);
}
int CGgs4Binding::AddListFromFileW(const wchar_t* path, int option, int musicId)
{
    GGS4_CALL(kAddListFromFileW, kGgs4ApiNull, int(WINAPI*)(const wchar_t*, int, int), path, option, musicId);
}
int CGgs4Binding::AddListFromFileA(const char* path, int option, int musicId)
{
    GGS4_CALL(kAddListFromFileA, kGgs4ApiNull, int(WINAPI*)(const char*, int, int), path, option, musicId);
}
int CGgs4Binding::AddListFromMemory(const void* data, int length, int option, int musicId)
{
    GGS4_CALL(kAddListFromMemory, kGgs4ApiNull, int(WINAPI*)(const void*, int, int, int), data, length, option,
              musicId);
}
int CGgs4Binding::DeleteListItem(int musicId)
{
    GGS4_CALL(kDeleteListItem, kGgs4ApiNull, int(WINAPI*)(int), musicId);
}
void CGgs4Binding::ClearList() { GGS4_CALL_VOID(kClearList, void(WINAPI*)()); }
int CGgs4Binding::EnumList() { GGS4_CALL(kEnumList, kGgs4ApiNull, int(WINAPI*)()); }
int CGgs4Binding::GetSmfInformation(void* information, int musicId)
{
    // Here too the size goes along: information needs room for kSmfInformationBytes (36) bytes.
    GGS4_CALL(kGetSmfInformation, kGgs4ApiNull, int(WINAPI*)(void*, int, int), information, kSmfInformationBytes,
              musicId);
}
