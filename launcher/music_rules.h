#pragma once
// The music panel's rules, without windows: "BGMEx.zcsv" rows as rules, the per-file volumes of
// "Volume.zcsv", and the matching of one play request against the rules into candidate files and
// the texts the panel shows.
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

class CZcsvTable;
struct MusicRequestRecord;

// One row of "BGMEx.zcsv". The four conditions are stored with a slash before and after ("/%s/"),
// so that every alternative of a cell stands between two slashes.
struct MusicRule {
    std::wstring orgfile;
    std::wstring month;
    std::wstring day;
    std::wstring hour;
    std::wstring playlist; // file names separated by "/", as written
};

// Every data row in file order, comment rows included (they match only their own Orgfile text).
std::vector<MusicRule> BuildMusicRules(const CZcsvTable& table);

// ---- volumes ----

constexpr int kMinMusicVolume = 50;
constexpr int kMaxMusicVolume = 100;

// 50..100, compared unsigned: a negative number becomes 100, 0 becomes 50.
int ClampMusicVolume(int volume);

// Resolved path -> volume, and the paths in the order they were first seen (the order of
// "Volume.zcsv", then of new paths).
class CMusicVolumes {
public:
    // The rows of "Volume.zcsv" ("file", "volume"); a later row of the same file overrides.
    void Load(const CZcsvTable& table);
    // Sets the volume of `path`; a new path that is not empty joins the known files.
    void Set(const std::wstring& path, int volume);
    // The volume of `path`, 100 when it has none.
    int Get(const std::wstring& path) const;
    const std::vector<std::wstring>& Known() const { return known_; }
    // Replaces the table's rows: "MasterVolume" and one row per known file, in order.
    void Write(CZcsvTable& table, int masterVolume) const;

private:
    std::map<std::wstring, int> volumes_;
    std::vector<std::wstring> known_;
};

// ---- a request ----

// The track as the panel shows it: the file name, with "cmap\" before it when the record's folder
// lies in the game's "user\cmap".
std::wstring MusicShowName(const std::wstring& recordName);
// "12/24 13h [Noon]" in the current language; the period from the hour limited to 0..23.
std::wstring FormatMusicDateTime(int month, int day, int hour);

// Splits a playlist into its pieces: each ends at the next "/" or at the end; a trailing "/" adds
// nothing, an empty piece inside is kept. Pieces are cut to 259 characters.
std::vector<std::wstring> SplitPlaylist(const std::wstring& playlist);

struct MusicCandidate {
    std::wstring file; // as the playlist writes it
    int volume;
};

struct MusicMatch {
    std::wstring originalFile; // the "Original File" field
    std::wstring dateTime;     // the "Date/Time" field
    std::wstring mapObjId;     // the "MapObjID" field
    // Empty when nothing is to be played (a pseudo track that no rule names).
    std::vector<MusicCandidate> candidates;
};

// Resolves a playlist name into the path whose volume counts (ResolveMusicPath in the panel).
using MusicPathResolver = int (*)(std::wstring& outPath, const std::wstring& fileName);

// Passes A (name and map object) and B (name), the pseudo-track fallbacks, and the track's own
// file when no rule names an ordinary track.
MusicMatch MatchMusicRequest(const std::vector<MusicRule>& rules, const MusicRequestRecord& request,
                             const CMusicVolumes& volumes, MusicPathResolver resolver);

// Whether one rule supplies candidates for the keys of a request (exposed for the tests).
bool MusicRuleMatches(const MusicRule& rule, const std::wstring& nameKey, int month, int day, int hour);

// An index 0..count-1 drawn uniformly with the panel's engine; count must be at least 1.
unsigned DrawCandidate(std::mt19937& engine, unsigned count);

// A track that ended on the MCI player starts again only after it played for more than 14999 ms.
constexpr uint32_t kMusicRestartMinMs = 14999;
inline bool ShouldRestartTrack(uint32_t now, uint32_t started) { return now - started > kMusicRestartMinMs; }
