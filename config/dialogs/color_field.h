#pragma once
<<<<<<< HEAD
// One colour of a settings dialog: an edit with the colour text, an owner-drawn swatch and a
// "Select..." button that opens the colour menu. A text that parses becomes the colour; any other
// text leaves the last valid colour in place.
=======
// The colour field of the rule dialogs: a colour-text edit, the owner-drawn swatch beside it and
// the "Select..." button that opens the colour menu; and the preview background of the colour
// columns (a slice of the game's interface sheet).
>>>>>>> issue-24
#include <windows.h>

#include <string>

<<<<<<< HEAD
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
=======
class CDialogBase;

class CColorField {
public:
    CColorField(int editId, int swatchId, int buttonId, bool allowNothing)
        : editId_(editId), swatchId_(swatchId), buttonId_(buttonId), allowNothing_(allowNothing)
    {
    }

    // The text put into the edit at opening (its change notification sets the swatch).
    void Init(CDialogBase& dialog, const std::wstring& text);
    // WM_COMMAND: EN_CHANGE of the edit, the button; true when handled.
    bool OnCommand(CDialogBase& dialog, int id, int code);
    // WM_DRAWITEM of the swatch: a black frame around the colour; a neutral grey for no colour.
    bool OnDrawItem(int id, const DRAWITEMSTRUCT* draw) const;

    // The colour text as last accepted (a parsed edit text or the menu's choice).
    std::wstring text;
    COLORREF swatch = RGB(0, 0, 0);

private:
    int editId_;
    int swatchId_;
    int buttonId_;
    bool allowNothing_;
};

// The interface sheet of the game whose slice at (200, 100) is the colour columns' background:
// "..\graphic\<name>" from the configuration program's folder. Null when it cannot be loaded.
inline constexpr wchar_t kPreviewSheetFile[] = L"interface_sheet.bmp";
HBITMAP LoadPreviewBackground();
// Copies the slice into `rect`, or fills it dark when there is no bitmap.
void DrawPreviewBackground(HDC dc, const RECT& rect, HBITMAP background);
// A cell's text colour: the ColorText it holds, or `fallback` when it is none.
COLORREF CellTextColor(const std::wstring& text, COLORREF fallback);
>>>>>>> issue-24
