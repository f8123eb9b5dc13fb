/*
 * Draws extra status figures next to the game's own texts, using the texts themselves as the
 * trigger. DrawInfoLayer is called for each drawn text: some figures appear beside a recognised
 * status word, others once per redraw when a text lands exactly on the status anchor. Values are
 * read from the game's arrays at that moment, while places and colours come from InfoLayerItems,
 * filled on the first call and also read by the frame counter. What must be remembered between
 * texts, such as the burden change and the casino visit, is in one static state.
 */
#include "ingame/overlays/info_layer.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "common/color_text.h"
#include "common/edged_text.h"
#include "common/folders.h"
#include "common/settings_store.h"
#include "common/texts.h"
#include "common/zcsv_table.h"
#include "ingame/game_arrays.h"
#include "ingame/ostrin_state.h"
#include "ingame/overlays/overlay_gdi.h"
#include "ingame/overlays/overlay_math.h"
#include "ingame/overlays/quest_arrow.h"

// The order must match the kInfo indices into InfoLayerItems, since LoadItems pairs name and item
// by position. The names are also the first part of the option keys in the table.
const char* const kInfoLayerItemNames[kInfoLayerItemCount] = {
    "Frame", "Stamina", "Satiety", "Kelvane", "QuestCount", "QuestNpcDir",
};
InfoLayerItem InfoLayerItems[kInfoLayerItemCount];

namespace {
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// Status words are accepted only left of this column, so the same word drawn further right, in a
// list or a message, gets no number.
constexpr int kStatusWordMaxX = 50;
constexpr DWORD kBurdenChangeShownMs = 3000;
constexpr size_t kTextBytes = 64;

// All zero at the start, which means nothing loaded and no burden seen. The fields casinoSatiety,
// lastBurden and burdenChangeEnd mean something only after the flag or value they belong to has
// been set.
struct InfoLayerState {
    bool loaded;
    bool newGameSwitchedOff;
    bool casino;
    int32_t casinoSatiety;
    bool burdenSeen;
    int32_t lastBurden;
    double burdenChange;
    DWORD burdenChangeEnd;
};
InfoLayerState state = {};

// The game's words, in the game's code page (Shift-JIS for a Japanese game).
struct GameWords {
    const char* const* english;
    size_t englishCount;
    const char* const* japanese;
    size_t japaneseCount;
    const char* const* plus; // also under the OstrinPlus variant
    size_t plusCount;
};

const char* const kBurdenEnglish[] = {"Burden", "Burden!", "Overweight", "Overweight!"};
const char* const kBurdenJapanese[] = {"\x8f\x64\x89\xd7", "\x88\xb3\x94\x97", "\x92\xb4\x89\xdf",
                                       "\x92\xd7\x82\xea\x92\x86"};
const char* const kBurdenPlus[] = {"\x8f\x64\x81\x40\x89\xd7", "\x88\xb3\x81\x40\x94\x97", "\x92\xb4\x81\x40\x89\xdf"};
const char* const kSleepEnglish[] = {"Sleepy", "Need Sleep", "Need Sleep!"};
const char* const kSleepJapanese[] = {"\x90\x87\x96\xb0\x89\xc2", "\x97\x76\x90\x87\x96\xb0"};
const char* const kWetEnglish[] = {"Wet"};
const char* const kWetJapanese[] = {"\x94\x47\x82\xea"};
const char* const kWetPlus[] = {"\x94\x47\x81\x40\x82\xea"};
const char* const kHungerEnglish[] = {"Bloated", "Satisfied!", "Satisfied", "Hungry", "Hungry!", "Starving", "Starving!"};
const char* const kHungerJapanese[] = {"\x90\x48\x89\xdf\x82\xac", "\x96\x9e\x95\xa0", "\x8b\xf3\x95\xa0",
                                       "\x8b\x51\x89\xec", "\x89\xec\x8e\x80\x92\x86"};
const char* const kHungerPlus[] = {"\x96\x9e\x81\x40\x95\xa0", "\x8b\xf3\x81\x40\x95\xa0", "\x8b\x51\x81\x40\x89\xec"};

// The count is taken from sizeof, so the argument has to be a real array; a pointer would compile
// and give a wrong count.
#define QVT_WORDS(name) name, sizeof name / sizeof name[0]
const GameWords kBurdenWords{QVT_WORDS(kBurdenEnglish), QVT_WORDS(kBurdenJapanese), QVT_WORDS(kBurdenPlus)};
// A null list is fine together with a count of 0, because InList then never reads it.
const GameWords kSleepWords{QVT_WORDS(kSleepEnglish), QVT_WORDS(kSleepJapanese), nullptr, 0};
const GameWords kWetWords{QVT_WORDS(kWetEnglish), QVT_WORDS(kWetJapanese), QVT_WORDS(kWetPlus)};
const GameWords kHungerWords{QVT_WORDS(kHungerEnglish), QVT_WORDS(kHungerJapanese), QVT_WORDS(kHungerPlus)};
#undef QVT_WORDS

const char kCasinoEnglish[] = "Welcome to the casino, Fortune cookie!";
const char kCasinoJapanese[] = "\x83\x4a\x83\x57\x83\x6d\x81\x73\x83\x74\x83\x48\x81\x5b\x83\x60\x83\x85\x83\x93"
                               "\x83\x4e\x83\x62\x83\x4c\x81\x5b\x81\x74\x82\xd6\x82\xe6\x82\xa4\x82\xb1\x82\xbb"
                               "\x81\x42";

bool InList(std::string_view text, const char* const* words, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        // The whole text must match, so "Burden" does not cover "Burden!"; each form the game
        // draws needs its own entry.
        if (text == words[i])
            return true;
    }
    return false;
}

