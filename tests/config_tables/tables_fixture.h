#pragma once
// The table dialogs of the configuration program in this process: a tool folder as the current
// folder holding the tables, a test hub on a desktop of its own for the reload bits, and modal
// dialogs driven from inside their loops by scripted steps (one step per dialog that opens).
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/ui/dialog.h"
#include "tests/support/test_support.h"

namespace tables_test {

using Step = std::function<void(CDialogBase& dialog)>;

// Installs the steps; each dialog that opens (after its WM_INITDIALOG) takes the next one. The
// destructor restores the previous hook and checks that every step ran.
class DialogScript {
public:
    explicit DialogScript(std::vector<Step> steps);
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;
};

// A dialog's button press as the button sends it.
void Click(CDialogBase& dialog, int id);
// Types into an edit (its change notification goes to the dialog).
void Type(CDialogBase& dialog, int id, const std::wstring& text);
bool Checked(CDialogBase& dialog, int id);
void SetChecked(CDialogBase& dialog, int id, bool on);

int RowCount(HWND list);
std::wstring Cell(HWND list, int row, int column);
// Every row as its cells joined by "|".
std::vector<std::wstring> Rows(HWND list);
void Select(HWND list, int row);
void Unselect(HWND list);
// The colours a custom-draw pass gives a cell (sub-item pre-paint on a memory DC); `pixelAt`
// (list client coordinates) reads a pixel of what was drawn there, `skipped` tells whether the
// dialog drew the cell itself.
struct CellPaint {
    COLORREF text = 0;
    COLORREF back = 0;
    COLORREF pixel = 0;
    bool skipped = false;
};
CellPaint PaintCell(CDialogBase& dialog, int listId, int row, int column, POINT pixelAt = {-1, -1});

std::string Utf8(const std::wstring& text);

class TablesTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::wstring ToolFolder() const { return *dir_ / L"OstrinVadavuvu"; }
    std::wstring GameFolder() const { return dir_->Path(); }
    std::wstring TablePath(const wchar_t* name) const { return ToolFolder() + L"\\" + name; }
    void WriteTable(const wchar_t* name, const std::string& bytes);
    std::string ReadTable(const wchar_t* name) const;

    // Runs `open` (an opener) on a desktop of its own with a test hub whose reload slot holds
    // `initialBits`; returns the slot afterwards.
    LONG RunWithHub(const std::function<void()>& open, LONG initialBits = 0x8);
    // Runs a dialog of class D modally beside a test hub: its result, and the slot in *bits.
    template <class D> INT_PTR RunDialog(LONG* bits)
    {
        INT_PTR result = 0;
        *bits = RunWithHub([&] {
            D dialog;
            result = dialog.DoModal(nullptr);
        });
        return result;
    }
    // Message boxes are recorded and answered with `answer`.
    void AnswerBoxes(int answer);

    std::unique_ptr<qvt_test::MessageBoxRecorder> boxes;

private:
    std::unique_ptr<qvt_test::TempDir> dir_;
    std::wstring savedFolder_;
    int savedLanguage_ = 0;
};

} // namespace tables_test
