/*
 * Runs the shared dialogs modally and operates them from inside. DoModal blocks, so each test
 * first hands its steps to a DriveScope, whose init hook runs them once the dialog is up. The
 * steps check the controls, copy what is needed into locals and post a click that ends the dialog;
 * the test then checks the result and the locals. The expected item tables are written out here,
 * apart from the dialogs' own.
 */
#include <gtest/gtest.h>

#include <functional>

#include "common/about_dlg.h"
#include "common/edit_string_dlg.h"
#include "common/program_start.h"
#include "common/texts.h"
#include "tests/ui/dialog_check.h"

namespace {

// Must stay alive for the whole DoModal call, since the texts are compared while the dialog is
// open.
struct LanguageScope {
    int saved = LanguageIndex;
    explicit LanguageScope(int index) { LanguageIndex = index; }
    ~LanguageScope() { LanguageIndex = saved; }
};

// Runs `drive` inside the next modal dialog's loop, right after its WM_INITDIALOG.
std::function<void(CDialogBase&)> g_drive;
// The hook captures nothing and reaches the steps through g_drive. Use one scope at a time: the
// destructor puts the previous hook back but clears g_drive instead of restoring it. Declare a
// scope after the locals its steps capture, so that it is destroyed before them.
struct DriveScope {
    CDialogBase::InitHook previous;
    explicit DriveScope(std::function<void(CDialogBase&)> drive)
    {
        g_drive = std::move(drive);
        previous = CDialogBase::SetInitHook([](CDialogBase& dialog) {
            if (g_drive)
                g_drive(dialog);
        });
    }
    ~DriveScope()
    {
        CDialogBase::SetInitHook(previous);
        g_drive = nullptr;
    }
};

// Posts the command instead of sending it, so the steps finish first and the dialog handles the
// click from its message loop.
void Click(CDialogBase& dialog, int id)
{
    PostMessageW(dialog.Hwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(dialog.Item(id)));
}

const TextPair kCancelText{L"Cancel", L"キャンセル"};
// The edit's text is empty here, which makes ExpectControlsMatch skip it; the test compares that
// text itself.
const DialogItem kExpectedEditItems[] = {
    {kButtonClass, 1, 60, 24, 60, 18, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, L"OK"},
    {kButtonClass, 2, 126, 24, 60, 18, WS_TABSTOP, 0, kCancelText},
    {kEditClass, 1000, 6, 6, 180, 12, WS_BORDER | WS_TABSTOP, 0, {}},
};

TEST(EditStringDlg, TemplateShowsTheTextWithCaretAtTheEndAndOkStoresIt)
{
    for (int language : {0, 1}) {
        LanguageScope scope(language);
        std::wstring target = L"comment";
        // 99 is neither expected value, so a selection that was never read cannot pass.
        DWORD selStart = 99, selEnd = 99;
        RECT client{};
        // In dialog units: 6 + 180 + 6 = 192 across and 24 + 18 + 6 = 48 down, the controls with a
        // margin of 6. It is converted in the steps below because MapDialogRect needs the live
        // dialog.
        RECT expectedClient{0, 0, 192, 48};
        DriveScope drive([&](CDialogBase& dialog) {
            EXPECT_EQ(WindowText(dialog.Hwnd()), L"Edit");
            ExpectControlsMatch(dialog.Hwnd(), kExpectedEditItems);
            EXPECT_EQ(WindowText(dialog.Item(1000)), L"comment");
            SendMessageW(dialog.Item(1000), EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
                         reinterpret_cast<LPARAM>(&selEnd));
            EXPECT_EQ(GetFocus(), dialog.Item(1000));
            GetClientRect(dialog.Hwnd(), &client);
            MapDialogRect(dialog.Hwnd(), &expectedClient);
            // Changed only after the original text and selection were read, so those show the
            // state the dialog opened in.
            SetWindowTextW(dialog.Item(1000), L"new text");
            Click(dialog, IDOK);
        });
        CEditStringDlg dlg;
        EXPECT_EQ(dlg.DoModal(nullptr, &target), 1);
        EXPECT_EQ(target, L"new text");
        // "comment" has 7 characters; equal ends mean a caret with nothing selected.
        EXPECT_EQ(selStart, 7u);
        EXPECT_EQ(selEnd, 7u);
        EXPECT_EQ(client.right, expectedClient.right);
        EXPECT_EQ(client.bottom, expectedClient.bottom);
    }
}

TEST(EditStringDlg, SelectAllAndOwnTextAndTheLimitOf255)
{
    DWORD selStart = 99, selEnd = 99;
    DriveScope drive([&](CDialogBase& dialog) {
        SendMessageW(dialog.Item(1000), EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
                     reinterpret_cast<LPARAM>(&selEnd));
        Click(dialog, IDOK);
    });
    CEditStringDlg dlg;
    dlg.selectAll = true;
    // 300 characters go in and the selection spans all 300, so the edit holds the whole text. OK
    // keeps the first 255, which are 200 a's and 55 b's; the two letters show that the end is what
    // gets cut.
    dlg.text = std::wstring(200, L'a') + std::wstring(100, L'b');
    EXPECT_EQ(dlg.DoModal(nullptr), 1);
    EXPECT_EQ(selStart, 0u);
    EXPECT_EQ(selEnd, 300u);
    EXPECT_EQ(dlg.text, std::wstring(200, L'a') + std::wstring(55, L'b'));
}

TEST(EditStringDlg, CancelLeavesTheTargetAlone)
{
    DriveScope drive([&](CDialogBase& dialog) {
        SetWindowTextW(dialog.Item(1000), L"changed");
        Click(dialog, IDCANCEL);
    });
    std::wstring target = L"kept";
    CEditStringDlg dlg;
    // 2 is IDCANCEL: the edit's new text is dropped and the target is not written.
    EXPECT_EQ(dlg.DoModal(nullptr, &target), 2);
    EXPECT_EQ(target, L"kept");
}

const TextPair kAboutOkText{L"OK", L"わかった"};
const DialogItem kExpectedAboutItems[] = {
    {kButtonClass, 1, 168, 6, 48, 18, WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, kAboutOkText},
    {kStaticClass, 128, 6, 6, 18, 18, SS_ICON | SS_NOTIFY, 0, DialogText::Ordinal(128)},
    {kStaticClass, 1000, 30, 6, 131, 8, WS_GROUP | SS_NOPREFIX, 0, {}},
    {L"SysLink", 1001, 30, 18, 120, 8, WS_TABSTOP, 0, {}},
    {kStaticClass, 1002, 6, 36, 210, 60, WS_GROUP | SS_SUNKEN, 0, {}},
    {kStaticClass, -1, 36, 102, 180, 8, WS_GROUP, 0, {}},
};

// Global because the sink below captures nothing. It is cleared for each language, so the second
// pass cannot succeed on the first one's address.
std::wstring g_opened;

TEST(AboutDlg, ShowsTitleAndLabelOpensTheLinkAndCloses)
{
    // The sink records the address in place of opening it, so no browser starts during the test.
    auto previousSink = SetShellOpenSink([](HWND, const wchar_t* address) { g_opened = address; });
    for (int language : {0, 1}) {
        LanguageScope scope(language);
        g_opened.clear();
        std::wstring title, notice;
        DriveScope drive([&](CDialogBase& dialog) {
            EXPECT_EQ(WindowText(dialog.Hwnd()), language ? L"Ostrin Vadavuvuのバージョン情報" : L"About Ostrin Dazurivo");
            // The dialog fills in several texts at start, so the text check is off and the lines
            // around this one compare the texts that matter.
            ExpectControlsMatch(dialog.Hwnd(), kExpectedAboutItems, false);
            EXPECT_EQ(WindowText(dialog.Item(IDOK)), language ? L"わかった" : L"OK");
            EXPECT_NE(SendMessageW(dialog.Item(128), STM_GETICON, 0, 0), 0);
            // Copied now because the controls are gone once DoModal returns.
            title = WindowText(dialog.Item(1000));
            notice = WindowText(dialog.Item(1002));
            // A click on the link, as the link control reports it.
            NMLINK link{};
            link.hdr = {dialog.Item(1001), 1001, static_cast<UINT>(NM_CLICK)};
            wcscpy(link.item.szUrl, L"https://example.invalid/help");
            // Sent, not posted, so the link is handled before the cancel below is even queued.
            SendMessageW(dialog.Hwnd(), WM_NOTIFY, 1001, reinterpret_cast<LPARAM>(&link));
            // The table has no item with id IDCANCEL; this is the command that Esc or the close
            // box produces.
            Click(dialog, IDCANCEL);
        });
        CAboutDlg dlg(L"[Dec 16, 2026]", L"https://example.invalid/help");
        EXPECT_EQ(dlg.DoModal(nullptr), IDCANCEL);
        EXPECT_EQ(title, L"Ostrin Dazurivo [Dec 16, 2026]");
        EXPECT_FALSE(notice.empty());
        EXPECT_EQ(notice.find(L"\r\n") != std::wstring::npos, true) << "the notice has several lines";
        EXPECT_EQ(g_opened, L"https://example.invalid/help");
    }
    SetShellOpenSink(previousSink);

    // By default the box shows the program's build label.
    std::wstring shown;
    DriveScope drive([&](CDialogBase& dialog) {
        shown = WindowText(dialog.Item(1000));
        Click(dialog, IDOK);
    });
    std::wstring savedLabel = BuildLabel;
    // Set before the dialog is constructed, so it counts whether the box reads the label then or
    // when it is shown.
    BuildLabel = L"[2026/12/16]";
    CAboutDlg dlg;
    EXPECT_EQ(dlg.DoModal(nullptr), IDOK);
    BuildLabel = savedLabel;
    EXPECT_EQ(shown, L"Ostrin Dazurivo [2026/12/16]");
}

} // namespace
