/*
 * Turns the parsed log table into options and keyword rules, and decides which rule a log line
 * meets. Assign compiles the regular expressions once, so that FindMatch can run them on each line
 * without compiling again. A received line is first converted to UTF-16 and cut to the length
 * limit, then matched; the rule found gives the colour, sound and speech. The remaining functions
 * are plain calculations on the options: background and message colours, sound volume and paths,
 * and the font.
 */
#include "launcher/log_rules.h"

#include <cstring>

#include "common/color_text.h"
#include "common/zcsv_table.h"

namespace {

constexpr wchar_t kDefaultFontFace[] = L"Meiryo UI";
constexpr int kDefaultFontSize = 9;

std::wstring OptionText(const CZcsvTable& table, const wchar_t* key)
{
    return table.GetOptionValue(table.OptionIndex(key));
}

bool HasOption(const CZcsvTable& table, const wchar_t* key) { return table.OptionIndex(key) >= 0; }

int OptionInt(const CZcsvTable& table, const wchar_t* key) { return ParseZcsvInt(OptionText(table, key)); }

bool IsLineTerminator(wchar_t c) { return c == L'\n' || c == L'\r' || c == 0x2028 || c == 0x2029; }

// Matching looks at no more than kLogLineMaxChars characters, so a keyword that stands beyond the
// limit is not found.
std::wstring_view Bounded(std::wstring_view line)
{
    return line.size() > kLogLineMaxChars ? line.substr(0, kLogLineMaxChars) : line;
}

// An empty keyword is found in every line, but with the exact flag it equals just an empty line.
bool TestPlain(const LogKeywordRule& rule, std::wstring_view line)
{
    if (rule.exact)
        return line == rule.keyword;
    return line.find(rule.keyword) != std::wstring_view::npos;
}

} // namespace

// Going through unsigned sends negative numbers to the upper bound: -1 becomes 4294967295 and
// gives 100, while 0 gives 50.
int ClampLogVolume(int value)
{
    unsigned v = static_cast<unsigned>(value);
    if (v < 50)
        return 50;
    if (v > 100)
        return 100;
    return value;
}

// Any text other than a bare "0" counts as set, so "1", "00" and "no" all turn the flag on.
bool IsLogFlagSet(const std::wstring& cell) { return !cell.empty() && cell != L"0"; }

LogExOptions ReadLogExOptions(const CZcsvTable& table)
{
    LogExOptions options;
    // Without this option the default of LogExOptions stays; clamping an absent value would
    // replace it.
    if (HasOption(table, L"MasterVolume"))
        options.masterVolume = ClampLogVolume(OptionInt(table, L"MasterVolume"));
    options.enableRemoteTalk = OptionInt(table, L"EnableRemoteTalk");
    options.bkColor = OptionText(table, L"BkColor");
    std::wstring face = OptionText(table, L"FontFace");
    if (face.empty())
        face = kDefaultFontFace;
    // The font's face field holds 31 characters and a terminator.
    options.fontFace = face.substr(0, LF_FACESIZE - 1);
    options.fontSize = OptionInt(table, L"FontSize");
    if (options.fontSize == 0)
        options.fontSize = kDefaultFontSize;
    options.fontBold = OptionInt(table, L"FontBold");
    options.fontItalic = OptionInt(table, L"FontItalic");
    return options;
}

