/*
 * Draws a bar beside the inventory list showing the burden now and after the list's action on the
 * selected item. WeightGraphStage recognises the weight header or a row by its drawing position
 * and passes it to DrawWeightGraph, which picks the item, works out the later burden and paints
 * frame, bars and marks in that order. The list position, page and selected row come from
 * OstrinState and must be current when a text arrives. The computed burden stays in
 * WeightAfterAction between calls.
 */
#include "ingame/overlays/weight_graph.h"

#include <climits>
#include <cwchar>

#include "common/edged_text.h"
#include "common/hub.h"
#include "common/settings_store.h"
#include "common/texts.h"
#include "ingame/detour_table.h"
#include "ingame/game_arrays.h"
#include "ingame/ostrin_state.h"
#include "ingame/overlays/overlay_gdi.h"
#include "ingame/overlays/overlay_math.h"

int32_t WeightAfterAction = 0;

namespace {
constexpr int kFrameWidth = 24;
constexpr int kFrameHeight = 408;
constexpr int kItemsPerPage = 16;
COverlayPicture framePicture(L"WeightBarFrame.bmp", 102);

const GameArrays& Arrays() { return TheGameArrays; }

int32_t ItemWord(int32_t item, size_t word)
{
    if (item < 0)
        return 0;
    return ReadGameRecordWord(Arrays().inv(), static_cast<size_t>(item), kInvRecordWords, word);
}

// The item of the selected row, -1 when there is none. The page comes from a drawn text and may
// be anything: an entry past the index block names no item.
int32_t SelectedItem()
{
    const GameArray& index = Arrays().invindex;
    // With 16 items to a page, page 1 and row 3 give index record 19, which is then scaled to
    // words. The sum is made in 64 bits so that an odd page number can't wrap into the valid
    // range.
    int64_t entry = (static_cast<int64_t>(OstrinState.page) * kItemsPerPage + OstrinState.selectedRow) *
                    static_cast<int64_t>(kInvIndexRecordWords);
    if (entry < 0 || entry >= static_cast<int64_t>(index.WordCount()))
        return -1;
    return ReadGameWord(index, static_cast<size_t>(entry));
}

void ReloadGraphSettings()
{
    LONG& polled = OstrinState.polledReloadFlags;
    if (!(polled & RELOAD_WEIGHTGRAPH))
        return;
    int* const graph[] = {&Settings.iWeightGraphPosition_Right, &Settings.iWeightGraphColor_Gain,
                          &Settings.iWeightGraphColor_Current, &Settings.iWeightGraphColor_Lose};
    Settings.ReloadMembers(graph);
    ClearReloadFlags(RELOAD_WEIGHTGRAPH);
    // The polled copy is cleared along with the shared flag; left set, it would make the next draw
    // reload again.
    polled &= ~RELOAD_WEIGHTGRAPH;
}

// The game's title may have been set back by the game; ours carries the build label.
void KeepWindowTitle()
{
    if (!GameWindow)
        return;
    wchar_t title[256];
    GetWindowTextW(GameWindow, title, 256);
    // GetWindowTextW delivers at most 255 characters into this buffer, so only that many are
    // compared; a longer title would otherwise always look changed. The title is set only when it
    // differs.
    if (std::wcsncmp(title, OstrinState.windowTitle, 255) != 0)
        SetWindowTextW(GameWindow, OstrinState.windowTitle);
}

struct GraphPlace {
    int barOffset;   // u
    int labelOffset; // v
};

// The labels stand on the outer side of the 24 pixel frame: from 594 when it ends at 590, or from
// -158 when it starts at -128.
GraphPlace PlaceOfGraph()
{
    return Settings.iWeightGraphPosition_Right ? GraphPlace{566, 594} : GraphPlace{-128, -158};
}

void DrawMarks(HDC dc, const GraphPlace& place, int levelBefore, int levelAfter)
{
    static const wchar_t* const kLabels[4][2] = {
        {L"50%", L"重荷"}, {L"75%", L"圧迫"}, {L"100%", L"超過"}, {L"200%", L"潰れ"},
    };
    int rowX = OstrinState.listRowX;
    int row0Y = OstrinState.listRow0Y;
    HGDIOBJ previousPen = SelectObject(dc, OverlayMarkPen());
    for (int i = 0; i < 4; ++i) {
        // Lines up with FillWeightBar, whose foot is at row 0 plus 348: the marks sit 80, 160, 240
        // and 320 pixels above it, where WeightBarHeight changes its scale.
        int y = row0Y + 268 - 80 * i;
        MoveToEx(dc, rowX + place.barOffset + 4, y, nullptr);
        LineTo(dc, rowX + place.barOffset + 20, y);
        COLORREF color = RGB(255, 255, 255);
        // Mark i stands for level i + 1, and only the level arrived at is coloured. Going from
        // level 3 to 1 colours "50%" as a loss; going down to 0 colours none.
        if (i + 1 == levelAfter && levelBefore < levelAfter)
            color = static_cast<COLORREF>(Settings.iWeightGraphColor_Gain);
        else if (i + 1 == levelAfter && levelAfter < levelBefore)
            color = static_cast<COLORREF>(Settings.iWeightGraphColor_Lose);
        DrawBlackEdgedTextW(dc, rowX + place.labelOffset, y - 6, kLabels[i][LanguageIndex != 0 ? 1 : 0], color);
    }
    // The game's own pen goes back, since the DC is the game's and it draws on afterwards.
    SelectObject(dc, previousPen);
}
} // namespace

