#pragma once
// Making the game's process costs the system a good while: a new process, its program scanned for
// the engine marker, the library put in front of its imports, the system libraries loaded and the
// library's own start. The launcher makes it on a thread of its own while it builds its windows and
// lets it load meanwhile, up to where the library looks for the companion windows: there the library
// waits until the launcher has built them and takes the game, so the game's own code still runs
// only after they exist.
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
    // Waits for the making. When the game made is `program` with `libraryPath`, lets it go on past the
    // library's wait (or resumes it, where it was held before its first instruction), hands over its
    // process record and returns true; otherwise ends whatever was made and returns false.
    bool Take(const std::wstring& program, const std::string& libraryPath, PROCESS_INFORMATION& process);
    // Ends a game made and not taken.
    void Abandon();
    // Waits for the making: the held game's process id, 0 when none was made.
    DWORD WaitMade();

private:
    static DWORD WINAPI Run(void* self);
    void Make();
    void CloseJob();
    void LetLoad();

    std::wstring toolFolder_;
    std::string toolFolderA_;
    HANDLE thread_ = nullptr;
    HANDLE job_ = nullptr;   // ends the held game with this process
    HANDLE ready_ = nullptr; // set when taken: the library waits on it before it looks for the windows
    bool loading_ = false;   // let run up to that wait; else held before its first instruction
    std::wstring program_;
    std::string libraryPath_;
    PROCESS_INFORMATION process_{};
};
