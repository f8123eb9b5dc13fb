#include "common/keyword_pattern.h"

std::unique_ptr<std::wregex> CompileKeywordPattern(const std::wstring& pattern, size_t maxChars)
{
    // The default matcher backtracks recursively, one level per character at worst; the polynomial
    // one walks the text in a loop. It refuses back-references, which only the default one handles.
    if (pattern.size() > maxChars)
        return nullptr;
    try {
        return std::make_unique<std::wregex>(pattern, std::regex_constants::ECMAScript |
                                                          std::regex_constants::__polynomial);
    } catch (...) {
    }
    try {
        return std::make_unique<std::wregex>(pattern, std::regex_constants::ECMAScript);
    } catch (...) {
    }
    return nullptr;
}

bool RunKeywordPattern(const std::wregex& pattern, bool whole, std::wstring_view text)
{
    try {
        if (whole)
            return std::regex_match(text.begin(), text.end(), pattern);
        return std::regex_search(text.begin(), text.end(), pattern);
    } catch (...) {
        return false;
    }
}
