/*
 * Turns a scenario text into command lines and converts text arguments between escaped and raw
 * bytes. ParseScenario keeps each line's arguments twice, as separate words and as the untouched
 * rest. WordInt reads the words, while RestAfterWords walks the untouched rest so that runs of
 * blanks survive. Escapes are decoded only there, after all splitting, so an escaped line feed or
 * blank cannot divide a line or word.
 */
#include "tests/hostgame/scenario.h"

#include <cstdio>
#include <cstdlib>

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

std::string DecodeEscapes(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Tested before the hex form, so a doubled backslash followed by x41 gives the text \x41
        // and not the letter A.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
            out += '\\';
            ++i;
        } else if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' && HexValue(text[i + 2]) >= 0 &&
                   HexValue(text[i + 3]) >= 0) {
            // For \x82 this is 8 * 16 + 2 = 130; skipping 3 plus the loop's own step passes all
            // four characters.
            out += static_cast<char>(HexValue(text[i + 2]) * 16 + HexValue(text[i + 3]));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string EscapeBytes(const std::string& bytes)
{
    std::string out;
    // Unsigned, because a negative char would be sign-extended and print more than two hex digits.
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof(hex), "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

std::vector<ScenarioLine> ParseScenario(const std::string& text)
{
    std::vector<ScenarioLine> lines;
    size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank and comment lines are dropped, so numbers match the file.
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t first = 0;
        while (first < line.size() && IsBlank(line[first]))
            ++first;
        if (first == line.size() || line[first] == '#')
            continue;
        ScenarioLine parsed;
        parsed.number = number;
        size_t pos = first;
        while (pos < line.size() && !IsBlank(line[pos]))
            ++pos;
        parsed.command = line.substr(first, pos - first);
        if (pos < line.size())
            parsed.raw = line.substr(pos + 1);
        while (pos < line.size()) {
            while (pos < line.size() && IsBlank(line[pos]))
                ++pos;
            size_t wordStart = pos;
            while (pos < line.size() && !IsBlank(line[pos]))
                ++pos;
            if (pos > wordStart)
                parsed.words.push_back(line.substr(wordStart, pos - wordStart));
        }
        lines.push_back(std::move(parsed));
    }
    return lines;
}

// With raw "10 41  two" and count 2, pos stops at 6, just after one blank, and the result is "
// two". Too few words give an empty string.
std::string RestAfterWords(const ScenarioLine& line, size_t count)
{
    const std::string& raw = line.raw;
    size_t pos = 0;
    for (size_t i = 0; i < count; ++i) {
        while (pos < raw.size() && IsBlank(raw[pos]))
            ++pos;
        while (pos < raw.size() && !IsBlank(raw[pos]))
            ++pos;
        if (pos < raw.size())
            ++pos; // the one blank that separates the word from the rest
    }
    return DecodeEscapes(raw.substr(pos < raw.size() ? pos : raw.size()));
}

// Base 0 also accepts 0x12 (18) and octal 010 (8). The fallback covers only a missing word; one
// that is not a number gives 0.
int WordInt(const ScenarioLine& line, size_t index, int fallback)
{
    if (index >= line.words.size())
        return fallback;
    return static_cast<int>(std::strtol(line.words[index].c_str(), nullptr, 0));
}
