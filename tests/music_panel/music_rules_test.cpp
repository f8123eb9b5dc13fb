// The music panel's rules without windows: "BGMEx.zcsv" rows, matching a request into candidates,
// the texts of the fields, and the volumes of "Volume.zcsv".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/records.h"
#include "common/texts.h"
#include "common/zcsv_table.h"
#include "launcher/music_rules.h"

namespace {

using Names = std::vector<std::wstring>;

// Every name resolves below R:\ ; names beginning "missing" are not found.
int FakeResolve(std::wstring& out, const std::wstring& name)
{
    // The path is written even for a name that is not found, so a caller has to go by the return
    // value. "b.ogg" becomes R:\b.ogg, and that full path is the key under which a test sets the
    // track's volume.
    out = L"R:\\" + name;
    return name.rfind(L"missing", 0) == 0 ? 0 : 1;
}

CZcsvTable Table(const std::wstring& body)
{
    CZcsvTable table;
    // An EXPECT and not an ASSERT, because a fatal assertion returns without a value and cannot
    // stand in a function that returns a table.
    EXPECT_EQ(table.Parse(L"#format,zcsv\r\n" + body), 1);
    return table;
}

std::vector<MusicRule> Rules(const std::wstring& rows)
{
    // Rows give their cells in this column order and bring their own \r\n, so several can be
    // joined.
    return BuildMusicRules(Table(L"#column,Orgfile,Month,Day,Hour,Playlist\r\n" + rows));
}

MusicRequestRecord Request(const wchar_t* name, int month, int day, int hour, int mapObjId = 0)
{
    MusicRequestRecord record{};
    SetMusicRequestName(record, name);
    record.month = month;
    record.day = day;
    record.hour = hour;
    record.mapObjId = mapObjId;
    return record;
}

Names Files(const MusicMatch& match)
{
    // Order and duplicates are kept, so a comparison with a list of names also checks the order of
    // the rules and how often a track can be drawn.
    Names files;
    for (const MusicCandidate& candidate : match.candidates)
        files.push_back(candidate.file);
    return files;
}

// LanguageIndex is a global shared by the whole test program. The constructor saves it before
// setting 0, and the destructor puts it back even when an assertion ended the test early.
// googletest builds a new fixture for each test, so volumes set in one test do not reach the next.
class MusicRulesTest : public testing::Test {
protected:
    MusicRulesTest() : savedLanguage_(LanguageIndex) { LanguageIndex = 0; }
    ~MusicRulesTest() override { LanguageIndex = savedLanguage_; }

    Names Match(const std::vector<MusicRule>& rules, const MusicRequestRecord& request)
    {
        return Files(MatchMusicRequest(rules, request, volumes, FakeResolve));
    }

    CMusicVolumes volumes;

private:
    int savedLanguage_;
};

} // namespace

TEST_F(MusicRulesTest, RowsBecomeWrappedRules)
{
    std::vector<MusicRule> rules = Rules(L"town.mid/field.mid,12,,*,a.ogg/b.ogg\r\n"
                                         L"#comment.mid,,,,c.ogg\r\n"
                                         L"*NewItem,,,,\r\n");
    ASSERT_EQ(rules.size(), 3u);
    // With slashes around the cell, one piece can be looked up whole as "/piece/". The playlist
    // stays unwrapped: SplitPlaylist would turn a leading slash into an empty piece.
    EXPECT_EQ(rules[0].orgfile, L"/town.mid/field.mid/");
    EXPECT_EQ(rules[0].month, L"/12/");
    EXPECT_EQ(rules[0].day, L"//");
    EXPECT_EQ(rules[0].hour, L"/*/");
    EXPECT_EQ(rules[0].playlist, L"a.ogg/b.ogg");
    EXPECT_EQ(rules[1].orgfile, L"/#comment.mid/");
    // A table without the columns: every cell reads empty.
    std::vector<MusicRule> bare = BuildMusicRules(Table(L"#column,Other\r\nx\r\n"));
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_EQ(bare[0].orgfile, L"//");
    EXPECT_EQ(bare[0].playlist, L"");
}

