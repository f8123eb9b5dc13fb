#pragma once
// The colour field of the rule dialogs: a colour-text edit, the owner-drawn swatch beside it and
// the "Select..." button that opens the colour menu; and the preview background of the colour
// columns (a slice of the game's interface sheet).
#include <windows.h>

#include <string>

class CDialogBase;

// What the edit shows when the colour menu gives no colour: the menu's "Show nothing" choice, or,
// in a menu without it, a cancelled menu while the edit held no colour.
enum class NoColorText {
    ShowNothing, // "Show nothing" is offered and written as such
    Empty,       // the edit is emptied
    White,       // the edit gets "#ffffff", the text of no colour
};

class CColorField {
public:
    CColorField(int editId, int swatchId, int buttonId, NoColorText noColor)
        : editId_(editId), swatchId_(swatchId), buttonId_(buttonId), noColor_(noColor)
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
    NoColorText noColor_;
};

// The interface sheet of the game whose slice at (200, 100) is the colour columns' background:
// "..\graphic\<name>" from the configuration program's folder. Null when it cannot be loaded.
inline constexpr wchar_t kPreviewSheetFile[] = L"interface_sheet.bmp";
HBITMAP LoadPreviewBackground();
// Copies the slice into `rect`, or fills it dark when there is no bitmap.
void DrawPreviewBackground(HDC dc, const RECT& rect, HBITMAP background);
// A cell's text colour: the ColorText it holds, or `fallback` when it is none.
COLORREF CellTextColor(const std::wstring& text, COLORREF fallback);
// Draws a colour cell's text in the colour it names (the window text colour when it names none),
// transparent over what is already drawn, `indent` pixels from the cell's left edge.
void DrawColorCellText(HDC dc, const RECT& cell, const std::wstring& text, int indent);
