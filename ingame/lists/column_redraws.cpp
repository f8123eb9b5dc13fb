// The column redraws of the character sheet, the spell list and the shop's restock line: the
// sheet's extra page, the skill levels coloured by potential, the spell stock in short notation
// with its chance coloured, and the date of the shop's next restock. Game window thread only.
#include <windows.h>
#include <mmsystem.h>

#include <cstring>
#include <string_view>

#include "common/color_text.h"
#include "common/folders.h"
#include "common/settings_store.h"
#include "ingame/detour_table.h"
#include "ingame/game_arrays.h"
#include "ingame/host_assets.h"
#include "ingame/lists/column_texts.h"
#include "ingame/lists/list_vadavuvu.h"
#include "ingame/ostrin_state.h"
#include "ingame/redraws/bounded_format.h"
#include "ingame/redraws/text_redraws.h"
#include "ingame/text_rules.h"

namespace {

constexpr size_t kSdataSlotWords = 1200;
constexpr int kPartySlots = 16;
constexpr int kSheetValueMax = 11;
constexpr int kColumnRowHeight = 19;

// ---- the character sheet's extra page ----

struct SheetPage {
    // Where the name heading stood when the font was captured; the boxes and texts of the extra
    // page are offsets from this point.
    int anchorX = 0;
    int anchorY = 0;
    LOGFONTW gameFont{};
    LOGFONTW pageFont{}; // a non-zero height: both are captured
    // Numbers read from the bracketed texts of the sheet, in drawing order; they tell whose sheet
    // is open.
    int values[kSheetValueMax] = {};
    int valueCount = 0;
    bool shown = false;
    // Set while a toggle key is held: a press that lasts over 30 redraws switches the page once,
    // not 30 times.
    bool latch = false;
    int skillColumnX = 0;
};
SheetPage g_sheet;

// Places learned from the list's headings. A row0Y of 0 means the headings have not been seen yet;
// the spell list uses the same mark.
struct SkillList {
    int nameHeaderX = 0;
    int skillNameX = 0;
    int row0Y = 0;
};
SkillList g_skills;

struct SpellList {
    int nameX = 0;
    int row0Y = 0;
    int fourthX = 0;
};
SpellList g_spells;

struct ShopLine {
    bool iconTried = false;
    HDC iconDc = nullptr;
    HBITMAP icon = nullptr;
    // Set after the game's own restock heading was dropped, so that the text drawn right after it
    // goes too.
    bool hideNext = false;
};
ShopLine g_shop;

// Japanese texts in Shift-JIS.
constexpr char kNameJa[] = "\x96\xbc\x91O";        // 名前
constexpr char kExplainJa[] = "\x90\xe0\x96\xbe:"; // 説明:
// The literal is split wherever a letter from a to f, in either case, follows a hex escape, as in
// "\x83" "e": unsplit, that letter would be read as a further digit of the escape.
constexpr char kPageTitleJa[] = "\x82\xbb\x82\xcc\x91\xbc\x82\xcc\x83X\x83" "e\x81[\x83^\x83X\x81@\x81iNUM1, NUM3, "
                                "\x8d\xb6\x82\xdc\x82\xbd\x82\xcd\x89" "E\x83N\x83\x8a\x83" "b\x83N\x82\xc5\x95\xc2"
                                "\x82\xb6\x82\xe9\x81j"; // その他のステータス　（NUM1, NUM3, 左または右クリックで閉じる）
constexpr char kLuckJa[] = "\x8dK\x89^";                                         // 幸運
constexpr char kFaithJa[] = "\x90M\x8b\xc2\x83|\x83" "C\x83\x93\x83g";           // 信仰ポイント
constexpr char kLostItemsJa[] = "\x97\x8e\x82\xc6\x82\xb5\x95\xa8\x83J\x83" "E\x83\x93\x83g"; // 落とし物カウント
// The second byte of the first character is 0x5C, the backslash itself, hence the escaped
// backslash after \x94.
constexpr char kSkillNameHeaderJa[] = "\x94\\\x97\xcd\x82\xcc\x96\xbc\x8f\xcc"; // 能力の名称
constexpr char kSkillLevelHeaderJa[] = "Lv(\x90\xf6\x8d\xdd)";                   // Lv(潜在)
constexpr char kSpellHeaderJa[] = "\x96\x82\x96@\x82\xcc\x96\xbc\x8f\xcc";       // 魔法の名称
constexpr char kSpellHeaderEn[] = "Cost(Stock) Lv/Chance";
constexpr char kAttractJa[] = "\x8b\xbb\x96\xa1";                 // 興味
constexpr char kRestockJa[] = "\x8e\x9f\x89\xf1\x93\xfc\x89\xd7"; // 次回入荷

int Length(size_t length) { return static_cast<int>(length); }

bool EqualsNoCase(std::string_view text, std::string_view word)
{
    if (text.size() != word.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        // Folds A to Z and nothing else, whatever the locale, so the bytes of Shift-JIS lead
        // characters above 0x7F stay as they are.
        char a = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        char b = word[i] >= 'A' && word[i] <= 'Z' ? static_cast<char>(word[i] - 'A' + 'a') : word[i];
        if (a != b)
            return false;
    }
    return true;
}

// A row of a column list: a whole number of rows below row 0.
bool OnColumnRow(int y, int row0Y)
{
    // With row0Y 100, y 138 is a row (38 is twice 19) and y 140 is not. A y of 81 passes too, as
    // the remainder of -19 is 0. The wider type keeps the subtraction from overflowing.
    return row0Y != 0 && (static_cast<long long>(y) - row0Y) % kColumnRowHeight == 0;
}

// Draws at most `bytes` of the text.
LONG DrawBytes(HDC dc, int x, int y, const char* text, size_t length, size_t bytes)
{
    return TextOutA(dc, x, y, text, Length(length < bytes ? length : bytes));
}

// The text in the step colour of `value` (the device context's colour when no step has one),
// then the colour put back.
LONG DrawInStepColor(HDC dc, int x, int y, const char* text, size_t length, size_t bytes, COLORREF color)
{
    COLORREF previous = GetTextColor(dc);
    if (color != kNoColor)
        SetTextColor(dc, color);
    LONG result = DrawBytes(dc, x, y, text, length, bytes);
    SetTextColor(dc, previous);
    return result;
}

int32_t SdataWord(int slot, size_t word)
{
    // A negative slot becomes a huge index in the cast, and the record check then answers 0.
    return ReadGameRecordWord(TheGameArrays.sdata(), static_cast<size_t>(slot), kSdataSlotWords, word);
}

int32_t CdataWord(int character, size_t word)
{
    return ReadGameRecordWord(TheGameArrays.cdata(), static_cast<size_t>(character), kCdataRecordWords, word);
}

// A box with a shadow: black under it, the box itself 4 pixels up and left.
void DrawShadowBox(HDC dc, const RECT& box)
{
    FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HBRUSH brush = CreateSolidBrush(RGB(255, 240, 208));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(WHITE_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    Rectangle(dc, box.left - 4, box.top - 4, box.right - 4, box.bottom - 4);
    // The brush has to leave the device context before it is deleted, since a selected brush
    // cannot be freed. The stock pen and the black brush need no deletion.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
}

void DrawPlain(HDC dc, int x, int y, const char* text) { TextOutA(dc, x, y, text, Length(std::strlen(text))); }

bool TogglePressed()
{
    // GetAsyncKeyState reports keys whichever window has the focus, so without this test typing in
    // another program would switch the page.
    if (GameWindow == nullptr || GetForegroundWindow() != GameWindow)
        return false;
    // VK_END and VK_NEXT are what the 1 and 3 keys of the number pad send while Num Lock is off.
    const int keys[] = {VK_END, VK_NEXT, VK_LBUTTON, VK_RBUTTON};
    for (int key : keys) {
        if (GetAsyncKeyState(key) & 0x8000)
            return true;
    }
    return false;
}

void PlayPageSound()
{
    std::wstring path = JoinPath(Folders.soundFolder, kPageSoundFile);
    // Playing asynchronously keeps the redraw from waiting for the sound, and a missing file stays
    // silent instead of giving the system's default sound.
    PlaySoundW(path.c_str(), nullptr, SND_ASYNC | SND_FILENAME | SND_NODEFAULT);
}

void DrawExtraPage(HDC dc, int sheetCharacter)
{
    const int ax = g_sheet.anchorX;
    const int ay = g_sheet.anchorY;
    // Both fonts are made anew for this draw from the captured descriptions and deleted at its
    // end, so nothing outlives the call.
    HFONT gameFont = CreateFontIndirectW(&g_sheet.gameFont);
    HFONT pageFont = CreateFontIndirectW(&g_sheet.pageFont);
    HGDIOBJ oldFont = SelectObject(dc, gameFont);
    if (!g_sheet.shown) {
        // The closed page shows as a small button, whose lower right corner is also that of the
        // open page's box.
        DrawShadowBox(dc, RECT{ax + 594, ay + 288, ax + 658, ay + 304});
        DrawPlain(dc, ax + 594, ay + 288, "+ Click");
    } else {
        g_sheet.valueCount = 0;
        DrawShadowBox(dc, RECT{ax - 10, ay + 236, ax + 658, ay + 304});
        DrawPlain(dc, ax - 10, ay + 236, kPageTitleJa);
        DrawPlain(dc, ax - 10, ay + 252, kLuckJa);
        DrawPlain(dc, ax - 10, ay + 268, kFaithJa);
        if (sheetCharacter == 0)
            DrawPlain(dc, ax - 10, ay + 284, kLostItemsJa);
        // The labels above are in the sheet's own font; the values that follow use the page font
        // of normal weight.
        SelectObject(dc, pageFont);
        char line[96];
        const int32_t luck = SdataWord(sheetCharacter, 619);
        // A luck word of 2500000 shows as 2 in the brackets, because the division drops the rest;
        // LuckText gets the undivided word.
        size_t length = FormatInto(line, sizeof line, "%d (%d)  %s", static_cast<int>(SdataWord(sheetCharacter, 19)),
                                   static_cast<int>(luck / 1000000), LuckText(luck));
        TextOutA(dc, ax + 146, ay + 251, line, Length(length));
        // 100 times the word, kept within the int range.
        const int32_t faithWord = SdataWord(sheetCharacter, 181);
        // 21474836 still gives 2147483600, while 21474837 would overflow. The lowest int is
        // written as a subtraction because 2147483648 does not fit in an int.
        const int faithMax = faithWord > 21474836 ? 2147483647 : faithWord < -21474836 ? -2147483647 - 1 : 100 * faithWord;
        length = FormatInto(line, sizeof line, "%d/%d", static_cast<int>(CdataWord(sheetCharacter, 62)), faithMax);
        TextOutA(dc, ax + 146, ay + 267, line, Length(length));
        if (sheetCharacter == 0) {
            length = FormatInto(line, sizeof line, "%d", static_cast<int>(ReadGameWord(TheGameArrays.gdata(), 851)));
            TextOutA(dc, ax + 146, ay + 283, line, Length(length));
        }
    }
    // The old font goes back first: a font still selected must not be deleted.
    SelectObject(dc, oldFont);
    DeleteObject(gameFont);
    DeleteObject(pageFont);
}

// ---- the shop's restock icon ----

constexpr int kIconWidth = 24;
constexpr int kIconHalf = 16;
constexpr int kIconSourceX = 120;
constexpr int kIconSourceY = 360;

// The icon and its mask below it in a memory DC of its own, made once; null without the picture.
HDC RestockIcon(HDC compatibleWith)
{
    if (g_shop.iconTried)
        return g_shop.iconDc;
    // Set before the attempt, so a missing picture or a failed GDI call costs one try and not a
    // file access at each redraw.
    g_shop.iconTried = true;
    std::wstring path = JoinPath(Folders.graphicFolder, kInterfaceBitmapFile);
    HBITMAP parts = static_cast<HBITMAP>(LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    if (parts == nullptr)
        return nullptr;
    HDC partsDc = CreateCompatibleDC(compatibleWith);
    HDC iconDc = CreateCompatibleDC(compatibleWith);
    // Made for the caller's context and not for iconDc: a new memory context holds a one-colour
    // bitmap, and a bitmap compatible with it would lose the icon's colours.
    HBITMAP icon = CreateCompatibleBitmap(compatibleWith, kIconWidth, 2 * kIconHalf);
    if (partsDc == nullptr || iconDc == nullptr || icon == nullptr) {
        if (partsDc)
            DeleteDC(partsDc);
        if (iconDc)
            DeleteDC(iconDc);
        if (icon)
            DeleteObject(icon);
        DeleteObject(parts);
        return nullptr;
    }
    HGDIOBJ oldParts = SelectObject(partsDc, parts);
    SelectObject(iconDc, icon);
    True_BitBlt(iconDc, 0, 0, kIconWidth, kIconHalf, partsDc, kIconSourceX, kIconSourceY, SRCCOPY);
    for (int y = 0; y < kIconHalf; ++y) {
        for (int x = 0; x < kIconWidth; ++x) {
            // Black in the picture means transparent. The lower half gets white there and black
            // under the icon, which is what the AND step of the drawing needs.
            const bool black = (GetPixel(iconDc, x, y) & 0xFFFFFF) == 0;
            SetPixel(iconDc, x, kIconHalf + y, black ? RGB(255, 255, 255) : RGB(0, 0, 0));
        }
    }
    SelectObject(partsDc, oldParts);
    DeleteDC(partsDc);
    DeleteObject(parts);
    // The context and its bitmap, still selected into it, are kept for later draws and must not be
    // deleted by the caller.
    g_shop.iconDc = iconDc;
    g_shop.icon = icon;
    return iconDc;
}

// The first character 16..244 that keeps the shop the player stands in; -1 for none.
int FindShopkeeper()
{
    const int32_t playerX = CdataWord(0, 3);
    const int32_t playerY = CdataWord(0, 4);
    for (int c = 16; c <= 244; ++c) {
        if (CdataWord(c, 1) == playerX && CdataWord(c, 2) == playerY)
            return c;
    }
    return -1;
}

void DrawRestockLines(HDC dc, int x, int y)
{
    const COstrinState& state = OstrinState;
    const bool english = GameLanguage == 0;
    const int shopkeeper = FindShopkeeper();
    // Without a shopkeeper there is no date to work out, so the icon and the heading are left out
    // as well.
    if (shopkeeper < 0)
        return;
    const GameArray& gdata = TheGameArrays.gdata();
    const RestockTime time = ComputeRestock(CdataWord(shopkeeper, 154), ReadGameWord(gdata, 10), ReadGameWord(gdata, 11),
                                            ReadGameWord(gdata, 12), ReadGameWord(gdata, 13));
    const int lineY = y + 45;
    if (HDC icon = RestockIcon(dc)) {
        // The mask goes first: AND with white keeps the background and AND with black clears the
        // icon's shape. The OR with the icon then fills that shape, its black surround changing
        // nothing.
        True_BitBlt(dc, x - 26, lineY - 1, kIconWidth, kIconHalf, icon, 0, kIconHalf, SRCAND);
        True_BitBlt(dc, x - 26, lineY - 1, kIconWidth, kIconHalf, icon, 0, 0, SRCPAINT);
    }
    DrawPlain(dc, x, lineY, english ? "Restock" : kRestockJa);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveToEx(dc, x - 3, lineY + 13, nullptr);
    LineTo(dc, x + 67, lineY + 13);
    SelectObject(dc, oldPen);

    // Languages other than 0 and 1 get the icon and the Japanese heading, but no date lines.
    if (GameLanguage != 0 && GameLanguage != 1)
        return;
    // Without a stored game font the lines come out in the font already selected, and nothing has
    // to be put back.
    HGDIOBJ oldFont = state.gameFont ? SelectObject(dc, state.gameFont) : nullptr;
    const int dateFormat = Settings.enDateFormat ? Settings.iDateFormat : 0;
    char line[64];
    TextOutA(dc, x - 17, lineY + 20, line, Length(FormatRestockDate(time, dateFormat, !english, line, sizeof line)));
    TextOutA(dc, x - 17, lineY + 36, line, Length(FormatRestockLeft(time.left, !english, line, sizeof line)));
    if (oldFont)
        SelectObject(dc, oldFont);
}

} // namespace

// ---- the character sheet ----

int CListVadavuvu::DrawCharacterExtraPage(HDC dc, int x, int y, const char* text, int count)
{
    const std::string_view drawn = DrawnText(text, count);

    int32_t attributes[kPartySlots][8];
    for (int c = 0; c < kPartySlots; ++c) {
        for (int k = 0; k < 8; ++k)
            attributes[c][k] = SdataWord(c, 610 + static_cast<size_t>(k));
    }
    // Matches the values collected so far against eight words, from 610 on, of the 16 slots. A
    // value in the present text is added further down and so counts from the next call. The result
    // also decides the boost in the skill column.
    sheetCharacter = MatchSheetCharacter(g_sheet.values, attributes);

    // A page font height of 0 means not captured yet, so the anchor and the fonts are taken from
    // the first name heading that yields a font.
    if (g_sheet.pageFont.lfHeight == 0 && (drawn == kNameJa || EqualsNoCase(drawn, "Name"))) {
        g_sheet.anchorX = x;
        g_sheet.anchorY = y;
        HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
        if (font && GetObjectW(font, sizeof g_sheet.gameFont, &g_sheet.gameFont) != 0) {
            g_sheet.pageFont = g_sheet.gameFont;
            g_sheet.pageFont.lfWeight = FW_NORMAL;
            // A height may be negative in a LOGFONT, so the size grows away from zero: 12 becomes
            // 14 and -12 becomes -14. Even 0 becomes -2, which marks the fonts as captured.
            g_sheet.pageFont.lfHeight += g_sheet.pageFont.lfHeight > 0 ? 2 : -2;
        }
    }

    // "(12)" adds 12. The count test keeps the array from being overrun when the sheet draws more
    // bracketed texts than it holds.
    if (g_sheet.valueCount < kSheetValueMax && drawn.size() >= 3 && drawn.front() == '(' &&
        (drawn.back() == ')' || drawn.back() == '*'))
        g_sheet.values[g_sheet.valueCount++] = ReadLeadingInt(drawn.substr(1));

    // The text with this word triggers the page: key polling and drawing happen on that draw and
    // not on the sheet's other texts.
    if (!ContainsNoCaseA(drawn, kExplainJa))
        return 1;
    if (TogglePressed()) {
        if (!g_sheet.latch) {
            g_sheet.shown = !g_sheet.shown;
            PlayPageSound();
        }
        g_sheet.latch = true;
    } else {
        g_sheet.latch = false;
    }
    // Without the sheet's font nothing is drawn: the page would come out in whatever font is set.
    if (g_sheet.pageFont.lfHeight != 0)
        DrawExtraPage(dc, sheetCharacter);
    return 1;
}

// ---- skill rows ----

int CListVadavuvu::DrawSkillColumns(HDC dc, int x, int y, const char* text, int count)
{
    const std::string_view drawn = DrawnText(text, count);
    if (g_skills.row0Y == 0) {
        const bool japanese = GameLanguage == 1;
        if (drawn == (japanese ? kSkillNameHeaderJa : "Name")) {
            g_skills.nameHeaderX = x;
        } else if (drawn == (japanese ? kSkillLevelHeaderJa : "Lv(Potential)")) {
            // One variant measures from the level heading, the other from the name heading, which
            // must therefore have been drawn before the level heading.
            g_skills.skillNameX = OstrinState.variant.ostrinPlus ? x - 138 : g_skills.nameHeaderX + 34;
            g_skills.row0Y = y + 24;
        }
        return 1;
    }
    // The headings lie 24 pixels above row 0, which is no multiple of 19, so they are not taken
    // for a row.
    if (!OnColumnRow(y, g_skills.row0Y))
        return 1;
    if (x == g_skills.skillNameX) {
        // Columns are told apart by drawing order: after a name comes the level (4), then the
        // bonus text (5). The spell list uses 1 to 3 of the same member.
        columnState = 4;
        return 1;
    }
    if (columnState == 4) {
        DrawPotentialColumn(dc, x, y, text, count);
        return 0;
    }
    if (columnState == 5) {
        char bonus[16];
        // The "*" text gives way to the bonus kept from the level just drawn on this row; other
        // texts are drawn unchanged.
        if (skillBonus != 0 && !drawn.empty() && drawn.front() == '*')
            lastResult = TextOutA(dc, x, y, bonus, Length(FormatSkillBonus(skillBonus, bonus, sizeof bonus)));
        else
            lastResult = TextOutA(dc, x, y, drawn.data(), Length(drawn.size()));
        return 0;
    }
    return 1;
}

void CListVadavuvu::DrawPotentialColumn(HDC dc, int x, int y, const char* text, int count)
{
    // Moves on before parsing, so a level that cannot be read does not make the next text pass for
    // a level.
    columnState = 5;
    // The bonus belongs to this row: a level of none of the forms shows none on its "*" text.
    skillBonus = 0;
    const std::string_view drawn = DrawnText(text, count);
    const SkillLevel level = ParseSkillLevel(drawn);
    lastResult = 0;
    if (level.form == SkillLevelForm::None)
        return;
    skillBonus = level.bonus;
    // Keeps the right edge at 7 pixels a character: a text of 12 characters at x 200 ends at 284,
    // so a full one of 15 starts at 179.
    if (level.form == SkillLevelForm::Plain && g_sheet.skillColumnX == 0)
        g_sheet.skillColumnX = x + 7 * (static_cast<int>(drawn.size()) - 15);
    if (g_sheet.skillColumnX == 0) {
        // The column's place is learned from a level without a bonus; until then the game's text stays.
        lastResult = TextOutA(dc, x, y, drawn.data(), Length(drawn.size()));
        return;
    }
    const int columnX = g_sheet.skillColumnX;
    char out[32];
    const bool boosted = Settings.enSkillBoost && sheetCharacter == 0;
    size_t length = FormatSkillLevel(level, boosted, addSpace, out, sizeof out);
    // Both branches end at columnX + 70, where the percentage starts: 10 characters from the
    // column's edge, or 9 from one character further in.
    if (addSpace)
        DrawBytes(dc, columnX, y, out, length, 10);
    else
        DrawBytes(dc, columnX + 7, y, out, length, 9);
    length = FormatPercent(level.potential, out, sizeof out);
    DrawInStepColor(dc, columnX + 70, y, out, length, 4, PickListColor(potentialSteps, level.potential));
    lastResult = TextOutA(dc, columnX + 98, y, ")", 1);
}

// ---- spell rows ----

int CListVadavuvu::DrawSpellColumns(HDC dc, int x, int y, const char* text, int count)
{
    const std::string_view drawn = DrawnText(text, count);
    if (g_spells.row0Y == 0) {
        const bool japaneseHeader = drawn == kSpellHeaderJa;
        if (japaneseHeader || drawn == kSpellHeaderEn) {
            // The two languages are recognised by different headings, so the way from the heading
            // to the name column differs too.
            g_spells.nameX = japaneseHeader ? x + 34 : x - 158;
            g_spells.row0Y = y + 24;
            g_spells.fourthX = g_spells.nameX + 332;
        }
        return 1;
    }
    if (!OnColumnRow(y, g_spells.row0Y))
        return 1;
    const int nameX = g_spells.nameX;
    char out[32];
    if (x == nameX) {
        columnState = 1;
        return 1;
    }
    // The texts after a name are known by their order alone; their own x is not tested, and they
    // are drawn at places counted from the name column.
    switch (columnState) {
    case 1:
        DrawStockColumn(dc, nameX, y, text, count);
        return 0;
    case 2: {
        // A text that does not parse is dropped with result 0, but the state has moved on, so the
        // next one is still taken as the fourth column.
        columnState = 3;
        lastResult = 0;
        int level = 0, chance = 0;
        if (ParseLevelChance(drawn, level, chance)) {
            DrawBytes(dc, nameX + 245, y, out, FormatInto(out, sizeof out, "%4d/", level), 5);
            lastResult = DrawInStepColor(dc, nameX + 280, y, out, FormatPercent(chance, out, sizeof out), 4,
                                         PickListColor(chanceSteps, chance));
        }
        return 0;
    }
    case 3: {
        // The row is done: further texts on it are left to the game until the next spell name sets
        // the state to 1.
        columnState = 0;
        int a = 0, b = 0, c = 0;
        // Unlike the two columns before it, this one shows the game's text unchanged when it
        // cannot be parsed.
        if (!ParsePowerPotential(drawn, a, b, c)) {
            lastResult = TextOutA(dc, x, y, drawn.data(), Length(drawn.size()));
            return 0;
        }
        const int fourthX = g_spells.fourthX;
        // Ten characters of 7 pixels end at 70, where the coloured percentage starts; its four end
        // at 98, where the bracket closes.
        DrawBytes(dc, fourthX, y, out, FormatInto(out, sizeof out, "%4d.%03d (", a, b), 10);
        DrawInStepColor(dc, fourthX + 70, y, out, FormatPercent(c, out, sizeof out), 4, PickListColor(potentialSteps, c));
        lastResult = TextOutA(dc, fourthX + 98, y, ")", 1);
        return 0;
    }
    default:
        return 1;
    }
}

void CListVadavuvu::DrawStockColumn(HDC dc, int spellNameX, int y, const char* text, int count)
{
    // The state moves on even when the parse below fails, which keeps the later columns of the row
    // in step.
    columnState = 2;
    lastResult = 0;
    int cost = 0, stock = 0;
    if (!ParseCostStock(DrawnText(text, count), cost, stock))
        return;
    char out[32];
    DrawBytes(dc, spellNameX + 142, y, out, FormatInto(out, sizeof out, "%5d (", cost), 7);
    // Notation 0 is used while the short notation is switched off, whatever iStockMK holds.
    const int notation = Settings.enStockMK ? Settings.iStockMK : 0;
    DrawInStepColor(dc, spellNameX + 191, y, out, FormatStock(notation, stock, out, sizeof out), 5,
                    PickListColor(stockSteps, stock));
    lastResult = TextOutA(dc, spellNameX + 226, y, ")", 1);
}

// ---- the shop ----

int CListVadavuvu::DrawShopRestock(HDC dc, int x, int y, const char* text, int count)
{
    const std::string_view drawn = DrawnText(text, count);
    const bool english = GameLanguage == 0;
    // The attract heading fixes the place: the library's own restock lines go below it, starting
    // 45 pixels down.
    if (OstrinState.shop && drawn == (english ? "Attract" : kAttractJa))
        DrawRestockLines(dc, x, y);
    // Tested before the search below, so the text after the heading is dropped whatever it says,
    // and the flag lasts for one text.
    if (g_shop.hideNext) {
        g_shop.hideNext = false;
        lastResult = 0;
        return 0;
    }
    // The game's own restock heading is dropped, as the library draws its own; the word may stand
    // anywhere in the text.
    if (drawn.find(english ? "Restock" : kRestockJa) != std::string_view::npos) {
        g_shop.hideNext = true;
        lastResult = 0;
        return 0;
    }
    return 1;
}
