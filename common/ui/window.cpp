#include "common/ui/window.h"

#include <commctrl.h>

#include <vector>

namespace {
// The window being created on this thread: messages that arrive before CreateWindowExW returns
// (WM_GETMINMAXINFO comes before WM_NCCREATE) find their object here.
thread_local CWindowBase* g_creatingWindow = nullptr;
} // namespace

CWindowBase::~CWindowBase()
{
    DestroyWindow();
}

HWND CWindowBase::Create(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle, int x, int y,
                         int width, int height, HWND parent, HMENU menuOrId)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{sizeof(wc)};
    if (!GetClassInfoExW(instance, className, &wc)) {
        wc = WNDCLASSEXW{sizeof(wc)};
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = className;
        PrepareWindowClass(wc);
        if (!RegisterClassExW(&wc))
            return nullptr;
    }
    g_creatingWindow = this;
    HWND window = CreateWindowExW(exStyle, className, title, style, x, y, width, height, parent, menuOrId, instance,
                                  this);
    g_creatingWindow = nullptr;
    return window;
}

void CWindowBase::DestroyWindow()
{
    if (hwnd_ && IsWindow(hwnd_))
        ::DestroyWindow(hwnd_);
    hwnd_ = nullptr;
}

bool CWindowBase::OnMessage(UINT, WPARAM, LPARAM, LRESULT&)
{
    return false;
}

LRESULT CALLBACK CWindowBase::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<CWindowBase*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self && g_creatingWindow) {
        self = g_creatingWindow;
        g_creatingWindow = nullptr;
        self->hwnd_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);

    LRESULT result = 0;
    bool handled = self->OnMessage(message, wParam, lParam, result);
    if (!handled)
        result = DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        self->OnFinalMessage();
    }
    return result;
}

namespace {
// A subclassed window: the object that sees its messages first (none once it let go while another
// subclass sat above it) and the procedure its messages go on to.
struct SubclassEntry {
    HWND window;
    CSubclassedWindow* self;
    WNDPROC previous;
};

// The subclassed windows of this thread (a window procedure runs on its window's thread, so no
// lock). Never freed: a window destroyed at the thread's end may still look itself up.
thread_local std::vector<SubclassEntry>* g_subclassed = nullptr;

std::vector<SubclassEntry>& Subclassed()
{
    if (!g_subclassed)
        g_subclassed = new std::vector<SubclassEntry>();
    return *g_subclassed;
}

SubclassEntry* FindSubclass(HWND window)
{
    for (SubclassEntry& entry : Subclassed())
        if (entry.window == window)
            return &entry;
    return nullptr;
}

void ForgetSubclass(HWND window)
{
    auto& entries = Subclassed();
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (it->window == window) {
            entries.erase(it);
            return;
        }
}
} // namespace

CSubclassedWindow::~CSubclassedWindow()
{
    Unsubclass();
}

bool CSubclassedWindow::SubclassWindow(HWND window)
{
    if (hwnd_ || !IsWindow(window) || GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId())
        return false;
    if (SubclassEntry* entry = FindSubclass(window)) {
        // Still in the chain after an earlier object let go: this one takes its place.
        if (entry->self)
            return false;
        entry->self = this;
        hwnd_ = window;
        return true;
    }
    // The window procedure is replaced directly rather than through comctl32's subclass stack,
    // which looks the window's property up on every message (a server round trip under Wine):
    // a list of thousands of rows is filled with thousands of messages.
    SetLastError(0);
    auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CSubclassedWindow::SubclassProc)));
    if (!previous && GetLastError() != 0)
        return false;
    Subclassed().push_back({window, this, previous});
    hwnd_ = window;
    return true;
}

void CSubclassedWindow::Unsubclass()
{
    if (hwnd_ && IsWindow(hwnd_)) {
        if (SubclassEntry* entry = FindSubclass(hwnd_)) {
            // Another subclass above this one would be cut off by putting the old procedure back;
            // then this one stays in the chain and only passes messages on.
            if (GetWindowLongPtrW(hwnd_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&CSubclassedWindow::SubclassProc)) {
                SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(entry->previous));
                ForgetSubclass(hwnd_);
            } else {
                entry->self = nullptr;
            }
        }
    }
    hwnd_ = nullptr;
}

