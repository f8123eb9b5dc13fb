#pragma once
// Making the game's process costs the system a good while: a new process, its program scanned for
// the engine marker, the library put in front of its imports. The launcher makes it on a thread of
// its own while it builds its windows, holds it before its first instruction, and lets it run once
// the companion windows exist, where the game always started: the library looks for them as it
// attaches.
#include <windows.h>

#include <string>

// "<tool folder>\QvtDLL.dll" as the game's loader will read it (ANSI). A tool folder that the ANSI
// code page cannot spell is given by its short name instead, so the game still starts with the library.
std::string LibraryPathForGame(const std::wstring& toolFolder, const std::string& toolFolderA);

class CPreparedGame {
public:
    CPreparedGame() = default;
    // Ends a game that was made and never taken.
    ~CPreparedGame();
    CPreparedGame(const CPreparedGame&) = delete;
    CPreparedGame& operator=(const CPreparedGame&) = delete;

    // Begins making, held, the game that "Qvt.ini" of the tool folder names, with the library. Only a
    // game program given by its full path is made ahead; every other case is left to the launch itself.
    // Until it is taken, the held game ends with this process, however it ends.
    void Begin(const std::wstring& toolFolder, const std::string& toolFolderA);
    // Waits for the making. When the game made is `program` with `libraryPath`, hands over its process
    // record (its main thread still held, to be resumed by the caller) and returns true; otherwise
    // ends whatever was made and returns false.
    bool Take(const std::wstring& program, const std::string& libraryPath, PROCESS_INFORMATION& process);
    // Ends a game made and not taken.
    void Abandon();
    // Waits for the making: the held game's process id, 0 when none was made.
    DWORD WaitMade();

private:
    static DWORD WINAPI Run(void* self);
    void Make();
    void CloseJob();

    std::wstring toolFolder_;
    std::string toolFolderA_;
    HANDLE thread_ = nullptr;
    HANDLE job_ = nullptr; // ends the held game with this process
    std::wstring program_;
    std::string libraryPath_;
    PROCESS_INFORMATION process_{};
};
