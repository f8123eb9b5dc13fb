/*
 * Runs a popup colour menu and turns the picked command back into a colour. PickColorFromMenu
 * drives the steps: the extras are filtered, a plain item list is built from them, the list
 * becomes a Win32 menu with bitmap swatches, and the returned command id goes through
 * ColorMenuChoice before the lookup. One filtered list serves both the building and the lookup, so
 * an extra keeps its index between them. The replaceable tracker and chooser and the dialog's
 * custom colours are process-wide and have no lock.
 */
#include "common/color_menu.h"

#include <commdlg.h>

#include <algorithm>

#include "common/color_text.h"
#include "common/format.h"
#include "common/popup_menu.h"
#include "common/texts.h"

namespace {
constexpr int kMaxExtraInput = 64;

// Kept for the whole process, like the colour dialog's own custom colours.
COLORREF g_customColors[16] = {};
ColorMenuTracker g_tracker = nullptr;
ColorChooser g_chooser = nullptr;

UINT TrackAtCursor(HMENU menu, HWND owner, POINT at)
{
    return static_cast<UINT>(
        TrackPopupMenuOnMonitor(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, owner, nullptr));
}

bool ChooseWithDialog(HWND owner, COLORREF initial, COLORREF* customColors, COLORREF* chosen)
{
    CHOOSECOLORW choose{sizeof(choose)};
    choose.hwndOwner = owner;
    choose.rgbResult = initial;
    choose.lpCustColors = customColors;
    // Without CC_RGBINIT the dialog would ignore rgbResult and not start at the initial colour.
    choose.Flags = CC_FULLOPEN | CC_RGBINIT;
    if (!ChooseColorW(&choose))
        return false;
    *chosen = choose.rgbResult;
    return true;
}

// The range is 1-based and includes `last`; the entry number is also the command id, so entry 1
// reads kColorPalette[0] and gets id 1. No item here starts a column: they continue the one opened
// by the item pushed before.
void AddColumn(std::vector<ColorMenuItem>& items, int first, int last)
{
    for (int entry = first; entry <= last; ++entry) {
        const PaletteColor& color = kColorPalette[entry - 1];
        items.push_back({static_cast<UINT>(entry), color.name.Current(), color.color, true, false, false});
    }
}

// The caller owns the returned bitmap. It is made compatible with the screen because a new memory
// DC holds a monochrome bitmap, and a bitmap matched to that would lose the colour.
HBITMAP MakeSwatch(HDC screen, int size, COLORREF color)
{
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, size, size);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(color);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    Rectangle(dc, 0, 0, size, size); // outlined by the default pen
    // GDI objects are put back before anything is deleted: a brush must not be deleted while
    // selected, and the bitmap has to leave this DC before others can use it.
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    return bitmap;
}
} // namespace

ColorMenuTracker SetColorMenuTracker(ColorMenuTracker tracker)
{
    ColorMenuTracker previous = g_tracker;
    g_tracker = tracker;
    return previous;
}

ColorChooser SetColorChooser(ColorChooser chooser)
{
    ColorChooser previous = g_chooser;
    g_chooser = chooser;
    return previous;
}

// Since 0 ends the list, black cannot be passed as an extra. Skipped values count toward the 64
// read but not toward the eight kept: {0x123456, 0x0000FF, 0x123456, 0} yields only 0x123456, as
// the second is the palette's red and the third a repeat.
std::vector<COLORREF> FilterExtraColors(const COLORREF* extras)
{
    std::vector<COLORREF> taken;
    for (int i = 0; extras && i < kMaxExtraInput && extras[i] != 0; ++i) {
        COLORREF color = extras[i];
        if (color == kNoColor || IsPaletteColor(color) || std::find(taken.begin(), taken.end(), color) != taken.end())
            continue;
        taken.push_back(color);
        if (static_cast<int>(taken.size()) == kColorMenuMaxExtras)
            break;
    }
    return taken;
}

