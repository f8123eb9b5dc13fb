#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "ingame/text_dispatcher.h"
#include "ingame/text_rules.h"

using namespace std::literals;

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
    EXPECT_TRUE(ContainsNoCaseA("12 PAGE.3"sv, "Page."));
    EXPECT_TRUE(ContainsNoCaseA("ostrin VERSION 1.22"sv, "Ostrin version"));
    EXPECT_FALSE(ContainsNoCaseA("Page,3"sv, "Page."));
    // "\x83\x41" is one Shift-JIS character whose second byte is 'A'.
    EXPECT_FALSE(ContainsNoCaseA("\x83\x41"sv, "a"));
    EXPECT_FALSE(ContainsNoCaseA("\x83\x50\x81\x40"sv, "P"));
    EXPECT_TRUE(ContainsNoCaseA("\x83\x41" "a"sv, "A"));
}

TEST(TextRules, MessageRowTitleScreenAndGold)
{
    EXPECT_TRUE(IsMessageRowText("Welcome to Fake Town."sv));
    EXPECT_TRUE(IsMessageRowText("  Welcome back"sv));          // a substring test
    EXPECT_TRUE(IsMessageRowText("The Duskmere presents you"sv));
    EXPECT_FALSE(IsMessageRowText("welcome to town"sv));        // case-sensitive
    EXPECT_FALSE(IsMessageRowText("Welcome"sv));                // the blank belongs to it
    EXPECT_TRUE(IsTitleScreenText("OSTRIN VERSION 1.22"sv));
    EXPECT_TRUE(IsTitleScreenText("ostrinplus 2"sv));
    EXPECT_FALSE(IsTitleScreenText("Ostrin ver 1.22"sv));
    EXPECT_TRUE(IsGoldText("12,345 gp"sv));
    EXPECT_FALSE(IsGoldText("12,345 GP"sv));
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
        EXPECT_EQ(PageFromText(std::string_view(c.text), *c.variant, page), c.isPage) << c.text;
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

// A rule sees only the bytes the game drew: a prefix of a longer buffer, or a text that ends where
// the readable memory ends, with no terminator after it.
TEST(TextRules, OnlyTheDrawnBytesAreRead)
{
    const char buffer[] = "Next Welcome to Fake Town, 12 gp, Page.7, Ostrin version 1.22";
    struct Case {
        int count;
        const char* drawn;
    } cases[] = {{4, "Next"}, {0, ""}, {-1, ""}, {12, "Next Welcome"}, {1000, buffer}};
    for (const Case& c : cases)
        EXPECT_EQ(DrawnText(buffer, c.count), c.drawn) << c.count;
    EXPECT_EQ(DrawnText(nullptr, 5), ""sv);
    EXPECT_EQ(DrawnText("ab\0cd", 5), "ab"sv);

    std::string_view next = DrawnText(buffer, 4);
    int page = 99;
    EXPECT_FALSE(IsMessageRowText(next));
    EXPECT_FALSE(IsGoldText(next));
    EXPECT_FALSE(IsTitleScreenText(next));
    EXPECT_FALSE(PageFromText(next, GameVariant{}, page));
    EXPECT_FALSE(IsMessageRowText(DrawnText(buffer, 12))) << "the blank after the word was not drawn";
    EXPECT_TRUE(IsMessageRowText(DrawnText(buffer, 13)));
    EXPECT_FALSE(ContainsNoCaseA(DrawnText("Page", 3), "Page"));
    // The number after "Page." ends with the drawn text.
    EXPECT_TRUE(PageFromText(DrawnText("Page.12345", 6), GameVariant{}, page));
    EXPECT_EQ(page, 0);

    auto* pages = static_cast<char*>(VirtualAlloc(nullptr, 8192, MEM_RESERVE, PAGE_NOACCESS));
    ASSERT_NE(pages, nullptr);
    ASSERT_NE(VirtualAlloc(pages, 4096, MEM_COMMIT, PAGE_READWRITE), nullptr);
    auto atPageEnd = [pages](const char* text) {
        size_t length = std::strlen(text);
        std::memcpy(pages + 4096 - length, text, length);
        return DrawnText(pages + 4096 - length, static_cast<int>(length));
    };
    EXPECT_TRUE(IsMessageRowText(atPageEnd("Welcome ")));
    EXPECT_FALSE(IsMessageRowText(atPageEnd("Duskmere present")));
    EXPECT_TRUE(IsTitleScreenText(atPageEnd("ostrinplus")));
    EXPECT_FALSE(IsTitleScreenText(atPageEnd("Ostrin versio")));
    EXPECT_TRUE(IsGoldText(atPageEnd("12 gp")));
    EXPECT_FALSE(IsGoldText(atPageEnd("12 g")));
    EXPECT_TRUE(PageFromText(atPageEnd("Page.42"), GameVariant{}, page));
    EXPECT_EQ(page, 41);
    EXPECT_TRUE(PageFromText(atPageEnd("Page."), GameVariant{}, page));
    EXPECT_EQ(page, -1);
    EXPECT_FALSE(ContainsNoCaseA(atPageEnd("\x83"), "a")) << "a lead byte at the very end";
    VirtualFree(pages, 0, MEM_RELEASE);
}

TEST(TextRules, StagesGetTheDrawnBytesTerminated)
{
    // A buffer the game did not terminate after its count: the copy holds exactly the drawn bytes.
    const char unterminated[8] = {'G', 'o', 'l', 'd', ':', '1', '2', '3'};
    char copy[16];
    std::memset(copy, 'x', sizeof copy);
    EXPECT_EQ(BoundedCopy(DrawnText(unterminated, 5), copy, sizeof copy), "Gold:");
    EXPECT_STREQ(copy, "Gold:");
    // A zero inside the count ends the text; a text longer than the buffer is cut, still terminated.
    EXPECT_EQ(BoundedCopy(DrawnText("ab\0cd", 5), copy, sizeof copy), "ab");
    char small[4];
    EXPECT_EQ(BoundedCopy(DrawnText(unterminated, 8), small, sizeof small), "Gol");
    EXPECT_STREQ(small, "Gol");
    EXPECT_EQ(BoundedCopy(DrawnText(unterminated, 0), copy, sizeof copy), "");
    EXPECT_EQ(BoundedCopy(DrawnText(unterminated, -1), copy, sizeof copy), "");
    EXPECT_EQ(copy[0], '\0');
}
