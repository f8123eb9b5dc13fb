// The test game: behaves like the host game as far as the in-game library observes it. It runs the
// scenario file given on its command line (default "scenario.txt" beside it, and a built-in demo
// when that is missing) and writes what happened to the result file (default
// "hostgame-result.txt" beside it). See README.md.
#include <windows.h>
#include <mmsystem.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/hostgame/game_data.h"
#include "tests/hostgame/window_commands.h"
#include "tests/hostgame/game_equip.h"
#include "tests/hostgame/game_files.h"
#include "tests/hostgame/game_save.h"
#include "tests/hostgame/scenario.h"

// The engine marker that the launcher looks for in the game program.
extern "C" __attribute__((used)) const char kEngineMarker[] = "hspwnd0";

namespace {

// ---- what the process looked like before any of its own code ran ----

constexpr wchar_t kLibraryName[] = L"QvtDLL.dll";

// Follows a chain of jumps from `code`; true when one of them leads into `module`.
bool JumpsInto(const BYTE* code, HMODULE module)
{
    // A null module gives false as well, so a check made while the library is not loaded reports
    // "not detoured" and no headers are read through address zero. A null code pointer stands for
    // an export that was not found.
    if (!code || !module)
        return false;
    auto base = reinterpret_cast<const BYTE*>(module);
    auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    // e_lfanew is the offset of the NT headers from the image start, and SizeOfImage is the mapped
    // size, so base up to but not including end covers the whole loaded module.
    auto nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const BYTE* end = base + nt->OptionalHeader.SizeOfImage;
    // At most four jumps are followed, so a chain that loops back on itself still ends. The range
    // test comes after a hop: a jump to a thunk that itself jumps into the module returns true on
    // the second pass, while code that starts with anything but a known jump returns false.
    for (int hop = 0; hop < 4; ++hop) {
        MEMORY_BASIC_INFORMATION info{};
        // The page is queried before its bytes are read, on every hop, because a jump target may
        // be unmapped. Touching a no-access or guard page would raise an exception instead of
        // giving an answer.
        if (!VirtualQuery(code, &info, sizeof(info)) || info.State != MEM_COMMIT ||
            (info.Protect & (PAGE_NOACCESS | PAGE_GUARD)))
            return false;
        if (code[0] == 0xE9) {
            // E9 is a near jump whose signed 32-bit distance counts from the next instruction,
            // five bytes on. With code at 0x1000 and rel 0x20 the target is 0x1025. The distance
            // is not aligned, hence memcpy.
            LONG rel;
            memcpy(&rel, code + 1, 4);
            code = code + 5 + rel;
        } else if (code[0] == 0xFF && code[1] == 0x25) {
            // In 32-bit code FF 25 jumps through memory: the four bytes after the opcode are the
            // address of a slot, and the slot holds the target. Copying four bytes into a pointer
            // relies on the 32-bit build.
            const BYTE* const* slot;
            memcpy(&slot, code + 2, 4);
            code = *slot;
        } else {
            return false;
        }
        if (code >= base && code < end)
            return true;
    }
    return false;
}

// Both flags have constant initialisers, so no start-up constructor runs later to overwrite what
// EarlyCheck stored in them.
bool g_libraryAtStart = false;
bool g_heapAllocDetouredAtStart = false;

// Runs before the game's entry point and its runtime's first allocation: the library must already
// be loaded and its detours in force by now.
void NTAPI EarlyCheck(PVOID, DWORD reason, PVOID)
{
    // The loader also calls TLS callbacks for thread starts, thread ends and process exit. Letting
    // those through would replace the start-up findings with later ones.
    if (reason != DLL_PROCESS_ATTACH)
        return;
    // GetModuleHandleW finds a module that is already loaded and does not load one, so asking does
    // not change the answer.
    HMODULE library = GetModuleHandleW(kLibraryName);
    g_libraryAtStart = library != nullptr;
    auto heapAlloc = reinterpret_cast<const BYTE*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "HeapAlloc"));
    g_heapAllocDetouredAtStart = JumpsInto(heapAlloc, library);
}
// The linker sorts the .CRT$XL pieces into the image's TLS callback array, which the loader walks
// before the entry point. Nothing refers to this pointer by name, so "used" keeps it from being
// dropped.
extern "C" __attribute__((section(".CRT$XLB"), used)) const PIMAGE_TLS_CALLBACK g_earlyCheck = EarlyCheck;

// ---- results ----

FILE* g_result = nullptr;

