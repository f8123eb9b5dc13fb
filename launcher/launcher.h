#pragma once
// The launcher's run function: starts the game with the in-game library and hosts the hub window.
int RunLauncher();
