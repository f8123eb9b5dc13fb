// Fake hmm.dll: the engine's MIDI player. It plays nothing; it logs what it was asked.
// Built twice: the "broken" set lacks _DMSTOP@16 (see plugin_hmm_broken.def).
#include "tests/hostgame/plugin_log.h"

PLUGIN_EXPORT DMLOADFNAME(int a, const char* name, int c, int d)
{
    PluginLog(PluginModule(), "DMLOADFNAME %d %s %d %d", a, name ? name : "(null)", c, d);
    return 0;
}

PLUGIN_EXPORT DMPLAY(int loop, int b, int c, int d)
{
    PluginLog(PluginModule(), "DMPLAY %d %d %d %d", loop, b, c, d);
    return 0;
}

PLUGIN_EXPORT DMSTOP(int a, int b, int c, int d)
{
    PluginLog(PluginModule(), "DMSTOP %d %d %d %d", a, b, c, d);
    return 0;
}
