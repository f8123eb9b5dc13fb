#pragma once
// The about box: the program's icon, the product title with the build label, a link to the help
// site, a notice and a credit line.
#include <string>

#include "common/ui/dialog.h"

class CAboutDlg : public CDialogBase {
public:
    static constexpr int kIconId = 128;
    static constexpr int kTitleId = 1000;
    static constexpr int kLinkId = 1001;
    static constexpr int kNoticeId = 1002;

    // Shows the program's build label (BuildLabel) and no help site.
    CAboutDlg();
    // buildLabel: the label shown after the product title, e.g. "[Apr 20, 2024]".
    // helpAddress: the address behind the link; empty shows that there is no help site.
    explicit CAboutDlg(std::wstring buildLabel, std::wstring helpAddress = L"");

protected:
    void BuildTemplate(CDialogTemplate& tmpl) override;
    bool OnInitDialog() override;
    bool OnNotify(int id, NMHDR* header, LRESULT& result) override;

private:
    std::wstring buildLabel_;
    std::wstring helpAddress_;
    std::wstring linkMarkup_;
};

// Opens an address with the shell's "open" verb. Tests replace it so that no browser starts;
// returns the previous sink (nullptr restores the shell).
using ShellOpenSink = void (*)(HWND owner, const wchar_t* address);
ShellOpenSink SetShellOpenSink(ShellOpenSink sink);
void ShellOpen(HWND owner, const wchar_t* address);