// One line of the result file, written at once so a test reading it meanwhile sees whole lines.
void ResultV(const char* format, va_list args)
{
    // When the result file could not be opened the scenario still runs, and its results are
    // dropped.
    if (!g_result)
        return;
    vfprintf(g_result, format, args);
    fputc('\n', g_result);
    fflush(g_result);
}

// Collects the arguments for ResultV. One variadic function cannot pass its arguments straight on
// to another, so this and HostgameResult share the va_list form.
void Result(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ResultV(format, args);
    va_end(args);
}

// ---- the game ----

using PluginFunction = int(__stdcall*)(int, int, int, int);

// A plug-in entry point, known by its DLL and its decorated stdcall name; function stays null
// until the "plugins" command binds it.
struct Plugin {
    const char* module;
    const char* name;
    PluginFunction function;
};

// In the order the library binds them.
Plugin g_plugins[] = {
    {"hspext_ext.dll", "_gfini@16", nullptr},   {"z.hpi", "_zOpen@16", nullptr},
    {"z.hpi", "_zRead@16", nullptr},            {"z.hpi", "_zClose@16", nullptr},
    {"hmm.dll", "_DMLOADFNAME@16", nullptr},    {"hmm.dll", "_DMPLAY@16", nullptr},
    {"hmm.dll", "_DMSTOP@16", nullptr},         {"z.hpi", "_zWrite@16", nullptr},
};
// These values index g_plugins, so both lists must keep the same order: kZRead is 2 and must find
// _zRead@16 in the third entry. A new entry needs its place in both.
enum PluginIndex { kGfini, kZOpen, kZRead, kZClose, kDmLoad, kDmPlay, kDmStop, kZWrite };

// Returns -999 for an entry that is not bound, so a scenario that calls a plug-in before "plugins"
// gets a recognisable number in its result. Callers pass pointers as int, which holds an address
// only in a 32-bit build.
int CallPlugin(PluginIndex index, int a, int b, int c, int d)
{
    PluginFunction function = g_plugins[index].function;
    return function ? function(a, b, c, d) : -999;
}

// The state the commands share from one scenario line to the next. The width and height size the
// window's client area, the back buffer and the copy made by "frame", so they must agree
// throughout.
struct Game {
    HWND window = nullptr;
    HDC backDC = nullptr;
    HBITMAP backBitmap = nullptr;
    HFONT font = nullptr;
    int width = 800;
    int height = 600;
    bool closed = false;
    // The handle from the latest "zopen", used by "zread", "zwrite" and "zclose"; opening again
    // replaces it, so a scenario works on one such file at a time.
    int zHandle = 0;
    std::string zBuffer;
    struct Block {
        char* data;
        size_t size;
    };
    // Blocks made by "heap" stay allocated until the process ends, which keeps the numbers that
    // "poke" uses valid for the whole scenario.
    std::vector<Block> blocks;
    int exitCode = 0;
    bool exitNow = false;
};
Game g_game;

