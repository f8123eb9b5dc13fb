#include "tests/hostgame/game_data.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// ---- heap blocks in the patterns the library looks for ----

struct PatternBlock {
    uintptr_t pointer;
    uint32_t size;
};
std::vector<PatternBlock> g_patternBlocks;

// ---- the character-name table ----

constexpr uint32_t kNameTableBytes = 9800;
constexpr int kNameTableCharacters = 245;
char g_characterNames[kNameTableCharacters][48];
char g_givenNames[kNameTableCharacters][64]; // names set by charname
char g_playerName[64];

} // namespace

// Laid out like the game's: the player's name pointer, then the name table's address. It lives in
// the program's data, the lowest place the library's scan reaches, and nothing else of the game
// keeps the table's address, so the scan finds exactly this word.
extern "C" struct NameHolder {
    char* playerName;
    void* nameTable;
} g_nameHolder;
NameHolder g_nameHolder;

namespace {

// ---- save files ----

struct SaveFile {
    const char* name;
    uint32_t size;
};
// Sizes keep clear of the pattern sizes and of 9800 bytes.
const SaveFile kSaveFiles[] = {
    {"adata.s1", 16000}, {"cdata.s1", 490000}, {"odcdata.s1", 39200}, {"gdata.s1", 4400}, {"kitem.s1", 12000},
    {"qdata.s1", 40000}, {"sdata.s1", 76800},  {"inv.s1", 56000},     {"pcc.s1", 100},
};
constexpr int kSaveFileCount = sizeof(kSaveFiles) / sizeof(kSaveFiles[0]);
constexpr int kGdataMapWord = 20;

struct LoadedArray {
    uintptr_t buffer;
    uint32_t size;
};
// One entry per load, one slot per save file (buffer 0 when the load skipped it).
std::vector<std::vector<LoadedArray>> g_loads;

using PluginFunction = int(__stdcall*)(int, int, int, int);
PluginFunction ZFunction(const char* name)
{
    HMODULE module = LoadLibraryA("z.hpi");
    return module ? reinterpret_cast<PluginFunction>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

std::string FullPath(const std::string& folder, const char* name)
{
    char full[MAX_PATH] = {};
    std::string path = folder + "\\" + name;
    GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    return full;
}

// ---- a look into the library ----

// Whether the library's image holds the words `words` one after the other.
bool LibraryHolds(const uint32_t* words, size_t count)
{
    HMODULE library = GetModuleHandleW(L"QvtDLL.dll");
    if (!library)
        return false;
    auto base = reinterpret_cast<const uint8_t*>(library);
    auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const uint8_t* end = base + nt->OptionalHeader.SizeOfImage;
    for (const uint8_t* region = base; region < end;) {
        MEMORY_BASIC_INFORMATION info{};
        if (!VirtualQuery(region, &info, sizeof info))
            break;
        const uint8_t* regionEnd = static_cast<const uint8_t*>(info.BaseAddress) + info.RegionSize;
        bool readable = info.State == MEM_COMMIT && !(info.Protect & (PAGE_NOACCESS | PAGE_GUARD));
        for (const uint8_t* p = region; readable && p + count * 4 <= regionEnd; p += 4)
            if (std::memcmp(p, words, count * 4) == 0)
                return true;
        region = regionEnd;
    }
    return false;
}

// A found array as the library keeps it: pointer, size in bytes, state 2.
bool LibraryFound(uintptr_t pointer, uint32_t size)
{
    uint32_t record[3] = {static_cast<uint32_t>(pointer), size, 2};
    return LibraryHolds(record, 3);
}

HWND Hub()
{
    return FindWindowW(L"OstrinVadavuvuUI", L"Ostrin Dazurivo");
}

} // namespace

int SaveFileCount() { return kSaveFileCount; }
const char* SaveFileName(int file) { return file >= 0 && file < kSaveFileCount ? kSaveFiles[file].name : ""; }
uint32_t SaveFileSize(int file) { return file >= 0 && file < kSaveFileCount ? kSaveFiles[file].size : 0; }

int SaveFileIndex(const std::string& name)
{
    for (int i = 0; i < kSaveFileCount; ++i)
        if (name + ".s1" == kSaveFiles[i].name || name == kSaveFiles[i].name)
            return i;
    return -1;
}

// pattern <size>...: heap blocks back to back, nothing else allocated between them.
void CmdPattern(const ScenarioLine& line)
{
    PatternBlock blocks[16];
    size_t count = line.words.size() < 16 ? line.words.size() : 16;
    for (size_t i = 0; i < count; ++i) {
        uint32_t size = static_cast<uint32_t>(WordInt(line, i));
        blocks[i] = {reinterpret_cast<uintptr_t>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size)), size};
    }
    for (size_t i = 0; i < count; ++i)
        g_patternBlocks.push_back(blocks[i]);
    HostgameResult("pattern %u", static_cast<unsigned>(count));
}

