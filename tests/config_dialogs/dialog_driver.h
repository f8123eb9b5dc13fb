#pragma once
// Drives modal dialogs from inside their own loops: each dialog that opens takes the next script
// of the queue, which runs from a timer of the dialog's loop once the dialog is up. A script that
// opens a nested dialog (SendMessage of a button) returns when that dialog has run its own script.
// A dialog without a script fails the test and is cancelled, so no test waits on a window.
//
// Message boxes are answered from a queue too (IDOK when it is empty) and recorded.
#include <gtest/gtest.h>
#include <windows.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/message_box.h"
#include "common/ui/dialog.h"
#include "tests/config_main/main_fixture.h"
#include "tests/support/test_support.h"

namespace config_test {

using DialogScript = std::function<void(CDialogBase&)>;

struct AnsweredBox {
    std::wstring text;
    std::wstring caption;
    UINT type;
};

class DialogDriver {
public:
    DialogDriver()
    {
        Instance() = this;
        previousHook_ = CDialogBase::SetInitHook(&DialogDriver::OnInit);
        previousSink_ = SetMessageBoxSink(&DialogDriver::OnMessageBox);
    }
    ~DialogDriver()
    {
        CDialogBase::SetInitHook(previousHook_);
        SetMessageBoxSink(previousSink_);
        Instance() = nullptr;
    }
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    void Then(DialogScript script) { scripts_.push_back(std::move(script)); }
    void Answer(int answer) { answers_.push_back(answer); }
    const std::vector<AnsweredBox>& Boxes() const { return boxes_; }
    bool AllScriptsRan() const { return scripts_.empty(); }
    // Takes the message boxes back from a sink installed after this driver (a fixture's recorder).
    void TakeMessageBoxes() { SetMessageBoxSink(&DialogDriver::OnMessageBox); }

    // Button clicks as the dialog manager sends them; nested dialogs run inside.
    static void Click(CDialogBase& dialog, int id)
    {
        SendMessageW(dialog.Hwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(dialog.Item(id)));
    }
    // Radio buttons and check boxes, which change their state only when clicked themselves.
    static void Press(CDialogBase& dialog, int id) { SendMessageW(dialog.Item(id), BM_CLICK, 0, 0); }
    static void SetText(CDialogBase& dialog, int id, const wchar_t* text) { SetDlgItemTextW(dialog.Hwnd(), id, text); }
    static bool Checked(CDialogBase& dialog, int id) { return IsDlgButtonChecked(dialog.Hwnd(), id) == BST_CHECKED; }

private:
    static DialogDriver*& Instance()
    {
        static DialogDriver* instance = nullptr;
        return instance;
    }
    static void OnInit(CDialogBase& dialog)
    {
        DialogDriver* self = Instance();
        if (!self)
            return;
        self->pending_.push_back({dialog.Hwnd(), &dialog, GetTickCount()});
        SetTimer(nullptr, 0, 10, &DialogDriver::RunPending);
    }
    static void CALLBACK RunPending(HWND, UINT, UINT_PTR id, DWORD)
    {
        KillTimer(nullptr, id);
        DialogDriver* self = Instance();
        if (!self || self->pending_.empty())
            return;
        Pending next = self->pending_.front();
        // A dialog that ended inside its own start (no game, say) is gone by now.
        if (!IsWindow(next.window)) {
            self->pending_.pop_front();
            return;
        }
        // The dialog manager shows a dialog when its loop first finds the queue empty; on a slow
        // machine this timer comes first. Scripts work on the dialog as the user sees it, so they
        // wait for that (a dialog that stays hidden gets its script after a while all the same).
        if (!IsWindowVisible(next.window) && GetTickCount() - next.since < kShowWaitMs) {
            SetTimer(nullptr, 0, 10, &DialogDriver::RunPending);
            return;
        }
        self->pending_.pop_front();
        CDialogBase* dialog = next.dialog;
        if (self->scripts_.empty()) {
            ADD_FAILURE() << "a dialog opened without a script";
            dialog->EndDialog(IDCANCEL);
            return;
        }
        DialogScript script = std::move(self->scripts_.front());
        self->scripts_.pop_front();
        script(*dialog);
    }
    static int OnMessageBox(HWND, const wchar_t* text, const wchar_t* caption, UINT type)
    {
        DialogDriver* self = Instance();
        if (!self)
            return IDOK;
        self->boxes_.push_back({text ? text : L"", caption ? caption : L"", type});
        if (self->answers_.empty())
            return IDOK;
        int answer = self->answers_.front();
        self->answers_.pop_front();
        return answer;
    }

    CDialogBase::InitHook previousHook_ = nullptr;
    MessageBoxSink previousSink_ = nullptr;
    std::deque<DialogScript> scripts_;
    struct Pending {
        HWND window;
        CDialogBase* dialog;
        DWORD since;
    };
    static constexpr DWORD kShowWaitMs = 10000;

    std::deque<Pending> pending_;
    std::deque<int> answers_;
    std::vector<AnsweredBox> boxes_;
};

// The main fixture's folders and settings, with every message box answered and recorded by the
// driver instead of the fixture's own recorder.
class DrivenDialogTest : public MainDialogFixture {
protected:
    void SetUp() override
    {
        MainDialogFixture::SetUp();
        boxes.reset();
        driver.TakeMessageBoxes();
    }

    DialogDriver driver;
};

// build/screenshots/conf_<name>_<lang>.bmp, for pictures a person looks at.
inline std::wstring DialogPicturePath(const std::wstring& name)
{
    std::wstring folder = qvt_test::BuildDir() + L"\\screenshots";
    CreateDirectoryW(folder.c_str(), nullptr);
    std::string lang = qvt_test::TestLanguage();
    return folder + L"\\conf_" + name + L"_" + std::wstring(lang.begin(), lang.end()) + L".bmp";
}

} // namespace config_test
