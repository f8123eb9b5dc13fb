/*
 * Formats a build date as a bracketed label and keeps the result in a global, which stays empty
 * until BuildVersionLabel runs.
 */
#include "ingame/version_label.h"

#include "common/format.h"
#include "common/texts.h"

std::wstring VersionLabel;

namespace {
const wchar_t* const kMonthAbbreviations[13] = {L"---", L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                                L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};
}

std::wstring FormatVersionLabel(int language, int year, int month, int day, const wchar_t* suffix)
{
    if (!suffix)
        suffix = L"";
    if (language != 0)
        return FormatW(63, L"[%d/%02d/%02d%ls]", year, month, day, suffix);
    // Entry 0 is the placeholder, so month 0 or an out-of-range month such as 13 prints "---"
    // instead of indexing outside the table.
    const wchar_t* monthName = (month >= 0 && month <= 12) ? kMonthAbbreviations[month] : kMonthAbbreviations[0];
    return FormatW(63, L"[%ls %d, %d%ls]", monthName, day, year, suffix);
}

void BuildVersionLabel()
{
    VersionLabel = FormatVersionLabel(LanguageIndex, QVT_BUILD_YEAR, QVT_BUILD_MONTH, QVT_BUILD_DAY,
                                      kReleaseSuffixes[kReleaseKind]);
}
