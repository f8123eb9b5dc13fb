#pragma once
// Runs the test game end to end: a fresh game folder (the game, its plug-ins, the library in
// "OstrinVadavuvu" with a Qvt.ini), the probe as the launcher's hub, the game started with the
// library loaded by the interception kit, and the watchdog on the game's message boxes.
//
// Each run gets a desktop of its own: windows are looked up per desktop, so the library of one
// test finds only the probe of that test, and tests can run in parallel.
#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace qvt_test {

struct GameRunOptions {
    std::string scenario;       // the scenario text (see tests/hostgame/README.md)
    std::string qvtIni;         // the whole Qvt.ini text; empty writes no file
    bool brokenPlugins = false; // hmm.dll without _DMSTOP@16
    bool withLibrary = true;    // start the game with QvtDLL.dll loaded
    bool withProbe = true;      // start the probe (the hub) before the game
    std::wstring probeLanguage = L"en";
    std::wstring watchdogAnswer = L"ok";
    DWORD timeoutMs = 60000;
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
    // Every log of the run, for the message of a failed check.
    std::string Dump() const;
};

// Builds the folder layout in `folder` and runs the game once.
GameRunResult RunGame(const TempDir& folder, const GameRunOptions& options);

// "[OstrinVadavuvu_v5]" followed by the given "key=value" lines.
std::string QvtIni(const std::vector<std::string>& lines);

} // namespace qvt_test
