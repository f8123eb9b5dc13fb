#include "config/config_app.h"

int RunConfig()
{
    // The main dialog comes with the configuration program itself.
    return 2;
}
