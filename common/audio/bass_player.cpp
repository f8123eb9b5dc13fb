/*
 * Plays audio files as BASS streams and, once a VST instrument is chosen, hands MIDI files to an
 * outside host process instead. Open decides which way a file takes and keeps the choice in
 * vstMode_; Play, Stop and Close follow that flag until the next Open. SetSoundFont picks the MIDI
 * sound source: a font goes to BASS directly, a ".dll" restarts the host. Each player holds one
 * reference on the process-wide BASS instance from its constructor to its destructor.
 */
#include "common/audio/bass_player.h"

#include <cstring>

#include "common/audio/audio_folder.h"
#include "common/audio/bass_api.h"
#include "common/audio/bass_logic.h"
#include "common/audio/vst_host.h"
#include "common/text_convert.h"

namespace {
// Shared by every BASS and sample player of the process; used on the UI thread only.
int g_bassReferences = 0;

constexpr DWORD kOutputRate = 48000;
// Bounds the search for the end of a plug-in's extension list, so a list without a terminator is
// read no further than this.
constexpr size_t kMaxPluginExtensionChars = 2000;

const wchar_t* const kFixedPatterns[] = {L"*.flac", L"*.ogg", L"*.aac", L"*.m4a", L"*.mp4", L"*.mp3",
                                         L"*.mp2",  L"*.mp1", L"*.wma", L"*.wav", L"*.aif"};

// Gives the lower-case extension with its dot, or an empty text. A dot before the last slash
// belongs to a folder: "music.old\tune" has its dot at 5 and its slash at 9, so it has no
// extension.
std::wstring ExtensionOf(const std::wstring& path)
{
    size_t dot = path.find_last_of(L'.');
    size_t slash = path.find_last_of(L"\\/");
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
        return std::wstring();
    return ToLowerW(path.substr(dot));
}

// The bitness of a PE file, or -1 when its header cannot be read.
int ReadPeBitness(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    int bits = -1;
    unsigned char dos[64];
    unsigned char header[6];
    DWORD got = 0;
    if (ReadFile(file, dos, sizeof(dos), &got, nullptr) && got == sizeof(dos)) {
        LONG offset = 0;
        // The offset of the PE header is the four bytes at 0x3C, the last ones of the 64-byte DOS
        // header.
        std::memcpy(&offset, dos + 0x3C, sizeof(offset));
        if (offset >= 0 && SetFilePointer(file, offset, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
            ReadFile(file, header, sizeof(header), &got, nullptr) && got == sizeof(header))
            bits = PeHeaderBitness(header);
    }
    CloseHandle(file);
    return bits;
}
} // namespace

void AcquireBass(HWND owner)
{
    if (g_bassReferences == 0)
        bass::Init(-1, kOutputRate, 0, owner, nullptr);
    // Counted whether or not Init succeeded, so each AcquireBass needs its own ReleaseBass.
    ++g_bassReferences;
}

void ReleaseBass()
{
    if (g_bassReferences <= 0)
        return;
    if (--g_bassReferences == 0) {
        bass::PluginFree(0);
        bass::Free();
    }
}

int BassReferenceCount() { return g_bassReferences; }

bool IsVstMidiPath(const std::wstring& path)
{
    std::wstring extension = ExtensionOf(path);
    return extension == L".mid" || extension == L".midi" || extension == L".smf";
}

CBassPlayer::CBassPlayer(HWND owner)
{
    owner_ = owner;
    AcquireBass(owner);
    BuildPatterns();
}

CBassPlayer::~CBassPlayer() { ReleaseBass(); }

void CBassPlayer::BuildPatterns()
{
    for (const wchar_t* pattern : kFixedPatterns)
        patterns_.push_back(pattern);

    // Plug-ins are code: they are taken from beside bass.dll in the program folder, never from
    // the current folder, which file dialogs move to wherever the user browsed.
    std::wstring base = AudioProgramFolder();
    if (!base.empty() && base.back() != L'\\')
        base += L'\\';
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((base + L"bass*.dll").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        // In a do-while loop, continue jumps to the condition, so a skipped entry still moves on
        // to the next file.
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        if (ToLowerW(data.cFileName) == L"bass.dll")
            continue; // the library itself is no plug-in
        DWORD plugin = bass::PluginLoad((base + data.cFileName).c_str());
        if (!plugin)
            continue;
        const bass::PluginInfo* info = bass::PluginGetInfo(plugin);
        if (!info || !info->formats)
            continue;
        for (DWORD i = 0; i < info->formatc; ++i) {
            const char* extensions = info->formats[i].exts;
            if (!extensions)
                continue;
            AddPluginPatterns(patterns_, AnsiToWide(std::string_view(
                                             extensions, strnlen(extensions, kMaxPluginExtensionChars))));
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

bool CBassPlayer::Open(const std::wstring& path, int loop)
{
    loop_ = loop;
    vstMode_ = vstBits_ != 0 && IsVstMidiPath(path);
    if (vstMode_) {
        SendVstCommand(VST_CMD_OPEN, path);
        return stream_ != 0;
    }
    // A stream that is still open is kept and the new path is not looked at, so Close must come
    // before another file.
    if (stream_)
        return true;
    stream_ = bass::StreamCreateFile(path.c_str(), loop >= 2 ? bass::kSampleLoop : 0);
    return stream_ != 0;
}

void CBassPlayer::Seek(int position)
{
    // The step through unsigned prevents sign extension: -2147483648 arrives as byte 2147483648,
    // not as a huge 64-bit position.
    if (stream_)
        bass::ChannelSetPosition(stream_, static_cast<bass::Qword>(static_cast<unsigned>(position)), bass::kPosByte);
}

void CBassPlayer::ApplyLoopTags()
{
    loopStart_ = 0;
    loopEnd_ = 0;
    const char* tags = bass::ChannelGetTags(stream_, bass::kTagOgg);
    // Tag values count sample frames; the positions are bytes of the decoded format.
    bass::ChannelInfo info{};
    // If BASS cannot tell the format, a frame counts as 4 bytes (16-bit stereo), which puts frame
    // 1000 at byte 4000.
    unsigned frameBytes = bass::ChannelGetInfo(stream_, &info) ? BytesPerFrame(info.chans, info.flags) : 4;
    LoopPoints points = LoopPointsFromTags(SplitTagList(tags), frameBytes);
    loopStart_ = points.start;
    loopEnd_ = points.end;
}

bool CBassPlayer::Play()
{
    if (vstMode_) {
        SendVstCommandBare(VST_CMD_PLAY);
        return true;
    }
    if (!stream_)
        return false;
    ApplyLoopTags();
    bass::ChannelSetPosition(stream_, loopStart_, bass::kPosLoop);
    bass::ChannelSetPosition(stream_, loopEnd_, bass::kPosEnd);
    // FALSE continues from the current position instead of restarting, so an earlier Seek keeps
    // its effect.
    return bass::ChannelPlay(stream_, FALSE) != FALSE;
}

void CBassPlayer::Stop()
{
    if (vstMode_)
        SendVstCommandBare(VST_CMD_STOP);
    else if (stream_)
        bass::ChannelStop(stream_);
}

void CBassPlayer::SetVolume(float volume)
{
    // Without an open stream the value is dropped, not stored, so the volume has to be set after
    // Open.
    if (stream_)
        bass::ChannelSetAttribute(stream_, bass::kAttribVol, volume);
}

void CBassPlayer::GetInfoText(std::wstring& text)
{
    bass::Info info{};
    if (bass::GetInfo(&info))
        text = FormatOutputRate(info.freq);
    else
        text = kPlayerTextNotAvailable;
}

// BASS keeps only the code of the latest call, so this must be asked before another BASS call
// replaces it.
void CBassPlayer::GetErrorText(std::wstring& text) { text = BassErrorName(bass::ErrorGetCode()); }

void CBassPlayer::Close()
{
    if (vstMode_) {
        SendVstCommandBare(VST_CMD_CLOSE);
        return;
    }
    if (stream_) {
        bass::StreamFree(stream_);
        stream_ = 0;
    }
}

bool CBassPlayer::SetSoundFont(const std::wstring& path)
{
    if (ExtensionOf(path) != L".dll") {
        vstBits_ = 0;
        DWORD font = bass::MidiFontInit(path.c_str());
        bass::MidiFont entry{font, -1, 0};
        // Stream 0 sets the default font for MIDI streams created later; a stream already open
        // needs the separate call below.
        if (!font || !bass::MidiStreamSetFonts(0, &entry, 1)) {
            // The working font stays: a failed change must not leave the user without one.
            if (font)
                bass::MidiFontFree(font);
            return false;
        }
        if (stream_)
            bass::MidiStreamSetFonts(stream_, &entry, 1);
        // The old font is freed only now, when neither the default nor the open stream uses it any
        // more.
        if (soundFont_)
            bass::MidiFontFree(soundFont_);
        soundFont_ = font;
        return true;
    }

    int bits = ReadPeBitness(path);
    // An unreadable header leaves the bitness as it was.
    if (bits >= 0)
        vstBits_ = bits;
    QuitVstHost();
    if (!LaunchVstHost())
        return false;
    // Sent to the new host's own window: a search by window class could still find the old host if
    // it has not closed yet. The true below means that the host started, not that it accepted the
    // instrument.
    SendVstCommandTo(vstHost_, VST_CMD_LOAD_PLUGIN, path);
    return true;
}

// The handles reach the host only on its command line, so they must be set before SetSoundFont or
// LaunchVstHost starts it.
void CBassPlayer::SetVstWindows(HWND hwndpf, HWND hwndee)
{
    hwndpf_ = hwndpf;
    hwndee_ = hwndee;
}

void CBassPlayer::QuitVstHost() { SendVstCommandBare(VST_CMD_QUIT); }

bool CBassPlayer::LaunchVstHost()
{
    vstHost_ = StartVstHost(vstBits_, hwndpf_, hwndee_);
    return vstHost_ != nullptr;
}
