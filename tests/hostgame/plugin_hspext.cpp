// Fake hspext_ext.dll: the engine's window-size call.
#include "tests/hostgame/plugin_log.h"

PLUGIN_EXPORT gfini(int a, int width, int c, int d)
{
    PluginLog(PluginModule(), "gfini %d %d %d %d", a, width, c, d);
    return width;
}
