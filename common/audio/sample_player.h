#pragma once
// Short sound effects on BASS samples.
#include <windows.h>

#include <string>

// Short sound effects in 1 to 3 round-robin slots.
class CSamplePlayer {
public:
    CSamplePlayer(HWND owner, int slots);
    CSamplePlayer(const CSamplePlayer&) = delete;
    CSamplePlayer& operator=(const CSamplePlayer&) = delete;

    bool Play(const std::wstring& path, float volume);
    // The owner's last call: lets BASS go when no other player needs it.
    void Release();

    int GetSlotCount() const { return slots_; }
    int GetNextSlot() const { return next_; }

private:
    HWND owner_ = nullptr;
    int slots_ = 1;
    DWORD samples_[3] = {};
    int next_ = 0;
    bool released_ = false;
};

// Slot counts outside 1..3 are pulled to the nearest end.
int ClampSampleSlots(int slots);
