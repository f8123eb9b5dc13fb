#include "launcher/speech.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace {
constexpr wchar_t kTalkSwitch[] = L" /Talk ";
}

std::wstring BuildSpeechCommandLine(std::wstring_view text)
{
    const size_t limit = kSpeechCommandLineChars - 1;
    // A wide text ends at its first NUL, as the command line does.
    text = text.substr(0, text.find(L'\0'));
    std::wstring line = kTalkSwitch;
    line += L'"';
    // Each unit is a run of backslashes and the character after it; a unit that would not leave
    // room for the closing quote is left out whole, so an escape is never split.
    size_t pos = 0;
    while (pos < text.size()) {
        size_t backslashes = 0;
        while (pos + backslashes < text.size() && text[pos + backslashes] == L'\\')
            ++backslashes;
        size_t unitEnd = pos + backslashes;
        size_t width;
        if (unitEnd == text.size())
            width = backslashes * 2;          // before the closing quote
        else if (text[unitEnd] == L'"')
            width = backslashes * 2 + 2;      // doubled backslashes, \ and the quote
        else
            width = backslashes + 1;
        if (line.size() + width + 1 > limit) {
            // Keep what fits of the backslash run; before the closing quote each is doubled.
            size_t room = limit - line.size() - 1;
            line.append(std::min(backslashes, room / 2) * 2, L'\\');
            break;
        }
        if (unitEnd == text.size()) {
            line.append(backslashes * 2, L'\\');
            pos = unitEnd;
        } else if (text[unitEnd] == L'"') {
            line.append(backslashes * 2 + 1, L'\\');
            line += L'"';
            pos = unitEnd + 1;
        } else {
            line.append(backslashes, L'\\');
            line += text[unitEnd];
            pos = unitEnd + 1;
        }
    }
    line += L'"';
    return line;
}

bool StartSpeechProgram(const std::wstring& programPath, std::wstring_view text)
{
    std::wstring commandLine = BuildSpeechCommandLine(text);
    // CreateProcessW may write into its command line.
    std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(L'\0');

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process{};
    // The program is named by its full path, so nothing in the text can choose what runs.
    if (!CreateProcessW(programPath.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}
