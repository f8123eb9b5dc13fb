/*
 * Wraps a program's run function in the set-up and clean-up of its window libraries. The state is
 * kept per thread, so start and clean-up must happen on the same thread. Clean-up looks at that
 * state and not at the start argument, which also covers a program that called
 * StartWindowLibraries itself while running.
 */
#include "common/program_main.h"

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <vector>

#include "common/controls_manifest.h"

namespace {

// Windows are gathered first and destroyed later, so the enumeration does not run over a list that
// is changing.
BOOL CALLBACK CollectThreadWindow(HWND window, LPARAM param)
{
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

// COM of the program's thread: whether StartWindowLibraries ran, and what CoInitialize gave.
thread_local bool windowLibrariesStarted = false;
// A failure value until CoInitialize has run, so that CoUninitialize is not called without its
// counterpart.
thread_local HRESULT comResult = E_FAIL;
// The late common-controls manifest activated on this thread, if any.
thread_local HANDLE controlsContext = INVALID_HANDLE_VALUE;
thread_local ULONG_PTR controlsCookie = 0;

void ActivateLateControlsManifest()
{
    HMODULE program = GetModuleHandleW(nullptr);
    // A program without this manifest resource simply keeps the activation context it has.
    if (!FindResourceW(program, MAKEINTRESOURCEW(QVT_LATE_CONTROLS_MANIFEST_ID), RT_MANIFEST))
        return;
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(program, path, MAX_PATH);
    ACTCTXW context{sizeof(context)};
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID | ACTCTX_FLAG_HMODULE_VALID;
    context.lpSource = path;
    context.hModule = program;
    context.lpResourceName = MAKEINTRESOURCEW(QVT_LATE_CONTROLS_MANIFEST_ID);
    HANDLE created = CreateActCtxW(&context);
    if (created == INVALID_HANDLE_VALUE)
        return;
    if (!ActivateActCtx(created, &controlsCookie)) {
        ReleaseActCtx(created);
        return;
    }
    // Stored after activation succeeded, so a valid handle here means there is both a context to
    // deactivate and a reference to release.
    controlsContext = created;
}

void DeactivateLateControlsManifest()
{
    if (controlsContext == INVALID_HANDLE_VALUE)
        return;
    DeactivateActCtx(0, controlsCookie);
    ReleaseActCtx(controlsContext);
    controlsContext = INVALID_HANDLE_VALUE;
    controlsCookie = 0;
}

} // namespace

void StartWindowLibraries()
{
    if (windowLibrariesStarted)
        return;
    windowLibrariesStarted = true;
    // Before the common controls load, so that the manifest picks their version.
    ActivateLateControlsManifest();
    // S_FALSE (COM was already initialized on this thread) also counts as success and needs its
    // own CoUninitialize.
    comResult = CoInitialize(nullptr);
    // Loads the window library before any window exists.
    DefWindowProcW(nullptr, 0, 0, 0);
    INITCOMMONCONTROLSEX controls{sizeof(controls),
                                  ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES | ICC_LINK_CLASS | ICC_STANDARD_CLASSES |
                                      ICC_USEREX_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
}

int RunWindowProgram(int (*run)(), WindowLibraries start)
{
    if (start == WindowLibraries::AtStart)
        StartWindowLibraries();

    int result = run();

    // Windows the program left open are destroyed before COM goes.
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), CollectThreadWindow, reinterpret_cast<LPARAM>(&windows));
    for (HWND window : windows) {
        // Destroying a window also destroys its children and the windows it owns, so a handle
        // collected earlier may be gone by now.
        if (IsWindow(window))
            DestroyWindow(window);
    }
    if (windowLibrariesStarted && SUCCEEDED(comResult))
        CoUninitialize();
    DeactivateLateControlsManifest();
    // Cleared so that a later run on this thread starts the libraries anew.
    windowLibrariesStarted = false;
    comResult = E_FAIL;
    return result;
}
