// Screen detection on the real state object: each case sets the game's language and what the
// state has learned (list header y T, message row R, gold line), draws texts in a colour at a
// place, and checks family, sub-kind, the ScreenKind decided, the flags, the owner and the saved
// event. The write of ScreenKind into the hub is checked against a hub of our own.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/hub.h"
#include "common/texts.h"
#include "ingame/ostrin_state.h"
#include "ingame/screens/screen_detection.h"
#include "ingame/screens/screen_texts.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(160, 160, 160);
// The rules place their texts relative to this value. The tests below use 35 above it for an
// English list header (y 165), 34 for a Japanese one (166), and 33 or 32 for the owner line.
constexpr int kT = 200; // list header y
constexpr int kR = 560; // message row y

// Shift-JIS texts used below.
const char kWearJa[] = "\x91\x95\x94\xF5";                                          // 装備
const char kBuyPromptJa[] = "\x82\xC7\x82\xEA\x82\xF0\x8D\x77\x93\xFC\x82\xB7\x82\xE9\x81\x48\x20"; // どれを購入する？
const char kShopRankJa[] = "\x93\x58\x82\xCC\x8B\x4B\x96\xCD\x3A";                  // 店の規模:
// Eight bytes of name followed by the eight-byte suffix that the owner rule strips. kEquipmentJa
// is the same text without the name and the two-byte particle, so it names no owner.
const char kOwnerJa[] = "\x83\x41\x83\x8A\x83\x58\x83\x58\x82\xCC\x91\x95\x94\xF5\x95\x69"; // アリススの装備品
const char kEquipmentJa[] = "\x91\x95\x94\xF5\x95\x69";                             // 装備品
const char kUnequipJa[] = "\x83\x5A\x83\x80\x82\xF0\x8A\x4F\x82\xB5\x82\xBD\x81\x42";  // セムを外した。
const char kSavedJa[] = "\x96\xB3\x8E\x96\x82\xC9\x8B\x4C\x98\x5E\x82\xB3\x82\xEA\x82\xBD\x81\x42"; // 無事に記録された。
const char kMapJa[] = "\x89\xBD\x82\xA9\x82\xCC\x8F\xEA\x8F\x8A\x82\xF0\x8B\x4C\x82\xB5\x82\xBD\x92\x6E\x90\x7D\x82"
                      "\xCC\x82\xE6\x82\xA4\x82\xBE\x81\x63"; // 何かの場所を記した地図のようだ…
const char kAliasJa[] = "\x88\xD9\x96\xBC\x82\xCC\x8C\xF3\x95\xE2"; // 異名の候補
const char kSkillBonusJa[] = "\x82\xCC\x83\x7B\x81\x5B\x83\x69\x83\x58\x82\xF0\x83\x58\x83\x4C\x83\x8B\x82\xC9\x95"
                             "\xAA\x94\x7A\x82\xC5\x82\xAB\x82\xE9"; // のボーナスをスキルに分配できる
const char kImpressJa[] = "\x97\x46\x8D\x44";                        // 友好
const char kAttractJa[] = "\x8B\xBB\x96\xA1";                        // 興味

