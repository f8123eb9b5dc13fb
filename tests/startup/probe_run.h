#pragma once
// Runs startup_probe.exe from a folder of the test's choosing and reads back what it wrote.
#include <windows.h>

#include <map>
#include <string>

#include "common/text_convert.h"
#include "tests/support/test_support.h"

struct ProbeResult {
    int exitCode = -1;
    std::map<std::wstring, std::wstring> values;
    std::wstring Get(const std::wstring& name) const
    {
        auto found = values.find(name);
        return found == values.end() ? L"<missing>" : found->second;
    }
};

inline std::wstring ProbeSource() { return qvt_test::BuildDir() + L"\\tests\\startup_probe.exe"; }

// Copies the probe to `exePath` (its folder must exist) and runs it in `mode`.
inline ProbeResult RunProbe(const std::wstring& exePath, const std::wstring& mode, const std::wstring& outPath)
{
    ProbeResult result;
    DeleteFileW(outPath.c_str());
    if (!CopyFileW(ProbeSource().c_str(), exePath.c_str(), FALSE))
        return result;
    // The child starts somewhere else than its own folder, so a current-folder change shows.
    result.exitCode = qvt_test::RunProcess(exePath, mode + L" \"" + outPath + L"\"", qvt_test::BuildDir());
    for (const std::string& line : qvt_test::ReadLines(outPath)) {
        size_t equals = line.find('=');
        if (equals != std::string::npos) {
            std::wstring name = Utf8ToWide(line.substr(0, equals));
            std::wstring value = Utf8ToWide(line.substr(equals + 1));
            // A name written twice (two boxes) keeps both values.
            auto& slot = result.values[name];
            slot = slot.empty() ? value : slot + L"|" + value;
        }
    }
    return result;
}

// A drive letter of the test's Wine prefix mapped to a folder, for as long as the object lives:
// a "dosdevices" link, made with the system's own ln (Wine runs Unix programs it is asked to start).
// Each language's run takes its own letter, since both share the prefix.
class MappedDrive {
public:
    explicit MappedDrive(const std::wstring& folder)
    {
        wchar_t letter = qvt_test::TestLanguage() == "ja" ? L'X' : L'Y';
        wchar_t prefix[MAX_PATH] = {};
        if (!GetEnvironmentVariableW(L"WINEPREFIX", prefix, MAX_PATH) || folder.rfind(L"Z:", 0) != 0)
            return;
        std::wstring unixFolder = folder.substr(2);
        for (wchar_t& c : unixFolder)
            c = c == L'\\' ? L'/' : c;
        link_ = std::wstring(prefix) + L"/dosdevices/" + static_cast<wchar_t>(letter - L'A' + L'a') + L":";
        drive_ = std::wstring(1, letter) + L":";
        if (RunUnix(L"/bin/ln", L"-sfn \"" + unixFolder + L"\" \"" + link_ + L"\"", true))
            mapped_ = true;
    }
    ~MappedDrive()
    {
        if (mapped_)
            RunUnix(L"/bin/rm", L"-f \"" + link_ + L"\"", false);
    }
    bool Mapped() const { return mapped_; }
    const std::wstring& Drive() const { return drive_; }

private:
    // Starts a Unix program and waits until the drive is there (or gone).
    bool RunUnix(const std::wstring& program, const std::wstring& arguments, bool present)
    {
        std::wstring commandLine = program + L" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process{};
        std::wstring exe = L"Z:" + program;
        for (wchar_t& c : exe)
            c = c == L'/' ? L'\\' : c;
        if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &process))
            return false;
        if (process.hThread)
            CloseHandle(process.hThread);
        if (process.hProcess)
            CloseHandle(process.hProcess);
        std::wstring root = drive_ + L"\\";
        for (int i = 0; i < 500; ++i) {
            bool there = GetFileAttributesW(root.c_str()) != INVALID_FILE_ATTRIBUTES;
            if (there == present)
                return true;
            Sleep(10);
        }
        return false;
    }

    std::wstring link_;
    std::wstring drive_;
    bool mapped_ = false;
};