bool CSubclassedWindow::OnMessage(UINT, WPARAM, LPARAM, LRESULT&)
{
    return false;
}

LRESULT CSubclassedWindow::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    SubclassEntry* entry = hwnd_ ? FindSubclass(hwnd_) : nullptr;
    if (!entry)
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    return CallWindowProcW(entry->previous, hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK CSubclassedWindow::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    SubclassEntry* entry = FindSubclass(window);
    if (!entry)
        return DefWindowProcW(window, message, wParam, lParam);
    // Copied: a handler may subclass other windows, which moves the entries.
    WNDPROC previous = entry->previous;
    CSubclassedWindow* self = entry->self;
    if (message == WM_NCDESTROY) {
        if (GetWindowLongPtrW(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&CSubclassedWindow::SubclassProc))
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        ForgetSubclass(window);
        if (self)
            self->hwnd_ = nullptr;
        return CallWindowProcW(previous, window, message, wParam, lParam);
    }
    LRESULT result = 0;
    if (self && self->OnMessage(message, wParam, lParam, result))
        return result;
    return CallWindowProcW(previous, window, message, wParam, lParam);
}

LRESULT CCustomDraw::DispatchCustomDraw(NMCUSTOMDRAW* draw)
{
    switch (draw->dwDrawStage) {
    case CDDS_PREPAINT:
        return OnPrePaint(draw);
    case CDDS_POSTPAINT:
        return OnPostPaint(draw);
    case CDDS_ITEMPREPAINT:
        return OnItemPrePaint(draw);
    case CDDS_ITEMPOSTPAINT:
        return OnItemPostPaint(draw);
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
        return OnSubItemPrePaint(draw);
    }
    return CDRF_DODEFAULT;
}

bool DefaultOwnerDrawReply(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_MEASUREITEM: {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (measure->CtlType == ODT_MENU) {
            measure->itemHeight = GetSystemMetrics(SM_CYMENU);
        } else {
            HWND control = GetDlgItem(dialog, static_cast<int>(wParam));
            HDC dc = GetDC(control ? control : dialog);
            HFONT font = reinterpret_cast<HFONT>(SendMessageW(control ? control : dialog, WM_GETFONT, 0, 0));
            HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
            TEXTMETRICW metrics{};
            GetTextMetricsW(dc, &metrics);
            if (old)
                SelectObject(dc, old);
            ReleaseDC(control ? control : dialog, dc);
            measure->itemHeight = metrics.tmHeight;
        }
        result = TRUE;
        return true;
    }
    case WM_COMPAREITEM:
        result = 0;
        return true;
    case WM_DELETEITEM:
        result = 1;
        return true;
    }
    return false;
}

POINT KeepWindowInArea(int x, int y, int width, int height, const RECT& area)
{
    // The caption edge wins: a window larger than the area keeps its top-left corner inside.
    POINT place{x, y};
    if (place.x > area.right - width)
        place.x = area.right - width;
    if (place.x < area.left)
        place.x = area.left;
    if (place.y > area.bottom - height)
        place.y = area.bottom - height;
    if (place.y < area.top)
        place.y = area.top;
    return place;
}

void CenterWindowOnParent(HWND window)
{
    RECT area{};
    HWND parent = GetParent(window);
    if (!parent)
        parent = GetWindow(window, GW_OWNER);
    bool onParent = parent && IsWindowVisible(parent) && !IsIconic(parent);
    if (onParent)
        GetWindowRect(parent, &area);
    else
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    RECT rect{};
    GetWindowRect(window, &rect);
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    int x = area.left + (area.right - area.left - width) / 2;
    int y = area.top + (area.bottom - area.top - height) / 2;
    // Centred on an owner near a screen edge, a large dialog would put its caption off the screen,
    // where it cannot be dragged back: it is kept inside the work area of the owner's monitor.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    HMONITOR handle = MonitorFromWindow(onParent ? parent : window, MONITOR_DEFAULTTONEAREST);
    if (handle && GetMonitorInfoW(handle, &monitor)) {
        POINT place = KeepWindowInArea(x, y, width, height, monitor.rcWork);
        x = place.x;
        y = place.y;
    }
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
