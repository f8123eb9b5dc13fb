#pragma once
// Test-game commands around its window: the input the window receives, and the library's scaler
// popup (hub slot 36) as the game sees it, and the window as it shows on the screen.
#include <windows.h>

#include "tests/hostgame/scenario.h"

// Called by the game's window procedure for every message; writes key and mouse messages while
// `inputlog 1` is in force.
void LogGameInput(UINT message, WPARAM wParam, LPARAM lParam);

void CmdInputLog(const ScenarioLine& line);
void CmdScalerInfo(const ScenarioLine& line);
void CmdScalerPost(const ScenarioLine& line);
void CmdWindowShot(const ScenarioLine& line);
void CmdScalerWait(const ScenarioLine& line);
void CmdScalerPixel(const ScenarioLine& line);
