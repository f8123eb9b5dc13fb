#pragma once
// Making the game's process costs the system a good while: a new process, its program scanned for
// the engine marker, the library put in front of its imports, the system libraries loaded and the
// library's own start. The launcher makes it first thing, before it loads its own window libraries,
// and lets it load while it builds its windows, up to where the library looks for the companion
// windows: there the library waits until the launcher has built them and takes the game, so the
// game's own code still runs only after they exist.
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

    // Makes, held, the game that "Qvt.ini" beside this program names, with the library, and lets it
    // load. Only a game program given by its full path is made ahead; every other case is left to the
    // launch itself. Calls nothing of the window, drawing, shell or path libraries, which the launcher
    // loads only at their first use: they would make the game wait for their loading. Until it is
    // taken, the held game ends with this process, however it ends.
    void Make();
    // When the game made is `program` with `libraryPath`, started in `gameFolder`, lets it go on past
    // the library's wait (or resumes it, where it was held before its first instruction), hands over
    // its process record and returns true; otherwise ends whatever was made and returns false.
    bool Take(const std::wstring& program, const std::string& libraryPath, const std::wstring& gameFolder,
              PROCESS_INFORMATION& process);
    // Ends a game made and not taken.
    void Abandon();
    // The held game's process id, 0 when none was made.
    DWORD MadeProcessId() const { return process_.dwProcessId; }

private:
    void CloseJob();
    void LetLoad();

    HANDLE job_ = nullptr;   // ends the held game with this process
    HANDLE ready_ = nullptr; // set when taken: the library waits on it before it looks for the windows
    bool loading_ = false;   // let run up to that wait; else held before its first instruction
    std::wstring program_;
    std::string libraryPath_;
    std::wstring gameFolder_;
    PROCESS_INFORMATION process_{};
};