// names <player name>: the 9800-byte name table (ten pointers per character, character i at +40 i)
// and its holder.
void CmdNames(const ScenarioLine& line)
{
    std::string player = RestAfterWords(line, 0);
    std::snprintf(g_playerName, sizeof g_playerName, "%s", player.c_str());
    auto* table = static_cast<char**>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, kNameTableBytes));
    if (!table) {
        HostgameResult("names 0");
        return;
    }
    for (int i = 0; i < kNameTableCharacters; ++i) {
        std::snprintf(g_characterNames[i], sizeof g_characterNames[i], i == 0 ? "(player)" : "Member%d", i);
        table[i * 10] = g_characterNames[i];
    }
    g_nameHolder.playerName = g_playerName;
    g_nameHolder.nameTable = table;
    HostgameResult("names 1");
}

// savefiles <folder> <map id>: writes the nine save files; word w of file f holds f * 0x1000000 + w,
// and gdata word 20 the map id.
void CmdSaveFiles(const ScenarioLine& line)
{
    std::string folder = line.words.empty() ? "save" : DecodeEscapes(line.words[0]);
    for (size_t slash = folder.find('\\'); slash != std::string::npos; slash = folder.find('\\', slash + 1))
        CreateDirectoryA(folder.substr(0, slash).c_str(), nullptr);
    CreateDirectoryA(folder.c_str(), nullptr);
    int written = 0;
    for (int f = 0; f < kSaveFileCount; ++f) {
        std::vector<uint32_t> words(kSaveFiles[f].size / 4);
        for (size_t w = 0; w < words.size(); ++w)
            words[w] = static_cast<uint32_t>(f) * 0x1000000u + static_cast<uint32_t>(w);
        if (std::strcmp(kSaveFiles[f].name, "gdata.s1") == 0)
            words[kGdataMapWord] = static_cast<uint32_t>(WordInt(line, 1, 1));
        std::string path = folder + "\\" + kSaveFiles[f].name;
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file) {
            written += std::fwrite(words.data(), 4, words.size(), file) == words.size();
            std::fclose(file);
        }
    }
    HostgameResult("savefiles %d", written);
}

