/*
 * Works out the game's current screen from each drawn text, judging by position, colour and
 * wording. DetectScreen bounds the text and passes it to RunScreenRules, an ordered chain in which
 * a rule that claims a text usually ends the search. Family, sub-kind and flags stay in the state
 * object between texts, while the screen kind and the saved flag come back in a ScreenOutcome.
 * DetectScreen turns those two into a hub write and the end of a save backup.
 */
#include "ingame/screens/screen_detection.h"

#include <cstring>

#include "common/hub.h"
#include "common/settings_store.h"
#include "ingame/files/save_backup.h"
#include "ingame/ostrin_state.h"
#include "ingame/screens/screen_texts.h"

int ImpressColumnX = 0;

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;

void Decide(COstrinState& state, ScreenOutcome& outcome, int family, int subKind, int screenKind)
{
    state.family = family;
    state.subKind = subKind;
    outcome.screenKind = screenKind;
}

// The message row: prompts that open an item list, and the unequip, treasure-map and saved
// messages. English messages come word by word and are matched against the message ring.
void MessageRowRule(COstrinState& state, std::string_view text, int language, ScreenOutcome& outcome)
{
    // The English match counts back from ringPosition, so the ring must already hold the current
    // word there.
    MessageMatch match = language == 1
                             ? MatchJapaneseMessage(text)
                             : MatchEnglishMessage(text, EarlierWords{state.messageRing, kMessageRingSize,
                                                                      state.ringPosition});
    switch (match.event) {
    case MessageEvent::List:
        Decide(state, outcome, match.family, match.subKind, SCREEN_ITEM_LIST);
        break;
    case MessageEvent::Unequip:
        // The game redraws its gold line right after; that one text must not end the equipment screen.
        Decide(state, outcome, 2, 20, SCREEN_EQUIPMENT);
        state.skipOnce = true;
        break;
    case MessageEvent::TreasureMap:
        Decide(state, outcome, -1, -1, SCREEN_TREASURE_MAP);
        state.treasureMap = true;
        break;
    case MessageEvent::Saved:
        outcome.saved = true;
        break;
    case MessageEvent::None:
        break;
    }
}

// A longer name is cut so that the terminating zero still fits. `bytes` must not exceed the text's
// length, which holds for the length MatchOwnerLine gives.
void SetOwner(COstrinState& state, std::string_view text, size_t bytes)
{
    if (bytes > sizeof state.owner - 1)
        bytes = sizeof state.owner - 1;
    std::memcpy(state.owner, text.data(), bytes);
    state.owner[bytes] = '\0';
}

} // namespace

