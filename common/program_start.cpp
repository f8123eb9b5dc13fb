/*
 * Brings a program from nothing to known folders, loaded settings and a finished build label. The
 * order matters: the settings are read from the INI path set with the folders, and loading them
 * sets the language the label is written in.
 */
#include "common/program_start.h"

#include "common/folders.h"
#include "common/format.h"
#include "common/texts.h"

std::wstring BuildLabel;

namespace {
// Indexed by the month number itself; entry 0 stands in for a month outside 1 to 12.
const wchar_t* const kMonthAbbreviations[13] = {L"---", L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                                L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};
constexpr size_t kBuildLabelChars = 63;
} // namespace

std::wstring FormatBuildLabelFor(int year, int month, int day, const wchar_t* suffix, int languageIndex)
{
    if (!suffix)
        suffix = L"";
    if (languageIndex != 0)
        return FormatW(kBuildLabelChars, L"[%d/%02d/%02d%ls]", year, month, day, suffix);
    // Month 13 on day 20 of 2024 gives "[--- 20, 2024]" rather than a read past the table.
    const wchar_t* monthName = (month >= 0 && month <= 12) ? kMonthAbbreviations[month] : kMonthAbbreviations[0];
    return FormatW(kBuildLabelChars, L"[%ls %d, %d%ls]", monthName, day, year, suffix);
}

void FormatBuildLabel()
{
    BuildLabel = FormatBuildLabelFor(QVT_BUILD_YEAR, QVT_BUILD_MONTH, QVT_BUILD_DAY, kReleaseSuffixes[kReleaseKind],
                                     LanguageIndex);
}

void SetUpProgramFolders(ProgramKind kind)
{
    if (kind == ProgramKind::Library)
        SetUpToolFoldersInGame();
    else
        SetUpToolFolders();
    SetIniPath();
    SetUpGameFolders();
}

void StartUpProgram(ProgramKind kind)
{
    SetUpProgramFolders(kind);
    // Also sets LanguageIndex, which FormatBuildLabel reads next.
    LoadProgramSettings(Settings, kind, Folders.iniPath);
    FormatBuildLabel();
}