// loadsave <folder> [file...]: each file (all nine by default) into a fresh heap buffer through
// _zOpen@16, _zRead@16, _zClose@16, as the engine loads a save.
void CmdLoadSave(const ScenarioLine& line)
{
    std::string folder = line.words.empty() ? "save" : DecodeEscapes(line.words[0]);
    std::vector<int> files;
    for (size_t i = 1; i < line.words.size(); ++i)
        if (SaveFileIndex(line.words[i]) >= 0)
            files.push_back(SaveFileIndex(line.words[i]));
    if (line.words.size() <= 1)
        for (int f = 0; f < kSaveFileCount; ++f)
            files.push_back(f);
    PluginFunction zOpen = ZFunction("_zOpen@16"), zRead = ZFunction("_zRead@16"), zClose = ZFunction("_zClose@16");
    std::vector<LoadedArray> load(kSaveFileCount, LoadedArray{0, 0});
    int loaded = 0;
    for (int f : files) {
        if (!zOpen || !zRead || !zClose)
            break;
        uint32_t size = kSaveFiles[f].size;
        void* buffer = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size);
        std::string path = FullPath(folder, kSaveFiles[f].name);
        int handle = 0;
        if (!buffer || zOpen(reinterpret_cast<int>(&handle), reinterpret_cast<int>(path.c_str()), 0, 1) != 0)
            continue;
        int got = zRead(reinterpret_cast<int>(buffer), handle, static_cast<int>(size), 0);
        zClose(handle, 0, 0, 0);
        if (got == static_cast<int>(size)) {
            load[f] = {reinterpret_cast<uintptr_t>(buffer), size};
            ++loaded;
        }
    }
    g_loads.push_back(load);
    HostgameResult("loadsave %d", loaded);
}

// arraycheck: what the library holds now. "array <file> load <n>|none" for each save file,
// "array invindex block <k>|none", "array cdatan found|none", "namepointer holder|0|other".
void CmdArrayCheck(const ScenarioLine&)
{
    for (int f = 0; f < kSaveFileCount; ++f) {
        int found = -1;
        for (size_t l = 0; l < g_loads.size() && found < 0; ++l)
            if (g_loads[l][f].buffer && LibraryFound(g_loads[l][f].buffer, g_loads[l][f].size))
                found = static_cast<int>(l);
        std::string name(kSaveFiles[f].name, std::strlen(kSaveFiles[f].name) - 3);
        if (found >= 0)
            HostgameResult("array %s load %d", name.c_str(), found);
        else
            HostgameResult("array %s none", name.c_str());
    }
    int block = -1;
    for (size_t k = 0; k < g_patternBlocks.size() && block < 0; ++k)
        if (g_patternBlocks[k].size > 24 && LibraryFound(g_patternBlocks[k].pointer + 24, g_patternBlocks[k].size - 24))
            block = static_cast<int>(k);
    if (block >= 0)
        HostgameResult("array invindex block %d", block);
    else
        HostgameResult("array invindex none");
    uintptr_t table = reinterpret_cast<uintptr_t>(g_nameHolder.nameTable);
    bool cdatan = table && LibraryFound(table, kNameTableBytes);
    HostgameResult("array cdatan %s", cdatan ? "found" : "none");
    if (cdatan) {
        uint32_t withHolder[4] = {static_cast<uint32_t>(table), kNameTableBytes, 2,
                                  static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&g_nameHolder.playerName))};
        uint32_t withZero[4] = {static_cast<uint32_t>(table), kNameTableBytes, 2, 0};
        HostgameResult("namepointer %s",
                       LibraryHolds(withHolder, 4) ? "holder" : LibraryHolds(withZero, 4) ? "0" : "other");
    }
}

// longtext <x> <y> <bytes> [char]: one text of that many bytes.
void CmdLongText(const ScenarioLine& line)
{
    int size = WordInt(line, 2);
    if (size < 0 || size > (1 << 20)) {
        HostgameResult("longtext bad-size");
        return;
    }
    char fill = line.words.size() > 3 ? line.words[3][0] : 'a';
    std::string text(static_cast<size_t>(size), fill);
    LONG extent = TabbedTextOutA(HostgameBackDC(), WordInt(line, 0), WordInt(line, 1), text.c_str(), size, 0,
                                 nullptr, 0);
    HostgameResult("longtext %d", extent != 0 ? 1 : 0);
}

// hubset <offset> <value>: a slot of the hub, written as the configuration program writes it.
void CmdHubSet(const ScenarioLine& line)
{
    HWND hub = Hub();
    if (hub)
        SetWindowLongW(hub, WordInt(line, 0), WordInt(line, 1));
    HostgameResult("hubset %d", hub != nullptr);
}

