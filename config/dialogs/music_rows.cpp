/*
 * Converts music condition rows between table cells, list texts and the lists and toggle grids of
 * the row dialog. SplitMusicRow takes a row apart, GridFromTexts and TextsFromGrid turn its month,
 * day and period lists into toggles and back, and JoinMusicRow assembles the row again. File names
 * carry a title after " <" for display only, so the code that reads a name back cuts it there. The
 * remaining functions prepare audition names, file patterns and the message about rejected files.
 */
#include "config/dialogs/music_rows.h"

#include <algorithm>
#include <cwctype>

#include "common/text_helpers.h"
#include "common/texts.h"
#include "common/zcsv_table.h"
#include "config/dialogs/music_titles.h"

const wchar_t* const kNewConditionCells[kMusicColumnCount] = {L"*NewItem", L"*", L"*", L"*", L""};
const wchar_t kNewCommentText[] = L"#NewComment";

namespace {
const TextPair kRejectedAnd{L"and", L"と、その他"};
const TextPair kRejectedFiles{L"file(s)", L"個のファイル\r\n"};
const TextPair kRejectedEnd{L"not supported file type.", L"は、このファイル形式には対応していません"};
// Keeps the message box short when many files are dropped; the rest are only counted.
constexpr size_t kMaxQuotedRejects = 10;

std::wstring JoinWithSlash(const std::vector<std::wstring>& pieces)
{
    std::wstring joined;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i)
            joined += L'/';
        joined += pieces[i];
    }
    return joined;
}

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return text;
}

int Columns(MusicGrid grid)
{
    return grid == MusicGrid::Month ? 3 : 5;
}
} // namespace

bool IsCommentCell(const std::wstring& firstCell)
{
    return !firstCell.empty() && firstCell[0] == L'#';
}

std::wstring LocalizeHourCell(const std::wstring& cell)
{
    std::vector<std::wstring> pieces = SplitText(cell, L'/');
    for (std::wstring& piece : pieces) {
        // TimeOfDayIndex counts from 1 and gives 0 for a piece that is no period, which then stays
        // as written. TimeOfDayName counts from 0, hence the minus one.
        if (int period = TimeOfDayIndex(piece))
            piece = TimeOfDayName(period - 1);
    }
    return JoinWithSlash(pieces);
}

std::wstring MusicDisplayCell(int column, const std::wstring& cell, bool commentRow)
{
    // A comment may contain "/" or "<" as plain text, so it must bypass both the title and the
    // period conversion.
    if (commentRow || cell.empty())
        return cell;
    if (column == kMusicOrgfile)
        return DecorateMusicFileName(cell);
    if (column == kMusicHour)
        return LocalizeHourCell(cell);
    return cell;
}

std::wstring MusicStoredCell(const std::wstring& listText, bool commentRow)
{
    if (commentRow)
        return listText;
    // Without a " <", find returns npos and substr keeps the whole text. This undoes the title
    // that MusicDisplayCell adds, so "town.mid:5 <Harbour town>" is stored as "town.mid:5".
    return listText.substr(0, listText.find(L" <"));
}

MusicRowEdit SplitMusicRow(const std::vector<std::wstring>& listTexts)
{
    // A row with fewer texts than columns reads as if the others were empty.
    auto cell = [&](int column) { return column < static_cast<int>(listTexts.size()) ? listTexts[column] : std::wstring(); };
    MusicRowEdit edit;
    std::wstring orgfile = cell(kMusicOrgfile);
    // A first cell that starts with "*", such as the "*NewItem" of a new row, is a placeholder and
    // no file name, so the target list stays empty. The title is cut off before splitting, because
    // a "/" inside it would otherwise create a false target.
    if (orgfile.empty() || orgfile[0] != L'*')
        edit.targets = SplitText(orgfile.substr(0, orgfile.find(L" <")), L'/');
    edit.months = SplitText(cell(kMusicMonth), L'/');
    edit.days = SplitText(cell(kMusicDay), L'/');
    edit.periods = SplitText(cell(kMusicHour), L'/');
    edit.playFiles = SplitText(cell(kMusicPlaylist), L'/');
    return edit;
}

std::vector<std::wstring> JoinMusicRow(const MusicRowEdit& edit)
{
    std::vector<std::wstring> texts(kMusicColumnCount);
    std::wstring targets = JoinCells(edit.targets);
    // The title is looked up for the joined text as a whole, so several targets joined into one
    // cell get a title only if that whole text is a key.
    texts[kMusicOrgfile] = targets.empty() ? targets : DecorateMusicFileName(targets);
    texts[kMusicMonth] = JoinCellsOrAny(edit.months);
    texts[kMusicDay] = JoinCellsOrAny(edit.days);
    texts[kMusicHour] = JoinCellsOrAny(edit.periods);
    texts[kMusicPlaylist] = JoinCells(edit.playFiles);
    return texts;
}

int GridSize(MusicGrid grid)
{
    switch (grid) {
    case MusicGrid::Month: return kMonthCount;
    case MusicGrid::Day: return kDayCount;
    default: return kPeriodCount;
    }
}

