// Frame time of the test game's 60-text frame with the library: without the scaler, with the GDI
// scaler stretching every frame to 150 %, and with the DWM path (a fake dwmapi.dll, whose
// thumbnail costs nothing per frame: the compositor's work is not the game's).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/frames.h"
#include "tests/hostgame/game_fixture.h"

namespace {

constexpr int kWarmFrames = 50;
constexpr int kFrames = 600;

bench::FrameFigures FrameFigures(const wchar_t* name, const char* scalerSettings, bool fakeDwm)
{
    qvt_test::TempDir folder(name);
    if (fakeDwm)
        CopyFileW((qvt_test::BuildDir() + L"\\tests\\scaler\\fakes\\dwmapi.dll").c_str(), (folder / L"dwmapi.dll").c_str(),
                  FALSE);
    qvt_test::GameRunOptions options;
    options.scenario = "window Ostrin ver 1.22\n"
                       "plugins\n"
                       "text 20 20 Ostrin version 1.22\n"
                       "frame\n"
                       "benchframes " + std::to_string(kWarmFrames) + "\n"
                       "benchframes " + std::to_string(kFrames) + "\n"
                       "exit 0\n";
    options.qvtIni = std::string("[OstrinVadavuvu_v5]\r\niLanguage=0\r\n") + scalerSettings;
    options.timeoutMs = 120000;
    qvt_test::GameRunResult run = qvt_test::RunGame(folder, options);
    const std::string prefix = "benchframes " + std::to_string(kFrames) + " ";
    std::string line = qvt_test::GameRunResult::Find(run.result, prefix);
    if (run.exitCode != 0 || line.empty()) {
        std::printf("run failed:\n%s\n", run.Dump().c_str());
        return {};
    }
    return bench::ParseFrameFigures(line.c_str() + prefix.size());
}

} // namespace

int main()
{
    // Wine prefers its own dwmapi.dll; the fake in the game's folder is taken only with this.
    const wchar_t* key = L"Software\\Wine\\AppDefaults\\hostgame.exe\\DllOverrides";
    RegSetKeyValueW(HKEY_CURRENT_USER, key, L"dwmapi", REG_SZ, L"native,builtin", sizeof(L"native,builtin"));
    const bench::FrameFigures off = FrameFigures(L"bench-scaler-off", "enOstrinScaler=0\r\n", false);
    const bench::FrameFigures gdi = FrameFigures(
        L"bench-scaler-gdi", "enOstrinScaler=1\r\niOstrinScaler_Nearest=1\r\niOstrinScaler_Magnification=150\r\n", false);
    const bench::FrameFigures dwm = FrameFigures(
        L"bench-scaler-dwm", "enOstrinScaler=1\r\niOstrinScaler_Nearest=0\r\niOstrinScaler_Magnification=150\r\n", true);
    RegDeleteKeyValueW(HKEY_CURRENT_USER, key, L"dwmapi");
    std::printf("frame of 60 texts + BitBlt with the library, %d frames\n", kFrames);
    bench::PrintFrameRow("scaler off:", off);
    bench::PrintFrameRow("GDI scaler at 150 %:", gdi, &off);
    bench::PrintFrameRow("DWM scaler (fake dwmapi):", dwm, &off);
    return 0;
}
