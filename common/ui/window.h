#pragma once
// The window layer: small base classes that turn window messages into virtual calls.
//
// One window procedure binds `this` when the window is created; every message then reaches
// OnMessage, which returns true when it handled the message (and sets `result`), false to let
// the default processing run. Typed helpers (OnCommand, OnNotify, ...) live in CDialogBase.
//
//     class CTrayWindow : public CWindowBase {
//     protected:
//         bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
//         {
//             switch (message) {
//             case WM_TIMER: OnTimer(static_cast<UINT>(wParam)); result = 0; return true;
//             }
//             return false;
//         }
//     };
//     window.Create(L"QvtTrayWindow", L"", WS_POPUP, 0, 0, 0, 0, 0, nullptr);
#include <windows.h>
#include <commctrl.h>

class CWindowBase {
public:
    CWindowBase() = default;
    virtual ~CWindowBase();
    CWindowBase(const CWindowBase&) = delete;
    CWindowBase& operator=(const CWindowBase&) = delete;

    // Registers the class on first use (arrow cursor, window-coloured background) and creates
    // the window; nullptr when creation failed.
    HWND Create(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle, int x, int y,
                int width, int height, HWND parent, HMENU menuOrId = nullptr);
    void DestroyWindow();
    HWND Hwnd() const { return hwnd_; }

protected:
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // Called after WM_NCDESTROY, when the handle is gone.
    virtual void OnFinalMessage() {}
    // Adjusts the class (style, extra window bytes, icon) before Create registers it on first use.
    virtual void PrepareWindowClass(WNDCLASSEXW&) {}

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND hwnd_ = nullptr;
};

// An existing control whose messages pass through OnMessage first (its window procedure is
// replaced; the control's own runs for what OnMessage leaves). The subclass is removed by
// Unsubclass or when the control is destroyed. Subclass on the control's own thread.
class CSubclassedWindow {
public:
    CSubclassedWindow() = default;
    virtual ~CSubclassedWindow();
    CSubclassedWindow(const CSubclassedWindow&) = delete;
    CSubclassedWindow& operator=(const CSubclassedWindow&) = delete;

    bool SubclassWindow(HWND window);
    void Unsubclass();
    HWND Hwnd() const { return hwnd_; }

protected:
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The control's own processing of a message.
    LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND hwnd_ = nullptr;
};

// Custom draw (NM_CUSTOMDRAW) split into its stages. A dialog's OnNotify passes the notification
// on: `result = handler.DispatchCustomDraw(reinterpret_cast<NMCUSTOMDRAW*>(header));`.
class CCustomDraw {
public:
    virtual ~CCustomDraw() = default;
    LRESULT DispatchCustomDraw(NMCUSTOMDRAW* draw);

protected:
    virtual DWORD OnPrePaint(NMCUSTOMDRAW*) { return CDRF_DODEFAULT; }
    virtual DWORD OnPostPaint(NMCUSTOMDRAW*) { return CDRF_DODEFAULT; }
    virtual DWORD OnItemPrePaint(NMCUSTOMDRAW*) { return CDRF_DODEFAULT; }
    virtual DWORD OnItemPostPaint(NMCUSTOMDRAW*) { return CDRF_DODEFAULT; }
    virtual DWORD OnSubItemPrePaint(NMCUSTOMDRAW*) { return CDRF_DODEFAULT; }
};

// The default replies to owner-draw housekeeping messages: WM_MEASUREITEM gives the menu height
// for menu items and the text height of the control's font otherwise; WM_COMPAREITEM 0;
// WM_DELETEITEM 1. Returns false for other messages.
bool DefaultOwnerDrawReply(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// Centres a window on its parent (or owner), or on the screen's work area when it has none, and
// keeps it inside the work area of that monitor.
void CenterWindowOnParent(HWND window);
// Moves a width x height window at x, y into `area`; where it is larger than the area, its top
// and left edges are kept inside.
POINT KeepWindowInArea(int x, int y, int width, int height, const RECT& area);
