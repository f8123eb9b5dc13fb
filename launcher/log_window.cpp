/*
 * Runs the log extractor's two dialogs and moves the extracted-log view between them. The log
 * window creates the other dialog during its own initialisation and keeps both view handles in
 * views_, so a view is reached by index whichever window holds it. OnMessage passes line records
 * and timers to the line handling, and menu commands to clearing and docking. The docked flag, the
 * strip's selected page and fullLog_ decide which view is visible; UpdateLayout places the
 * controls from the two flags and the last client size.
 */
#include "launcher/log_window.h"

#include <windowsx.h>
#include <commctrl.h>

#include "common/audio/sample_player.h"
#include "common/hub.h"
#include "launcher/log_view.h"

namespace {

constexpr DialogClass kTabClass{L"SysTabControl32"};
// This class exists only once riched20.dll is loaded, and a dialog template naming an unregistered
// class fails to create. That is why CreateLogWindows loads the library before it calls Create.
constexpr DialogClass kRichEditClass{L"RichEdit20W"};
// There is no horizontal scrolling in the style, so a long line wraps at the view's width.
constexpr DWORD kLogViewStyle = WS_BORDER | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL;
// Caption, system menu, sizing border, maximise box, modal frame, set-font, fixed-system; hidden.
constexpr DWORD kLogWindowStyle = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX | DS_MODALFRAME |
                                  DS_SETFONT | DS_FIXEDSYS;

const TextPair kClearLogText{L"C&lear log", L"ログを消去(&L)"};
const TextPair kDockText{L"&Dock/Undock", L"ドッキング切り替え(&D)"};

// These positions last only until OnInitDialog calls OnSize, which lays the controls out again
// from the real client area.
const DialogItem kLogWindowItems[] = {
    {kTabClass, kLogTabId, 86, 0, 50, 30, 0, 0, {}},
    {kRichEditClass, kFullLogViewId, 7, 7, 295, 162, kLogViewStyle, 0, {}},
};
const DialogItem kExtractedLogItems[] = {
    {kRichEditClass, kExtractedLogViewId, 7, 7, 295, 162, kLogViewStyle, 0, {}},
};

void SetWindowIcons(HWND window)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // LR_SHARED leaves the icons in the system's ownership, so nothing here destroys them.
    auto load = [&](int cx, int cy) {
        return reinterpret_cast<LPARAM>(
            LoadImageW(instance, MAKEINTRESOURCEW(kLogIconResource), IMAGE_ICON, cx, cy, LR_SHARED));
    };
    SendMessageW(window, WM_SETICON, ICON_BIG, load(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)));
    SendMessageW(window, WM_SETICON, ICON_SMALL, load(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)));
}

// Resets the system menu and appends a separator and the command to it for each pair.
void ExtendSystemMenu(HWND window, std::initializer_list<std::pair<UINT, const TextPair*>> items)
{
    // Passing TRUE drops an earlier modified menu and the next call fetches a fresh copy. Without
    // it, a second run on the same window would append the commands twice.
    GetSystemMenu(window, TRUE);
    HMENU menu = GetSystemMenu(window, FALSE);
    if (!menu)
        return;
    for (const auto& [id, text] : items) {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, id, text->Current().c_str());
    }
}

void BringUp(HWND window)
{
    if (window)
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
}

// The macros keep the sign, which matters on a monitor left of or above the primary one: x = -10
// stays -10, where a plain LOWORD would give 65526.
POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

} // namespace

// ---- extracted-log window ----

void CLogVadavuvuDlg_Child::BuildTemplate(CDialogTemplate& tmpl)
{
    std::wstring caption = CompanionCaption(CompanionWindowTitles::ExtractedLog);
    tmpl.Build({caption.c_str(), 309, 176, kLogWindowStyle}, kExtractedLogItems);
}

bool CLogVadavuvuDlg_Child::OnInitDialog()
{
    view_ = Item(kExtractedLogViewId);
    SetWindowIcons(Hwnd());
    ExtendSystemMenu(Hwnd(), {{kChildClearLogCommand, &kClearLogText}});
    RECT client{};
    GetClientRect(Hwnd(), &client);
    // view_ must be set before this call, as OnSize places the view only when it knows it. The
    // call also stores the client size that SetDocked reads later.
    OnSize(SIZE_RESTORED, client.right, client.bottom);
    return true;
}

