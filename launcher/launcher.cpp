#include "launcher/launcher.h"

#include "common/program_start.h"

int RunLauncher()
{
    StartUpProgram(ProgramKind::Launcher);
    // The hub window and the game launch come with the launcher itself.
    return 0;
}
