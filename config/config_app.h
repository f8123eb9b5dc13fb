#pragma once
// The configuration program's run function. Exit codes: 1 after OK, 2 after Cancel (also Esc and
// the close box), 0 when a copy already runs or the main dialog could not be created.
int RunConfig();