void CmdHubGet(const ScenarioLine& line)
{
    HWND hub = Hub();
    HostgameResult("hubget %d %ld", WordInt(line, 0), hub ? GetWindowLongW(hub, WordInt(line, 0)) : -1L);
}

// hubtext <offset> <text>: the text of the window in a hub slot, as the user types it there (the
// quick-search word in slot 16).
void CmdHubText(const ScenarioLine& line)
{
    HWND hub = Hub();
    HWND window = hub ? reinterpret_cast<HWND>(static_cast<uintptr_t>(
                            static_cast<uint32_t>(GetWindowLongW(hub, WordInt(line, 0)))))
                      : nullptr;
    std::string text = RestAfterWords(line, 1);
    DWORD_PTR done = 0;
    bool set = window && IsWindow(window) &&
               SendMessageTimeoutA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG,
                                   5000, &done) && done;
    HostgameResult("hubtext %d", set ? 1 : 0);
}

void CmdGameWindow(const ScenarioLine&)
{
    HostgameResult("gamewindow %lu", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(HostgameWindow())));
}

namespace {
// With `hub` set, each text is followed by a read of the hub's reload slot: what a library that
// read the slot on every text would add.
void BenchText(HDC dc, int x, int y, const char* text, HWND hub)
{
    TabbedTextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)), 0, nullptr, 0);
    if (hub)
        GetWindowLongW(hub, 8);
}
} // namespace

// Times each frame of a benchmark loop and reports the mean, the longest frame and the 99th
// percentile, so a stall shows beside the mean: "<name> <frames> <mean> max <us> p99 <us>".
class FrameClock {
public:
    explicit FrameClock(int frames)
    {
        QueryPerformanceFrequency(&frequency_);
        times_.reserve(frames > 0 ? frames : 0);
    }
    void Start() { QueryPerformanceCounter(&start_); }
    void Stop()
    {
        LARGE_INTEGER stop;
        QueryPerformanceCounter(&stop);
        times_.push_back((stop.QuadPart - start_.QuadPart) * 1e6 / frequency_.QuadPart);
    }
    void Report(const char* name, int frames)
    {
        double sum = 0;
        for (double t : times_)
            sum += t;
        std::vector<double> sorted = times_;
        std::sort(sorted.begin(), sorted.end());
        double mean = sorted.empty() ? 0 : sum / sorted.size();
        double longest = sorted.empty() ? 0 : sorted.back();
        double p99 = sorted.empty() ? 0 : sorted[sorted.size() * 99 / 100];
        HostgameResult("%s %d %.1f max %.1f p99 %.1f", name, frames, mean, longest, p99);
    }

private:
    LARGE_INTEGER frequency_{}, start_{};
    std::vector<double> times_;
};

// benchframes <frames> [slotreads]: a list screen and the message log, 60 texts a frame, each frame
// presented with a full-window BitBlt; the result is the mean time of a frame in microseconds.
// Where a scenario that draws "Welcome ..." at y 560 has put the message row.
constexpr int kBenchMessageRowY = 560;

