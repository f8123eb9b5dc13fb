/*
 * Runs the configuration program as a single copy: a main dialog that is already open is brought
 * to the front, otherwise the program starts up, shows its own and handles messages until the loop
 * ends.
 */
#include "config/config_app.h"

#include <windows.h>

#include "common/hub.h"
#include "common/program_start.h"
#include "common/ui/message_loop.h"
#include "config/main_dlg.h"

namespace {

// A running copy's main dialog, found by its full title in either language.
HWND FindRunningCopy()
{
    // The title depends on the language and the running copy may use either, so both are tried.
    for (int language : {0, 1}) {
        std::wstring label = FormatBuildLabelFor(QVT_BUILD_YEAR, QVT_BUILD_MONTH, QVT_BUILD_DAY,
                                                 kReleaseSuffixes[kReleaseKind], language);
        HWND running = FindWindowW(CompanionWindowTitles::kDialogClass, MainDialogTitle(language, label).c_str());
        if (running)
            return running;
    }
    return nullptr;
}

} // namespace

int RunConfig()
{
    if (HWND running = FindRunningCopy()) {
        SetForegroundWindow(running);
        return 0;
    }
    StartUpProgram(ProgramKind::Config);

    CMainDlg dialog;
    HWND window = dialog.Create(nullptr);
    if (!window)
        return 0;
    ShowWindow(window, SW_SHOWDEFAULT);
    CMessageLoop loop;
    return loop.Run();
}
