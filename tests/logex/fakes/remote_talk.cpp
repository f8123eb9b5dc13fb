// A stand-in for the outside speech program: appends one line per start to "RemoteTalk.log"
// beside itself, so tests see exactly what it was given. The line holds, tab-separated: "cmd", the
// raw command line, then the count and the arguments as the shell's parser split them, then the
// count and the arguments as the C runtime split them; texts escaped (\\, \t, \n, \r).
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

std::string Escape(const wchar_t* text)
{
    std::wstring escaped;
    for (const wchar_t* p = text; *p; ++p) {
        switch (*p) {
        case L'\\': escaped += L"\\\\"; break;
        case L'\t': escaped += L"\\t"; break;
        case L'\n': escaped += L"\\n"; break;
        case L'\r': escaped += L"\\r"; break;
        default: escaped += *p;
        }
    }
    int size = WideCharToMultiByte(CP_UTF8, 0, escaped.c_str(), static_cast<int>(escaped.size()), nullptr, 0,
                                   nullptr, nullptr);
    std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, escaped.c_str(), static_cast<int>(escaped.size()), out.data(), size, nullptr,
                            nullptr);
    return out;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const wchar_t* commandLine = GetCommandLineW();
    std::string record = "cmd\t" + Escape(commandLine);
    int shellCount = 0;
    wchar_t** shellArgs = CommandLineToArgvW(commandLine, &shellCount);
    // Appended piece by piece: `"\t" + string` trips a false -Wrestrict in this compiler.
    auto field = [&record](const std::string& text) {
        record += '\t';
        record += text;
    };
    field(std::to_string(shellArgs ? shellCount : 0));
    for (int i = 0; shellArgs && i < shellCount; ++i)
        field(Escape(shellArgs[i]));
    LocalFree(shellArgs);
    field(std::to_string(argc));
    for (int i = 0; i < argc; ++i)
        field(Escape(argv[i]));
    record += "\n";

    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring logPath = path;
    logPath = logPath.substr(0, logPath.find_last_of(L'\\') + 1) + L"RemoteTalk.log";

    // Several copies may run at once; one appends at a time.
    HANDLE lock = CreateMutexW(nullptr, FALSE, L"QvtFakeRemoteTalkLog");
    if (lock)
        WaitForSingleObject(lock, 10000);
    HANDLE file = CreateFileW(logPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
        CloseHandle(file);
    }
    if (lock) {
        ReleaseMutex(lock);
        CloseHandle(lock);
    }
    return 0;
}
