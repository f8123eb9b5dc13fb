#pragma once
// The music player front: audio files go to the BASS player, ".mid" files to the MIDI player
// chosen by device type.
#include <windows.h>

#include <string>
#include <vector>

#include "common/audio/midi_player.h"

class CBassPlayer;

// Device types: which back end plays ".mid" files.
enum AudioDeviceType {
    kAudioDeviceNull = 0,
    kAudioDeviceBass = 1,
    kAudioDeviceMci = 2,
    kAudioDeviceDirectMusic = 3,
};

class CAudioPlayer {
public:
    CAudioPlayer(int deviceType, HWND owner);
    virtual ~CAudioPlayer();
    CAudioPlayer(const CAudioPlayer&) = delete;
    CAudioPlayer& operator=(const CAudioPlayer&) = delete;

    bool Open(const std::wstring& path, int loop);
    bool Play();
    void Seek(int position);
    void Stop();
    void SetVolume(float volume);
    void GetInfoText(std::wstring& text);
    void GetErrorText(std::wstring& text);
    void Close();
    // Always the BASS player's SoundFont (or VST instrument).
    bool SetSoundFont(const std::wstring& path);

    CBassPlayer* GetBassPlayer() const { return bass_; }
    CMidiPlayer* GetMidiPlayer() const { return midi_; }
    bool IsMidiActive() const { return midiActive_; }
    const std::wstring& GetPattern(int i) const;
    int GetPatternCount() const;

private:
    CMidiPlayer* Active() const;

    bool midiActive_ = false;
    std::vector<std::wstring> patterns_;
    CBassPlayer* bass_ = nullptr;
    CMidiPlayer* midi_ = nullptr;
};

// The target of a shell link (.lnk) in `target` (capacity characters, at most MAX_PATH);
// any failure is returned and `target` is then not to be used. COM must be initialised.
HRESULT ResolveShortcut(const wchar_t* path, wchar_t* target, int capacity);

// Whether the front sends a file to the MIDI player: it ends in ".mid", in any letter case.
bool IsFrontMidiPath(const std::wstring& path);
// `first` in order, then every pattern of `second` not already there (exact comparison).
std::vector<std::wstring> MergePatternLists(const std::vector<std::wstring>& first,
                                            const std::vector<std::wstring>& second);
