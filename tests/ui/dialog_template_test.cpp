/*
 * Checks dialog templates at two levels: the bytes that CDialogTemplate builds, and the live
 * window made from them. Both use the table kSampleItems, so an item added there changes both
 * tests. The byte test steps through the buffer with ReadWord, ReadDword and ReadString, moving
 * one offset along by hand; the live test gives the table to ExpectControlsMatch. Both run once
 * per language under LanguageScope. The last test covers a dialog that cannot be created.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "common/texts.h"
#include "common/ui/dialog.h"
#include "common/ui/dialog_template.h"
#include "tests/ui/dialog_check.h"

namespace {

// The member initialiser runs before the constructor's body, so `saved` holds the old index by the
// time the new one is set. The destructor puts it back even when an ASSERT leaves the test early.
struct LanguageScope {
    int saved = LanguageIndex;
    explicit LanguageScope(int index) { LanguageIndex = index; }
    ~LanguageScope() { LanguageIndex = saved; }
};

// Low byte first: the bytes C8 00 read as 200. `at()` throws past the end, so a template that is
// too short fails the test instead of being read out of bounds.
WORD ReadWord(const std::vector<BYTE>& b, size_t at)
{
    return static_cast<WORD>(b.at(at) | (b.at(at + 1) << 8));
}
DWORD ReadDword(const std::vector<BYTE>& b, size_t at)
{
    return ReadWord(b, at) | (static_cast<DWORD>(ReadWord(b, at + 2)) << 16);
}
// Leaves `at` just past the terminating zero, on the next field: reading L"OK" moves it 2 × 2 + 2
// = 6 bytes.
std::wstring ReadString(const std::vector<BYTE>& b, size_t& at)
{
    std::wstring text;
    for (WORD c; (c = ReadWord(b, at)) != 0; at += 2)
        text.push_back(static_cast<wchar_t>(c));
    at += 2;
    return text;
}

const TextPair kSampleText{L"Sample", L"見本"};

// Order matters: the byte test reads the first two items by position, and ExpectControlsMatch
// walks the children in table order.
const DialogItem kSampleItems[] = {
    {kButtonClass, IDOK, 4, 5, 40, 14, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, L"OK"},
    {kStaticClass, -1, 50, 5, 60, 8, SS_LEFT, 0, kSampleText},
    {kStaticClass, 128, 4, 24, 18, 18, SS_ICON, 0, DialogText::Ordinal(128)},
    {L"SysListView32", 1004, 4, 44, 150, 60, LVS_REPORT | WS_BORDER, WS_EX_CLIENTEDGE, {}},
    {kEditClass, 1000, 50, 24, 100, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, L"x"},
    {kComboBoxClass, 1001, 4, 110, 100, 80, CBS_DROPDOWNLIST, 0, {}},
    {kListBoxClass, 1002, 110, 110, 50, 40, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_BORDER, 0, {}},
    {kScrollBarClass, 1003, 166, 110, 10, 40, SBS_VERT, 0, {}},
};

class CSampleDlg : public CDialogBase {
protected:
    void BuildTemplate(CDialogTemplate& tmpl) override
    {
        tmpl.Build({L"Sample dialog", 200, 160, kFixedDialogStyle}, kSampleItems);
    }
};

} // namespace

TEST(DialogTemplate, HeaderAndItemsHaveTheExtendedLayout)
{
    for (int language : {0, 1}) {
        LanguageScope scope(language);
        CDialogTemplate tmpl;
        tmpl.Build({kSampleText, 200, 160, kSizingDialogStyle, WS_EX_CONTEXTHELP}, kSampleItems);
        const std::vector<BYTE>& b = tmpl.Bytes();
        EXPECT_EQ(ReadWord(b, 0), 1);
        EXPECT_EQ(ReadWord(b, 2), 0xFFFF);
        EXPECT_EQ(ReadDword(b, 8), static_cast<DWORD>(WS_EX_CONTEXTHELP));
        EXPECT_EQ(ReadDword(b, 12), 0x00CD00C8u);
        EXPECT_EQ(ReadWord(b, 16), std::size(kSampleItems));
        EXPECT_EQ(ReadWord(b, 18), 0); // x
        EXPECT_EQ(ReadWord(b, 20), 0); // y
        EXPECT_EQ(ReadWord(b, 22), 200);
        EXPECT_EQ(ReadWord(b, 24), 160);
        // The fixed header takes 26 bytes; an absent menu and the default class are one zero WORD
        // each, which gives 30.
        size_t at = 30; // after menu and class
        EXPECT_EQ(ReadString(b, at), kSampleText[language]);
        // Font block: point size, weight, an italic byte and a character set byte, then the face
        // name. Character set and face change with the language.
        EXPECT_EQ(ReadWord(b, at), 9);
        EXPECT_EQ(ReadWord(b, at + 2), 400);
        EXPECT_EQ(b[at + 4], 0);
        EXPECT_EQ(b[at + 5], language ? 128 : 0);
        at += 6;
        EXPECT_EQ(ReadString(b, at), language ? L"Meiryo UI" : L"Arial");

        // The first item starts on a DWORD boundary; its id is a DWORD and the class an atom.
        at = (at + 3) & ~size_t(3);
        // The table does not give WS_CHILD and WS_VISIBLE; the builder adds them.
        EXPECT_EQ(ReadDword(b, at + 8), static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON));
        EXPECT_EQ(ReadWord(b, at + 12), 4);
        EXPECT_EQ(ReadWord(b, at + 18), 14);
        EXPECT_EQ(ReadDword(b, at + 20), static_cast<DWORD>(IDOK));
        // 0xFFFF announces a class atom in the next WORD, where a class given by name would have
        // its string.
        EXPECT_EQ(ReadWord(b, at + 24), 0xFFFF);
        EXPECT_EQ(ReadWord(b, at + 26), 0x0080);
        at += 28;
        EXPECT_EQ(ReadString(b, at), L"OK");
        EXPECT_EQ(ReadWord(b, at), 0); // no creation data
        // The item ends here after 28 + 6 + 2 = 36 bytes, a multiple of four, so the rounding
        // below adds nothing.
        at += 2;
        // The second item: id -1 is written as 0xFFFFFFFF.
        at = (at + 3) & ~size_t(3);
        EXPECT_EQ(ReadDword(b, at + 20), 0xFFFFFFFFu);
    }
}

TEST(DialogTemplate, LiveDialogHasTheTableControlsInBothLanguages)
{
    for (int language : {0, 1}) {
        LanguageScope scope(language);
        CSampleDlg dlg;
        HWND window = dlg.Create(nullptr);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(WindowText(window), L"Sample dialog");
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & (WS_POPUP | WS_CAPTION | WS_SYSMENU),
                  static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU));
        // An ASSERT inside the helper leaves only the helper, so the lines below still run and
        // destroy the window.
        ExpectControlsMatch(window, kSampleItems);
        // The icon control took icon 128 of the program by its ordinal.
        EXPECT_NE(SendMessageW(GetDlgItem(window, 128), STM_GETICON, 0, 0), 0);
        DestroyWindow(window);
        EXPECT_EQ(dlg.Hwnd(), nullptr);
    }
}

TEST(DialogTemplate, UnknownControlClassMakesModalRunCountAsCancel)
{
    // Static because a member function of a local class cannot use the enclosing function's
    // automatic variables.
    static const DialogItem kBadItems[] = {
        {L"NoSuchControlClass", 1000, 4, 4, 40, 14, 0, 0, {}},
    };
    class CBadDlg : public CDialogBase {
    protected:
        void BuildTemplate(CDialogTemplate& tmpl) override { tmpl.Build({L"Bad", 100, 40}, kBadItems); }
    } dlg;
    EXPECT_EQ(dlg.DoModal(nullptr), IDCANCEL);
}
