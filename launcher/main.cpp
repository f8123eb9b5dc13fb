#include <windows.h>

#include "common/program_main.h"
#include "launcher/launcher.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return RunWindowProgram(RunLauncher); }
