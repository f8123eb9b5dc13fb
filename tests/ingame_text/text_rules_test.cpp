#include <gtest/gtest.h>

#include "ingame/text_rules.h"

TEST(TextRules, VariantFromTitle)
{
    struct Case {
        const wchar_t* title;
        bool v116, throvik, plus, zrk;
    };
    const Case cases[] = {
        {L"Ostrin ver 1.22", false, false, false, false},
        {L"Ostrin 1.16 fix", true, false, false, false},
        {L"Ostrin THROVIK edition", false, true, false, false},
        {L"Ostrin throvik", false, true, false, false},
        {L"OstrinPlus 2.0", false, false, true, false},
        {L"ostrinplus", false, false, false, false},
        {L"Ostrin Zrk", false, false, false, true},
        {L"Ostrin zrk", false, false, false, false},
    };
    for (const Case& c : cases) {
        GameVariant v = VariantFromTitle(c.title);
        EXPECT_EQ(v.v116, c.v116) << c.title;
        EXPECT_EQ(v.throvik, c.throvik) << c.title;
        EXPECT_EQ(v.ostrinPlus, c.plus) << c.title;
        EXPECT_EQ(v.zrk, c.zrk) << c.title;
    }
}

TEST(TextRules, ContainsNoCaseFoldsOnlyLettersAndSkipsTrailBytes)
{
    EXPECT_TRUE(ContainsNoCaseA("12 PAGE.3", "Page."));
    EXPECT_TRUE(ContainsNoCaseA("ostrin VERSION 1.22", "Ostrin version"));
    EXPECT_FALSE(ContainsNoCaseA("Page,3", "Page."));
    // "\x83\x41" is one Shift-JIS character whose second byte is 'A'.
    EXPECT_FALSE(ContainsNoCaseA("\x83\x41", "a"));
    EXPECT_FALSE(ContainsNoCaseA("\x83\x50\x81\x40", "P"));
    EXPECT_TRUE(ContainsNoCaseA("\x83\x41" "a", "A"));
}

TEST(TextRules, MessageRowTitleScreenAndGold)
{
    EXPECT_TRUE(IsMessageRowText("Welcome to Fake Town."));
    EXPECT_TRUE(IsMessageRowText("  Welcome back"));          // a substring test
    EXPECT_TRUE(IsMessageRowText("The Duskmere presents you"));
    EXPECT_FALSE(IsMessageRowText("welcome to town"));        // case-sensitive
    EXPECT_FALSE(IsMessageRowText("Welcome"));                // the blank belongs to it
    EXPECT_TRUE(IsTitleScreenText("OSTRIN VERSION 1.22"));
    EXPECT_TRUE(IsTitleScreenText("ostrinplus 2"));
    EXPECT_FALSE(IsTitleScreenText("Ostrin ver 1.22"));
    EXPECT_TRUE(IsGoldText("12,345 gp"));
    EXPECT_FALSE(IsGoldText("12,345 GP"));
}

TEST(TextRules, SelectedRow)
{
    const int rowX = 50, row0 = 100;
    const int count = 12, width = 7 * count + 30;
    struct Case {
        const char* what;
        int x, y;
        bool flag;
        int gfiniWidth;
        int expected;
    };
    const Case cases[] = {
        {"row 3", rowX, row0 + 57, true, width, 3},
        {"row 0", rowX, row0, true, width, 0},
        {"row 19", rowX, row0 + 19 * 19, true, width, 19},
        {"row 20 is past the list", rowX, row0 + 20 * 19, true, width, -1},
        {"above row 0", rowX, row0 - 19, true, width, -1},
        {"between rows", rowX, row0 + 20, true, width, -1},
        {"other x", rowX + 1, row0 + 57, true, width, -1},
        {"flag cleared", rowX, row0 + 57, false, width, -1},
        {"width of another text", rowX, row0 + 57, true, width + 7, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectedRowAt(c.x, c.y, count, rowX, row0, c.flag, c.gfiniWidth), c.expected) << c.what;
}

TEST(TextRules, PageNumberByVariant)
{
    GameVariant plain, throvik, v116;
    throvik.throvik = true;
    v116.v116 = true;
    struct Case {
        const char* text;
        const GameVariant* variant;
        bool isPage;
        int page;
    };
    const Case cases[] = {
        {"Page.3", &throvik, true, 3},
        {"Page.3", &plain, true, 2},
        {"Page.3", &v116, true, 3},
        {"page.12/20", &plain, true, 11},
        {"Page.", &plain, true, -1},    // nothing to read: 0
        {"Page.x", &throvik, true, 0},
        {"Next", &plain, false, 0},
    };
    for (const Case& c : cases) {
        int page = 99;
        EXPECT_EQ(PageFromText(c.text, *c.variant, page), c.isPage) << c.text;
        if (c.isPage) {
            EXPECT_EQ(page, c.page) << c.text;
        }
    }
}

TEST(TextRules, StatusAnchor)
{
    GameVariant plain, zrk;
    zrk.zrk = true;
    EXPECT_EQ(StatusAnchorFor(plain, 0).x, 117);
    EXPECT_EQ(StatusAnchorFor(plain, 0).y, 16);
    EXPECT_EQ(StatusAnchorFor(zrk, 1).x, 116);
    EXPECT_EQ(StatusAnchorFor(zrk, 1).y, 17);
}
