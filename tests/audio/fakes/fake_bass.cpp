// A stand-in for bass.dll in tests: keeps handles in memory, logs every call with its arguments
// to bass_calls.log beside itself, and fails the way the library documents. "Audio files" are
// small text files: "FAKEAUDIO", then lines chans=N, bits=8|16|32 and tag=TEXT (OGG comments).
#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/audio/fakes/fake_log.h"
#include "tests/audio/fakes/fake_plugin.h"

namespace {
// Marks a file argument as UTF-16; without it FileArg reads the text in the ANSI code page.
constexpr DWORD kUnicode = 0x80000000;
constexpr DWORD k8Bits = 1, kFloat = 256;
constexpr int kOk = 0, kFileOpen = 2, kHandle = 5, kInit = 8, kAlready = 14, kNotAvail = 37, kFileForm = 41;

// What a stream handle remembers. A file that names no channels or bits counts as 16-bit stereo,
// since neither format flag is set.
struct Stream {
    DWORD chans = 2;
    DWORD flags = 0;
    std::string tags; // NUL-separated, ended by an empty text
};

bool g_init = false;
int g_error = 0;
// Plug-ins, streams, samples and channels draw from this one counter, so a handle of one kind does
// not pass for another. It starts above 0 because 0 means failure.
DWORD g_nextHandle = 0x10001;
std::map<DWORD, Stream> g_streams;
std::map<DWORD, int> g_samples;
// Maps a channel to the sample it came from.
std::map<DWORD, DWORD> g_channels; // sample channels
std::map<DWORD, HMODULE> g_plugins;

const wchar_t kLog[] = L"bass_calls.log";

// FALSE is 0, so functions that return a handle use this result as their failure value too.
BOOL Fail(int code)
{
    g_error = code;
    return FALSE;
}
// Success clears the code, so BASS_ErrorGetCode speaks of the latest call that set one and not of
// an older failure.
BOOL Ok()
{
    g_error = kOk;
    return TRUE;
}

std::wstring FileArg(const void* file, DWORD flags)
{
    if (!file)
        return L"";
    if (flags & kUnicode)
        return static_cast<const wchar_t*>(file);
    const char* narrow = static_cast<const char*>(file);
    int size = MultiByteToWideChar(CP_ACP, 0, narrow, -1, nullptr, 0);
    // The measured size includes the closing zero, which a wstring keeps by itself, hence the
    // minus 1. A failed conversion gives an empty path.
    std::wstring out(static_cast<size_t>(size > 0 ? size - 1 : 0), L'\0');
    MultiByteToWideChar(CP_ACP, 0, narrow, -1, out.data(), size);
    return out;
}

// Looks through the format lists of the loaded plug-ins. The match is a plain substring with
// regard to case, so "*.mid" is also found inside "*.midi".
bool HasPluginFor(const char* ext)
{
    for (auto& entry : g_plugins) {
        auto info = reinterpret_cast<FakePluginInfoFn>(reinterpret_cast<void*>(GetProcAddress(entry.second, "FakePluginInfo")));
        if (!info)
            continue;
        const BassPluginInfo* plugin = info();
        for (DWORD i = 0; i < plugin->formatc; ++i) {
            if (strstr(plugin->formats[i].exts, ext))
                return true;
        }
    }
    return false;
}

// Reads a fake audio file; 0 or an error code.
int ParseAudio(const std::wstring& path, Stream& stream)
{
    std::string bytes;
    if (!fake::ReadWholeFile(path, bytes))
        return kFileOpen;
    // A MIDI file needs a plug-in that offers "*.mid", as with the real library. It has no tag
    // lines, so the defaults of the stream stay.
    if (bytes.rfind("MThd", 0) == 0)
        return HasPluginFor("*.mid") ? kOk : kFileForm;
    if (bytes.rfind("FAKEAUDIO", 0) != 0)
        return kFileForm;
    // The marker line goes through the loop as well, but fits no branch and has no effect.
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        // A last line without a line break runs to the end of the text; pos then lands past the
        // end and the loop stops.
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("chans=", 0) == 0)
            stream.chans = static_cast<DWORD>(atoi(line.c_str() + 6));
        else if (line == "bits=8")
            stream.flags |= k8Bits;
        else if (line == "bits=32")
            stream.flags |= kFloat;
        else if (line.rfind("tag=", 0) == 0)
            stream.tags += line.substr(4) + std::string(1, '\0');
        pos = end + 1;
    }
    // Each tag already has its own zero, and this second one ends the list: "TITLE=x", zero,
    // "LOOPSTART=44100", zero, zero. Without tags the text stays empty, which BASS_ChannelGetTags
    // reports as not available.
    if (!stream.tags.empty())
        stream.tags += std::string(1, '\0');
    return kOk;
}

// Play, stop, position and volume work on file streams and on sample channels alike.
bool IsChannel(DWORD handle) { return g_streams.count(handle) || g_channels.count(handle); }
} // namespace