LRESULT CALLBACK GameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Logged before the switch, so messages that are handled here and never reach DefWindowProcW
    // are passed to the log too.
    LogGameInput(message, wParam, lParam);
    switch (message) {
    case WM_PAINT: {
        // Frames reach the window only through the scenario's "frame": one full BitBlt each.
        PAINTSTRUCT paint;
        // The pair marks the window as painted. Without it Windows would go on producing WM_PAINT,
        // and the PeekMessageW loop in Pump would not run dry.
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_CLOSE:
        // This flag makes Pump return early, ends the scenario loop in wWinMain and tells it that
        // the window has already been destroyed.
        g_game.closed = true;
        DestroyWindow(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Handles window messages for the given time, or until the window is closed. The queue is drained
// at least once even for 0, which is how CmdWindow uses it.
void Pump(DWORD milliseconds)
{
    DWORD start = GetTickCount();
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // Unsigned subtraction stays right when the tick count wraps: a start of 0xFFFFFFF0 and a
        // reading of 0x10 give 32 milliseconds.
        DWORD elapsed = GetTickCount() - start;
        if (g_game.closed || elapsed >= milliseconds)
            return;
        // Sleeps until input arrives or the time is up. The check above guarantees elapsed <
        // milliseconds, so the remainder cannot wrap to a huge wait.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - elapsed, QS_ALLINPUT);
    }
}

// Converts from the system's ANSI code page, first asking for the length and then filling the
// string. The length is passed explicitly, so no terminator is counted, and empty text gives an
// empty string.
std::wstring Widen(const std::string& text)
{
    int size = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(size, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

std::string Utf8(const std::wstring& text)
{
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), size, nullptr, nullptr);
    return narrow;
}

// ---- commands ----

void CmdWindow(const ScenarioLine& line)
{
    std::string title = RestAfterWords(line, 0);
    // The first call creates the window and the back buffer; while the window exists, later calls
    // change its title and leave the drawing alone.
    if (!g_game.window) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = GameWindowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = L"hspwnd0";
        RegisterClassW(&windowClass);
        // Grows the rectangle from client size to outer size, so that the area inside the frame is
        // the same 800 by 600 as the back buffer.
        RECT frame{0, 0, g_game.width, g_game.height};
        AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
        g_game.window = CreateWindowW(L"hspwnd0", Widen(title).c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                      frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
        HDC windowDC = GetDC(g_game.window);
        g_game.backDC = CreateCompatibleDC(windowDC);
        // The bitmap is made from the window's DC because a new memory DC holds a one-pixel
        // monochrome bitmap, and a bitmap compatible with that would have no colours.
        g_game.backBitmap = CreateCompatibleBitmap(windowDC, g_game.width, g_game.height);
        SelectObject(g_game.backDC, g_game.backBitmap);
        ReleaseDC(g_game.window, windowDC);
        SetBkMode(g_game.backDC, TRANSPARENT);
        SetTextColor(g_game.backDC, RGB(255, 255, 255));
        Pump(0);
    } else {
        SetWindowTextW(g_game.window, Widen(title).c_str());
    }
    Result("window %d", g_game.window != nullptr);
}

void CmdTitle(const ScenarioLine&)
{
    wchar_t title[512] = {};
    GetWindowTextW(g_game.window, title, 512);
    Result("title %s", Utf8(title).c_str());
}

void CmdFont(const ScenarioLine& line)
{
    std::string face = RestAfterWords(line, 1);
    HFONT font = CreateFontA(WordInt(line, 0, -12), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0,
                             0, 0, face.empty() ? "Arial" : face.c_str());
    // The new font goes in before the old one is deleted, since a GDI object must not be deleted
    // while it is selected into a DC. The default height of -12 is negative, which asks for
    // character height rather than cell height.
    SelectObject(g_game.backDC, font);
    if (g_game.font)
        DeleteObject(g_game.font);
    g_game.font = font;
    Result("font %d", font != nullptr);
}

void CmdColor(const ScenarioLine& line)
{
    // The scenario writes colours as RRGGBB while a COLORREF keeps red in its lowest byte, so the
    // parts are taken out one by one: FFD700 becomes RGB(255, 215, 0). With no word the colour is
    // white.
    unsigned long rgb = line.words.empty() ? 0xFFFFFF : std::strtoul(line.words[0].c_str(), nullptr, 16);
    SetTextColor(g_game.backDC, RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    Result("color %06lX", rgb);
}

void CmdTextColor(const ScenarioLine&)
{
    COLORREF color = GetTextColor(g_game.backDC);
    Result("textcolor %02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
}

void CmdText(const ScenarioLine& line)
{
    std::string text = RestAfterWords(line, 2);
    LONG extent = TabbedTextOutA(g_game.backDC, WordInt(line, 0), WordInt(line, 1), text.data(),
                                 static_cast<int>(text.size()), 0, nullptr, 0);
    // TabbedTextOutA returns the height in the high word and the width in the low word; the width
    // in pixels is what gets reported.
    Result("text %d", static_cast<int>(LOWORD(extent)));
}

void CmdClear(const ScenarioLine&)
{
    RECT all{0, 0, g_game.width, g_game.height};
    FillRect(g_game.backDC, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    Result("clear");
}

// Fills the back buffer so that every pixel says where it is: red x % 256, green y % 256, blue
// 16 * (x / 256) + y / 256. A picture taken of the window then tells which pixel each of its own
// came from.
void CmdPositions(const ScenarioLine&)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = g_game.width;
    info.bmiHeader.biHeight = -g_game.height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> pixels(static_cast<size_t>(g_game.width) * static_cast<size_t>(g_game.height));
    for (int y = 0; y < g_game.height; ++y) {
        for (int x = 0; x < g_game.width; ++x) {
            // Blue carries the high parts that red and green lose. Pixel (300, 260) gets red 44,
            // green 4 and blue 16 * 1 + 1 = 17, or 2C0411. At 800 by 600 blue reaches at most 16 *
            // 3 + 2 = 50, so it stays within its byte.
            const DWORD blue = static_cast<DWORD>(16 * (x / 256) + y / 256);
            pixels[static_cast<size_t>(y) * g_game.width + x] =
                (static_cast<DWORD>(x % 256) << 16) | (static_cast<DWORD>(y % 256) << 8) | blue;
        }
    }
    // Not BitBlt: that is the library's frame path.
    int lines = SetDIBitsToDevice(g_game.backDC, 0, 0, g_game.width, g_game.height, 0, 0, 0, g_game.height,
                                  pixels.data(), &info, DIB_RGB_COLORS);
    // SetDIBitsToDevice returns the number of scan lines it set, so only the full height counts as
    // success.
    Result("positions %d", lines == g_game.height ? 1 : 0);
}

// fill <left> <top> <right> <bottom> <rrggbb>: a box of one colour in the back buffer.
void CmdFill(const ScenarioLine& line)
{
    // FillRect leaves out the right and bottom edges: "fill 10 10 20 20" colours 10 by 10 pixels,
    // 10 to 19 each way. A missing colour word means black.
    RECT box{WordInt(line, 0), WordInt(line, 1), WordInt(line, 2), WordInt(line, 3)};
    const unsigned long rgb = line.words.size() > 4 ? std::strtoul(line.words[4].c_str(), nullptr, 16) : 0;
    HBRUSH brush = CreateSolidBrush(RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    const int filled = FillRect(g_game.backDC, &box, brush);
    DeleteObject(brush);
    Result("fill %d", filled ? 1 : 0);
}

// Moves the game window (its outer frame) to x, y on the screen.
void CmdMove(const ScenarioLine& line)
{
    // The zero width and height are ignored because of SWP_NOSIZE; the other flags keep the
    // window's place in the stacking order and do not activate it.
    BOOL moved = g_game.window && SetWindowPos(g_game.window, nullptr, WordInt(line, 0), WordInt(line, 1), 0, 0,
                                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Result("move %d", moved ? 1 : 0);
}

// Copies the whole back buffer to the window in one BitBlt. Whatever the drawing commands did
// before stays off the screen until this runs.
void CmdFrame(const ScenarioLine&)
{
    HDC windowDC = GetDC(g_game.window);
    BOOL ok = BitBlt(windowDC, 0, 0, g_game.width, g_game.height, g_game.backDC, 0, 0, SRCCOPY);
    ReleaseDC(g_game.window, windowDC);
    Result("frame %d", ok ? 1 : 0);
}

void CmdPixel(const ScenarioLine& line)
{
    // GetPixel returns CLR_INVALID for a point outside the bitmap, which prints as FFFFFF, the
    // same as a white pixel.
    COLORREF color = GetPixel(g_game.backDC, WordInt(line, 0), WordInt(line, 1));
    Result("pixel %d %d %02X%02X%02X", WordInt(line, 0), WordInt(line, 1), GetRValue(color), GetGValue(color),
           GetBValue(color));
}

void CmdPump(const ScenarioLine& line) { Pump(static_cast<DWORD>(WordInt(line, 0, 0))); }

// destroywindow: the game window goes away while the game runs on (a game that lost its window).
void CmdDestroyWindow(const ScenarioLine&)
{
    BOOL destroyed = DestroyWindow(g_game.window);
    // With the handle cleared, wWinMain refuses commands that need a window, and a later "window"
    // creates a new one. The closed flag is not set here, so the scenario goes on.
    if (destroyed)
        g_game.window = nullptr;
    Result("destroywindow %d", destroyed ? 1 : 0);
}

void CmdPlugins(const ScenarioLine&)
{
    std::string missing;
    for (Plugin& plugin : g_plugins) {
        // The modules are loaded here and not freed, so the stored function pointers stay valid. A
        // missing module or export does not stop the loop; its name joins the list in the result
        // line.
        HMODULE module = LoadLibraryA(plugin.module);
        plugin.function = module ? reinterpret_cast<PluginFunction>(reinterpret_cast<void*>(GetProcAddress(module, plugin.name))) : nullptr;
        if (!plugin.function)
            missing += std::string(" ") + plugin.name;
    }
    Result("plugins%s", missing.empty() ? " ok" : missing.c_str());
}

void CmdGfini(const ScenarioLine& line)
{
    Result("gfini %d", CallPlugin(kGfini, WordInt(line, 0), WordInt(line, 1), WordInt(line, 2), WordInt(line, 3)));
}

void CmdZOpen(const ScenarioLine& line)
{
    std::string name = line.words.empty() ? std::string() : DecodeEscapes(line.words[0]);
    int handle = 0;
    // The plug-in receives the address of the local handle and fills it in. The handle is stored
    // whatever the result, and is 0 if the call did not set it.
    int result = CallPlugin(kZOpen, reinterpret_cast<int>(&handle), reinterpret_cast<int>(name.c_str()),
                            WordInt(line, 1), WordInt(line, 2));
    g_game.zHandle = handle;
    Result("zopen %d %d", result, handle);
}

void CmdZRead(const ScenarioLine& line)
{
    int size = WordInt(line, 0);
    // The limit is 16 MiB. A negative size has to be refused before the cast below, which would
    // turn it into a huge unsigned length.
    if (size < 0 || size > (1 << 24)) {
        Result("zread bad-size");
        return;
    }
    g_game.zBuffer.assign(static_cast<size_t>(size), '\0');
    int result = CallPlugin(kZRead, reinterpret_cast<int>(g_game.zBuffer.data()), g_game.zHandle, size, 0);
    // At most 64 bytes are shown: a result of 100 shows 64, a result of 10 shows 10, and zero or a
    // negative error code shows none.
    std::string shown = g_game.zBuffer.substr(0, result > 0 ? (result < 64 ? result : 64) : 0);
    Result("zread %d %s", result, EscapeBytes(shown).c_str());
}

void CmdZWrite(const ScenarioLine& line)
{
    std::string data = RestAfterWords(line, 0);
    Result("zwrite %d", CallPlugin(kZWrite, reinterpret_cast<int>(data.data()), g_game.zHandle,
                                   static_cast<int>(data.size()), 0));
}

void CmdZClose(const ScenarioLine&)
{
    Result("zclose %d", CallPlugin(kZClose, g_game.zHandle, 0, 0, 0));
    // Cleared after the call has used it, so that a later "zread" or "zwrite" does not pass on a
    // closed handle.
    g_game.zHandle = 0;
}

void CmdDmLoad(const ScenarioLine& line)
{
    std::string name = RestAfterWords(line, 0);
    Result("dmload %d", CallPlugin(kDmLoad, 0, reinterpret_cast<int>(name.c_str()), 0, 0));
}

void CmdDmPlay(const ScenarioLine& line) { Result("dmplay %d", CallPlugin(kDmPlay, WordInt(line, 0), 0, 0, 0)); }
void CmdDmStop(const ScenarioLine&) { Result("dmstop %d", CallPlugin(kDmStop, 0, 0, 0, 0)); }

void CmdMci(const ScenarioLine& line)
{
    std::string command = RestAfterWords(line, 0);
    char answer[260] = {};
    // The answer is cut to the buffer's 260 bytes, terminator included. An error of 0 means that
    // the command succeeded.
    MCIERROR error = mciSendStringA(command.c_str(), answer, sizeof(answer), nullptr);
    Result("mci %lu %s", static_cast<unsigned long>(error), EscapeBytes(answer).c_str());
}

void CmdHeap(const ScenarioLine& line)
{
    int made = 0;
    for (size_t i = 0; i < line.words.size(); ++i) {
        // Makes one block per word of the line. A failed allocation is not stored, so it takes no
        // number: the numbers used by "poke" count successful blocks over all "heap" lines.
        void* block = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, static_cast<SIZE_T>(WordInt(line, i)));
        if (block) {
            g_game.blocks.push_back({static_cast<char*>(block), static_cast<size_t>(WordInt(line, i))});
            ++made;
        }
    }
    Result("heap %d", made);
}

// Writes 32-bit words into a block of "heap" (numbered from 0 in allocation order), as the game
// fills its arrays; writes outside the block are refused.
void CmdPoke(const ScenarioLine& line)
{
    // A missing or negative number becomes a very large size_t and is refused by the range check
    // below.
    size_t index = static_cast<size_t>(WordInt(line, 0, -1));
    size_t offset = static_cast<size_t>(WordInt(line, 1, -1));
    size_t words = line.words.size() > 2 ? line.words.size() - 2 : 0;
    // The order matters: the offset is checked against the size first, so the subtraction cannot
    // wrap. In a block of 16 bytes at offset 8, two words need 8 bytes and fit, while three need
    // 12 and are refused.
    if (index >= g_game.blocks.size() || offset > g_game.blocks[index].size ||
        words * 4 > g_game.blocks[index].size - offset) {
        Result("poke -1");
        return;
    }
    for (size_t i = 0; i < words; ++i) {
        int32_t value = WordInt(line, i + 2);
        // The offset is in bytes and need not be a multiple of 4, so the word is copied rather
        // than stored through an int pointer.
        memcpy(g_game.blocks[index].data + offset + i * 4, &value, 4);
    }
    Result("poke %u", static_cast<unsigned>(words));
}

void CmdReadFile(const ScenarioLine& line)
{
    std::string name = RestAfterWords(line, 0);
    HANDLE file = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        Result("readfile -1");
        return;
    }
    // A newly opened file already stands at its start, so this does not change what is read;
    // SetFilePointer is one of the functions that CmdHookCheck looks at.
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    // Ends at the end of the file, where ReadFile succeeds with 0 bytes, or on a read error. The
    // result gives the number of bytes read but shows only the first 200.
    while (ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    Result("readfile %u %s", static_cast<unsigned>(bytes.size()), EscapeBytes(bytes.substr(0, 200)).c_str());
}

void CmdWriteFile(const ScenarioLine& line)
{
    std::wstring name = line.words.empty() ? std::wstring() : Widen(DecodeEscapes(line.words[0]));
    std::string data = RestAfterWords(line, 1);
    // Opens through the wide function, where CmdReadFile uses CreateFileA, so a scenario can
    // exercise both. CREATE_ALWAYS empties a file that already exists.
    HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    BOOL ok = file != INVALID_HANDLE_VALUE &&
              WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    Result("writefile %d %lu", ok ? 1 : 0, written);
}

void CmdLocalTime(const ScenarioLine&)
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    Result("localtime %04u-%02u-%02u %02u:%02u:%02u dow %u", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
           now.wSecond, now.wDayOfWeek);
}

void CmdStartup(const ScenarioLine&)
{
    // Reports what EarlyCheck found at process start; CmdHookCheck gives the state at the moment
    // it runs.
    Result("startup library %d heapalloc-detoured %d", g_libraryAtStart, g_heapAllocDetouredAtStart);
}

// How the game was started: the number of arguments, the current folder and the command line.
void CmdStartInfo(const ScenarioLine&)
{
    auto utf8 = [](const wchar_t* text) {
        int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
        // A length of -1 makes the count include the terminator, so "ab" gives 3 and the resize
        // below cuts it to 2. When the conversion fails, the size of 1 keeps that resize from
        // going below zero.
        std::string out(bytes > 0 ? static_cast<size_t>(bytes) : 1, '\0');
        WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), bytes, nullptr, nullptr);
        out.resize(out.size() - 1);
        return out;
    };
    wchar_t folder[MAX_PATH * 2] = {};
    GetCurrentDirectoryW(MAX_PATH * 2, folder);
    Result("startinfo argc %d cwd %s", __argc, utf8(folder).c_str());
    Result("commandline %s", utf8(GetCommandLineW()).c_str());
}

// Whether each of the functions the library intercepts now leads into the library.
void CmdHookCheck(const ScenarioLine&)
{
    HMODULE library = GetModuleHandleW(kLibraryName);
    struct Target {
        const char* module;
        const char* name;
    } targets[] = {
        {"kernel32.dll", "HeapAlloc"}, {"kernel32.dll", "CreateFileA"},    {"kernel32.dll", "CreateFileW"},
        {"kernel32.dll", "SetFilePointer"}, {"kernel32.dll", "ReadFile"}, {"kernel32.dll", "WriteFile"},
        {"kernel32.dll", "CloseHandle"}, {"user32.dll", "TabbedTextOutA"}, {"gdi32.dll", "BitBlt"},
        {"hspext_ext.dll", "_gfini@16"}, {"z.hpi", "_zOpen@16"},          {"z.hpi", "_zRead@16"},
        {"z.hpi", "_zClose@16"},         {"winmm.dll", "mciSendStringA"}, {"hmm.dll", "_DMLOADFNAME@16"},
        {"hmm.dll", "_DMPLAY@16"},       {"hmm.dll", "_DMSTOP@16"},       {"kernel32.dll", "GetLocalTime"},
    };
    int inForce = 0;
    for (const Target& target : targets) {
        // This does not load anything, so a plug-in function counts as 0 while its DLL is not in
        // the process, as may be the case before "plugins".
        HMODULE module = GetModuleHandleA(target.module);
        auto code = module ? reinterpret_cast<const BYTE*>(GetProcAddress(module, target.name)) : nullptr;
        bool detoured = JumpsInto(code, library);
        inForce += detoured;
        Result("hook %s %d", target.name, detoured ? 1 : 0);
        // The first eight bytes of the function show which kind of jump, if any, JumpsInto had to
        // judge.
        if (code)
            Result("hook-code %s %p %02X %02X %02X %02X %02X %02X %02X %02X", target.name, code, code[0], code[1],
                   code[2], code[3], code[4], code[5], code[6], code[7]);
    }
    Result("hooks-in-force %d", inForce);
    // Not a function of the game's: the library holds the process's end until its log lines are out.
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    auto exitCode = kernel ? reinterpret_cast<const BYTE*>(GetProcAddress(kernel, "ExitProcess")) : nullptr;
    Result("hook-exit %d", JumpsInto(exitCode, library) ? 1 : 0);
}

// A message box of the game's own, as the library's boxes appear to the watchdog.
void CmdMsgBox(const ScenarioLine& line)
{
    std::wstring text = Widen(RestAfterWords(line, 0));
    // The call returns when the box is closed, so the scenario waits here. The result is the
    // button's number: 1 for OK, 2 for Cancel.
    Result("msgbox %d", MessageBoxW(g_game.window, text.c_str(), L"hostgame", MB_OKCANCEL | MB_TASKMODAL));
}

void CmdExit(const ScenarioLine& line)
{
    g_game.exitCode = WordInt(line, 0, 0);
    // Only asks for the end: wWinMain leaves its loop after this command returns, so the closing
    // result line is still written.
    g_game.exitNow = true;
}

// One scenario command. With needsWindow set, wWinMain refuses the command while there is no
// window, so its function may use the window and back buffer without testing for them.
struct Command {
    const char* name;
    void (*run)(const ScenarioLine&);
    bool needsWindow;
};

// Looked up by name from first to last without stopping at a match, so a repeated name would run
// its last entry.
const Command kCommands[] = {
    {"window", CmdWindow, false},   {"title", CmdTitle, true},       {"font", CmdFont, true},
    {"color", CmdColor, true},      {"textcolor", CmdTextColor, true}, {"text", CmdText, true},
    {"clear", CmdClear, true},
    {"positions", CmdPositions, true}, {"fill", CmdFill, true},      {"move", CmdMove, true},
    {"frame", CmdFrame, true},      {"pixel", CmdPixel, true},       {"pump", CmdPump, false},
    {"plugins", CmdPlugins, false}, {"gfini", CmdGfini, false},      {"zopen", CmdZOpen, false},
    {"zread", CmdZRead, false},     {"zwrite", CmdZWrite, false},    {"zclose", CmdZClose, false},
    {"dmload", CmdDmLoad, false},   {"dmplay", CmdDmPlay, false},    {"dmstop", CmdDmStop, false},
    {"mci", CmdMci, false},         {"heap", CmdHeap, false},        {"poke", CmdPoke, false},        {"readfile", CmdReadFile, false},
    {"writefile", CmdWriteFile, false}, {"localtime", CmdLocalTime, false}, {"startup", CmdStartup, false},
    {"startinfo", CmdStartInfo, false},
    {"hookcheck", CmdHookCheck, false}, {"msgbox", CmdMsgBox, false}, {"exit", CmdExit, false},
    // The game's data and the library's view of it (game_data.cpp).
    {"pattern", CmdPattern, false},     {"names", CmdNames, false},      {"savefiles", CmdSaveFiles, false},
    {"loadsave", CmdLoadSave, false},   {"arraycheck", CmdArrayCheck, false}, {"longtext", CmdLongText, true},
    {"hubset", CmdHubSet, false},       {"hubget", CmdHubGet, false},    {"gamewindow", CmdGameWindow, true},
    {"hubtext", CmdHubText, false},
    {"benchframes", CmdBenchFrames, true}, {"heaploop", CmdHeapLoop, false},
    {"setword", CmdSetWord, false},     {"charname", CmdCharName, false}, {"dumpbmp", CmdDumpBmp, true},
    // The window's input and the library's scaler popup (window_commands.cpp).
    {"inputlog", CmdInputLog, true},    {"scalerinfo", CmdScalerInfo, true}, {"scalerpost", CmdScalerPost, true},
    {"windowshot", CmdWindowShot, true}, {"scalerwait", CmdScalerWait, false},
    {"scalerpixel", CmdScalerPixel, false}, {"destroywindow", CmdDestroyWindow, true},
    // The files the game reads and writes (game_files.cpp).
    {"musiclist", CmdMusicList, false}, {"writeconst", CmdWriteConst, false},
    {"listindex", CmdListIndex, false},
    {"drawtrace", CmdDrawTrace, false}, {"key", CmdKey, false},      {"hubwait", CmdHubWait, true},
    {"listwait", CmdListWait, true},
    {"deletefile", CmdDeleteFile, false}, {"benchlist", CmdBenchList, true},
    {"logburst", CmdLogBurst, true},    {"setevent", CmdSetEvent, false},
    {"savebmp", CmdSaveBmp, true},
    {"equiprow", CmdEquipRow, false},   {"carry", CmdCarry, false},      {"equipscreen", CmdEquipScreen, true},
    {"save", CmdSave, false}, {"waitfile", CmdWaitFile, false}, {"writes", CmdWrites, false},
    {"libclock", CmdLibClock, false}, // game_save.cpp
};

// What the game plays when no scenario file lies beside it: a screen to look at until it is closed.
const char kDemoScenario[] =
    "window Ostrin ver 1.22 (test game)\n"
    "plugins\n"
    "font -16 Arial\n"
    "color FFFFFF\n"
    "text 20 20 Ostrin test game\n"
    "color C0C0C0\n"
    "text 20 41 Welcome to the demo. The in-game library sees every text drawn here.\n"
    "color FFD700\n"
    "text 20 560 Gold: 12345\n"
    "frame\n"
    "pump 3600000\n";

// Appends to bytes, which stays untouched when the file cannot be opened. Binary mode leaves line
// ends as they are in the file.
bool ReadWholeFile(const std::wstring& path, std::string& bytes)
{
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return false;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof(buffer), file)) > 0)
        bytes.append(buffer, got);
    fclose(file);
    return true;
}