bool IsGameWord(std::string_view text, const GameWords& words)
{
    if (GameLanguage == 0 ? InList(text, words.english, words.englishCount)
                          : InList(text, words.japanese, words.japaneseCount))
        return true;
    // The padded words are tried in addition to the normal list, so an OstrinPlus game may draw
    // either form.
    return OstrinState.variant.ostrinPlus && InList(text, words.plus, words.plusCount);
}

// Beside a status word: after the English word's width, or the Japanese one's, and further
// under OstrinPlus, whose words are padded with a full-width blank.
int BesideWordX(int x)
{
    // For example, a Japanese word at x 10 under OstrinPlus puts the number at 10 + 50 + 14 = 74.
    return x + (GameLanguage == 0 ? 80 : 50) + (OstrinState.variant.ostrinPlus ? 14 : 0);
}

int32_t PlayerWord(size_t word)
{
    // Record 0 of cdata is the player; the further records belong to other characters.
    return ReadGameRecordWord(TheGameArrays.cdata(), 0, kCdataRecordWords, word);
}

int32_t GdataWord(size_t word)
{
    return ReadGameWord(TheGameArrays.gdata(), word);
}

void DrawWhiteNumber(HDC dc, int x, int y, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    DrawEdgedTextA(dc, x, y, text, kWhite, kBlack);
}

void LoadItems()
{
    // Set before loading, so a table that cannot be read is not tried again for each drawn text.
    state.loaded = true;
    if (Settings.enSetInfoPos) {
        CZcsvTable table;
        // A missing or unreadable table leaves every option absent.
        table.Load(JoinPath(Folders.toolFolder, L"InfoLayer.zcsv"));
        wchar_t name[32];
        for (int i = 0; i < kInfoLayerItemCount; ++i) {
            std::swprintf(name, 32, L"%hs", kInfoLayerItemNames[i]);
            ReadInfoLayerItem(table, InfoLayerItems[i], name);
        }
    } else {
        // Only the colours are set here. The places depend on the gold line or the status anchor,
        // so the drawing functions fill them in when they draw.
        for (InfoLayerItem& item : InfoLayerItems) {
            item.colFore = kWhite;
            item.colBack = kBlack;
        }
    }
}

