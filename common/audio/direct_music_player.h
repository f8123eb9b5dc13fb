#pragma once
// The MIDI back end on the outside library GuruGuruSMF4.
#include <windows.h>

#include <string>

#include "common/audio/midi_player.h"

class CDirectMusicPlayer : public CMidiPlayer {
public:
    explicit CDirectMusicPlayer(HWND owner);
    ~CDirectMusicPlayer() override;

    bool Open(const std::wstring& path, int loop) override;
    void Seek(int position) override;
    bool Play() override;
    void Stop() override;
    // Maps 0..1 onto the library's master volume -127..0.
    void SetVolume(float volume) override;
    void GetInfoText(std::wstring& text) override;
    void GetErrorText(std::wstring& text) override;
    void Close() override;
    bool SetSoundFont(const std::wstring& path) override;

    int GetLastResult() const { return result_; }

private:
    int result_ = 0;
};

// The library's master volume for a player volume: trunc(sqrt(v) * 127 - 127).
int Ggs4MasterVolume(float volume);

constexpr int kGgs4DeviceId = -1100;
