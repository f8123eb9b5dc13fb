#include "ingame/music/music_bridge.h"

#include <mmsystem.h>

#include <cstring>
#include <type_traits>

#include "common/records.h"
#include "common/settings_store.h"
#include "ingame/attach.h"
#include "ingame/detour_table.h"
#include "ingame/game_arrays.h"
#include "ingame/host_assets.h"
#include "ingame/music/music_logic.h"
#include "ingame/ostrin_state.h"

namespace {

// Fixed storage: the detours may still run while the library's statics are going away.
struct MusicBridgeState {
    char lastPath[kMusicPathBytes];
    char lastRealTrack[kMusicPathBytes];
    bool babyDan;
    bool played;
    CMapChangeResend resend;
    CMusicEvents events;
    // Character 57's name as last read for the event rules, and when.
    char eventName[kGameNameBytes + 1];
    bool eventNameRead;
    DWORD eventNameReadAt;
};
MusicBridgeState Bridge{};
static_assert(std::is_trivially_destructible_v<MusicBridgeState>);

bool MusicOn() { return Settings.enMusicVadavuvu != 0; }

// The name is read through ReadProcessMemory, a server round trip under Wine, and a flag may wait
// for it over every text of a whole map: it is read afresh at most this often.
constexpr DWORD kEventNamePollMs = 100;

void CopyPath(char (&dest)[kMusicPathBytes], const char* source)
{
    size_t length = strnlen(source, kMusicPathBytes - 1);
    std::memcpy(dest, source, length);
    dest[length] = '\0';
}

// The long form of `path` becomes the last path; when the system cannot give it (the file is
// missing, or the long form does not fit) the path is kept as it is.
void RememberLongPath(const char* path)
{
    char longPath[kMusicPathBytes] = {};
    DWORD length = GetLongPathNameA(path, longPath, kMusicPathBytes);
    CopyPath(Bridge.lastPath, length > 0 && length < kMusicPathBytes ? longPath : path);
}

void SendMusicControl(ULONG_PTR kind)
{
    HWND panel = Companions.musicPanel;
    if (panel == nullptr)
        return;
    COPYDATASTRUCT data = MakeMusicControlCopyData(kind);
    SendMessageW(panel, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

// A play request from the game: the pending BabyDan track in place of the game's file, once.
void SendGamePlay(int32_t loop)
{
    if (Bridge.babyDan) {
        Bridge.babyDan = false;
        SendMusicPlay(MusicConditionTracks[3], loop);
    } else {
        SendMusicPlay(Bridge.lastPath, loop);
    }
}

const char* RingText(int back)
{
    const COstrinState& state = OstrinState;
    int index = (state.ringPosition - back + static_cast<int>(kMessageRingSize)) % static_cast<int>(kMessageRingSize);
    const char* text = state.messageRing[index];
    return text ? text : "";
}

} // namespace

void SendMusicPlay(const char* name, int32_t loop)
{
    MusicRequestRecord record;
    FillMusicRequest(record, TheGameArrays, name, loop);
    if (name != nullptr && !IsPseudoTrack(name))
        CopyPath(Bridge.lastRealTrack, name);
    HWND panel = Companions.musicPanel;
    if (panel == nullptr)
        return;
    COPYDATASTRUCT data = MakeMusicPlayCopyData(record);
    SendMessageW(panel, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

void CheckMusicConditions(int y, std::string_view text)
{
    const GameArrays& arrays = TheGameArrays;
    const COstrinState& state = OstrinState;
    MusicEventInput input;
    input.mapId = CurrentMapId(arrays);
    input.text = text;
    const bool onMessageRow = state.messageRowY > 0 && y == state.messageRowY;
    // In an English game the ring's newest entry is this very text when it is on the message row.
    input.battle = IsBattleText(onMessageRow, GameLanguage == 0, text, RingText(2), RingText(1));

    if (Bridge.events.NeedsName(input.mapId) && arrays.cdatan.Found()) {
        // Fresh on the first text that needs it (the arrival), then at most every poll interval.
        DWORD now = timeGetTime();
        if (!Bridge.eventNameRead || now - Bridge.eventNameReadAt >= kEventNamePollMs) {
            ReadCharacterName(arrays, kEventCharacter, Bridge.eventName, sizeof Bridge.eventName);
            Bridge.eventNameRead = true;
            Bridge.eventNameReadAt = now;
        }
        input.characterName = Bridge.eventName;
        input.raidState = arrays.cdata().Found() &&
                          ReadGameRecordWord(arrays.cdata(), kEventCharacter, kCdataRecordWords,
                                             kEventCharacterStateWord) == kRaidState;
    } else {
        Bridge.eventNameRead = false;
    }

    MusicEventActions actions = Bridge.events.Check(input);
    if (actions.setBabyDan)
        Bridge.babyDan = true;
    for (int i = 0; i < actions.sendCount; ++i)
        SendMusicPlay(actions.sends[i], kMusicLoopForever);
}

int MusicTextStage(const TextCall& call, LONG&)
{
    if (Bridge.resend.OnText(CurrentMapId(TheGameArrays), Bridge.played, Bridge.lastRealTrack[0] != '\0')) {
        // SendMusicPlay keeps the name it is given as the last real track: send a copy.
        char track[kMusicPathBytes];
        CopyPath(track, Bridge.lastRealTrack);
        SendMusicPlay(track, kMusicLoopForever);
    }
    CheckMusicConditions(call.y, DrawnText(call.text, call.count));
    return 1;
}

// Thread: the game's window thread, for every MCI command the game sends.
MCIERROR WINAPI Hook_mciSendStringA(LPCSTR command, LPSTR returnString, UINT returnLength, HWND callback)
{
    if (!LibraryAlive || !MusicOn())
        return True_mciSendStringA(command, returnString, returnLength, callback);
    MciMusicCommand parsed = ParseMciMusicCommand(command);
    switch (parsed.kind) {
    case MciMusicKind::Open:
        RememberLongPath(parsed.path);
        break;
    case MciMusicKind::Play:
        SendGamePlay(parsed.loop);
        break;
    case MciMusicKind::Stop:
        SendMusicControl(MUSIC_REQ_STOP);
        break;
    case MciMusicKind::Close:
        SendMusicControl(MUSIC_REQ_CLOSE);
        break;
    case MciMusicKind::Ignore:
        break;
    }
    return 0;
}

// Thread: the game's window thread, when hmm.dll loads a MIDI file.
int WINAPI Hook_DMLOADFNAME(int a, int name, int c, int d)
{
    if (!LibraryAlive || !MusicOn())
        return True_DMLOADFNAME(a, name, c, d);
    if (name == 0)
        return 0;
    char path[kMusicPathBytes] = {};
    ReadGameText(static_cast<uintptr_t>(static_cast<uint32_t>(name)), kMusicPathBytes - 1, path, sizeof path);
    if (Settings.enMusicVadavuvu_SupressRestart && std::strstr(path, kHostMidiResetFile) != nullptr)
        return 0;
    RememberLongPath(path);
    return 0;
}

// Thread: the game's window thread, when hmm.dll starts the loaded file.
int WINAPI Hook_DMPLAY(int loop, int b, int c, int d)
{
    if (!LibraryAlive || !MusicOn())
        return True_DMPLAY(loop, b, c, d);
    SendGamePlay(loop);
    Bridge.played = true;
    return 0;
}

// Thread: the game's window thread, when hmm.dll stops the music.
int WINAPI Hook_DMSTOP(int a, int b, int c, int d)
{
    if (!LibraryAlive || !MusicOn())
        return True_DMSTOP(a, b, c, d);
    if (!Settings.enMusicVadavuvu_SupressRestart) {
        SendMusicControl(MUSIC_REQ_STOP);
        SendMusicControl(MUSIC_REQ_CLOSE);
    }
    return 0;
}
