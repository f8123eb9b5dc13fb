#pragma once
// A game folder with executables of chosen sizes and the tool folder "OstrinVadavuvu" as current
// folder, the settings store loaded from its "Qvt.ini", and the real main dialog driven by
// messages on this thread.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "common/hub.h"
#include "common/settings_store.h"
#include "common/texts.h"
#include "config/main_dlg.h"
#include "tests/support/test_support.h"

namespace config_test {

// 1 under the Japanese locale run, else 0.
int TestLanguageIndex();

// A file of `size` bytes whose contents are never written (sparse where the file system can).
bool MakeSizedFile(const std::wstring& path, LONGLONG size);

inline std::wstring WindowText(HWND window)
{
    wchar_t buffer[1024] = {};
    GetWindowTextW(window, buffer, 1024);
    return buffer;
}

class MainDialogFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::wstring GameFolder() const { return dir_->Path(); }
    std::wstring ToolFolder() const { return *dir_ / L"OstrinVadavuvu"; }
    std::wstring IniPath() const { return ToolFolder() + L"\\Qvt.ini"; }

    // "Qvt.ini" holding the given bytes, then every setting read from it anew.
    void WriteIni(const std::string& bytes);
    // A section with these lines ("enLabel=1"), in the ANSI code page.
    void WriteIniLines(const std::vector<std::wstring>& lines);
    void LoadSettings();

    // Creates and shows the dialog (the first page is then shown).
    HWND Open();
    HWND Dialog() const { return dialog_ ? dialog_->Hwnd() : nullptr; }
    CMainDlg& Main() { return *dialog_; }
    HWND Item(int id) const { return GetDlgItem(Dialog(), id); }

    void SelectPage(int index);
    int SelectedPage() const;
    void ChooseLanguage(int index);
    void Click(int id);
    bool Checked(int id) const;
    bool Enabled(int id) const;
    // The row controls of the shown page in id order.
    std::vector<HWND> RowControls() const;
    // Processes what is queued; the exit code of a WM_QUIT found meanwhile, or -1.
    int PumpForQuit();
    std::string IniBytes() const;
    // The settings section's keys and values in file order (an ANSI file).
    std::vector<std::pair<std::wstring, std::wstring>> IniEntries() const;
    std::vector<std::wstring> IniKeys() const;
    std::wstring IniValue(const wchar_t* key) const;

    std::unique_ptr<qvt_test::MessageBoxRecorder> boxes;

private:
    std::unique_ptr<qvt_test::TempDir> dir_;
    std::unique_ptr<CMainDlg> dialog_;
    std::wstring savedFolder_;
    int savedLanguage_ = 0;
};

// A hub window of this thread (class and title of the launcher's), with 40 bytes of slots.
HWND CreateTestHub();

} // namespace config_test
