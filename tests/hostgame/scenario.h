#pragma once
// The test game's scenario language: one command per line, words separated by blanks, '#' starts
// a comment line. Text arguments take the rest of the line as bytes; "\xNN" writes any byte
// (Shift-JIS texts, control characters) and "\\" a backslash.
#include <string>
#include <vector>

struct ScenarioLine {
    int number = 0;          // 1-based line number in the file
    std::string command;     // first word, empty for blank and comment lines
    std::vector<std::string> words; // the words after the command
    std::string raw;         // the line after the command and one blank, unescaped
};

// Splits a scenario text into its command lines (blank and comment lines dropped).
std::vector<ScenarioLine> ParseScenario(const std::string& text);
// The raw rest of a line after skipping `count` words, with the escapes decoded.
std::string RestAfterWords(const ScenarioLine& line, size_t count);
std::string DecodeEscapes(const std::string& text);
// Bytes as printable ASCII, other bytes as "\xNN" (the form results use).
std::string EscapeBytes(const std::string& bytes);
int WordInt(const ScenarioLine& line, size_t index, int fallback = 0);
