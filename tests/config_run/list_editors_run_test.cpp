// The list editors of the shipped QvtConfig.exe end to end: the launcher, the library and the test
// game run and the game shows a list again and again; the user opens the label, enchant-finder or
// list-format rules from their page row, adds a rule in its dialog and presses OK twice; the
// library's next drawing of the list (traced by the game) shows the rule's colour.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "common/texts.h"
#include "tests/config_run/config_run_fixture.h"
#include "tests/hostgame/scenario.h"
#include "tests/launcher/launcher_fixture.h"
#include "tests/support/test_support.h"

using namespace config_run_test;
using launcher_test::LauncherGame;
using launcher_test::WaitFor;

namespace {

// A dialog edit and the text the user types into it.
struct Typed {
    int editId;
    std::wstring text;
};

// One list editor: where its row is, its dialogs and what the user enters in a new rule.
struct Editor {
    int pageDowns; // arrow keys from the page shown before
    std::wstring rowText;
    std::wstring listCaption;
    std::wstring ruleCaption;
    int addId;
    int listId;
    std::vector<Typed> rule;
};

// A game text as a scenario argument: bytes outside printable ASCII as \xNN.
std::string Sc(const std::string& bytes) { return EscapeBytes(bytes); }

bool Contains(const std::vector<std::string>& lines, const std::string& prefix)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}

class ListEditorsRun : public testing::Test {
protected:
    const int language = TestLanguageIndex();
    const bool japanese = language != 0;
    launcher_test::FakeTray tray;
    LauncherGame game{L"list-editors-run"};

    const char* Pick(const char* english, const char* japaneseText) const { return japanese ? japaneseText : english; }

    // A loaded game in the test's language with its list index (p -> item 10 + p), the message
    // row set and the library's drawing traced.
    std::string GameStart() const
    {
        // config.txt: language "0" is Japanese, "1" English.
        std::string s = "window Ostrin ver 1.22\nplugins\nwritefile config.txt language.\\x09\"";
        s += japanese ? "0" : "1";
        s += "\"\\x0d\\x0a\n";
        s += "readfile config.txt\npattern 6024 6024 4000\nnames Aldreth\nsavefiles save\\sav_A 7\n"
             "loadsave save\\sav_A\ntext 10 560 Welcome to Fake Town. \n";
        for (int p = 0; p < 16; ++p) {
            s += "listindex ";
            s += std::to_string(p) + " " + std::to_string(10 + p) + "\n";
        }
        return s + "drawtrace\n";
    }

    void StartGame(const std::string& scenario, const std::vector<std::wstring>& ini)
    {
        LanguageIndex = language; // the captions looked for
        ASSERT_TRUE(PadFile(game.GameExe(), 3200000));
        std::vector<std::wstring> lines{japanese ? L"iLanguage=1" : L"iLanguage=0"};
        lines.insert(lines.end(), ini.begin(), ini.end());
        game.WriteIni(lines, L"Ostrin.exe");
        game.WriteScenario(scenario);
        ASSERT_TRUE(game.Start());
        hub = launcher_test::WaitHubWindow();
        ASSERT_NE(hub, nullptr);
        gameWindow = game.WaitGameWindow(30000);
        ASSERT_NE(gameWindow, nullptr);
    }

    // Waits until the game's trace holds a line starting with `prefix`.
    bool WaitDrawn(const std::string& prefix) const
    {
        return WaitFor(60000, [&] { return Contains(game.GameResult(), prefix); });
    }

