#pragma once
// Dialogs from in-memory templates, modal or modeless.
//
// A dialog is one class: its template table at the top of its file, then its handlers. The
// dialog procedure binds `this` before the first message (WM_SETFONT comes before
// WM_INITDIALOG) and turns messages into the virtual calls below; each returns true when it
// handled the message.
//
//     const DialogItem kNameItems[] = {
//         {kButtonClass, IDOK, 60, 24, 60, 18, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, L"OK"},
//         {kEditClass, 1000, 6, 6, 180, 12, WS_BORDER | WS_TABSTOP, 0, {}},
//     };
//
//     class CNameDlg : public CDialogBase {
//     public:
//         std::wstring name;
//     protected:
//         void BuildTemplate(CDialogTemplate& tmpl) override { tmpl.Build({L"Name", 192, 48}, kNameItems); }
//         bool OnInitDialog() override { SetDlgItemTextW(Hwnd(), 1000, name.c_str()); return true; }
//         bool OnCommand(int id, int code, HWND control) override
//         {
//             if (id == IDOK) name = GetItemText(1000);
//             return CDialogBase::OnCommand(id, code, control); // OK and Cancel end the dialog
//         }
//     };
//
//     CNameDlg dlg;                      // on the opener's stack
//     if (dlg.DoModal(GetActiveWindow()) == IDOK) Use(dlg.name);
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "common/ui/dialog_template.h"
#include "common/ui/window.h"

class CDialogBase {
public:
    CDialogBase() = default;
    virtual ~CDialogBase();
    CDialogBase(const CDialogBase&) = delete;
    CDialogBase& operator=(const CDialogBase&) = delete;

    // Builds the template on first use and runs the dialog modally. The result given to
    // EndDialog, or IDCANCEL when the dialog could not be created.
    INT_PTR DoModal(HWND owner);
    // Creates the dialog modeless; its messages pass IsDialogMessageW in CMessageLoop.
    HWND Create(HWND owner);
    // Ends a modal dialog with the result; destroys a modeless one.
    void EndDialog(INT_PTR result);

    HWND Hwnd() const { return hwnd_; }
    HWND Item(int id) const { return GetDlgItem(hwnd_, id); }
    std::wstring GetItemText(int id) const;
    // Called when a dialog of this thread has just received WM_INITDIALOG; tests use it to drive
    // modal dialogs from inside their loop. Returns the previous hook.
    using InitHook = void (*)(CDialogBase& dialog);
    static InitHook SetInitHook(InitHook hook);

protected:
    virtual void BuildTemplate(CDialogTemplate& tmpl) = 0;
    // The WM_INITDIALOG reply: true lets the dialog manager focus the first control.
    virtual bool OnInitDialog() { return true; }
    // WM_COMMAND by control id and notification code. The default ends the dialog on OK and Cancel.
    virtual bool OnCommand(int id, int code, HWND control);
    // WM_NOTIFY by control id (header->idFrom) and code (header->code); `result` is the reply.
    virtual bool OnNotify(int id, NMHDR* header, LRESULT& result);
    // WM_SIZE may come before WM_INITDIALOG: handlers test that their controls exist.
    virtual bool OnSize(UINT type, int cx, int cy);
    virtual bool OnDrawItem(int id, DRAWITEMSTRUCT* draw);
    // Any other message; `result` is the reply.
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    virtual void OnDestroy() {}

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool PrepareTemplate();

    HWND hwnd_ = nullptr;
    bool modal_ = false;
    CDialogTemplate template_;
};

// The modeless dialogs of this thread, for the message loop's IsDialogMessageW filter.
bool IsModelessDialogMessage(MSG& msg);