// Calls RunScreenRules directly, so every test sees the outcome as well as the state. gtest builds
// a new fixture object for each test, which gives each a fresh state_. GameLanguage and
// ImpressColumnX live outside it and must be reset by hand, or one test's language or dialogue
// column would leak into the next.
class ScreenRulesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // No window is needed: a memory DC is enough to carry the text colour that the rules tell
        // texts apart by.
        dc_ = CreateCompatibleDC(nullptr);
        // This sets the language only. titleMap stays empty until a test calls Language(), and
        // until then no list title is recognised.
        GameLanguage = 0;
        ImpressColumnX = 0;
        state_.listHeaderY = kT;
        state_.messageRowX = 10;
        state_.messageRowY = kR;
        state_.goldLineX = 300;
        // The gold line lies 65 above the message row: 560 - 65 = 495. Tests that draw it repeat
        // this offset because the place must match exactly.
        state_.goldLineY = kR - 65;
    }
    void TearDown() override
    {
        DeleteDC(dc_);
        GameLanguage = 0;
        ImpressColumnX = 0;
    }
    // Entering a language adds its titles to the map and does not remove those of a language
    // entered before.
    void Language(int language)
    {
        GameLanguage = language;
        state_.titleMap.Enter(language);
    }
    // Draws one text as the dispatcher hands it on: an English message-row text enters the ring
    // first, then the rules run.
    ScreenOutcome Draw(int x, int y, const char* text, COLORREF color = kGrey)
    {
        SetTextColor(dc_, color);
        // Only English needs the ring, because its messages arrive one word at a time. A Japanese
        // message is searched within the single text drawn.
        if (GameLanguage == 0 && y == state_.messageRowY) {
            // Advance first, then store, so that ringPosition points at the newest word when the
            // rules run. The modulo wraps from the last slot back to slot 0.
            state_.ringPosition = (state_.ringPosition + 1) % static_cast<int>(kMessageRingSize);
            // strncpy fills the rest of the count with NULs, so a short word leaves nothing of a
            // longer one that used the slot before.
            std::strncpy(state_.messageRing[state_.ringPosition], text, kMessageRingBytes - 1);
        }
        return RunScreenRules(state_, dc_, x, y, text);
    }
    // Draws each word on the message row and returns the outcome of the last one only. A phrase
    // that fires earlier shows up in state_, not in the result.
    ScreenOutcome Words(const std::vector<const char*>& words)
    {
        ScreenOutcome last;
        for (const char* word : words)
            last = Draw(10, kR, word);
        return last;
    }
    void ExpectScreen(int family, int subKind)
    {
        EXPECT_EQ(state_.family, family);
        EXPECT_EQ(state_.subKind, subKind);
    }

    HDC dc_ = nullptr;
    COstrinState state_;
};

} // namespace

TEST_F(ScreenRulesTest, EveryListTitleInBothLanguagesWhiteAtY41)
{
    // Both languages go into the same titleMap, English first. The checks after the loop depend on
    // that order and on both having been entered.
    for (int language : {0, 1}) {
        Language(language);
        for (int row = 1; row < kMenuRowCount; ++row) {
            const char* title = language == 1 ? MenuTitleWords[row].japanese : MenuTitleWords[row].english;
            SCOPED_TRACE(testing::Message() << "language " << language << " row " << row);
            // A value left from the row before could hide a title that was missed, since
            // neighbouring rows may share a family.
            state_.family = 99;
            ScreenOutcome outcome = Draw(40, kListTitleY, title, kWhite);
            // The English "Mix" of row 9 is entered again with row 10; both rows read the same.
            const MenuScreen& screen = MenuScreenTable[row];
            // The expected values come from MenuScreenTable itself, so this proves the way from
            // title to row, not that the table's contents are right.
            EXPECT_EQ(outcome.screenKind, screen.screenKind);
            ExpectScreen(screen.family, screen.subKind);
        }
    }
    // Entering a text again replaces its row, so the later row 10 wins over row 9.
    EXPECT_EQ(state_.titleMap.Find("Mix"), 10);
    EXPECT_EQ(state_.titleMap.Find("Wear"), 16) << "titles of an earlier language stay";
    EXPECT_EQ(state_.titleMap.Find("(unused)"), 0);
    EXPECT_EQ(state_.titleMap.Size(), 2 * kMenuRowCount - 2) << "\"Mix\" and \"(unused)\" are entered once each";
}