std::wstring BesideExe(const wchar_t* name)
{
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    while (length > 0 && path[length - 1] != L'\\')
        --length;
    return std::wstring(path, length) + name;
}

} // namespace

// Writes to the same result file as Result, but can be called from the other command files, such
// as CmdSave and its neighbours.
void HostgameResult(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ResultV(format, args);
    va_end(args);
}
// Null before the first "window" and after "destroywindow"; CmdSave tests this before it draws its
// message.
HWND HostgameWindow() { return g_game.window; }
HDC HostgameBackDC() { return g_game.backDC; }
int HostgameWidth() { return g_game.width; }
int HostgameHeight() { return g_game.height; }

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    int argc = __argc;
    wchar_t** argv = __wargv;
    std::wstring scenarioPath = argc > 1 ? argv[1] : BesideExe(L"scenario.txt");
    std::wstring resultPath = argc > 2 ? argv[2] : BesideExe(L"hostgame-result.txt");
    // Opened before the scenario is read, so that a missing scenario can still be reported in it.
    g_result = _wfopen(resultPath.c_str(), L"wb");
    std::string text;
    if (!ReadWholeFile(scenarioPath, text)) {
        // A scenario named on the command line must exist, and its absence ends the run with exit
        // code 2. Only the default file may be missing, and then the demo runs.
        if (argc > 1) {
            Result("error no-scenario");
            return 2;
        }
        text = kDemoScenario;
    }
    for (const ScenarioLine& line : ParseScenario(text)) {
        const Command* found = nullptr;
        for (const Command& command : kCommands)
            if (line.command == command.name)
                found = &command;
        if (!found) {
            // An unknown command, like one refused for lack of a window, is reported with its line
            // number and skipped; the rest of the scenario still runs.
            Result("error line %d unknown command %s", line.number, line.command.c_str());
            continue;
        }
        if (found->needsWindow && !g_game.window) {
            Result("error line %d %s needs a window", line.number, found->name);
            continue;
        }
        found->run(line);
        // Tested after each command, so closing the window during a "pump" stops the run before
        // the next line.
        if (g_game.exitNow || g_game.closed)
            break;
    }
    // Written when the scenario loop is over, so its presence shows that the run was not cut
    // short. It gives 1 when the window was closed through WM_CLOSE.
    Result("end %d", g_game.closed ? 1 : 0);
    if (g_result)
        fclose(g_result);
    // After WM_CLOSE the stored handle is still set although the window is gone, so closed has to
    // be tested as well.
    if (g_game.window && !g_game.closed)
        DestroyWindow(g_game.window);
    return g_game.exitCode;
}