bool CLogVadavuvuDlg_Child::OnCommand(int id, int, HWND)
{
    // Enter, Escape and the close box arrive as these ids. The window is hidden, not destroyed, so
    // its view keeps its text and ShowLogPage can bring it back.
    if (id == IDOK || id == IDCANCEL) {
        ShowWindow(Hwnd(), SW_HIDE);
        return true;
    }
    return false;
}

bool CLogVadavuvuDlg_Child::OnSize(UINT, int cx, int cy)
{
    // The size is stored even while the view is docked elsewhere, because SetDocked uses it when
    // the view comes back.
    width_ = cx;
    height_ = cy;
    // While docked the view lives in the log window, which places it.
    if (view_ && GetParent(view_) == Hwnd())
        MoveWindow(view_, 0, 0, cx, cy, TRUE);
    InvalidateRect(Hwnd(), nullptr, TRUE);
    return true;
}

bool CLogVadavuvuDlg_Child::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_CONTEXTMENU:
        // While docked, the view is a child of the log window, so its context menu request goes to
        // that window's OnMessage instead.
        if (view_ && reinterpret_cast<HWND>(wParam) == view_) {
            ShowLogCopyMenu(Hwnd(), view_, PointOf(lParam));
            result = 0;
            return true;
        }
        return false;
    case WM_SYSCOMMAND:
        if (wParam == kChildClearLogCommand) {
            ClearLog();
            result = 0;
            return true;
        }
        return false;
    }
    return false;
}

void CLogVadavuvuDlg_Child::ClearLog()
{
    if (beforeClear_)
        beforeClear_(beforeClearContext_);
    ClearLogView(view_);
}

// ---- log window ----

CLogVadavuvuDlg::CLogVadavuvuDlg()
{
    // The hook is a plain function pointer, so the object travels as its context. The child is a
    // member and cannot outlive the pointer it is given.
    child_.SetBeforeClear([](void* self) { static_cast<CLogVadavuvuDlg*>(self)->FileReceivedLines(); }, this);
}

CLogVadavuvuDlg::~CLogVadavuvuDlg()
{
    // Destroying the windows here, while the members are still alive, lets OnDestroy use
    // drainTimer_ and sounds_.
    DestroyLogWindows();
}

void CLogVadavuvuDlg::BuildTemplate(CDialogTemplate& tmpl)
{
    std::wstring caption = CompanionCaption(CompanionWindowTitles::FullLog);
    tmpl.Build({caption.c_str(), 309, 176, kLogWindowStyle}, kLogWindowItems);
}

bool CLogVadavuvuDlg::CreateLogWindows(bool fullLog)
{
    // The views' window class comes with the RichEdit library.
    static HMODULE richEdit = LoadLibraryW(L"riched20.dll");
    (void)richEdit;
    // Must be set before Create: OnInitDialog ends in UpdateLayout, which reads it.
    fullLog_ = fullLog;
    if (!Create(nullptr))
        return false;
    if (ChildHwnd())
        ShowWindow(ChildHwnd(), SW_SHOW);
    if (fullLog_)
        ShowWindow(Hwnd(), SW_SHOW);
    return true;
}

void CLogVadavuvuDlg::DestroyLogWindows()
{
    // The IsWindow tests make a second call harmless, as when the destructor follows an explicit
    // call.
    if (Hwnd() && IsWindow(Hwnd()))
        DestroyWindow(Hwnd());
    if (ChildHwnd() && IsWindow(ChildHwnd()))
        DestroyWindow(ChildHwnd());
}

HWND CLogVadavuvuDlg::View(int index) const
{
    if (index != 0 && index != 1)
        return nullptr;
    HWND view = views_[index];
    // A stored handle can outlive its window: while docked, the extracted view is destroyed along
    // with the log window. Callers therefore get null for a dead view.
    return view && IsWindow(view) ? view : nullptr;
}

