#include "tests/hostgame/game_files.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tests/hostgame/game_data.h"

// musiclist <name> <copy>: opens the list for reading, asks for its size by seeking to the end,
// seeks back, reads that many bytes (written unchanged to <copy>), reads once more and closes,
// reporting each result.
void CmdMusicList(const ScenarioLine& line)
{
    std::string name = line.words.empty() ? std::string() : DecodeEscapes(line.words[0]);
    std::string copy = line.words.size() > 1 ? DecodeEscapes(line.words[1]) : std::string();
    HANDLE file = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        HostgameResult("musiclist -1");
        return;
    }
    DWORD end = SetFilePointer(file, 0, nullptr, FILE_END);
    DWORD begin = SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    std::string bytes(end == INVALID_SET_FILE_POINTER ? 0 : end, '\0');
    DWORD first = 0;
    BOOL firstOk = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &first, nullptr);
    char more[64];
    DWORD second = 0;
    BOOL secondOk = ReadFile(file, more, sizeof more, &second, nullptr);
    BOOL closed = CloseHandle(file);
    if (!copy.empty()) {
        if (FILE* out = std::fopen(copy.c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, first, out);
            std::fclose(out);
        }
    }
    HostgameResult("musiclist end %lu begin %lu read %d %lu read %d %lu close %d", end, begin, firstOk ? 1 : 0,
                   first, secondOk ? 1 : 0, second, closed ? 1 : 0);
}

// writeconst <name> <text>: writes the text from a read-only page (CreateFileA, WriteFile,
// CloseHandle), as a game may write a constant buffer.
void CmdWriteConst(const ScenarioLine& line)
{
    std::string name = line.words.empty() ? std::string() : DecodeEscapes(line.words[0]);
    std::string data = RestAfterWords(line, 1);
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    if (data.size() > info.dwPageSize) {
        HostgameResult("writeconst too-long");
        return;
    }
    char* page = static_cast<char*>(VirtualAlloc(nullptr, info.dwPageSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    DWORD old = 0;
    if (!page) {
        HostgameResult("writeconst no-memory");
        return;
    }
    std::memcpy(page, data.data(), data.size());
    VirtualProtect(page, info.dwPageSize, PAGE_READONLY, &old);
    HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    BOOL ok = file != INVALID_HANDLE_VALUE &&
              WriteFile(file, page, static_cast<DWORD>(data.size()), &written, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    VirtualFree(page, 0, MEM_RELEASE);
    HostgameResult("writeconst %d %lu", ok ? 1 : 0, written);
}
