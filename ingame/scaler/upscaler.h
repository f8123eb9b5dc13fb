#pragma once
// The two ways of showing the enlarged game in the scaler's popup: stretching every frame with GDI,
// or a live thumbnail of the game window kept by the desktop compositor.
#include <windows.h>

class CUpscaler {
public:
    virtual ~CUpscaler() = default;
    virtual bool Init(HWND gameWindow, HWND scalerWindow, const RECT& source, const RECT& destination) = 0;
    virtual void Draw(HDC source) = 0;
    virtual void Reset() = 0;
};

// Nearest-neighbour stretch of each presented frame.
class CGdiUpscaler : public CUpscaler {
public:
    bool Init(HWND gameWindow, HWND scalerWindow, const RECT& source, const RECT& destination) override;
    void Draw(HDC source) override;
    void Reset() override;

private:
    HWND gameWindow_ = nullptr;
    HWND scalerWindow_ = nullptr;
    RECT source_{};
    RECT destination_{};
    bool ready_ = false;
};

// A DWM thumbnail of the game window; dwmapi.dll is bound when the first one is made, so the
// library loads where it is missing.
class CDwmUpscaler : public CUpscaler {
public:
    bool Init(HWND gameWindow, HWND scalerWindow, const RECT& source, const RECT& destination) override;
    void Draw(HDC source) override;
    void Reset() override;

private:
    void* thumbnail_ = nullptr; // HTHUMBNAIL
    HWND gameWindow_ = nullptr;
    HWND scalerWindow_ = nullptr;
    RECT source_{};
    RECT destination_{};
    bool ready_ = false;
};
