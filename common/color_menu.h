#pragma once
// The popup colour menu with the palette, and the owner-drawn colour swatch of the colour
// buttons.
#include <windows.h>

#include <string>
#include <vector>

// Menu command ids. The menu itself uses only positive ids (the menu code of some systems keeps
// -1 and -2 for itself); ColorMenuChoice turns them into the choices of ColorForChoice.
constexpr UINT kColorMenuCurrent = 0;
constexpr UINT kColorMenuFirstExtra = 28;
constexpr int kColorMenuMaxExtras = 8;
constexpr UINT kColorMenuCustom = 40;
constexpr UINT kColorMenuShowNothing = 41;
constexpr UINT kColorMenuSpacer = 42;
// Choices after the menu: -1 "Custom", -2 "Show nothing", 0 "Current setting" or nothing,
// 1-27 a palette entry, 28-35 an extra colour.
constexpr int kChoiceCustom = -1;
constexpr int kChoiceShowNothing = -2;

struct ColorMenuItem {
    UINT id;
    std::wstring text;
    COLORREF swatch; // colour of its check-mark swatch (items with ids 0-36)
    bool hasSwatch;
    bool newColumn;
    bool disabled;
};

// The extras that get a menu entry: the caller's list is read up to its first 0 (at most 64
// values); palette colours, repeats and -1 are skipped; at most eight are kept.
std::vector<COLORREF> FilterExtraColors(const COLORREF* extras);
// The menu's items, column by column.
std::vector<ColorMenuItem> BuildColorMenuModel(COLORREF current, bool allowNothing,
                                               const std::vector<COLORREF>& extras);
int ColorMenuChoice(UINT command);

// Shows the colour menu at the mouse cursor and returns the chosen colour: kNoColor (-1) for
// "Show nothing", the colour dialog's choice for "Custom" (the current colour when cancelled),
// the current colour for "Current setting" or no choice. `extras` may be null.
COLORREF PickColorFromMenu(HWND owner, COLORREF current, bool allowNothing, const COLORREF* extras);

// Seams for tests: the menu tracker gets the built menu and returns the chosen command (0 for
// none); the colour chooser gets the initial colour and the process's 16 custom colours and
// returns true with *chosen set on OK. nullptr restores the real ones.
using ColorMenuTracker = UINT (*)(HMENU menu, HWND owner, POINT at);
using ColorChooser = bool (*)(HWND owner, COLORREF initial, COLORREF* customColors, COLORREF* chosen);
ColorMenuTracker SetColorMenuTracker(ColorMenuTracker tracker);
ColorChooser SetColorChooser(ColorChooser chooser);

// Owner draw of a swatch button: the item rectangle in the frame colour, inside it, one pixel
// smaller on each side, the colour.
void DrawColorSwatch(const DRAWITEMSTRUCT* draw, COLORREF color, COLORREF frameColor);
