/*
 * Checks how settings travel between CSettingsStore members and an INI file, and what each program
 * makes of them at start-up. The store binds each key to a member through a table; SetLocation
 * names the section and file, after which Load, Save and the reload calls work through that table.
 * The SettingsStore tests cover the table, parsing, round trips, odd file contents and heap use.
 * The SettingsPresets tests go through LoadProgramSettings, which also sets the global
 * LanguageIndex, and finish with real start-ups in a probe process. Each test writes its files
 * into its own temporary folder.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "common/settings_store.h"
#include "common/text_convert.h"
#include "common/texts.h"
#include "tests/startup/probe_run.h"
#include "tests/support/test_support.h"

namespace {

using qvt_test::TempDir;

// Decides which language results are expected, and whether the test that needs the Japanese code
// page runs at all.
bool IsJapaneseRun() { return qvt_test::TestLanguage() == "ja"; }

// The "key=value" lines of the file, in file order.
std::vector<std::pair<std::string, std::string>> FileEntries(const std::wstring& path)
{
    // Only the first "=" splits a line, so later ones stay in the value. Lines without one, such
    // as the section header, are dropped, which lets callers compare positions directly with the
    // key table.
    std::vector<std::pair<std::string, std::string>> entries;
    for (const std::string& line : qvt_test::ReadLines(path)) {
        size_t equals = line.find('=');
        if (equals != std::string::npos)
            entries.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    return entries;
}

// "Qvt<n>.ini" in the folder with the bytes; empty when it cannot be written.
std::wstring WriteNumberedIni(const TempDir& dir, int n, const std::string& bytes)
{
    // An empty return stands for a failed write, which callers can assert on. The number gives
    // each content a file name of its own, so nothing remembered about an earlier file can affect
    // the next one.
    std::wstring path = dir / (L"Qvt" + std::to_wstring(n) + L".ini");
    return qvt_test::WriteFileBytes(path, bytes) ? path : std::wstring();
}

// Puts LanguageIndex back when the test's scope ends, including when a failed ASSERT returns
// early. It has to be created before the first LoadProgramSettings call, since it saves the value
// it finds at that moment.
class LanguageGuard {
public:
    LanguageGuard() : saved_(LanguageIndex) {}
    ~LanguageGuard() { LanguageIndex = saved_; }

private:
    int saved_;
};

TEST(SettingsStore, TableHasTheSeventyNineKeysInFileOrder)
{
    // The order matters because Save writes the keys in table order. Index 0 is the language, 1
    // the text, 2 to 51 the 50 switches and 52 to 78 the other 27 numbers, which adds up to 79.
    // The spot checks sit at the edges of these groups, so a key inserted or removed shifts at
    // least one of them.
    CSettingsStore store;
    const auto& bindings = store.Bindings();
    ASSERT_EQ(bindings.size(), 79u);
    EXPECT_EQ(bindings[0].key, L"iLanguage");
    EXPECT_EQ(bindings[1].key, L"wstrOstrin");
    EXPECT_EQ(bindings[2].key, L"enLogVadavuvu");
    EXPECT_EQ(bindings[51].key, L"enSkillBoost");
    EXPECT_EQ(bindings[52].key, L"iStockMK");
    EXPECT_EQ(bindings[66].key, L"iWeightGraphColor_Gain");
    EXPECT_EQ(bindings[75].key, L"iInterval");
    EXPECT_EQ(bindings[78].key, L"iPotentialRecover");
    int switches = 0, integers = 0, textKeys = 0;
    // A key registered twice in place of another would leave the total at 79; the set of names
    // reveals it.
    std::set<std::wstring> unique;
    for (const SettingBinding& binding : bindings) {
        unique.insert(binding.key);
        switch (KindOfSettingKey(binding.key)) {
        case SettingKind::Switch:
            ++switches;
            EXPECT_NE(binding.number, nullptr);
            break;
        case SettingKind::Integer:
            ++integers;
            EXPECT_NE(binding.number, nullptr);
            break;
        case SettingKind::Text:
            ++textKeys;
            EXPECT_EQ(binding.text, &store.wstrOstrin);
            break;
        default:
            ADD_FAILURE() << "no kind: " << WideToUtf8(binding.key);
        }
    }
    EXPECT_EQ(switches, 50);
    EXPECT_EQ(integers, 28) << "iLanguage and 27 numbers";
    EXPECT_EQ(textKeys, 1);
    EXPECT_EQ(unique.size(), 79u);
    // Initial values: -1 for the language, 0 and "" for the rest; the bindings point at the members.
    EXPECT_EQ(store.iLanguage, -1);
    // Comparing addresses shows that a key is tied to its own member. Comparing values would not,
    // as nearly all members start at 0.
    EXPECT_EQ(store.Find(SettingKey::iInterval)->number, &store.iInterval);
    EXPECT_EQ(store.Find(SettingKey::enNumlockOff)->number, &store.enNumlockOff);
    // Starts at 2 because the language starts at -1 and the entry after it is the text key, which
    // has no number to read.
    for (size_t i = 2; i < bindings.size(); ++i)
        EXPECT_EQ(*bindings[i].number, 0) << WideToUtf8(bindings[i].key);
}

TEST(SettingsStore, KindFollowsTheFirstLetter)
{
    // The first letter alone decides: w, s, t and r mean text, e and n a switch, i an integer and
    // u an unsigned number. Case counts, so "EnLabel" has no kind, and neither has an empty key.
    const struct {
        const wchar_t* key;
        SettingKind kind;
    } cases[] = {{L"wstrOstrin", SettingKind::Text}, {L"sName", SettingKind::Text},   {L"tX", SettingKind::Text},
                 {L"rY", SettingKind::Text},         {L"enLabel", SettingKind::Switch}, {L"nZ", SettingKind::Switch},
                 {L"iInterval", SettingKind::Integer}, {L"uCount", SettingKind::Unsigned},
                 {L"EnLabel", SettingKind::None},    {L"xKey", SettingKind::None},      {L"", SettingKind::None}};
    for (const auto& c : cases)
        EXPECT_EQ(KindOfSettingKey(c.key), c.kind) << WideToUtf8(c.key);
}

TEST(SettingsStore, ProfileIntegersParseLikeAtoi)
{
    // Leading blanks and one sign are accepted, and reading stops at the first character that is
    // not an ASCII digit: "42abc" gives 42, "0x10" gives 0 and full-width digits give 0. Values
    // out of range stop at the nearest limit instead of wrapping, so 2147483648 becomes INT_MAX.
    const struct {
        const wchar_t* text;
        int value;
    } cases[] = {{L"0", 0},
                 {L"42", 42},
                 {L"-1", -1},
                 {L"+7", 7},
                 {L"  12", 12},
                 {L"\t-3", -3},
                 {L"10198015", 10198015},
                 {L"42abc", 42},
                 {L"abc", 0},
                 {L"-", 0},
                 {L"2147483647", INT_MAX},
                 {L"2147483648", INT_MAX},
                 {L"99999999999999999999", INT_MAX},
                 {L"-2147483648", INT_MIN},
                 {L"-99999999999999999999", INT_MIN},
                 {L"0x10", 0},
                 {L"１２", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseProfileInteger(c.text), c.value) << WideToUtf8(c.text);
}

// Every key written and read back through a real "Qvt.ini": the file holds all 79 keys in table
// order, and a second store gets every value back.
TEST(SettingsStore, AllKeysRoundTripThroughARealFile)
{
    TempDir dir(L"settings-roundtrip");
    std::wstring path = dir / L"Qvt.ini";
    CSettingsStore written;
    written.SetLocation(kSettingsSection, path);
    int n = 0;
    // Switches get only 0 or 1, because Save turns any other non-zero switch into 1 and the
    // comparison would fail. The numbers differ from key to key so that swapped keys show: the
    // 53rd key gets 53 * 7919 = 419707, the 54th gets -54000.
    for (const SettingBinding& binding : written.Bindings()) {
        ++n;
        if (binding.text)
            *binding.text = L"Ostrin Game 1.2.exe";
        else if (KindOfSettingKey(binding.key) == SettingKind::Switch)
            *binding.number = n % 2;
        else
            *binding.number = (n % 3 == 0) ? -n * 1000 : n * 7919;
    }
    // These two replace the loop's values. The colour sits at index 66, where its decimal text in
    // the file is checked below.
    written.iWeightGraphColor_Gain = kDefaultWeightGraphColorGain;
    written.iLanguage = 1;
    written.Save();

    auto entries = FileEntries(path);
    ASSERT_EQ(entries.size(), 79u);
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(Utf8ToWide(entries[i].first), written.Bindings()[i].key) << i;
    EXPECT_EQ(entries[66].second, "10198015");
    std::string bytes;
    qvt_test::ReadFileBytes(path, bytes);
    // The search is limited to position 0, so the file has to begin with the section header, with
    // nothing in front of it.
    EXPECT_EQ(bytes.rfind("[OstrinVadavuvu_v5]", 0), 0u);

    // A fresh store holds only initial values, so the written ones can have come only from the
    // file.
    CSettingsStore read;
    read.SetLocation(kSettingsSection, path);
    read.Load();
    for (size_t i = 0; i < read.Bindings().size(); ++i) {
        const SettingBinding& got = read.Bindings()[i];
        const SettingBinding& want = written.Bindings()[i];
        if (got.text)
            EXPECT_EQ(*got.text, *want.text);
        else
            EXPECT_EQ(*got.number, *want.number) << WideToUtf8(got.key);
    }
}

TEST(SettingsStore, MissingKeysKeepTheirValuesAndMissingTextIsEmpty)
{
    TempDir dir(L"settings-missing");
    std::wstring path = dir / L"Qvt.ini";
    ASSERT_TRUE(qvt_test::WriteFileBytes(path, "[Other]\r\nenLabel=1\r\n[OstrinVadavuvu_v5]\r\nenLabel=1\r\n"
                                               "iStockMK=\r\niSatietyPos=  -12 \r\n"));
    CSettingsStore store;
    store.SetLocation(kSettingsSection, path);
    // Values other than the initial ones make a kept value distinguishable from one that was
    // reset.
    store.iInterval = 300;
    store.iStockMK = 4;
    store.wstrOstrin = L"was set";
    store.Load();
    EXPECT_EQ(store.enLabel, 1);
    EXPECT_EQ(store.iInterval, 300);
    EXPECT_EQ(store.iStockMK, 4) << "an empty value keeps the value";
    EXPECT_EQ(store.iSatietyPos, -12);
    // Text behaves differently from numbers here: a missing text key clears the member instead of
    // keeping it.
    EXPECT_EQ(store.wstrOstrin, L"");
    EXPECT_EQ(store.iLanguage, -1);
}

TEST(SettingsStore, SwitchStoredAsFiveLoadsFiveAndSavesOne)
{
    TempDir dir(L"settings-switch");
    std::wstring path = dir / L"Qvt.ini";
    ASSERT_TRUE(qvt_test::WriteFileBytes(path, "[OstrinVadavuvu_v5]\r\nenLabel=5\r\nenNoZip=-3\r\niStockMK=5\r\n"));
    CSettingsStore store;
    store.SetLocation(kSettingsSection, path);
    store.Load();
    // Load keeps the number as it stands in the file; reducing a switch to 0 or 1 happens only on
    // saving. An integer such as iStockMK is written unchanged.
    EXPECT_EQ(store.enLabel, 5);
    EXPECT_EQ(store.enNoZip, -3);
    store.Save();
    std::map<std::string, std::string> values;
    for (auto& entry : FileEntries(path))
        values[entry.first] = entry.second;
    EXPECT_EQ(values["enLabel"], "1");
    EXPECT_EQ(values["enNoZip"], "1");
    EXPECT_EQ(values["iStockMK"], "5");
    // Save writes the whole table, so keys the file did not have before appear with their current
    // values.
    EXPECT_EQ(values["iLanguage"], "-1");
    EXPECT_EQ(values["wstrOstrin"], "");
}

TEST(SettingsStore, LongGameProgramNameIsCutTo255)
{
    TempDir dir(L"settings-long");
    std::wstring path = dir / L"Qvt.ini";
    std::string longName(300, 'g');
    ASSERT_TRUE(qvt_test::WriteFileBytes(path, "[OstrinVadavuvu_v5]\r\nwstrOstrin=" + longName + "\r\n"));
    CSettingsStore store;
    store.SetLocation(kSettingsSection, path);
    store.Load();
    // Of the 300 characters, the first 255 are kept and the rest is dropped without an error.
    EXPECT_EQ(store.wstrOstrin, std::wstring(255, L'g'));
}

// Wine, like Windows, writes a new INI file in the ANSI code page: under the Japanese locale that is
// Shift-JIS, and a Japanese program name comes back whole.
TEST(SettingsStore, JapaneseGameProgramNameSurvivesUnderTheJapaneseCodePage)
{
    if (!IsJapaneseRun())
        GTEST_SKIP() << "needs code page 932";
    TempDir dir(L"settings-japanese");
    std::wstring path = dir / L"Qvt.ini";
    CSettingsStore written;
    written.SetLocation(kSettingsSection, path);
    written.wstrOstrin = L"オストリン改 ver.1.exe";
    written.Save();
    std::string bytes;
    qvt_test::ReadFileBytes(path, bytes);
    // Looking at the raw bytes matters: a round trip alone would also succeed if both directions
    // used UTF-8.
    EXPECT_NE(bytes.find(WideToAnsi(L"オストリン改")), std::string::npos) << "Shift-JIS in the file";
    EXPECT_EQ(bytes.find(WideToUtf8(L"オストリン改")), std::string::npos);

    CSettingsStore read;
    read.SetLocation(kSettingsSection, path);
    read.Load();
    EXPECT_EQ(read.wstrOstrin, L"オストリン改 ver.1.exe");
}

// Load reads the section at once; every value must come out as a read of that one key gives it.
TEST(SettingsStore, LoadGivesWhatEachKeyReadAloneGives)
{
    TempDir dir(L"settings-quirks");
    const std::string longText(300, 'q');
    // The literal is split before "5" and "6" because "\05" and "\06" would each be read as a
    // single octal escape. It contains zero bytes, so its length is taken from sizeof, less the
    // closing zero.
    static const char kUtf16[] = "\xFF\xFE[\0O\0s\0t\0r\0i\0n\0V\0a\0d\0a\0v\0u\0v\0u\0_\0v\0" "5\0]\0\r\0\n\0"
                                 "i\0S\0t\0o\0c\0k\0M\0K\0=\0" "6\0\r\0\n\0";
    // Each file bends the format in its own way. Expected values are not spelled out per file: a
    // read of the single key through the store is the reference for both bulk reads.
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"blanks and quotes",
         "[OstrinVadavuvu_v5]\r\n  enLabel  =  1  \r\nwstrOstrin = \"C:\\Game Folder\\game.exe\" \r\n"
         "iStockMK='42'\r\niDateFormat=\"7\r\niSatietyPos=\"\"\r\niInterval=\t-15\t\r\nenNoZip='\"1\"'\r\n"},
        {"repeated keys, other cases, other sections",
         "[Other]\r\nenLabel=1\r\n[ostrinvadavuvu_V5]\r\nENLABEL=0\r\nenLabel=1\r\niStockMK=3\r\n"
         "istockmk=4\r\n[Other2]\r\niStockMK=9\r\n[OstrinVadavuvu_v5]\r\niDateFormat=8\r\n"},
        {"comments, lines without a value, a long text",
         "; a comment\r\n[OstrinVadavuvu_v5]\r\n;enLabel=1\r\nenNoZip\r\nenNoZip=1\r\n=5\r\niStockMK==3\r\n"
         "wstrOstrin=" + longText + "\r\n"},
        {"no line ends, lone CR and LF", "[OstrinVadavuvu_v5]\niStockMK=5\renLabel=0\nenLabel=1"},
        {"UTF-16 with a byte-order mark", std::string(kUtf16, sizeof kUtf16 - 1)},
        {"the section missing", "[Other]\r\nenLabel=1\r\n"},
    };
    int n = 0;
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        std::wstring path = WriteNumberedIni(dir, n++, file.bytes);
        ASSERT_FALSE(path.empty());
        CSettingsStore store, loaded, reloaded;
        // All three stores start from 77 because Reload returns the bound value when a key is
        // missing. With equal starting values, a key kept by Load and a key missing for Reload
        // both give 77.
        for (CSettingsStore* each : {&store, &loaded, &reloaded}) {
            each->SetLocation(kSettingsSection, path);
            for (const SettingBinding& binding : each->Bindings()) {
                if (binding.number)
                    *binding.number = 77;
            }
        }
        // Only this store loads. The reference store never does, so its fallback values stay at
        // 77.
        loaded.Load();
        for (const SettingBinding& binding : loaded.Bindings()) {
            if (binding.text)
                EXPECT_EQ(*binding.text, store.ReloadText(binding.key.c_str())) << WideToUtf8(binding.key);
            else
                EXPECT_EQ(*binding.number, store.Reload(binding.key.c_str())) << WideToUtf8(binding.key);
        }
        // The in-game reloads of several members at once read the same way.
        std::vector<int*> members;
        // ReloadMembers takes pointers to int members, so the text key is left out.
        for (const SettingBinding& binding : reloaded.Bindings()) {
            if (binding.number)
                members.push_back(binding.number);
        }
        reloaded.ReloadMembers(members);
        for (const SettingBinding& binding : reloaded.Bindings()) {
            if (binding.number) {
                EXPECT_EQ(*binding.number, store.Reload(binding.key.c_str())) << WideToUtf8(binding.key);
            }
        }
    }
    // Number 0 is the "blanks and quotes" file. The loop compares the store only with itself, so
    // these fixed values make sure that both ways are not wrong alike: surrounding blanks, tabs
    // and one pair of quotes are removed.
    CSettingsStore quoted;
    quoted.SetLocation(kSettingsSection, dir / L"Qvt0.ini");
    quoted.Load();
    EXPECT_EQ(quoted.wstrOstrin, L"C:\\Game Folder\\game.exe");
    EXPECT_EQ(quoted.iStockMK, 42);
    EXPECT_EQ(quoted.iInterval, -15);
}

TEST(SettingsStore, ReloadReadsTheFileWithoutStoring)
{
    TempDir dir(L"settings-reload");
    std::wstring path = dir / L"Qvt.ini";
    ASSERT_TRUE(qvt_test::WriteFileBytes(path, "[OstrinVadavuvu_v5]\r\nenLabel=1\r\n"));
    CSettingsStore store;
    store.SetLocation(kSettingsSection, path);
    store.Load();
    EXPECT_EQ(store.enLabel, 1);
    // Writing past the store changes the file while the members keep their loaded values, as when
    // another program saves the settings.
    WritePrivateProfileStringW(kSettingsSection, SettingKey::enLabel, L"0", path.c_str());
    WritePrivateProfileStringW(kSettingsSection, SettingKey::iDateFormat, L"3", path.c_str());
    EXPECT_EQ(store.Reload(SettingKey::enLabel), 0);
    // Reload only returns what it read; the member still holds the value from Load.
    EXPECT_EQ(store.enLabel, 1);
    EXPECT_EQ(store.Reload(SettingKey::iDateFormat), 3);
    store.iStockMK = 9;
    EXPECT_EQ(store.Reload(SettingKey::iStockMK), 9) << "a missing key gives the bound value";
}

// Blocks in use on the process heap, the game's own heap when the library runs in the game.
int ProcessHeapBlocksInUse()
{
    HANDLE heap = GetProcessHeap();
    PROCESS_HEAP_ENTRY entry{};
    int count = 0;
    HeapLock(heap);
    while (HeapWalk(heap, &entry)) {
        // The walk also reports free ranges and other regions, which are not blocks in use.
        if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
            ++count;
    }
    HeapUnlock(heap);
    return count;
}

// Wine keeps a parsed copy of a profile file on the process heap after a read: for a full settings
// file some 160 small blocks, scattered among the game's own. The store leaves none behind.
TEST(SettingsStore, AReadLeavesNoCopyOfTheFileOnTheProcessHeap)
{
    TempDir dir(L"settings-no-copy");
    CSettingsStore store;
    // The file holds every key, so a parsed copy left behind would be large enough to stand out
    // clearly.
    std::string text = "[OstrinVadavuvu_v5]\r\n";
    for (const SettingBinding& binding : store.Bindings())
        text += WideToUtf8(binding.key) + (binding.text ? "=C:\\Game\\game.exe\r\n" : "=1\r\n");
    // The lambdas capture nothing and so convert to plain function pointers, which lets one loop
    // measure each way of reading.
    const struct {
        const char* name;
        void (*read)(CSettingsStore&);
    } reads[] = {
        {"Load", [](CSettingsStore& s) { s.Load(); }},
        {"Reload", [](CSettingsStore& s) { s.Reload(SettingKey::iStockMK); }},
        {"ReloadText", [](CSettingsStore& s) { s.ReloadText(SettingKey::wstrOstrin); }},
        {"ReloadMembers", [](CSettingsStore& s) {
             int* members[] = {&s.iStockMK, &s.enLabel};
             s.ReloadMembers(members);
         }},
    };
    // A file of its own for each read, so that a copy kept of an earlier one cannot hide it; the
    // first read sets up whatever the profile functions set up once for the process.
    int n = 0;
    store.SetLocation(kSettingsSection, WriteNumberedIni(dir, n++, text));
    store.Load();
    for (const auto& read : reads) {
        SCOPED_TRACE(read.name);
        const std::wstring path = WriteNumberedIni(dir, n++, text);
        ASSERT_FALSE(path.empty());
        store.SetLocation(kSettingsSection, path);
        // Counted after the path and file are ready, so that only the read lies between the two
        // counts. The margin of 4 allows for a few incidental blocks and is far below the roughly
        // 160 of a kept copy.
        const int before = ProcessHeapBlocksInUse();
        read.read(store);
        EXPECT_LE(ProcessHeapBlocksInUse(), before + 4);
    }
    // Confirms that the measured calls left the file's values in place, so the low count does not
    // come from reading nothing.
    EXPECT_EQ(store.iStockMK, 1);
    EXPECT_EQ(store.wstrOstrin, L"C:\\Game\\game.exe");
}

// An unknown name ends the process with the fatal message; the probe records it and must not return.
TEST(SettingsStore, ReloadOfAnUnknownKeyIsFatal)
{
    TempDir dir(L"settings-fatal");
    ProbeResult result = RunProbe(dir / L"probe.exe", L"reload-unknown", dir / L"out.txt");
    EXPECT_EQ(result.exitCode, 0);
    // The missing name shows that the probe did not get past the reload call.
    EXPECT_EQ(result.Get(L"returned"), L"<missing>");
    EXPECT_EQ(result.Get(L"box.text"), L"Cannot reload unknown item");
    EXPECT_EQ(result.Get(L"box.caption"), L"Ostrin Dazurivo Error");
    EXPECT_EQ(result.Get(L"box.type"), std::to_wstring(MB_OK | MB_ICONERROR));
}

TEST(SettingsStore, OtherKindsAreSkippedOnLoadAndWrittenEmpty)
{
    TempDir dir(L"settings-kinds");
    std::wstring path = dir / L"Qvt.ini";
    ASSERT_TRUE(qvt_test::WriteFileBytes(path, "[OstrinVadavuvu_v5]\r\nxOther=5\r\nuCount=7\r\n"));
    CSettingsStore store;
    // Register adds bindings beyond the built-in table and works through the given pointers, so
    // Load and Save act directly on these two locals.
    int other = 3, count = 0;
    store.Register(L"xOther", &other);
    store.Register(L"uCount", &count);
    store.SetLocation(kSettingsSection, path);
    store.Load();
    // The first letter x has no kind, so the 5 in the file is ignored, while the unsigned key next
    // to it is read.
    EXPECT_EQ(other, 3);
    EXPECT_EQ(count, 7);
    count = -1;
    store.Save();
    std::map<std::string, std::string> values;
    for (auto& entry : FileEntries(path))
        values[entry.first] = entry.second;
    EXPECT_EQ(values["xOther"], "");
    // The bits of -1 read as an unsigned 32-bit number are 4294967295. Loading has to take the
    // unsigned route back as well: the signed parser would stop at INT_MAX and the value would not
    // return as -1.
    EXPECT_EQ(values["uCount"], "4294967295");
    count = 0;
    store.Load();
    EXPECT_EQ(count, -1) << "the unsigned value comes back as it was written";
}

// The three programs' presets, from files that lack the keys or hold -1.
TEST(SettingsPresets, EachProgramPresetsItsOwnKeys)
{
    LanguageGuard languageGuard;
    const bool japanese = IsJapaneseRun();
    TempDir dir(L"settings-presets");
    // In these files -1 stands for "not chosen yet", the state in which a program may fill in its
    // own value.
    const std::string minusOnes = "[OstrinVadavuvu_v5]\r\niLanguage=-1\r\niWeightGraphColor_Gain=-1\r\n"
                                  "iWeightGraphColor_Current=-1\r\niWeightGraphColor_Lose=-1\r\niInterval=-1\r\n";
    // With no file, the members start at 0 and each program fills in only its own keys: Config the
    // three colours and the interval, Library the colours, Launcher none of these. With -1 in the
    // file, the keys a program does not own stay at -1. The last row shows that values already
    // chosen, 255 and 60, survive while the missing colours are still filled in.
    const struct {
        ProgramKind kind;
        const char* file; // nullptr: no file at all
        int gain, current, lose, interval;
    } cases[] = {
        {ProgramKind::Config, nullptr, 0x9B9BFF, 0xAFFFFF, 0xAFFFAF, 300},
        {ProgramKind::Launcher, nullptr, 0, 0, 0, 0},
        {ProgramKind::Library, nullptr, 0x9B9BFF, 0xAFFFFF, 0xAFFFAF, 0},
        {ProgramKind::Config, minusOnes.c_str(), 0x9B9BFF, 0xAFFFFF, 0xAFFFAF, 300},
        {ProgramKind::Launcher, minusOnes.c_str(), -1, -1, -1, -1},
        {ProgramKind::Library, minusOnes.c_str(), 0x9B9BFF, 0xAFFFFF, 0xAFFFAF, -1},
        {ProgramKind::Config, "[OstrinVadavuvu_v5]\r\niLanguage=0\r\niWeightGraphColor_Gain=255\r\niInterval=60\r\n",
         255, 0xAFFFFF, 0xAFFFAF, 60},
    };
    int n = 0;
    for (const auto& c : cases) {
        std::wstring path = dir / (L"Qvt" + std::to_wstring(n++) + L".ini");
        // Without a file the path is still passed on, so loading from a name that does not exist
        // is covered too.
        if (c.file) {
            ASSERT_TRUE(qvt_test::WriteFileBytes(path, c.file));
        }
        CSettingsStore store;
        LoadProgramSettings(store, c.kind, path);
        // An iLanguage=0 in the file wins even in a Japanese run. Otherwise the language follows
        // the system: 1 for Japanese, 0 for the rest.
        int expectedLanguage = (c.file && std::string(c.file).find("iLanguage=0") != std::string::npos) ? 0
                               : japanese                                                            ? 1
                                                                                                     : 0;
        SCOPED_TRACE(n);
        EXPECT_EQ(store.iLanguage, expectedLanguage);
        EXPECT_EQ(LanguageIndex, expectedLanguage);
        EXPECT_EQ(store.iWeightGraphColor_Gain, c.gain);
        EXPECT_EQ(store.iWeightGraphColor_Current, c.current);
        EXPECT_EQ(store.iWeightGraphColor_Lose, c.lose);
        EXPECT_EQ(store.iInterval, c.interval);
        EXPECT_EQ(store.wstrOstrin, L"");
        EXPECT_EQ(store.enLabel, 0);
        EXPECT_EQ(store.Section(), L"OstrinVadavuvu_v5");
        EXPECT_EQ(store.IniPath(), path);
    }
}

// Broken files get defaults, never a crash; absurd numbers stay inside what the readers expect.
TEST(SettingsPresets, BrokenFilesGiveDefaults)
{
    LanguageGuard languageGuard;
    TempDir dir(L"settings-broken");
    std::string garbage;
    // The bytes look random but are the same on each run. The factor is odd, so every 256 steps go
    // through all byte values once, including zero bytes, line ends, "[" and "=".
    for (int i = 0; i < 20000; ++i)
        garbage += static_cast<char>((i * 7919 + 13) % 256);
    // The rows with zero bytes pass a length, since a plain literal would end at the first zero.
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"empty", ""},
        {"garbage", garbage},
        {"nul bytes", std::string("[OstrinVadavuvu_v5]\r\nenLabel=1\0\0\0\r\niInterval=\0", 40)},
        {"utf-16 without section", std::string("\xFF\xFE[\0x\0]\0", 8)},
    };
    int n = 0;
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        std::wstring path = WriteNumberedIni(dir, n++, file.bytes);
        ASSERT_FALSE(path.empty());
        CSettingsStore store;
        LoadProgramSettings(store, ProgramKind::Config, path);
        // None of these files offers a usable language or colour, so the Config presets have to
        // appear just as they do without a file.
        EXPECT_EQ(store.iLanguage, IsJapaneseRun() ? 1 : 0);
        EXPECT_EQ(store.iWeightGraphColor_Gain, kDefaultWeightGraphColorGain);
        EXPECT_EQ(store.wstrOstrin.size() <= kSettingTextChars, true);
    }

    std::wstring path = dir / L"absurd.ini";
    ASSERT_TRUE(qvt_test::WriteFileBytes(path, "[OstrinVadavuvu_v5]\r\niLanguage=7\r\niInterval=99999999999999\r\n"
                                               "iWeightGraphColor_Gain=-99999999999999\r\nenLabel=yes\r\n"
                                               "iSaveFolders=12abc\r\n"));
    CSettingsStore store;
    LoadProgramSettings(store, ProgramKind::Config, path);
    // The store keeps the odd 7 as read, but LanguageIndex is limited to 1, so that code choosing
    // texts by it stays within the two languages.
    EXPECT_EQ(store.iLanguage, 7);
    EXPECT_EQ(LanguageIndex, 1);
    EXPECT_EQ(store.iInterval, INT_MAX);
    // The presets replace -1, not negative numbers in general, so the value limited to INT_MIN
    // remains.
    EXPECT_EQ(store.iWeightGraphColor_Gain, INT_MIN);
    EXPECT_EQ(store.enLabel, 0);
    EXPECT_EQ(store.iSaveFolders, 12);
}

// The real start-up of each program kind from a program placed in a game folder.
TEST(SettingsPresets, ProgramStartUpReadsTheIniBesideTheProgram)
{
    TempDir dir(L"settings-startup");
    std::wstring tools = dir / L"OstrinVadavuvu";
    CreateDirectoryW(tools.c_str(), nullptr);
    ASSERT_TRUE(qvt_test::WriteFileBytes(tools + L"\\Qvt.ini", "[OstrinVadavuvu_v5]\r\nwstrOstrin=game.exe\r\n"
                                                               "enLabel=1\r\niWeightGraphColor_Lose=-1\r\n"));
    // The INI file has no iLanguage, so the expected value comes from the language of the run.
    const wchar_t* expectedLanguage = IsJapaneseRun() ? L"1" : L"0";
    for (const wchar_t* mode : {L"config", L"launcher"}) {
        SCOPED_TRACE(WideToUtf8(mode));
        // Both modes reuse one output file; RunProbe deletes it first, so results of the previous
        // mode cannot leak in.
        ProbeResult result = RunProbe(tools + L"\\probe.exe", mode, dir / L"out.txt");
        ASSERT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.Get(L"wstrOstrin"), L"game.exe");
        EXPECT_EQ(result.Get(L"enLabel"), L"1");
        EXPECT_EQ(result.Get(L"iLanguage"), expectedLanguage);
        EXPECT_EQ(result.Get(L"LanguageIndex"), expectedLanguage);
        // 11534255 is 0xAFFFAF, the preset for this colour. Config replaces the stored -1 with it,
        // while the launcher passes the -1 through.
        EXPECT_EQ(result.Get(L"iWeightGraphColor_Lose"), std::wstring(mode) == L"config" ? L"11534255" : L"-1");
        EXPECT_EQ(result.Get(L"iInterval"), std::wstring(mode) == L"config" ? L"300" : L"0");
        // Only the bracket is checked, because the rest depends on the build date and the
        // language.
        EXPECT_EQ(result.Get(L"BuildLabel").substr(0, 1), L"[");
    }
    // The library reads the same file from the game program's side.
    ProbeResult result = RunProbe(dir / L"game.exe", L"library", dir / L"out.txt");
    ASSERT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.Get(L"wstrOstrin"), L"game.exe");
    EXPECT_EQ(result.Get(L"iWeightGraphColor_Lose"), L"11534255");
    EXPECT_EQ(result.Get(L"iWeightGraphColor_Gain"), L"10198015");
    // The library fills in colours but no interval, so the missing key leaves the initial 0.
    EXPECT_EQ(result.Get(L"iInterval"), L"0");
    EXPECT_EQ(result.Get(L"iLanguage"), expectedLanguage);
}

TEST(SettingsStore, PathLongerThanTheLimitIsKeptWhole)
{
    // The two limits differ: a section name of 300 characters is cut to 259, while the path of 3 +
    // 300 + 8 = 311 characters stays whole, since a shortened path would name another file.
    // Nothing is read or written here.
    CSettingsStore store;
    std::wstring path = L"C:\\" + std::wstring(300, L'd') + L"\\Qvt.ini";
    store.SetLocation(std::wstring(300, L's'), path);
    EXPECT_EQ(store.Section().size(), 259u);
    EXPECT_EQ(store.IniPath(), path);
}

} // namespace
