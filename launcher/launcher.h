#pragma once
// The launcher's run function: starts the game with the in-game library and hosts the hub window.

// Runs the hub frame and its message loop; returns WM_QUIT's code (1 after a normal end), or 0
// when the frame cannot be created.
int RunLauncher();

// Starts "QvtConfig.exe" from the launcher folder and ends the launcher with exit code 0.
[[noreturn]] void StartConfigProgramAndExit();