extern "C" {

// Sets the code from outside without adding a line to the log, so the counts in the tests are not
// disturbed.
void WINAPI FakeBassSetError(int code) { g_error = code; }

BOOL WINAPI BASS_Init(int device, DWORD freq, DWORD flags, HWND win, const GUID* dsguid)
{
    fake::Log(kLog, "BASS_Init device=%d freq=%lu flags=0x%lx win=%lu guid=%d", device, freq, flags,
              static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(win)), dsguid ? 1 : 0);
    // A forced error comes before the other checks and leaves g_init false, so later calls fail
    // with BASS_ERROR_INIT.
    int forced = fake::EnvInt(L"FAKE_BASS_INIT_ERROR", 0);
    if (forced)
        return Fail(forced);
    // A second start without BASS_Free fails, so a player that skipped the shared count would show
    // up here.
    if (g_init)
        return Fail(kAlready);
    g_init = true;
    return Ok();
}

BOOL WINAPI BASS_Free()
{
    // Logged before the check, as in the other calls, so failed calls appear in the log too.
    fake::Log(kLog, "BASS_Free");
    if (!g_init)
        return Fail(kInit);
    // Streams, samples and channels go with the library and log no frees of their own. Plug-ins
    // stay loaded until BASS_PluginFree.
    g_init = false;
    g_streams.clear();
    g_samples.clear();
    g_channels.clear();
    return Ok();
}

// BASS_GetInfo overwrites the caller's whole structure, so the order and size of these fields must
// agree with what the caller passes.
struct BassInfo {
    DWORD flags, hwsize, hwfree, freesam, free3d, minrate, maxrate;
    BOOL eax;
    DWORD minbuf, dsver, latency, initflags, speakers, freq;
};

BOOL WINAPI BASS_GetInfo(BassInfo* info)
{
    fake::Log(kLog, "BASS_GetInfo");
    if (!g_init)
        return Fail(kInit);
    *info = BassInfo{};
    // Read on each call, so a test can change the rate while the player lives.
    info->freq = static_cast<DWORD>(fake::EnvInt(L"FAKE_BASS_RATE", 48000));
    info->speakers = 2;
    return Ok();
}

int WINAPI BASS_ErrorGetCode() { return g_error; }

DWORD WINAPI BASS_PluginLoad(const void* file, DWORD flags)
{
    std::wstring path = FileArg(file, flags);
    fake::Log(kLog, "BASS_PluginLoad file=%s flags=0x%lx", fake::Utf8(path).c_str(), flags);
    // There is no check of g_init here: plug-ins can be loaded before BASS_Init or after it
    // failed.
    HMODULE module = LoadLibraryW(path.c_str());
    if (!module)
        return Fail(kFileOpen);
    // The export is what makes a DLL a plug-in for this fake. One without it is let go again, and
    // the error is that of a wrong file form.
    if (!GetProcAddress(module, "FakePluginInfo")) {
        FreeLibrary(module);
        return Fail(kFileForm);
    }
    DWORD handle = g_nextHandle++;
    g_plugins[handle] = module;
    Ok();
    return handle;
}

const BassPluginInfo* WINAPI BASS_PluginGetInfo(DWORD handle)
{
    fake::Log(kLog, "BASS_PluginGetInfo handle=%lu", handle);
    auto it = g_plugins.find(handle);
    if (it == g_plugins.end()) {
        Fail(kHandle);
        return nullptr;
    }
    Ok();
    // No null check is needed, because BASS_PluginLoad keeps only modules that have this export.
    // The result belongs to the plug-in and is good only while that stays loaded.
    return reinterpret_cast<FakePluginInfoFn>(reinterpret_cast<void*>(GetProcAddress(it->second, "FakePluginInfo")))();
}

BOOL WINAPI BASS_PluginFree(DWORD handle)
{
    fake::Log(kLog, "BASS_PluginFree handle=%lu", handle);
    // Handle 0 means all plug-ins, and it succeeds even when none is loaded.
    if (handle == 0) {
        for (auto& entry : g_plugins)
            FreeLibrary(entry.second);
        g_plugins.clear();
        return Ok();
    }
    auto it = g_plugins.find(handle);
    if (it == g_plugins.end())
        return Fail(kHandle);
    FreeLibrary(it->second);
    g_plugins.erase(it);
    return Ok();
}

DWORD WINAPI BASS_StreamCreateFile(BOOL mem, const void* file, std::uint64_t offset, std::uint64_t length, DWORD flags)
{
    std::wstring path = FileArg(file, flags);
    fake::Log(kLog, "BASS_StreamCreateFile mem=%d file=%s offset=%llu length=%llu flags=0x%lx", mem,
              fake::Utf8(path).c_str(), static_cast<unsigned long long>(offset),
              static_cast<unsigned long long>(length), flags);
    if (!g_init)
        return Fail(kInit);
    Stream stream;
    // A failed parse returns before a handle is taken, so failures leave no gaps in the handle
    // numbers.
    if (int error = ParseAudio(path, stream))
        return Fail(error);
    DWORD handle = g_nextHandle++;
    // The caller's flags are only logged. The flags kept here come from the file's "bits" line.
    g_streams[handle] = stream;
    Ok();
    return handle;
}

