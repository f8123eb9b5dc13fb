#pragma once
// Reading what the fake speech program recorded.
#include <string>
#include <vector>

struct TalkRecord {
    std::wstring commandLine;
    std::vector<std::wstring> shellArgs; // CommandLineToArgvW, all of them
    std::vector<std::wstring> crtArgs;   // the C runtime's argv, all of them
};

// Every start recorded in "RemoteTalk.log" at `path` (empty when there is none).
std::vector<TalkRecord> ReadTalkLog(const std::wstring& path);
// Waits until at least `count` starts are recorded or `timeoutMs` passed; returns the records.
std::vector<TalkRecord> WaitForTalkRecords(const std::wstring& path, size_t count, unsigned timeoutMs = 15000);
