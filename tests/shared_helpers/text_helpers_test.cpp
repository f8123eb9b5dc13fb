/*
 * Pins down the exact results of small text functions and of the music file lookup. The text tests
 * run tables of inputs and expected results through the functions and touch no shared state. The
 * music test builds a real game folder on disk and points the global Folders at it, because
 * ResolveMusicPath is given only a name. That setup has to come before the lookups, and the old
 * value is put back afterwards.
 */
#include <gtest/gtest.h>

#include <climits>

#include "common/folders.h"
#include "common/music_path.h"
#include "common/text_convert.h"
#include "common/text_helpers.h"
#include "tests/support/test_support.h"

namespace {

TEST(TextHelpers, FormatThousandsGroupsDigitsByThree)
{
    // INT_MIN has no positive counterpart in an int, so its row catches a formatter that simply
    // negates the number before grouping.
    const struct {
        int n;
        const char* text;
    } cases[] = {{0, "0"},
                 {7, "7"},
                 {999, "999"},
                 {1000, "1,000"},
                 {1001, "1,001"},
                 {999999, "999,999"},
                 {1000000, "1,000,000"},
                 {1234567, "1,234,567"},
                 {1000000000, "1,000,000,000"},
                 {2147483647, "2,147,483,647"},
                 {-1, "-1"},
                 {-1234, "-1,234"},
                 {-1000000, "-1,000,000"},
                 {INT_MIN, "-2,147,483,648"}};
    for (const auto& c : cases) {
        EXPECT_EQ(FormatThousandsA(c.n), c.text) << c.n;
        EXPECT_EQ(WideToUtf8(FormatThousandsW(c.n)), c.text) << c.n;
    }
}

TEST(TextHelpers, JoinCellsCutsTitlesAndJoinsWithSlashes)
{
    // A title starts at the first " <", so "c <d> <e>" becomes "c" while "a<b" stays whole. No
    // slash is written while the result is still empty: {"", "a"} gives "a", but {"a", "", ""}
    // gives "a//". Where the joined text is empty, the second form gives "*".
    const struct {
        std::vector<std::wstring> cells;
        const wchar_t* joined;
        const wchar_t* orAny;
    } cases[] = {
        {{L"field.mid <Field>", L"", L"town.mid"}, L"field.mid//town.mid", L"field.mid//town.mid"},
        {{L"", L"a"}, L"a", L"a"},
        {{L"", L""}, L"", L"*"},
        {{L"a", L"", L""}, L"a//", L"a//"},
        {{}, L"", L"*"},
        {{L""}, L"", L"*"},
        {{L" <only a title>"}, L"", L"*"},
        {{L"a<b", L"c <d> <e>"}, L"a<b/c", L"a<b/c"},
        {{L"深夜 <夜>", L"昼"}, L"深夜/昼", L"深夜/昼"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JoinCells(c.cells), c.joined);
        EXPECT_EQ(JoinCellsOrAny(c.cells), c.orAny);
    }
}

TEST(TextHelpers, SplitTextKeepsInnerEmptyPiecesAndDropsAnEmptyLastOne)
{
    using Pieces = std::vector<std::wstring>;
    const struct {
        std::wstring text;
        Pieces pieces;
    } cases[] = {
        {L"a,,b,", {L"a", L"", L"b"}},
        {L"", {}},
        {L",", {L""}},
        {L",,", {L"", L""}},
        {L"a", {L"a"}},
        {L",a", {L"", L"a"}},
        {L"a/b", {L"a/b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitText(c.text, L','), c.pieces) << WideToUtf8(c.text);
    EXPECT_EQ(SplitText(L"x/y", L'/'), (Pieces{L"x", L"y"}));

    // Only the first 4095 characters count: what lies beyond is not split or kept.
    std::wstring longText = std::wstring(4094, L'a') + L",b,c";
    // The comma is character 4095, so it still ends the first piece, and "b" is already out of
    // reach.
    Pieces pieces = SplitText(longText, L',');
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].size(), 4094u);
    // Here "b" is character 4095 and is kept, while "c" is dropped.
    pieces = SplitText(std::wstring(4093, L'a') + L",bc", L',');
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[1], L"b");
}

// The music folders of a real game folder: the first place holding the file wins.
TEST(MusicPath, FirstExistingPlaceWins)
{
    qvt_test::TempDir game(L"music-path");
    ProgramFolders saved = Folders;
    SetToolFolders(Folders, game / L"OstrinVadavuvu", WideToAnsi(game / L"OstrinVadavuvu"));
    ASSERT_TRUE(DeriveGameFolders(Folders));
    // Parents come before their children, since CreateDirectoryW makes one level at a time.
    for (const wchar_t* folder : {L"user", L"user\\music", L"user\\sound", L"sound", L"elsewhere"})
        CreateDirectoryW((game / folder).c_str(), nullptr);
    for (const wchar_t* file : {L"user\\music\\both.ogg", L"user\\sound\\both.ogg", L"user\\sound\\sound.wav",
                                L"sound\\game.mid", L"sound\\both.ogg", L"elsewhere\\given.mp3"})
        ASSERT_TRUE(qvt_test::WriteFileBytes(game / file, "x"));
    // A directory with a music file's name must not count as a find.
    CreateDirectoryW((game / L"user\\music\\folder.mid").c_str(), nullptr);

    // A failed lookup still yields a path, the one in the sound folder. The cmap name is reported
    // as found although the test never creates that file.
    const struct {
        std::wstring name;
        int found;
        std::wstring path;
    } cases[] = {
        {L"both.ogg", 1, game / L"user\\music\\both.ogg"},
        {L"sound.wav", 1, game / L"user\\sound\\sound.wav"},
        {L"game.mid", 1, game / L"sound\\game.mid"},
        {game / L"elsewhere\\given.mp3", 1, game / L"elsewhere\\given.mp3"},
        {L"missing.mid", 0, game / L"sound\\missing.mid"},
        {L"folder.mid", 0, game / L"sound\\folder.mid"},
        {L"cmap\\absent.mid", 1, game / L"user\\cmap\\absent.mid"},
    };
    for (const auto& c : cases) {
        std::wstring path = L"unset";
        EXPECT_EQ(ResolveMusicPath(path, c.name), c.found) << WideToUtf8(c.name);
        EXPECT_EQ(path, c.path);
    }
    Folders = saved;
}

} // namespace
