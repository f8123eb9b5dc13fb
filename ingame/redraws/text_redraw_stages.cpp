/*
 * Draws the rewritten texts. The dispatcher calls a stage with one game text at a time; the stage
 * bounds it with DrawnText and passes it to a Draw function, which asks the decision code in
 * text_redraws what to do and does the GDI work. The casino and ability trackers live here between
 * calls, because some texts are understood only by what was drawn before them. The separator and
 * date paths return 0 once they have drawn, and their stages then hand the text output result back
 * through `result`.
 */
#include "ingame/redraws/text_redraw_stages.h"

#include "common/hub.h"
#include "common/settings_store.h"
#include "common/texts.h"
#include "ingame/game_arrays.h"
#include "ingame/lists/list_rows.h"
#include "ingame/ostrin_state.h"
#include "ingame/redraws/text_redraws.h"
#include "ingame/text_dispatcher.h"
#include "ingame/text_rules.h"

LONG CommaResult = 0;
LONG DateResult = 0;

namespace {

constexpr int kCasinoKeptBottom = 88;
constexpr int kChipLineWidth = 640;
constexpr int kChipLineHeight = 80;
constexpr int kRangeDx = 80;
constexpr int kRangeDy = 3;
constexpr int kSumsDx = 68;
constexpr int kSumsDy = 202;
constexpr int kTotalDy = 38;
constexpr int kPriceEndDx = 512;
constexpr int kCharWidth = 7;
constexpr int kMaxWideChars = 256;
constexpr int kListLastRow = 19;

// Carried from one text to the next: a win count or an anchor learned in one call is used in later
// ones.
CasinoCounter g_casino;
AbilityLockTracker g_locks;

bool JapaneseGame() { return GameLanguage == 1; }

int Length(size_t length) { return static_cast<int>(length); }

void FillBlack(HDC dc, const RECT& rect) { FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); }

// The game's client less its bottom rows, where the table's buttons stay. Nothing without the
// launcher's hub: the game window is taken from it.
void BlackOutCasinoTable(HDC dc)
{
    HWND window = SlotToWindow(ReadHubSlot(CachedHubWindow(), HUB_GAME_HWND));
    RECT client;
    if (window == nullptr || !GetClientRect(window, &client))
        return;
    // The client rectangle starts at 0,0, so a client 480 high is filled on rows 0 to 391.
    client.bottom -= kCasinoKeptBottom;
    FillBlack(dc, client);
}

} // namespace

void ResetTextRedraws()
{
    // Fresh objects also forget the chip line and the anchor, so both must be learned again.
    g_casino = CasinoCounter{};
    g_locks = AbilityLockTracker{};
    CommaResult = 0;
    DateResult = 0;
}

// ---- the casino ----

void DrawCasinoWinCount(HDC dc, int x, int y, std::string_view text)
{
    char out[512];
    size_t length = 0;
    switch (g_casino.OnText(text, JapaneseGame(), x, y, out, sizeof out, length)) {
    case CasinoStep::Welcome:
    case CasinoStep::Rules:
        BlackOutCasinoTable(dc);
        break;
    case CasinoStep::ChipLine:
    case CasinoStep::HandLine:
        // A hand total clears the place the chip line left in g_casino, so both cases fill the
        // same rectangle.
        FillBlack(dc, RECT{g_casino.chipX, g_casino.chipY, g_casino.chipX + kChipLineWidth,
                           g_casino.chipY + kChipLineHeight});
        break;
    case CasinoStep::Win:
    case CasinoStep::Loss:
        TextOutA(dc, x, y, out, Length(length));
        break;
    case CasinoStep::None:
        break;
    }
}

// ---- character creation ----

void DrawAbilityLocks(HDC dc, int x, int y, std::string_view text)
{
    const COstrinState& state = OstrinState;
    if (state.messageRowX != 0 || state.messageRowY != 0)
        return;
    char out[32];
    switch (g_locks.OnText(x, y, text, JapaneseGame())) {
    case LockStep::Ranges:
        for (int row = 0; row < kAbilityRows; ++row) {
            size_t length = FormatLockRange(g_locks.smallest[row], g_locks.largest[row], out, sizeof out);
            TextOutA(dc, g_locks.anchorX + kRangeDx, g_locks.anchorY + kRangeDy + kAbilityRowHeight * row, out,
                     Length(length));
        }
        // Arguments are evaluated before TextOutA runs, so `out` already holds the sums when it is
        // drawn.
        TextOutA(dc, g_locks.anchorX + kSumsDx, g_locks.anchorY + kSumsDy, out,
                 Length(FormatLockSums(g_locks.SumOfSmallest(), g_locks.SumOfLargest(), out, sizeof out)));
        break;
    case LockStep::Total: {
        // GameLanguage picks the texts to recognise; LanguageIndex picks the label and shifts its
        // place.
        const bool japanese = LanguageIndex != 0;
        size_t length = FormatLockTotal(g_locks.SumOfCurrent(), japanese, out, sizeof out);
        TextOutA(dc, LockTotalX(x, japanese), y + kTotalDy, out, Length(length));
        break;
    }
    case LockStep::None:
    case LockStep::Anchor:
    case LockStep::Value:
        break;
    }
}

