/*
 * Tests sizing dialogs first as plain arithmetic on sizes and rectangles, then on a live window.
 * CListProbeDlg restores its size from an options table in OnInitDialog, places its controls in
 * OnSize and keeps the resulting rectangles for the tests to compare. The tests set `dpi` before
 * Create, because the size is restored during creation. The table outlives the dialogs, which lets
 * the last test carry a size and state from one dialog to the next.
 */
#include <gtest/gtest.h>

#include "common/ui/sizing_dialog.h"
#include "common/zcsv_table.h"

// RECT lives in the global namespace, so its printers do too.
inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& out, const RECT& r)
{
    return out << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

namespace {

TEST(SizingDialog, MinimumSizeScalesWithDpi)
{
    EXPECT_EQ(ScaleForDpi(636, 96), 636);
    EXPECT_EQ(ScaleForDpi(636, 144), 954);
    EXPECT_EQ(ScaleForDpi(444, 144), 666);
    // 499 × 120 / 96 = 623.75, so the result is rounded to nearest, not cut off.
    EXPECT_EQ(ScaleForDpi(499, 120), 624);
}

TEST(SizingDialog, ClampKeepsTheDraggedEdgesApart)
{
    // The minimum is 636 × 444. The dragged edge moves and the opposite one stays: dragging the
    // left edge gives 200 - 636 = -436. Only the dragged direction is clamped, so WMSZ_RIGHT
    // leaves a height of 100 alone.
    struct Case {
        UINT edge;
        RECT in;
        RECT out;
    } cases[] = {
        {WMSZ_RIGHT, {100, 100, 200, 200}, {100, 100, 736, 200}},
        {WMSZ_LEFT, {100, 100, 200, 200}, {-436, 100, 200, 200}},
        {WMSZ_TOP, {100, 100, 200, 200}, {100, -244, 200, 200}},
        {WMSZ_BOTTOM, {100, 100, 200, 200}, {100, 100, 200, 544}},
        {WMSZ_TOPLEFT, {100, 100, 200, 200}, {-436, -244, 200, 200}},
        {WMSZ_BOTTOMRIGHT, {0, 0, 10, 10}, {0, 0, 636, 444}},
        {WMSZ_TOPRIGHT, {0, 0, 10, 10}, {0, -434, 636, 10}},
        {WMSZ_BOTTOMLEFT, {0, 0, 10, 10}, {-626, 0, 10, 444}},
        // Large enough already: unchanged.
        {WMSZ_BOTTOMRIGHT, {0, 0, 800, 500}, {0, 0, 800, 500}},
        // Moving the window (no edge) changes nothing.
        {0, {0, 0, 10, 10}, {0, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        RECT rect = c.in;
        ClampSizingRect(c.edge, rect, 636, 444);
        EXPECT_TRUE(rect == c.out) << "edge " << c.edge << ": " << rect;
    }
}

TEST(SizingDialog, PlaceRectCountsNegativeAndZeroFromTheFarEdges)
{
    // A negative value counts from the far edge: -99 + 1000 = 901 and -36 + 600 = 564. Zero
    // depends on the side: as left or top it is the near edge, as right or bottom the far one, so
    // {9, 9, 0, 0} ends at 1000, 600.
    struct Case {
        RECT mapped;
        RECT out;
    } cases[] = {
        {{-99, -36, -9, -9}, {901, 564, 991, 591}},
        {{9, 9, 0, 0}, {9, 9, 1000, 600}},
        {{0, 0, 90, 27}, {0, 0, 90, 27}},
        {{9, -36, -9, 0}, {9, 564, 991, 600}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(ResolvePlaceRect(c.mapped, 1000, 600) == c.out) << c.mapped;
}

const DialogItem kListProbeItems[] = {
    {kButtonClass, IDOK, 6, 6, 60, 18, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, L"OK"},
    {L"SysListView32", 1000, 6, 30, 100, 100, LVS_REPORT | WS_BORDER, 0, {}},
};

class CListProbeDlg : public CSizingDialog {
public:
    explicit CListProbeDlg(CZcsvTable& table) : CSizingDialog(636, 444), table_(table) {}
    RECT okRect{};
    RECT listRect{};
    int layouts = 0;

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override
    {
        // These sizes are dialog units, while the same numbers given to CSizingDialog are pixels
        // at 96 dpi.
        tmpl.Build({L"List", 636, 444, kSizingDialogStyle}, kListProbeItems);
    }
    bool OnInitDialog() override
    {
        // Size first, then the maximised state, so the restored size is the one the window returns
        // to from maximised.
        RestoreWindowSize(Hwnd(), table_);
        ShowRestoredState(Hwnd(), table_);
        return true;
    }
    bool OnSize(UINT, int cx, int cy) override
    {
        if (!Item(IDOK))
            return false; // before the controls exist
        ++layouts;
        // In dialog units from the far edges: -66 to -6 is 60 wide and -24 to -6 is 18 high.
        okRect = PlaceControl(Hwnd(), Item(IDOK), cx, cy, -66, -24, -6, -6);
        // Left 0 and right 0 span the full width; the bottom at -30 stays 6 units above the
        // button's top at -24.
        listRect = PlaceControl(Hwnd(), Item(1000), cx, cy, 0, 6, 0, -30);
        return true;
    }

private:
    // Held by reference, so the table must outlive the dialog.
    CZcsvTable& table_;
};

RECT WindowRectOf(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

TEST(SizingDialog, RestoresAtLeastTheScaledMinimumAndLaysOutFromTheEdges)
{
    CZcsvTable table;
    // One value is below the minimum and the other is no number; both must end at the scaled
    // minimum, 636 × 1.5 = 954 and 444 × 1.5 = 666.
    table.SetOption(L"WindowWidth", L"500");
    table.SetOption(L"WindowHeight", L"not a number");
    CListProbeDlg dlg(table);
    dlg.dpi = 144;
    HWND window = dlg.Create(nullptr);
    ASSERT_NE(window, nullptr);
    RECT rect = WindowRectOf(window);
    EXPECT_EQ(rect.right - rect.left, 954);
    EXPECT_EQ(rect.bottom - rect.top, 666);
    EXPECT_GE(dlg.layouts, 1);

    RECT client{};
    GetClientRect(window, &client);
    RECT unit{0, 0, 60, 18};
    MapDialogRect(window, &unit);
    RECT margin{0, 0, 6, 6};
    MapDialogRect(window, &margin);
    // A 60 × 18 button 6 units from the bottom-right corner.
    EXPECT_EQ(dlg.okRect.right, client.right - margin.right);
    EXPECT_EQ(dlg.okRect.bottom, client.bottom - margin.bottom);
    // One pixel of tolerance: the edges are converted and rounded separately, so their distance
    // can differ from the converted width.
    EXPECT_NEAR(dlg.okRect.right - dlg.okRect.left, unit.right, 1);
    EXPECT_NEAR(dlg.okRect.bottom - dlg.okRect.top, unit.bottom, 1);
    // Compares the rectangle PlaceControl returned with where the button really is, after
    // conversion from screen to client coordinates.
    RECT placed = WindowRectOf(GetDlgItem(window, IDOK));
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_TRUE(placed == dlg.okRect) << placed << " " << dlg.okRect;
    // Left 0 starts at the left edge; right 0 reaches the right edge exactly.
    EXPECT_EQ(dlg.listRect.left, 0);
    EXPECT_EQ(dlg.listRect.right, client.right);

    // Sizing below the minimum is clamped.
    RECT sizing{10, 10, 20, 20};
    // The dialog changes the rectangle in place through the pointer: 10 + 954 = 964 and 10 + 666 =
    // 676.
    SendMessageW(window, WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&sizing));
    EXPECT_TRUE(sizing == (RECT{10, 10, 964, 676})) << sizing;
    DestroyWindow(window);
}

TEST(SizingDialog, StoresTheRestoredSizeAndMaximisedStateAndOpensMaximised)
{
    CZcsvTable table;
    // Both values are above the minimum at 96 dpi, so they must come back unchanged.
    table.SetOption(L"WindowWidth", L"700");
    table.SetOption(L"WindowHeight", L"500");
    {
        CListProbeDlg dlg(table);
        dlg.dpi = 96;
        HWND window = dlg.Create(nullptr);
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(IsZoomed(window));
        dlg.StoreWindowSize(window, table);
        EXPECT_EQ(table.GetOptionValue(table.OptionIndex(L"WindowWidth")), L"700");
        EXPECT_EQ(table.GetOptionValue(table.OptionIndex(L"WindowHeight")), L"500");
        EXPECT_EQ(table.GetOptionValue(table.OptionIndex(L"WindowMaximized")), L"0");

        ShowWindow(window, SW_MAXIMIZE);
        dlg.StoreWindowSize(window, table);
        // Still 700 × 500: what is stored is the size to return to, not the maximised one.
        EXPECT_EQ(table.GetOptionValue(table.OptionIndex(L"WindowWidth")), L"700");
        EXPECT_EQ(table.GetOptionValue(table.OptionIndex(L"WindowHeight")), L"500");
        // The lower-case key also shows that option names are found without regard to case.
        EXPECT_EQ(table.GetOptionValue(table.OptionIndex(L"windowmaximized")), L"1");
        DestroyWindow(window);
    }
    CListProbeDlg again(table);
    again.dpi = 96;
    HWND window = again.Create(nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsZoomed(window));
    // GetWindowPlacement needs the length field filled in first. Its normal rectangle gives the
    // size behind the maximised window, which GetWindowRect would not show.
    WINDOWPLACEMENT placement{sizeof(placement)};
    GetWindowPlacement(window, &placement);
    EXPECT_EQ(placement.rcNormalPosition.right - placement.rcNormalPosition.left, 700);
    DestroyWindow(window);
}

} // namespace