std::vector<LogKeywordRule> ReadLogKeywordRules(const CZcsvTable& table)
{
    const int keyword = table.ColumnIndex(L"keyword");
    const int regex = table.ColumnIndex(L"regex");
    const int exact = table.ColumnIndex(L"exact");
    const int talk = table.ColumnIndex(L"talk");
    const int sound = table.ColumnIndex(L"sound");
    const int volume = table.ColumnIndex(L"volume");
    const int color = table.ColumnIndex(L"color");

    std::vector<LogKeywordRule> rules;
    rules.reserve(static_cast<size_t>(table.RowCount()));
    // Each row becomes a rule, even a blank one, so a rule's index is also its row number; the
    // notice about an invalid pattern counts on that.
    for (int row = 0; row < table.RowCount(); ++row) {
        LogKeywordRule rule;
        // GetCell gives the default for an absent column (index -1) and for a short row.
        rule.keyword = table.GetCell(row, keyword);
        rule.regex = IsLogFlagSet(table.GetCell(row, regex)) ? 1 : 0;
        rule.exact = IsLogFlagSet(table.GetCell(row, exact)) ? 1 : 0;
        rule.talk = IsLogFlagSet(table.GetCell(row, talk)) ? 1 : 0;
        rule.sound = table.GetCell(row, sound);
        // Without a volume column the rule plays at 100; a cell that is there is held to 50-100.
        rule.volume = volume < 0 ? 100 : ClampLogVolume(ParseZcsvInt(table.GetCell(row, volume)));
        // A rule left with kNoColor can still speak or play its sound, but its line is not added
        // to the extracted log.
        rule.color = ParseColorText(table.GetCell(row, color), kNoColor);
        rules.push_back(std::move(rule));
    }
    return rules;
}

KeywordPatternPtr CompileLogPattern(const std::wstring& pattern)
{
    return CompileKeywordPattern(pattern, kLogPatternMaxChars);
}

// Compiles the pattern on every call, so it suits a single check; for a stream of lines
// CLogRuleSet keeps the compiled patterns. A pattern that does not compile matches nothing.
bool TestLogRule(const LogKeywordRule& rule, std::wstring_view line)
{
    line = Bounded(line);
    if (!rule.regex)
        return TestPlain(rule, line);
    KeywordPatternPtr pattern = CompileLogPattern(rule.keyword);
    return pattern && RunKeywordPattern(*pattern, rule.exact != 0, line);
}

CLogRuleSet::CLogRuleSet() = default;
CLogRuleSet::~CLogRuleSet() = default;
CLogRuleSet::CLogRuleSet(CLogRuleSet&&) noexcept = default;
CLogRuleSet& CLogRuleSet::operator=(CLogRuleSet&&) noexcept = default;

// compiled_ runs parallel to rules_: an entry is null for a plain rule and for a pattern that
// failed, and the failed ones are also listed in invalid_ in rising order.
void CLogRuleSet::Assign(std::vector<LogKeywordRule> rules)
{
    rules_ = std::move(rules);
    // Emptied before the resize, or a plain rule could keep the pattern that an earlier rule had
    // at the same index.
    compiled_.clear();
    compiled_.resize(rules_.size());
    invalid_.clear();
    for (size_t i = 0; i < rules_.size(); ++i) {
        if (!rules_[i].regex)
            continue;
        compiled_[i] = CompileLogPattern(rules_[i].keyword);
        if (!compiled_[i])
            invalid_.push_back(static_cast<int>(i));
    }
}

// Does not cut the line itself; FindMatch does that once for all rules.
bool CLogRuleSet::Test(size_t index, std::wstring_view line) const
{
    const LogKeywordRule& rule = rules_[index];
    if (!rule.regex)
        return TestPlain(rule, line);
    return compiled_[index] && RunKeywordPattern(*compiled_[index], rule.exact != 0, line);
}

// The first rule in table order wins, so later rules are not tried. beforePattern runs ahead of
// each compiled pattern, since one may take long; the log window uses it to let waiting senders
// in.
int CLogRuleSet::FindMatch(std::wstring_view line, void (*beforePattern)()) const
{
    line = Bounded(line);
    for (size_t i = 0; i < rules_.size(); ++i) {
        if (beforePattern && compiled_[i])
            beforePattern();
        if (Test(i, line))
            return static_cast<int>(i);
    }
    return -1;
}

