#pragma once
// The log extractor's rule table "LogEx.zcsv" and the handling of one line that needs no window:
// options and rules read from the table, the rule walk, the text to speak, colours and volumes.
#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/keyword_pattern.h"

class CZcsvTable;

inline constexpr wchar_t kLogExFileName[] = L"LogEx.zcsv";

// The receive buffer of one line: 2045 characters and a terminator. A longer line is cut; this is
// also the longest text the regular-expression matcher ever sees.
inline constexpr size_t kLogLineMaxChars = 2045;
static_assert(kLogPatternMaxChars == kLogLineMaxChars, "a rule's pattern may be as long as a line");

struct LogKeywordRule {
    std::wstring keyword;
    int exact = 0;
    int regex = 0;
    int talk = 0;
    std::wstring sound;
    int volume = 100;         // 50..100
    COLORREF color = 0xFFFFFFFF; // -1: the line is not copied to the extracted log
};

struct LogExOptions {
    int masterVolume = 100;   // 50..100
    int enableRemoteTalk = 0; // the option as read; the window adds whether the program exists
    std::wstring bkColor;     // the ColorText as written; empty when absent
    std::wstring fontFace = L"Meiryo UI"; // at most 31 characters
    int fontSize = 9;
    int fontBold = 0;
    int fontItalic = 0;
};

// Volumes are read as unsigned: 0-49 become 50, above 100 (negative values included) 100.
int ClampLogVolume(int value);
// A flag cell is set when it is neither empty nor exactly "0".
bool IsLogFlagSet(const std::wstring& cell);

LogExOptions ReadLogExOptions(const CZcsvTable& table);
std::vector<LogKeywordRule> ReadLogKeywordRules(const CZcsvTable& table);

// The rules with their regular expressions compiled once per load. A pattern that does not
// compile is marked invalid: that rule never matches.
class CLogRuleSet {
public:
    CLogRuleSet();
    ~CLogRuleSet();
    CLogRuleSet(CLogRuleSet&&) noexcept;
    CLogRuleSet& operator=(CLogRuleSet&&) noexcept;

    void Assign(std::vector<LogKeywordRule> rules);
    const std::vector<LogKeywordRule>& Rules() const { return rules_; }
    // Indexes (file order) of the regular-expression rules that did not compile.
    const std::vector<int>& InvalidRules() const { return invalid_; }

    // The index of the first rule whose test holds for the line (without its line break), or -1.
    // The line is cut to kLogLineMaxChars first. `beforePattern`, when given, is called before each
    // regular expression is run: the window lets waiting senders in there, as a walk can be long.
    int FindMatch(std::wstring_view line, void (*beforePattern)() = nullptr) const;

private:
    bool Test(size_t index, std::wstring_view line) const;

    std::vector<LogKeywordRule> rules_;
    std::vector<KeywordPatternPtr> compiled_; // null for plain rules and invalid patterns
    std::vector<int> invalid_;
};

// The rule test alone, with the pattern compiled for this one call (tests and the benchmark compare
// it with the cached form). A pattern that does not compile does not match.
bool TestLogRule(const LogKeywordRule& rule, std::wstring_view line);

// Compiles a rule's ECMAScript pattern; null when it is bad (invalid, nested too deep, or longer
// than kLogPatternMaxChars), as the configuration program shows it.
KeywordPatternPtr CompileLogPattern(const std::wstring& pattern);

// What a talk rule speaks: a line "[<digits>] <text>" with a non-empty text speaks the text,
// any other line the whole line.
std::wstring SpeechTextOf(std::wstring_view line);

// The line's text from the received bytes (no terminator needed), in the ANSI code page, cut to
// kLogLineMaxChars characters (never inside a surrogate pair).
std::wstring ConvertLogLine(std::string_view ansi);

// The views' background: BkColor, black when absent or not a colour.
COLORREF LogBackgroundColor(const LogExOptions& options);
// System messages: white on a dark BkColor (or none), black on a light one.
COLORREF SystemMessageColor(const LogExOptions& options);
// master x rule / 10000: 0.25 .. 1.0.
float LogSoundVolume(int masterVolume, int ruleVolume);
// Where a rule's sound is looked for, in this order: user music, user sound, the game's sound folder.
std::vector<std::wstring> LogSoundCandidates(const std::wstring& userMusicFolder, const std::wstring& userSoundFolder,
                                             const std::wstring& gameSoundFolder, const std::wstring& name);
// The log font for a device with `pixelsPerInchY` vertical pixels per inch.
LOGFONTW BuildLogFont(const LogExOptions& options, int pixelsPerInchY);
