// The quick-search bar in this process: the combo box in slot 16, the sorted keywords of
// "QuickSearch.zcsv" (reloaded only at an activation after the reload bit), hiding on Close, Enter
// and Esc with the word kept, the strip's colours, dragging, and a picture.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "common/hub.h"
#include "launcher/windows/quick_search_dlg.h"
#include "tests/companions/companion_fixture.h"
#include "tests/ui/screenshot.h"

namespace {

using companion_test::CompanionTest;
using companion_test::PumpDialogs;
using companion_test::PumpUntil;
using companion_test::Text;
using Words = std::vector<std::wstring>;

Words ComboList(HWND combo)
{
    Words words;
    int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        words.push_back(text);
    }
    return words;
}

// The strip as the bar paints it now, into a bitmap of our own: its colour in the middle.
COLORREF StripColor(HWND bar, HWND strip)
{
    RECT client{};
    GetClientRect(strip, &client);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = SelectObject(dc, bitmap);
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_STATIC;
    draw.CtlID = CQuickSearchDlg::kStripId;
    draw.itemAction = ODA_DRAWENTIRE;
    draw.hwndItem = strip;
    draw.hDC = dc;
    draw.rcItem = client;
    SendMessageW(bar, WM_DRAWITEM, CQuickSearchDlg::kStripId, reinterpret_cast<LPARAM>(&draw));
    COLORREF color = GetPixel(dc, client.right / 2, client.bottom / 2);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return color;
}

const char kKeywords[] = "#option,BkColor1:#ff0000\r\n#column,keyword\r\n"
                         "zombie\r\n"
                         "\xE5\x89\xA3\r\n" // 剣
                         "apple\r\n"
                         "Mana potion\r\n";

class QuickSearchWindow : public CompanionTest {
protected:
    void Open()
    {
        ASSERT_NE(dlg.CreateQuickSearch(hub.Handle()), nullptr);
        ShowWindow(dlg.Hwnd(), SW_SHOW); // the launcher shows it after creating it
        PumpDialogs();
        combo = dlg.Item(CQuickSearchDlg::kComboId);
    }
    // A plain window of our own to take the activation away from the bar.
    HWND OtherWindow()
    {
        if (!other) {
            other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 400, 200, 100,
                                    nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        }
        return other;
    }
    bool Activate(HWND window)
    {
        SetForegroundWindow(window);
        SetActiveWindow(window);
        return PumpUntil(5000, [window] { return GetActiveWindow() == window; });
    }
    ~QuickSearchWindow() override
    {
        if (other)
            DestroyWindow(other);
    }

    CQuickSearchDlg dlg;
    HWND combo = nullptr;
    HWND other = nullptr;
};

TEST_F(QuickSearchWindow, ComboInSlot16WithTheSortedKeywords)
{
    WriteTable(L"QuickSearch.zcsv", kKeywords);
    Open();
    EXPECT_EQ(SlotToWindow(hub.Slot(HUB_QUICKSEARCH_EDIT)), combo);
    wchar_t cls[32] = {};
    GetClassNameW(combo, cls, 32);
    EXPECT_EQ(_wcsicmp(cls, L"ComboBox"), 0);
    EXPECT_EQ(ComboList(combo), (Words{L"apple", L"Mana potion", L"zombie", L"剣"}));
    EXPECT_EQ(Text(dlg.Hwnd()), CompanionCaption(CompanionWindowTitles::QuickSearch));
    EXPECT_EQ(Text(dlg.Item(IDOK)), japanese ? L"閉じる" : L"Close");
    // No caption bar: the whole window is the bar.
    EXPECT_FALSE(GetWindowLongW(dlg.Hwnd(), GWL_STYLE) & WS_DLGFRAME);
    RECT bar{};
    GetClientRect(dlg.Hwnd(), &bar);
    RECT units{0, 0, 308, 15};
    MapDialogRect(dlg.Hwnd(), &units);
    EXPECT_EQ(bar.right, units.right);
    EXPECT_EQ(bar.bottom, units.bottom);
}

TEST_F(QuickSearchWindow, NoFileGivesAnEmptyListAndTypingWorks)
{
    Open();
    EXPECT_TRUE(ComboList(combo).empty());
    SetWindowTextW(combo, L"ポーション");
    EXPECT_EQ(Text(combo), L"ポーション");
}

