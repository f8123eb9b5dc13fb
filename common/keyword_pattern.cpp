#include "common/keyword_pattern.h"

#include <atomic>
#include <cstdint>
#include <iterator>
#include <stdexcept>

#include <boost/regex.hpp>

namespace {

// The standard library's character classes (the C++ locale's ctype), as the patterns had before:
// "\d" takes the ASCII digits only, not the full-width ones the Windows traits would add.
using Traits = boost::regex_traits<wchar_t, boost::cpp_regex_traits<wchar_t>>;
using Regex = boost::basic_regex<wchar_t, Traits>;
using Match = boost::match_results<const wchar_t*>;

// ECMAScript as the keyword tables have always read it: "^" and "$" at the text's ends only,
// "." not across a line break (here also not across a form feed or U+0085, which no game text holds).
constexpr auto kSyntax = boost::regex_constants::ECMAScript | boost::regex_constants::no_mod_m;
constexpr auto kMatchFlags = boost::regex_constants::match_not_dot_newline;

// The steps one run may take before the engine gives up on the text: the engine's own estimate
// (the square of the text's length, or the square of the pattern's size times the text's length,
// at least kFloorSteps), but never more than kMaxSteps. Without that cap a long pattern on a long
// text would be allowed billions of steps.
constexpr std::int64_t kFloorSteps = 100000;
constexpr std::int64_t kMaxSteps = 5000000;

std::int64_t StepBudget(std::int64_t textLength, std::int64_t patternStates)
{
    if (textLength < 1)
        textLength = 1;
    if (patternStates < 1)
        patternStates = 1;
    // Each factor is below kMaxSteps once checked, so no product overflows 64 bits.
    if (textLength >= kMaxSteps || patternStates >= kMaxSteps)
        return kMaxSteps;
    std::int64_t byText = textLength * textLength + kFloorSteps;
    std::int64_t statesSquared = patternStates * patternStates;
    if (statesSquared >= kMaxSteps)
        return kMaxSteps;
    std::int64_t byPattern = statesSquared * textLength + kFloorSteps;
    std::int64_t budget = byText > byPattern ? byText : byPattern;
    return budget < kMaxSteps ? budget : kMaxSteps;
}

} // namespace

// The budget replaces the engine's estimate for the one matcher these patterns use.
namespace boost::BOOST_REGEX_DETAIL_NS {
template <>
void perl_matcher<const wchar_t*, std::allocator<sub_match<const wchar_t*>>, Traits>::estimate_max_state_count(
    std::random_access_iterator_tag*)
{
    max_state_count = static_cast<std::ptrdiff_t>(StepBudget(last - base, static_cast<std::int64_t>(re.size())));
}
} // namespace boost::BOOST_REGEX_DETAIL_NS

namespace {

bool IsHexDigit(wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F'); }

// The engine reads "\uXXXX" in its Perl sense; ECMAScript's code unit escape becomes "\x{XXXX}".
std::wstring WithEcmaScriptEscapes(std::wstring_view pattern)
{
    std::wstring out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != L'\\' || i + 1 == pattern.size()) {
            out += pattern[i];
            continue;
        }
        if (pattern[i + 1] == L'u' && i + 5 < pattern.size() && IsHexDigit(pattern[i + 2]) &&
            IsHexDigit(pattern[i + 3]) && IsHexDigit(pattern[i + 4]) && IsHexDigit(pattern[i + 5])) {
            out += L"\\x{";
            out += pattern.substr(i + 2, 4);
            out += L'}';
            i += 5;
            continue;
        }
        out += pattern.substr(i, 2); // any other escape, an escaped backslash included
        ++i;
    }
    return out;
}

bool Run(const Regex& regex, Match& match, bool whole, std::wstring_view text)
{
    const wchar_t* first = text.data();
    const wchar_t* last = first + text.size();
    if (whole)
        return boost::regex_match(first, last, match, regex, kMatchFlags);
    return boost::regex_search(first, last, match, regex, kMatchFlags);
}

std::uint64_t TextKey(bool whole, std::wstring_view text)
{
    std::uint64_t hash = 14695981039346656037ull ^ (whole ? 1u : 0u);
    for (wchar_t c : text) {
        hash ^= static_cast<std::uint16_t>(c);
        hash *= 1099511628211ull;
    }
    hash ^= static_cast<std::uint64_t>(text.size()) << 40;
    return hash ? hash : 1; // 0 marks an empty slot
}

} // namespace

class CKeywordPattern {
public:
    explicit CKeywordPattern(Regex regex) : regex_(std::move(regex)) {}

    bool Run(bool whole, std::wstring_view text) const
    {
        // The match state is kept between runs so that a run allocates nothing; a thread that
        // finds it taken uses one of its own.
        bool expected = false;
        if (!busy_.compare_exchange_strong(expected, true, std::memory_order_acquire))
            return RunOnce(regex_, whole, text);
        struct Release {
            std::atomic<bool>& busy;
            ~Release() { busy.store(false, std::memory_order_release); }
        } release{busy_};
        // A text the engine gave up on would cost the whole budget again at every frame or line
        // that shows it: the last few are remembered (the engine would give up the same way).
        std::uint64_t key = TextKey(whole, text);
        for (std::uint64_t given : givenUp_)
            if (given == key)
                return false;
        try {
            return ::Run(regex_, match_, whole, text);
        } catch (const std::runtime_error&) {
            givenUp_[nextGivenUp_] = key;
            nextGivenUp_ = (nextGivenUp_ + 1) % kGivenUp;
            return false;
        }
    }

private:
    static bool RunOnce(const Regex& regex, bool whole, std::wstring_view text)
    {
        Match own;
        return ::Run(regex, own, whole, text);
    }

    static constexpr size_t kGivenUp = 32;
    Regex regex_;
    mutable Match match_;
    mutable std::atomic<bool> busy_{false};
    mutable std::uint64_t givenUp_[kGivenUp] = {};
    mutable size_t nextGivenUp_ = 0;
};

void KeywordPatternDeleter::operator()(CKeywordPattern* pattern) const { delete pattern; }

KeywordPatternPtr CompileKeywordPattern(std::wstring_view pattern, size_t maxChars)
{
    if (pattern.size() > maxChars)
        return nullptr;
    try {
        // The parser refuses nesting past its own limit (error_complexity), so the depth of its
        // recursion stays small whatever the pattern.
        Regex regex(WithEcmaScriptEscapes(pattern), kSyntax);
        return KeywordPatternPtr(new CKeywordPattern(std::move(regex)));
    } catch (...) {
        return nullptr;
    }
}

bool IsBadKeywordPattern(std::wstring_view pattern, size_t maxChars)
{
    return !CompileKeywordPattern(pattern, maxChars);
}

bool RunKeywordPattern(const CKeywordPattern& pattern, bool whole, std::wstring_view text)
{
    try {
        return pattern.Run(whole, text);
    } catch (...) {
        // The step budget or the engine's backtracking memory ran out (error_complexity,
        // error_stack), or memory itself did.
        return false;
    }
}