    // Opens each editor from its row in a new run of the configuration program, adds its rule and
    // confirms both dialogs; then leaves the program with Cancel.
    void AddRules(const std::vector<Editor>& editors)
    {
        ConfigRun config;
        ASSERT_TRUE(config.Start(game.ToolFolder() + L"\\QvtConfig.exe"));
        HWND main = WaitConfigWindow(language, 30000);
        ASSERT_NE(main, nullptr);
        SetWindowPos(main, nullptr, 820, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        for (const Editor& editor : editors) {
            SCOPED_TRACE(testing::PrintToString(editor.listCaption));
            HWND button = ShowRowButton(main, editor.rowText, editor.pageDowns);
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(WaitFor(15000, [&] { return IsWindowEnabled(button) != FALSE; }));
            PostMessageW(button, BM_CLICK, 0, 0);
            HWND listDialog = nullptr;
            ASSERT_TRUE(WaitFor(30000, [&] {
                return (listDialog = FindDialogOf(config.ProcessId(), editor.listCaption, main)) != nullptr;
            }));
            HWND list = GetDlgItem(listDialog, editor.listId);
            ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0);

            PostMessageW(GetDlgItem(listDialog, editor.addId), BM_CLICK, 0, 0);
            HWND ruleDialog = nullptr;
            ASSERT_TRUE(WaitFor(30000, [&] {
                return (ruleDialog = FindDialogOf(config.ProcessId(), editor.ruleCaption, listDialog)) != nullptr;
            }));
            for (const Typed& typed : editor.rule) {
                // What the edit held is selected and typed over.
                HWND edit = GetDlgItem(ruleDialog, typed.editId);
                PostMessageW(edit, EM_SETSEL, 0, -1);
                for (wchar_t ch : typed.text)
                    PostMessageW(edit, WM_CHAR, ch, 1);
                ASSERT_TRUE(WaitFor(15000, [&] { return ControlText(edit) == typed.text; }))
                    << testing::PrintToString(ControlText(edit));
            }
            PostMessageW(GetDlgItem(ruleDialog, IDOK), BM_CLICK, 0, 0);
            ASSERT_TRUE(launcher_test::WaitWindowGone(ruleDialog));
            ASSERT_TRUE(WaitFor(15000, [&] { return SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == 1; }));
            PostMessageW(GetDlgItem(listDialog, IDOK), BM_CLICK, 0, 0);
            ASSERT_TRUE(launcher_test::WaitWindowGone(listDialog));
        }
        PostMessageW(GetDlgItem(main, IDCANCEL), BM_CLICK, 0, 0);
        EXPECT_EQ(config.WaitExit(30000), 2);
    }

    void CloseGame()
    {
        EXPECT_TRUE(launcher_test::LetTheLauncherSeeTheGame(hub));
        PostMessageW(gameWindow, WM_CLOSE, 0, 0);
        EXPECT_EQ(game.WaitExit(), 1);
        EXPECT_TRUE(game.Boxes().empty()) << testing::PrintToString(game.Boxes());
    }

    HWND hub = nullptr;
    HWND gameWindow = nullptr;
};

