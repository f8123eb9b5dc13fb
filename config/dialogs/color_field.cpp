/*
 * Keeps a colour edit, its swatch and its menu button in step, and draws preview backgrounds and
 * colour cells. The owning dialog calls Init at opening and passes its commands and draw requests
 * to OnCommand and OnDrawItem, which return false for controls of others. Typing and the menu both
 * end in the shared members text and swatch, and OnDrawItem paints from swatch.
 */
#include "config/dialogs/color_field.h"

#include "common/color_menu.h"
#include "common/color_text.h"
#include "common/texts.h"
#include "common/ui/dialog.h"

namespace {
constexpr COLORREF kNeutralFill = RGB(192, 192, 192);
constexpr COLORREF kDarkFill = RGB(32, 32, 32);
} // namespace

void CColorField::Init(CDialogBase& dialog, const std::wstring& initial)
{
    // Stored directly as well, because the change notification takes a text only if it names a
    // colour.
    text = initial;
    SetDlgItemTextW(dialog.Hwnd(), editId_, initial.c_str());
}

bool CColorField::OnCommand(CDialogBase& dialog, int id, int code)
{
    if (id == editId_ && code == EN_CHANGE) {
        std::wstring typed = dialog.GetItemText(editId_);
        COLORREF color = ParseColorText(typed, kNoColor);
        // Only a valid colour text is taken; anything else leaves the last one.
        if (color != kNoColor) {
            text = typed;
            swatch = color;
            InvalidateRect(dialog.Item(swatchId_), nullptr, TRUE);
        }
        return true;
    }
    if (id == buttonId_ && code == BN_CLICKED) {
        COLORREF current = ParseColorText(dialog.GetItemText(editId_), kNoColor);
        bool offerNothing = noColor_ == NoColorText::ShowNothing;
        COLORREF chosen = PickColorFromMenu(dialog.Hwnd(), current, offerNothing, nullptr);
        std::wstring chosenText = chosen != kNoColor                  ? FormatColorText(chosen)
                                  : noColor_ == NoColorText::ShowNothing ? texts::ShowNothing.Current()
                                  : noColor_ == NoColorText::White       ? FormatColorText(kNoColor)
                                                                         : std::wstring();
        SetDlgItemTextW(dialog.Hwnd(), editId_, chosenText.c_str());
        // Setting the edit's text has already run the EN_CHANGE branch, which passes over texts
        // without a colour, so both members are set here too.
        text = chosenText;
        swatch = chosen;
        InvalidateRect(dialog.Item(swatchId_), nullptr, TRUE);
        return true;
    }
    return false;
}

bool CColorField::OnDrawItem(int id, const DRAWITEMSTRUCT* draw) const
{
    if (id != swatchId_)
        return false;
    DrawColorSwatch(draw, swatch == kNoColor ? kNeutralFill : swatch, RGB(0, 0, 0));
    return true;
}

HBITMAP LoadPreviewBackground()
{
    std::wstring path = std::wstring(L"..\\graphic\\") + kPreviewSheetFile;
    return static_cast<HBITMAP>(LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}

void DrawPreviewBackground(HDC dc, const RECT& rect, HBITMAP background)
{
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (background) {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, background);
        BitBlt(dc, rect.left, rect.top, width, height, source, 200, 100, SRCCOPY);
        // The bitmap is taken out before the DC is deleted; it stays with the caller, who can draw
        // with it again.
        SelectObject(source, old);
        DeleteDC(source);
        return;
    }
    HBRUSH brush = CreateSolidBrush(kDarkFill);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

COLORREF CellTextColor(const std::wstring& text, COLORREF fallback)
{
    // kNoColor as the default marks a text that does not parse.
    COLORREF color = ParseColorText(text, kNoColor);
    return color == kNoColor ? fallback : color;
}

void DrawColorCellText(HDC dc, const RECT& cell, const std::wstring& text, int indent)
{
    // Mode and colour are put back at the end, since the DC is the caller's.
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColor = SetTextColor(dc, CellTextColor(text, GetSysColor(COLOR_WINDOWTEXT)));
    RECT textRect = cell;
    textRect.left += indent;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
}
