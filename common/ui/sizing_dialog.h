#pragma once
// Resizable list dialogs: a minimum size in pixels scaled from 96 dpi, the window size kept in
// the options "WindowWidth", "WindowHeight" and "WindowMaximized" of the dialog's table, and
// control placement in dialog units from any edge of the client area.
//
// A sizing dialog lays its controls out in OnSize with PlaceControl; in OnInitDialog it calls
// RestoreWindowSize after loading its table, and ShowRestoredState after filling its rows; its
// OK handler calls StoreWindowSize before saving the table. A derived OnMessage passes the
// messages it does not handle to CSizingDialog::OnMessage (the WM_SIZING clamp).
#include <windows.h>

#include "common/ui/dialog.h"
#include "common/zcsv_table.h"

// MulDiv(pixels, dpi, 96).
int ScaleForDpi(int pixelsAt96, int dpi);
// Keeps the dragged edges of a WM_SIZING rectangle at least minWidth × minHeight apart.
void ClampSizingRect(UINT edge, RECT& rect, int minWidth, int minHeight);
// A rectangle already converted to pixels: negative left or top, and right or bottom of zero or
// less, count from the right or bottom edge of a client area of cx × cy.
RECT ResolvePlaceRect(RECT mapped, int cx, int cy);
// The integer value of an option, read like the C library's atoi (missing or not a number → 0).
int OptionInt(const CZcsvTable& table, const wchar_t* key);

class CSizingDialog : public CDialogBase {
public:
    // The smallest window size at 96 dpi, in pixels.
    CSizingDialog(int minWidthAt96, int minHeightAt96);

    // Horizontal dots per inch of the screen, taken at construction.
    int dpi;
    int MinWidth() const { return ScaleForDpi(minWidthAt96_, dpi); }
    int MinHeight() const { return ScaleForDpi(minHeightAt96_, dpi); }

    // Moves a control to (left, top, right, bottom) in dialog units (see ResolvePlaceRect);
    // returns the pixel rectangle used.
    static RECT PlaceControl(HWND dialog, HWND control, int cx, int cy, int left, int top, int right, int bottom);

    // Sizes the window from the table, at least the minimum; it is sized twice so that the
    // WM_SIZE layout always runs.
    void RestoreWindowSize(HWND dialog, const CZcsvTable& table);
    // Centres the dialog on its parent, and maximises it when "WindowMaximized" is set.
    void ShowRestoredState(HWND dialog, const CZcsvTable& table);
    // Writes the restored size and the maximised state into the table.
    void StoreWindowSize(HWND dialog, CZcsvTable& table);

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    int minWidthAt96_;
    int minHeightAt96_;
};
