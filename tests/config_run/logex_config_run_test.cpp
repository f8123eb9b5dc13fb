// A new user's first log-extractor rule, end to end: the launcher, the library and the test game
// run and fill the log; the user opens the log extractor's rule list from page 1 of the real
// QvtConfig.exe, adds a keyword, picks red from the colour menu by keyboard and presses OK twice;
// the launcher's log window then reloads its rules and shows the game's next sentence with the
// keyword in red.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/text_convert.h"
#include "common/texts.h"
#include "config/main_dlg.h"
#include "tests/config_run/config_run_fixture.h"
#include "tests/launcher/launcher_fixture.h"
#include "tests/logex/remote_log_view.h"
#include "tests/support/test_support.h"

using namespace config_run_test;
using launcher_test::LauncherGame;
using launcher_test::WaitFor;
using logex_test::Lines;

namespace {

// Ids of the rule list and of the rule dialog.
constexpr int kAddItemId = 1000;
constexpr int kRuleListId = 1005;
constexpr int kKeywordEditId = 1000;
constexpr int kRegexCheckId = 1001;
constexpr int kColorEditId = 1009;
constexpr int kColorMenuButtonId = 1011;
// The log extractor is the first row of page 1; its Config button comes right after its check box.
constexpr int kLogExConfigButtonId = CMainDlg::kFirstRowId + 1;
// In the colour menu: "Current setting" first (Home), then Black, White, Blue, Red.
constexpr int kDownPressesToRed = 4;

HWND WaitDialog(const std::wstring& caption, DWORD timeoutMs = 20000)
{
    HWND window = nullptr;
    WaitFor(timeoutMs, [&] {
        window = FindWindowW(L"#32770", caption.c_str());
        return window != nullptr && IsWindowVisible(window);
    });
    return window;
}

// The visible popup menu of a process, waiting up to timeoutMs.
HWND WaitPopupMenu(DWORD processId, DWORD timeoutMs = 20000)
{
    HWND menu = nullptr;
    WaitFor(timeoutMs, [&] {
        for (HWND window = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); window;
             window = FindWindowExW(nullptr, window, L"#32768", nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == processId && IsWindowVisible(window)) {
                menu = window;
                return true;
            }
        }
        return false;
    });
    return menu;
}

void Type(HWND edit, const std::wstring& text)
{
    for (wchar_t ch : text)
        PostMessageW(edit, WM_CHAR, ch, 1);
}

bool Contains(const std::wstring& line, const std::wstring& part) { return line.find(part) != std::wstring::npos; }

class LogExConfigRun : public testing::Test {
protected:
    const int language = TestLanguageIndex();
    const bool japanese = language != 0;
    // What the user types; the scenario's sentences hold it in the game's code page.
    const std::wstring keyword = japanese ? L"ゴブリン" : L"goblin";
    launcher_test::FakeTray tray;
    LauncherGame game{L"logex-config-run"};

    void SetUp() override
    {
        LanguageIndex = language; // the captions looked for
        ASSERT_TRUE(PadFile(game.GameExe(), 3200000));
        game.WriteIni({language ? L"iLanguage=1" : L"iLanguage=0", L"enLogVadavuvu=1", L"enLogVadavuvu_FullLog=1"},
                      L"Ostrin.exe");
        game.WriteScenario(Scenario());
    }

    // A map is loaded, the message row is set by the welcome line, and then a sentence with the
    // keyword and one without it come every quarter of a second until the game is closed.
    std::string Scenario() const
    {
        std::string scenario = "window Ostrin ver 1.22\nplugins\npattern 6024 6024 4000\nnames Aldreth\n"
                               "savefiles save\\sav_A 7\nloadsave save\\sav_A\ntext 10 560 Welcome to Fake Town. \n";
        for (int i = 1; i <= 1200; ++i) {
            // Numbered, so that each sentence can be told from the others.
            const std::string text = std::string("text 10 560 [") + std::to_string(i) + "] ";
            if (japanese) {
                // ゴブリンが現れた。 and 風が吹いた。 in Shift-JIS
                scenario += text + "\\x83\\x53\\x83\\x75\\x83\\x8a\\x83\\x93" // ゴブリン
                            "\\x82\\xaa\\x8c\\xbb\\x82\\xea\\x82\\xbd\\x81\\x42\n";
                scenario += text + "\\x95\\x97\\x82\\xaa\\x90\\x81\\x82\\xa2\\x82\\xbd\\x81\\x42\n";
            } else {
                scenario += text + "A goblin attacks. \n";
                scenario += text + "The wind blows. \n";
            }
            scenario += "frame\npump 250\n";
        }
        return scenario;
    }
};