bool CLogVadavuvuDlg::OnInitDialog()
{
    SetWindowIcons(Hwnd());
    // Has to come before views_[1] is filled below, since the child's own OnInitDialog finds the
    // view that child_.View() returns.
    child_.Create(nullptr);
    ExtendSystemMenu(Hwnd(), {{kClearLogCommand, &kClearLogText}, {kDockCommand, &kDockText}});

    tab_ = Item(kLogTabId);
    fullView_ = Item(kFullLogViewId);
    if (!loaded_) {
        const CompanionWindowTitle* pages[] = {&CompanionWindowTitles::FullLog, &CompanionWindowTitles::ExtractedLog};
        for (int page = 0; page < 2; ++page) {
            std::wstring text = pages[page]->name.Current();
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = text.data();
            SendMessageW(tab_, TCM_INSERTITEMW, page, reinterpret_cast<LPARAM>(&item));
        }
        views_[0] = fullView_;
        views_[1] = child_.View();
        loaded_ = true;
    }
    LoadSettings();
    ReportInvalidPatterns();

    sounds_ = std::make_unique<CSamplePlayer>(Hwnd(), 3);

    RECT client{};
    GetClientRect(Hwnd(), &client);
    OnSize(SIZE_RESTORED, client.right, client.bottom);
    return true;
}

void CLogVadavuvuDlg::OnDestroy()
{
    drainTimer_.Stop(Hwnd());
    if (sounds_) {
        sounds_->Release();
        sounds_.reset();
    }
}

bool CLogVadavuvuDlg::OnSize(UINT, int cx, int cy)
{
    width_ = cx;
    height_ = cy;
    UpdateLayout();
    return true;
}

bool CLogVadavuvuDlg::OnCommand(int id, int, HWND)
{
    if (id == IDOK || id == IDCANCEL) {
        ShowWindow(Hwnd(), SW_HIDE);
        return true;
    }
    return false;
}

bool CLogVadavuvuDlg::OnNotify(int id, NMHDR* header, LRESULT& result)
{
    // A click also arrives for the page already selected, and ShowOnlyPage then gives the focus
    // back to its view. The cast is needed because NM_CLICK is negative and the code field
    // unsigned.
    if (id != kLogTabId || header->code != static_cast<UINT>(NM_CLICK))
        return false;
    int page = static_cast<int>(SendMessageW(tab_, TCM_GETCURSEL, 0, 0));
    if (page == 0 || page == 1)
        ShowOnlyPage(page);
    result = 0;
    return true;
}

bool CLogVadavuvuDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_COPYDATA: {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        // The sender reads the result: 1 for an accepted record, 0 for a refused one. The record's
        // memory is valid only until this message returns.
        result = data && OnLogLine(*data) ? 1 : 0;
        return true;
    }
    case WM_TIMER:
        if (wParam == kDrainTimerId) {
            OnDrainTimer();
            result = 0;
            return true;
        }
        if (wParam != kRefreshTimerId)
            return false;
        OnRefreshTimer();
        result = 0;
        return true;
    case WM_CONTEXTMENU: {
        HWND from = reinterpret_cast<HWND>(wParam);
        // The null test is needed because View returns null for a missing view, which a null
        // sender would otherwise match.
        if (!from || (from != View(0) && from != View(1)))
            return false;
        ShowLogCopyMenu(Hwnd(), from, PointOf(lParam));
        result = 0;
        return true;
    }
    case WM_SYSCOMMAND: {
        bool handled = false;
        OnSysCommand(static_cast<UINT>(wParam), handled);
        result = 0;
        return handled;
    }
    }
    return false;
}

void CLogVadavuvuDlg::OnSysCommand(UINT id, bool& handled)
{
    handled = true;
    if (id == kClearLogCommand) {
        ClearLog();
        return;
    }
    if (id != kDockCommand) {
        handled = false; // move, size, close and the rest
        return;
    }
    SetDocked(!docked, true);
}

