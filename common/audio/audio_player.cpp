#include "common/audio/audio_player.h"

#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>

#include "common/audio/bass_player.h"
#include "common/audio/direct_music_player.h"
#include "common/audio/mci_player.h"
#include "common/text_convert.h"

namespace {
std::vector<std::wstring> PatternsOf(const CMidiPlayer& player)
{
    std::vector<std::wstring> list;
    for (int i = 0; i < player.GetPatternCount(); ++i)
        list.push_back(player.GetPattern(i));
    return list;
}
} // namespace

bool IsFrontMidiPath(const std::wstring& path)
{
    return path.size() >= 4 && ToLowerW(path.substr(path.size() - 4)) == L".mid";
}

std::vector<std::wstring> MergePatternLists(const std::vector<std::wstring>& first,
                                            const std::vector<std::wstring>& second)
{
    std::vector<std::wstring> merged = first;
    for (const std::wstring& pattern : second) {
        if (std::find(merged.begin(), merged.end(), pattern) == merged.end())
            merged.push_back(pattern);
    }
    return merged;
}

CAudioPlayer::CAudioPlayer(int deviceType, HWND owner)
{
    bass_ = new CBassPlayer(owner);
    switch (deviceType) {
    case kAudioDeviceBass:
        midi_ = bass_;
        break;
    case kAudioDeviceMci:
        midi_ = new CMciPlayer(owner);
        break;
    case kAudioDeviceDirectMusic:
        midi_ = new CDirectMusicPlayer(owner);
        break;
    default:
        midi_ = new CNullPlayer(owner);
        break;
    }
    patterns_ = MergePatternLists(PatternsOf(*bass_), PatternsOf(*midi_));
}

CAudioPlayer::~CAudioPlayer()
{
    if (midi_ != bass_)
        delete midi_;
    delete bass_;
}

CMidiPlayer* CAudioPlayer::Active() const
{
    return midiActive_ ? midi_ : static_cast<CMidiPlayer*>(bass_);
}

bool CAudioPlayer::Open(const std::wstring& path, int loop)
{
    wchar_t target[MAX_PATH] = {};
    std::wstring resolved = path;
    if (SUCCEEDED(ResolveShortcut(path.c_str(), target, MAX_PATH)))
        resolved = target;
    Active()->Close();
    midiActive_ = IsFrontMidiPath(resolved);
    return Active()->Open(resolved, loop);
}

bool CAudioPlayer::Play() { return Active()->Play(); }
void CAudioPlayer::Seek(int position) { Active()->Seek(position); }
void CAudioPlayer::Stop() { Active()->Stop(); }
void CAudioPlayer::SetVolume(float volume) { Active()->SetVolume(volume); }
void CAudioPlayer::GetInfoText(std::wstring& text) { Active()->GetInfoText(text); }
void CAudioPlayer::GetErrorText(std::wstring& text) { Active()->GetErrorText(text); }
void CAudioPlayer::Close() { Active()->Close(); }
bool CAudioPlayer::SetSoundFont(const std::wstring& path) { return bass_->SetSoundFont(path); }

const std::wstring& CAudioPlayer::GetPattern(int i) const { return PatternAt(patterns_, i); }

int CAudioPlayer::GetPatternCount() const { return static_cast<int>(patterns_.size()); }

HRESULT ResolveShortcut(const wchar_t* path, wchar_t* target, int capacity)
{
    if (!path || !target || capacity <= 0)
        return E_INVALIDARG;
    IShellLinkW* link = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(&link));
    if (FAILED(hr))
        return hr;
    IPersistFile* file = nullptr;
    hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    if (SUCCEEDED(hr)) {
        hr = file->Load(path, STGM_READ);
        if (SUCCEEDED(hr)) {
            WIN32_FIND_DATAW data;
            hr = link->GetPath(target, capacity, &data, SLGP_UNCPRIORITY);
            // GetPath gives S_FALSE (and an empty text) for a link without a file target.
            if (hr == S_FALSE || (SUCCEEDED(hr) && target[0] == L'\0'))
                hr = E_FAIL;
        }
        file->Release();
    }
    link->Release();
    return hr;
}