TEST_F(MusicRulesTest, PassesFallbacksAndTheTracksOwnFile)
{
    // The row ending in ":5" is for map object 5. Pass A finds it and so keeps the plain TOWN.MID
    // row out; object 6 gets nothing from pass A and falls to that row in pass B.
    const std::vector<MusicRule> rules = Rules(L"town.mid:5,,,,obj5.ogg\r\n"
                                               L"TOWN.MID,,,,town.ogg\r\n"
                                               L"cmap\\castle.mid,,,,castle.ogg\r\n"
                                               L"mcQvtRaid,,,,raid.ogg\r\n"
                                               L"#note.mid,,,,note.ogg\r\n"
                                               L"*NewItem,,,,new.ogg\r\n"
                                               L"dup.mid,,,,x.ogg/y.ogg\r\n"
                                               L"dup.mid,,,,x.ogg\r\n");
    struct Case {
        const wchar_t* name;
        int mapObjId;
        Names expected;
    };
    // A request without a rule ends in one of two ways: other.ogg stands for itself, while
    // mcQvtBattle gives an empty list. The two dup.mid rows add up to x, y, x, so an even draw
    // picks x two times in three.
    const Case cases[] = {
        {L"C:\\game\\user\\music\\town.mid", 5, {L"obj5.ogg"}},  // pass A only
        {L"C:\\game\\user\\music\\town.mid", 6, {L"town.ogg"}},  // pass B, letter case folded
        {L"C:\\game\\user\\cmap\\castle.mid", 0, {L"castle.ogg"}},
        {L"C:\\game\\sound\\castle.mid", 0, {L"castle.mid"}},    // not a custom map's: its own file
        {L"mcQvtBabyRaid", 0, {L"raid.ogg"}},
        {L"mcQvtImoutoRaid", 0, {L"raid.ogg"}},
        {L"mcQvtBabyDan", 0, {}},                                // no rule for Thieves either
        {L"mcQvtBattle", 0, {}},
        {L"#note.mid", 0, {L"note.ogg"}},                        // a comment row matches its own text
        {L"*NewItem", 0, {L"new.ogg"}},
        {L"dup.mid", 0, {L"x.ogg", L"y.ogg", L"x.ogg"}},         // duplicates make x twice as likely
        {L"other.ogg", 0, {L"other.ogg"}},
        {L"", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)) + " " + std::to_string(c.mapObjId));
        // The date and hour play no part here, since the rules above leave those cells empty.
        EXPECT_EQ(Match(rules, Request(c.name, 1, 1, 0, c.mapObjId)), c.expected);
    }
}

TEST_F(MusicRulesTest, AWildcardTrackOfMonth12WinsInPassA)
{
    // A row with a month or day is tried in pass A, even when its track is "*" or empty. The
    // undated town.mid row counts in pass B, when pass A has found nothing.
    const std::vector<MusicRule> rules = Rules(L"town.mid,,,,town.ogg\r\n"
                                               L"*,12,,,xmas.ogg\r\n"
                                               L",,24/25,,eve.ogg\r\n");
    EXPECT_EQ(Match(rules, Request(L"town.mid", 12, 1, 0)), (Names{L"xmas.ogg"}));
    // Both dated rows match on 12/24, so their tracks are joined in row order and town.ogg stays
    // out.
    EXPECT_EQ(Match(rules, Request(L"town.mid", 12, 24, 0)), (Names{L"xmas.ogg", L"eve.ogg"}));
    EXPECT_EQ(Match(rules, Request(L"town.mid", 11, 25, 0)), (Names{L"eve.ogg"}));
    EXPECT_EQ(Match(rules, Request(L"town.mid", 11, 2, 0)), (Names{L"town.ogg"}));
    // Month and day keys of any length: 120 is not 12.
    EXPECT_EQ(Match(rules, Request(L"town.mid", 120, 2, 0)), (Names{L"town.ogg"}));
    EXPECT_EQ(Match(Rules(L"*,120,,,big.ogg\r\n"), Request(L"a.mid", 120, 2, 0)), (Names{L"big.ogg"}));
}