void CLogVadavuvuDlg::SetDocked(bool dock, bool switchChildWindow)
{
    docked = dock;
    SetWindowTextW(Hwnd(),
                   CompanionCaption(docked ? CompanionWindowTitles::DockedLog : CompanionWindowTitles::FullLog).c_str());
    HWND extracted = View(1);
    if (!docked) {
        ShowWindow(tab_, SW_HIDE);
        if (switchChildWindow)
            ShowWindow(ChildHwnd(), SW_SHOW);
        // Either view may have been hidden as the unselected page, so undocking shows both again.
        ShowWindow(fullView_, SW_SHOW);
        if (extracted) {
            SetParent(extracted, ChildHwnd());
            ShowWindow(extracted, SW_SHOW);
        }
    } else {
        ShowWindow(tab_, SW_SHOW);
        if (switchChildWindow)
            ShowWindow(ChildHwnd(), SW_HIDE);
        if (extracted)
            SetParent(extracted, Hwnd());
        int page = static_cast<int>(SendMessageW(tab_, TCM_GETCURSEL, 0, 0));
        if (page == 0 || page == 1) {
            ShowWindow(View(page), SW_SHOW);
            ShowWindow(View(1 - page), SW_HIDE);
        }
    }
    // Final when undocked. When docked, UpdateLayout below moves the view again, under the strip.
    if (extracted)
        MoveWindow(extracted, 0, 0, child_.ClientWidth(), child_.ClientHeight(), TRUE);
    InvalidateRect(ChildHwnd(), nullptr, TRUE);
    UpdateLayout();
}

void CLogVadavuvuDlg::UpdateLayout()
{
    // A size message can arrive before OnInitDialog has found the controls.
    if (!tab_)
        return;
    int strip = 0;
    RECT item{};
    // The strip is one tab's height plus 2: a tab from 2 to 22 gives 22, so in a client area 300
    // high the view starts at 22 and is 278 high. Undocked, the strip stays 0 and the view starts
    // at the top.
    if (docked && SendMessageW(tab_, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item)))
        strip = item.bottom - item.top + 2;
    MoveWindow(tab_, 0, 0, width_, strip, TRUE);
    if (fullLog_)
        MoveView(fullView_, strip);
    if (docked)
        MoveView(View(1), strip);
    InvalidateRect(Hwnd(), nullptr, TRUE);
}

void CLogVadavuvuDlg::MoveView(HWND view, int y)
{
    if (view)
        MoveWindow(view, 0, y, width_, height_ - y, TRUE);
}

// The page must be 0 or 1, as 1 - page names the other view; callers check it. With the full log
// off, page 0 leaves both views hidden.
void CLogVadavuvuDlg::ShowOnlyPage(int page)
{
    SetFocus(View(page));
    ShowWindow(View(1 - page), SW_HIDE);
    if (fullLog_ || page == 1)
        ShowWindow(View(page), SW_SHOW);
}

void CLogVadavuvuDlg::SelectPage(int page)
{
    if (page != 0 && page != 1)
        return;
    // Setting the selection by message sends no click notification, so the views are switched
    // explicitly.
    SendMessageW(tab_, TCM_SETCURSEL, page, 0);
    ShowOnlyPage(page);
}

void CLogVadavuvuDlg::ClearLog()
{
    // The strip keeps its page while undocked and hidden.
    int page = static_cast<int>(SendMessageW(tab_, TCM_GETCURSEL, 0, 0));
    if (page != 0 && page != 1)
        return;
    if (!fullLog_ && page != 1)
        return;
    FileReceivedLines();
    ClearLogView(View(page));
}

void CLogVadavuvuDlg::ShowLogPage(int page)
{
    if (!Hwnd())
        return;
    // Undocked, the extracted log has its own window and the strip plays no part. Otherwise the
    // log window is the target, and its page is switched only while docked.
    if (page == 1 && !docked) {
        BringUp(ChildHwnd());
        return;
    }
    if (fullLog_)
        BringUp(Hwnd());
    if (!docked || (page != 0 && page != 1))
        return;
    SendMessageW(tab_, TCM_SETCURSEL, page, 0);
    SetFocus(View(page));
    ShowWindow(View(1 - page), SW_HIDE);
    if (page == 1 || fullLog_)
        ShowWindow(View(page), SW_SHOW);
}
