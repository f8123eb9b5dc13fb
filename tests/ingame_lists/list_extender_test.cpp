// The list extender in this process against real windows: a hub of our own with an item window
// and a quick-search field, game arrays laid out here, rows drawn into a memory bitmap.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstring>
#include <cwchar>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/color_text.h"
#include "common/folders.h"
#include "common/hub.h"
#include "common/records.h"
#include "common/settings_store.h"
#include "common/text_convert.h"
#include "ingame/game_arrays.h"
#include "ingame/lists/list_vadavuvu.h"
#include "ingame/lists/list_watch.h"
#include "ingame/lists/quick_search_colors.h"
#include "ingame/ostrin_state.h"
#include "ingame/text_dispatcher.h"
#include "tests/support/test_support.h"

namespace {

// Filled by ItemWindowProc and emptied in SetUp, so a test's counts start from zero.
std::vector<std::string> g_records; // WM_COPYDATA records the item window received

LRESULT CALLBACK ItemWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA) {
        auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        // The data of a WM_COPYDATA message is valid only while the message is handled, so its
        // bytes are copied here. The length comes from cbData, which keeps zero bytes inside the
        // record.
        g_records.emplace_back(static_cast<const char*>(data->lpData), data->cbData);
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void WriteUtf8(const std::wstring& path, const std::wstring& text) { qvt_test::WriteFileBytes(path, WideToUtf8(text)); }

// Long enough for a hang only: the list watcher looks every 50 ms.
constexpr DWORD kHangMs = 60000;

// Pumps this thread's messages (the list watcher asks the quick-search field on it) until `done`.
bool PumpUntil(const std::function<bool()>& done)
{
    // The unsigned difference stays right when the tick count wraps around to zero.
    for (DWORD start = GetTickCount(); GetTickCount() - start < kHangMs;) {
        MSG message;
        // Draining the queue also lets messages sent from other threads in, so a question to a
        // window of this thread is answered here.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (done())
            return true;
        // The 20 ms limit has `done` asked again even when no message arrives. QS_ALLINPUT
        // includes sent messages, so another thread's question ends the wait early.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return false;
}

// The word and the field as the game's thread has them; each look counts as a row drawn.
bool WatchedWordIs(const wchar_t* word)
{
    const ListWatchValues& values = ListWatchLatest();
    // A hidden field matches no word, not even the empty one, so waiting for L"" also waits for a
    // visible field.
    return values.fieldVisible && std::wcscmp(values.word, word) == 0;
}

// A launcher's thread of its own holding a shown quick-search field. Block() changes the word and
// then stops the thread from taking messages, as a launcher busy elsewhere; it notes whether a
// message was sent to it meanwhile. Release() lets it pump again.
class LauncherThread {
public:
    explicit LauncherThread(const wchar_t* word)
    {
        // ready_ resets itself because it is waited on twice, once for the start and once in
        // Block(). The other two stay set: Asked() can be polled repeatedly, and after Release() a
        // further Block() would no longer hold the thread.
        ready_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        asked_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        release_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        thread_ = std::thread([this, word] { Run(word); });
        // Run() has stored threadId_ and edit_ before it sets this event, so both can be read from
        // the test's thread once the constructor returns.
        WaitForSingleObject(ready_, kHangMs);
    }
    ~LauncherThread()
    {
        // The release comes first, since a blocked thread would not get to WM_QUIT. The join then
        // comes before the handles are closed, because Run() still waits on them.
        Release();
        PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        thread_.join();
        CloseHandle(ready_);
        CloseHandle(asked_);
        CloseHandle(release_);
    }
    HWND Edit() const { return edit_; }
    // Returns once the thread has stopped pumping with the new word in its field.
    void Block(const wchar_t* word)
    {
        // Only the pointer is kept, so the text must live until Run() has put it in the field. It
        // is stored before the post that makes Run() read it.
        newWord_ = word;
        PostThreadMessageW(threadId_, kBlock, 0, 0);
        WaitForSingleObject(ready_, kHangMs);
    }
    // Whether a message reached the blocked thread (it is not taken while blocked).
    bool Asked() const { return WaitForSingleObject(asked_, 0) == WAIT_OBJECT_0; }
    // True from just before Block() is let go until the thread leaves its wait.
    bool Blocked() const { return blocked_.load(); }
    void Release() { SetEvent(release_); }

private:
    static constexpr UINT kBlock = WM_APP + 1;
    void Run(const wchar_t* word)
    {
        threadId_ = GetCurrentThreadId();
        // Created on this thread, so a message another thread sends to the field is answered only
        // while this thread takes messages.
        edit_ = CreateWindowW(L"EDIT", word, WS_OVERLAPPEDWINDOW, 0, 0, 100, 30, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
        ShowWindow(edit_, SW_SHOWNOACTIVATE);
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE); // the thread's queue, before anyone posts
        SetEvent(ready_);
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            // A message posted to a thread has no window, so DispatchMessageW would drop it; it
            // has to be picked out here.
            if (message.message == kBlock) {
                SetWindowTextW(edit_, newWord_);
                // Set before ready_, so Blocked() is already true when Block() returns.
                blocked_.store(true);
                SetEvent(ready_);
                // A sent message wakes this wait without being taken; from then on only the release.
                if (MsgWaitForMultipleObjects(1, &release_, FALSE, kHangMs, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
                    // With one handle in the list, WAIT_OBJECT_0 + 1 means that input arrived,
                    // here a sent message, and not that release_ was set.
                    SetEvent(asked_);
                    // A plain wait takes no messages, so the sender stays unanswered until the
                    // release.
                    WaitForSingleObject(release_, kHangMs);
                }
                blocked_.store(false);
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // A window can be destroyed only by the thread that created it, so this is done here and
        // not in the destructor.
        DestroyWindow(edit_);
    }

    HANDLE ready_ = nullptr;
    HANDLE asked_ = nullptr;
    HANDLE release_ = nullptr;
    // Atomic because the test's thread reads it while Run() changes it. The plain members are
    // handed over by the events and the posted message instead.
    std::atomic<bool> blocked_{false};
    const wchar_t* newWord_ = L"";
    DWORD threadId_ = 0;
    HWND edit_ = nullptr;
    std::thread thread_;
};

// Sets up what the extender reads and draws on: a hub whose slots name an item window and a search
// field, game arrays that point into inv_ and invindex_, and a black bitmap whose pixels the tests
// inspect. The extender's state is global, so it is reset both before and after each test.
class ListExtenderTest : public testing::Test {
protected:
    void SetUp() override
    {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSW hubClass{};
        hubClass.lpfnWndProc = DefWindowProcW;
        // The hub's slots are these extra window bytes; without them SetWindowLongW on the HUB_
        // offsets would fail.
        hubClass.cbWndExtra = kHubWindowExtraBytes;
        hubClass.hInstance = instance;
        hubClass.lpszClassName = kHubWindowClass;
        // From the second test in a process on, the class already exists and this call changes
        // nothing.
        RegisterClassW(&hubClass);
        WNDCLASSW itemClass{};
        itemClass.lpfnWndProc = ItemWindowProc;
        itemClass.hInstance = instance;
        itemClass.lpszClassName = L"ItemInfoTest";
        RegisterClassW(&itemClass);
        hub_ = CreateWindowW(kHubWindowClass, kHubWindowTitle.Current().c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                             nullptr, nullptr, instance, nullptr);
        // Makes sure the lookup finds this window and not another hub on the desktop; otherwise
        // the test body does not run.
        ASSERT_EQ(FindHubWindow(), hub_);
        itemWindow_ = CreateWindowW(L"ItemInfoTest", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, instance, nullptr);
        SetWindowLongW(hub_, HUB_ITEMINFO_HWND, WindowToSlot(itemWindow_));
        // Created without WS_VISIBLE, so no word marks a row until a test shows the field.
        search_ = CreateWindowW(L"EDIT", L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 30, nullptr, nullptr, instance, nullptr);
        SetWindowLongW(hub_, HUB_QUICKSEARCH_EDIT, WindowToSlot(search_));
        StopListWatch(false);
        g_records.clear();

        dc_ = CreateCompatibleDC(nullptr);
        // A new memory DC holds a single monochrome pixel. The 32-bit bitmap gives it a surface on
        // which the exact colours can be read back.
        bitmap_ = CreateBitmap(800, 600, 1, 32, nullptr);
        SelectObject(dc_, bitmap_);
        RECT all{0, 0, 800, 600};
        // Black stands for "nothing drawn" in the pixel checks.
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        SetBkMode(dc_, TRANSPARENT);
        SetTextColor(dc_, RGB(255, 255, 255));

        // The table reloads and the settings read from this test's own temporary folder.
        Folders.toolFolder = tools_.Path();
        Settings.SetLocation(kSettingsSection, tools_ / L"Qvt.ini");
        LayOutGame();
        ResetState();
    }
    void TearDown() override
    {
        // The watcher is stopped before the windows it asks are destroyed.
        StopListWatch(false);
        ResetState();
        // The arrays point into vectors of the fixture or of a test body, so the pointers are
        // dropped before that memory can be used again.
        TheGameArrays = GameArrays{};
        DestroyWindow(search_);
        DestroyWindow(itemWindow_);
        DestroyWindow(hub_);
        FindHubWindow();
        // A bitmap cannot be deleted while it is selected into a DC, so the DC goes first.
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    static void ResetState()
    {
        COstrinState& state = OstrinState;
        state.family = state.subKind = state.page = state.selectedRow = 0;
        // A listHeaderX of zero means that no header has been learned, so the next test's header
        // is taken afresh.
        state.listHeaderX = state.listHeaderY = state.listRowX = state.listRow0Y = state.weightHeaderY = 0;
        state.equipRowX = state.equipRow0Y = 0;
        state.owner[0] = '\0';
        // Item 0 is a real item, so "none sent yet" has to be -1. The first selected row of a test
        // then always sends its record.
        LastItemInfoIndex = -1;
        TheQuickSearchMark = QuickSearchMark{};
        ResetEnchantFinderDisplay(false);
        EnchantFinderRules.clear();
        // Every switch starts off, and a test turns on just what it examines.
        Settings.enLabel = Settings.enItemInfo = Settings.enEnchantFinder = 0;
        Settings.enColorizeIdentifiedItem = Settings.enColorizeNotOwnedItem = 0;
        Settings.enShowUnappraised = Settings.enShowQuestItem = 0;
    }
    // 4 items; list index p shows item 3 - p.
    void LayOutGame()
    {
        inv_.assign(4 * kInvRecordWords, 0);
        invindex_.assign(4 * kInvIndexRecordWords, 0);
        // An entry takes three words, with the item number in the first. The reversed order (index
        // 0 is item 3, index 1 is item 2) exposes code that takes a row number for an item number.
        for (int p = 0; p < 4; ++p)
            invindex_[static_cast<size_t>(p) * 3] = 3 - p;
        TheGameArrays = GameArrays{};
        // The array holds a raw pointer and a size in bytes, four per word. A test that resizes
        // the vector must set it again, since the storage may have moved.
        TheGameArrays.save[kArrayInv] = GameArray{reinterpret_cast<const uint8_t*>(inv_.data()),
                                                  static_cast<uint32_t>(inv_.size() * 4), kArrayFound};
        TheGameArrays.invindex = GameArray{reinterpret_cast<const uint8_t*>(invindex_.data()),
                                           static_cast<uint32_t>(invindex_.size() * 4), kArrayFound};
    }
    // Gives the very word the extender reads, so a change counts from the next row drawn.
    int32_t& Item(int item, int word) { return inv_[static_cast<size_t>(item) * kInvRecordWords + static_cast<size_t>(word)]; }
    // The item list learned from its header at (100, 100): names at x 134, row 0 at y 124.
    void ShowItemList(CListVadavuvu& lists, int subKind = 1)
    {
        OstrinState.family = 3;
        OstrinState.subKind = subKind;
        // The header stays with the game. Its place gives the rows: x is 100 + 34 and row 0 is 100
        // + 24, with 19 pixels to the next row, so row 1 is at 143.
        EXPECT_EQ(Draw(lists, 100, 100, "Name"), 1);
    }
    int Draw(CListVadavuvu& lists, int x, int y, const char* text)
    {
        // The result 1 leaves the text to the game; 0 means the extender has drawn it. The length
        // is in bytes, without the closing zero.
        return lists.PreTabbedTextOutA(dc_, x, y, text, static_cast<int>(std::strlen(text)));
    }
    COLORREF Pixel(int x, int y) const { return GetPixel(dc_, x, y); }
    // The pixels of the 19-pixel list row at y, from the name column on.
    void ClearRow(int y)
    {
        // Clears from x 0, so the label bar left of the name goes too. The bottom edge is
        // exclusive, which leaves the next row untouched.
        RECT row{0, y, 800, y + 19};
        FillRect(dc_, &row, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    std::vector<COLORREF> Row(int y) const
    {
        std::vector<COLORREF> pixels;
        // Covers columns 134 to 499, so the label bar is left out but the finder's strip is within
        // it.
        for (int row = y; row < y + 19; ++row)
            for (int column = 134; column < 500; ++column)
                pixels.push_back(GetPixel(dc_, column, row));
        return pixels;
    }
    // Whether text was drawn in `color` somewhere in the box.
    bool AnyPixelIn(int x, int y, int width, int height, COLORREF color) const
    {
        // One pixel of exactly this colour is enough, as the letters cover only part of the box.
        for (int row = y; row < y + height; ++row)
            for (int column = x; column < x + width; ++column)
                if (GetPixel(dc_, column, row) == color)
                    return true;
        return false;
    }

    qvt_test::TempDir tools_{L"list_extender"};
    // Lets a test check that no message box was shown.
    qvt_test::MessageBoxRecorder boxes_;
    // Owns the memory that TheGameArrays points to while a test runs.
    std::vector<int32_t> inv_;
    std::vector<int32_t> invindex_;
    HWND hub_ = nullptr;
    HWND itemWindow_ = nullptr;
    HWND search_ = nullptr;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
};

} // namespace

// Any text drawn makes the extender look at the hub's reload bits, even with no list on screen.
// One row must serve both of its own bits and write back only the one it does not own.
TEST_F(ListExtenderTest, TwoReloadBitsAtOnceBothReloadedBothClearedOthersKept)
{
    WriteUtf8(tools_ / L"Label.zcsv", L"#format,zcsv\r\n#column,keyword,color\r\nsword,#ff0000\r\nbow,#00ff00\r\n");
    WriteUtf8(tools_ / L"EnchantFinder.zcsv", L"#format,zcsv\r\n#column,keyword,color\r\n\"bit,3\",#0000ff\r\n");
    CListVadavuvu lists;
    SetWindowLongW(hub_, HUB_RELOAD_FLAGS, RELOAD_LABEL | RELOAD_ENCHANTFINDER | RELOAD_BGMEX);
    Draw(lists, 5, 5, "any text");
    EXPECT_EQ(lists.labelRules.Rules().size(), 2u);
    EXPECT_EQ(EnchantFinderRules.size(), 1u);
    EXPECT_EQ(GetWindowLongW(hub_, HUB_RELOAD_FLAGS), RELOAD_BGMEX);

    // The finder's file removed: its reload leaves no rules, and no rule of the label file.
    DeleteFileW((tools_ / L"EnchantFinder.zcsv").c_str());
    SetWindowLongW(hub_, HUB_RELOAD_FLAGS, RELOAD_ENCHANTFINDER);
    // The hub is read at most once per poll interval: draw until the bit is taken.
    const DWORD start = GetTickCount();
    Draw(lists, 5, 5, "any text");
    // The limit ends the loop if the bit is never taken; the checks below then fail instead of the
    // test hanging.
    while (GetWindowLongW(hub_, HUB_RELOAD_FLAGS) != 0 && GetTickCount() - start < 5000) {
        Sleep(5);
        Draw(lists, 5, 5, "any text");
    }
    EXPECT_TRUE(EnchantFinderRules.empty());
    EXPECT_EQ(GetWindowLongW(hub_, HUB_RELOAD_FLAGS), 0);
    // A missing table file is no error to tell the player about.
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(ListExtenderTest, ListColourReloadRereadsItsSwitchesAndColours)
{
    // Written to the file only: the setting in memory is still 0 from ResetState, so a 1 below can
    // come only from the reload.
    WritePrivateProfileStringW(kSettingsSection, L"enColorizeIdentifiedItem", L"1", (tools_ / L"Qvt.ini").c_str());
    WriteUtf8(tools_ / L"ListColor.zcsv", L"#format,zcsv\r\n#option,IdentifiedItemColor:#112233,TopDown:1\r\n");
    CListVadavuvu lists;
    SetWindowLongW(hub_, HUB_RELOAD_FLAGS, RELOAD_LISTCOLOR | RELOAD_QUICKSEARCH_UI);
    Draw(lists, 5, 5, "x");
    EXPECT_EQ(Settings.enColorizeIdentifiedItem, 1);
    EXPECT_EQ(lists.identifiedColor, RGB(0x11, 0x22, 0x33));
    // The file does not name this colour, so the grey is the default.
    EXPECT_EQ(lists.notOwnedColor, RGB(127, 127, 127));
    EXPECT_TRUE(lists.topDown);
    EXPECT_EQ(GetWindowLongW(hub_, HUB_RELOAD_FLAGS), RELOAD_QUICKSEARCH_UI) << "the launcher's own bit stays";
}

TEST_F(ListExtenderTest, HeadersFixTheListGeometryOnce)
{
    CListVadavuvu lists;
    OstrinState.family = 2;
    OstrinState.subKind = 20;
    // The equipment list is followed only while this switch is on.
    Settings.enItemInfo = 1;
    EXPECT_EQ(Draw(lists, 40, 80, "Category/Name"), 1);
    EXPECT_EQ(OstrinState.equipRowX, 134);
    // Row 0 lies 24 below the header at 80. The item list's header is put 2 above it, at 78, and
    // its row 0 is again 24 further down, at 102.
    EXPECT_EQ(OstrinState.equipRow0Y, 104);
    EXPECT_EQ(OstrinState.listHeaderY, 78) << "the item list's header seeded from the equipment's";
    EXPECT_EQ(OstrinState.listRow0Y, 102);

    OstrinState.family = 3;
    EXPECT_EQ(Draw(lists, 0, 100, "Name"), 1);
    EXPECT_EQ(OstrinState.listHeaderX, 0) << "a header at x 0 is not taken";
    // The y seeded from the equipment list does not count as learned: this header still replaces
    // it and moves row 0 from 102 to 124.
    EXPECT_EQ(Draw(lists, 100, 100, "Name"), 1);
    EXPECT_EQ(OstrinState.listHeaderX, 100);
    EXPECT_EQ(OstrinState.listRowX, 134);
    EXPECT_EQ(OstrinState.listRow0Y, 124);
    EXPECT_EQ(OstrinState.weightHeaderY, 259);
    Draw(lists, 200, 200, "Name");
    EXPECT_EQ(OstrinState.listHeaderX, 100) << "kept once learned";
}

TEST_F(ListExtenderTest, ItemRowsGetBarsColoursAndTheirItemSentOnce)
{
    CListVadavuvu lists;
    CZcsvTable labels;
    ASSERT_EQ(labels.Parse(L"#format,zcsv\r\n#column,keyword,color\r\nSword,#ff0000\r\n"), 1);
    lists.ApplyLabelTable(labels);
    lists.identifiedColor = RGB(0, 0, 191);
    lists.notOwnedColor = RGB(127, 127, 127);
    Settings.enLabel = Settings.enItemInfo = Settings.enColorizeIdentifiedItem = Settings.enColorizeNotOwnedItem = 1;
    // Item 2 is at list index 1 and so in row 1, drawn at y 124 + 19 = 143.
    Item(2, 2) = 44;   // chip
    Item(2, 3) = 555;  // item id
    Item(2, 35) = 9;   // flags
    Item(2, 40) = 10023;
    Item(2, 41) = 7;
    ShowItemList(lists);

    OstrinState.selectedRow = 1;
    // The colour in which the game draws an identified item's name; the extender swaps it for
    // identifiedColor.
    SetTextColor(dc_, RGB(10, 40, 120));
    EXPECT_EQ(Draw(lists, 134, 143, "Long Sword"), 0) << "the extender draws the name itself";
    // The bar runs from x - 7 up to, but not including, x - 3, here 127 to 130. Pixel 129 is
    // inside it and 126 just outside.
    EXPECT_EQ(Pixel(129, 150), RGB(255, 0, 0)) << "the label bar";
    EXPECT_EQ(Pixel(126, 150), RGB(0, 0, 0));
    EXPECT_TRUE(AnyPixelIn(134, 143, 120, 16, RGB(0, 0, 191))) << "the name in the identified colour";
    EXPECT_EQ(GetTextColor(dc_), RGB(10, 40, 120)) << "the game's colour back for its next rows";
    ASSERT_EQ(g_records.size(), 1u);
    ItemInfoRecord record{};
    // Checked before the copy, which would otherwise read past a shorter record.
    ASSERT_EQ(g_records[0].size(), sizeof record);
    std::memcpy(&record, g_records[0].data(), sizeof record);
    EXPECT_EQ(std::wstring(record.name), L"Long Sword");
    EXPECT_EQ(record.chipId, 44);
    EXPECT_EQ(record.itemId, 555);
    EXPECT_EQ(record.flagBits, 9);
    EXPECT_EQ(record.enchant[0].id, 10023);
    EXPECT_EQ(record.enchant[0].value, 7);
    EXPECT_EQ(Draw(lists, 134, 143, "Long Sword"), 0);
    EXPECT_EQ(g_records.size(), 1u) << "the same item selected again sends nothing";

    EXPECT_EQ(Draw(lists, 134, 124, "Dagger"), 0) << "another row, not selected";
    EXPECT_EQ(Pixel(129, 131), RGB(0, 0, 0)) << "no rule for it";
    EXPECT_EQ(g_records.size(), 1u);
    EXPECT_EQ(Draw(lists, 135, 143, "Long Sword"), 1) << "not at the name x";
    // Rows lie at 124 + 19n, and 144 is none of them.
    EXPECT_EQ(Draw(lists, 134, 144, "Long Sword"), 1) << "between rows";

    // The pick-up list greys items that are not the player's.
    Item(3, 21) = 1;
    // Kind 11 is the pick-up list. Row 0 shows item 3, whose word 21 was just set to mark it as
    // not the player's.
    OstrinState.subKind = 11;
    SetTextColor(dc_, RGB(255, 255, 255));
    EXPECT_EQ(Draw(lists, 134, 124, "Apple"), 0);
    EXPECT_TRUE(AnyPixelIn(134, 124, 120, 16, RGB(127, 127, 127))) << "the name in grey";
    EXPECT_EQ(GetTextColor(dc_), RGB(255, 255, 255));
}

// On page 1 row r is list index 16 + r: both the row's own item (its grey) and the selected item
// sent to the item window come from there, never from row r of page 0.
TEST_F(ListExtenderTest, RowsOfTheSecondPageAreTheItemsSixteenOn)
{
    // Page 1, row 1 is index 16 + 1 = 17, beyond the four entries laid out. Growing the vector may
    // move it, so the array is pointed at it again below.
    invindex_.resize(20 * kInvIndexRecordWords, 0);
    invindex_[17 * 3] = 0; // page 1, row 1: item 0; page 0, row 1 is item 2
    TheGameArrays.invindex = GameArray{reinterpret_cast<const uint8_t*>(invindex_.data()),
                                       static_cast<uint32_t>(invindex_.size() * 4), kArrayFound};
    // The two ids tell which item was sent: 777 for page 1, 555 if row 1 of page 0 was taken by
    // mistake.
    Item(0, 3) = 777;
    Item(0, 21) = 1; // not the player's
    Item(2, 3) = 555;
    CListVadavuvu lists;
    lists.notOwnedColor = RGB(127, 127, 127);
    Settings.enItemInfo = Settings.enColorizeNotOwnedItem = 1;
    ShowItemList(lists, 11);
    OstrinState.page = 1;
    OstrinState.selectedRow = 1;
    SetTextColor(dc_, RGB(255, 255, 255));
    EXPECT_EQ(Draw(lists, 134, 143, "Apple"), 0);
    EXPECT_TRUE(AnyPixelIn(134, 143, 120, 16, RGB(127, 127, 127))) << "item 0 is not the player's";
    ASSERT_EQ(g_records.size(), 1u);
    ItemInfoRecord record{};
    std::memcpy(&record, g_records[0].data(), sizeof record);
    EXPECT_EQ(record.itemId, 777);

    // Page 0 again: row 1 is item 2, the player's.
    OstrinState.page = 0;
    // Grey pixels of the first drawing would otherwise still be there and fail the check that none
    // are.
    ClearRow(143);
    EXPECT_EQ(Draw(lists, 134, 143, "Apple"), 0);
    EXPECT_FALSE(AnyPixelIn(134, 143, 120, 16, RGB(127, 127, 127)));
    ASSERT_EQ(g_records.size(), 2u);
    std::memcpy(&record, g_records[1].data(), sizeof record);
    EXPECT_EQ(record.itemId, 555);
}

TEST_F(ListExtenderTest, QuickSearchWordMarksTheRowInTheMarkColour)
{
    CListVadavuvu lists;
    ShowItemList(lists);
    QuickSearchMarkColor = RGB(200, 100, 0);
    ShowWindow(search_, SW_SHOWNOACTIVATE);
    SetWindowTextW(search_, L"Sword");
    // The field belongs to this thread, so the watcher gets its word only while messages are
    // pumped. Drawing at once would still use the old value.
    ASSERT_TRUE(PumpUntil([] { return WatchedWordIs(L"Sword"); }));
    EXPECT_EQ(Draw(lists, 134, 124, "Long Sword"), 0);
    // The corner of the text cell, which shows the mark only when the background is filled.
    EXPECT_EQ(Pixel(134, 124), RGB(200, 100, 0)) << "drawn opaque in the mark colour";
    EXPECT_EQ(GetBkMode(dc_), TRANSPARENT) << "the mode is put back";
    EXPECT_EQ(TheQuickSearchMark.dc, nullptr) << "the mark is used up";
    EXPECT_EQ(Draw(lists, 134, 143, "Dagger"), 0);
    EXPECT_EQ(Pixel(134, 143), RGB(0, 0, 0));

    // An item detail row leaves the text to the game, with the mark for the dispatcher.
    OstrinState.family = 4;
    // Detail rows are 18 pixels apart, so this is row 2. The extender returns 1 and leaves the
    // mark set, where a list row uses it up itself.
    EXPECT_EQ(Draw(lists, 134, 124 + 36, "Sword of Dawn"), 1);
    EXPECT_EQ(TheQuickSearchMark.dc, dc_);
    EXPECT_EQ(TheQuickSearchMark.color, RGB(200, 100, 0));

    SetWindowTextW(search_, L"");
    ASSERT_TRUE(PumpUntil([] { return WatchedWordIs(L""); }));
    EXPECT_FALSE(MatchQuickSearch(dc_, "Long Sword", 10)) << "an empty word marks nothing";
    // The mark left by the detail row above is gone as well.
    EXPECT_EQ(TheQuickSearchMark.dc, nullptr);

    ShowWindow(search_, SW_HIDE);
    ASSERT_TRUE(PumpUntil([] { return !ListWatchLatest().fieldVisible; }));
    OstrinState.family = 3;
    ClearRow(124);
    SetWindowTextW(search_, L"Sword");
    EXPECT_EQ(Draw(lists, 134, 124, "Long Sword"), 0);
    EXPECT_EQ(Pixel(134, 124), RGB(0, 0, 0)) << "a hidden field marks nothing";
    // ResetState does not touch this colour, so the test puts it back itself.
    QuickSearchMarkColor = 0;
}

// The launcher's thread stops taking messages while rows are drawn: the rows are drawn all the
// same, with the word read last, and the new word shows once that thread takes messages again.
TEST_F(ListExtenderTest, ABlockedLauncherThreadHoldsNoRowAndItsNewWordShowsOnceItPumps)
{
    LauncherThread launcher(L"Sword");
    // The hub now names a field on another thread, so pumping here no longer answers the watcher.
    SetWindowLongW(hub_, HUB_QUICKSEARCH_EDIT, WindowToSlot(launcher.Edit()));
    CListVadavuvu lists;
    ShowItemList(lists);
    QuickSearchMarkColor = RGB(200, 100, 0);
    ASSERT_TRUE(PumpUntil([] { return WatchedWordIs(L"Sword"); }));

    launcher.Block(L"Dagger");
    ASSERT_TRUE(launcher.Blocked());
    // Rows until the watcher's read of the new word is waiting on the blocked thread.
    ASSERT_TRUE(PumpUntil([&] {
        Draw(lists, 134, 143, "Dagger");
        return launcher.Asked();
    }));
    for (int pass = 0; pass < 5; ++pass) {
        // Row 124 is cleared on each pass, so its mark comes from that pass. Row 143 is not
        // cleared, so a mark drawn there on any pass would still show in the check after the loop.
        ClearRow(124);
        EXPECT_EQ(Draw(lists, 134, 124, "Long Sword"), 0);
        EXPECT_EQ(Draw(lists, 134, 143, "Dagger"), 0);
        EXPECT_EQ(Pixel(134, 124), RGB(200, 100, 0)) << "the word read last still marks";
    }
    EXPECT_TRUE(launcher.Blocked()) << "the rows were drawn while the launcher's thread took no message";
    EXPECT_EQ(Pixel(134, 143), RGB(0, 0, 0)) << "the new word is not read yet";
    // The library's unload ends the watcher without the launcher's answer; the next row starts another.
    StopListWatch(false);
    // Stopping the watcher returned while its question was still unanswered.
    EXPECT_TRUE(launcher.Blocked());

    launcher.Release();
    EXPECT_TRUE(PumpUntil([&] {
        // Cleared on each try, so the mark colour can come only from the draw that follows.
        ClearRow(143);
        Draw(lists, 134, 143, "Dagger");
        return Pixel(134, 143) == RGB(200, 100, 0);
    })) << "the new word marks its row";
    // Points the hub back at the fixture's field before the launcher's own field is destroyed at
    // the end of the test.
    SetWindowLongW(hub_, HUB_QUICKSEARCH_EDIT, WindowToSlot(search_));
    QuickSearchMarkColor = 0;
}

TEST_F(ListExtenderTest, FinderStripBesideTheRowOnItsColours)
{
    CListVadavuvu lists;
    ShowItemList(lists);
    Settings.enEnchantFinder = 1;
    // The rules are set directly and not through a file and a reload bit.
    EnchantFinderRules = {ParseEnchantFinderRule(L"bit,3", RGB(0, 128, 0)), ParseEnchantFinderRule(L"bit,4", RGB(0, 0, 128))};
    EnchantMaps.flag[3] = L"Blessed";
    EnchantMaps.flag[4] = L"Eternal";
    // Built from the wide names, so it has to follow the two lines that fill them.
    BuildNarrowEnchantMaps(EnchantMaps, NarrowEnchantNames);
    // The value is 8, so bit 3 is set and bit 4 is not. Item 3 is list index 0, the row at y 124.
    Item(3, 35) = 1 << 3;

    EXPECT_EQ(Draw(lists, 134, 124, "Apple"), 0);
    // The strip starts 188 pixels right of the name, at x 322.
    EXPECT_EQ(Pixel(134 + 188, 130), RGB(0, 0, 0)) << "the display starts off";
    // Switches the strip on directly, as pressing Ctrl would in the game.
    ResetEnchantFinderDisplay(true);
    EXPECT_EQ(Draw(lists, 134, 124, "Apple"), 0);
    EXPECT_EQ(Pixel(134 + 188, 130), RGB(0, 128, 0)) << "the first find on its colour";
    // A second find would start 56 pixels after the first, at 378, and so cover this pixel.
    EXPECT_EQ(Pixel(400, 125), RGB(0, 0, 0)) << "bit 4 is not set: no second find";
    // These maps are global and ResetState leaves them alone, so they are emptied here.
    EnchantMaps.flag.clear();
    NarrowEnchantNames = NarrowEnchantMaps{};
}

TEST_F(ListExtenderTest, EquipmentRowsShowThePlayersItemsAndOtherListsAreLeftToTheGame)
{
    // List index 1 names character word 60 of the player, which holds item 2 (+1).
    std::vector<int32_t> cdata(kCdataRecordWords, 0);
    // A character word holds 10000 plus the item number plus one: 10003 is item 2.
    cdata[60] = 10003;
    TheGameArrays.save[kArrayCdata] = GameArray{reinterpret_cast<const uint8_t*>(cdata.data()),
                                                static_cast<uint32_t>(cdata.size() * 4), kArrayFound};
    invindex_[1 * 3] = 60;
    Item(2, 3) = 4321;
    CListVadavuvu lists;
    Settings.enItemInfo = 1;
    OstrinState.family = 2;
    OstrinState.subKind = 20;
    EXPECT_EQ(Draw(lists, 40, 80, "Category/Name"), 1);
    OstrinState.selectedRow = 1;
    // The equipment header at 80 puts row 0 at 104 and row 1 at 104 + 19 = 123.
    EXPECT_EQ(Draw(lists, 134, 123, "Iron Helm"), 1) << "without the finder the game draws the name";
    ASSERT_EQ(g_records.size(), 1u);
    ItemInfoRecord record{};
    std::memcpy(&record, g_records[0].data(), sizeof record);
    EXPECT_EQ(std::wstring(record.name), L"Iron Helm");
    EXPECT_EQ(record.itemId, 4321);
    // Row 0 names character word 3, which is zero.
    EXPECT_EQ(Draw(lists, 134, 104, "Cloak"), 1) << "row 0: the character word it names holds nothing";

    Settings.enEnchantFinder = 1;
    ResetEnchantFinderDisplay(true);
    ClearRow(123);
    EXPECT_EQ(Draw(lists, 134, 123, "Iron Helm of the Northern Watch"), 0) << "with the finder shown the name is cut";
    // The same item is still selected, so no second record goes out.
    EXPECT_EQ(g_records.size(), 1u);
    const std::vector<COLORREF> drawn = Row(123);
    // 24 bytes of it, drawn where the game would have drawn the name.
    ClearRow(123);
    // Drawn with the same DC, font and colour, so equal text gives equal pixels. No finder rules
    // are loaded, so the strip adds nothing to the compared area.
    TextOutA(dc_, 134, 123, "Iron Helm of the Norther", 24);
    EXPECT_TRUE(drawn == Row(123)) << "the name cut at 24 bytes";
    ClearRow(123);
    TextOutA(dc_, 134, 123, "Iron Helm of the Northern Watch", 31);
    // Shows that the comparison can tell the cut name from the whole one of 31 bytes.
    EXPECT_FALSE(drawn == Row(123)) << "the whole name looks otherwise";

    Settings.enItemInfo = 0;
    EXPECT_EQ(Draw(lists, 134, 123, "Iron Helm"), 1) << "the equipment list only while enItemInfo is on";
    OstrinState.family = 5;
    // The position is that of an equipment row, yet in these families the text is left to the
    // game.
    EXPECT_EQ(Draw(lists, 134, 123, "Fire Bolt"), 1);
    OstrinState.family = 0;
    EXPECT_EQ(Draw(lists, 134, 123, "Fire Bolt"), 1);
}