ScreenOutcome RunScreenRules(COstrinState& state, HDC dc, int x, int y, std::string_view text)
{
    ScreenOutcome outcome;
    const int language = GameLanguage == 1 ? 1 : 0;
    const int listY = state.listHeaderY;
    const int rowY = state.messageRowY;

    // Character creation's alias list: only before a game is loaded.
    if (state.messageRowX == 0 && state.messageRowY == 0 && Contains(text, kAliasCandidates)) {
        // The first matching text fixes the place, 0, 0 standing for unset; the same words drawn
        // elsewhere later decide nothing. There is no return here, so a later rule may still
        // overrule this one.
        if (state.aliasListX == 0 && state.aliasListY == 0) {
            state.aliasListX = x;
            state.aliasListY = y;
            state.aliasListX14 = x + 14;
            state.aliasListY49 = y + 49;
        }
        if (x == state.aliasListX && y == state.aliasListY)
            Decide(state, outcome, 1, 0, SCREEN_MAIN);
    }

    // The gold line is drawn only in the main view.
    if (state.goldLineX != -1 && x == state.goldLineX && y == state.goldLineY) {
        state.shop = false;
        // After an unequip message one gold-line text is swallowed and the equipment screen stays;
        // the next one leads back to the main view.
        if (state.skipOnce)
            state.skipOnce = false;
        else
            Decide(state, outcome, 0, 0, SCREEN_MAIN);
        return outcome;
    }

    if (listY != 0 && y < listY && Contains(text, kItemDetail[language])) {
        Decide(state, outcome, 4, -1, SCREEN_ITEM_LIST);
        return outcome;
    }

    if (y == kListTitleY && GetTextColor(dc) == kWhite) {
        int row = state.titleMap.Find(text);
        // Find gives -1 for an unknown title and 0 for the placeholder row; neither stands for a
        // screen. The text still counts as handled.
        if (row > 0 && row < kMenuRowCount) {
            const MenuScreen& screen = MenuScreenTable[row];
            Decide(state, outcome, screen.family, screen.subKind, screen.screenKind);
        }
        return outcome;
    }

    if (rowY > 0 && y == rowY) {
        MessageRowRule(state, text, language, outcome);
        return outcome;
    }

    // With listY at 100 the header is expected at y 66 in Japanese and 65 in English, the owner
    // line two pixels lower at 68 or 67.
    if (y == listY - ListHeaderAbove(language) && GetTextColor(dc) == kWhite) {
        int family = 0;
        int subKind = 0;
        if (MatchListHeader(language, text, family, subKind))
            Decide(state, outcome, family, subKind, SCREEN_ITEM_LIST);
        return outcome;
    }

    if (y == listY - OwnerLineAbove(language) && GetTextColor(dc) == kWhite) {
        size_t nameBytes = 0;
        switch (MatchOwnerLine(language, text, nameBytes)) {
        case OwnerLine::Named:
            SetOwner(state, text, nameBytes);
            Decide(state, outcome, 2, 20, SCREEN_EQUIPMENT);
            break;
        case OwnerLine::Cleared:
            state.owner[0] = '\0';
            break;
        case OwnerLine::Other:
            break;
        }
        return outcome;
    }

    if (Contains(text, kSkillBonus)) {
        Decide(state, outcome, 2, 19, SCREEN_CHARACTER);
        return outcome;
    }

    // Both ends are excluded. With rowY at 0 no y fits, so the shop and impression rules wait for
    // a known message row.
    const bool betweenTitleAndRow = kListTitleY < y && y < rowY;
    if (betweenTitleAndRow && Contains(text, kShopRank[language])) {
        // Stays set until the gold line is drawn again, and keeps the dialogue rules below
        // switched off meanwhile.
        state.shop = true;
        Decide(state, outcome, 7, -1, SCREEN_DIALOGUE);
        return outcome;
    }

    // A dialogue shows an impression column and, below its head, the interest column.
    if (!state.shop) {
        if (betweenTitleAndRow && Contains(text, kImpress[language])) {
            // Decides nothing yet: the interest text must follow at the same x. After 200 here,
            // one at 200 means a dialogue, one at 210 is ignored.
            ImpressColumnX = x;
            return outcome;
        }
        if (x > 0 && x == ImpressColumnX && Contains(text, kAttract[language])) {
            Decide(state, outcome, 7, -1, SCREEN_DIALOGUE);
            ImpressColumnX = 0;
        }
    }
    return outcome;
}

void COstrinState::DetectScreen(HDC dc, int x, int y, const char* text, int count)
{
    ScreenOutcome outcome = RunScreenRules(*this, dc, x, y, DrawnText(text, count));
    // Kind 0 means that no rule decided, so the last reported screen stands.
    if (outcome.screenKind != 0 && outcome.screenKind != lastScreenKind) {
        lastScreenKind = outcome.screenKind;
        // Under Wine a write to the launcher's window waits for its thread: only on a change.
        WriteHubSlot(CachedHubWindow(), HUB_SCREEN_KIND, outcome.screenKind);
    }
    // Tested apart from the kind, because the saved message decides no screen.
    if (outcome.saved && Settings.enSaveBackup)
        FinishSaveBackup();
}
