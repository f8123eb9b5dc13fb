/*
 * Cuts texts short, at trailing white space or at a pattern.
 */
#include "config/condition_strings.h"

#include <cwctype>

void TrimRight(std::wstring& text)
{
    size_t end = text.size();
    while (end > 0 && std::iswspace(static_cast<wint_t>(text[end - 1])))
        --end;
    text.erase(end);
}

std::wstring LeftOfSubstring(const std::wstring& text, const std::wstring& pattern)
{
    // An empty pattern is found at 0 and would leave nothing.
    if (pattern.empty())
        return text;
    size_t at = text.find(pattern);
    return at == std::wstring::npos ? text : text.substr(0, at);
}
