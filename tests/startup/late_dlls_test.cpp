#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "tests/startup/probe_run.h"

namespace {

using qvt_test::TempDir;

// A call into a late DLL that cannot be loaded ends the program with a message naming the DLL,
// not with an unhandled exception, and the call never returns. A feature that can do without its
// late DLL (the screenshots without GDI+) is warned with the same message and goes on.
TEST(LateDlls, AMissingDllIsNamedInAMessage)
{
    struct Case {
        const wchar_t* mode;
        int exitCode;
        const wchar_t* returned;
        const wchar_t* loaded;
    };
    const Case cases[] = {{L"late-call", 0, L"<missing>", L"<missing>"}, {L"late-load", 3, L"<missing>", L"false"}};
    for (const Case& c : cases) {
        TempDir dir(L"late-dll");
        ProbeResult result = RunProbe(dir / L"probe.exe", c.mode, dir / L"out.txt");
        EXPECT_EQ(result.exitCode, c.exitCode) << c.mode;
        const std::wstring text = result.Get(L"box.text");
        EXPECT_NE(text.find(L"qvt_absent.dll"), std::wstring::npos) << c.mode << " " << text;
        EXPECT_EQ(result.Get(L"returned"), c.returned) << c.mode;
        EXPECT_EQ(result.Get(L"loaded"), c.loaded) << c.mode;
    }
}

} // namespace
