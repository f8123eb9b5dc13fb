#pragma once
// A game folder with its tool folder "OstrinVadavuvu" as the current folder, the folder globals
// and the settings store pointed there, a test hub for the reload slot, message boxes recorded,
// and a script that drives modal dialogs step by step from inside their loops.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/folders.h"
#include "common/ui/dialog.h"
#include "tests/support/test_support.h"

namespace feature_test {

// A step returns true when done; a step that returns false is tried again at the next tick.
using Step = std::function<bool()>;

class FeatureDialogFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::wstring GameFolder() const { return dir_->Path(); }
    std::wstring ToolFolder() const { return *dir_ / L"OstrinVadavuvu"; }
    std::wstring ToolFile(const wchar_t* name) const { return ToolFolder() + L"\\" + name; }
    void WriteToolFile(const wchar_t* name, const std::string& bytes);
    std::string ReadToolFile(const wchar_t* name) const;
    LONG ReloadSlot() const;
    void SetReloadSlot(LONG value);

    // Runs the steps one per tick of a thread timer while `open` runs (it opens a modal dialog).
    void RunScript(std::vector<Step> steps, const std::function<void()>& open);

    std::unique_ptr<qvt_test::MessageBoxRecorder> boxes;
    int language = 0;

private:
    std::unique_ptr<qvt_test::TempDir> dir_;
    std::wstring savedFolder_;
    ProgramFolders savedFolders_;
    int savedLanguage_ = 0;
    HWND hub_ = nullptr;
};

// The newest open dialog of type T (its window alive and shown), or nullptr.
CDialogBase* NewestOpenDialog(const std::function<bool(CDialogBase&)>& match);
template <class T> T* Open()
{
    return static_cast<T*>(NewestOpenDialog([](CDialogBase& d) { return dynamic_cast<T*>(&d) != nullptr; }));
}

// Control helpers on a live dialog.
void Click(CDialogBase& dialog, int id);
void Command(CDialogBase& dialog, int id, int code = BN_CLICKED);
void ChooseComboItem(CDialogBase& dialog, int id, int index);
std::wstring ControlText(HWND window);
int ListRows(HWND list);
std::wstring ListCell(HWND list, int row, int column);
void SelectListRow(HWND list, int row);
int SelectedListRow(HWND list);
std::vector<std::wstring> ListBoxItems(HWND listBox);

// The popup menus of the dialogs answer with this command (0 for none) and record their items.
struct MenuScope {
    explicit MenuScope(UINT answer);
    ~MenuScope();
    static UINT answer;
    static std::vector<std::wstring> items;
};

// A drop of files in the shell's format onto a window.
void DropFiles(HWND target, const std::vector<std::wstring>& paths);

} // namespace feature_test
