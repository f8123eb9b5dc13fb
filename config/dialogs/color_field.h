#pragma once
// One colour of a settings dialog: an edit with the colour text, an owner-drawn swatch and a
// "Select..." button that opens the colour menu. A text that parses becomes the colour; any other
// text leaves the last valid colour in place.
#include <windows.h>

#include <string>

#include "common/color_text.h"

struct ColorField {
    int editId = 0;
    int swatchId = 0;
    int buttonId = 0;
    COLORREF color = kNoColor;
    std::wstring text;

    // The edit shows the colour's text ("#ffffff" for no colour).
    void ShowColor(HWND dialog) const;
    // Puts `value` into the edit as it is; its change notification parses it.
    void ShowText(HWND dialog, const std::wstring& value) const;
    // After EN_UPDATE / EN_CHANGE: true when the edit's text parsed and became the colour.
    bool OnTextChange(HWND dialog);
    // "Select...": the colour menu without "Show nothing", from the edit's current text; the edit
    // gets the chosen colour's text, or is emptied for no colour.
    void Pick(HWND dialog);
    void Draw(const DRAWITEMSTRUCT* draw) const;
    // The edit's text as it stands.
    std::wstring EditText(HWND dialog) const;
};
