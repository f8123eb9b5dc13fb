#pragma once
// The "Treasure Map" window. When the game shows a treasure map, the in-game library posts
// WM_HOTKEY 1200 to this window; a moment later the window copies the map area out of the game
// window, enlarges it to the scale the game is shown at and shows it beside the game without
// taking the focus.
#include <windows.h>

#include "common/ui/dialog.h"

class CTreasureMapDlg : public CDialogBase {
public:
    static constexpr int kPictureId = 1000;
    // The game draws the map over several frames; the copy waits until it is complete. A timer
    // rather than a pause, so the launcher keeps answering the records the game sends meanwhile.
    static constexpr UINT kCaptureDelayMs = 500;
    static constexpr UINT_PTR kCaptureTimerId = 1;

    ~CTreasureMapDlg() override;

    // Creates the window hidden; `hub` is where slots 0 and 36 are read.
    HWND CreateTreasureMap(HWND hub);
    void DestroyTreasureMap();

    // WM_HOTKEY: id 1200 starts the wait unless one is under way; the copy follows at its end.
    void OnHotKey(WPARAM id);
    // Copies the map now. Nothing happens while the game window is unknown or has no height.
    void CaptureMap();
    // Shows the picture and puts the window at the render window's right edge, on the desktop.
    void FitToRenderWindow(HBITMAP bitmap, int width, int height, HWND renderWindow);

    bool CapturePending() const { return pending_; }
    HBITMAP Picture() const { return bitmap_; }

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void OnDestroy() override;

private:
    // The scaler's window in slot 36 when it is a window, else the game window in slot 0.
    HWND RenderWindow() const;

    HWND hub_ = nullptr;
    HWND picture_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    bool pending_ = false;
};
