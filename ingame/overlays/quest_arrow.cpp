/*
 * Counts the quests held and points at the nearest character they refer to. TallyQuests clears the
 * shared nearest target and then offers candidates, found through the client index or named by the
 * quest record, and DrawQuestNpcArrow draws whichever was left. The tally must therefore run
 * before the arrow, as DrawQuestCounter does. The index is filled separately by
 * RefreshQuestClientIndex, a step per call, and until an entry is filled its quest offers no
 * client.
 */
#include "ingame/overlays/quest_arrow.h"

#include <cwchar>

#include "common/edged_text.h"
#include "common/settings_store.h"
#include "common/texts.h"
#include "ingame/detour_table.h"
#include "ingame/ostrin_state.h"
#include "ingame/overlays/info_layer.h"
#include "ingame/overlays/overlay_gdi.h"
#include "ingame/overlays/overlay_math.h"

namespace {
// Zeroed entries would name character 0, the player, so the table has to start at -1.
constexpr QuestClientTable EmptyClientTable()
{
    QuestClientTable table{};
    for (int32_t& entry : table.entry)
        entry = -1;
    return table;
}
// The distance doubles as the search limit: a target must have a squared distance below 99999, so
// one 316 fields away in a straight line qualifies and one 317 away doesn't.
constexpr QuestTarget kNoTarget{-1, 0, 0, kNoQuestTarget};
constexpr int32_t kClientCandidates = kLastQuestClient - kFirstQuestClient + 1; // 188
constexpr size_t kInvRowsSearched = 200;
constexpr int32_t kDeadState = 2;
constexpr int kArrowCell = 32;

int32_t refreshCursor = 0;
int32_t wantedItemRow = -1;
COverlayPicture arrowPicture(L"arrow.bmp", 103);

int32_t CharacterWord(const GameArrays& arrays, int32_t character, size_t word)
{
    // The index is cast to an unsigned type below, where a negative number would become a huge
    // one.
    if (character < 0)
        return 0;
    return ReadGameRecordWord(arrays.cdata(), static_cast<size_t>(character), kCdataRecordWords, word);
}

int32_t QuestWord(const GameArrays& arrays, int32_t quest, size_t word)
{
    if (quest < 0 || quest >= kQuestIdCount)
        return 0;
    return ReadGameRecordWord(arrays.qdata(), static_cast<size_t>(quest), kQdataRecordWords, word);
}

int32_t InvWord(const GameArrays& arrays, int32_t row, size_t word)
{
    return ReadGameRecordWord(arrays.inv(), static_cast<size_t>(row), kInvRecordWords, word);
}

bool TargetsAllowed(const GameArrays& arrays)
{
    return Settings.enQuestNpcDir && arrays.gdata().Found() && ReadGameWord(arrays.gdata(), 22) == 1;
}

bool IsClientMark(int32_t mark)
{
    // Also the bounds check for the index table, which has entries 0 to 500; entry 0 stays unused.
    return mark >= 1 && mark <= kQuestIdCount;
}

// The inventory row holding item `itemId`: the row found last when it still holds it, else the
// first used row that does.
bool HoldsWantedItem(const GameArrays& arrays, int32_t itemId)
{
    // Word 0 must be nonzero for a row to count as used, so an item id left in an empty row
    // doesn't match. The row is checked afresh each time because the item may have moved.
    if (wantedItemRow != -1 && InvWord(arrays, wantedItemRow, 0) != 0 && InvWord(arrays, wantedItemRow, 3) == itemId)
        return true;
    for (size_t row = 0; row < kInvRowsSearched; ++row) {
        int32_t r = static_cast<int32_t>(row);
        if (InvWord(arrays, r, 0) != 0 && InvWord(arrays, r, 3) == itemId) {
            wantedItemRow = r;
            return true;
        }
    }
    wantedItemRow = -1;
    return false;
}
} // namespace

QuestClientTable QuestClientIndex = EmptyClientTable();
QuestTarget NearestQuestTarget = kNoTarget;

