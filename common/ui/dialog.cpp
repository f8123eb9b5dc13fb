/*
 * Runs dialogs from in-memory templates and routes their window messages to virtual handlers.
 * DoModal and Create park the object in a thread-local pointer; DialogProc picks it up at the
 * window's first message and stores it in DWLP_USER, and from then on Dispatch chooses the
 * handler. Modeless windows are also listed per thread, so that the message loop can offer them
 * keyboard input. WM_NCDESTROY undoes the binding, after which the same object can be opened
 * again.
 */
#include "common/ui/dialog.h"

#include <vector>

#include "common/ui/window.h"

namespace {
thread_local CDialogBase* g_creatingDialog = nullptr;
thread_local std::vector<HWND> g_modelessDialogs;
CDialogBase::InitHook g_initHook = nullptr;

// Messages whose reply is the dialog procedure's return value instead of DWLP_MSGRESULT.
bool RepliesDirectly(UINT message)
{
    switch (message) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
        return true;
    }
    return false;
}
} // namespace

// The derived part is already gone here, so a WM_DESTROY sent from this call reaches the base
// OnDestroy, not an override.
CDialogBase::~CDialogBase()
{
    if (hwnd_ && IsWindow(hwnd_))
        DestroyWindow(hwnd_);
}

CDialogBase::InitHook CDialogBase::SetInitHook(InitHook hook)
{
    InitHook previous = g_initHook;
    g_initHook = hook;
    return previous;
}

// The template is kept after the first build, so later openings of the same object reuse its texts
// and font.
bool CDialogBase::PrepareTemplate()
{
    if (template_.Empty())
        BuildTemplate(template_);
    return !template_.Empty();
}

INT_PTR CDialogBase::DoModal(HWND owner)
{
    // A set handle means the dialog is already open; one object never drives two windows.
    if (hwnd_ || !PrepareTemplate())
        return IDCANCEL;
    modal_ = true;
    g_creatingDialog = this;
    INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), template_.Get(), owner, DialogProc,
                                             reinterpret_cast<LPARAM>(this));
    // DialogProc normally cleared this already; it is still set when creation failed before any
    // message arrived.
    g_creatingDialog = nullptr;
    hwnd_ = nullptr;
    // A dialog that could not be created counts as cancelled.
    return result == -1 ? IDCANCEL : result;
}

HWND CDialogBase::Create(HWND owner)
{
    if (hwnd_ || !PrepareTemplate())
        return nullptr;
    modal_ = false;
    g_creatingDialog = this;
    HWND window = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), template_.Get(), owner, DialogProc,
                                             reinterpret_cast<LPARAM>(this));
    g_creatingDialog = nullptr;
    if (window)
        g_modelessDialogs.push_back(window);
    return window;
}

void CDialogBase::EndDialog(INT_PTR result)
{
    if (!hwnd_)
        return;
    // DialogBoxIndirectParamW returns only after ::EndDialog; a modeless dialog has no such inner
    // loop and must be destroyed instead.
    if (modal_)
        ::EndDialog(hwnd_, result);
    else
        DestroyWindow(hwnd_);
}

std::wstring CDialogBase::GetItemText(int id) const
{
    HWND control = Item(id);
    int length = control ? GetWindowTextLengthW(control) : 0;
    // One extra character leaves room for the terminator: for a length of 5 the buffer holds 6,
    // and the resize then keeps just the characters copied.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    if (control)
        text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), length + 1)));
    else
        text.clear();
    return text;
}

bool CDialogBase::OnCommand(int id, int, HWND)
{
    if (id == IDOK || id == IDCANCEL) {
        EndDialog(id);
        return true;
    }
    return false;
}

bool CDialogBase::OnNotify(int, NMHDR*, LRESULT&)
{
    return false;
}

bool CDialogBase::OnSize(UINT, int, int)
{
    return false;
}

bool CDialogBase::OnDrawItem(int, DRAWITEMSTRUCT*)
{
    return false;
}

bool CDialogBase::OnMessage(UINT, WPARAM, LPARAM, LRESULT&)
{
    return false;
}

bool CDialogBase::Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_INITDIALOG: {
        result = OnInitDialog() ? TRUE : FALSE;
        // The hook runs after OnInitDialog, so it finds the controls already filled.
        if (g_initHook)
            g_initHook(*this);
        return true;
    }
    case WM_COMMAND:
        return OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        return OnNotify(static_cast<int>(header->idFrom), header, result);
    }
    case WM_SIZE:
        return OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
    case WM_DRAWITEM:
        if (OnDrawItem(static_cast<int>(wParam), reinterpret_cast<DRAWITEMSTRUCT*>(lParam))) {
            result = TRUE;
            return true;
        }
        return false;
    }
    // The owner-draw defaults come last, so an OnMessage override can answer the same messages
    // first.
    if (OnMessage(message, wParam, lParam, result))
        return true;
    return DefaultOwnerDrawReply(hwnd_, message, wParam, lParam, result);
}

INT_PTR CALLBACK CDialogBase::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<CDialogBase*>(GetWindowLongPtrW(window, DWLP_USER));
    if (!self) {
        // WM_INITDIALOG carries the object in lParam; messages before it do not, so they rely on
        // the thread-local pointer.
        self = message == WM_INITDIALOG ? reinterpret_cast<CDialogBase*>(lParam) : g_creatingDialog;
        if (!self)
            return FALSE;
        // Cleared at once, so that another dialog created from inside a handler is not bound to
        // this object.
        g_creatingDialog = nullptr;
        self->hwnd_ = window;
        SetWindowLongPtrW(window, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
    }

    LRESULT result = 0;
    bool handled = self->Dispatch(message, wParam, lParam, result);
    // The controls still exist at WM_DESTROY, so OnDestroy can read them; hwnd_ is cleared only at
    // WM_NCDESTROY.
    if (message == WM_DESTROY)
        self->OnDestroy();
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, DWLP_USER, 0);
        std::erase(g_modelessDialogs, window);
        self->hwnd_ = nullptr;
        return FALSE;
    }
    if (!handled)
        return FALSE;
    if (RepliesDirectly(message))
        return static_cast<INT_PTR>(result);
    // Set right before returning, because messages sent while the handler ran may have overwritten
    // this slot.
    SetWindowLongPtrW(window, DWLP_MSGRESULT, result);
    return TRUE;
}

bool IsModelessDialogMessage(MSG& msg)
{
    for (HWND dialog : g_modelessDialogs) {
        // IsDialogMessageW has already processed a message it accepts, so the caller must not
        // dispatch it again. Processing may also close the dialog and erase it from the list, so
        // the loop returns without going on.
        if (IsWindow(dialog) && IsDialogMessageW(dialog, &msg))
            return true;
    }
    return false;
}
