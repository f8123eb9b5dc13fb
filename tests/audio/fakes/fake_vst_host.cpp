// A stand-in for the VST host programs QvtVstHost32.exe / QvtVstHost64.exe: registers the window
// class named after its own file, logs its start (command line, working folder) and every
// WM_COPYDATA command to vsthost.log beside itself, and ends on the quit command or when the
// process that started it ends. A file "no_window" beside it makes it end without a window; a
// file "ping_first" makes it send a message to hwndpf (in the starter) before its window exists.
#include <windows.h>

#include <string>

#include "tests/audio/fakes/fake_log.h"

namespace {
const wchar_t kLog[] = L"vsthost.log";

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COPYDATA: {
        const COPYDATASTRUCT* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        std::wstring text;
        if (data->lpData && data->cbData >= 2)
            text.assign(static_cast<const wchar_t*>(data->lpData), data->cbData / 2 - 1);
        fake::Log(kLog, "pid=%lu cmd=%lu bytes=%lu self=%d text=%s", GetCurrentProcessId(),
                  static_cast<unsigned long>(data->dwData), data->cbData,
                  reinterpret_cast<HWND>(wParam) == window ? 1 : 0, fake::Utf8(text).c_str());
        if (data->dwData == 7)
            DestroyWindow(window);
        return TRUE;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

unsigned long Argument(const std::wstring& commandLine, const wchar_t* key)
{
    size_t at = commandLine.find(key);
    return at == std::wstring::npos ? 0 : wcstoul(commandLine.c_str() + at + wcslen(key), nullptr, 10);
}

bool MarkerExists(const wchar_t* name)
{
    return GetFileAttributesW((fake::OwnFolder() + L"\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
}
} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    wchar_t cwd[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, cwd);
    std::wstring commandLine = GetCommandLineW();
    fake::Log(kLog, "pid=%lu start cwd=%s cmdline=%s", GetCurrentProcessId(), fake::Utf8(cwd).c_str(),
              fake::Utf8(commandLine).c_str());
    if (MarkerExists(L"no_window")) {
        fake::Log(kLog, "pid=%lu end without window", GetCurrentProcessId());
        return 0;
    }

    if (MarkerExists(L"ping_first")) {
        // A starter that waited without serving sent messages would hold us here until the timeout.
        HWND starter = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(Argument(commandLine, L" hwndpf=")));
        DWORD_PTR result = 0;
        LRESULT answered = SendMessageTimeoutW(starter, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
        fake::Log(kLog, "pid=%lu ping answered=%d", GetCurrentProcessId(), answered ? 1 : 0);
    }

    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring className = self;
    className = className.substr(className.find_last_of(L'\\') + 1);
    className = className.substr(0, className.find_last_of(L'.'));

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = HostProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = className.c_str();
    RegisterClassW(&windowClass);
    CreateWindowW(className.c_str(), L"fake VST host", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                  instance, nullptr);

    HANDLE parent = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(Argument(commandLine, L" pid=")));
    for (;;) {
        DWORD wait = MsgWaitForMultipleObjects(parent ? 1 : 0, &parent, FALSE, 60000, QS_ALLINPUT);
        if (wait != WAIT_OBJECT_0 + (parent ? 1 : 0))
            break; // the starter ended, or a minute passed: never outlive a test
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                fake::Log(kLog, "pid=%lu quit", GetCurrentProcessId());
                return 0;
            }
            DispatchMessageW(&msg);
        }
    }
    fake::Log(kLog, "pid=%lu gone with its starter", GetCurrentProcessId());
    return 0;
}