TEST_F(QuickSearchWindow, KeywordsReloadAtTheNextActivationAfterTheBit)
{
    WriteTable(L"QuickSearch.zcsv", kKeywords);
    Open();
    ASSERT_TRUE(Activate(dlg.Hwnd()));
    SetWindowTextW(combo, L"typed");

    WriteTable(L"QuickSearch.zcsv", "#column,keyword\r\nbeta\r\nalpha\r\n");
    hub.SetSlot(HUB_RELOAD_FLAGS, RELOAD_QUICKSEARCH_UI | RELOAD_QUICKSEARCH_DLL | RELOAD_LOGEX);
    PumpDialogs();
    EXPECT_EQ(ComboList(combo).size(), 4u); // not before an activation
    EXPECT_EQ(hub.Slot(HUB_RELOAD_FLAGS), RELOAD_QUICKSEARCH_UI | RELOAD_QUICKSEARCH_DLL | RELOAD_LOGEX);

    // Losing the activation counts as well.
    ASSERT_TRUE(Activate(OtherWindow()));
    EXPECT_EQ(ComboList(combo), (Words{L"alpha", L"beta"}));
    EXPECT_EQ(hub.Slot(HUB_RELOAD_FLAGS), RELOAD_QUICKSEARCH_DLL | RELOAD_LOGEX); // only its own bit
    EXPECT_EQ(Text(combo), L"typed");

    // Without the bit an activation reads nothing: a changed file waits for the next bit.
    WriteTable(L"QuickSearch.zcsv", "#column,keyword\r\ngamma\r\n");
    ASSERT_TRUE(Activate(dlg.Hwnd()));
    EXPECT_EQ(ComboList(combo), (Words{L"alpha", L"beta"}));

    // A file that is gone empties the list at the next reload.
    DeleteFileW((dir / L"QuickSearch.zcsv").c_str());
    hub.SetSlot(HUB_RELOAD_FLAGS, RELOAD_QUICKSEARCH_UI);
    ASSERT_TRUE(Activate(OtherWindow()));
    EXPECT_TRUE(ComboList(combo).empty());
    EXPECT_EQ(hub.Slot(HUB_RELOAD_FLAGS), 0);
}

TEST_F(QuickSearchWindow, StripIsBlueWhileActiveAndGreyOtherwise)
{
    Open();
    HWND strip = dlg.Item(CQuickSearchDlg::kStripId);
    ASSERT_TRUE(Activate(dlg.Hwnd()));
    EXPECT_EQ(StripColor(dlg.Hwnd(), strip), RGB(0, 0, 223));
    ASSERT_TRUE(Activate(OtherWindow()));
    EXPECT_EQ(StripColor(dlg.Hwnd(), strip), RGB(127, 127, 127));
}

TEST_F(QuickSearchWindow, CloseEnterAndEscHideTheBarAndKeepTheWord)
{
    WriteTable(L"QuickSearch.zcsv", kKeywords);
    Open();
    SetWindowTextW(combo, L"apple");

    SendMessageW(dlg.Hwnd(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(dlg.Item(IDOK)));
    EXPECT_FALSE(IsWindowVisible(combo)); // what the library tests
    EXPECT_EQ(Text(combo), L"apple");

    // Keys typed into the combo's edit field pass the dialog manager, as in the launcher's loop.
    for (WPARAM key : {WPARAM(VK_RETURN), WPARAM(VK_ESCAPE)}) {
        SCOPED_TRACE(key);
        ShowWindow(dlg.Hwnd(), SW_SHOW);
        ASSERT_TRUE(Activate(dlg.Hwnd()));
        SetFocus(combo);
        HWND edit = GetFocus();
        ASSERT_TRUE(edit == combo || IsChild(combo, edit));
        PostMessageW(edit, WM_KEYDOWN, key, 1);
        PostMessageW(edit, WM_KEYUP, key, 0xC0000001);
        EXPECT_TRUE(PumpUntil(5000, [this] { return !IsWindowVisible(dlg.Hwnd()); }));
        EXPECT_EQ(Text(combo), L"apple");
    }
}

TEST_F(QuickSearchWindow, DraggedByAnyPointOutsideItsControls)
{
    Open();
    RECT window{};
    GetWindowRect(dlg.Hwnd(), &window);
    LRESULT hit = SendMessageW(dlg.Hwnd(), WM_NCHITTEST, 0, MAKELPARAM(window.left + 2, window.top + 2));
    EXPECT_EQ(hit, HTCAPTION);
}

TEST_F(QuickSearchWindow, Picture)
{
    WriteTable(L"QuickSearch.zcsv", kKeywords);
    Open();
    ASSERT_TRUE(Activate(dlg.Hwnd()));
    SetWindowTextW(combo, japanese ? L"剣" : L"Mana potion");
    PumpDialogs();
    EXPECT_TRUE(SaveWindowPicture(dlg.Hwnd(), companion_test::PicturePath(L"quick_search")));
}

} // namespace
