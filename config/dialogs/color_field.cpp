#include "config/dialogs/color_field.h"

#include "common/color_menu.h"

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
}
