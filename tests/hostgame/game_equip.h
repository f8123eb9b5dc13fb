#pragma once
// Test-game commands for the game's equipment screen (see game_equip.cpp).
#include "tests/hostgame/scenario.h"

void CmdEquipRow(const ScenarioLine& line);
void CmdCarry(const ScenarioLine& line);
void CmdEquipScreen(const ScenarioLine& line);
