#include "common/audio/midi_player.h"

const wchar_t kPlayerTextNotAvailable[] = L"N/A";

CMidiPlayer::CMidiPlayer() { patterns_.push_back(L"*.mid"); }

CMidiPlayer::~CMidiPlayer() = default;

const std::wstring& CMidiPlayer::GetPattern(int i) const
{
    static const std::wstring empty;
    if (i < 0 || i >= GetPatternCount())
        return empty;
    return patterns_[static_cast<size_t>(i)];
}

int CMidiPlayer::GetPatternCount() const { return static_cast<int>(patterns_.size()); }

CNullPlayer::CNullPlayer(HWND owner) { owner_ = owner; }

bool CNullPlayer::Open(const std::wstring&, int loop)
{
    loop_ = loop;
    return true;
}
void CNullPlayer::Seek(int) {}
bool CNullPlayer::Play() { return true; }
void CNullPlayer::Stop() {}
void CNullPlayer::SetVolume(float) {}
void CNullPlayer::GetInfoText(std::wstring& text) { text = kPlayerTextNotAvailable; }
void CNullPlayer::GetErrorText(std::wstring& text) { text = kPlayerTextNotAvailable; }
void CNullPlayer::Close() {}
bool CNullPlayer::SetSoundFont(const std::wstring&) { return false; }