// The game's first screen after "New game" has no save arrays yet: the features that read
// them would show nonsense until the game is saved and started again.
void DrawNewGameWarning(HDC dc, int x, int y)
{
    DrawBlackEdgedTextW(dc, x + 112, y + 18,
                        PickLanguageText(L"Ostrin Dazurivo does not work properly in a new game.",
                                         L"Ostrin Vadavuvuはニューゲーム時には正しく動作しません。"),
                        kWhite);
    DrawBlackEdgedTextW(dc, x + 112, y + 34,
                        PickLanguageText(L"Please save the game and restart it.", L"一旦セーブして再起動して下さい。"),
                        kWhite);
    // The warning is drawn each time, but the switches are turned off only once, so a setting that
    // is turned on again later stays on.
    if (state.newGameSwitchedOff)
        return;
    state.newGameSwitchedOff = true;
    // Pointers to members let one loop clear the switches; only the values in memory change, and
    // the settings file is not written here.
    static int CSettingsStore::*const kSwitchedOff[] = {
        &CSettingsStore::enLabel,          &CSettingsStore::enEnchantFinder,
        &CSettingsStore::enListVadavuvu,   &CSettingsStore::enStockMK,
        &CSettingsStore::enColorizeIdentifiedItem, &CSettingsStore::enWeightGraph,
        &CSettingsStore::enShowPiggyBank,  &CSettingsStore::enShowFoodRemainingTime,
        &CSettingsStore::enShowQuestItem,  &CSettingsStore::enQuestCounter,
        &CSettingsStore::enFrameCounter,   &CSettingsStore::enUseComma,
        &CSettingsStore::enShowWeight,     &CSettingsStore::enShowSatiety,
        &CSettingsStore::enShowStamina,    &CSettingsStore::enDateFormat,
        &CSettingsStore::enShowRestock,
    };
    // A guard against changing the list by accident: adding or removing a switch means changing
    // this number too.
    static_assert(sizeof kSwitchedOff / sizeof kSwitchedOff[0] == 17);
    for (int CSettingsStore::*setting : kSwitchedOff)
        Settings.*setting = 0;
}

void UpdateCasinoFlag(std::string_view text)
{
    if (!state.casino) {
        if (text == (GameLanguage == 0 ? kCasinoEnglish : kCasinoJapanese)) {
            state.casino = true;
            // The satiety at the welcome line is the reference. If it was 500 on entry, the first
            // later text that finds 499 ends the visit.
            state.casinoSatiety = PlayerWord(22);
        }
    } else if (PlayerWord(22) != state.casinoSatiety) {
        // The casino feeds nobody: a change of satiety means the player has left it.
        state.casino = false;
    }
}

void DrawBurden(HDC dc, int x, int y, std::string_view text)
{
    DWORD now = OverlayClock();
    if (TheGameArrays.cdata().Found()) {
        // The burden is compared on every drawn text, before the filter on status words, so a
        // change is noticed even while no burden word is on the screen.
        int32_t burden = PlayerWord(43);
        if (!state.burdenSeen) {
            // The first value read is the burden the save brought, not a change.
            state.burdenSeen = true;
            state.lastBurden = burden;
        } else if (burden != state.lastBurden) {
            // Converted to double before subtracting, so two distant values cannot overflow. A
            // step from 100 to 130 gives 30, and a further change replaces it and restarts the
            // three seconds.
            state.burdenChange = static_cast<double>(burden) - static_cast<double>(state.lastBurden);
            state.burdenChangeEnd = now + kBurdenChangeShownMs;
            state.lastBurden = burden;
        }
    }
    if (x >= kStatusWordMaxX || !IsGameWord(text, kBurdenWords))
        return;
    char line[kTextBytes];
    if (FormatBurden(line, sizeof line, PlayerWord(43), PlayerWord(44), state.burdenChange))
        DrawEdgedTextA(dc, BesideWordX(x), y, line, kWhite, kBlack);
    // The signed difference still works when the clock wraps: with the end at 4294967000 and now
    // at 100 it is 396, so the time is over.
    if (state.burdenChange != 0.0 && static_cast<LONG>(now - state.burdenChangeEnd) > 0)
        state.burdenChange = 0.0;
}

void DrawSleepiness(HDC dc, int x, int y, std::string_view text)
{
    // The game draws the word only while the condition holds, so the number comes and goes with
    // it.
    if (x < kStatusWordMaxX && IsGameWord(text, kSleepWords))
        DrawWhiteNumber(dc, BesideWordX(x), y, GdataWord(90));
}

void DrawWet(HDC dc, int x, int y, std::string_view text)
{
    if (x < kStatusWordMaxX && IsGameWord(text, kWetWords))
        DrawWhiteNumber(dc, BesideWordX(x), y, PlayerWord(259));
}

