#include "common/audio/bass_api.h"

#include "common/audio/audio_folder.h"

namespace bass {
namespace {

using InitFn = BOOL(WINAPI*)(int, DWORD, DWORD, HWND, const GUID*);
using FreeFn = BOOL(WINAPI*)();
using GetInfoFn = BOOL(WINAPI*)(Info*);
using ErrorGetCodeFn = int(WINAPI*)();
using PluginLoadFn = Handle(WINAPI*)(const void*, DWORD);
using PluginGetInfoFn = const PluginInfo*(WINAPI*)(Handle);
using HandleFn = BOOL(WINAPI*)(Handle);
using StreamCreateFileFn = Handle(WINAPI*)(BOOL, const void*, Qword, Qword, DWORD);
using ChannelPlayFn = BOOL(WINAPI*)(Handle, BOOL);
using ChannelSetPositionFn = BOOL(WINAPI*)(Handle, Qword, DWORD);
using ChannelSetAttributeFn = BOOL(WINAPI*)(Handle, DWORD, float);
using ChannelGetInfoFn = BOOL(WINAPI*)(Handle, ChannelInfo*);
using ChannelGetTagsFn = const char*(WINAPI*)(Handle, DWORD);
using SampleLoadFn = Handle(WINAPI*)(BOOL, const void*, Qword, DWORD, DWORD, DWORD);
using SampleGetChannelFn = Handle(WINAPI*)(Handle, BOOL);
using FontInitFn = Handle(WINAPI*)(const void*, DWORD);
using StreamSetFontsFn = BOOL(WINAPI*)(Handle, const void*, DWORD);

struct Binding {
    bool tried = false;
    HMODULE bassModule = nullptr;
    HMODULE midiModule = nullptr;
    InitFn init = nullptr;
    FreeFn free = nullptr;
    GetInfoFn getInfo = nullptr;
    ErrorGetCodeFn errorGetCode = nullptr;
    PluginLoadFn pluginLoad = nullptr;
    PluginGetInfoFn pluginGetInfo = nullptr;
    HandleFn pluginFree = nullptr;
    StreamCreateFileFn streamCreateFile = nullptr;
    HandleFn streamFree = nullptr;
    ChannelPlayFn channelPlay = nullptr;
    HandleFn channelStop = nullptr;
    ChannelSetPositionFn channelSetPosition = nullptr;
    ChannelSetAttributeFn channelSetAttribute = nullptr;
    ChannelGetInfoFn channelGetInfo = nullptr;
    ChannelGetTagsFn channelGetTags = nullptr;
    SampleLoadFn sampleLoad = nullptr;
    HandleFn sampleFree = nullptr;
    SampleGetChannelFn sampleGetChannel = nullptr;
    FontInitFn fontInit = nullptr;
    HandleFn fontFree = nullptr;
    StreamSetFontsFn streamSetFonts = nullptr;
};

Binding g_binding;
// Set when the last wrapped call found its function missing, so that ErrorGetCode does not
// report an older error (or success) of the library for it.
bool g_lastCallMissing = false;

template <typename T>
void Bind(HMODULE module, const char* name, T& target)
{
    target = module ? reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

HMODULE LoadFromProgramFolder(const wchar_t* fileName)
{
    std::wstring path = AudioProgramFolder() + L"\\" + fileName;
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

Binding& Api()
{
    Binding& b = g_binding;
    if (b.tried)
        return b;
    b.tried = true;
    b.bassModule = LoadFromProgramFolder(L"bass.dll");
    if (b.bassModule) {
        // BASSMIDI needs bass.dll; it is only bound when bass.dll itself is there.
        b.midiModule = LoadFromProgramFolder(L"bassmidi.dll");
    }
    Bind(b.bassModule, "BASS_Init", b.init);
    Bind(b.bassModule, "BASS_Free", b.free);
    Bind(b.bassModule, "BASS_GetInfo", b.getInfo);
    Bind(b.bassModule, "BASS_ErrorGetCode", b.errorGetCode);
    Bind(b.bassModule, "BASS_PluginLoad", b.pluginLoad);
    Bind(b.bassModule, "BASS_PluginGetInfo", b.pluginGetInfo);
    Bind(b.bassModule, "BASS_PluginFree", b.pluginFree);
    Bind(b.bassModule, "BASS_StreamCreateFile", b.streamCreateFile);
    Bind(b.bassModule, "BASS_StreamFree", b.streamFree);
    Bind(b.bassModule, "BASS_ChannelPlay", b.channelPlay);
    Bind(b.bassModule, "BASS_ChannelStop", b.channelStop);
    Bind(b.bassModule, "BASS_ChannelSetPosition", b.channelSetPosition);
    Bind(b.bassModule, "BASS_ChannelSetAttribute", b.channelSetAttribute);
    Bind(b.bassModule, "BASS_ChannelGetInfo", b.channelGetInfo);
    Bind(b.bassModule, "BASS_ChannelGetTags", b.channelGetTags);
    Bind(b.bassModule, "BASS_SampleLoad", b.sampleLoad);
    Bind(b.bassModule, "BASS_SampleFree", b.sampleFree);
    Bind(b.bassModule, "BASS_SampleGetChannel", b.sampleGetChannel);
    Bind(b.midiModule, "BASS_MIDI_FontInit", b.fontInit);
    Bind(b.midiModule, "BASS_MIDI_FontFree", b.fontFree);
    Bind(b.midiModule, "BASS_MIDI_StreamSetFonts", b.streamSetFonts);
    return b;
}

// Calls fn when it was bound; otherwise returns `missing` and remembers the miss.
template <typename Fn, typename R, typename... Args>
R Call(Fn fn, R missing, Args... args)
{
    if (!fn) {
        g_lastCallMissing = true;
        return missing;
    }
    g_lastCallMissing = false;
    return fn(args...);
}

} // namespace

bool IsLoaded() { return Api().bassModule != nullptr; }

BOOL Init(int device, DWORD freq, DWORD flags, HWND window, const GUID* classId)
{
    return Call(Api().init, FALSE, device, freq, flags, window, classId);
}
BOOL Free() { return Call(Api().free, FALSE); }
BOOL GetInfo(Info* info) { return Call(Api().getInfo, FALSE, info); }

int ErrorGetCode()
{
    Binding& b = Api();
    if (!b.bassModule || !b.errorGetCode)
        return kErrorInit; // BASS could not be initialised at all
    if (g_lastCallMissing)
        return kErrorNotAvail;
    return b.errorGetCode();
}

Handle PluginLoad(const wchar_t* file)
{
    return Call(Api().pluginLoad, Handle{0}, static_cast<const void*>(file), kUnicode);
}
const PluginInfo* PluginGetInfo(Handle plugin)
{
    return Call(Api().pluginGetInfo, static_cast<const PluginInfo*>(nullptr), plugin);
}
BOOL PluginFree(Handle plugin) { return Call(Api().pluginFree, FALSE, plugin); }

Handle StreamCreateFile(const wchar_t* file, DWORD flags)
{
    return Call(Api().streamCreateFile, Handle{0}, FALSE, static_cast<const void*>(file), Qword{0}, Qword{0},
                flags | kUnicode);
}
BOOL StreamFree(Handle stream) { return Call(Api().streamFree, FALSE, stream); }
BOOL ChannelPlay(Handle channel, BOOL restart) { return Call(Api().channelPlay, FALSE, channel, restart); }
BOOL ChannelStop(Handle channel) { return Call(Api().channelStop, FALSE, channel); }
BOOL ChannelSetPosition(Handle channel, Qword position, DWORD mode)
{
    return Call(Api().channelSetPosition, FALSE, channel, position, mode);
}
BOOL ChannelSetAttribute(Handle channel, DWORD attribute, float value)
{
    return Call(Api().channelSetAttribute, FALSE, channel, attribute, value);
}
BOOL ChannelGetInfo(Handle channel, ChannelInfo* info) { return Call(Api().channelGetInfo, FALSE, channel, info); }
const char* ChannelGetTags(Handle channel, DWORD tags)
{
    return Call(Api().channelGetTags, static_cast<const char*>(nullptr), channel, tags);
}

Handle SampleLoad(const wchar_t* file, DWORD maxPlaybacks, DWORD flags)
{
    return Call(Api().sampleLoad, Handle{0}, FALSE, static_cast<const void*>(file), Qword{0}, DWORD{0}, maxPlaybacks,
                flags | kUnicode);
}
BOOL SampleFree(Handle sample) { return Call(Api().sampleFree, FALSE, sample); }
Handle SampleGetChannel(Handle sample, BOOL onlyNew)
{
    return Call(Api().sampleGetChannel, Handle{0}, sample, onlyNew);
}

Handle MidiFontInit(const wchar_t* file)
{
    return Call(Api().fontInit, Handle{0}, static_cast<const void*>(file), kUnicode);
}
BOOL MidiFontFree(Handle font) { return Call(Api().fontFree, FALSE, font); }
BOOL MidiStreamSetFonts(Handle stream, const MidiFont* fonts, DWORD count)
{
    return Call(Api().streamSetFonts, FALSE, stream, static_cast<const void*>(fonts), count);
}

} // namespace bass
