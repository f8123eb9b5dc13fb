#pragma once
// A program linked with late system DLLs (loaded at the first call into them, cmake/QvtLateDlls.cmake)
// installs this at its start: a DLL or function that cannot be found then ends the program with a
// message naming it, instead of an unhandled exception.
void ReportLateDllFailures();

// For a feature that can do without its late DLL (ANSI name, e.g. "gdiplus.dll"): loads it before
// the first call into it; if it cannot be loaded, warns with the same message and returns false.
bool LoadLateDll(const char* dll);