TEST_F(ScreenRulesTest, TitlesNeedWhiteAWholeTextAndAKnownLanguage)
{
    EXPECT_EQ(Draw(40, kListTitleY, "Wear", kWhite).screenKind, 0) << "no config.txt read: no titles yet";
    // Must follow the check above: GameLanguage was already 0 from SetUp, so the empty map alone
    // made that title fail.
    Language(0);
    state_.family = 0;
    EXPECT_EQ(Draw(40, kListTitleY, "Wear", kGrey).screenKind, 0);
    EXPECT_EQ(Draw(40, kListTitleY, "Wear ", kWhite).screenKind, 0);
    EXPECT_EQ(Draw(40, kListTitleY + 1, "Wear", kWhite).screenKind, 0);
    // The text is in the map, but with row 0, which counts as no title.
    EXPECT_EQ(Draw(40, kListTitleY, "(unused)", kWhite).screenKind, 0);
    EXPECT_EQ(Draw(40, kListTitleY, kWearJa, kWhite).screenKind, 0) << "Japanese titles in an English game";
    // None of the misses above may touch the state, so one check after all of them is enough.
    ExpectScreen(0, 0);
    // A grey text at the title height is tried by the later rules.
    EXPECT_EQ(Draw(40, kListTitleY, kSkillBonusJa, kGrey).screenKind, SCREEN_CHARACTER);
    ExpectScreen(2, 19);
    state_.family = 0;
    EXPECT_EQ(Draw(40, kListTitleY, kSkillBonusJa, kWhite).screenKind, 0) << "a white one ends the step";
}

TEST_F(ScreenRulesTest, EnglishPhrasesWordByWord)
{
    Language(0);
    struct Case {
        std::vector<const char*> words;
        int family, subKind, kind;
    };
    // Each row gives the words as drawn, then the family, sub-kind and ScreenKind expected after
    // the last word. Sub-kind -1 in the row ending with "to " is the general phrase with no
    // specific ending yet. In the first row of non-phrases "do" is missing, so neither the general
    // phrase nor the trade one may fire; had the general one fired at "to ", family would be 3.
    const Case cases[] = {
        {{"Which ", "item ", "do ", "you ", "want ", "to ", "pick ", "up? "}, 3, 11, SCREEN_ITEM_LIST},
        {{"Take ", "what? "}, 3, 17, SCREEN_ITEM_LIST},
        {{"Open ", "what? "}, 3, 18, SCREEN_ITEM_LIST},
        {{"What ", "do ", "you ", "want ", "to ", "buy? "}, 3, 12, SCREEN_ITEM_LIST},
        {{"What ", "do ", "you ", "want ", "to ", "sell? "}, 3, 13, SCREEN_ITEM_LIST},
        {{"Which ", "item ", "do ", "you ", "offer ", "for ", "Lady Vell? "}, 3, 15, SCREEN_ITEM_LIST},
        {{"Which ", "item ", "do ", "you ", "want ", "to ", "give? "}, 3, 15, SCREEN_ITEM_LIST},
        {{"Cook ", "what? "}, 3, 14, SCREEN_ITEM_LIST},
        {{"Target ", "what? "}, 3, 7, SCREEN_ITEM_LIST},
        {{"Which ", "item ", "do ", "you ", "want ", "to "}, 3, -1, SCREEN_ITEM_LIST},
        {{"There ", "is ", "a ", "mark ", "on ", "the ", "map... "}, -1, -1, SCREEN_TREASURE_MAP},
        // Not phrases: a word missing, a stray word between, another case.
        {{"Which ", "item ", "you ", "want ", "to ", "trade? "}, 0, 0, 0},
        {{"Take ", "the ", "what? "}, 0, 0, 0},
        {{"take ", "what? "}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.words.front()) + "... " + c.words.back());
        // All cases share one fixture object, so the fields are cleared by hand. The ring is not
        // cleared: each phrase has to be recognised right behind the words of earlier cases.
        state_.family = 0;
        state_.subKind = 0;
        state_.treasureMap = false;
        Words({"- "}); // the previous line's last word
        ScreenOutcome outcome = Words(c.words);
        EXPECT_EQ(outcome.screenKind, c.kind);
        ExpectScreen(c.family, c.subKind);
        EXPECT_EQ(state_.treasureMap, c.kind == SCREEN_TREASURE_MAP);
        EXPECT_FALSE(outcome.saved);
    }
}