// Each of the first three columns is a head item plus eight palette entries. Entries 9, 18 and 27
// are left out by these fixed ranges, which match the inMenu flags but do not read them, so a
// change to one needs the other. The greyed spacer keeps the third column's rows level when "Show
// nothing" is not offered.
std::vector<ColorMenuItem> BuildColorMenuModel(COLORREF current, bool allowNothing,
                                               const std::vector<COLORREF>& extras)
{
    std::vector<ColorMenuItem> items;
    items.push_back({kColorMenuCurrent, texts::CurrentSetting.Current(), current, true, false, false});
    AddColumn(items, 1, 8);
    items.push_back({kColorMenuCustom, texts::Custom.Current(), 0, false, true, false});
    AddColumn(items, 10, 17);
    if (allowNothing)
        items.push_back({kColorMenuShowNothing, texts::ShowNothing.Current(), 0, false, true, false});
    else
        items.push_back({kColorMenuSpacer, L"", 0, false, true, true});
    AddColumn(items, 19, 26);
    if (!extras.empty()) {
        items.push_back({kColorMenuSpacer, L"", 0, false, true, true});
        for (size_t i = 0; i < extras.size() && i < kColorMenuMaxExtras; ++i) {
            COLORREF color = extras[i];
            items.push_back({kColorMenuFirstExtra + static_cast<UINT>(i),
                             FormatW(32, L"RGB(%d,%d,%d)", GetRValue(color), GetGValue(color), GetBValue(color)),
                             color, true, false, false});
        }
    }
    return items;
}

int ColorMenuChoice(UINT command)
{
    if (command == kColorMenuCustom)
        return kChoiceCustom;
    if (command == kColorMenuShowNothing)
        return kChoiceShowNothing;
    // The bound is 28 + 8 = 36, so ids 1 to 35 pass unchanged; the spacer's 42 and unknown ids
    // fall through to 0.
    if (command >= 1 && command < kColorMenuFirstExtra + kColorMenuMaxExtras)
        return static_cast<int>(command);
    return 0;
}

COLORREF PickColorFromMenu(HWND owner, COLORREF current, bool allowNothing, const COLORREF* extras)
{
    std::vector<COLORREF> extraColors = FilterExtraColors(extras);
    std::vector<ColorMenuItem> items = BuildColorMenuModel(current, allowNothing, extraColors);

    HMENU menu = CreatePopupMenu();
    if (!menu)
        return current;
    int size = GetSystemMetrics(SM_CYMENUCHECK);
    HDC screen = GetDC(nullptr);
    std::vector<HBITMAP> bitmaps;
    for (const ColorMenuItem& item : items) {
        UINT flags = MF_STRING | (item.newColumn ? MF_MENUBREAK : 0) | (item.disabled ? MF_GRAYED : 0);
        AppendMenuW(menu, flags, item.id, item.text.c_str());
        if (item.hasSwatch) {
            HBITMAP bitmap = MakeSwatch(screen, size, item.swatch);
            bitmaps.push_back(bitmap);
            // The same bitmap serves the unchecked and the checked state. The item just appended
            // is the last one, hence count - 1.
            SetMenuItemBitmaps(menu, GetMenuItemCount(menu) - 1, MF_BYPOSITION, bitmap, bitmap);
        }
    }
    ReleaseDC(nullptr, screen);

    POINT at{};
    GetCursorPos(&at);
    UINT command = (g_tracker ? g_tracker : TrackAtCursor)(menu, owner, at);
    // A menu does not free its item bitmaps, so they are kept until the menu that shows them is
    // gone and deleted here one by one.
    DestroyMenu(menu);
    for (HBITMAP bitmap : bitmaps)
        DeleteObject(bitmap);

    // A dismissed menu and "Current setting" both give command 0, so both end at the final return
    // with the current colour.
    int choice = ColorMenuChoice(command);
    if (choice == kChoiceShowNothing)
        return kNoColor;
    if (choice == kChoiceCustom) {
        COLORREF chosen = current;
        return (g_chooser ? g_chooser : ChooseWithDialog)(owner, current, g_customColors, &chosen) ? chosen : current;
    }
    if (choice >= 1 && choice <= kPaletteSize)
        return kColorPalette[choice - 1].color;
    // Id 29 becomes index 1. The index is checked because the ids up to 35 are accepted even when
    // fewer extras were listed.
    if (choice >= static_cast<int>(kColorMenuFirstExtra)) {
        size_t index = static_cast<size_t>(choice) - kColorMenuFirstExtra;
        if (index < extraColors.size())
            return extraColors[index];
    }
    return current;
}

void DrawColorSwatch(const DRAWITEMSTRUCT* draw, COLORREF color, COLORREF frameColor)
{
    HDC dc = draw->hDC;
    // Saving and restoring the DC hands it back to the button's owner in its earlier state. The
    // frame is what remains of the first fill: a 20 x 20 item keeps an 18 x 18 inner area.
    int saved = SaveDC(dc);
    RECT rect = draw->rcItem;
    HBRUSH frame = CreateSolidBrush(frameColor);
    FillRect(dc, &rect, frame);
    DeleteObject(frame);
    InflateRect(&rect, -1, -1);
    HBRUSH fill = CreateSolidBrush(color);
    FillRect(dc, &rect, fill);
    DeleteObject(fill);
    RestoreDC(dc, saved);
}