std::vector<bool> GridFromTexts(MusicGrid grid, const std::vector<std::wstring>& texts)
{
    std::vector<bool> states(static_cast<size_t>(GridSize(grid)), false);
    for (const std::wstring& text : texts) {
        // Both kinds of text give a number from 1, while the toggles count from 0: month "3" sets
        // toggle 2. Values outside the grid are dropped, so day "31" sets nothing in the 30-day
        // grid.
        int index = grid == MusicGrid::Period ? TimeOfDayIndex(text) : ParseZcsvInt(text);
        if (index >= 1 && index <= GridSize(grid))
            states[static_cast<size_t>(index - 1)] = true;
    }
    return states;
}

std::vector<std::wstring> TextsFromGrid(MusicGrid grid, const std::vector<bool>& states)
{
    std::vector<std::wstring> texts;
    for (size_t i = 0; i < states.size(); ++i) {
        if (!states[i])
            continue;
        texts.push_back(grid == MusicGrid::Period ? TimeOfDayName(static_cast<int>(i)) : std::to_wstring(i + 1));
    }
    return texts;
}

// Any, daytime and nighttime set the whole grid at once and return. Row and column only collect
// toggle numbers into a group, which the end of the function switches together. A click outside
// the grid changes nothing, whichever command is given.
void ApplyGridCommand(MusicGrid grid, std::vector<bool>& states, int clicked, int command)
{
    int size = static_cast<int>(states.size());
    if (clicked < 0 || clicked >= size)
        return;
    std::vector<int> group;
    switch (command) {
    case kGridAny: std::fill(states.begin(), states.end(), false); return;
    case kGridDaytime:
    case kGridNighttime:
        if (grid != MusicGrid::Period)
            return;
        for (int i = 0; i < size; ++i) {
            bool daytime = i >= 1 && i <= 3; // dawn, morning, noon
            // Each toggle is on when its half of the day matches the command, so daytime sets 1 to
            // 3 and nighttime sets 0, 4 and 5. Earlier choices are overwritten.
            states[static_cast<size_t>(i)] = (command == kGridDaytime) == daytime;
        }
        return;
    case kGridRow:
    case kGridColumn: {
        if (grid == MusicGrid::Period)
            return;
        int columns = Columns(grid);
        if (command == kGridRow) {
            // Integer division finds the start of the row: in the day grid with 5 columns, toggle
            // 7 gives 5, and the group is 5 to 9.
            int first = clicked / columns * columns;
            for (int i = first; i < first + columns && i < size; ++i)
                group.push_back(i);
        } else {
            // The remainder is the column: day toggle 7 starts at 2 and steps by 5 through 2, 7,
            // 12, 17, 22 and 27.
            for (int i = clicked % columns; i < size; i += columns)
                group.push_back(i);
        }
        break;
    }
    default: return;
    }
    // A partly set group is first switched on completely; only a group that is already all on is
    // switched off.
    bool allOn = std::all_of(group.begin(), group.end(), [&](int i) { return states[static_cast<size_t>(i)]; });
    for (int i : group)
        states[static_cast<size_t>(i)] = !allOn;
}

std::wstring AuditionName(const std::wstring& text)
{
    std::wstring name = text.substr(0, text.find(L" <"));
    if (name.find(L'.') == std::wstring::npos)
        return {};
    size_t colon = name.find(L':');
    // A colon at index 1 belongs to a drive letter, as in "C:\a.mid", and must stay. In
    // "town.mid:5" the colon is at index 8, which leaves "town.mid".
    if (colon != std::wstring::npos && colon >= 2)
        name.erase(colon);
    return name;
}

std::wstring RejectedFilesMessage(const std::vector<std::wstring>& rejected)
{
    if (rejected.empty())
        return {};
    std::wstring message;
    for (size_t i = 0; i < rejected.size() && i < kMaxQuotedRejects; ++i)
        message += L"\"" + rejected[i] + L"\"\r\n";
    // With 12 rejected files, ten names are quoted and this part counts the other 2.
    if (rejected.size() > kMaxQuotedRejects) {
        message += kRejectedAnd.Current() + L" " + std::to_wstring(rejected.size() - kMaxQuotedRejects) + L" " +
                   kRejectedFiles.Current();
    }
    return message + kRejectedEnd.Current();
}

std::wstring JoinPatterns(const std::vector<std::wstring>& patterns)
{
    std::wstring joined;
    for (size_t i = 0; i < patterns.size(); ++i) {
        if (i)
            joined += L'|';
        joined += patterns[i];
    }
    return joined;
}

bool ShortcutTargetListed(const std::wstring& joinedPatterns, const std::wstring& targetPath)
{
    size_t slash = targetPath.find_last_of(L"\\/");
    size_t dot = targetPath.rfind(L'.');
    // A dot before the last slash belongs to a folder name, so "C:\a.b\song" has no extension.
    std::wstring extension = dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)
                                 ? std::wstring()
                                 : targetPath.substr(dot);
    return Lower(joinedPatterns).find(L"*" + Lower(extension)) != std::wstring::npos;
}