TEST_F(ScreenRulesTest, TheGeneralPhraseFiresAtToAndASpecificOneOverridesIt)
{
    Language(0);
    Words({"Which ", "item ", "do ", "you ", "want "});
    // The sixth word completes the general phrase and sets 3 / -1. "trade? " then only refines the
    // sub-kind to 16 while the family stays 3.
    EXPECT_EQ(Draw(10, kR, "to ").screenKind, SCREEN_ITEM_LIST);
    ExpectScreen(3, -1);
    Draw(10, kR, "trade? ");
    ExpectScreen(3, 16);
}

TEST_F(ScreenRulesTest, UnequipSurvivesOneGoldLineTextAndTheNextReturnsToTheMainView)
{
    Language(0);
    EXPECT_EQ(Words({"You ", "unequip "}).screenKind, SCREEN_EQUIPMENT);
    ExpectScreen(2, 20);
    // The flag makes the next gold-line text pass without effect. The first one below uses it up
    // and keeps 2 / 20; the second finds it cleared and resets to 0 / 0 with SCREEN_MAIN.
    EXPECT_TRUE(state_.skipOnce);
    EXPECT_EQ(Draw(300, kR - 65, "1,234 gp").screenKind, 0);
    ExpectScreen(2, 20);
    EXPECT_FALSE(state_.skipOnce);
    EXPECT_EQ(Draw(300, kR - 65, "1,234 gp").screenKind, SCREEN_MAIN);
    ExpectScreen(0, 0);
    // State is already 0 / 0 here, so only the returned kind can show that x 301 was not taken for
    // the gold line at x 300.
    EXPECT_EQ(Draw(301, kR - 65, "1,234 gp").screenKind, 0) << "only at the gold line's exact place";
}

TEST_F(ScreenRulesTest, SavedMessagesInBothLanguages)
{
    Language(0);
    EXPECT_TRUE(Draw(10, kR, "*Saving*").saved);
    EXPECT_TRUE(Words({"Your ", "game ", "has ", "been ", "saved ", "successfully."}).saved);
    // "been" is left out. The complete sentence from the line before is still in the ring, so this
    // also shows that old words do not help a later, incomplete message.
    EXPECT_FALSE(Words({"Your ", "game ", "has ", "saved ", "successfully."}).saved);
    EXPECT_FALSE(Draw(10, kR - 1, "*Saving*").saved) << "off the message row";
    Language(1);
    EXPECT_TRUE(Draw(10, kR, kSavedJa).saved);
    EXPECT_TRUE(Draw(10, kR, " *\x95\xDB\x91\xB6*").saved); //  *保存*
    EXPECT_FALSE(Draw(10, kR, "*Saving*").saved) << "English messages in a Japanese game";
}

TEST_F(ScreenRulesTest, JapaneseMessagesAreFoundInsideTheRow)
{
    Language(1);
    // The prompt starts six bytes into the text, so the rule has to search the row instead of
    // comparing its beginning.
    std::string buy = std::string("\x83\x8A\x83\x93\x81\x75") + kBuyPromptJa; // a speaker's name before it
    EXPECT_EQ(Draw(10, kR, buy.c_str()).screenKind, SCREEN_ITEM_LIST);
    ExpectScreen(3, 12);
    EXPECT_EQ(Draw(10, kR, kUnequipJa).screenKind, SCREEN_EQUIPMENT);
    ExpectScreen(2, 20);
    EXPECT_TRUE(state_.skipOnce);
    EXPECT_EQ(Draw(10, kR, kMapJa).screenKind, SCREEN_TREASURE_MAP);
    ExpectScreen(-1, -1);
    EXPECT_TRUE(state_.treasureMap);
    // Draw does not feed the ring in a Japanese game, and the English sentence is not looked for
    // in the row either.
    EXPECT_EQ(Draw(10, kR, "Take what? ").screenKind, 0);
}