// Returns the whole burden after the action, not the difference. Without the inventory index the
// weight is taken as 0 and the burden comes back unchanged.
int32_t RowWeightDelta(int32_t burden, int32_t item, int32_t count)
{
    int32_t weight = Arrays().invindex.Found() ? ItemWord(item, 7) : 0;
    return BurdenAfterAction(burden, weight, count, WeightSignOfSubKind(OstrinState.subKind));
}

void FillWeightBar(HDC dc, int u, int64_t value, int64_t maximum, COLORREF color)
{
    if (maximum == 0)
        return;
    int height = WeightBarHeight(value, maximum);
    int bottom = OstrinState.listRow0Y + 348;
    // The bar is 16 pixels wide, centred in the 24 pixel frame. A height of 0 makes an empty
    // rectangle, which paints nothing.
    RECT bar{OstrinState.listRowX + u + 4, bottom - height, OstrinState.listRowX + u + 20, bottom};
    FillRect(dc, &bar, OverlayBrush(color));
}

void DrawWeightGraph(HDC dc, int, int, std::string_view text, bool rowCase)
{
    int32_t item = SelectedItem();
    if (item < 0)
        return;
    ReloadGraphSettings();

    int32_t weight = ItemWord(item, 7);
    int32_t burden;
    int32_t maximum;
    if (weight < 0) {
        // A cargo item: the graph shows the cargo's weight.
        burden = ReadGameWord(Arrays().gdata(), 80);
        maximum = ReadGameWord(Arrays().gdata(), 82);
    } else {
        burden = ReadGameRecordWord(Arrays().cdata(), 0, kCdataRecordWords, 43);
        maximum = ReadGameRecordWord(Arrays().cdata(), 0, kCdataRecordWords, 44);
    }
    int levelBefore = BurdenLevel(burden, maximum);

    HGDIOBJ previousFont = OstrinState.gameFont ? SelectObject(dc, OstrinState.gameFont) : nullptr;
    if (rowCase) {
        KeepWindowTitle();
        int count = 0;
        // When the text names no count, WeightAfterAction keeps its last value and the graph is
        // drawn from that.
        if (ReadRowCount(text, OstrinState.variant.v116, count))
            WeightAfterAction = RowWeightDelta(burden, item, count);
    } else {
        // The header names no count, so the item's word 0 is used as the number of pieces.
        WeightAfterAction =
            BurdenAfterAction(burden, weight, ItemWord(item, 0), WeightSignOfSubKind(OstrinState.subKind));
    }
    int32_t after = WeightAfterAction;
    int levelAfter = BurdenLevel(after, maximum);

    GraphPlace place = PlaceOfGraph();
    int rowX = OstrinState.listRowX;
    int row0Y = OstrinState.listRow0Y;
    if (HDC frame = framePicture.Dc(dc))
        True_BitBlt(dc, rowX + place.barOffset, row0Y - 56, kFrameWidth, kFrameHeight, frame, 0, 0, SRCCOPY);

    COLORREF gain = static_cast<COLORREF>(Settings.iWeightGraphColor_Gain);
    COLORREF current = static_cast<COLORREF>(Settings.iWeightGraphColor_Current);
    COLORREF lose = static_cast<COLORREF>(Settings.iWeightGraphColor_Lose);
    // The taller bar goes first and the shorter covers its lower part, leaving the difference
    // visible. With a maximum of 1000, going from 400 to 600 gives heights 64 and 112, so 48
    // pixels show in the gain colour.
    if (burden < after) {
        FillWeightBar(dc, place.barOffset, after, maximum, gain);
        FillWeightBar(dc, place.barOffset, burden, maximum, current);
    } else if (burden == after) {
        FillWeightBar(dc, place.barOffset, burden, maximum, current);
    } else {
        FillWeightBar(dc, place.barOffset, burden, maximum, lose);
        FillWeightBar(dc, place.barOffset, after, maximum, current);
    }
    DrawMarks(dc, place, levelBefore, levelAfter);
    if (previousFont)
        SelectObject(dc, previousFont);
}

// Returns 1 whether or not anything was drawn, and leaves the result argument alone. The header is
// tested first, so a position fitting both is handled as the header.
int WeightGraphStage(const TextCall& call, LONG&)
{
    const COstrinState& state = OstrinState;
    if (IsWeightHeaderAt(call.x, call.y, state.listHeaderX, state.listHeaderY, GameLanguage, state.variant.v116))
        DrawWeightGraph(call.dc, call.x, call.y, DrawnText(call.text, call.count), false);
    else if (IsWeightRowAt(call.x, call.y, state.listRowX, state.weightHeaderY))
        DrawWeightGraph(call.dc, call.x, call.y, DrawnText(call.text, call.count), true);
    return 1;
}