void DrawSatiety(HDC dc, int x, int y, std::string_view text)
{
    int satiety = PlayerWord(22);
    // Tested before the position, so a hidden value is left out in both places.
    if (SatietyHidden(Settings.iSatietyPos, satiety))
        return;
    char value[kTextBytes];
    switch (SatietyPositionMode(Settings.iSatietyPos)) {
    case 1:
        // Mode 1 puts the number next to the hunger word, so nothing shows while the game draws no
        // such word.
        if (x < kStatusWordMaxX && IsGameWord(text, kHungerWords)) {
            FormatSatiety(value, sizeof value, Settings.iSatietyFormat, satiety);
            DrawEdgedTextA(dc, BesideWordX(x), y, value, kWhite, kBlack);
        }
        break;
    case 2:
        // Mode 2 has a place of its own and needs no hunger word; the anchor text only serves as
        // the signal to draw once per redraw.
        if (AtStatusAnchor(x, y)) {
            InfoLayerItem& item = InfoLayerItems[kInfoSatiety];
            if (!Settings.enSetInfoPos)
                SetDefaultInfoLayerPlace(item, 91, OstrinState.goldLineY - 16);
            FormatSatiety(value, sizeof value, Settings.iSatietyFormat, satiety);
            // Eight extra bytes hold the "Food:" prefix: 5 + 63 characters and the terminator make
            // 69 of the 72 bytes.
            char line[kTextBytes + 8];
            std::snprintf(line, sizeof line, "Food:%s", value);
            POINT place = InfoLayerItemPlace(item);
            DrawEdgedTextA(dc, place.x, place.y, line, InfoLayerForeColor(dc, item), InfoLayerBackColor(dc, item));
        }
        break;
    default:
        break;
    }
}

void DrawStamina(HDC dc)
{
    InfoLayerItem& item = InfoLayerItems[kInfoStamina];
    // With custom positions on, the place and colours read from the table must not be overwritten,
    // hence the test.
    if (!Settings.enSetInfoPos)
        SetDefaultInfoLayerPlace(item, 14, OstrinState.goldLineY - 16);
    char line[kTextBytes];
    std::snprintf(line, sizeof line, "ST:%d/%d", PlayerWord(52), PlayerWord(53));
    POINT place = InfoLayerItemPlace(item);
    DrawEdgedTextA(dc, place.x, place.y, line, InfoLayerForeColor(dc, item), InfoLayerBackColor(dc, item));
}

void DrawQuestScore(HDC dc)
{
    int32_t record = GdataWord(72);
    const GameArray& qdata = TheGameArrays.qdata();
    // A record number the game holds may be anything; a record outside qdata reads 0.
    size_t index = record < 0 ? static_cast<size_t>(-1) : static_cast<size_t>(record);
    int score = ReadGameRecordWord(qdata, index, kQdataRecordWords, 13);
    int goal = ReadGameRecordWord(qdata, index, kQdataRecordWords, 12);
    wchar_t line[kTextBytes];
    // The formatter decides whether there is anything to show; on false nothing is drawn.
    if (FormatQuestScore(line, kTextBytes, LanguageIndex, GdataWord(70), score, goal, GdataWord(84)))
        DrawBlackEdgedTextW(dc, OstrinState.statusAnchor.x + 80, OstrinState.statusAnchor.y, line, kWhite);
}

void DrawKelvaneAlert(HDC dc)
{
    // The alert is held back during a casino visit, as tracked by UpdateCasinoFlag.
    if (state.casino)
        return;
    int lastWind = TheGameArrays.gdata().Found() ? GdataWord(806) : 0;
    // Level 0 means no alert, level 1 the mild text, and any other level the urgent one.
    int level = KelvaneAlertLevel(KelvaneDays(GdataWord(11), GdataWord(12), lastWind));
    if (level == 0)
        return;
    InfoLayerItem& item = InfoLayerItems[kInfoKelvane];
    if (!Settings.enSetInfoPos)
        SetDefaultInfoLayerPlace(item, OstrinState.statusAnchor.x + 112, OstrinState.statusAnchor.y + 18);
    const wchar_t* text = level == 1 ? PickLanguageText(L"Kelvane Alert", L"Kelvane 注意報")
                                     : PickLanguageText(L"Kelvane Alert!", L"Kelvane 警報");
    POINT place = InfoLayerItemPlace(item);
    // Always white on black, whatever the item's colours say: an alert must be seen.
    DrawBlackEdgedTextW(dc, place.x, place.y, text, kWhite);
}

} // namespace

SIZE InfoLayerClientSize()
{
    RECT client{};
    // The live size is preferred, so anchored items follow a resized window; the size from the
    // first drawn text serves until the window is known or when the call fails.
    if (GameWindow && GetClientRect(GameWindow, &client))
        return SIZE{client.right - client.left, client.bottom - client.top};
    return SIZE{OstrinState.clientWidth, OstrinState.clientHeight};
}