void CmdBenchFrames(const ScenarioLine& line)
{
    int frames = WordInt(line, 0, 100);
    HWND hub = WordInt(line, 1, 0) ? Hub() : nullptr;
    HDC dc = HostgameBackDC();
    RECT all{0, 0, HostgameWidth(), HostgameHeight()};
    char rows[20][32];
    for (int i = 0; i < 20; ++i)
        std::snprintf(rows[i], sizeof rows[i], "Item number %d of the pack", i);
    const char* logLines[10] = {"You hit the goblin. ", "The goblin misses you. ", "You feel better. ",
                                "The door opens. ",     "You pick up 12 gold. ",    "It is raining. ",
                                "You hear a noise. ",   "The goblin dies. ",        "You gain a level! ",
                                "Night falls. "};
    FrameClock clock(frames);
    for (int f = 0; f < frames; ++f) {
        clock.Start();
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        BenchText(dc, 40, 41, "Examine", hub);
        BenchText(dc, 60, 76, "Name", hub);
        BenchText(dc, 400, 76, "Weight", hub);
        BenchText(dc, 500, 76, "Value", hub);
        for (int i = 0; i < 20; ++i) {
            BenchText(dc, 60, 100 + 19 * i, rows[i], hub);
            BenchText(dc, 400, 100 + 19 * i, "1.5s", hub);
        }
        BenchText(dc, 60, 490, "Page.1/3", hub);
        BenchText(dc, 300, 495, "1,234 gp", hub);
        BenchText(dc, 117, 16, "Hungry", hub);
        BenchText(dc, 200, 16, "Tired", hub);
        BenchText(dc, 300, 16, "Burdened", hub);
        // The message log on the message row, as the game draws it: the library joins these pieces
        // into lines and sends each finished one to the log window, and that is part of the frame.
        for (int i = 0; i < 10; ++i)
            BenchText(dc, 10, kBenchMessageRowY, logLines[i], hub);
        HDC windowDC = GetDC(HostgameWindow());
        BitBlt(windowDC, 0, 0, all.right, all.bottom, dc, 0, 0, SRCCOPY);
        ReleaseDC(HostgameWindow(), windowDC);
        clock.Stop();
    }
    clock.Report("benchframes", frames);
}

// logburst <count>: `count` numbered sentences on the message row, as fast as the game can draw
// them, with one full-window BitBlt at the end. Each is drawn in two pieces, as the game draws an
// English message word by word.
void CmdLogBurst(const ScenarioLine& line)
{
    int count = WordInt(line, 0, 1000);
    HDC dc = HostgameBackDC();
    for (int i = 0; i < count; ++i) {
        char piece[32];
        std::snprintf(piece, sizeof piece, "Line %05d ", i);
        BenchText(dc, 10, kBenchMessageRowY, piece, nullptr);
        BenchText(dc, 10, kBenchMessageRowY, "of the burst. ", nullptr);
    }
    HDC windowDC = GetDC(HostgameWindow());
    BitBlt(windowDC, 0, 0, HostgameWidth(), HostgameHeight(), dc, 0, 0, SRCCOPY);
    ReleaseDC(HostgameWindow(), windowDC);
    HostgameResult("logburst %d", count);
}

// setevent <name>: sets the named event another program of the test made (0 when there is none).
void CmdSetEvent(const ScenarioLine& line)
{
    std::string name = line.words.empty() ? std::string() : line.words[0];
    HANDLE event = OpenEventA(EVENT_MODIFY_STATE, FALSE, name.c_str());
    bool set = event && SetEvent(event);
    if (event)
        CloseHandle(event);
    HostgameResult("setevent %d", set ? 1 : 0);
}

// heaploop <pairs>: the game's allocation pattern, timed: HeapAlloc and HeapFree pairs of mixed
// sizes, mostly small, with the sizes the library watches for among them (2000 bytes and more).
void CmdHeapLoop(const ScenarioLine& line)
{
    static const SIZE_T kSizes[16] = {16, 24, 32, 48, 64, 100, 128, 256, 6024, 512, 1024, 1999, 2000, 40, 9800, 80};
    int pairs = WordInt(line, 0, 1000000);
    HANDLE heap = GetProcessHeap();
    LARGE_INTEGER frequency, start, stop;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    for (int i = 0; i < pairs; ++i)
        HeapFree(heap, 0, HeapAlloc(heap, 0, kSizes[i & 15]));
    QueryPerformanceCounter(&stop);
    double ns = pairs > 0 ? (stop.QuadPart - start.QuadPart) * 1e9 / frequency.QuadPart / pairs : 0;
    HostgameResult("heaploop %d %.1f", pairs, ns);
}

