/*
 * Checks how colours are parsed, formatted and blended, and how the colour menu is built, shown
 * and drawn. COLORREF holds red in its lowest byte, so the hex constants here read in the opposite
 * order to the "#rrggbb" texts. The menu tests go from the filtered list of extra colours, through
 * the menu model, to PickColorFromMenu. For that last step the tracker and the colour dialog are
 * replaced by functions that answer from file-level variables, which the test sets before each
 * call, so no menu or dialog needs a user.
 */
#include <gtest/gtest.h>

#include "common/color_menu.h"
#include "common/color_text.h"
#include "common/texts.h"

namespace {

TEST(ColorText, ParseAcceptsHashOrNotAndEitherCaseElseTheDefault)
{
    // Differs from every colour the valid cases give, so a fallback cannot be mistaken for a
    // parsed value.
    const COLORREF kDefault = 0x123456;
    struct Case {
        const wchar_t* text;
        COLORREF expected;
    } cases[] = {
        {L"#FF8000", 0x0080FF}, {L"ff8000", 0x0080FF},   {L"#ff8000", 0x0080FF},  {L"#000000", 0x000000},
        {L"#ffffff", 0xFFFFFF}, {L"#0a0B0c", 0x0C0B0A},  {L"Nothing", kDefault},  {L"NOTHING", kDefault},
        {L"nothing", kDefault}, {L"", kDefault},         {L"#", kDefault},        {L"#ff800", kDefault},
        {L"ff80000", kDefault}, {L"#ff80000", kDefault}, {L"##ff800", kDefault},  {L"#ff80g0", kDefault},
        {L" ff8000", kDefault}, {L"ff 800", kDefault},   {L"#-f8000", kDefault},  {L"0xff80", kDefault},
    };
    // The text is added to the message because a failure in the loop would otherwise not tell
    // which case it was.
    for (const Case& c : cases)
        EXPECT_EQ(ParseColorText(c.text, kDefault), c.expected) << testing::PrintToString(std::wstring(c.text));
}

TEST(ColorText, FormatIsLowerCaseWithHashAndRoundTrips)
{
    // The low byte FF is red and comes first in the text, then green 80, then blue 00.
    EXPECT_EQ(FormatColorText(0x0080FF), L"#ff8000");
    EXPECT_EQ(FormatColorText(0), L"#000000");
    // No colour has no text of its own: it is written as white.
    EXPECT_EQ(FormatColorText(kNoColor), L"#ffffff");
    // The default of 1 is not in the list, so a text that failed to parse would show up as a
    // mismatch.
    for (COLORREF color : {0x000000u, 0xFFFFFFu, 0x252A31u, 0x0C0B0Au, 0xD79BB9u})
        EXPECT_EQ(ParseColorText(FormatColorText(color), 1), color);
}

TEST(ColorText, BlendMovesTowardEitherColour)
{
    const COLORREF a = RGB(0, 0, 0), base = RGB(100, 200, 50), b = RGB(255, 255, 255);
    EXPECT_EQ(BlendColor(0, a, base, b), base);
    EXPECT_EQ(BlendColor(-100, a, base, b), a);
    EXPECT_EQ(BlendColor(100, a, base, b), b);
    // Halfway from base to b: red 100 + 155 * 50 / 100 = 177.5, green 200 + 27.5 and blue 50 +
    // 102.5, each cut to 177, 227 and 152.
    EXPECT_EQ(BlendColor(50, a, base, b), RGB(177, 227, 152)); // truncated halves
    EXPECT_EQ(BlendColor(-50, RGB(255, 0, 0), base, b), RGB(177, 100, 25));
    // Factors past the range stay inside each channel.
    EXPECT_EQ(BlendColor(300, a, base, b), RGB(255, 255, 255));
}

TEST(ColorMenu, ExtrasSkipPaletteRepeatsAndNoColourAndStopAtZero)
{
    const COLORREF list1[] = {0xAFFFAF, 0x010203, 0x010203, kNoColor, 0x040506, 0, 0x070809};
    // 0xAFFFAF goes because the palette has it, the second 0x010203 because it is a repeat, and
    // kNoColor is passed over. The 0 ends the list, so 0x070809 is never reached.
    EXPECT_EQ(FilterExtraColors(list1), (std::vector<COLORREF>{0x010203, 0x040506}));
    COLORREF many[80];
    for (int i = 0; i < 80; ++i)
        many[i] = 0x100 + i;
    // This list has no closing zero, so here it is the limit of 8 extras that bounds the result.
    EXPECT_EQ(FilterExtraColors(many).size(), 8u);
    EXPECT_TRUE(FilterExtraColors(nullptr).empty());
    const COLORREF onlyZero[] = {0};
    EXPECT_TRUE(FilterExtraColors(onlyZero).empty());
}

TEST(ColorMenu, ModelHasFourColumnsAndASpacerWithoutShowNothing)
{
    auto model = BuildColorMenuModel(0x123456, false, {0x010203});
    // 29 entries: the current colour, 8 palette colours, the custom entry, 8 more, the spacer, the
    // last 8, a heading for the extras and the one extra. Positions 9, 18 and 27 therefore start
    // the new columns.
    ASSERT_EQ(model.size(), 1u + 8 + 1 + 8 + 1 + 8 + 1 + 1);
    EXPECT_EQ(model[0].id, kColorMenuCurrent);
    EXPECT_EQ(model[0].swatch, 0x123456u);
    EXPECT_EQ(model[8].id, 8u);
    EXPECT_EQ(model[9].id, kColorMenuCustom);
    EXPECT_TRUE(model[9].newColumn);
    EXPECT_EQ(model[10].id, 10u); // entry 9 (orange) is not in the menu
    EXPECT_EQ(model[18].id, kColorMenuSpacer);
    EXPECT_TRUE(model[18].newColumn && model[18].disabled && model[18].text.empty());
    EXPECT_EQ(model[19].id, 19u);
    EXPECT_EQ(model[26].id, 26u);
    EXPECT_TRUE(model[27].newColumn && model[27].disabled);
    EXPECT_EQ(model[28].id, 28u);
    // 0x010203 has red 3 in its low byte, so the label lists the bytes in reverse.
    EXPECT_EQ(model[28].text, L"RGB(3,2,1)");

    auto plain = BuildColorMenuModel(0, true, {});
    // Without extras their heading goes too, which leaves 29 - 2 = 27 entries.
    ASSERT_EQ(plain.size(), 27u);
    EXPECT_EQ(plain[18].id, kColorMenuShowNothing);
    EXPECT_EQ(plain[18].text, texts::ShowNothing.Current());
}

// The tracker seam: records the menu it was shown and answers with a command.
UINT g_answer = 0;
// What RecordingTracker saw in the latest menu; each call overwrites it.
int g_itemCount = 0;
std::vector<std::wstring> g_texts;
std::vector<bool> g_breaks;
std::vector<bool> g_grayed;
int g_swatches = 0;

UINT RecordingTracker(HMENU menu, HWND, POINT)
{
    g_itemCount = GetMenuItemCount(menu);
    g_texts.clear();
    g_breaks.clear();
    g_grayed.clear();
    g_swatches = 0;
    for (int i = 0; i < g_itemCount; ++i) {
        wchar_t text[64] = {};
        // Set up afresh for each item, because GetMenuItemInfoW changes cch to the length of the
        // text it found.
        MENUITEMINFOW info{sizeof(info)};
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_CHECKMARKS | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = 64;
        GetMenuItemInfoW(menu, i, TRUE, &info);
        g_texts.push_back(text);
        g_breaks.push_back((info.fType & MFT_MENUBREAK) != 0);
        g_grayed.push_back((info.fState & MFS_GRAYED) != 0);
        // An item counts as having a swatch only when both its checked and unchecked bitmaps are
        // set.
        if (info.hbmpChecked && info.hbmpUnchecked)
            ++g_swatches;
    }
    return g_answer;
}

COLORREF g_chosenByDialog = 0;
bool g_dialogOk = false;
COLORREF g_dialogInitial = 0;
// Leaves *chosen untouched when it plays a cancelled dialog, so the caller has to go by the return
// value.
bool ScriptedChooser(HWND, COLORREF initial, COLORREF* custom, COLORREF* chosen)
{
    g_dialogInitial = initial;
    EXPECT_NE(custom, nullptr);
    if (g_dialogOk)
        *chosen = g_chosenByDialog;
    return g_dialogOk;
}

TEST(ColorMenu, PickReturnsTheChosenColourThroughTheSeams)
{
    // The former hooks are kept and put back at the end. The checks in between are EXPECT, which
    // do not leave the test early, so a failed one still lets the restore run.
    auto previousTracker = SetColorMenuTracker(RecordingTracker);
    auto previousChooser = SetColorChooser(ScriptedChooser);
    const COLORREF current = 0x223344;
    const COLORREF extras[] = {0xAFFFAF, 0x010203, 0};

    g_answer = 4; // "Red"
    EXPECT_EQ(PickColorFromMenu(nullptr, current, true, extras), 0x0000FFu);
    EXPECT_EQ(g_itemCount, 1 + 8 + 1 + 8 + 1 + 8 + 1 + 1);
    EXPECT_EQ(g_texts[0], texts::CurrentSetting.Current());
    // Palette ids count from 1 and the array from 0, so id 4 is kColorPalette[3].
    EXPECT_EQ(g_texts[4], kColorPalette[3].name.Current());
    EXPECT_EQ(g_texts[9], texts::Custom.Current());
    EXPECT_TRUE(g_breaks[9] && g_breaks[18] && g_breaks[27]);
    EXPECT_FALSE(g_breaks[1] || g_breaks[10] || g_breaks[28]);
    EXPECT_TRUE(g_grayed[27]);
    EXPECT_FALSE(g_grayed[18]); // "Show nothing" is allowed here
    EXPECT_EQ(g_texts[28], L"RGB(3,2,1)");
    // 26 of the 29 items: the custom entry, "Show nothing" and the heading of the extras carry no
    // swatch.
    EXPECT_EQ(g_swatches, 1 + 24 + 1);

    // Extras start at id 28. 0xAFFFAF is filtered out as a palette colour, so 0x010203 is the
    // first one.
    g_answer = 28;
    EXPECT_EQ(PickColorFromMenu(nullptr, current, true, extras), 0x010203u);
    g_answer = kColorMenuShowNothing;
    EXPECT_EQ(PickColorFromMenu(nullptr, current, true, extras), kNoColor);
    g_answer = kColorMenuCurrent;
    EXPECT_EQ(PickColorFromMenu(nullptr, current, true, nullptr), current);
    g_answer = 0; // menu cancelled
    EXPECT_EQ(PickColorFromMenu(nullptr, current, false, nullptr), current);
    EXPECT_TRUE(g_grayed[18]);
    EXPECT_TRUE(g_texts[18].empty());
    g_answer = 29; // an extra id with no extra behind it
    EXPECT_EQ(PickColorFromMenu(nullptr, current, false, extras), current);

    g_answer = kColorMenuCustom;
    g_dialogOk = true;
    g_chosenByDialog = 0x0A0B0C;
    EXPECT_EQ(PickColorFromMenu(nullptr, current, false, nullptr), 0x0A0B0Cu);
    EXPECT_EQ(g_dialogInitial, current);
    g_dialogOk = false;
    EXPECT_EQ(PickColorFromMenu(nullptr, current, false, nullptr), current);

    SetColorMenuTracker(previousTracker);
    SetColorChooser(previousChooser);
}

TEST(ColorMenu, SwatchFillsTheFrameThenTheColourInside)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and would give
    // another monochrome one.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 20, 10);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    DRAWITEMSTRUCT draw{};
    draw.hDC = dc;
    // Right and bottom are exclusive, so the item covers x 2 to 11 and y 2 to 7. With a frame one
    // pixel wide, the inside runs from (3, 3) to (10, 6).
    draw.rcItem = {2, 2, 12, 8};
    DrawColorSwatch(&draw, RGB(255, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 11, 7), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 10, 6), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 12, 8), RGB(0, 0, 0)); // outside the item
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

} // namespace
