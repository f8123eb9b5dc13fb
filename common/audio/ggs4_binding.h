#pragma once
// Run-time binding of the outside MIDI library "GuruGuruSMF4.dll", loaded by name from the
// program's folder. Every export has a wrapper that calls it when it was found; a missing export
// gives kGgs4ApiNull (or 0 for the three status-like calls) or does nothing.
#include <windows.h>

enum Ggs4Result {
    kGgs4NoError = 0,
    kGgs4FileNotFound = 2,
    kGgs4ApiNull = 15,
};

// The name of a library result (0-15); nullptr for other codes.
const wchar_t* Ggs4ResultName(int code);

class CGgs4Binding {
public:
    enum Export {
        kOpenDevice,
        kCloseDevice,
        kAddDlsW,
        kAddDlsA,
        kPlay,
        kStop,
        kPause,
        kRestart,
        kSetMasterTempo,
        kSetMasterVolume,
        kSetMasterPitch,
        kGetPlayerStatus,
        kAddListFromFileW,
        kAddListFromFileA,
        kAddListFromMemory,
        kDeleteListItem,
        kClearList,
        kEnumList,
        kGetSmfInformation,
        kExportCount
    };
    static const char* const kExportNames[kExportCount];
    static constexpr int kPlayerStatusBytes = 20;
    static constexpr int kSmfInformationBytes = 36;

    static CGgs4Binding& Instance();
    // 0 bound (now or before), 1 the library could not be loaded.
    static int Bind();
    // Closes the device when bound, drops the binding object and unloads the library; later
    // calls find no exports until the next Bind.
    static void Unbind();

    bool IsBound() const { return module_ != nullptr; }
    bool HasExport(Export which) const { return functions_[which] != nullptr; }

    int OpenDevice(int deviceId, HWND window);
    int CloseDevice();
    int AddDlsW(const wchar_t* path);
    int AddDlsA(const char* path);
    int Play(int option, int musicId, int seek, int fadeInTime, int keyShift);
    int Stop(int fadeOutTime);
    void Pause();
    void Restart();
    int SetMasterTempo(float tempo);
    void SetMasterVolume(int volume);
    void SetMasterPitch(int pitch);
    int GetPlayerStatus(void* status); // kPlayerStatusBytes
    int AddListFromFileW(const wchar_t* path, int option, int musicId);
    int AddListFromFileA(const char* path, int option, int musicId);
    int AddListFromMemory(const void* data, int length, int option, int musicId);
    int DeleteListItem(int musicId);
    void ClearList();
    int EnumList();
    int GetSmfInformation(void* information, int musicId); // kSmfInformationBytes

private:
    CGgs4Binding() = default;
    template <typename Fn>
    Fn Function(Export which) const
    {
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(functions_[which]));
    }

    static HMODULE module_;
    static CGgs4Binding* instance_;
    FARPROC functions_[kExportCount] = {};
};
