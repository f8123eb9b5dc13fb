/*
 * Plays short sounds as BASS samples, going round a small set of slots. The constructor takes a
 * BASS reference that only Release gives back, so the owner must call Release.
 */
#include "common/audio/sample_player.h"

#include "common/audio/audio_player.h"
#include "common/audio/bass_api.h"
#include "common/audio/bass_player.h"

int ClampSampleSlots(int slots)
{
    if (slots <= 0)
        return 1;
    return slots > 3 ? 3 : slots;
}

CSamplePlayer::CSamplePlayer(HWND owner, int slots) : owner_(owner), slots_(ClampSampleSlots(slots))
{
    AcquireBass(owner);
}

bool CSamplePlayer::Play(const std::wstring& path, float volume)
{
    wchar_t target[MAX_PATH] = {};
    std::wstring resolved = SUCCEEDED(ResolveShortcut(path.c_str(), target, MAX_PATH)) ? target : path;
    DWORD& slot = samples_[next_];
    // Freeing the sample also ends its sound: with 3 slots, a fourth Play cuts off the first.
    if (slot)
        bass::SampleFree(slot);
    slot = bass::SampleLoad(resolved.c_str(), 1, bass::kSampleOverPos);
    // The slot is now 0 and next_ has not moved, so the next Play tries the same slot.
    if (!slot)
        return false;
    DWORD channel = bass::SampleGetChannel(slot, FALSE);
    next_ = (next_ + 1) % slots_;
    bass::ChannelSetAttribute(channel, bass::kAttribVol, volume);
    bass::ChannelPlay(channel, FALSE);
    return true;
}

void CSamplePlayer::Release()
{
    // A second release would give back a reference that belongs to another player.
    if (released_)
        return;
    released_ = true;
    ReleaseBass();
}
