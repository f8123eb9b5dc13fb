#pragma once
// Where the players find their outside libraries and the VST hosts: the running program's own
// folder (for the launcher and the configuration program, the tool folder), never the current
// folder, which file dialogs move.
#include <string>

// The folder of the running executable, without a trailing backslash.
std::wstring AudioProgramFolder();
