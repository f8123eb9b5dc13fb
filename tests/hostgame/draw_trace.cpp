// What the in-game library draws into the game's pictures, seen from the game: TextOutA, TextOutW,
// FillRect and LineTo redirected in this process by the project's interception kit, each call made from
// QvtDLL.dll written as a result line. Also keys pressed as the player presses them, and a wait
// until the library has looked at them.
//   draw text <x> <y> <text colour RRGGBB> <background mode> <background RRGGBB> <escaped text>
//   draw wtext <x> <y> <text colour RRGGBB> <background mode> <background RRGGBB> <escaped UTF-8 text>
//   draw fill <left> <top> <right> <bottom> <brush RRGGBB>
//   draw line <from x> <from y> <to x> <to y> <pen RRGGBB>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/detours.h"
#include "tests/hostgame/game_data.h"

namespace {

// Set from the modules' exports at the attach: `= TextOutA` would take the address of this program's
// own jump stub, and redirecting that would trace only the game's calls, never the library's.
decltype(&TextOutA) g_trueTextOutA = nullptr;
decltype(&TextOutW) g_trueTextOutW = nullptr;
decltype(&FillRect) g_trueFillRect = nullptr;
decltype(&LineTo) g_trueLineTo = nullptr;
bool g_traceAttached = false;

bool CalledFromLibrary(void* returnAddress)
{
    HMODULE library = GetModuleHandleW(L"QvtDLL.dll");
    HMODULE caller = nullptr;
    return library &&
           GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              static_cast<LPCWSTR>(returnAddress), &caller) &&
           caller == library;
}

unsigned long Rgb(COLORREF color)
{
    return (static_cast<unsigned long>(GetRValue(color)) << 16) | (GetGValue(color) << 8) | GetBValue(color);
}

BOOL WINAPI TraceTextOutA(HDC dc, int x, int y, LPCSTR text, int count)
{
    if (CalledFromLibrary(__builtin_return_address(0))) {
        std::string bytes = text && count > 0 ? std::string(text, static_cast<size_t>(count)) : std::string();
        HostgameResult("draw text %d %d %06lX %d %06lX %s", x, y, Rgb(GetTextColor(dc)), GetBkMode(dc),
                       Rgb(GetBkColor(dc)), EscapeBytes(bytes).c_str());
    }
    return g_trueTextOutA(dc, x, y, text, count);
}

BOOL WINAPI TraceTextOutW(HDC dc, int x, int y, LPCWSTR text, int count)
{
    if (CalledFromLibrary(__builtin_return_address(0))) {
        std::string utf8;
        if (text && count > 0) {
            int bytes = WideCharToMultiByte(CP_UTF8, 0, text, count, nullptr, 0, nullptr, nullptr);
            utf8.resize(bytes > 0 ? static_cast<size_t>(bytes) : 0);
            if (bytes > 0)
                WideCharToMultiByte(CP_UTF8, 0, text, count, utf8.data(), bytes, nullptr, nullptr);
        }
        HostgameResult("draw wtext %d %d %06lX %d %06lX %s", x, y, Rgb(GetTextColor(dc)), GetBkMode(dc),
                       Rgb(GetBkColor(dc)), EscapeBytes(utf8).c_str());
    }
    return g_trueTextOutW(dc, x, y, text, count);
}

int WINAPI TraceFillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    if (rect && CalledFromLibrary(__builtin_return_address(0))) {
        LOGBRUSH info{};
        GetObjectW(brush, sizeof info, &info);
        HostgameResult("draw fill %ld %ld %ld %ld %06lX", rect->left, rect->top, rect->right, rect->bottom,
                       Rgb(info.lbColor));
    }
    return g_trueFillRect(dc, rect, brush);
}

BOOL WINAPI TraceLineTo(HDC dc, int x, int y)
{
    if (CalledFromLibrary(__builtin_return_address(0))) {
        POINT from{};
        GetCurrentPositionEx(dc, &from);
        LOGPEN pen{};
        GetObjectW(GetCurrentObject(dc, OBJ_PEN), sizeof pen, &pen);
        HostgameResult("draw line %ld %ld %d %d %06lX", from.x, from.y, x, y, Rgb(pen.lopnColor));
    }
    return g_trueLineTo(dc, x, y);
}

} // namespace

// drawtrace: from here on the library's TextOutA, TextOutW, FillRect and LineTo calls are written as
// results.
void CmdDrawTrace(const ScenarioLine&)
{
    if (!g_traceAttached) {
        HMODULE gdi = GetModuleHandleW(L"gdi32.dll");
        HMODULE user = GetModuleHandleW(L"user32.dll");
        g_trueTextOutA = reinterpret_cast<decltype(&TextOutA)>(reinterpret_cast<void*>(GetProcAddress(gdi, "TextOutA")));
        g_trueTextOutW = reinterpret_cast<decltype(&TextOutW)>(reinterpret_cast<void*>(GetProcAddress(gdi, "TextOutW")));
        g_trueFillRect = reinterpret_cast<decltype(&FillRect)>(reinterpret_cast<void*>(GetProcAddress(user, "FillRect")));
        g_trueLineTo = reinterpret_cast<decltype(&LineTo)>(reinterpret_cast<void*>(GetProcAddress(gdi, "LineTo")));
        DetourTransactionBegin();
        DetourUpdateThread(GetCurrentThread());
        DetourAttach(reinterpret_cast<void**>(&g_trueTextOutA), reinterpret_cast<void*>(TraceTextOutA));
        DetourAttach(reinterpret_cast<void**>(&g_trueTextOutW), reinterpret_cast<void*>(TraceTextOutW));
        DetourAttach(reinterpret_cast<void**>(&g_trueFillRect), reinterpret_cast<void*>(TraceFillRect));
        DetourAttach(reinterpret_cast<void**>(&g_trueLineTo), reinterpret_cast<void*>(TraceLineTo));
        g_traceAttached = DetourTransactionCommit() == NO_ERROR;
    }
    HostgameResult("drawtrace %d", g_traceAttached ? 1 : 0);
}