TEST_F(ScreenRulesTest, ListHeadersAboveTheList)
{
    struct Case {
        int language;
        const char* text;
        COLORREF color;
        int subKind; // 0: no match
    };
    const Case cases[] = {
        {0, "Put", kWhite, 17},   {0, "Get", kWhite, 17},   {0, "Buy", kWhite, 12},
        {0, "Sell", kWhite, 13},  {0, "Trade", kWhite, 16}, {0, "Present", kWhite, 15},
        {0, "Give", kWhite, 15},  {0, "Wear", kWhite, -1},  {0, "Offer", kWhite, -1},
        {0, "Put", kGrey, 0},     {0, "Putt", kWhite, 0},
        {1, "\x93\xFC\x82\xEA\x82\xE9\x83\x41\x83\x43\x83\x65\x83\x80\x82\xCC\x91\x49\x91\xF0", kWhite, 17}, // 入れるアイテムの選択
        {1, "\x8E\xE6\x82\xE9\x83\x41\x83\x43\x83\x65\x83\x80\x82\xCC\x91\x49\x91\xF0", kWhite, 17},         // 取るアイテムの選択
        {1, "Put", kWhite, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Language(c.language);
        state_.family = 0;
        state_.subKind = 0;
        // The header sits one pixel lower in a Japanese game: y 166 against 165 in English.
        int y = kT - (c.language == 1 ? 34 : 35);
        // Only 0 is false here, so a sub-kind of -1 still expects a match. "Wear" and "Offer"
        // therefore give SCREEN_ITEM_LIST with 3 / -1.
        EXPECT_EQ(Draw(60, y, c.text, c.color).screenKind, c.subKind ? SCREEN_ITEM_LIST : 0);
        if (c.subKind)
            ExpectScreen(3, c.subKind);
        else
            ExpectScreen(0, 0);
    }
    // White at the header height ends the step even without a match; grey goes on.
    Language(0);
    // The skill-bonus text belongs to a later rule. The grey draw that follows proves it would
    // match at this place, so the white miss comes from the header step ending the search.
    EXPECT_EQ(Draw(60, kT - 35, kSkillBonusJa, kWhite).screenKind, 0);
    EXPECT_EQ(Draw(60, kT - 35, kSkillBonusJa, kGrey).screenKind, SCREEN_CHARACTER);
}

TEST_F(ScreenRulesTest, EquipmentOwnerLine)
{
    Language(1);
    int y = kT - 32;
    EXPECT_EQ(Draw(60, y, kOwnerJa, kGrey).screenKind, 0);
    EXPECT_STREQ(state_.owner, "");
    EXPECT_EQ(Draw(60, y, kOwnerJa, kWhite).screenKind, SCREEN_EQUIPMENT);
    ExpectScreen(2, 20);
    EXPECT_STREQ(state_.owner, "\x83\x41\x83\x8A\x83\x58\x83\x58") << "the 8-byte name before the suffix";
    Draw(60, y, kEquipmentJa, kWhite);
    EXPECT_STREQ(state_.owner, "");

    // A name longer than the owner field is cut, never written past it.
    std::string longOwner = std::string(300, 'N') + "\x82\xCC\x91\x95\x94\xF5\x95\x69";
    Draw(60, y, longOwner.c_str(), kWhite);
    // The expectation follows the field's size and holds for an owner field of up to 301 bytes. A
    // larger field would need a longer name than these 300 letters.
    EXPECT_EQ(std::strlen(state_.owner), sizeof state_.owner - 1);

    Language(0);
    // The cut name from above is still in owner, so an empty result shows that this text cleared
    // it. The line's y is 167 in English, 168 in Japanese.
    Draw(60, kT - 33, "????", kWhite);
    EXPECT_STREQ(state_.owner, "") << "the hidden name of an English game clears the owner";
}

TEST_F(ScreenRulesTest, ItemDetailShopAndDialogue)
{
    Language(0);
    EXPECT_EQ(Draw(60, kT - 50, "Item Detail", kGrey).screenKind, SCREEN_ITEM_LIST);
    ExpectScreen(4, -1);
    EXPECT_EQ(Draw(60, kT + 1, "Item Detail").screenKind, 0) << "below the list header";

    // Impress records its column; Attract in that column makes the dialogue.
    EXPECT_EQ(Draw(400, 100, "Impress").screenKind, 0);
    EXPECT_EQ(ImpressColumnX, 400);
    // A miss one pixel to the side must leave the recorded column at 400, or the next line could
    // not match. The two texts may differ in y.
    EXPECT_EQ(Draw(401, 120, "Attract").screenKind, 0);
    EXPECT_EQ(Draw(400, 120, "Attract").screenKind, SCREEN_DIALOGUE);
    ExpectScreen(7, -1);
    EXPECT_EQ(ImpressColumnX, 0);
    EXPECT_EQ(Draw(400, 120, "Attract").screenKind, 0) << "the column is used once";

    // A shop: its header sets the flag, which keeps the dialogue rule out until the gold line.
    state_.family = 0;
    EXPECT_EQ(Draw(60, 41, "Shop Rank: 3").screenKind, 0) << "only below the title row";
    EXPECT_EQ(Draw(60, 60, "Shop Rank: 3").screenKind, SCREEN_DIALOGUE);
    EXPECT_TRUE(state_.shop);
    Draw(400, 100, "Impress");
    // With the shop flag set, the column is not even recorded, so no later Attract can turn the
    // shop into a dialogue.
    EXPECT_EQ(ImpressColumnX, 0);
    Draw(300, kR - 65, "12 gp");
    EXPECT_FALSE(state_.shop);
    ExpectScreen(0, 0);

    Language(1);
    EXPECT_EQ(Draw(60, 60, kShopRankJa).screenKind, SCREEN_DIALOGUE);
    // Clears the shop flag that the Japanese header has just set. Without this, the Impress text
    // below would be ignored.
    Draw(300, kR - 65, "12 gp");
    Draw(420, 100, kImpressJa);
    EXPECT_EQ(Draw(420, 300, kAttractJa).screenKind, SCREEN_DIALOGUE);
}

TEST_F(ScreenRulesTest, NothingBelowTheTitlesBeforeTheMessageRowIsKnown)
{
    Language(0);
    // Zero stands for a place not learned yet. SetUp filled these in, so the test has to take them
    // back.
    state_.messageRowX = 0;
    state_.messageRowY = 0;
    state_.listHeaderY = 0;
    EXPECT_EQ(Draw(60, 60, "Shop Rank: 3").screenKind, 0);
    EXPECT_EQ(Draw(400, 100, "Impress").screenKind, 0);
    EXPECT_EQ(ImpressColumnX, 0);
    EXPECT_EQ(Draw(60, 10, "Item Detail").screenKind, 0) << "no list drawn yet";
    // y 0 equals the unset messageRowY, so Draw does put this word into the ring; the rules still
    // must not treat it as a message.
    EXPECT_EQ(Draw(10, 0, "Take ").screenKind, 0);

    // Character creation: the first alias-list text gives the list's place.
    EXPECT_EQ(Draw(120, 80, kAliasJa).screenKind, SCREEN_MAIN);
    ExpectScreen(1, 0);
    // Derived from the text's own place: 120 + 14 = 134 and 80 + 49 = 129.
    EXPECT_EQ(state_.aliasListX14, 134);
    EXPECT_EQ(state_.aliasListY49, 129);
    state_.family = 0;
    EXPECT_EQ(Draw(120, 90, kAliasJa).screenKind, 0);
    EXPECT_EQ(state_.aliasListY, 80) << "recorded once";
}

namespace {
// A hub of our own: DetectScreen writes ScreenKind into the hub it found last.
class ScreenKindSlotTest : public testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSW hubClass{};
        hubClass.lpfnWndProc = DefWindowProcW;
        // The hub's values are kept in the window's extra bytes. Without this space, reading or
        // writing HUB_SCREEN_KIND would fail.
        hubClass.cbWndExtra = kHubWindowExtraBytes;
        hubClass.hInstance = GetModuleHandleW(nullptr);
        hubClass.lpszClassName = kHubWindowClass;
        // The class is not unregistered in TearDown, so from the second test on this call fails
        // and the class already registered is used. The result is ignored for that reason.
        RegisterClassW(&hubClass);
        hub_ = CreateWindowW(kHubWindowClass, kHubWindowTitle.Current().c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 100,
                             100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        // The call is needed as well as the check: it makes our window the hub that DetectScreen
        // writes into. It fails if another hub window is found first.
        ASSERT_EQ(FindHubWindow(), hub_);
        dc_ = CreateCompatibleDC(nullptr);
        GameLanguage = 0;
        state_.titleMap.Enter(0);
    }
    void TearDown() override
    {
        DestroyWindow(hub_);
        // Search again once the window is gone, so the destroyed handle is not kept as the current
        // hub for later tests.
        FindHubWindow();
        DeleteDC(dc_);
    }
    HWND hub_ = nullptr;
    HDC dc_ = nullptr;
    COstrinState state_;
};
} // namespace