TEST_F(MusicRulesTest, HourCellsWithNumbersAndPeriodNames)
{
    struct Case {
        const wchar_t* hour;
        std::vector<int> hours; // the hours 0-23 that match
    };
    // A period name covers four hours: Noon 12-15, Dusk 16-19, Night 20-23. Numbers and names can
    // be mixed in a cell, and a slash at the end adds nothing. Period names keep their letter
    // case, unlike track names, so "noon" matches no hour.
    const Case cases[] = {
        {L"Noon/Dusk", {12, 13, 14, 15, 16, 17, 18, 19}},
        {L"6/7/Noon", {6, 7, 12, 13, 14, 15}},
        {L"\u6df1\u591c", {0, 1, 2, 3}}, // 深夜 in Japanese, whatever the language
        {L"noon", {}},
        {L"Night/", {20, 21, 22, 23}},
        {L"*", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.hour)));
        const std::vector<MusicRule> rules = Rules(std::wstring(L"t.mid,,,") + c.hour + L",hit.ogg\r\n");
        std::vector<int> matched;
        for (int hour = 0; hour < 24; ++hour)
            if (MusicRuleMatches(rules[0], L"/t.mid/", 1, 1, hour))
                matched.push_back(hour);
        EXPECT_EQ(matched, c.hours);
    }
}

TEST_F(MusicRulesTest, FieldTextsOfARequest)
{
    // The folder x drops out of the shown name, while cmap and the inner dot of a.b stay. The rule
    // list is empty because these texts come from the request alone.
    MusicMatch match = MatchMusicRequest({}, Request(L"D:\\g\\user\\cmap\\x\\a.b.mid", 12, 24, 13, 42), volumes,
                                         FakeResolve);
    EXPECT_EQ(match.originalFile, L"cmap\\a.b.mid");
    EXPECT_EQ(match.mapObjId, L"42");
    EXPECT_EQ(match.dateTime, L"12/24 13h [Noon]");
    // An hour outside 0-23 is printed as given and still gets a period name.
    EXPECT_EQ(FormatMusicDateTime(1, 2, 30), L"1/2 30h [Night]");
    EXPECT_EQ(FormatMusicDateTime(1, 2, -4), L"1/2 -4h [Midnight]");
    LanguageIndex = 1;
    EXPECT_EQ(FormatMusicDateTime(12, 24, 13), L"12/24 13\u6642 [\u663c]"); // 時, 昼
    // Names of any length split.
    std::wstring longName = L"C:\\" + std::wstring(300, L'f') + L"\\" + std::wstring(300, L'n') + L".mid";
    EXPECT_EQ(MusicShowName(longName), std::wstring(300, L'n') + L".mid");
    EXPECT_EQ(MusicShowName(L"plain.mid"), L"plain.mid");
}

TEST_F(MusicRulesTest, PlaylistPiecesAndTheirVolumes)
{
    EXPECT_EQ(SplitPlaylist(L"/a.ogg/b.ogg/"), (Names{L"", L"a.ogg", L"b.ogg"}));
    EXPECT_EQ(SplitPlaylist(L"a.ogg//b.ogg"), (Names{L"a.ogg", L"", L"b.ogg"}));
    EXPECT_EQ(SplitPlaylist(L""), Names{});
    // A piece is cut to 259 characters, which with the ending zero fills a Windows path buffer of
    // 260.
    EXPECT_EQ(SplitPlaylist(std::wstring(300, L'x')), Names{std::wstring(259, L'x')});

    // The volume is set under the resolved path, not under the name in the playlist; a.ogg has no
    // entry and so gets 100.
    volumes.Set(L"R:\\b.ogg", 70);
    MusicMatch match = MatchMusicRequest(Rules(L"t.mid,,,,a.ogg/b.ogg\r\n"), Request(L"t.mid", 1, 1, 1), volumes,
                                         FakeResolve);
    ASSERT_EQ(match.candidates.size(), 2u);
    EXPECT_EQ(match.candidates[0].volume, 100);
    EXPECT_EQ(match.candidates[1].volume, 70);
}

