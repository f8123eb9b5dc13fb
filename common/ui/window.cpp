#include "common/ui/window.h"

#include <commctrl.h>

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

CSubclassedWindow::~CSubclassedWindow()
{
    Unsubclass();
}

bool CSubclassedWindow::SubclassWindow(HWND window)
{
    if (hwnd_ || !IsWindow(window))
        return false;
    if (!SetWindowSubclass(window, SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this)))
        return false;
    hwnd_ = window;
    return true;
}

void CSubclassedWindow::Unsubclass()
{
    if (hwnd_ && IsWindow(hwnd_))
        RemoveWindowSubclass(hwnd_, SubclassProc, 1);
    hwnd_ = nullptr;
}

bool CSubclassedWindow::OnMessage(UINT, WPARAM, LPARAM, LRESULT&)
{
    return false;
}

LRESULT CSubclassedWindow::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefSubclassProc(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK CSubclassedWindow::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                                 DWORD_PTR data)
{
    auto* self = reinterpret_cast<CSubclassedWindow*>(data);
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, SubclassProc, 1);
        self->hwnd_ = nullptr;
        return DefSubclassProc(window, message, wParam, lParam);
    }
    LRESULT result = 0;
    if (self->OnMessage(message, wParam, lParam, result))
        return result;
    return DefSubclassProc(window, message, wParam, lParam);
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
