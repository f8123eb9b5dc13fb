#pragma once
// The configuration program's run function. Exit codes: 1 after OK, 2 after Cancel, 0 when a copy
// already runs or start-up failed.
int RunConfig();
