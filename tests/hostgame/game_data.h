#pragma once
// Test-game commands for the game's data as the library finds it: heap blocks in size patterns,
// the character-name table and its holder, save files loaded through z.hpi, and a look into the
// library's memory for what it found. Also long texts, hub slot access and a timed frame loop.
#include <windows.h>

#include <cstdint>
#include <string>

#include "tests/hostgame/scenario.h"

// Provided by hostgame.cpp.
void HostgameResult(const char* format, ...);
HWND HostgameWindow();
HDC HostgameBackDC();
int HostgameWidth();
int HostgameHeight();

// The nine save files the game keeps in a save folder, in the order of "savefiles".
int SaveFileCount();
const char* SaveFileName(int file);
uint32_t SaveFileSize(int file);
// The index of a save file named "gdata" or "gdata.s1"; -1 for another name.
int SaveFileIndex(const std::string& name);

void CmdPattern(const ScenarioLine& line);
void CmdNames(const ScenarioLine& line);
void CmdSaveFiles(const ScenarioLine& line);
void CmdLoadSave(const ScenarioLine& line);
void CmdArrayCheck(const ScenarioLine& line);
void CmdLongText(const ScenarioLine& line);
void CmdHubSet(const ScenarioLine& line);
void CmdHubGet(const ScenarioLine& line);
void CmdHubText(const ScenarioLine& line);
void CmdGameWindow(const ScenarioLine& line);
void CmdBenchFrames(const ScenarioLine& line);
void CmdHeapLoop(const ScenarioLine& line);
void CmdSetWord(const ScenarioLine& line);
void CmdCharName(const ScenarioLine& line);
void CmdDumpBmp(const ScenarioLine& line);
// The back buffer as a 24-bit BMP file; false when it could not be written whole.
bool WriteBackBufferBmp(const std::string& path);
// The same of the picture selected into a memory DC of the game's size.
bool WriteDcBmp(HDC dc, const std::string& path);
void CmdListIndex(const ScenarioLine& line);
void CmdHubWait(const ScenarioLine& line);
void CmdDeleteFile(const ScenarioLine& line);
void CmdLogBurst(const ScenarioLine& line);
void CmdSetEvent(const ScenarioLine& line);
void CmdBenchList(const ScenarioLine& line);

// The library's own drawing (draw_trace.cpp) and keys as the player presses them.
void CmdDrawTrace(const ScenarioLine& line);
void CmdKey(const ScenarioLine& line);
void CmdListWait(const ScenarioLine& line);
void CmdSaveBmp(const ScenarioLine& line);
// Points the library's import of <dll>!<function> at `replacement`. The library is the game's own
// guest, so its import table is ours to redirect; the system's function stays untouched. False
// when the library or that import is not there.
bool RedirectLibraryImport(const char* dll, const char* function, void* replacement);
