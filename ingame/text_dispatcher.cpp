#include "ingame/text_dispatcher.h"

#include "common/settings_store.h"
#include "ingame/attach.h"
#include "ingame/game_arrays.h"
#include "ingame/lists/list_vadavuvu.h"
#include "ingame/message_log.h"
#include "ingame/music/music_bridge.h"
#include "ingame/ostrin_state.h"
#include "ingame/overlays/info_layer.h"
#include "ingame/overlays/weight_graph.h"
#include "ingame/redraws/text_redraw_stages.h"

int LeaveTextToGame(const TextCall&, LONG&)
{
    return 1;
}

TextStages TheTextStages = {
    InfoLayerStage,  LeaveTextToGame, ListExtenderStage, WeightGraphStage, MusicTextStage,
    CasinoStage,     CharacterCreateStage, ThousandsStage, DateFormatStage,
};

QuickSearchMark TheQuickSearchMark;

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
LONG Dispatch(TabbedTextOutFunction trueFunction, HDC dc, int x, int y, LPCSTR text, int count, int tabCount,
              const INT* tabPositions, int tabOrigin)
{
    COstrinState& state = OstrinState;
    const TextStages& stages = TheTextStages;
    TextCall call{dc, x, y, text, count};
    LONG result = 0;
    // What the game drew: its count bounds every test of the text.
    const std::string_view drawn = DrawnText(text, count);

    state.PreTabbedTextOutA(dc, x, y, text, count);
    state.InitArrays();
    stages.infoLayer(call, result);
    state.DetectMessageRow(x, y, drawn);
    if (Settings.enLogVadavuvu)
        TheMessageLogFeed.Feed(text, count, y, state.messageRowY, LibraryLogWindow());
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
    try {
        return Dispatch(trueFunction, dc, x, y, text, count, tabCount, tabPositions, tabOrigin);
    } catch (...) {
        // Nothing may unwind into the game's frames; the text is drawn as the game asked.
        return trueFunction(dc, x, y, text, count, tabCount, tabPositions, tabOrigin);
    }
}
