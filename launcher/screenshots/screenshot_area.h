#pragma once
// Which part of the game window a screenshot mode takes, what the pictures are called and how the
// modes are named in the tray's screenshot popup. Pure logic; the capture itself is in the frame.
#include <windows.h>

#include <string>

#include "common/texts.h" // ScreenshotShortName

// Modes 0-11: 0 asks the library which screen the game shows, 1 the window with its frame, 2 the
// client area, 3-11 a fixed area around where the game draws that screen (numbered like ScreenKind).
constexpr int kScreenshotModeCount = 12;
constexpr int kScreenshotAutoMode = 0;
constexpr int kScreenshotFrameMode = 1;
constexpr int kScreenshotClientMode = 2;

// A fixed area: its size, and its offset from the place where the game centres its menus.
struct CentredArea {
    int dx;
    int dy;
    int width;
    int height;
};

// The area of modes 3-11; false for the other modes.
bool CentredAreaOf(int mode, CentredArea& area);

// The rectangle of `area` in a client area of clientWidth x clientHeight (not clipped to it).
RECT CentredCaptureRect(const CentredArea& area, int clientWidth, int clientHeight);

// The mode a request really captures with: 1-11, or 0 for no picture. Mode 0 goes by the screen
// kind the library reported (the main view with its frame when includeFrame is on); a kind
// outside 1-11, as before the library attaches, and modes above 11 take none.
int ResolveScreenshotMode(int mode, long screenKind, bool includeFrame);

// The last item of the popup: "Auto &detect [<short name of mode screenKind>]" in the current
// language; the brackets stay empty for a kind outside 0-11.
std::wstring AutoDetectMenuText(long screenKind);

// "<folder>\yy-mm-dd hh_mm_ss.<extension>" from the local time.
std::wstring ScreenshotFileName(const std::wstring& folder, const SYSTEMTIME& time, const wchar_t* extension);
