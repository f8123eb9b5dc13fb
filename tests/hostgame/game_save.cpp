#include "tests/hostgame/game_save.h"

#include <windows.h>
#include <mmsystem.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/hostgame/game_data.h"

namespace {

// Where the saved message is drawn: the message row that "text 10 560 Welcome ..." fixes.
constexpr int kMessageX = 10;
constexpr int kMessageRowY = 560;
constexpr UINT kKilledExitCode = 9;

const char* const kSavedWordsEn[] = {"Your ", "game ", "has ", "been ", "saved ", "successfully."};
// 無事に記録された。
const char kSavedJa[] = "\x96\xB3\x8E\x96\x82\xC9\x8B\x4C\x98\x5E\x82\xB3\x82\xEA\x82\xBD\x81\x42";

using PluginFunction = int(__stdcall*)(int, int, int, int);
PluginFunction ZFunction(const char* name)
{
    HMODULE module = LoadLibraryA("z.hpi");
    return module ? reinterpret_cast<PluginFunction>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

double Microseconds(const LARGE_INTEGER& start, const LARGE_INTEGER& stop)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(stop.QuadPart - start.QuadPart) * 1e6 / static_cast<double>(frequency.QuadPart);
}

void DrawSavedMessage(bool japanese)
{
    HDC dc = HostgameBackDC();
    if (japanese) {
        TabbedTextOutA(dc, kMessageX, kMessageRowY, kSavedJa, static_cast<int>(sizeof kSavedJa - 1), 0, nullptr, 0);
        return;
    }
    for (const char* word : kSavedWordsEn)
        TabbedTextOutA(dc, kMessageX, kMessageRowY, word, lstrlenA(word), 0, nullptr, 0);
}

} // namespace

// save <folder> <en|ja|none|kill> <generation> [file...]: writes the save files (all nine by
// default; names like "gdata") through _zOpen@16 (write mode) and the plug-in's write and seek
// entries: the second half first, a seek back to the start, then the first half. Word w of file f
// holds generation * 0x10000000 + f * 0x1000000 + w. Then the saved message on the message row in
// English or Japanese (none: no message). "kill" ends the process (TerminateProcess, exit code 9)
// between the two writes of the second file. "save <files written> <file us> <message us>".
void CmdSave(const ScenarioLine& line)
{
    std::string folder = line.words.empty() ? "save" : DecodeEscapes(line.words[0]);
    std::string message = line.words.size() > 1 ? line.words[1] : "none";
    uint32_t generation = static_cast<uint32_t>(WordInt(line, 2, 1));
    std::vector<int> files;
    for (size_t i = 3; i < line.words.size(); ++i)
        if (SaveFileIndex(line.words[i]) >= 0)
            files.push_back(SaveFileIndex(line.words[i]));
    if (line.words.size() <= 3)
        for (int f = 0; f < SaveFileCount(); ++f)
            files.push_back(f);
    PluginFunction zOpen = ZFunction("_zOpen@16"), zWrite = ZFunction("_zWrite@16"),
                   zSeek = ZFunction("_zSeek@16"), zClose = ZFunction("_zClose@16");
    if (!zOpen || !zWrite || !zSeek || !zClose || ((message == "en" || message == "ja") && !HostgameWindow())) {
        HostgameResult("save -1");
        return;
    }
    LARGE_INTEGER start, filesDone, messageDone;
    QueryPerformanceCounter(&start);
    int written = 0;
    for (size_t n = 0; n < files.size(); ++n) {
        int f = files[n];
        std::vector<uint32_t> words(SaveFileSize(f) / 4);
        for (size_t w = 0; w < words.size(); ++w)
            words[w] = generation * 0x10000000u + static_cast<uint32_t>(f) * 0x1000000u + static_cast<uint32_t>(w);
        char full[MAX_PATH] = {};
        GetFullPathNameA((folder + "\\" + SaveFileName(f)).c_str(), MAX_PATH, full, nullptr);
        int handle = 0;
        if (zOpen(reinterpret_cast<int>(&handle), reinterpret_cast<int>(full), 1, 0) != 0)
            continue;
        int halfWords = static_cast<int>(words.size() / 2);
        int tailBytes = static_cast<int>(words.size() - halfWords) * 4;
        bool ok = zSeek(handle, halfWords * 4, FILE_BEGIN, 0) == halfWords * 4 &&
                  zWrite(reinterpret_cast<int>(words.data() + halfWords), handle, tailBytes, 0) == tailBytes;
        if (message == "kill" && n == 1)
            TerminateProcess(GetCurrentProcess(), kKilledExitCode);
        ok = ok && zSeek(handle, 0, FILE_BEGIN, 0) == 0 &&
             zWrite(reinterpret_cast<int>(words.data()), handle, halfWords * 4, 0) == halfWords * 4;
        ok = zClose(handle, 0, 0, 0) == 0 && ok;
        written += ok ? 1 : 0;
    }
    QueryPerformanceCounter(&filesDone);
    if (message == "en" || message == "ja")
        DrawSavedMessage(message == "ja");
    QueryPerformanceCounter(&messageDone);
    HostgameResult("save %d %.0f %.0f", written, Microseconds(start, filesDone), Microseconds(filesDone, messageDone));
}