BOOL WINAPI BASS_StreamFree(DWORD handle)
{
    fake::Log(kLog, "BASS_StreamFree handle=%lu", handle);
    // erase returns how many entries went, so an unknown handle or a second free gives 0 and the
    // handle error.
    if (!g_streams.erase(handle))
        return Fail(kHandle);
    return Ok();
}

BOOL WINAPI BASS_ChannelPlay(DWORD handle, BOOL restart)
{
    fake::Log(kLog, "BASS_ChannelPlay handle=%lu restart=%d", handle, restart);
    // Nothing is played; the answer depends only on whether the handle is known.
    return IsChannel(handle) ? Ok() : Fail(kHandle);
}

BOOL WINAPI BASS_ChannelStop(DWORD handle)
{
    fake::Log(kLog, "BASS_ChannelStop handle=%lu", handle);
    return IsChannel(handle) ? Ok() : Fail(kHandle);
}

BOOL WINAPI BASS_ChannelSetPosition(DWORD handle, std::uint64_t pos, DWORD mode)
{
    fake::Log(kLog, "BASS_ChannelSetPosition handle=%lu pos=%llu mode=0x%lx", handle,
              static_cast<unsigned long long>(pos), mode);
    return IsChannel(handle) ? Ok() : Fail(kHandle);
}

BOOL WINAPI BASS_ChannelSetAttribute(DWORD handle, DWORD attrib, float value)
{
    fake::Log(kLog, "BASS_ChannelSetAttribute handle=%lu attrib=%lu value=%.3f", handle, attrib,
              static_cast<double>(value));
    return IsChannel(handle) ? Ok() : Fail(kHandle);
}

struct BassChannelInfo {
    DWORD freq, chans, flags, ctype, origres, plugin, sample;
    const char* filename;
};

BOOL WINAPI BASS_ChannelGetInfo(DWORD handle, BassChannelInfo* info)
{
    fake::Log(kLog, "BASS_ChannelGetInfo handle=%lu", handle);
    auto it = g_streams.find(handle);
    // Only file streams have this information; a sample channel is refused.
    if (it == g_streams.end())
        return Fail(kHandle);
    *info = BassChannelInfo{};
    info->freq = 44100;
    info->chans = it->second.chans;
    // Holds 1 for 8-bit, 256 for float or 0 for 16-bit. Together with the channel count this gives
    // the frame size for the loop points.
    info->flags = it->second.flags;
    return Ok();
}

const char* WINAPI BASS_ChannelGetTags(DWORD handle, DWORD tags)
{
    fake::Log(kLog, "BASS_ChannelGetTags handle=%lu tags=%lu", handle, tags);
    auto it = g_streams.find(handle);
    if (it == g_streams.end()) {
        Fail(kHandle);
        return nullptr;
    }
    // Only the OGG comments, kind 2, can be had. Another kind and a file without tags give the
    // same error.
    if (tags != 2 || it->second.tags.empty()) {
        Fail(kNotAvail);
        return nullptr;
    }
    Ok();
    // The pointer leads into the stored stream, so it is good only until the stream is freed.
    return it->second.tags.data();
}

DWORD WINAPI BASS_SampleLoad(BOOL mem, const void* file, std::uint64_t offset, DWORD length, DWORD max, DWORD flags)
{
    std::wstring path = FileArg(file, flags);
    fake::Log(kLog, "BASS_SampleLoad mem=%d file=%s offset=%llu length=%lu max=%lu flags=0x%lx", mem,
              fake::Utf8(path).c_str(), static_cast<unsigned long long>(offset), length, max, flags);
    if (!g_init)
        return Fail(kInit);
    // Parsed only to find out whether the file can be read; its format and tags are not kept for
    // samples.
    Stream parsed;
    if (int error = ParseAudio(path, parsed))
        return Fail(error);
    DWORD handle = g_nextHandle++;
    g_samples[handle] = 1;
    Ok();
    return handle;
}

BOOL WINAPI BASS_SampleFree(DWORD handle)
{
    fake::Log(kLog, "BASS_SampleFree handle=%lu", handle);
    if (!g_samples.erase(handle))
        return Fail(kHandle);
    return Ok();
}

DWORD WINAPI BASS_SampleGetChannel(DWORD handle, BOOL onlynew)
{
    fake::Log(kLog, "BASS_SampleGetChannel handle=%lu onlynew=%d", handle, onlynew);
    if (!g_samples.count(handle))
        return Fail(kHandle);
    // Each call makes a new channel, whatever onlynew says.
    DWORD channel = g_nextHandle++;
    g_channels[channel] = handle;
    Ok();
    return channel;
}

} // extern "C"