TEST_F(LogExConfigRun, ANewRuleAddedInTheConfigProgramColoursTheNextGameSentence)
{
    ASSERT_TRUE(game.Start());
    HWND hub = launcher_test::WaitHubWindow();
    ASSERT_NE(hub, nullptr);
    HWND gameWindow = game.WaitGameWindow();
    ASSERT_NE(gameWindow, nullptr);
    HWND fullView = logex_test::LogView(hub, 0);
    HWND extractedView = logex_test::LogView(hub, 1);
    ASSERT_NE(fullView, nullptr);
    ASSERT_NE(extractedView, nullptr);
    // Without a rule table the sentences reach the full log only.
    ASSERT_TRUE(WaitFor(60000, [&] {
        Lines lines = logex_test::ViewLines(fullView);
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::wstring& line) { return Contains(line, keyword); });
    })) << testing::PrintToString(logex_test::ViewLines(fullView));
    EXPECT_TRUE(logex_test::ViewLines(extractedView).empty());

    // Page 1 of the configuration program, the log extractor's Config button.
    ConfigRun config;
    ASSERT_TRUE(config.Start(game.ToolFolder() + L"\\QvtConfig.exe"));
    HWND mainWindow = WaitConfigWindow(language, 30000);
    ASSERT_NE(mainWindow, nullptr);
    // The page's rows are made once the page list has selected page 1 (a button is found while
    // it is still being made, before its caption is set).
    HWND configButton = nullptr;
    ASSERT_TRUE(WaitFor(15000, [&] {
        configButton = GetDlgItem(mainWindow, kLogExConfigButtonId);
        return configButton != nullptr && IsWindowEnabled(configButton) &&
               ControlText(configButton) == texts::Config.Current();
    }));
    PostMessageW(configButton, BM_CLICK, 0, 0);
    HWND listDialog = WaitDialog(texts::ConfLogExDlg.Current());
    ASSERT_NE(listDialog, nullptr);
    HWND ruleList = GetDlgItem(listDialog, kRuleListId);
    EXPECT_EQ(SendMessageW(ruleList, LVM_GETITEMCOUNT, 0, 0), 0);

    // Add Item: the keyword typed, red picked from the colour menu with the arrow keys and Enter.
    PostMessageW(GetDlgItem(listDialog, kAddItemId), BM_CLICK, 0, 0);
    HWND ruleDialog = WaitDialog(texts::ConfLogExItemDlg.Current());
    ASSERT_NE(ruleDialog, nullptr);
    HWND keywordEdit = GetDlgItem(ruleDialog, kKeywordEditId);
    Type(keywordEdit, keyword);
    ASSERT_TRUE(WaitFor(15000, [&] { return ControlText(keywordEdit) == keyword; }))
        << WideToUtf8(ControlText(keywordEdit));
    HWND colorEdit = GetDlgItem(ruleDialog, kColorEditId);
    EXPECT_EQ(ControlText(colorEdit), L"#ffffff") << "a new rule contrasts with the default background";
    PostMessageW(GetDlgItem(ruleDialog, kColorMenuButtonId), BM_CLICK, 0, 0);
    HWND menu = WaitPopupMenu(config.ProcessId());
    ASSERT_NE(menu, nullptr) << "the colour menu did not open";
    PostMessageW(menu, WM_KEYDOWN, VK_HOME, 1);
    for (int i = 0; i < kDownPressesToRed; ++i)
        PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 1);
    PostMessageW(menu, WM_CHAR, L'\r', 1);
    ASSERT_TRUE(WaitFor(15000, [&] { return ControlText(colorEdit) == L"#ff0000"; }))
        << WideToUtf8(ControlText(colorEdit));

    // OK in the rule dialog, then in the rule list.
    PostMessageW(GetDlgItem(ruleDialog, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(launcher_test::WaitWindowGone(ruleDialog));
    ASSERT_TRUE(WaitFor(15000, [&] { return SendMessageW(ruleList, LVM_GETITEMCOUNT, 0, 0) == 1; }));
    PostMessageW(GetDlgItem(listDialog, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(launcher_test::WaitWindowGone(listDialog));
    std::vector<std::string> table = qvt_test::ReadLines(game.ToolFolder() + L"\\LogEx.zcsv");
    const std::string savedRow = WideToUtf8(keyword) + ",,,,,100,#ff0000";
    EXPECT_NE(std::find(table.begin(), table.end(), savedRow), table.end())
        << testing::PrintToString(table);

    // The next line the launcher files brings the reload; the next sentence with the keyword is red.
    const std::wstring reloaded = japanese ? L"設定を再読み込みしました。" : L"Config file has been reloaded.";
    Lines extracted = logex_test::WaitViewLines(extractedView, 2, 60000);
    ASSERT_GE(extracted.size(), 2u) << testing::PrintToString(extracted);
    EXPECT_EQ(extracted[0], reloaded);
    EXPECT_TRUE(Contains(extracted[1], keyword)) << WideToUtf8(extracted[1]);
    COLORREF color = 0;
    ASSERT_TRUE(logex_test::LineColor(extractedView, 1, &color));
    EXPECT_EQ(color, RGB(255, 0, 0));
    // In the full log it is the first sentence with the keyword after the notice.
    Lines full = logex_test::ViewLines(fullView);
    auto notice = std::find(full.begin(), full.end(), reloaded);
    ASSERT_NE(notice, full.end()) << testing::PrintToString(full);
    auto next = std::find_if(notice, full.end(), [&](const std::wstring& line) { return Contains(line, keyword); });
    ASSERT_NE(next, full.end());
    EXPECT_EQ(*next, extracted[1]);

    // The user closes the configuration program with OK, then the game.
    PostMessageW(GetDlgItem(mainWindow, IDOK), BM_CLICK, 0, 0);
    EXPECT_EQ(config.WaitExit(30000), 1);
    EXPECT_TRUE(launcher_test::LetTheLauncherSeeTheGame(hub));
    PostMessageW(gameWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.WaitExit(), 1);
    EXPECT_TRUE(game.Boxes().empty()) << testing::PrintToString(game.Boxes());
}

// The rows of the list's client area that hold a pixel of the given colour, as bands of touching
// rows: the screen under the list, read as the user sees it.
int ColorBands(HWND list, COLORREF color)
{
    RECT rect{};
    GetClientRect(list, &rect);
    POINT origin{0, 0};
    ClientToScreen(list, &origin);
    HDC screen = GetDC(nullptr);
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < rect.bottom; ++y) {
        bool found = false;
        for (int x = 0; x < rect.right && !found; ++x)
            found = GetPixel(screen, origin.x + x, origin.y + y) == color;
        if (found && !inBand)
            ++bands;
        inBand = found;
    }
    ReleaseDC(nullptr, screen);
    return bands;
}

TEST_F(LogExConfigRun, LongAndDeeplyNestedPatternsAreShownAsBadAndTheProgramStays)
{
    // Compiling either keyword used to overflow the program's stack at the list's first paint.
    const std::string longKeyword(99990, 'a');
    const std::string nestedKeyword = std::string(40000, '(') + "a" + std::string(40000, ')');
    ASSERT_TRUE(qvt_test::WriteFileBytes(game.ToolFolder() + L"\\LogEx.zcsv",
                                         "#format,zcsv\r\n#column,keyword,regex,exact,talk,sound,volume,color\r\n" +
                                             longKeyword + ",ON,,,,100,\r\n" + nestedKeyword + ",ON,,,,100,\r\n"
                                             "door,ON,,,,100,\r\n"));
    ConfigRun config;
    ASSERT_TRUE(config.Start(game.ToolFolder() + L"\\QvtConfig.exe"));
    HWND mainWindow = WaitConfigWindow(language, 30000);
    ASSERT_NE(mainWindow, nullptr);
    HWND configButton = nullptr;
    ASSERT_TRUE(WaitFor(15000, [&] {
        configButton = GetDlgItem(mainWindow, kLogExConfigButtonId);
        return configButton != nullptr && IsWindowEnabled(configButton) &&
               ControlText(configButton) == texts::Config.Current();
    }));
    PostMessageW(configButton, BM_CLICK, 0, 0);
    HWND listDialog = WaitDialog(texts::ConfLogExDlg.Current());
    ASSERT_NE(listDialog, nullptr);
    HWND ruleList = GetDlgItem(listDialog, kRuleListId);
    EXPECT_EQ(SendMessageW(ruleList, LVM_GETITEMCOUNT, 0, 0), 3);
    // Both bad keywords are drawn red; "door" is not.
    EXPECT_TRUE(WaitFor(15000, [&] {
        RedrawWindow(ruleList, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        return ColorBands(ruleList, RGB(255, 0, 0)) == 2;
    })) << ColorBands(ruleList, RGB(255, 0, 0));

    // A keyword of 30,000 characters pasted into a new rule with RegEx checked: a third red row.
    PostMessageW(GetDlgItem(listDialog, kAddItemId), BM_CLICK, 0, 0);
    HWND ruleDialog = WaitDialog(texts::ConfLogExItemDlg.Current());
    ASSERT_NE(ruleDialog, nullptr);
    HWND keywordEdit = GetDlgItem(ruleDialog, kKeywordEditId);
    const std::wstring pasted(30000, L'b');
    DWORD_PTR done = 0;
    SendMessageTimeoutW(keywordEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(pasted.c_str()), SMTO_ABORTIFHUNG, 5000,
                        &done);
    PostMessageW(GetDlgItem(ruleDialog, kRegexCheckId), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor(15000, [&] {
        return SendMessageW(GetDlgItem(ruleDialog, kRegexCheckId), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }));
    PostMessageW(GetDlgItem(ruleDialog, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(launcher_test::WaitWindowGone(ruleDialog));
    ASSERT_TRUE(WaitFor(15000, [&] { return SendMessageW(ruleList, LVM_GETITEMCOUNT, 0, 0) == 4; }));
    EXPECT_TRUE(WaitFor(15000, [&] {
        RedrawWindow(ruleList, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        return ColorBands(ruleList, RGB(255, 0, 0)) == 3;
    })) << ColorBands(ruleList, RGB(255, 0, 0));

    // Still there: Cancel closes the list, Cancel ends the program as usual.
    PostMessageW(GetDlgItem(listDialog, IDCANCEL), BM_CLICK, 0, 0);
    ASSERT_TRUE(launcher_test::WaitWindowGone(listDialog));
    PostMessageW(GetDlgItem(mainWindow, IDCANCEL), BM_CLICK, 0, 0);
    EXPECT_EQ(config.WaitExit(30000), 2);
}

} // namespace