void RefreshQuestClientIndex(const GameArrays& arrays)
{
    int32_t candidate = kFirstQuestClient + refreshCursor;
    // The cursor moves on even when the character data isn't found, and wraps from 244 back to 57.
    refreshCursor = (refreshCursor + 1) % kClientCandidates;
    if (!arrays.cdata().Found())
        return;
    int32_t mark = CharacterWord(arrays, candidate, 82);
    // Most calls are meant to end here cheaply; only a mark whose entry names another character
    // leads to the full pass.
    if (!IsClientMark(mark) || QuestClientIndex.entry[mark] == candidate)
        return;
    // Where two characters carry the same mark, the higher numbered one ends up in the entry.
    for (int32_t j = kFirstQuestClient; j <= kLastQuestClient; ++j) {
        int32_t w = CharacterWord(arrays, j, 82);
        if (IsClientMark(w))
            QuestClientIndex.entry[w] = j;
    }
}

void OfferQuestTarget(int32_t character)
{
    const GameArrays& arrays = TheGameArrays;
    if (character < 0 || static_cast<size_t>(character) >= kNameBlockCharacters || !TargetsAllowed(arrays))
        return;
    // Offsets run from the player, character 0, to the target, so a positive dx means east and a
    // positive dy south.
    int64_t dx = static_cast<int64_t>(CharacterWord(arrays, character, 1)) - CharacterWord(arrays, 0, 1);
    int64_t dy = static_cast<int64_t>(CharacterWord(arrays, character, 2)) - CharacterWord(arrays, 0, 2);
    int64_t distanceSquared = dx * dx + dy * dy;
    // The strict comparison lets the first of two equally near characters keep its place.
    if (distanceSquared < NearestQuestTarget.distanceSquared)
        NearestQuestTarget = QuestTarget{character, dx, dy, distanceSquared};
}

void FindNearestQuestNpc(int32_t questId)
{
    // The id comes from the game: one outside the quest table names no client.
    if (questId < 0 || questId >= kQuestIdCount)
        return;
    // Marks are quest ids plus 1, so quest 11 is looked up in entry 12.
    int32_t client = QuestClientIndex.entry[questId + 1];
    if (client != -1)
        OfferQuestTarget(client);
}

QuestTally TallyQuests(const GameArrays& arrays)
{
    // Cleared first, so a target from the previous tally can't survive once its quest is gone.
    NearestQuestTarget = kNoTarget;
    QuestTally tally{0, 0};
    bool seen[kQuestIdCount] = {};
    int32_t map = CurrentMapId(arrays);
    for (size_t k = 0; k < 5; ++k) {
        int32_t q = ReadGameWord(arrays.gdata(), 160 + k);
        // The id is range-checked before it indexes `seen`; a quest listed in two of the five
        // words counts once.
        if (q < 0 || q >= kQuestIdCount || seen[q])
            continue;
        seen[q] = true;
        int32_t type = QuestWord(arrays, q, 3);
        if (type < 1001 || QuestWord(arrays, q, 8) == 0)
            continue;
        ++tally.taken;
        bool onQuestMap = map == QuestWord(arrays, q, 1);
        int32_t related = QuestWord(arrays, q, 10);
        // The type decides which map counts as "here" and whom to point at. A type not listed adds
        // to `taken` only.
        switch (type) {
        case 1001:
        case 1003:
        case 1004:
        case 1006:
        case 1008:
        case 1009:
        case 1010:
            if (onQuestMap) {
                ++tally.here;
                FindNearestQuestNpc(q);
            }
            break;
        // Here word 10 is another quest's id: that quest supplies both the map and the client.
        case 1002:
            if (related >= 0 && related < kQuestIdCount && map == QuestWord(arrays, related, 1)) {
                ++tally.here;
                FindNearestQuestNpc(related);
            }
            break;
        case 1011:
            if (onQuestMap) {
                ++tally.here;
                // With the item already in the inventory the arrow leads to the quest's client;
                // without it, to the character named directly by word 10. An item id of 0 counts
                // as not held.
                int32_t itemId = QuestWord(arrays, q, 11);
                if (itemId != 0 && HoldsWantedItem(arrays, itemId))
                    FindNearestQuestNpc(q);
                else if (related != -1)
                    OfferQuestTarget(related);
            }
            break;
        // Counted by the map in word 12, but no target is offered, so this type never moves the
        // arrow.
        case 1007:
            if (map == QuestWord(arrays, q, 12))
                ++tally.here;
            break;
        default:
            break;
        }
    }
    return tally;
}

