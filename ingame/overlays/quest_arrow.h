#pragma once
// The quest counter and the arrow towards the nearest character the player's quests refer to,
// two free-standing overlays of the information layer. Game window thread only, inside the text
// dispatcher.
#include <windows.h>

#include <cstdint>

#include "ingame/game_arrays.h"

constexpr size_t kQdataRecordWords = 20;
constexpr int32_t kQuestIdCount = 500; // quest ids 0..499; a client mark is id + 1
constexpr int32_t kFirstQuestClient = 57;
constexpr int32_t kLastQuestClient = 244;
constexpr int64_t kNoQuestTarget = 99999; // the squared distance of "no target"

// Entry v: the character whose client mark (cdata word 82) is v, -1 while none is known.
struct QuestClientTable {
    int32_t entry[kQuestIdCount + 1];
};
extern QuestClientTable QuestClientIndex;

struct QuestTarget {
    int32_t character;
    int64_t dx;
    int64_t dy;
    int64_t distanceSquared;
};
extern QuestTarget NearestQuestTarget;

struct QuestTally {
    int taken;
    int here;
};

// One step of the refresh: looks at one candidate client; when its entry is stale, rebuilds the
// whole index. A full cycle takes 188 steps.
void RefreshQuestClientIndex(const GameArrays& arrays);
// Offers the client of quest `questId` as the nearest target.
void FindNearestQuestNpc(int32_t questId);
// Offers character `character` itself as the nearest target.
void OfferQuestTarget(int32_t character);
// Resets the nearest target and counts the quests held; offers the targets on the way.
QuestTally TallyQuests(const GameArrays& arrays);
// At the status anchor: the counter at the "QuestCount" item, then the arrow.
void DrawQuestCounter(HDC dc);
void DrawQuestNpcArrow(HDC dc, int x, int y, COLORREF textColor, COLORREF edgeColor);
// The distance text beside the arrow, "%-2d %s%s" (wide); the name from the game's code page.
void FormatQuestTargetText(wchar_t* buffer, size_t size, const GameArrays& arrays, const QuestTarget& target);

// For tests: the index, the refresh cursor, the target and the remembered item row as at start.
void ResetQuestArrow();
