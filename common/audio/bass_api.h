#pragma once
// Our own declarations of the few calls of the BASS audio library and its BASSMIDI add-on that
// the players use. Neither library ships with the programs: both are bound at run time by name
// ("bass.dll", "bassmidi.dll") from the program's folder. When a library or a call is missing,
// the wrappers fail the way BASS itself reports failure (0 / FALSE and an error code).
#include <windows.h>

#include <cstdint>
#include <string>

namespace bass {

using Handle = DWORD; // streams, channels, samples, plug-ins and SoundFonts are all 32-bit handles
using Qword = std::uint64_t;

// Flags and modes, with the values of the published interface.
constexpr DWORD kSampleLoop = 4;
constexpr DWORD kSample8Bits = 1;
constexpr DWORD kSampleFloat = 256;
constexpr DWORD kSampleOverPos = 0x20000; // a new playback overrides the longest-playing one
constexpr DWORD kUnicode = 0x80000000;
constexpr DWORD kPosByte = 0;
constexpr DWORD kPosEnd = 0x10;
constexpr DWORD kPosLoop = 0x11;
constexpr DWORD kTagOgg = 2;
constexpr DWORD kAttribVol = 2;

// Error codes used by the binding itself.
constexpr int kErrorOk = 0;
constexpr int kErrorFileOpen = 2;
constexpr int kErrorInit = 8;
constexpr int kErrorAlready = 14;
constexpr int kErrorNotAvail = 37;
constexpr int kErrorFileForm = 41;

struct Info {
    DWORD flags, hwsize, hwfree, freesam, free3d, minrate, maxrate;
    BOOL eax;
    DWORD minbuf, dsver, latency, initflags, speakers, freq;
};

struct ChannelInfo {
    DWORD freq, chans, flags, ctype, origres;
    Handle plugin, sample;
    const char* filename;
};

struct PluginForm {
    DWORD ctype;
    const char* name;
    const char* exts; // ';'-separated patterns, ANSI
};

struct PluginInfo {
    DWORD version;
    DWORD formatc;
    const PluginForm* formats;
};

struct MidiFont {
    Handle font;
    int preset;
    int bank;
};

// Whether "bass.dll" could be loaded (binds on first use).
bool IsLoaded();

BOOL Init(int device, DWORD freq, DWORD flags, HWND window, const GUID* classId);
BOOL Free();
BOOL GetInfo(Info* info);
int ErrorGetCode();
Handle PluginLoad(const wchar_t* file);
const PluginInfo* PluginGetInfo(Handle plugin);
BOOL PluginFree(Handle plugin);
Handle StreamCreateFile(const wchar_t* file, DWORD flags);
BOOL StreamFree(Handle stream);
BOOL ChannelPlay(Handle channel, BOOL restart);
BOOL ChannelStop(Handle channel);
BOOL ChannelSetPosition(Handle channel, Qword position, DWORD mode);
BOOL ChannelSetAttribute(Handle channel, DWORD attribute, float value);
BOOL ChannelGetInfo(Handle channel, ChannelInfo* info);
const char* ChannelGetTags(Handle channel, DWORD tags);
Handle SampleLoad(const wchar_t* file, DWORD maxPlaybacks, DWORD flags);
BOOL SampleFree(Handle sample);
Handle SampleGetChannel(Handle sample, BOOL onlyNew);
Handle MidiFontInit(const wchar_t* file);
BOOL MidiFontFree(Handle font);
BOOL MidiStreamSetFonts(Handle stream, const MidiFont* fonts, DWORD count);

} // namespace bass
