// A format plug-in for the fake bass.dll: two formats whose patterns partly repeat the built-in
// ones in another letter case.
#include <windows.h>

#include "tests/audio/fakes/fake_plugin.h"

namespace {
const BassPluginForm kForms[] = {
    {0x20000, "Tracker", "*.xm;*.IT;*.Mp3"},
    {0x20001, "Other", "*.opus;;*.xm"},
};
const BassPluginInfo kInfo = {0x02040000, 2, kForms};
} // namespace

extern "C" const BassPluginInfo* WINAPI FakePluginInfo() { return &kInfo; }
