#pragma once
// Test-game commands for the game's saves as the engine makes them: the save files written in
// pieces through z.hpi, then the saved message on the message row; waiting for a file another
// process makes; many small writes to one file; the library's clock moved on.
#include "tests/hostgame/scenario.h"

void CmdSave(const ScenarioLine& line);
void CmdWaitFile(const ScenarioLine& line);
void CmdWrites(const ScenarioLine& line);
void CmdLibClock(const ScenarioLine& line);
