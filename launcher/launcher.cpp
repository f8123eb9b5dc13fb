#include "launcher/launcher.h"

int RunLauncher()
{
    // The hub window and the game launch come with the launcher itself.
    return 0;
}
