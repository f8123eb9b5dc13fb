/*
 * Holds the rules that turn command strings, map ids and drawn texts into music requests; the
 * sending is left to the bridge. For each drawn text the bridge asks CMapChangeResend::OnText
 * first, then CMusicEvents::NeedsName, then CMusicEvents::Check. NeedsName must come before Check,
 * because Check stores the map id that both compare against. Both classes carry state from one
 * text to the next, so an extra or skipped call can change the outcome.
 */
#include "ingame/music/music_logic.h"

#include <windows.h>

#include <cstring>

#include "common/records.h"
#include "ingame/game_arrays.h"

// The order is that of TrackIndex, and the bridge takes entry 3 directly for its pending track, so
// an entry can only move together with both.
const char* const MusicConditionTracks[10] = {
    "mcQvtBattle", "mcQvtThieves",      "mcQvtImoutoDan",  "mcQvtBabyDan",   "mcQvtTrader",
    "mcQvtImoutoTrader", "mcQvtBabyTrader", "mcQvtImoutoRaid", "mcQvtBabyRaid", "mcQvtRaid",
};

namespace {

enum TrackIndex {
    kBattle, kThieves, kImoutoDan, kBabyDan, kTrader, kImoutoTrader, kBabyTrader, kImoutoRaid, kBabyRaid, kRaid,
};

// The game's texts, in Shift-JIS.
const char kAmbushJa[] = "\x8f\x50\x8c\x82\x82\xbe\x81\x49\x20\x28\x8d\xc5\x82\xe0\x8b\xdf\x82\xa2\x8a\x58\x82\xdc"
                         "\x82\xc5\x82\xcc\x8b\x97\x97\xa3\x3a"; // 襲撃だ！ (最も近い街までの距離:
const char kThievesBoss[] = "\x93\x90\x91\xaf\x92\x63\x82\xcc\x93\xaa\x97\xcc\x82\xcc"; // 盗賊団の頭領の
const char kImoutoBoss[] = "\x96\x85\x92\x63\x82\xcc\x93\xaa\x97\xcc\x82\xcc";          // 妹団の頭領の
const char kBabyBoss[] = "\x83\x78\x83\x43\x83\x78\x81\x5b\x92\x63\x82\xcc\x93\xaa\x97\xcc\x82\xcc"; // ベイベー団の頭領の
const char kVendor[] = "\x8d\x73\x8f\xa4\x90\x6c\x82\xcc";                             // 行商人の
const char kImoutoVendor[] = "\x8d\x73\x8f\xa4\x96\x85\x82\xcc";                       // 行商妹の
const char kBabyVendor[] = "\x8d\x73\x8f\xa4\x83\x78\x83\x43\x83\x78\x81\x5b\x82\xcc"; // 行商ベイベーの

// The ranges are fixed, so matching does not depend on the system code page; 0xA0 to 0xDF count as
// single bytes.
bool IsSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `part` at `text`, both read from a character start; `end` bounds the text.
bool MatchesAt(const char* text, const char* end, const char* part)
{
    // True while the next byte is the second half of a double-byte character, which must match
    // exactly. With folding, 83 58 would match 83 78, a different character, because 58 and 78 are
    // the ASCII codes of X and x.
    bool trail = false;
    for (; *part; ++part, ++text) {
        if (text == end || *text == '\0')
            return false;
        char a = *text;
        char b = *part;
        if (!trail) {
            a = FoldAscii(a);
            b = FoldAscii(b);
        }
        if (a != b)
            return false;
        trail = !trail && IsSjisLead(static_cast<unsigned char>(*part));
    }
    return true;
}

void Add(MusicEventActions& actions, int track)
{
    // One check adds at most a battle, an arrival and a raid track, which just fills the three
    // places.
    if (actions.sendCount < 3)
        actions.sends[actions.sendCount++] = MusicConditionTracks[track];
}

} // namespace

bool ContainsFoldedSjis(std::string_view text, const char* part)
{
    if (part == nullptr)
        return false;
    if (*part == '\0')
        return true;
    const char* end = text.data() + text.size();
    for (const char* p = text.data(); p != end && *p;) {
        if (MatchesAt(p, end, part))
            return true;
        // Moves by whole characters, so no match starts on a second byte: the 41 in 83 41 is not
        // taken for the letter A. A lead byte at the very end moves by one, so `p` cannot pass
        // `end`.
        if (IsSjisLead(static_cast<unsigned char>(*p)) && p + 1 != end && p[1] != '\0')
            p += 2;
        else
            ++p;
    }
    return false;
}

bool ContainsFoldedSjis(const char* text, const char* part)
{
    return text != nullptr && ContainsFoldedSjis(std::string_view(text), part);
}

bool IsPseudoTrack(const char* name)
{
    return name != nullptr && std::strncmp(name, kPseudoTrackPrefix, sizeof kPseudoTrackPrefix - 1) == 0;
}

MciMusicCommand ParseMciMusicCommand(const char* command)
{
    MciMusicCommand result;
    if (command == nullptr)
        return result;
    if (std::strstr(command, "open ") != nullptr) {
        const char* alias = std::strstr(command, "alias");
        if (alias == nullptr)
            return result;
        // The path starts at the sixth character and ends at the blank before "alias".
        ptrdiff_t n = (alias - command) - 6;
        // For "open C:\a.mid alias m", "alias" is at offset 14, so n is 8, the length of the path
        // that starts at offset 5. With no path n is -1, and 260 or more would leave no room for
        // the terminator.
        if (n <= 0 || static_cast<size_t>(n) >= kMusicPathBytes)
            return result;
        std::memcpy(result.path, command + 5, static_cast<size_t>(n));
        result.path[n] = '\0';
        result.kind = MciMusicKind::Open;
        return result;
    }
    if (std::strncmp(command, "play ", 5) == 0) {
        result.kind = MciMusicKind::Play;
        result.loop = std::strstr(command, " notify") != nullptr ? kMusicLoopForever : 0;
    } else if (std::strncmp(command, "stop ", 5) == 0) {
        result.kind = MciMusicKind::Stop;
    } else if (std::strncmp(command, "close ", 6) == 0) {
        result.kind = MciMusicKind::Close;
    }
    return result;
}

