#include "ingame/text_dispatcher.h"

#include <cstring>

#include "common/settings_store.h"
#include "ingame/attach.h"
#include "ingame/equipset/equip_set_stage.h"
#include "ingame/game_arrays.h"
#include "ingame/lists/list_vadavuvu.h"
#include "ingame/message_log.h"
#include "ingame/music/music_bridge.h"
#include "ingame/ostrin_state.h"
#include "ingame/overlays/info_layer.h"
#include "ingame/overlays/weight_graph.h"
#include "ingame/redraws/text_redraw_stages.h"

std::string_view BoundedCopy(std::string_view drawn, char* buffer, size_t bytes)
{
    const size_t length = drawn.size() < bytes ? drawn.size() : bytes - 1;
    std::memcpy(buffer, drawn.data(), length);
    buffer[length] = '\0';
    return std::string_view(buffer, length);
}

int LeaveTextToGame(const TextCall&, LONG&)
{
    return 1;
}

TextStages TheTextStages = {
    InfoLayerStage,  EquipSetStage,   ListExtenderStage, WeightGraphStage, MusicTextStage,
    CasinoStage,     CharacterCreateStage, ThousandsStage, DateFormatStage,
};

QuickSearchMark TheQuickSearchMark;
TextColorRestore TheTextColorRestore;

bool IsHiddenNoPartyText(HDC dc, std::string_view text)
{
    // パーティなし in Shift-JIS.
    if (text.find("\x83\x70\x81\x5b\x83\x65\x83\x42\x82\xc8\x82\xb5") == std::string_view::npos)
        return false;
    LOGFONTW font{};
    HGDIOBJ selected = GetCurrentObject(dc, OBJ_FONT);
    return selected && GetObjectW(selected, sizeof font, &font) != 0 && font.lfHeight == -10;
}

namespace {
// The drawn bytes as a terminated text for the stages: the game's own buffer need not end in a zero
// after `count` bytes, and a stage must never read past them. Game window thread only.
char BoundedText[kBoundedTextBytes];

LONG Dispatch(TabbedTextOutFunction trueFunction, HDC dc, int x, int y, LPCSTR text, int count, int tabCount,
              const INT* tabPositions, int tabOrigin)
{
    COstrinState& state = OstrinState;
    const TextStages& stages = TheTextStages;
    // What the game drew: its count bounds every test of the text.
    const std::string_view drawn = BoundedCopy(DrawnText(text, count), BoundedText, sizeof BoundedText);
    TextCall call{dc, x, y, BoundedText, static_cast<int>(drawn.size())};
    LONG result = 0;

    state.PreTabbedTextOutA(dc, x, y, call.text, call.count);
    state.InitArrays();
    stages.infoLayer(call, result);
    state.DetectMessageRow(x, y, drawn);
    if (Settings.enLogVadavuvu)
        TheMessageLogFeed.Feed(call.text, call.count, y, state.messageRowY, LibraryLogWindow());
    if (Settings.enEquipSet)
        stages.equipSet(call, result);
    if (stages.listExtender(call, result) == 0)
        return result;
    if (Settings.enWeightGraph && TheGameArrays.invindex.state == kArrayFound && state.family == 3)
        stages.weightGraph(call, result);
    if (Settings.enMusicVadavuvu)
        stages.music(call, result);
    if (Settings.enCasinoFix)
        stages.casinoFix(call, result);
    if (Settings.enCharacterCreateHelper)
        stages.characterCreate(call, result);
    if (Settings.enUseComma && stages.thousands(call, result) == 0)
        return result;
    if (Settings.enDateFormat && stages.dateFormat(call, result) == 0)
        return result;
    if (Settings.enHideNoParty && IsHiddenNoPartyText(dc, drawn))
        return 0;

    QuickSearchMark mark = TheQuickSearchMark;
    TheQuickSearchMark = QuickSearchMark{};
    if (mark.dc == nullptr)
        return trueFunction(dc, x, y, text, count, tabCount, tabPositions, tabOrigin);
    SetBkMode(mark.dc, OPAQUE);
    SetBkColor(mark.dc, mark.color);
    result = trueFunction(dc, x, y, text, count, tabCount, tabPositions, tabOrigin);
    SetBkMode(mark.dc, mark.previousBkMode);
    SetBkColor(mark.dc, mark.previousBkColor);
    return result;
}
} // namespace

LONG DispatchTabbedTextOutA(TabbedTextOutFunction trueFunction, HDC dc, int x, int y, LPCSTR text, int count,
                            int tabCount, const INT* tabPositions, int tabOrigin)
{
    if (text == nullptr)
        return trueFunction(dc, x, y, text, count, tabCount, tabPositions, tabOrigin);
    LONG result;
    try {
        result = Dispatch(trueFunction, dc, x, y, text, count, tabCount, tabPositions, tabOrigin);
    } catch (...) {
        // Nothing may unwind into the game's frames; the text is drawn as the game asked.
        result = trueFunction(dc, x, y, text, count, tabCount, tabPositions, tabOrigin);
    }
    // A mark and a changed colour belong to the text they were set for, also when a stage drew
    // that text itself.
    TheQuickSearchMark = QuickSearchMark{};
    if (TheTextColorRestore.dc != nullptr) {
        SetTextColor(TheTextColorRestore.dc, TheTextColorRestore.color);
        TheTextColorRestore = TextColorRestore{};
    }
    return result;
}
