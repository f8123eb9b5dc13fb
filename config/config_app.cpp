#include "config/config_app.h"

#include "common/program_start.h"

int RunConfig()
{
    StartUpProgram(ProgramKind::Config);
    // The main dialog comes with the configuration program itself.
    return 2;
}