// setword <file> <word> <value>...: words into the last load of that save file (the arrays the
// library found), from word <word> on. "setword <words written>", or "setword -1" past the end.
void CmdSetWord(const ScenarioLine& line)
{
    int f = line.words.empty() ? -1 : SaveFileIndex(line.words[0]);
    int written = -1;
    if (f >= 0 && !g_loads.empty() && g_loads.back()[f].buffer) {
        const LoadedArray& array = g_loads.back()[f];
        long long first = WordInt(line, 1, 0);
        size_t count = line.words.size() > 2 ? line.words.size() - 2 : 0;
        if (first >= 0 && (static_cast<unsigned long long>(first) + count) * 4 <= array.size) {
            auto* words = reinterpret_cast<int32_t*>(array.buffer);
            for (size_t i = 0; i < count; ++i)
                words[first + static_cast<long long>(i)] = static_cast<int32_t>(WordInt(line, 2 + i, 0));
            written = static_cast<int>(count);
        }
    }
    HostgameResult("setword %d", written);
}

// The picture selected into `dc` (the game's size) as a 24-bit bottom-up BMP file, for tests to
// read and people to look at.
bool WriteDcBmp(HDC dc, const std::string& path)
{
    int width = HostgameWidth();
    int height = HostgameHeight();
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
    std::vector<uint8_t> pixels(rowBytes * static_cast<size_t>(height));
    HBITMAP bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
    int rows = GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(),
                         reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    BITMAPFILEHEADER header{};
    header.bfType = 0x4D42;
    header.bfOffBits = sizeof header + sizeof info;
    header.bfSize = static_cast<DWORD>(header.bfOffBits + pixels.size());
    FILE* file = std::fopen(path.c_str(), "wb");
    bool ok = file && rows == height;
    if (file) {
        ok = ok && std::fwrite(&header, sizeof header, 1, file) == 1 && std::fwrite(&info, sizeof info, 1, file) == 1 &&
             std::fwrite(pixels.data(), 1, pixels.size(), file) == pixels.size();
        std::fclose(file);
    }
    return ok;
}

bool WriteBackBufferBmp(const std::string& path) { return WriteDcBmp(HostgameBackDC(), path); }

// dumpbmp <file>: the back buffer as a BMP file (default "backbuffer.bmp").
void CmdDumpBmp(const ScenarioLine& line)
{
    std::string path = line.words.empty() ? "backbuffer.bmp" : DecodeEscapes(line.words[0]);
    HostgameResult("dumpbmp %d", WriteBackBufferBmp(path) ? 1 : 0);
}

// charname <character> <text>: the name the table gives that character from now on.
void CmdCharName(const ScenarioLine& line)
{
    int character = WordInt(line, 0, -1);
    auto* table = static_cast<char**>(g_nameHolder.nameTable);
    if (table == nullptr || character < 0 || character >= kNameTableCharacters) {
        HostgameResult("charname 0");
        return;
    }
    std::snprintf(g_givenNames[character], sizeof g_givenNames[character], "%s", RestAfterWords(line, 1).c_str());
    table[character * 10] = g_givenNames[character];
    HostgameResult("charname 1");
}

// listindex <p> <item>: word 0 of list-index record p, in the first pattern block (which the
// library takes for the list index when the pattern starts there).
void CmdListIndex(const ScenarioLine& line)
{
    int p = WordInt(line, 0, -1);
    if (g_patternBlocks.empty() || p < 0 || 24 + (static_cast<uint32_t>(p) + 1) * 12 > g_patternBlocks[0].size) {
        HostgameResult("listindex -1");
        return;
    }
    auto* record = reinterpret_cast<int32_t*>(g_patternBlocks[0].pointer + 24 + static_cast<uint32_t>(p) * 12);
    record[0] = WordInt(line, 1);
    HostgameResult("listindex 1");
}

