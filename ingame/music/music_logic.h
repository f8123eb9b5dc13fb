#pragma once
// The music bridge's decisions, apart from the detours and the sends: what an MCI command asks
// for, when a change of map repeats the last track, and which pseudo track an event in the game's
// texts calls for. Everything here is fixed storage; the bridge's state lives for the whole run.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

struct MusicRequestRecord;
struct GameArrays;

constexpr size_t kMusicPathBytes = 260; // 259 characters and a terminator
constexpr int32_t kMusicLoopForever = 0xFFFF;
constexpr int32_t kArrivalMapId = 2;
constexpr size_t kEventCharacter = 57;
constexpr size_t kEventCharacterStateWord = 9;
constexpr int32_t kRaidState = -3;
constexpr int kMapChangeTexts = 5;

// The pseudo tracks the library asks for on events of the game.
extern const char* const MusicConditionTracks[10];

// ---- MCI commands ----

enum class MciMusicKind { Ignore, Open, Play, Stop, Close };

struct MciMusicCommand {
    MciMusicKind kind = MciMusicKind::Ignore;
    char path[kMusicPathBytes] = {}; // Open: the path as the command gives it
    int32_t loop = 0;                // Play: 0xFFFF with " notify", else 0
};

// Reads one command string. An open command needs "alias" after its path; a path that is empty
// or would not fit the path buffer makes it Ignore.
MciMusicCommand ParseMciMusicCommand(const char* command);

// ---- the map-change resend ----

class CMapChangeResend {
public:
    // For each drawn text: true when the last real track is to be sent again now. `played` is the
    // hmm.dll played flag, cleared here when a countdown ends. Nothing is resent before any real
    // track was sent: an empty name would start music the game never asked for.
    bool OnText(int32_t mapId, bool& played, bool haveRealTrack);
    int32_t LastMapId() const { return lastMapId_; }

private:
    int32_t lastMapId_ = 0;
    int countdown_ = kMapChangeTexts;
};

// ---- the event rules ----

struct MusicEventInput {
    int32_t mapId = 0;                // gdata word 20 (0 while gdata is unknown)
    const char* characterName = nullptr; // character 57's name, null while unknown
    std::string_view text;            // the drawn text (DrawnText: bounded by the game's count)
    bool battle = false;              // the battle text was drawn (IsBattleText)
    bool raidState = false;           // cdata is known and character 57's word 9 is -3
};

// What one check asks the bridge to do, in order: the tracks to send (loop 0xFFFF) and whether the
// BabyDan flag is to be set.
struct MusicEventActions {
    const char* sends[3] = {};
    int sendCount = 0;
    bool setBabyDan = false;
};

class CMusicEvents {
public:
    MusicEventActions Check(const MusicEventInput& input);
    // Whether the check of this text needs character 57's name: only while a flag that reads it
    // is set, or about to be set by this map id.
    bool NeedsName(int32_t mapId) const;
    bool Arrival() const { return arrival_; }
    bool Vendor() const { return vendor_; }

private:
    int32_t lastCheckedMapId_ = 0;
    bool arrival_ = false;
    bool vendor_ = false;
};

// Whether the drawn text starts a battle: on the message row, the Japanese ambush line, or in an
// English game the last three message-row texts (`older`, `previous`, the current text) holding
// "Ambush!", "Danger" and "Level:".
bool IsBattleText(bool onMessageRow, bool englishGame, std::string_view text, const char* older, const char* previous);

// Whether `text` contains `part`, folding only single-byte A-Z (the second byte of a Shift-JIS
// character is never folded). The second form reads only the bytes of the view.
bool ContainsFoldedSjis(const char* text, const char* part);
bool ContainsFoldedSjis(std::string_view text, const char* part);

// ---- the request record ----

// Fills the record for `name` (ANSI, converted from the system code page) from the game's arrays:
// date, hour, area and game word 22 from gdata, words 0 and 16 of the area's record from adata.
void FillMusicRequest(MusicRequestRecord& record, const GameArrays& arrays, const char* name, int32_t loop);

// Whether a track name is one of the library's pseudo tracks ("mcQvt" first).
bool IsPseudoTrack(const char* name);

static_assert(std::is_trivially_destructible_v<CMapChangeResend>);
static_assert(std::is_trivially_destructible_v<CMusicEvents>);
