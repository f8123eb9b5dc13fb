/*
 * Gives dialogs a minimum size, a remembered size and a layout relative to the client edges. The
 * minimum, scaled by the dpi read at construction, bounds both the restored size and a drag of the
 * border. Size and maximised state travel through options of the dialog's own table.
 */
#include "common/ui/sizing_dialog.h"

#include <algorithm>

#include "common/format.h"

// MulDiv rounds to the nearest pixel: 250 at 120 dpi is 312.5 and gives 313.
int ScaleForDpi(int pixelsAt96, int dpi)
{
    return MulDiv(pixelsAt96, dpi, 96);
}

// Only the dragged edge is moved, so the opposite one stays put. Dragging the left edge to 350
// with right at 600 and a minimum width of 300 puts left back at 300.
void ClampSizingRect(UINT edge, RECT& rect, int minWidth, int minHeight)
{
    bool top = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
    bool bottom = edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT;
    bool left = edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
    bool right = edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT;
    if (top && rect.bottom - minHeight < rect.top)
        rect.top = rect.bottom - minHeight;
    if (bottom && rect.bottom < rect.top + minHeight)
        rect.bottom = rect.top + minHeight;
    if (left && rect.right - minWidth < rect.left)
        rect.left = rect.right - minWidth;
    if (right && rect.right < rect.left + minWidth)
        rect.right = rect.left + minWidth;
}

// With cx 400, a left of -60 becomes 340 and a right of 0 becomes 400. A left of 0 stays at the
// left edge, which is why the two tests differ.
RECT ResolvePlaceRect(RECT mapped, int cx, int cy)
{
    if (mapped.left < 0)
        mapped.left += cx;
    if (mapped.top < 0)
        mapped.top += cy;
    if (mapped.right <= 0)
        mapped.right += cx;
    if (mapped.bottom <= 0)
        mapped.bottom += cy;
    return mapped;
}

int OptionInt(const CZcsvTable& table, const wchar_t* key)
{
    return ParseZcsvInt(table.GetOptionValue(table.OptionIndex(key)));
}

CSizingDialog::CSizingDialog(int minWidthAt96, int minHeightAt96)
    : minWidthAt96_(minWidthAt96), minHeightAt96_(minHeightAt96)
{
    HDC screen = GetDC(nullptr);
    dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
}

RECT CSizingDialog::PlaceControl(HWND dialog, HWND control, int cx, int cy, int left, int top, int right, int bottom)
{
    RECT rect{left, top, right, bottom};
    MapDialogRect(dialog, &rect);
    rect = ResolvePlaceRect(rect, cx, cy);
    MoveWindow(control, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    return rect;
}

void CSizingDialog::RestoreWindowSize(HWND dialog, const CZcsvTable& table)
{
    // A missing option reads as 0, so a table without a stored size opens at the minimum.
    int width = std::max(OptionInt(table, L"WindowWidth"), MinWidth());
    int height = std::max(OptionInt(table, L"WindowHeight"), MinHeight());
    MoveWindow(dialog, 0, 0, width - 1, height, TRUE);
    MoveWindow(dialog, 0, 0, width, height, TRUE);
}

void CSizingDialog::ShowRestoredState(HWND dialog, const CZcsvTable& table)
{
    // Centring comes first, so that the maximised window returns to the centred position when
    // restored.
    CenterWindowOnParent(dialog);
    if (table.OptionIndex(L"WindowMaximized") >= 0 && OptionInt(table, L"WindowMaximized") != 0)
        ShowWindow(dialog, SW_MAXIMIZE);
}

void CSizingDialog::StoreWindowSize(HWND dialog, CZcsvTable& table)
{
    WINDOWPLACEMENT placement{sizeof(placement)};
    if (!GetWindowPlacement(dialog, &placement))
        return;
    // The normal position keeps the unmaximised size even while the window is maximised.
    const RECT& normal = placement.rcNormalPosition;
    table.SetOption(L"WindowWidth", FormatW(32, L"%d", static_cast<int>(normal.right - normal.left)));
    table.SetOption(L"WindowHeight", FormatW(32, L"%d", static_cast<int>(normal.bottom - normal.top)));
    table.SetOption(L"WindowMaximized", (placement.showCmd & 3) == 3 ? L"1" : L"0");
}

bool CSizingDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_SIZING) {
        // The rectangle is changed in place through lParam, and the TRUE reply tells Windows that
        // the message was processed.
        ClampSizingRect(static_cast<UINT>(wParam), *reinterpret_cast<RECT*>(lParam), MinWidth(), MinHeight());
        result = TRUE;
        return true;
    }
    return false;
}