// hubwait <offset> <value> <ms> <x> <y> <text>: draws the text again and again until the hub's
// slot holds the value (the library serves requests from the texts the game draws), at most ms.
void CmdHubWait(const ScenarioLine& line)
{
    HWND hub = Hub();
    std::string text = RestAfterWords(line, 5);
    const DWORD limit = static_cast<DWORD>(WordInt(line, 2, 5000));
    LONG value = hub ? GetWindowLongW(hub, WordInt(line, 0)) : -1;
    for (DWORD start = GetTickCount(); hub && value != WordInt(line, 1) && GetTickCount() - start < limit;) {
        TabbedTextOutA(HostgameBackDC(), WordInt(line, 3), WordInt(line, 4), text.c_str(),
                       static_cast<int>(text.size()), 0, nullptr, 0);
        Sleep(5);
        value = GetWindowLongW(hub, WordInt(line, 0));
    }
    HostgameResult("hubwait %d %ld", WordInt(line, 0), static_cast<long>(value));
}

// deletefile <name>: removes a file, as the configuration program's user may.
void CmdDeleteFile(const ScenarioLine& line)
{
    std::string name = line.words.empty() ? std::string() : DecodeEscapes(line.words[0]);
    HostgameResult("deletefile %d", DeleteFileA(name.c_str()) ? 1 : 0);
}

// benchlist <frames> [1]: an item list as the library recognises it (title "Examine" at y 41,
// header "Name" at 100, 100, rows at 134, 124 + 19 r, "Page.1") and ten message-log lines, each
// frame presented with a full-window BitBlt; the result is the mean time of a frame in
// microseconds. With 1, each row also asks the quick-search field (slot 16) whether it is shown
// and for its text: what a list extender that asked on every row would add.
void CmdBenchList(const ScenarioLine& line)
{
    int frames = WordInt(line, 0, 100);
    HWND search = nullptr;
    if (WordInt(line, 1, 0) && Hub())
        search = reinterpret_cast<HWND>(static_cast<uintptr_t>(static_cast<uint32_t>(GetWindowLongW(Hub(), 16))));
    HDC dc = HostgameBackDC();
    RECT all{0, 0, HostgameWidth(), HostgameHeight()};
    char rows[20][40];
    for (int i = 0; i < 20; ++i)
        std::snprintf(rows[i], sizeof rows[i], i % 3 == 0 ? "Long Sword of the Pack %d" : "Item number %d", i);
    FrameClock clock(frames);
    for (int f = 0; f < frames; ++f) {
        clock.Start();
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        SetTextColor(dc, RGB(255, 255, 255));
        BenchText(dc, 300, 41, "Examine", nullptr);
        BenchText(dc, 100, 100, "Name", nullptr);
        BenchText(dc, 400, 100, "Weight", nullptr);
        for (int i = 0; i < 20; ++i) {
            SetTextColor(dc, i % 2 ? RGB(10, 40, 120) : RGB(255, 255, 255));
            BenchText(dc, 134, 124 + 19 * i, rows[i], nullptr);
            if (search) {
                wchar_t word[260];
                IsWindowVisible(search);
                SendMessageW(search, WM_GETTEXT, 260, reinterpret_cast<LPARAM>(word));
            }
            BenchText(dc, 400, 124 + 19 * i, "1.5s", nullptr);
        }
        SetTextColor(dc, RGB(255, 255, 255));
        BenchText(dc, 100, 520, "Page.1", nullptr);
        for (int i = 0; i < 10; ++i)
            BenchText(dc, 10, 400 + 8 * i, "You hear a noise. ", nullptr);
        HDC windowDC = GetDC(HostgameWindow());
        BitBlt(windowDC, 0, 0, all.right, all.bottom, dc, 0, 0, SRCCOPY);
        ReleaseDC(HostgameWindow(), windowDC);
        clock.Stop();
    }
    clock.Report("benchlist", frames);
}
