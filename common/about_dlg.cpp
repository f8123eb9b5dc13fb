#include "common/about_dlg.h"

#include <shellapi.h>

#include "common/format.h"
#include "common/program_start.h"
#include "common/texts.h"

namespace {
const TextPair kAboutOk{L"OK", L"わかった"};
const TextPair kNoHelpSite{L"No help site is set.", L"ヘルプサイトはありません。"};
const TextPair kNotice{
    L"This tool is unofficial. It is free and comes without any warranty.\r\n"
    L"It shows values that the game keeps hidden.\r\n"
    L"Please do not report problems with this tool to the makers of the game.",
    L"このツールは非公式のものです。無料で、保証はありません。\r\n"
    L"ゲームが表示しない値を表示します。\r\n"
    L"このツールの問題をゲームの制作者に報告しないでください。"};
const TextPair kCredit{L"Made for the game Ostrin, with thanks to its author.",
                       L"ゲーム「Ostrin」とその作者に感謝を込めて。"};

const DialogItem kAboutItems[] = {
    {kButtonClass, IDOK, 168, 6, 48, 18, WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, kAboutOk},
    {kStaticClass, CAboutDlg::kIconId, 6, 6, 18, 18, SS_ICON | SS_NOTIFY, 0, DialogText::Ordinal(128)},
    {kStaticClass, CAboutDlg::kTitleId, 30, 6, 131, 8, WS_GROUP | SS_NOPREFIX, 0, {}},
    {WC_LINK, CAboutDlg::kLinkId, 30, 18, 120, 8, WS_TABSTOP, 0, {}},
    {kStaticClass, CAboutDlg::kNoticeId, 6, 36, 210, 60, WS_GROUP | SS_SUNKEN, 0, {}},
    {kStaticClass, -1, 36, 102, 180, 8, WS_GROUP, 0, kCredit},
};

ShellOpenSink g_shellOpenSink = nullptr;
} // namespace

ShellOpenSink SetShellOpenSink(ShellOpenSink sink)
{
    ShellOpenSink previous = g_shellOpenSink;
    g_shellOpenSink = sink;
    return previous;
}

void ShellOpen(HWND owner, const wchar_t* address)
{
    if (g_shellOpenSink)
        g_shellOpenSink(owner, address);
    else
        ShellExecuteW(owner, L"open", address, nullptr, nullptr, SW_SHOWNORMAL);
}

CAboutDlg::CAboutDlg() : buildLabel_(BuildLabel)
{
}

CAboutDlg::CAboutDlg(std::wstring buildLabel, std::wstring helpAddress)
    : buildLabel_(std::move(buildLabel)), helpAddress_(std::move(helpAddress))
{
}

void CAboutDlg::BuildTemplate(CDialogTemplate& tmpl)
{
    tmpl.Build({texts::AboutCaption, 222, 114, kFixedDialogStyle}, kAboutItems);
}

bool CAboutDlg::OnInitDialog()
{
    std::wstring title = FormatW(1023, L"%ls %ls", kProductTitle.Current().c_str(), buildLabel_.c_str());
    SetDlgItemTextW(Hwnd(), kTitleId, title.c_str());
    // The link text is markup: an address with '<' or '"' would break it, so such an address
    // is shown as text only.
    bool linkable = !helpAddress_.empty() && helpAddress_.find_first_of(L"<>\"") == std::wstring::npos;
    linkMarkup_ = linkable ? L"<a href=\"" + helpAddress_ + L"\">" + helpAddress_ + L"</a>"
                           : (helpAddress_.empty() ? kNoHelpSite.Current() : helpAddress_);
    SetDlgItemTextW(Hwnd(), kLinkId, linkMarkup_.c_str());
    SetDlgItemTextW(Hwnd(), kNoticeId, kNotice.Current().c_str());
    CenterWindowOnParent(Hwnd());
    return true;
}

bool CAboutDlg::OnNotify(int id, NMHDR* header, LRESULT& result)
{
    if (id == kLinkId && header->code == NM_CLICK) {
        auto* link = reinterpret_cast<NMLINK*>(header);
        if (link->item.szUrl[0])
            ShellOpen(Hwnd(), link->item.szUrl);
        result = 0;
        return true;
    }
    return false;
}
