#pragma once
// The plug-in description the fake BASS reads from each fake plug-in's "FakePluginInfo" export
// (in place of the real library's own plug-in entry point).
#include <windows.h>

struct BassPluginForm {
    DWORD ctype;
    const char* name;
    const char* exts;
};
struct BassPluginInfo {
    DWORD version;
    DWORD formatc;
    const BassPluginForm* formats;
};
using FakePluginInfoFn = const BassPluginInfo*(WINAPI*)();