// ---- thousands separators ----

int DrawCommaNumbers(HDC dc, int x, int y, std::string_view text)
{
    const COstrinState& state = OstrinState;
    // Rows count only once an item list has shown where its rows lie.
    const int row = state.listRow0Y != 0 ? ListRowAt(y, state.listRow0Y, kListRowHeight, kListLastRow) : -1;
    // The name column. The bytes are tested before the costlier conversion and pattern match.
    if (row >= 0 && x == state.listRowX) {
        if (!MayBeGoldItemName(text))
            return 1;
        wchar_t wide[kMaxWideChars + 1];
        // A name that does not convert within 256 characters gives 0, hence an empty view that no
        // pattern matches, and the game draws it.
        int chars = MultiByteToWideChar(CP_ACP, 0, text.data(), Length(text.size()), wide, kMaxWideChars);
        wchar_t rewritten[kMaxWideChars + 1];
        size_t length = RewriteGoldItemName(std::wstring_view(wide, chars > 0 ? chars : 0), rewritten, kMaxWideChars + 1);
        if (length == 0)
            return 1;
        CommaResult = TextOutW(dc, x, y, rewritten, Length(length));
        return 0;
    }
    if (!MayBeGoldAmount(text))
        return 1;
    char out[64];
    int separators = 0;
    if (row >= 0) {
        // A price: its end stays where the game put it.
        const long long end = static_cast<long long>(x) + kCharWidth * static_cast<long long>(text.size());
        // With listRowX 100 the column ends at 612: "12000 gp" is 8 characters, 56 wide, so it
        // must start at 556. One separator moves the start to 549, and 9 characters end at 612
        // again.
        if (end != static_cast<long long>(state.listRowX) + kPriceEndDx)
            return 1;
        size_t length = RewriteGoldAmount(text, GoldForm::Price, out, sizeof out, separators);
        if (length == 0)
            return 1;
        CommaResult = TextOutA(dc, x - kCharWidth * separators, y, out, Length(length));
        return 0;
    }
    // Outside the list rows the text keeps the game's x, so separators lengthen it instead of
    // moving its start.
    size_t length = RewriteGoldAmount(text, GoldForm::Free, out, sizeof out, separators);
    if (length == 0)
        return 1;
    CommaResult = TextOutA(dc, x, y, out, Length(length));
    return 0;
}

// ---- the date ----

int DrawGameDate(HDC dc, int x, int y)
{
    const COstrinState& state = OstrinState;
    // An anchor with y 0 matches nothing; otherwise only a text at exactly the anchor's point is
    // taken for the date.
    if (GameLanguage != 0 || state.statusAnchor.y == 0 || x != state.statusAnchor.x || y != state.statusAnchor.y)
        return 1;
    const GameArray& gdata = TheGameArrays.gdata();
    char out[48];
    size_t length = FormatGameDate(Settings.iDateFormat, ReadGameWord(gdata, 10), ReadGameWord(gdata, 11),
                                   ReadGameWord(gdata, 12), out, sizeof out);
    DateResult = TextOutA(dc, x, y, out, Length(length));
    return 0;
}

// ---- the stages ----

int CasinoStage(const TextCall& call, LONG&)
{
    DrawCasinoWinCount(call.dc, call.x, call.y, DrawnText(call.text, call.count));
    // Returning 1 lets the game draw its text afterwards, over the area just blacked out.
    return 1;
}

int CharacterCreateStage(const TextCall& call, LONG&)
{
    DrawAbilityLocks(call.dc, call.x, call.y, DrawnText(call.text, call.count));
    return 1;
}

int ThousandsStage(const TextCall& call, LONG& result)
{
    if (DrawCommaNumbers(call.dc, call.x, call.y, DrawnText(call.text, call.count)) != 0)
        return 1;
    // `result` is written only when the text was drawn here.
    result = CommaResult;
    return 0;
}

int DateFormatStage(const TextCall& call, LONG& result)
{
    if (DrawGameDate(call.dc, call.x, call.y) != 0)
        return 1;
    result = DateResult;
    return 0;
}
