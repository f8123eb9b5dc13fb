#pragma once
// The entry point shared by the launcher and the configuration program.

// Starts COM and the common controls, runs the program's Run function, destroys any window of
// the program still open, stops COM, and returns Run's result as the exit code.
int RunWindowProgram(int (*run)());
