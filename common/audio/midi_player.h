#pragma once
// The interface every music back end implements, and the silent back end.
#include <windows.h>

#include <string>
#include <vector>

class CMidiPlayer {
public:
    CMidiPlayer();
    virtual ~CMidiPlayer();
    CMidiPlayer(const CMidiPlayer&) = delete;
    CMidiPlayer& operator=(const CMidiPlayer&) = delete;

    // loop: 1 plays once; 2 or more loops (or repeats that many times, by back end).
    virtual bool Open(const std::wstring& path, int loop) = 0;
    virtual void Seek(int position) = 0;
    virtual bool Play() = 0;
    virtual void Stop() = 0;
    virtual void SetVolume(float volume) = 0;
    virtual void GetInfoText(std::wstring& text) = 0;
    virtual void GetErrorText(std::wstring& text) = 0;
    virtual void Close() = 0;
    virtual bool SetSoundFont(const std::wstring& path) = 0;

    // The file patterns this back end plays ("*.mid" first).
    const std::wstring& GetPattern(int i) const;
    int GetPatternCount() const;

protected:
    HWND owner_ = nullptr;
    std::vector<std::wstring> patterns_;
    int loop_ = 0;
};

// Accepts every call and plays nothing.
class CNullPlayer : public CMidiPlayer {
public:
    explicit CNullPlayer(HWND owner);
    bool Open(const std::wstring& path, int loop) override;
    void Seek(int position) override;
    bool Play() override;
    void Stop() override;
    void SetVolume(float volume) override;
    void GetInfoText(std::wstring& text) override;
    void GetErrorText(std::wstring& text) override;
    void Close() override;
    bool SetSoundFont(const std::wstring& path) override;
};

// Entry i of a pattern list; an empty text outside the list.
const std::wstring& PatternAt(const std::vector<std::wstring>& patterns, int i);

// The info and error text of back ends that have nothing to tell.
extern const wchar_t kPlayerTextNotAvailable[];
