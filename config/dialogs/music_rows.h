#pragma once
// The music condition editor's rules without windows: how a row of "BGMEx.zcsv" is shown,
// stored, split for the row dialog and written back, and the row dialog's grids, audition
// names, rejected-file message and shortcut filter.
#include <string>
#include <vector>

// Columns of the list, in the order of kColumnsBGMEx.
enum MusicColumn { kMusicOrgfile = 0, kMusicMonth, kMusicDay, kMusicHour, kMusicPlaylist, kMusicColumnCount };

// The cells of a new condition row and the first cell of a new comment row.
extern const wchar_t* const kNewConditionCells[kMusicColumnCount];
extern const wchar_t kNewCommentText[];

// A first cell beginning with "#".
bool IsCommentCell(const std::wstring& firstCell);

// Each "/" piece that names a period of the day in either language, in the current language.
std::wstring LocalizeHourCell(const std::wstring& cell);
// A table cell as the list shows it. Comment rows are shown whole.
std::wstring MusicDisplayCell(int column, const std::wstring& cell, bool commentRow);
// A list cell as the table stores it: cut before its first " <", except in comment rows.
std::wstring MusicStoredCell(const std::wstring& listText, bool commentRow);

// The lists the row dialog edits.
struct MusicRowEdit {
    std::vector<std::wstring> targets;
    std::vector<std::wstring> months;
    std::vector<std::wstring> days;
    std::vector<std::wstring> periods;
    std::vector<std::wstring> playFiles;
};
// From the list texts of a condition row.
MusicRowEdit SplitMusicRow(const std::vector<std::wstring>& listTexts);
// The list texts after the row dialog's OK.
std::vector<std::wstring> JoinMusicRow(const MusicRowEdit& edit);

// ---- row dialog ----
constexpr int kMonthCount = 12;
constexpr int kDayCount = 30;
constexpr int kPeriodCount = 6;
enum class MusicGrid { Month, Day, Period };
int GridSize(MusicGrid grid);

// Toggle states from texts: numbers 1..size for months and days, period names in either language.
std::vector<bool> GridFromTexts(MusicGrid grid, const std::vector<std::wstring>& texts);
// The texts of the toggles that are on: "%d" ascending, or period names in the current language.
std::vector<std::wstring> TextsFromGrid(MusicGrid grid, const std::vector<bool>& states);

// Grid menu commands.
enum GridCommand {
    kGridAny = 100000,
    kGridRow = 100001,
    kGridColumn = 100002,
    kGridDaytime = 100003,
    kGridNighttime = 100004,
};
// Applies a menu command to the grid for the clicked toggle (0-based).
void ApplyGridCommand(MusicGrid grid, std::vector<bool>& states, int clicked, int command);

// The name an audition plays: cut before " <", then before a ":" at index 2 or later; empty when
// it holds no "." (no menu then).
std::wstring AuditionName(const std::wstring& text);

// The message for dropped files the player cannot open (empty when none was rejected).
std::wstring RejectedFilesMessage(const std::vector<std::wstring>& rejected);

// The player's patterns joined with "|".
std::wstring JoinPatterns(const std::vector<std::wstring>& patterns);
// Whether "*" and the target's extension occur in the joined patterns, ignoring case.
bool ShortcutTargetListed(const std::wstring& joinedPatterns, const std::wstring& targetPath);
