#pragma once
// The outside speech program "RemoteTalk.exe": one hidden process per spoken line.
#include <string>
#include <string_view>

inline constexpr wchar_t kSpeechProgramName[] = L"RemoteTalk.exe";
// The command line's buffer: 2047 characters and a terminator.
inline constexpr size_t kSpeechCommandLineChars = 2048;

// " /Talk " and the text as one double-quoted argument by the Windows argument rules: a quote in
// the text becomes \", and backslashes before a quote or before the closing quote are doubled.
// The text is cut (never inside an escape) so that the line stays under kSpeechCommandLineChars.
std::wstring BuildSpeechCommandLine(std::wstring_view text);

// Starts the program at `programPath` hidden with that command line, without a shell and without
// waiting; false when it could not be started.
bool StartSpeechProgram(const std::wstring& programPath, std::wstring_view text);
