/*
 * Chooses the tracks that may play for a requested one, by name, map object id, month, day and
 * hour. Table rows become rules whose key cells are wrapped in slashes, so that matching is a
 * substring search. MatchMusicRequest walks the rules from the most specific key to a fallback
 * name and fills the candidates, each with the volume that CMusicVolumes holds for its resolved
 * path.
 */
#include "launcher/music_rules.h"

#include <windows.h>

#include <algorithm>

#include "common/records.h"
#include "common/text_helpers.h"
#include "common/texts.h"
#include "common/zcsv_table.h"

namespace {

constexpr size_t kPieceChars = 259;
const wchar_t kAny[] = L"/*/";
const wchar_t kEmpty[] = L"//";

// The slashes at both ends make a substring search match whole entries: the key "/1/" is found in
// "/1/12/" but not in "/12/".
std::wstring Wrap(const std::wstring& cell) { return L"/" + cell + L"/"; }

wchar_t FoldLetter(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

std::wstring Folded(std::wstring text)
{
    for (wchar_t& c : text)
        c = FoldLetter(c);
    return text;
}

bool IsWildcard(const std::wstring& field) { return field == kAny || field == kEmpty; }

bool HourMatches(const std::wstring& field, const std::wstring& hourKey, int hour)
{
    if (IsWildcard(field) || field.find(hourKey) != std::wstring::npos)
        return true;
    // Periods of four hours, counted from 1 here: hour 13 gives 13 / 4 + 1 = 4.
    const int period = hour / 4 + 1;
    for (const std::wstring& piece : SplitText(field, L'/'))
        if (!piece.empty() && TimeOfDayIndex(piece) == period)
            return true;
    return false;
}

// The name's pseudo track with a rule of its own to fall back on; empty when there is none.
std::wstring FallbackTrack(const std::wstring& name)
{
    const std::wstring folded = Folded(name);
    if (folded == L"mcqvtimoutodan" || folded == L"mcqvtbabydan")
        return L"mcQvtThieves";
    if (folded == L"mcqvtimoutotrader" || folded == L"mcqvtbabytrader")
        return L"mcQvtTrader";
    if (folded == L"mcqvtimoutoraid" || folded == L"mcqvtbabyraid")
        return L"mcQvtRaid";
    return {};
}

void AddCandidates(std::vector<MusicCandidate>& candidates, const std::wstring& playlist, const CMusicVolumes& volumes,
                   MusicPathResolver resolver)
{
    for (const std::wstring& piece : SplitPlaylist(playlist)) {
        std::wstring resolved;
        resolver(resolved, piece);
        candidates.push_back({piece, volumes.Get(resolved)});
    }
}

// One walk over the rules with the given orgfile key.
void CollectCandidates(std::vector<MusicCandidate>& candidates, const std::vector<MusicRule>& rules,
                       const std::wstring& orgfileKey, const MusicRequestRecord& request,
                       const CMusicVolumes& volumes, MusicPathResolver resolver)
{
    // Every matching rule adds its pieces, not only the first, and a piece named by two rules is
    // listed twice.
    for (const MusicRule& rule : rules)
        if (MusicRuleMatches(rule, orgfileKey, request.month, request.day, request.hour))
            AddCandidates(candidates, rule.playlist, volumes, resolver);
}

} // namespace

std::vector<MusicRule> BuildMusicRules(const CZcsvTable& table)
{
    const int orgfile = table.ColumnIndex(kColumnsBGMEx[0].English());
    const int month = table.ColumnIndex(kColumnsBGMEx[1].English());
    const int day = table.ColumnIndex(kColumnsBGMEx[2].English());
    const int hour = table.ColumnIndex(kColumnsBGMEx[3].English());
    const int playlist = table.ColumnIndex(kColumnsBGMEx[4].English());
    std::vector<MusicRule> rules;
    rules.reserve(static_cast<size_t>(table.RowCount()));
    for (int row = 0; row < table.RowCount(); ++row) {
        // The playlist stays unwrapped, because SplitPlaylist would read a leading slash as an
        // empty first piece.
        rules.push_back({Wrap(table.GetCell(row, orgfile)), Wrap(table.GetCell(row, month)),
                         Wrap(table.GetCell(row, day)), Wrap(table.GetCell(row, hour)),
                         table.GetCell(row, playlist)});
    }
    return rules;
}

int ClampMusicVolume(int volume)
{
    // As an unsigned value a negative volume is huge, so -1 ends at the maximum and not at the
    // minimum.
    const unsigned value = static_cast<unsigned>(volume);
    if (value < kMinMusicVolume)
        return kMinMusicVolume;
    if (value > kMaxMusicVolume)
        return kMaxMusicVolume;
    return volume;
}

void CMusicVolumes::Load(const CZcsvTable& table)
{
    const int fileColumn = table.ColumnIndex(L"file");
    for (int row = 0; row < table.RowCount(); ++row) {
        std::wstring file = table.GetCell(row, fileColumn);
        int volume = ClampMusicVolume(table.GetCellInt(row, L"volume", 100));
        // A file listed twice keeps its first place in known_ but takes its last volume.
        if (volumes_.find(file) == volumes_.end())
            known_.push_back(file);
        volumes_[file] = volume;
    }
}

void CMusicVolumes::Set(const std::wstring& path, int volume)
{
    // Write puts out its rows in the order of known_; an empty path gets a volume here but no row.
    if (!path.empty() && volumes_.find(path) == volumes_.end())
        known_.push_back(path);
    volumes_[path] = volume;
}

int CMusicVolumes::Get(const std::wstring& path) const
{
    auto found = volumes_.find(path);
    return found == volumes_.end() ? kMaxMusicVolume : found->second;
}

void CMusicVolumes::Write(CZcsvTable& table, int masterVolume) const
{
    table.SetRowCount(0);
    table.SetOption(L"MasterVolume", std::to_wstring(masterVolume));
    const int fileColumn = table.ColumnIndex(kColumnsVolume[0].English());
    const int volumeColumn = table.ColumnIndex(kColumnsVolume[1].English());
    for (size_t i = 0; i < known_.size(); ++i) {
        const int row = static_cast<int>(i);
        table.InsertEmptyRow(row);
        table.SetCell(row, fileColumn, known_[i]);
        table.SetCell(row, volumeColumn, std::to_wstring(Get(known_[i])));
    }
}

std::wstring MusicShowName(const std::wstring& recordName)
{
    // Split by hand: a name of any length must split, and only the folder's text matters.
    std::wstring rest = recordName;
    if (rest.size() >= 2 && rest[1] == L':')
        rest.erase(0, 2);
    const size_t slash = rest.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return rest;
    const std::wstring folder = rest.substr(0, slash + 1);
    const std::wstring file = rest.substr(slash + 1);
    return folder.find(L"user\\cmap") != std::wstring::npos ? L"cmap\\" + file : file;
}

std::wstring FormatMusicDateTime(int month, int day, int hour)
{
    static const TextPair kHourUnit{L"h", L"時"};
    // Only the period's index is limited, to 0 to 5; the printed hour stays as given, so hour 25
    // shows as 25 with the period of hour 23.
    const int limited = hour < 0 ? 0 : (hour > 23 ? 23 : hour);
    return std::to_wstring(month) + L"/" + std::to_wstring(day) + L" " + std::to_wstring(hour) +
           kHourUnit.Current() + L" [" + TimeOfDayName(limited / 4) + L"]";
}

std::vector<std::wstring> SplitPlaylist(const std::wstring& playlist)
{
    std::vector<std::wstring> pieces;
    size_t start = 0;
    // A trailing slash adds no piece, but a double one does: "a//b" gives "a", an empty piece and
    // "b".
    while (start < playlist.size()) {
        size_t end = playlist.find(L'/', start);
        if (end == std::wstring::npos)
            end = playlist.size();
        pieces.push_back(playlist.substr(start, std::min(end - start, kPieceChars)));
        start = end + 1;
    }
    return pieces;
}

bool MusicRuleMatches(const MusicRule& rule, const std::wstring& nameKey, int month, int day, int hour)
{
    const std::wstring orgfile = Folded(rule.orgfile);
    if (!IsWildcard(orgfile) && orgfile.find(Folded(nameKey)) == std::wstring::npos)
        return false;
    if (!IsWildcard(rule.month) && rule.month.find(Wrap(std::to_wstring(month))) == std::wstring::npos)
        return false;
    if (!IsWildcard(rule.day) && rule.day.find(Wrap(std::to_wstring(day))) == std::wstring::npos)
        return false;
    return HourMatches(rule.hour, Wrap(std::to_wstring(hour)), hour);
}

MusicMatch MatchMusicRequest(const std::vector<MusicRule>& rules, const MusicRequestRecord& request,
                             const CMusicVolumes& volumes, MusicPathResolver resolver)
{
    MusicMatch match;
    std::wstring name = MusicShowName(request.name);
    match.originalFile = name;
    match.mapObjId = std::to_wstring(request.mapObjId);
    match.dateTime = FormatMusicDateTime(request.month, request.day, request.hour);

    for (;;) {
        // The key with the id goes first, so a rule for one map object beats one for the name
        // alone. Rules with a wildcard orgfile match in this walk too; when they yield candidates,
        // the plain name is not tried.
        const std::wstring idKey = Wrap(name + L":" + std::to_wstring(request.mapObjId));
        CollectCandidates(match.candidates, rules, idKey, request, volumes, resolver);
        if (!match.candidates.empty())
            return match;
        CollectCandidates(match.candidates, rules, Wrap(name), request, volumes, resolver);
        if (!match.candidates.empty())
            return match;
        // At most one more round follows, as no name that FallbackTrack returns has a fallback
        // itself: "mcQvtBabyRaid" becomes "mcQvtRaid", which has none. match.originalFile keeps
        // the first name.
        std::wstring fallback = FallbackTrack(name);
        if (fallback.empty())
            break;
        name = fallback;
    }
    // Names with this prefix end with no candidates; another name, unless empty, becomes its own
    // candidate.
    if (name.rfind(L"mcQvt", 0) == 0)
        return match;
    AddCandidates(match.candidates, name, volumes, resolver);
    return match;
}

unsigned DrawCandidate(std::mt19937& engine, unsigned count)
{
    // Both bounds are inclusive, so 3 candidates give 0 to 2. The count must be at least 1: for 0
    // the subtraction wraps to the largest unsigned value.
    std::uniform_int_distribution<unsigned> pick(0, count - 1);
    return pick(engine);
}
