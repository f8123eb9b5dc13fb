#include <windows.h>

#include "common/late_dlls.h"
#include "common/program_main.h"
#include "launcher/launcher.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    ReportLateDllFailures();
    // COM and the common controls start when the first companion window needs them, or just after
    // the game's start (CMainFrame::StartLateLibraries).
    return RunWindowProgram(RunLauncher, WindowLibraries::WhenNeeded);
}
