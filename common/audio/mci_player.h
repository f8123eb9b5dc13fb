#pragma once
// The MIDI back end on the system's MCI sequencer device.
#include <windows.h>
#include <mmsystem.h>

#include <string>

#include "common/audio/midi_player.h"

class CMciPlayer : public CMidiPlayer {
public:
    explicit CMciPlayer(HWND owner);
    ~CMciPlayer() override;

    // The loop value becomes the number of plays: the owner gets MM_MCINOTIFY after each play
    // but the last and calls Play again.
    bool Open(const std::wstring& path, int loop) override;
    void Seek(int position) override;
    bool Play() override;
    void Stop() override;
    void SetVolume(float volume) override;
    void GetInfoText(std::wstring& text) override;
    void GetErrorText(std::wstring& text) override;
    void Close() override;
    bool SetSoundFont(const std::wstring& path) override;

    int GetPlaysLeft() const { return loop_; }
    MCIERROR GetLastResult() const { return lastResult_; }
    MCIDEVICEID GetDeviceId() const { return openParams_.wDeviceID; }

private:
    std::wstring path_;
    MCI_OPEN_PARMSW openParams_{};
    MCI_PLAY_PARMS playParams_{};
    MCIERROR lastResult_ = 0;
};

// One step of the play count: whether Play starts the device at all, and whether it asks for
// the end notice (only while more plays follow).
struct MciPlayStep {
    bool play;
    bool notify;
};
MciPlayStep NextMciPlayStep(int playsLeft);
