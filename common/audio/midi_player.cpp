/*
 * Holds what the back ends share, the list of file patterns and the "N/A" text, together with the
 * back end that plays nothing.
 */
#include "common/audio/midi_player.h"

const wchar_t kPlayerTextNotAvailable[] = L"N/A";

// Runs before the derived constructors, which is why "*.mid" is entry 0 and the patterns of
// CBassPlayer start at 1.
CMidiPlayer::CMidiPlayer() { patterns_.push_back(L"*.mid"); }

CMidiPlayer::~CMidiPlayer() = default;

const std::wstring& PatternAt(const std::vector<std::wstring>& patterns, int i)
{
    // Static, because the function returns a reference that must outlive the call.
    static const std::wstring empty;
    if (i < 0 || static_cast<size_t>(i) >= patterns.size())
        return empty;
    return patterns[static_cast<size_t>(i)];
}

const std::wstring& CMidiPlayer::GetPattern(int i) const { return PatternAt(patterns_, i); }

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