TEST(MusicVolumes, ClampedOnLoadAndWrittenBackInFirstSeenOrder)
{
    // Volumes run from 50 to 100. A negative number is not raised to the lower end but counts as
    // full volume.
    EXPECT_EQ(ClampMusicVolume(-5), 100);
    EXPECT_EQ(ClampMusicVolume(0), 50);
    EXPECT_EQ(ClampMusicVolume(49), 50);
    EXPECT_EQ(ClampMusicVolume(77), 77);
    EXPECT_EQ(ClampMusicVolume(101), 100);

    CMusicVolumes volumes;
    volumes.Load(Table(L"#option,MasterVolume:80\r\n#column,File,Volume\r\n"
                       L"C:\\m\\b.ogg,-5\r\nC:\\m\\a.ogg,120\r\nC:\\m\\c.ogg,\r\nC:\\m\\b.ogg,60\r\n"));
    // The second b.ogg row changes the value but not the place, so b.ogg stays first.
    EXPECT_EQ(volumes.Known(), (Names{L"C:\\m\\b.ogg", L"C:\\m\\a.ogg", L"C:\\m\\c.ogg"}));
    EXPECT_EQ(volumes.Get(L"C:\\m\\b.ogg"), 60); // the later row wins
    EXPECT_EQ(volumes.Get(L"C:\\m\\c.ogg"), 50);
    EXPECT_EQ(volumes.Get(L"C:\\m\\unknown.ogg"), 100);
    volumes.Set(L"", 90); // nothing playing: never written out
    volumes.Set(L"C:\\m\\d.ogg", 55);
    volumes.Set(L"C:\\m\\a.ogg", 65);

    CZcsvTable table;
    table.AddColumn(L"File");
    table.AddColumn(L"Volume");
    volumes.Write(table, 75);
    const std::string text = table.ToText(); // ASCII only here
    CZcsvTable reread;
    ASSERT_EQ(reread.Parse(std::wstring(text.begin(), text.end())), 1);
    EXPECT_EQ(reread.GetOptionValue(reread.OptionIndex(L"MasterVolume")), L"75");
    // The rows are b, a, c and d: asking for unknown.ogg above added none, and neither did setting
    // the empty name.
    ASSERT_EQ(reread.RowCount(), 4);
    const wchar_t* expected[4][2] = {
        {L"C:\\m\\b.ogg", L"60"}, {L"C:\\m\\a.ogg", L"65"}, {L"C:\\m\\c.ogg", L"50"}, {L"C:\\m\\d.ogg", L"55"}};
    for (int row = 0; row < 4; ++row) {
        // The columns were added as "File" and "Volume", so these lookups also check that letter
        // case is ignored.
        EXPECT_EQ(reread.GetCell(row, reread.ColumnIndex(L"file")), expected[row][0]);
        EXPECT_EQ(reread.GetCell(row, reread.ColumnIndex(L"volume")), expected[row][1]);
    }
}

TEST(MusicDraw, UniformOverTheCandidatesAndRestartAfter15Seconds)
{
    // A fixed seed makes the engine give the same numbers on each run. An even draw puts about
    // 1000 of the 3000 in each slot, so the bound of 850 leaves ample room for chance.
    std::mt19937 engine(7);
    int counts[3] = {};
    for (int i = 0; i < 3000; ++i)
        ++counts[DrawCandidate(engine, 3)];
    for (int count : counts)
        EXPECT_GT(count, 850);
    EXPECT_EQ(DrawCandidate(engine, 1), 0u);
    EXPECT_FALSE(ShouldRestartTrack(10000, 0));
    EXPECT_FALSE(ShouldRestartTrack(14999, 0));
    EXPECT_TRUE(ShouldRestartTrack(15000, 0));
    EXPECT_TRUE(ShouldRestartTrack(20000, 0));
    // Across the counter's wrap.
    EXPECT_FALSE(ShouldRestartTrack(5000, 0xFFFFF000u));
    EXPECT_TRUE(ShouldRestartTrack(20000, 0xFFFFF000u));
}
