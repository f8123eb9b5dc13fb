// The test game's equipment screen: the header, the slot and item columns and a text at the
// command position, drawn every frame where the host game draws them, and the game's keys on that
// screen between frames: a row's letter takes its item off or, on an empty slot, opens the item
// list for it (a text at the list position, the carried items in the choice column), where a
// letter puts that item on and 0xDC closes the list. Every change is reported; F12 saves the last
// frame as "equipscreen.bmp".
#include "tests/hostgame/game_equip.h"

#include <cstdio>
#include <string>
#include <vector>

#include "tests/hostgame/game_data.h"

namespace {

// What the game draws for an empty slot.
const char kEmptySlot[] = "-    ";
// 部位/装備品名称 in Shift-JIS.
const char kJapaneseHeader[] = "\x95\x94\x88\xca/\x91\x95\x94\xf5\x95\x69\x96\xbc\x8f\xcc";
constexpr int kMaxRows = 16;
constexpr int kMaxCarried = 26;
constexpr int kRowHeight = 19;
constexpr DWORD kFrameMs = 30;
constexpr UINT kCloseListKey = 0xDC;

struct EquipRow {
    std::string slot;
    std::string worn; // empty: nothing worn
};

std::vector<EquipRow> g_rows;
std::vector<std::string> g_carried;

struct Screen {
    int hx = 100;
    int hy = 100;
    bool japanese = false;
    int listFor = -1; // the row whose item list is open
    int frames = 0;   // drawn so far
};

void DrawText(int x, int y, const std::string& text)
{
    TabbedTextOutA(HostgameBackDC(), x, y, text.data(), static_cast<int>(text.size()), 0, nullptr, 0);
}

void DrawFrame(const Screen& screen)
{
    HDC dc = HostgameBackDC();
    RECT all{0, 0, HostgameWidth(), HostgameHeight()};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const int hx = screen.hx;
    const int hy = screen.hy;
    DrawText(hx, hy, screen.japanese ? kJapaneseHeader : "Category/Name");
    if (screen.listFor >= 0) {
        DrawText(hx + (screen.japanese ? 89 : 133), hy - (screen.japanese ? 36 : 37), "Which item?");
        for (size_t c = 0; c < g_carried.size(); ++c)
            DrawText(hx + 59, hy + 22 + kRowHeight * static_cast<int>(c), g_carried[c]);
    } else {
        for (size_t k = 0; k < g_rows.size(); ++k) {
            DrawText(hx - 8, hy + 25 + kRowHeight * static_cast<int>(k), g_rows[k].slot);
            DrawText(hx + 94, hy + 24 + kRowHeight * static_cast<int>(k),
                     g_rows[k].worn.empty() ? std::string(kEmptySlot) : g_rows[k].worn);
        }
        DrawText(hx + (screen.japanese ? 111 : 99), hy - (screen.japanese ? 34 : 35), "a-p [Change]  Esc [Close]");
    }
    HDC windowDC = GetDC(HostgameWindow());
    BitBlt(windowDC, 0, 0, all.right, all.bottom, dc, 0, 0, SRCCOPY);
    ReleaseDC(HostgameWindow(), windowDC);
}

void ReportWorn(size_t row)
{
    HostgameResult("equip worn %u %s", static_cast<unsigned>(row), EscapeBytes(g_rows[row].worn).c_str());
}

void OnKey(Screen& screen, UINT key)
{
    HostgameResult("equip key 0x%02X frame %d", key, screen.frames);
    if (key == VK_F12) {
        // A picture of the frame just drawn, with whatever the library drew into it.
        ScenarioLine dump;
        dump.words = {"equipscreen.bmp"};
        CmdDumpBmp(dump);
        return;
    }
    const int index = static_cast<int>(key) - 'A';
    if (screen.listFor >= 0) {
        if (key == kCloseListKey) {
            screen.listFor = -1;
            HostgameResult("equip list closed");
        } else if (index >= 0 && index < static_cast<int>(g_carried.size())) {
            const size_t row = static_cast<size_t>(screen.listFor);
            g_rows[row].worn = g_carried[static_cast<size_t>(index)];
            g_carried.erase(g_carried.begin() + index);
            screen.listFor = -1;
            ReportWorn(row);
        }
        return;
    }
    if (index < 0 || index >= static_cast<int>(g_rows.size()))
        return;
    EquipRow& row = g_rows[static_cast<size_t>(index)];
    if (row.worn.empty()) {
        screen.listFor = index;
        HostgameResult("equip list %d", index);
    } else if (static_cast<int>(g_carried.size()) < kMaxCarried) {
        g_carried.push_back(row.worn);
        row.worn.clear();
        ReportWorn(static_cast<size_t>(index));
    }
}

} // namespace

// equiprow <slot> [item]: one more row of the screen (16 at most); no item: an empty slot.
void CmdEquipRow(const ScenarioLine& line)
{
    if (line.words.empty() || g_rows.size() >= kMaxRows) {
        HostgameResult("equiprow 0");
        return;
    }
    g_rows.push_back({DecodeEscapes(line.words[0]), RestAfterWords(line, 1)});
    HostgameResult("equiprow %u", static_cast<unsigned>(g_rows.size()));
}

// carry <item>: an item in the pack, offered by the item lists.
void CmdCarry(const ScenarioLine& line)
{
    std::string item = RestAfterWords(line, 0);
    if (item.empty() || g_carried.size() >= kMaxCarried) {
        HostgameResult("carry 0");
        return;
    }
    g_carried.push_back(item);
    HostgameResult("carry %u", static_cast<unsigned>(g_carried.size()));
}

// equipscreen <hx> <hy> <en|ja> <ms>: the screen with its header at (hx, hy), a frame every 30 ms
// until ms have passed or the window is closed; keys are taken between frames.
void CmdEquipScreen(const ScenarioLine& line)
{
    Screen screen;
    screen.hx = WordInt(line, 0, 100);
    screen.hy = WordInt(line, 1, 100);
    screen.japanese = line.words.size() > 2 && line.words[2] == "ja";
    const DWORD duration = static_cast<DWORD>(WordInt(line, 3, 10000));
    HostgameResult("equipscreen start");
    for (size_t row = 0; row < g_rows.size(); ++row)
        ReportWorn(row);
    const DWORD start = GetTickCount();
    bool closed = false;
    while (!closed && GetTickCount() - start < duration) {
        DrawFrame(screen);
        ++screen.frames;
        const DWORD frameStart = GetTickCount();
        do {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (message.message == WM_KEYDOWN && message.hwnd == HostgameWindow())
                    OnKey(screen, static_cast<UINT>(message.wParam));
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            closed = !IsWindow(HostgameWindow());
            if (!closed)
                MsgWaitForMultipleObjects(0, nullptr, FALSE, kFrameMs, QS_ALLINPUT);
        } while (!closed && GetTickCount() - frameStart < kFrameMs);
    }
    for (size_t row = 0; row < g_rows.size(); ++row)
        ReportWorn(row);
    HostgameResult("equipscreen end %d", screen.frames);
}
