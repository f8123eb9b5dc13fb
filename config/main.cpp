/*
 * Hands RunConfig to RunWindowProgram and returns its result as exit code.
 */
#include <windows.h>

#include "common/program_main.h"
#include "config/config_app.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return RunWindowProgram(RunConfig); }
