#include "config/dialogs/color_field.h"

#include "common/color_menu.h"
<<<<<<< HEAD

std::wstring ColorField::EditText(HWND dialog) const
{
    HWND edit = GetDlgItem(dialog, editId);
    int length = GetWindowTextLengthW(edit);
    std::wstring value(static_cast<size_t>(length) + 1, L'\0');
    value.resize(static_cast<size_t>(GetWindowTextW(edit, value.data(), length + 1)));
    return value;
}

void ColorField::ShowColor(HWND dialog) const { ShowText(dialog, FormatColorText(color)); }

void ColorField::ShowText(HWND dialog, const std::wstring& value) const
{
    SetDlgItemTextW(dialog, editId, value.c_str());
}

bool ColorField::OnTextChange(HWND dialog)
{
    std::wstring value = EditText(dialog);
    COLORREF parsed = ParseColorText(value, kNoColor);
    if (parsed == kNoColor)
        return false;
    text = value;
    color = parsed;
    InvalidateRect(GetDlgItem(dialog, swatchId), nullptr, TRUE);
    return true;
}

void ColorField::Pick(HWND dialog)
{
    text = EditText(dialog);
    color = PickColorFromMenu(dialog, ParseColorText(text, kNoColor), false, nullptr);
    ShowText(dialog, color == kNoColor ? std::wstring() : FormatColorText(color));
    InvalidateRect(GetDlgItem(dialog, swatchId), nullptr, TRUE);
}

void ColorField::Draw(const DRAWITEMSTRUCT* draw) const
{
    // No colour is shown as the white it is written as.
    DrawColorSwatch(draw, color == kNoColor ? RGB(255, 255, 255) : color, RGB(0, 0, 0));
=======
#include "common/color_text.h"
#include "common/texts.h"
#include "common/ui/dialog.h"

namespace {
constexpr COLORREF kNeutralFill = RGB(192, 192, 192);
constexpr COLORREF kDarkFill = RGB(32, 32, 32);
} // namespace

void CColorField::Init(CDialogBase& dialog, const std::wstring& initial)
{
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
        COLORREF chosen = PickColorFromMenu(dialog.Hwnd(), current, allowNothing_, nullptr);
        // Without "Show nothing" on offer, no colour only means no choice was made.
        if (chosen == kNoColor && !allowNothing_)
            return true;
        std::wstring chosenText = chosen == kNoColor ? texts::ShowNothing.Current() : FormatColorText(chosen);
        SetDlgItemTextW(dialog.Hwnd(), editId_, chosenText.c_str());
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
    COLORREF color = ParseColorText(text, kNoColor);
    return color == kNoColor ? fallback : color;
>>>>>>> issue-24
}