void ReadInfoLayerItem(const CZcsvTable& table, InfoLayerItem& item, const wchar_t* name)
{
    // Joins item name and suffix into the option key, so "Frame" and "_x" look up "Frame_x".
    auto option = [&](const wchar_t* suffix) {
        wchar_t key[64];
        std::swprintf(key, 64, L"%ls%ls", name, suffix);
        return table.GetOptionValue(table.OptionIndex(key));
    };
    item.anchor = ParseZcsvInt(option(L"_anchor"));
    item.x = ParseZcsvInt(option(L"_x"));
    item.y = ParseZcsvInt(option(L"_y"));
    // A colour that is absent or unreadable becomes kNoColor, which the colour functions replace
    // when drawing.
    item.colFore = ParseColorText(option(L"_colFore"), kNoColor);
    item.colBack = ParseColorText(option(L"_colBack"), kNoColor);
}

void SetDefaultInfoLayerPlace(InfoLayerItem& item, int x, int y)
{
    item.anchor = 0;
    item.x = x;
    item.y = y;
    item.colFore = kWhite;
    item.colBack = kBlack;
}

POINT InfoLayerItemPlace(const InfoLayerItem& item)
{
    // Anchor 0 does not depend on the window, so the size query is skipped for it.
    SIZE client = item.anchor == 0 ? SIZE{0, 0} : InfoLayerClientSize();
    OverlayPoint place = ApplyInfoLayerAnchor(item.anchor, item.x, item.y, client.cx, client.cy);
    return POINT{place.x, place.y};
}

COLORREF InfoLayerForeColor(HDC dc, const InfoLayerItem& item)
{
    // Without a colour of its own the item takes the one the game has set for the current text, so
    // the result can differ from call to call.
    return item.colFore == kNoColor ? GetTextColor(dc) : item.colFore;
}

COLORREF InfoLayerBackColor(HDC dc, const InfoLayerItem& item)
{
    return item.colBack == kNoColor ? GetTextColor(dc) : item.colBack;
}

bool AtStatusAnchor(int x, int y)
{
    // Both coordinates must match exactly; a text one pixel away does not trigger the anchored
    // items.
    return x == OstrinState.statusAnchor.x && y == OstrinState.statusAnchor.y;
}

void DrawInfoLayer(HDC dc, int x, int y, std::string_view text)
{
    if (!state.loaded)
        LoadItems();
    bool atAnchor = AtStatusAnchor(x, y);
    // This comes before the settings are tested: the warning switches features off, and the tests
    // below already see that within the same call.
    if (atAnchor && !TheGameArrays.gdata().Found())
        DrawNewGameWarning(dc, x, y);
    // Runs for every text whatever the settings are, because the welcome line is drawn only at the
    // start of a visit and would otherwise be missed.
    UpdateCasinoFlag(text);
    if (Settings.enShowWeight)
        DrawBurden(dc, x, y, text);
    if (Settings.enShowSleepiness)
        DrawSleepiness(dc, x, y, text);
    if (Settings.enShowWet)
        DrawWet(dc, x, y, text);
    if (Settings.enShowSatiety)
        DrawSatiety(dc, x, y, text);
    if (Settings.enShowStamina && atAnchor)
        DrawStamina(dc);
    if (Settings.enQuestCounter && atAnchor)
        DrawQuestCounter(dc);
    if (Settings.enQuestStatus && atAnchor)
        DrawQuestScore(dc);
    // Not tied to the anchor, so the index is refreshed on each drawn text while the setting is
    // on.
    if (Settings.enQuestNpcDir)
        RefreshQuestClientIndex(TheGameArrays);
    if (Settings.enKelvaneAlert && atAnchor)
        DrawKelvaneAlert(dc);
}

int InfoLayerStage(const TextCall& call, LONG&)
{
    DrawInfoLayer(call.dc, call.x, call.y, DrawnText(call.text, call.count));
    // The result is the same whether or not something was drawn, and the LONG argument is left
    // untouched.
    return 1;
}

void ResetInfoLayer()
{
    // Clearing the loaded flag makes the next drawn text read the table and the colours again,
    // into items that are back at their defaults.
    state = InfoLayerState{};
    for (InfoLayerItem& item : InfoLayerItems)
        item = InfoLayerItem{};
}
