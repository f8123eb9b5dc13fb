// The music condition editor's rules without windows: the title table, how cells are shown and
// stored, the row dialog's lists and grids, audition names and the rejected-files message.
#include <gtest/gtest.h>

#include <set>

#include "common/texts.h"
#include "config/dialogs/music_rows.h"
#include "config/dialogs/music_titles.h"

namespace {

// Restores the global LanguageIndex at the end of the block. Where a test also needs a TitleScope,
// this must be declared first, since the titles are taken in the language current when they are
// built. The unnamed namespace keeps it apart from the struct of the same name in
// finder_rules_test.cpp.
struct LanguageScope {
    int saved = LanguageIndex;
    explicit LanguageScope(int index) { LanguageIndex = index; }
    ~LanguageScope() { LanguageIndex = saved; }
};

// A small title table: two keys of one file, one title borrowed from another key.
struct TitleScope {
    TitleScope()
    {
        // Each entry is a key, its English title, its Japanese title and the key it borrows a
        // title from. town.mid appears twice on purpose: "Second title" must never show up,
        // because the first value for a key wins.
        SetMusicTitleEntries({
            {L"town.mid", L"Town", L"町", nullptr},
            {L"town.mid:12", L"Mining town", L"鉱山町", nullptr},
            {L"home.mid", L"Home", L"家", nullptr},
            {L"home.mid:7", nullptr, nullptr, L"town.mid:12"},
            {L"town.mid", L"Second title", L"二番目", nullptr},
        });
        // Builds the global MusicTitles from the entries just set, so it has to come second.
        BuildDefaultMusicTitles();
    }
    ~TitleScope()
    {
        // The injected entries and the built map are both global, so both are emptied; titles left
        // behind would reach the next test.
        SetMusicTitleEntries({});
        MusicTitles.Clear();
    }
};

TEST(MusicTitles, FirstValueWinsKeysKeepTheirOrderAndClearEmptiesBoth)
{
    COrderedStringMap map;
    map.Add(L"b", L"1");
    map.Add(L"a", L"2");
    // Adding b again changes neither its value nor its place: Lookup still gives "1" and b still
    // comes before a.
    map.Add(L"b", L"3");
    EXPECT_EQ(map.Keys(), (std::vector<std::wstring>{L"b", L"a"}));
    EXPECT_EQ(map.Lookup(L"b"), L"1");
    EXPECT_TRUE(map.Contains(L"a"));
    EXPECT_FALSE(map.Contains(L"B"));
    // A missing key and a key with an empty value look the same through Lookup; Contains tells
    // them apart.
    EXPECT_EQ(map.Lookup(L"missing"), L"");
    map.Clear();
    EXPECT_EQ(map.Size(), 0u);
    EXPECT_FALSE(map.Contains(L"a"));
}

TEST(MusicTitles, TheBuiltInTableHas71DistinctKeysInBothLanguagesAndRebuildsOnce)
{
    for (int language : {0, 1}) {
        LanguageScope scope(language);
        BuildDefaultMusicTitles();
        // The second build in a row must not add to the first: the count stays at 71.
        BuildDefaultMusicTitles();
        EXPECT_EQ(MusicTitles.Size(), 71u);
        // A set drops duplicates, so an equal count proves that no key is listed twice.
        std::set<std::wstring> keys(MusicTitles.Keys().begin(), MusicTitles.Keys().end());
        EXPECT_EQ(keys.size(), 71u);
        for (const std::wstring& key : MusicTitles.Keys()) {
            EXPECT_FALSE(MusicTitles.Lookup(key).empty()) << testing::PrintToString(key);
            // "/" separates the files in a cell and "<" starts a shown title, so a key holding
            // either could not be found again from a cell's text.
            EXPECT_EQ(key.find_first_of(L"/<"), std::wstring::npos);
        }
        EXPECT_EQ(MusicTitles.Keys().front(), L"town_qvt.mid");
    }
    EXPECT_EQ(DefaultMusicTitleEntries().size(), 71u);
    MusicTitles.Clear();
}

TEST(MusicTitles, InjectedTableInTheCurrentLanguageWithBorrowedTitles)
{
    LanguageScope scope(1);
    TitleScope titles;
    EXPECT_EQ(MusicTitles.Keys(), (std::vector<std::wstring>{L"town.mid", L"town.mid:12", L"home.mid", L"home.mid:7"}));
    EXPECT_EQ(MusicTitles.Lookup(L"town.mid"), L"町");
    // home.mid:7 has no title of its own and borrows from town.mid:12, in Japanese here because
    // the language was set before the titles were built.
    EXPECT_EQ(MusicTitles.Lookup(L"home.mid:7"), L"鉱山町");
}

TEST(MusicTitles, DecorateCutsAtTheFirstAngleTrimsAndAddsTheTitleOfAKnownKey)
{
    LanguageScope scope(0);
    TitleScope titles;
    // "  town.mid:12 <stale title>" is cut at "<" to "  town.mid:12 ", trimmed, and then found as
    // a key, which adds " <Mining town>". An old title is therefore replaced and never doubled.
    // The lookup respects case, so "Town.mid" gets no title, and a cell with several files is
    // looked up as a whole and stays bare.
    const struct {
        const wchar_t* text;
        const wchar_t* shown;
    } cases[] = {
        {L"town.mid", L"town.mid <Town>"},
        {L"  town.mid:12 <stale title>", L"town.mid:12 <Mining town>"},
        {L"town.mid<", L"town.mid <Town>"},
        {L"Town.mid", L"Town.mid"},
        {L"a.mid/b.mid", L"a.mid/b.mid"},
        {L"unknown.ogg <x>", L"unknown.ogg"},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecorateMusicFileName(c.text), c.shown) << testing::PrintToString(std::wstring(c.text));
}

TEST(MusicCells, HourPiecesFollowTheInterfaceLanguageOthersStay)
{
    {
        // The cell is split at "/" and each piece handled by itself. A period name is recognised
        // in either language and written in the current one, so "夜/Dusk" becomes "Night/Dusk" here
        // and "夜/宵" in Japanese; numbers, "*" and unknown words pass through.
        LanguageScope scope(0);
        EXPECT_EQ(LocalizeHourCell(L"夜/Dusk"), L"Night/Dusk");
        EXPECT_EQ(LocalizeHourCell(L"3/4"), L"3/4");
        EXPECT_EQ(LocalizeHourCell(L"*"), L"*");
        EXPECT_EQ(LocalizeHourCell(L"深夜/x/Noon"), L"Midnight/x/Noon");
    }
    LanguageScope scope(1);
    EXPECT_EQ(LocalizeHourCell(L"夜/Dusk"), L"夜/宵");
    EXPECT_EQ(MusicDisplayCell(kMusicHour, L"Dawn", false), L"夜明け");
}

TEST(MusicCells, ShownAndStoredFormsWithCommentRowsWhole)
{
    LanguageScope scope(0);
    TitleScope titles;
    // The column decides the form: the first gets a title, hours are localized, and the playlist
    // stays as it is. The last argument marks a comment row and switches all of this off.
    EXPECT_EQ(MusicDisplayCell(kMusicOrgfile, L"town.mid", false), L"town.mid <Town>");
    EXPECT_EQ(MusicDisplayCell(kMusicOrgfile, L"", false), L"");
    EXPECT_EQ(MusicDisplayCell(kMusicPlaylist, L"a.ogg/b.ogg", false), L"a.ogg/b.ogg");
    // A comment keeps everything, "<" included, on screen and in the file.
    EXPECT_EQ(MusicDisplayCell(kMusicOrgfile, L"#night <b>music</b>", true), L"#night <b>music</b>");
    EXPECT_EQ(MusicDisplayCell(kMusicHour, L"Dusk <x>", true), L"Dusk <x>");
    EXPECT_EQ(MusicStoredCell(L"#night <b>music</b>", true), L"#night <b>music</b>");
    // Storing undoes the display form by cutting at a space followed by "<", even with no closing
    // bracket. "a<b" has no such space and is kept whole, unlike in DecorateMusicFileName, which
    // cuts at a bare "<".
    EXPECT_EQ(MusicStoredCell(L"town.mid <Town>", false), L"town.mid");
    EXPECT_EQ(MusicStoredCell(L"x.ogg <note", false), L"x.ogg");
    EXPECT_EQ(MusicStoredCell(L"a<b", false), L"a<b");
    EXPECT_TRUE(IsCommentCell(L"#NewComment"));
    EXPECT_FALSE(IsCommentCell(L"*NewItem"));
    EXPECT_FALSE(IsCommentCell(L""));
}

TEST(MusicRowEdit, SplitForTheRowDialogAndJoinedBack)
{
    LanguageScope scope(0);
    TitleScope titles;
    // The shown title is dropped and each cell is split at "/". Month 13 survives, since splitting
    // does not check ranges; GridFromTexts is what leaves it out. Backslashes do not split, so a
    // full path stays one play file.
    MusicRowEdit edit = SplitMusicRow({L"town.mid <Town>", L"1/13", L"*", L"Dusk/3", L"a.ogg/C:\\x\\b.mid"});
    EXPECT_EQ(edit.targets, (std::vector<std::wstring>{L"town.mid"}));
    EXPECT_EQ(edit.months, (std::vector<std::wstring>{L"1", L"13"}));
    EXPECT_EQ(edit.days, (std::vector<std::wstring>{L"*"}));
    EXPECT_EQ(edit.periods, (std::vector<std::wstring>{L"Dusk", L"3"}));
    EXPECT_EQ(edit.playFiles, (std::vector<std::wstring>{L"a.ogg", L"C:\\x\\b.mid"}));
    // The placeholder of a new row yields no targets instead of a file named "*NewItem".
    EXPECT_TRUE(SplitMusicRow({L"*NewItem", L"*", L"*", L"*", L""}).targets.empty());
    // A row with fewer cells than columns is accepted too.
    EXPECT_EQ(SplitMusicRow({L"a.mid/b.mid"}).targets, (std::vector<std::wstring>{L"a.mid", L"b.mid"}));

    MusicRowEdit result;
    result.targets = {L"town.mid <Town>"};
    // An empty choice of months is written as "*", while an empty playlist entry stays an empty
    // cell.
    result.months = {};
    result.days = {L"3", L"4"};
    result.periods = {L"Night"};
    result.playFiles = {L""};
    EXPECT_EQ(JoinMusicRow(result), (std::vector<std::wstring>{L"town.mid <Town>", L"*", L"3/4", L"Night", L""}));
    // A single target keeps its title when joined, but with two the titles are removed, because
    // the joined cell is a plain list of names.
    result.targets = {L"town.mid <Town>", L"home.mid <Home>"};
    EXPECT_EQ(JoinMusicRow(result)[kMusicOrgfile], L"town.mid/home.mid");
    result.targets = {L""};
    EXPECT_EQ(JoinMusicRow(result)[kMusicOrgfile], L"");
}

TEST(MusicGrids, TogglesFromTextsAndBack)
{
    LanguageScope scope(0);
    // Only 3 and 12 are months on the grid; 13, 0 and "*" are ignored without an error. The texts
    // come back in grid order, whatever order they were given in.
    std::vector<bool> months = GridFromTexts(MusicGrid::Month, {L"13", L"0", L"*", L"3", L"12"});
    EXPECT_EQ(TextsFromGrid(MusicGrid::Month, months), (std::vector<std::wstring>{L"3", L"12"}));
    EXPECT_TRUE(TextsFromGrid(MusicGrid::Day, GridFromTexts(MusicGrid::Day, {L"31", L"-1"})).empty());
    // Period names count in either language but must match in case: "夜" switches Night on, while
    // "dusk" and "3" are ignored. Dawn comes first in the result because it stands earlier in the
    // grid.
    std::vector<bool> periods = GridFromTexts(MusicGrid::Period, {L"夜", L"Dawn", L"3", L"dusk"});
    EXPECT_EQ(TextsFromGrid(MusicGrid::Period, periods), (std::vector<std::wstring>{L"Dawn", L"Night"}));
}

TEST(MusicGrids, MenuCommandsOnRowsColumnsAndPeriods)
{
    struct Case {
        MusicGrid grid;
        std::vector<std::wstring> before;
        int clicked;
        int command;
        std::vector<std::wstring> after;
    };
    LanguageScope scope(0);
    // The third value is a cell index from 0, not a month or day. Months stand three to a row:
    // index 4 lies in row 1, cells 3 to 5, which are months 4, 5 and 6. Days stand five to a row:
    // index 7 gives days 6 to 10, and column 2 gives 3, 8 and so on to 28. kGridAny clears the
    // grid. Daytime and nighttime replace the whole choice, so Midnight goes off when the day
    // periods go on. A row command leaves the period grid unchanged.
    const Case cases[] = {
        // Two of the three months of a row on: all on; all on: all off.
        {MusicGrid::Month, {L"4", L"6"}, 4, kGridRow, {L"4", L"5", L"6"}},
        {MusicGrid::Month, {L"4", L"5", L"6", L"1"}, 3, kGridRow, {L"1"}},
        {MusicGrid::Month, {}, 1, kGridColumn, {L"2", L"5", L"8", L"11"}},
        {MusicGrid::Day, {}, 7, kGridRow, {L"6", L"7", L"8", L"9", L"10"}},
        {MusicGrid::Day, {L"3"}, 2, kGridColumn, {L"3", L"8", L"13", L"18", L"23", L"28"}},
        {MusicGrid::Day, {L"1", L"30"}, 0, kGridAny, {}},
        {MusicGrid::Period, {L"Midnight"}, 0, kGridDaytime, {L"Dawn", L"Morning", L"Noon"}},
        {MusicGrid::Period, {L"Noon"}, 5, kGridNighttime, {L"Midnight", L"Dusk", L"Night"}},
        {MusicGrid::Period, {L"Noon"}, 0, kGridRow, {L"Noon"}},
    };
    for (const Case& c : cases) {
        std::vector<bool> states = GridFromTexts(c.grid, c.before);
        ApplyGridCommand(c.grid, states, c.clicked, c.command);
        EXPECT_EQ(TextsFromGrid(c.grid, states), c.after) << c.clicked << " " << c.command;
    }
}

TEST(MusicAudition, NamesCutAtTheTitleAndAMapObjectId)
{
    // The title is cut first, then the object id after the colon, but the colon of a drive letter
    // stays. What remains needs a dot: "name <with.dot>" shrinks to "name" and gives nothing,
    // since the dot was only in the title.
    const struct {
        const wchar_t* text;
        const wchar_t* name;
    } cases[] = {
        {L"town.mid:12 <Mining town>", L"town.mid"},
        {L"town.mid <Town>", L"town.mid"},
        {L"C:\\music\\a.ogg", L"C:\\music\\a.ogg"},
        {L"cmap\\x.mid", L"cmap\\x.mid"},
        {L"noextension", L""},
        {L"name <with.dot>", L""},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AuditionName(c.text), c.name) << testing::PrintToString(std::wstring(c.text));
}

TEST(MusicDrops, RejectedFilesMessageListsTenThenCountsTheRest)
{
    std::vector<std::wstring> twelve;
    for (int i = 1; i <= 12; ++i)
        twelve.push_back(L"C:\\f" + std::to_wstring(i) + L".txt");
    std::wstring quoted;
    // Only the first ten of the twelve names are quoted, each on its own line; the other 12 - 10 =
    // 2 appear just as a number.
    for (int i = 1; i <= 10; ++i)
        quoted += L"\"C:\\f" + std::to_wstring(i) + L".txt\"\r\n";
    {
        LanguageScope scope(0);
        EXPECT_EQ(RejectedFilesMessage(twelve), quoted + L"and 2 file(s)not supported file type.");
        // With ten files or fewer the count is left out, and an empty list gives an empty message.
        EXPECT_EQ(RejectedFilesMessage({L"x.txt"}), L"\"x.txt\"\r\nnot supported file type.");
        EXPECT_EQ(RejectedFilesMessage({}), L"");
    }
    LanguageScope scope(1);
    EXPECT_EQ(RejectedFilesMessage(twelve),
              quoted + L"と、その他 2 個のファイル\r\nは、このファイル形式には対応していません");
}

TEST(MusicCandidates, ShortcutTargetsListedByTheirExtensionIgnoringCase)
{
    // The patterns become one text separated by "|". Case is ignored both ways: "*.ogg" lists
    // a.OGG and "*.MP3" lists b.mp3. An empty pattern text lists nothing.
    const std::wstring joined = JoinPatterns({L"*.ogg", L"*.MP3", L"*.mid"});
    EXPECT_EQ(joined, L"*.ogg|*.MP3|*.mid");
    EXPECT_TRUE(ShortcutTargetListed(joined, L"C:\\m\\a.OGG"));
    EXPECT_TRUE(ShortcutTargetListed(joined, L"C:\\m\\b.mp3"));
    EXPECT_FALSE(ShortcutTargetListed(joined, L"C:\\m\\c.wav"));
    EXPECT_FALSE(ShortcutTargetListed(L"", L"C:\\m\\a.ogg"));
    // A pattern list far longer than any fixed buffer is still searched whole.
    std::vector<std::wstring> many(2000, L"*.xyz");
    // The only pattern that fits comes last, behind 2000 copies of "*.xyz" with their separators,
    // or 12000 characters, so a search that stops early would miss it.
    many.push_back(L"*.flac");
    EXPECT_TRUE(ShortcutTargetListed(JoinPatterns(many), L"D:\\a.flac"));
}

} // namespace
