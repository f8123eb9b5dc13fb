// A stand-in for bassmidi.dll in tests: SoundFonts are files that start with "RIFF". It is also
// a plug-in of the fake bass.dll (MIDI file patterns) and logs into the same bass_calls.log.
#include <windows.h>

#include <set>
#include <string>

#include "tests/audio/fakes/fake_log.h"
#include "tests/audio/fakes/fake_plugin.h"

namespace {
constexpr DWORD kUnicode = 0x80000000;
constexpr int kFileOpen = 2, kHandle = 5, kFileForm = 41;
const wchar_t kLog[] = L"bass_calls.log";
// Holds the handles FontInit gave out and FontFree has not yet taken back; a handle is valid just
// while it is in here.
std::set<DWORD> g_fonts;
// Counts up and is never set back, so a freed handle is not soon handed out again.
DWORD g_nextFont = 0x20001;

void SetError(int code)
{
    using SetErrorFn = void(WINAPI*)(int);
    // The last error belongs to the fake bass.dll, so the code is passed on to it.
    // GetModuleHandleW finds a DLL only if it is already loaded; without it, or without the
    // export, the code is dropped.
    HMODULE bass = GetModuleHandleW(L"bass.dll");
    auto set = bass ? reinterpret_cast<SetErrorFn>(reinterpret_cast<void*>(GetProcAddress(bass, "FakeBassSetError")))
                    : nullptr;
    if (set)
        set(code);
}

const BassPluginForm kForms[] = {{0x10d00, "MIDI", "*.mid;*.midi;*.rmi;*.kar"}};
const BassPluginInfo kInfo = {0x02040000, 1, kForms};

// Layout of the entries that arrive through a void pointer, so field order and sizes must match
// the caller's array.
struct MidiFont {
    DWORD font;
    int preset;
    int bank;
};
} // namespace

extern "C" {

const BassPluginInfo* WINAPI FakePluginInfo() { return &kInfo; }

DWORD WINAPI BASS_MIDI_FontInit(const void* file, DWORD flags)
{
    // A narrow name is not converted: the literal goes to the log and to ReadWholeFile in its
    // place.
    std::wstring path = (flags & kUnicode) ? static_cast<const wchar_t*>(file) : L"(narrow)";
    fake::Log(kLog, "BASS_MIDI_FontInit file=%s flags=0x%lx", fake::Utf8(path).c_str(), flags);
    std::string bytes;
    if (!fake::ReadWholeFile(path, bytes)) {
        SetError(kFileOpen);
        return 0;
    }
    // Searching backwards from position 0 tests the start only, so an empty file also ends here.
    if (bytes.rfind("RIFF", 0) != 0) {
        SetError(kFileForm);
        return 0;
    }
    DWORD font = g_nextFont++;
    g_fonts.insert(font);
    SetError(0);
    return font;
}

BOOL WINAPI BASS_MIDI_FontFree(DWORD font)
{
    fake::Log(kLog, "BASS_MIDI_FontFree handle=%lu", font);
    // erase returns how many handles it removed: 0 for an unknown or already freed one.
    if (!g_fonts.erase(font)) {
        SetError(kHandle);
        return FALSE;
    }
    SetError(0);
    return TRUE;
}

BOOL WINAPI BASS_MIDI_StreamSetFonts(DWORD handle, const void* fonts, DWORD count)
{
    const MidiFont* list = static_cast<const MidiFont*>(fonts);
    // The first entry is read only if count is above 0, so an empty list may come with a null
    // pointer.
    fake::Log(kLog, "BASS_MIDI_StreamSetFonts handle=%lu count=%lu font=%lu preset=%d bank=%d", handle, count,
              count ? list[0].font : 0, count ? list[0].preset : 0, count ? list[0].bank : 0);
    for (DWORD i = 0; i < count; ++i) {
        if (!g_fonts.count(list[i].font)) {
            SetError(kHandle);
            return FALSE;
        }
    }
    SetError(0);
    return TRUE;
}

} // extern "C"