// "[12] Hello" is spoken as "Hello": pos stops at 3 on the bracket, and the text starts at pos + 2
// = 5. Without a digit, or with nothing after the space, the whole line is spoken.
std::wstring SpeechTextOf(std::wstring_view line)
{
    // "^\[\d+\] (.*)" matched against the whole line: '.' stops at line terminators, so a text
    // holding one does not match and the whole line is spoken.
    if (!line.empty() && line[0] == L'[') {
        size_t pos = 1;
        while (pos < line.size() && line[pos] >= L'0' && line[pos] <= L'9')
            ++pos;
        if (pos > 1 && pos + 1 < line.size() && line[pos] == L']' && line[pos + 1] == L' ') {
            std::wstring_view rest = line.substr(pos + 2);
            bool oneLine = true;
            for (wchar_t c : rest)
                oneLine = oneLine && !IsLineTerminator(c);
            if (oneLine && !rest.empty())
                return std::wstring(rest);
        }
    }
    return std::wstring(line);
}

std::wstring ConvertLogLine(std::string_view ansi)
{
    if (ansi.empty())
        return {};
    int length = static_cast<int>(ansi.size());
    // The length is passed explicitly, so the input needs no terminator and the count returned
    // includes none.
    int needed = MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, nullptr, 0);
    if (needed <= 0)
        return {};
    std::wstring text(static_cast<size_t>(needed), L'\0');
    int written = MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, text.data(), needed);
    text.resize(written > 0 ? static_cast<size_t>(written) : 0);
    if (text.size() > kLogLineMaxChars) {
        text.resize(kLogLineMaxChars);
        // The cut may fall inside a surrogate pair; its lone first half is dropped.
        if (IS_HIGH_SURROGATE(text.back()))
            text.pop_back();
    }
    return text;
}

COLORREF LogBackgroundColor(const LogExOptions& options) { return ParseColorText(options.bkColor, RGB(0, 0, 0)); }

COLORREF SystemMessageColor(const LogExOptions& options)
{
    COLORREF c = ParseColorText(options.bkColor, RGB(0, 0, 0));
    // The weights add up to 1000, so the sum runs from 0 to 255000 and 127500 is the middle. Pure
    // blue gives 29070 and gets white text, pure green gives 149685 and gets black.
    long luminance = GetRValue(c) * 299L + GetGValue(c) * 587L + GetBValue(c) * 114L;
    return luminance < 127500 ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

// Both volumes are percentages, hence the 10000: 80 and 50 give 0.4.
float LogSoundVolume(int masterVolume, int ruleVolume)
{
    return static_cast<float>(static_cast<double>(masterVolume) * ruleVolume / 10000.0);
}

// The order is the precedence: PlayRuleSound stops at the first path that plays, so a user's file
// replaces the game's sound of the same name.
std::vector<std::wstring> LogSoundCandidates(const std::wstring& userMusicFolder, const std::wstring& userSoundFolder,
                                             const std::wstring& gameSoundFolder, const std::wstring& name)
{
    return {userMusicFolder + L"\\" + name, userSoundFolder + L"\\" + name, gameSoundFolder + L"\\" + name};
}

LOGFONTW BuildLogFont(const LogExOptions& options, int pixelsPerInchY)
{
    LOGFONTW font;
    // Every byte must be set, because UseLogFont compares fonts with memcmp; the zeros also
    // terminate the face name copied below.
    std::memset(&font, 0, sizeof(font));
    font.lfWeight = options.fontBold ? FW_BOLD : FW_NORMAL;
    size_t chars = options.fontFace.size() < LF_FACESIZE - 1 ? options.fontFace.size() : LF_FACESIZE - 1;
    std::memcpy(font.lfFaceName, options.fontFace.data(), chars * sizeof(wchar_t));
    font.lfItalic = static_cast<BYTE>(options.fontItalic & 0xFF);
    int size = options.fontSize != 0 ? options.fontSize : kDefaultFontSize;
    // A negative height asks for the character height without internal leading, as point sizes are
    // meant: 9 points at 96 pixels per inch give -12.
    font.lfHeight = -MulDiv(size, pixelsPerInchY, 72);
    return font;
}