TEST_F(ListEditorsRun, LabelAndFinderRulesMadeInTheirDialogsMarkTheGamesItemList)
{
    // Item 10 (row 0, "Long Sword") is blessed (flag bit 3), which the enchantment table names.
    ASSERT_TRUE(qvt_test::WriteFileBytes(game.ToolFolder() + L"\\EnchantTable.zcsv",
                                         "#format,zcsv\r\n#column,type,id,text_en,text_jp\r\nflag,3,Blessed,Blessed\r\n"));
    const std::string title = "color FFFFFF\ntext 300 41 " + Sc(Pick("Examine", "\x92\xb2\x82\xd7\x82\xe9")) +
                              "\ntext 100 100 " +
                              Sc(Pick("Name", "\x83\x41\x83\x43\x83\x65\x83\x80\x82\xcc\x96\xbc\x8f\xcc")) +
                              "\ntext 100 480 Page.1\n";
    const std::string row = "text 134 124 Long Sword\n";
    std::string s = GameStart() + "setword inv " + std::to_string(10 * 70 + 35) + " 8\n";
    // Ctrl pressed once over the list turns the finder's strip on; the rows at row 15 last until the
    // library has seen the key up, then down.
    const std::string listWait = "listwait 134 409 Probe\n";
    s += title + row + listWait + "key 17 down\n" + listWait + title + row + "key 17 up\n";
    for (int i = 0; i < 3000; ++i)
        s += title + row + "frame\npump 100\n";
    ASSERT_NO_FATAL_FAILURE(StartGame(s, {L"enLabel=1", L"enEnchantFinder=1"}));

    // The library draws the list's names; without rule files no bar and no strip.
    ASSERT_TRUE(WaitDrawn("draw text 134 124 ")) << testing::PrintToString(game.GameResult());
    std::vector<std::string> before = game.GameResult();
    EXPECT_FALSE(Contains(before, "draw fill 127 122 "));
    EXPECT_FALSE(Contains(before, "draw fill 322 124 "));

    const Editor label{1,
                       japanese ? L"ラベル機能を有効にする" : L"Enable 'Label'",
                       texts::ConfLabelDlg.Current(),
                       texts::ConfLabelDlg.Current(),
                       1000,
                       1003,
                       {{1000, L"Sword"}, {1003, L"#00ff00"}}};
    const Editor finder{0,
                        japanese ? L"エンチャントファインダーを有効にする" : L"Enable 'Enchant Finder'",
                        texts::ConfEnchantFinderDlg.Current(),
                        texts::ConfEnchantFinderItemDlg.Current(),
                        1000,
                        1004,
                        {{1000, L"bit,3"}, {1003, L"#008000"}}};
    ASSERT_NO_FATAL_FAILURE(AddRules({label, finder}));
    EXPECT_EQ(qvt_test::ReadLines(game.ToolFolder() + L"\\Label.zcsv").back(), "Sword,,,#00ff00");
    EXPECT_EQ(qvt_test::ReadLines(game.ToolFolder() + L"\\EnchantFinder.zcsv").back(), "\"bit,3\",#008000");

    // The label's bar before the name, in the rule's colour; the finder's text on its colour.
    EXPECT_TRUE(WaitDrawn("draw fill 127 122 131 138 00FF00")) << testing::PrintToString(game.GameResult());
    EXPECT_TRUE(WaitDrawn("draw fill 322 124 373 138 008000")) << testing::PrintToString(game.GameResult());
    EXPECT_TRUE(WaitDrawn("draw text 323 124 FFFFFF 1 FFFFFF Blessed "));
    CloseGame();
}

TEST_F(ListEditorsRun, AThresholdMadeInTheListFormatDialogColoursTheGamesSkillList)
{
    std::string s = GameStart();
    const std::string screen = "color FFFFFF\ntext 300 41 " + Sc(Pick("Chara", "\x8F\xEE\x95\xF1")) + "\ntext 100 100 " +
                               Sc(Pick("Name", "\x94\\\x97\xcd\x82\xcc\x96\xbc\x8f\xcc")) + "\ntext 300 100 " +
                               Sc(Pick("Lv(Potential)", "Lv(\x90\xf6\x8d\xdd)")) +
                               "\ntext 134 124 Mining\ntext 250 124 12.345(80%)\n";
    for (int i = 0; i < 3000; ++i)
        s += screen + "frame\npump 100\n";
    ASSERT_NO_FATAL_FAILURE(StartGame(s, {L"enListVadavuvu=1"}));

    // The library redraws the potential in the game's colour while there is no threshold.
    ASSERT_TRUE(WaitDrawn("draw text 292 124 ")) << testing::PrintToString(game.GameResult());
    EXPECT_TRUE(Contains(game.GameResult(), "draw text 292 124 FFFFFF "))
        << testing::PrintToString(game.GameResult());

    // "80% or less" in red, on the skill-potential tab the dialog opens with.
    const Editor format{2,
                        japanese ? L"技能/魔法リストを整形する" : L"Format item/skill/magic list",
                        texts::ConfFormatDlg.Current(),
                        texts::ConfFormatItemDlg.Current(),
                        1001,
                        1006,
                        {{1000, L"100"}, {1001, L"#ff0000"}}};
    ASSERT_NO_FATAL_FAILURE(AddRules({format}));
    EXPECT_TRUE(WaitDrawn("draw text 292 124 FF0000 ")) << testing::PrintToString(game.GameResult());
    CloseGame();
}

} // namespace
