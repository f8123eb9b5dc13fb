// The rule walk on the standard library's engine (what the launcher used before) against the
// launcher's rule set on Boost.Regex, on the benchmarks' 100-rule table: microseconds per line for
// each, and whether each engine gives the rule tests' expected result for every case (ECMAScript
// syntax, case-sensitive). The launcher's rule set is also held to the rule tests' stack cases on the
// longest line (the standard engine would take minutes there under the emulator). Plain keywords
// are compared as text in both walks.
#include <windows.h>

#include <boost/version.hpp>

#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "bench/logex/rule_table.h"
#include "common/text_convert.h"
#include "common/zcsv_table.h"
#include "launcher/log_rules.h"
#include "tests/logex/rule_cases.h"

namespace {

double Now()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

bool TestPlain(const LogKeywordRule& rule, std::wstring_view line)
{
    return rule.exact ? line == rule.keyword : line.find(rule.keyword) != std::wstring_view::npos;
}

// The rule set on the standard library's engine, as the launcher had it before: patterns compiled
// once, the polynomial matcher where the pattern allows it, an invalid one never matches.
class StandardRules {
public:
    explicit StandardRules(const std::vector<LogKeywordRule>& rules) : rules_(rules)
    {
        for (const LogKeywordRule& rule : rules_) {
            std::unique_ptr<std::wregex> pattern;
            if (rule.regex && rule.keyword.size() <= kLogPatternMaxChars) {
                for (auto flags : {std::regex_constants::ECMAScript | std::regex_constants::__polynomial,
                                   std::regex_constants::ECMAScript}) {
                    try {
                        pattern = std::make_unique<std::wregex>(rule.keyword, flags);
                        break;
                    } catch (...) {
                    }
                }
            }
            compiled_.push_back(std::move(pattern));
        }
    }
    int FindMatch(std::wstring_view line) const
    {
        for (size_t i = 0; i < rules_.size(); ++i) {
            const LogKeywordRule& rule = rules_[i];
            bool match = false;
            if (!rule.regex) {
                match = TestPlain(rule, line);
            } else if (compiled_[i]) {
                try {
                    match = rule.exact ? std::regex_match(line.begin(), line.end(), *compiled_[i])
                                       : std::regex_search(line.begin(), line.end(), *compiled_[i]);
                } catch (...) {
                    match = false;
                }
            }
            if (match)
                return static_cast<int>(i);
        }
        return -1;
    }

private:
    std::vector<LogKeywordRule> rules_;
    std::vector<std::unique_ptr<std::wregex>> compiled_;
};

LogKeywordRule CaseRule(const LogRuleCase& c)
{
    LogKeywordRule rule;
    rule.keyword = c.keyword;
    rule.exact = c.exact;
    rule.regex = c.regex;
    return rule;
}

} // namespace

int main()
{
    CZcsvTable table;
    table.Parse(Utf8ToWide(BenchRuleTable()));
    std::vector<LogKeywordRule> rules = ReadLogKeywordRules(table);
    StandardRules standard(rules);
    CLogRuleSet boostRules; // the launcher's own rule set
    boostRules.Assign(rules);

    const std::wstring lines[] = {L"You hit the goblin for 12 points of damage.", L"You miss the monster7 again",
                                  L"The door of level 3 opens.", L"keyword42 found", L"It rains!"};
    int differ = 0;
    for (const std::wstring& line : lines)
        differ += standard.FindMatch(line) != boostRules.FindMatch(line);

    const std::wstring line = lines[0]; // no rule matches: the whole table is walked
    const int kWalks = 2000;
    double start = Now();
    int found = 0;
    for (int i = 0; i < kWalks; ++i)
        found += standard.FindMatch(line) >= 0;
    double standardUs = (Now() - start) / kWalks * 1e6;
    start = Now();
    for (int i = 0; i < kWalks; ++i)
        found += boostRules.FindMatch(line) >= 0;
    double boostUs = (Now() - start) / kWalks * 1e6;

    int standardWrong = 0;
    int boostWrong = 0;
    for (const LogRuleCase& c : kLogRuleCases) {
        std::vector<LogKeywordRule> one{CaseRule(c)};
        if ((StandardRules(one).FindMatch(c.line) == 0) != c.match)
            ++standardWrong;
        CLogRuleSet set;
        set.Assign(one);
        if ((set.FindMatch(c.line) == 0) != c.match) {
            ++boostWrong;
            std::printf("  Boost differs from the expectation: keyword \"%ls\" exact %d on \"%ls\"\n", c.keyword,
                        c.exact, c.line);
        }
    }

    // The stack cases, Boost only.
    int boostStackWrong = 0;
    const std::wstring longest(kLogLineMaxChars, L'a');
    start = Now();
    for (const LogStackCase& c : LogStackCases(kLogPatternMaxChars)) {
        LogKeywordRule rule;
        rule.keyword = c.pattern;
        rule.regex = 1;
        CLogRuleSet set;
        set.Assign({rule});
        if (set.FindMatch(longest) != c.result) {
            ++boostStackWrong;
            std::printf("  Boost differs from the expectation on a stack case: pattern of %zu characters \"%.40ls\"\n",
                        c.pattern.size(), c.pattern.c_str());
        }
    }
    double boostStackSeconds = Now() - start;

    std::printf("rule walk, %zu rules, no match, mean of %d walks (Boost %d.%d.%d)\n", rules.size(), kWalks,
                BOOST_VERSION / 100000, BOOST_VERSION / 100 % 1000, BOOST_VERSION % 100);
    std::printf("  standard library:  %8.1f us per line\n", standardUs);
    std::printf("  Boost.Regex:       %8.1f us per line   standard / Boost %.2f\n", boostUs,
                boostUs > 0 ? standardUs / boostUs : 0.0);
    std::printf("rule-test cases wrong: standard %d, Boost %d (of %zu); sample lines matched differently: %d\n",
                standardWrong, boostWrong, sizeof(kLogRuleCases) / sizeof(kLogRuleCases[0]), differ);
    std::printf("stack cases on the longest line, Boost: %d wrong of %zu (%.1f s)\n", boostStackWrong,
                LogStackCases(kLogPatternMaxChars).size(), boostStackSeconds);
    return found ? 2 : 0;
}