bool CMapChangeResend::OnText(int32_t mapId, bool& played, bool haveRealTrack)
{
    if (mapId == lastMapId_)
        return false;
    // Each text under an id other than the accepted one counts down, so the first four return here
    // and the fifth goes on. Going back to the accepted map does not restart the count.
    if (--countdown_ > 0)
        return false;
    lastMapId_ = mapId;
    countdown_ = kMapChangeTexts;
    // When the game has started a track since the last accepted change, nothing is repeated. The
    // flag is cleared either way, so each change is judged on its own.
    bool resend = !played && mapId != kArrivalMapId && haveRealTrack;
    played = false;
    return resend;
}

bool CMusicEvents::NeedsName(int32_t mapId) const
{
    return arrival_ || vendor_ || (mapId == kArrivalMapId && lastCheckedMapId_ != kArrivalMapId);
}

MusicEventActions CMusicEvents::Check(const MusicEventInput& input)
{
    MusicEventActions actions;
    if (input.battle)
        Add(actions, kBattle);

    if (input.mapId == kArrivalMapId && lastCheckedMapId_ != kArrivalMapId) {
        arrival_ = true;
        vendor_ = false;
    } else if (lastCheckedMapId_ == kArrivalMapId && input.mapId != kArrivalMapId) {
        arrival_ = false;
        vendor_ = false;
    }

    const char* name = input.characterName;
    if (arrival_ && name != nullptr) {
        bool matched = true;
        if (ContainsFoldedSjis(name, kThievesBoss) || ContainsFoldedSjis(name, "rogue boss")) {
            Add(actions, kThieves);
        } else if (ContainsFoldedSjis(name, kImoutoBoss)) {
            Add(actions, kImoutoDan);
        } else if (ContainsFoldedSjis(name, kBabyBoss)) {
            // Nothing is sent for this one: the bridge keeps the flag and swaps the track in at
            // the game's next play request.
            actions.setBabyDan = true;
        } else if (ContainsFoldedSjis(name, kVendor) || ContainsFoldedSjis(input.text, "the wandering vendor")) {
            Add(actions, kTrader);
            vendor_ = true;
        } else if (ContainsFoldedSjis(name, kImoutoVendor)) {
            Add(actions, kImoutoTrader);
            vendor_ = true;
        } else if (ContainsFoldedSjis(name, kBabyVendor)) {
            Add(actions, kBabyTrader);
            vendor_ = true;
        } else {
            matched = false;
        }
        // The first match uses up the arrival. Without a match it stays set, so later texts try
        // again until the map is left.
        if (matched)
            arrival_ = false;
    }

    // This can follow in the same check that set vendor_, giving two tracks in order. The flag is
    // cleared below, so one vendor match leads to at most one raid track.
    if (vendor_ && input.raidState && name != nullptr) {
        if (ContainsFoldedSjis(name, kImoutoVendor))
            Add(actions, kImoutoRaid);
        else if (ContainsFoldedSjis(name, kBabyVendor))
            Add(actions, kBabyRaid);
        else
            Add(actions, kRaid);
        vendor_ = false;
    }

    lastCheckedMapId_ = input.mapId;
    return actions;
}

bool IsBattleText(bool onMessageRow, bool englishGame, std::string_view text, const char* older, const char* previous)
{
    if (!onMessageRow)
        return false;
    if (ContainsFoldedSjis(text, kAmbushJa))
        return true;
    // The three parts arrive as separate texts, oldest first, so the battle is reported only on
    // the third.
    return englishGame && ContainsFoldedSjis(older, "Ambush!") && ContainsFoldedSjis(previous, "Danger") &&
           ContainsFoldedSjis(text, "Level:");
}

void FillMusicRequest(MusicRequestRecord& record, const GameArrays& arrays, const char* name, int32_t loop)
{
    record = MusicRequestRecord{};
    if (name != nullptr) {
        int length = static_cast<int>(strnlen(name, kMusicPathBytes - 1));
        // Given an explicit length, the conversion writes no terminator, so the next line adds it.
        // A failed conversion, or one that does not fit, returns 0 and leaves the name empty.
        int written = length > 0 ? MultiByteToWideChar(CP_ACP, 0, name, length, record.name, kMusicNameChars - 1) : 0;
        record.name[written > 0 ? written : 0] = L'\0';
    }
    const GameArray& gdata = arrays.gdata();
    record.month = ReadGameWord(gdata, 11);
    record.day = ReadGameWord(gdata, 12);
    record.hour = ReadGameWord(gdata, 13);
    record.area = ReadGameWord(gdata, kGdataMapWord);
    record.gameWord22 = ReadGameWord(gdata, 22);
    // A negative area reads as no record at all.
    if (record.area >= 0) {
        const size_t area = static_cast<size_t>(record.area);
        record.areaWord0 = ReadGameRecordWord(arrays.adata(), area, 40, 0);
        record.mapObjId = ReadGameRecordWord(arrays.adata(), area, 40, 16);
    }
    record.loop = loop;
}
