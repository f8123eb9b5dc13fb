#pragma once
// Runs the test game end to end: a fresh game folder (the game, its plug-ins, the library in
// "OstrinVadavuvu" with a Qvt.ini), the probe as the launcher's hub, the game started with the
// library loaded by the interception kit, and the watchdog on the game's message boxes.
//
// Each run gets a desktop of its own: windows are looked up per desktop, so the library of one
// test finds only the probe of that test, and tests can run in parallel.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/test_support.h"

namespace qvt_test {

struct GameRunOptions {
    std::string scenario;       // the scenario text (see tests/hostgame/README.md)
    std::string qvtIni;         // the whole Qvt.ini text; empty writes no file
    bool brokenPlugins = false; // hmm.dll without _DMSTOP@16
    bool withLibrary = true;    // start the game with QvtDLL.dll loaded
    std::wstring libraryFile;   // laid out as QvtDLL.dll in place of the built one (benchmarks' stand-ins)
    bool withProbe = true;      // start the probe (the hub) before the game
    long probeReloadBits = 0;   // the probe's slot 8 when it is ready (--reload-bits)
    std::wstring probeSearchWord; // a shown quick-search field holding this word (--search-word)
    bool probeEquipSetMenu = false; // a shown equipment-set menu in slot 20 (--equipset-menu 1)
    std::wstring probeStallLog;   // the full log stops answering until this event is set (--stall-log)
    // Further files of the tool folder (the tables): name and bytes.
    std::vector<std::pair<std::wstring, std::string>> toolFiles;
    std::wstring probeLanguage = L"en";
    std::wstring watchdogAnswer = L"ok";
    DWORD timeoutMs = 180000; // only a hang reaches it: a loaded machine is slow, not at fault
};

struct GameRunResult {
    bool started = false;
    int exitCode = -1; // -1 when the game did not end in time (it is then terminated)
    std::vector<std::string> result;      // the game's result lines
    std::vector<std::string> probeLog;
    std::vector<std::string> pluginLog;
    std::vector<std::string> watchdogLog;

    // The first line of `lines` that starts with `prefix`, or "" when there is none.
    static std::string Find(const std::vector<std::string>& lines, const std::string& prefix);
    static int Count(const std::vector<std::string>& lines, const std::string& prefix);
    static std::vector<std::string> All(const std::vector<std::string>& lines, const std::string& prefix);
    // Every log of the run, for the message of a failed check.
    std::string Dump() const;
};

// A desktop of its own for one run. Windows are looked up per desktop: what runs on it sees only
// the windows of its own run. Its desktop process is started and ready when it is made
// (StartDesktopProcess).
class TestDesktop {
public:
    TestDesktop();
    ~TestDesktop();
    TestDesktop(const TestDesktop&) = delete;
    TestDesktop& operator=(const TestDesktop&) = delete;
    wchar_t* Name() { return name_.data(); }
    HDESK Handle() const { return desktop_; }
    // False when the desktop could not be made or its desktop process did not get ready in time.
    bool Ready() const { return desktopProcess_ != nullptr; }

private:
    std::wstring name_;
    HDESK desktop_ = nullptr;
    HANDLE desktopProcess_ = nullptr;
};

// The probe as the launcher's hub (see probe.cpp for its log lines).
class ProbeProcess {
public:
    ProbeProcess() = default;
    ~ProbeProcess() { Stop(); }
    ProbeProcess(const ProbeProcess&) = delete;
    ProbeProcess& operator=(const ProbeProcess&) = delete;
    // Starts it on `desktop` and waits until its windows exist.
    bool Start(TestDesktop& desktop, const std::wstring& logPath, const std::wstring& language,
               const std::wstring& extraArguments = L"");
    // Closes the hub and waits for the probe's end; its log is complete afterwards.
    void Stop();
    std::vector<std::string> Log() const;

private:
    std::wstring logPath_;
    PROCESS_INFORMATION process_{};
};

// Builds the folder layout in `folder` and runs the game once.
GameRunResult RunGame(const TempDir& folder, const GameRunOptions& options);
// The same in a game folder given by its path, for a folder that must stay where it is (one that
// scripts/test prepared).
GameRunResult RunGame(const std::wstring& folder, const GameRunOptions& options);

// "[OstrinVadavuvu_v5]" followed by the given "key=value" lines.
std::string QvtIni(const std::vector<std::string>& lines);

} // namespace qvt_test