// waitfile <name> <ms>: waits (pumping messages) until the file exists. "waitfile 1", or
// "waitfile 0" after the time.
void CmdWaitFile(const ScenarioLine& line)
{
    std::string name = line.words.empty() ? std::string() : DecodeEscapes(line.words[0]);
    DWORD limit = static_cast<DWORD>(WordInt(line, 1, 10000));
    DWORD start = GetTickCount();
    bool found = false;
    while (!(found = GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES) && GetTickCount() - start < limit) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    HostgameResult("waitfile %d", found ? 1 : 0);
}

// writes <name> <count> <bytes>: creates the file and writes it in <count> writes of <bytes> bytes
// each (CreateFileA, WriteFile, CloseHandle). "writes <writes that wrote all> <microseconds>".
void CmdWrites(const ScenarioLine& line)
{
    std::string name = line.words.empty() ? std::string() : DecodeEscapes(line.words[0]);
    int count = WordInt(line, 1, 1);
    int bytes = WordInt(line, 2, 16);
    if (count < 0 || bytes < 0 || bytes > (1 << 20)) {
        HostgameResult("writes -1");
        return;
    }
    std::string data(static_cast<size_t>(bytes), 'w');
    LARGE_INTEGER start, stop;
    QueryPerformanceCounter(&start);
    HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    int whole = 0;
    for (int i = 0; file != INVALID_HANDLE_VALUE && i < count; ++i) {
        DWORD written = 0;
        whole += WriteFile(file, data.data(), static_cast<DWORD>(bytes), &written, nullptr) &&
                 written == static_cast<DWORD>(bytes);
    }
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    QueryPerformanceCounter(&stop);
    HostgameResult("writes %d %.0f", whole, Microseconds(start, stop));
}

namespace {

std::atomic<DWORD> g_libraryClockAhead{0};

// The library's clock: the system's, plus what the scenario moved it on by.
DWORD WINAPI LibraryClock() { return timeGetTime() + g_libraryClockAhead.load(); }

} // namespace

// libclock <ms>: from now on the library's timeGetTime runs that much further ahead (the
// amounts add up), as if that time had passed. "libclock 1", or "libclock 0" when the library or
// its import of timeGetTime is not there.
void CmdLibClock(const ScenarioLine& line)
{
    static const bool redirected =
        RedirectLibraryImport("winmm.dll", "timeGetTime", reinterpret_cast<void*>(&LibraryClock));
    if (redirected)
        g_libraryClockAhead += static_cast<DWORD>(WordInt(line, 0, 0));
    HostgameResult("libclock %d", redirected ? 1 : 0);
}
