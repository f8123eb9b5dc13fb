/*
 * Checks how enchantment names and invoke links are read from zcsv tables into maps, first from
 * literal text, then from the table embedded in the built program, then with a user's file laid
 * over it. A table is parsed, its options fill the invoke map and its rows fill one map per group
 * of types; a further table merged into the same maps overrides matching ids and keeps the others.
 * The fixture switches the global language for each test and restores it afterwards, and expected
 * texts go through Pick so that the same tests hold in both languages. Message boxes are recorded
 * to tell quiet failures from reported ones.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <set>

#include "common/enchant_table.h"
#include "common/folders.h"
#include "common/texts.h"
#include "common/zcsv_table.h"
#include "tests/support/test_support.h"

namespace {

// The programs pick their language at start-up; here the test's locale stands for that choice.
class EnchantTable : public ::testing::Test {
protected:
    // Must run before any table is built, since the language decides which text column ends up in
    // the maps.
    void SetUp() override
    {
        saved = LanguageIndex;
        LanguageIndex = japanese ? 1 : 0;
    }
    void TearDown() override { LanguageIndex = saved; }
    // Chooses the expected text by the same flag that SetUp used, so expectation and program
    // cannot disagree on the language.
    const wchar_t* Pick(const wchar_t* english, const wchar_t* japaneseText) const
    {
        return japanese ? japaneseText : english;
    }

    const bool japanese = qvt_test::TestLanguage() == "ja";
    int saved = 0;
    qvt_test::MessageBoxRecorder boxes;
};

// Takes the maps by value and returns the merged copy. Passing the result of an earlier call lays
// a second table over the first; leaving it out starts from empty maps.
EnchantTableMaps BuildFrom(const wchar_t* text, EnchantTableMaps maps = {})
{
    CZcsvTable table;
    EXPECT_EQ(table.Parse(text), 1);
    BuildEnchantTableMaps(table, maps);
    return maps;
}

TEST_F(EnchantTable, BuildFromRows)
{
    EnchantTableMaps maps = BuildFrom(
        L"#format,zcsv\r\n#option,invoke0:450,invoke3:434,invoke99:7,invoke100:9,invoke4:-1,invoke5:x\r\n"
        L"#column,type,id,text_en,text_jp\r\n"
        L"# Flag,フラグ\r\n"
        L"flag,10,Living weapon,生きている武器\r\n"
        L"FLAG,2,Burn proof,耐熱\r\n"
        L"magic,400,Spell A,呪文A\r\n"
        L"Special,601,Ability,能力\r\n"
        L"magic,400,Spell B,呪文B\r\n" // a later row with the same id wins
        L"prefix,1,,\r\n"
        L"suffix,9,bullet,弾\r\n"
        L"category,10000,Status up,能力上昇\r\n"
        L"other,21,Other,他\r\n"
        L"bullet,0,rapid,連射\r\n"
        L"unknown,5,Nothing,無し\r\n"
        L",6,No type,型無し\r\n"
        L"bullet,not a number,odd,変\r\n" // reads as id 0
        L"#magic,401,Commented,注釈\r\n");
    // Index 99 is still accepted and 100 is not. The entries for 4 and 5 are missing because -1
    // and x are not usable targets.
    EXPECT_EQ(maps.invoke, (std::map<int, int>{{0, 450}, {3, 434}, {99, 7}}));
    // FLAG and flag land in the same map, so the type is compared without regard to case. The rows
    // with an unknown or empty type appear in none of the maps checked here.
    EXPECT_EQ(maps.flag, (std::map<int, std::wstring>{{2, Pick(L"Burn proof", L"耐熱")},
                                                      {10, Pick(L"Living weapon", L"生きている武器")}}));
    // Magic and special rows share one map, so their ids must not collide; the commented row 401
    // is absent.
    EXPECT_EQ(maps.enchant, (std::map<int, std::wstring>{{400, Pick(L"Spell B", L"呪文B")},
                                                         {601, Pick(L"Ability", L"能力")}}));
    ASSERT_EQ(maps.prefix.count(1), 1u); // an empty text is still an entry
    EXPECT_EQ(maps.prefix[1], L"");
    EXPECT_EQ(maps.suffix[9], Pick(L"bullet", L"弾"));
    EXPECT_EQ(maps.category[10000], Pick(L"Status up", L"能力上昇"));
    EXPECT_EQ(maps.other[21], Pick(L"Other", L"他"));
    // The rapid row first took id 0, then the unreadable id was also read as 0 and replaced it,
    // leaving a single entry.
    EXPECT_EQ(maps.bullet, (std::map<int, std::wstring>{{0, Pick(L"odd", L"変")}}));
}

TEST_F(EnchantTable, SecondTableOverridesAndKeeps)
{
    EnchantTableMaps maps = BuildFrom(L"#format,zcsv\r\n#option,invoke3:434,invoke4:433\r\n"
                                      L"#column,type,id,text_en,text_jp\r\nmagic,400,Spell,呪文\r\nmagic,401,Keep,残る\r\n");
    maps = BuildFrom(L"#format,zcsv\r\n#option,invoke3:0,invoke4:500\r\n#column,type,id,text_en\r\nMagic,400,Mine\r\n",
                     maps);
    // A target of 0 does not erase or replace: index 3 keeps 434, while index 4 changes from 433
    // to 500.
    EXPECT_EQ(maps.invoke, (std::map<int, int>{{3, 434}, {4, 500}}));
    // The second table has no Japanese column: its text reads as empty in Japanese.
    EXPECT_EQ(maps.enchant[400], Pick(L"Mine", L""));
    EXPECT_EQ(maps.enchant[401], Pick(L"Keep", L"残る"));

    // Without a type column nothing is taken.
    EnchantTableMaps untouched = BuildFrom(L"#format,zcsv\r\n#column,id,text_en\r\n1,x\r\n");
    EXPECT_TRUE(untouched.enchant.empty() && untouched.flag.empty() && untouched.other.empty());
}

// Counts rows by exact, case-sensitive type, unlike the map building, so it also pins the spelling
// used in the built-in table.
size_t Count(const CZcsvTable& table, const wchar_t* type)
{
    size_t count = 0;
    for (int row = 0; row < table.RowCount(); ++row)
        count += table.GetCell(row, table.ColumnIndex(L"type"), L"") == type;
    return count;
}

TEST_F(EnchantTable, BuiltInTableFromTheProgram)
{
    const std::wstring exe = qvt_test::DistDir() + L"\\QvtConfig.exe";
    // Opened as data: the program's resources can be read without running any of its code.
    HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr);
    HRSRC resource = FindResourceExW(module, L"FILE", L"FILE_ENCHANTTABLE", MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT));
    ASSERT_NE(resource, nullptr);
    // Copied out before the module is freed, because the locked pointer refers to memory that
    // belongs to the module.
    std::string bytes(static_cast<const char*>(LockResource(LoadResource(module, resource))),
                      SizeofResource(module, resource));
    FreeLibrary(module);
    // The resource is the shipped file: UTF-8 without a byte-order mark, every line ended by CR LF.
    std::string shipped;
    ASSERT_TRUE(qvt_test::ReadFileBytes(qvt_test::SourceDir() + L"\\resources\\EnchantTable.zcsv", shipped));
    EXPECT_EQ(bytes, shipped);
    EXPECT_NE(bytes.compare(0, 3, "\xEF\xBB\xBF"), 0);
    size_t lineFeeds = 0, lineEnds = 0;
    // The first counter takes every line feed, the second only those preceded by a carriage
    // return. Equal totals therefore mean that there is no bare line feed; the i > 0 test keeps
    // the look-back inside the string.
    for (size_t i = 0; i < bytes.size(); ++i) {
        lineFeeds += bytes[i] == '\n';
        lineEnds += bytes[i] == '\n' && i > 0 && bytes[i - 1] == '\r';
    }
    EXPECT_EQ(lineFeeds, lineEnds);
    // Three header lines plus 330 rows give 333. The parsed row count further down is the same sum
    // without the header.
    EXPECT_EQ(lineEnds, 3u + 287u + 43u);
    EXPECT_EQ(bytes.back(), '\n');

    CZcsvTable table;
    EnchantTableMaps maps;
    ASSERT_EQ(LoadDefaultEnchantTable(table, qvt_test::DistDir(), maps), 1);
    // Reading the table must not leave the program loaded as an ordinary module of this process.
    EXPECT_EQ(GetModuleHandleW(L"QvtConfig.exe"), nullptr);
    EXPECT_EQ(table.OptionCount(), 26);
    EXPECT_EQ(table.RowCount(), 287 + 43);
    // These twelve counts add up to 287; the other 43 rows of the table have none of these types.
    const struct {
        const wchar_t* type;
        size_t rows;
    } counts[] = {{L"status", 12}, {L"attribute", 12}, {L"weapon", 12}, {L"skill", 42},  {L"magic", 65},
                  {L"special", 73}, {L"category", 7}, {L"flag", 3},     {L"other", 41},  {L"bullet", 6},
                  {L"prefix", 7},   {L"suffix", 7}};
    for (const auto& c : counts)
        EXPECT_EQ(Count(table, c.type), c.rows) << c.type;
    EXPECT_EQ(maps.invoke.size(), 26u);
    // Equals 12 + 12 + 12 + 42 + 65 + 73, the rows from status to special, so no id is repeated
    // among them.
    EXPECT_EQ(maps.enchant.size(), 216u);
    EXPECT_EQ(maps.other.size(), 41u);
    EXPECT_EQ(maps.other.begin()->first, 21);
    // With 41 entries between 21 and 61, the ids run without a gap.
    EXPECT_EQ(maps.other.rbegin()->first, 61);
    EXPECT_EQ(maps.enchant.begin()->first, 2);
    EXPECT_EQ(maps.enchant.rbegin()->first, 673);
    EXPECT_EQ(maps.invoke[0], 450);
    EXPECT_EQ(maps.invoke[25], 658);
    for (const auto& [index, target] : maps.invoke) {
        // Checked before the lookup below, because operator[] would insert an empty entry for a
        // missing target and hide the broken link.
        ASSERT_EQ(maps.enchant.count(target), 1u) << index;
        EXPECT_FALSE(maps.enchant[target].empty()) << target;
    }
    EXPECT_EQ(maps.flag[10], Pick(L"Living weapon", L"生きている武器"));
    EXPECT_EQ(maps.category[80000], Pick(L"Invoke skill", L"発動効果"));
    EXPECT_EQ(maps.bullet[5], Pick(L"burst", L"バースト"));
    EXPECT_EQ(maps.prefix[2], Pick(L"Res:", L""));
    EXPECT_EQ(maps.suffix[7], Pick(L"", L"追撃"));
    for (const auto& [id, text] : maps.enchant)
        EXPECT_FALSE(text.empty()) << id;

    EXPECT_TRUE(boxes.Boxes().empty());
}

// Adds a private folder to the language fixture, so each test decides whether the program and a
// user table are present.
class EnchantTableFolder : public EnchantTable {
protected:
    // The built-in table is a resource of the program, so a folder offers it only once the
    // executable is there.
    void CopyProgram()
    {
        ASSERT_TRUE(CopyFileW((qvt_test::DistDir() + L"\\QvtConfig.exe").c_str(), (dir / L"QvtConfig.exe").c_str(), FALSE));
    }
    qvt_test::TempDir dir{L"enchant"};
};

TEST_F(EnchantTableFolder, UserTableOverridesTheBuiltInOne)
{
    CopyProgram();
    ASSERT_TRUE(qvt_test::WriteFileBytes(
        dir / L"EnchantTable.zcsv",
        "#format,zcsv\r\n#option,invoke3:0,invoke5:999,invoke100:1\r\n#column,type,id,text_en,text_jp\r\n"
        "Magic,400,My spell,\xe7\xa7\x81\xe3\x81\xae\xe5\x91\xaa\xe6\x96\x87\r\nother,99,New,\xe6\x96\xb0\r\n"));
    // The built-in table alone, loaded as a reference for what the merged result must leave
    // untouched.
    EnchantTableMaps builtIn;
    CZcsvTable table;
    ASSERT_EQ(LoadDefaultEnchantTable(table, dir.Path(), builtIn), 1);

    EnchantTableMaps maps;
    LoadEnchantTable(dir.Path(), maps);
    EXPECT_EQ(maps.enchant[400], Pick(L"My spell", L"私の呪文"));
    EXPECT_EQ(maps.enchant[401], builtIn.enchant[401]);
    EXPECT_EQ(maps.other[99], Pick(L"New", L"新"));
    // The 41 built-in entries plus the new id 99.
    EXPECT_EQ(maps.other.size(), 42u);
    // The user's 0 is ignored and the built-in target stays; the next two checks show a real
    // override and a refused index.
    EXPECT_EQ(maps.invoke[3], 434);
    EXPECT_EQ(maps.invoke[5], 999);
    EXPECT_EQ(maps.invoke.count(100), 0u);
    EXPECT_EQ(maps.flag, builtIn.flag);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(EnchantTableFolder, MissingOrBadFiles)
{
    EnchantTableMaps maps;
    LoadEnchantTable(dir.Path(), maps); // neither the program nor a user table
    EXPECT_TRUE(maps.invoke.empty() && maps.enchant.empty() && maps.flag.empty());

    // Without the program the user's table still applies.
    ASSERT_TRUE(qvt_test::WriteFileBytes(dir / L"EnchantTable.zcsv",
                                         "#format,zcsv\r\n#column,type,id,text_en,text_jp\r\nflag,1,Mine,\xe7\xa7\x81\r\n"));
    CZcsvTable table;
    // Returns 0 when the program is not in the folder, and adds nothing: the comparison below
    // finds only the user's single entry.
    EXPECT_EQ(LoadDefaultEnchantTable(table, dir.Path(), maps), 0);
    LoadEnchantTable(dir.Path(), maps);
    EXPECT_EQ(maps.flag, (std::map<int, std::wstring>{{1, Pick(L"Mine", L"私")}}));
    EXPECT_TRUE(boxes.Boxes().empty());

    // A user table with a byte-order mark is rejected quietly; the built-in one stays.
    CopyProgram();
    ASSERT_TRUE(qvt_test::WriteFileBytes(dir / L"EnchantTable.zcsv",
                                         "\xEF\xBB\xBF#format,zcsv\r\n#column,type,id,text_en\r\nflag,1,Mine\r\n"));
    EnchantTableMaps fresh;
    LoadEnchantTable(dir.Path(), fresh);
    // The rejected file also defines flag 1, so seeing the built-in text proves that none of its
    // rows were merged.
    EXPECT_EQ(fresh.flag[1], Pick(L"Acid proof", L"耐酸"));
    EXPECT_TRUE(boxes.Boxes().empty());

    // One that cannot be opened is reported.
    HANDLE lock = CreateFileW((dir / L"EnchantTable.zcsv").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    // The file is held with a share mode of 0, so any other attempt to open it fails until this
    // handle is closed.
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    EnchantTableMaps locked;
    LoadEnchantTable(dir.Path(), locked);
    CloseHandle(lock);
    EXPECT_EQ(locked.flag[1], Pick(L"Acid proof", L"耐酸"));
    // Exactly one box for the locked file, and its text must contain the full path.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find(dir / L"EnchantTable.zcsv"), std::wstring::npos);
}

// Both the programs and the in-game library read from the tool folder their start-up set up.
TEST_F(EnchantTableFolder, RunningProgramReadsItsToolFolder)
{
    CopyProgram();
    ASSERT_TRUE(qvt_test::WriteFileBytes(dir / L"EnchantTable.zcsv",
                                         "#format,zcsv\r\n#column,type,id,text_en,text_jp\r\nflag,1,Mine,\xe7\xa7\x81\r\n"));
    // A global that other tests in the process also see, hence the copy that is restored after the
    // loop.
    const std::wstring saved = Folders.toolFolder;
    Folders.toolFolder = dir.Path();
    // The flag selects the overload that takes no folder; both values must read the same place and
    // give the same merge.
    for (bool inGame : {false, true}) {
        EnchantTableMaps maps;
        LoadEnchantTable(inGame, maps);
        EXPECT_EQ(maps.flag[1], Pick(L"Mine", L"私")) << inGame;
        // Comes from the built-in table, so the loader read the program as well as the user's
        // file.
        EXPECT_EQ(maps.flag[10], Pick(L"Living weapon", L"生きている武器")) << inGame;
    }
    Folders.toolFolder = saved;
    EXPECT_TRUE(boxes.Boxes().empty());
}

} // namespace