void DrawQuestCounter(HDC dc)
{
    const GameArrays& arrays = TheGameArrays;
    if (!arrays.qdata().Found())
        return;
    QuestTally tally = TallyQuests(arrays);
    wchar_t text[64];
    std::swprintf(text, 64, PickLanguageText(L"Quest:%d(%d)", L"依頼残り:%d(%d)"), tally.taken, tally.here);
    InfoLayerItem& counter = InfoLayerItems[kInfoQuestCount];
    InfoLayerItem& arrow = InfoLayerItems[kInfoQuestNpcDir];
    if (!Settings.enSetInfoPos) {
        // Worked out on each draw, so the places follow a resized window. A client 640 wide puts
        // the counter at x 480 and the arrow at 340, 36 pixels higher.
        int width = InfoLayerClientSize().cx;
        SetDefaultInfoLayerPlace(counter, width - 160, OstrinState.goldLineY - 16);
        SetDefaultInfoLayerPlace(arrow, width - 300, OstrinState.goldLineY - 52);
    }
    POINT place = InfoLayerItemPlace(counter);
    DrawEdgedTextW(dc, place.x, place.y, text, InfoLayerForeColor(dc, counter), InfoLayerBackColor(dc, counter));
    place = InfoLayerItemPlace(arrow);
    DrawQuestNpcArrow(dc, place.x, place.y, InfoLayerForeColor(dc, arrow), InfoLayerBackColor(dc, arrow));
}

void FormatQuestTargetText(wchar_t* buffer, size_t size, const GameArrays& arrays, const QuestTarget& target)
{
    // The distance shown is the longer of the two axis distances, not the straight line used to
    // choose the target: dx -3, dy 5 shows 5.
    int64_t a = target.dx < 0 ? -target.dx : target.dx;
    int64_t b = target.dy < 0 ? -target.dy : target.dy;
    int64_t distance = a > b ? a : b;
    if (distance > INT32_MAX)
        distance = INT32_MAX;
    char name[kGameNameBytes + 1] = {};
    if (target.character == 0)
        ReadPlayerName(arrays, name, sizeof name);
    else
        ReadCharacterName(arrays, static_cast<size_t>(target.character), name, sizeof name);
    wchar_t wideName[kGameNameBytes + 1] = {};
    // A failed conversion may leave part of a name behind, so the text is emptied and only the
    // distance and state are shown.
    if (name[0] != '\0' && MultiByteToWideChar(CP_ACP, 0, name, -1, wideName, kGameNameBytes + 1) == 0)
        wideName[0] = L'\0';
    const wchar_t* dead =
        CharacterWord(arrays, target.character, 0) == kDeadState ? PickLanguageText(L"(dead)", L"（死亡）") : L"";
    std::swprintf(buffer, size, L"%-2d %ls%ls", static_cast<int>(distance), wideName, dead);
}

void DrawQuestNpcArrow(HDC dc, int x, int y, COLORREF textColor, COLORREF edgeColor)
{
    const QuestTarget target = NearestQuestTarget;
    if (!Settings.enQuestNpcDir || target.distanceSquared == kNoQuestTarget)
        return;
    // On the player's own field there is no direction, so only the text is drawn.
    if (target.dx != 0 || target.dy != 0) {
        int f = ArrowDirection(target.dx, target.dy);
        if (HDC picture = arrowPicture.Dc(dc)) {
            // The picture has eight directions to a row, and each row is two cells high, mask
            // above image. Direction 10 takes its mask from (64, 64) and its image from (64, 96).
            int sourceX = kArrowCell * (f % 8);
            int sourceY = 2 * kArrowCell * (f / 8);
            // Mask first, then the picture: our own blits go to the true function, not the frame path.
            True_BitBlt(dc, x, y, kArrowCell, kArrowCell, picture, sourceX, sourceY, SRCAND);
            True_BitBlt(dc, x, y, kArrowCell, kArrowCell, picture, sourceX, sourceY + kArrowCell, SRCPAINT);
        }
    }
    wchar_t text[96];
    FormatQuestTargetText(text, 96, TheGameArrays, target);
    DrawEdgedTextW(dc, x + 36, y + 9, text, textColor, edgeColor);
}

void ResetQuestArrow()
{
    QuestClientIndex = EmptyClientTable();
    NearestQuestTarget = kNoTarget;
    refreshCursor = 0;
    wantedItemRow = -1;
}