TEST_F(ScreenKindSlotTest, TheKindIsWrittenOnlyWhenItChanges)
{
    SetTextColor(dc_, kWhite);
    state_.DetectScreen(dc_, 40, kListTitleY, "Wear", 4);
    EXPECT_EQ(GetWindowLongW(hub_, HUB_SCREEN_KIND), SCREEN_EQUIPMENT);
    EXPECT_EQ(state_.lastScreenKind, SCREEN_EQUIPMENT);
    // Clearing the slot behind the state's back makes a second write visible: the slot would read
    // SCREEN_EQUIPMENT again, while lastScreenKind still holds that kind.
    SetWindowLongW(hub_, HUB_SCREEN_KIND, 0);
    state_.DetectScreen(dc_, 40, kListTitleY, "Wear", 4);
    EXPECT_EQ(GetWindowLongW(hub_, HUB_SCREEN_KIND), 0) << "same kind: nothing written";
    state_.DetectScreen(dc_, 40, kListTitleY, "Feat", 4);
    EXPECT_EQ(GetWindowLongW(hub_, HUB_SCREEN_KIND), SCREEN_FEATS);
    SetTextColor(dc_, kGrey);
    state_.DetectScreen(dc_, 40, kListTitleY, "Wear", 4);
    EXPECT_EQ(GetWindowLongW(hub_, HUB_SCREEN_KIND), SCREEN_FEATS) << "grey changes nothing";
}

