#pragma once
// The drawing objects the overlays keep for the whole run instead of making them anew on every
// frame: the two pictures with their memory device contexts, the grey pen and the bar brushes.
// Also the overlays' clock. Game window thread only.
#include <windows.h>

// The overlays' clock (timeGetTime); tests put a clock of their own here.
extern DWORD (*OverlayClock)();

// Every GDI object the overlays create or delete is counted here, so a test can see that a
// frame makes none once the kept objects exist.
struct OverlayGdiCounts {
    long created = 0;
    long deleted = 0;
};
extern OverlayGdiCounts OverlayGdi;

// A picture from "OstrinVadavuvu\<file>" below the current folder (the game's) when that file
// exists, otherwise the library's bitmap resource, selected into a memory DC of its own. Loaded
// at the first use; a failed load is not tried again and leaves the DC null.
class COverlayPicture {
public:
    constexpr COverlayPicture(const wchar_t* fileName, int resourceId) : fileName_(fileName), resourceId_(resourceId) {}
    // The memory DC holding the picture, or null when there is none.
    HDC Dc(HDC compatibleWith);

private:
    const wchar_t* fileName_;
    int resourceId_;
    bool tried_ = false;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
};

// A solid brush of `color`, kept: the few colours the graph uses are made once.
HBRUSH OverlayBrush(COLORREF color);
// The solid grey pen of the weight graph's marks.
HPEN OverlayMarkPen();
