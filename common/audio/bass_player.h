#pragma once
// The BASS back end: audio files, MIDI through BASSMIDI and a SoundFont, or MIDI through the
// outside VST-instrument host.
#include <windows.h>

#include <cstdint>
#include <string>

#include "common/audio/midi_player.h"

class CBassPlayer : public CMidiPlayer {
public:
    explicit CBassPlayer(HWND owner);
    ~CBassPlayer() override;

    bool Open(const std::wstring& path, int loop) override;
    void Seek(int position) override;
    bool Play() override;
    void Stop() override;
    void SetVolume(float volume) override;
    void GetInfoText(std::wstring& text) override;
    void GetErrorText(std::wstring& text) override;
    void Close() override;
    // A ".dll" is a VST instrument for the host program; anything else a SoundFont.
    bool SetSoundFont(const std::wstring& path) override;

    int GetVstBits() const { return vstBits_; }
    bool IsVstMode() const { return vstMode_; }
    void SetVstWindows(HWND hwndpf, HWND hwndee);
    void QuitVstHost();
    // Starts the host for the current bitness; false when no host window appeared.
    bool LaunchVstHost();
    // Reads the loop tags of the open stream into the loop start and end.
    void ApplyLoopTags();

    std::uint64_t GetLoopStart() const { return loopStart_; }
    std::uint64_t GetLoopEnd() const { return loopEnd_; }

private:
    void BuildPatterns();

    DWORD soundFont_ = 0;
    DWORD stream_ = 0;
    HWND hwndpf_ = nullptr;
    HWND hwndee_ = nullptr;
    HWND vstHost_ = nullptr; // the window of the host this player started last
    std::uint64_t loopStart_ = 0;
    std::uint64_t loopEnd_ = 0;
    int vstBits_ = 0;
    bool vstMode_ = false;
};

// Whether a file goes to the VST host (".mid", ".midi", ".smf" in any letter case).
bool IsVstMidiPath(const std::wstring& path);
// The process-wide BASS reference count shared by the BASS and sample players: the first holder
// initialises BASS, the last one frees every plug-in and BASS.
void AcquireBass(HWND owner);
void ReleaseBass();
int BassReferenceCount();
