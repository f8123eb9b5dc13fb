/*
 * Reads windows that belong to another process and waits on what they show. Messages go out with a
 * five-second limit, so a hung launcher fails a check instead of blocking the test run. List view
 * text takes a detour through memory allocated in the target process, while colours are read from
 * the screen itself. The pixel wait polls the same screen copy that callers can use to build their
 * expected pixels.
 */
#include "tests/companions/remote_windows.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstddef>

#include "common/hub.h"

namespace companion_test {

LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR reply = 0;
    SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &reply);
    return static_cast<LRESULT>(reply);
}

std::wstring RemoteText(HWND window)
{
    wchar_t text[512] = {};
    DWORD_PTR got = 0;
    // The zeroed buffer makes a timeout read as an empty string; longer text is cut to 511
    // characters and the terminator.
    SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &got);
    return text;
}

std::wstring RemoteListCell(DWORD processId, HWND list, int row, int column)
{
    struct Cell {
        LVITEMW item;
        wchar_t text[256];
    };
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (!process)
        return L"<no process>";
    // Stays as the result when allocating, writing or reading the remote record fails, so a failed
    // comparison shows which stage was reached.
    std::wstring text = L"<unread>";
    void* remote = VirtualAllocEx(process, nullptr, sizeof(Cell), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (remote) {
        Cell cell{};
        cell.item.iSubItem = column;
        cell.item.cchTextMax = 256;
        // This must be an address in the target process, since the list view there writes through
        // it: the remote block's start plus the offset of the text.
        cell.item.pszText = reinterpret_cast<wchar_t*>(static_cast<char*>(remote) + offsetof(Cell, text));
        if (WriteProcessMemory(process, remote, &cell, sizeof cell, nullptr)) {
            Send(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(remote));
            if (ReadProcessMemory(process, remote, &cell, sizeof cell, nullptr)) {
                cell.text[255] = L'\0';
                text = cell.text;
            }
        }
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return text;
}

HWND SlotWindow(HWND hub, int slot) { return SlotToWindow(GetWindowLongW(hub, slot)); }

RECT WindowRect(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

SIZE ClientSize(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    return SIZE{client.right, client.bottom};
}

std::vector<DWORD> ScreenPixels(int x, int y, int width, int height)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    // The negative height makes the rows run top down, so pixel (x, y) is at index y * width + x.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    BitBlt(dc, 0, 0, width, height, screen, x, y, SRCCOPY);
    // GDI may batch the copy; it has to be finished before the bits are read directly.
    GdiFlush();
    std::vector<DWORD> pixels(static_cast<const DWORD*>(bits), static_cast<const DWORD*>(bits) + width * height);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    // The top byte of a BI_RGB pixel is unused, so it is cleared to keep it out of comparisons.
    for (DWORD& pixel : pixels)
        pixel &= 0xFFFFFF;
    return pixels;
}

namespace {
// Each channel may differ by up to 8: 0x102030 matches 0x182030 but not 0x192030.
bool CloseColours(DWORD a, DWORD b)
{
    for (int shift = 0; shift < 24; shift += 8) {
        int difference = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (difference > 8 || difference < -8)
            return false;
    }
    return true;
}
} // namespace

size_t WaitForScreenPixels(POINT at, int width, int height, const std::vector<DWORD>& expected, DWORD timeoutMs)
{
    size_t differing = 0;
    launcher_test::WaitFor(timeoutMs, [&] {
        std::vector<DWORD> shown = ScreenPixels(at.x, at.y, width, height);
        // A length mismatch starts the count at the whole area, so a non-empty area cannot pass on
        // its common part alone.
        differing = shown.size() == expected.size() ? 0 : shown.size();
        for (size_t i = 0; i < shown.size() && i < expected.size(); ++i)
            differing += !CloseColours(shown[i], expected[i]);
        return differing == 0;
    });
    return differing;
}

void CloseGame(launcher_test::LauncherGame& game, HWND gameWindow)
{
    // The watch timer must have seen the game window before it goes.
    EXPECT_TRUE(launcher_test::LetTheLauncherSeeTheGame(launcher_test::WaitHubWindow()));
    PostMessageW(gameWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.WaitExit(), 1);
    EXPECT_TRUE(game.Boxes().empty()) << testing::PrintToString(game.Boxes());
}

} // namespace companion_test
