#pragma once
// The entry point shared by the launcher and the configuration program.

// When a program starts COM and the common controls: before its Run function, or at its own first
// need (StartWindowLibraries), so a program that shows nothing at first starts quicker.
enum class WindowLibraries { AtStart, WhenNeeded };

// Starts, once per thread: the late common-controls manifest when the program has one
// (common/controls_manifest.h), COM on this thread and the common controls. Later calls do nothing.
void StartWindowLibraries();

// Starts COM and the common controls (now or left to the program), runs the program's Run
// function, destroys any window of the program still open, stops COM if it was started, and
// returns Run's result as the exit code.
int RunWindowProgram(int (*run)(), WindowLibraries start = WindowLibraries::AtStart);