TEST_F(ScreenKindSlotTest, OnlyTheBytesTheGameCountedAreRead)
{
    SetTextColor(dc_, kWhite);
    // The game passes a count that ends before the buffer's NUL: the title is "Wear".
    state_.DetectScreen(dc_, 40, kListTitleY, "Wear (3 items)", 4);
    EXPECT_EQ(state_.family, 2);
    EXPECT_EQ(state_.subKind, 20);
    EXPECT_EQ(GetWindowLongW(hub_, HUB_SCREEN_KIND), SCREEN_EQUIPMENT);

    // A marker past the count is not there.
    state_.family = 0;
    // Puts y 150 above the list header, where "Item Detail" would set family 4. Only "Note" is
    // counted, so family has to stay 0.
    state_.listHeaderY = 200;
    SetTextColor(dc_, kGrey);
    state_.DetectScreen(dc_, 60, 150, "Note Item Detail", 4);
    EXPECT_EQ(state_.family, 0);

    // The owner is the counted text without its suffix, whatever follows in the buffer.
    GameLanguage = 1;
    SetTextColor(dc_, kWhite);
    const char owner[] = "\x83\x41\x83\x8A\x82\xCC\x91\x95\x94\xF5\x95\x69" "XYZ"; // アリの装備品 and more
    // Twelve bytes are counted: four of the name and eight of the suffix. Reading on to the NUL
    // would take in "XYZ", and the text would no longer end in the suffix.
    state_.DetectScreen(dc_, 60, 200 - 32, owner, 12);
    EXPECT_STREQ(state_.owner, "\x83\x41\x83\x8A");
    // This fixture's TearDown does not reset the language, so the test does it itself.
    GameLanguage = 0;
}
