#pragma once
// Test-game commands for the files the game reads and writes the way the host game's runtime
// does: its music list read through seeks and reads, and a write from a read-only buffer.
#include "tests/hostgame/scenario.h"

void CmdMusicList(const ScenarioLine& line);
void CmdWriteConst(const ScenarioLine& line);