// key <virtual key> down|up: the key as the keyboard sends it, to the game's window in front.
void CmdKey(const ScenarioLine& line)
{
    int key = WordInt(line, 0);
    bool up = line.words.size() > 1 && line.words[1] == "up";
    // Seen on a loaded machine: a key event that left the key's state unchanged for good, likely
    // one that found no window in front of the game's desktop. The game's window is put in front.
    HWND game = HostgameWindow();
    if (game && GetForegroundWindow() != game)
        SetForegroundWindow(game);
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(key);
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    UINT sent = SendInput(1, &input, sizeof input);
    // The key state follows the input asynchronously: wait until it shows the change, sending the
    // event again each second it does not (bounded, for a hang only).
    bool seen = false;
    DWORD lastSent = GetTickCount();
    for (DWORD start = lastSent; !seen && GetTickCount() - start < 60000; Sleep(seen ? 0 : 5)) {
        bool down = (GetAsyncKeyState(key) & 0x8000) != 0;
        seen = down != up;
        if (!seen && GetTickCount() - lastSent >= 1000) {
            if (game && GetForegroundWindow() != game)
                SetForegroundWindow(game);
            SendInput(1, &input, sizeof input);
            lastSent = GetTickCount();
        }
    }
    HostgameResult("key %d %s %u %d", key, up ? "up" : "down", sent, seen ? 1 : 0);
}

bool RedirectLibraryImport(const char* dll, const char* function, void* replacement)
{
    auto* base = reinterpret_cast<uint8_t*>(GetModuleHandleW(L"QvtDLL.dll"));
    if (base == nullptr)
        return false;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0)
        return false;
    for (auto* module = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         module->Name != 0; ++module) {
        if (_stricmp(reinterpret_cast<const char*>(base + module->Name), dll) != 0 || module->OriginalFirstThunk == 0)
            continue;
        auto* names = reinterpret_cast<const IMAGE_THUNK_DATA32*>(base + module->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA32*>(base + module->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL32(names->u1.Ordinal))
                continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0)
                continue;
            DWORD old = 0;
            if (!VirtualProtect(&slots->u1.Function, sizeof(DWORD), PAGE_READWRITE, &old))
                return false;
            slots->u1.Function = static_cast<DWORD>(reinterpret_cast<uintptr_t>(replacement));
            VirtualProtect(&slots->u1.Function, sizeof(DWORD), old, &old);
            return true;
        }
    }
    return false;
}

namespace {

// The library's reads of Ctrl, counted as they begin; each one starts a new look of its list
// watcher at the keyboard and the launcher, and the look before it has then been handed over.
std::atomic<unsigned> g_libraryCtrlReads{0};
HANDLE g_libraryReadEvent = nullptr;

SHORT WINAPI CountedGetAsyncKeyState(int key)
{
    if (key == VK_CONTROL) {
        g_libraryCtrlReads.fetch_add(1);
        SetEvent(g_libraryReadEvent);
    }
    return GetAsyncKeyState(key);
}

} // namespace

// listwait <x> <y> <text>: draws the text at (x, y), again and again as a list draws its rows, until
// the library has looked at the keys and the launcher's quick-search field afresh since this line
// and handed what it saw to the game's thread: the next row drawn sees the state of now.
// "listwait 1", or "listwait 0" when the library does not read the keys (bounded, for a hang only).
void CmdListWait(const ScenarioLine& line)
{
    static const bool redirected = [] {
        g_libraryReadEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        return RedirectLibraryImport("user32.dll", "GetAsyncKeyState", reinterpret_cast<void*>(&CountedGetAsyncKeyState));
    }();
    const std::string text = RestAfterWords(line, 2);
    const unsigned start = g_libraryCtrlReads.load();
    bool seen = false;
    for (DWORD begun = GetTickCount(); redirected && !seen && GetTickCount() - begun < 60000;) {
        TabbedTextOutA(HostgameBackDC(), WordInt(line, 0), WordInt(line, 1), text.c_str(), static_cast<int>(text.size()),
                       0, nullptr, 0);
        // Rows keep coming while the library looks: it looks only while lists are drawn.
        seen = g_libraryCtrlReads.load() - start >= 2;
        if (!seen)
            WaitForSingleObject(g_libraryReadEvent, 100);
    }
    HostgameResult("listwait %d", seen ? 1 : 0);
}

// savebmp <file>: the back buffer as a 24-bit BMP file, for a person to look at.
void CmdSaveBmp(const ScenarioLine& line)
{
    std::string name = line.words.empty() ? std::string("screen.bmp") : DecodeEscapes(line.words[0]);
    HostgameResult("savebmp %d", WriteBackBufferBmp(name) ? 1 : 0);
}
