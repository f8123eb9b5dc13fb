// The music bridge in the test game: the game's MCI commands and hmm.dll calls, the map-change
// resend and the event tracks arrive at the probe's "Music Control Panel" as music requests; with
// the feature off the game's own calls run unchanged.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "common/records.h"
#include "tests/hostgame/game_fixture.h"

namespace {

using qvt_test::GameRunOptions;
using qvt_test::GameRunResult;
using qvt_test::RunGame;
using qvt_test::TempDir;

// One request as the probe's music window received it.
struct Request {
    unsigned long kind = 0;
    unsigned long size = 0;
    std::string name; // the record's name, ASCII only
    MusicRequestRecord record{};
};

std::vector<Request> Requests(const GameRunResult& run)
{
    std::vector<Request> requests;
    const std::string prefix = "copydata music ";
    for (const std::string& line : run.probeLog) {
        if (line.rfind(prefix, 0) != 0)
            continue;
        Request request;
        char* rest = nullptr;
        request.kind = std::strtoul(line.c_str() + prefix.size(), &rest, 10);
        request.size = std::strtoul(rest, &rest, 10);
        std::string hex = *rest == ' ' ? rest + 1 : rest;
        std::string bytes;
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes += static_cast<char>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16));
        if (bytes.size() == sizeof(MusicRequestRecord)) {
            std::memcpy(&request.record, bytes.data(), bytes.size());
            for (const wchar_t* c = request.record.name; *c && c < request.record.name + kMusicNameChars; ++c)
                request.name += static_cast<char>(*c);
        }
        requests.push_back(request);
    }
    return requests;
}

// (kind, name, loop) of each request, for compact checks.
std::vector<std::string> Summary(const GameRunResult& run)
{
    std::vector<std::string> summary;
    for (const Request& r : Requests(run))
        summary.push_back(std::to_string(r.kind) + " " + r.name + " " + std::to_string(r.record.loop));
    return summary;
}

using Lines = std::vector<std::string>;

GameRunResult RunMusic(const std::wstring& name, const std::string& scenario, std::vector<std::string> ini)
{
    TempDir folder(name);
    GameRunOptions options;
    options.scenario = "window Ostrin ver 1.22\nplugins\nwritefile town_qvt.mid MThd\nwritefile midi_reset.mid MThd\n" +
                       scenario + "exit 5\n";
    ini.insert(ini.begin(), "iLanguage=0");
    options.qvtIni = qvt_test::QvtIni(ini);
    return RunGame(folder, options);
}

// A loaded save on map `map`: gdata word w of the test game's save holds 0x3000000 + w, adata
// word w holds w (see savefiles).
std::string Save(int map)
{
    return "names Aldreth\nsavefiles save\\sav_A " + std::to_string(map) + "\nloadsave save\\sav_A\n";
}

// Five texts off the message row.
std::string FiveTexts()
{
    std::string texts;
    for (int i = 0; i < 5; ++i)
        texts += "text 10 40 status " + std::to_string(i) + "\n";
    return texts;
}

} // namespace

TEST(MusicBridge, RequestsFromMciAndHmmWithTheFeatureOn)
{
    const std::string mci = "mci open town_qvt.mid alias bgm\n"
                            "mci play bgm notify\n"
                            "mci play bgm\n"
                            "mci status bgm mode\n"
                            "mci stop bgm\n"
                            "mci close bgm\n"
                            "mci open missing_qvt.mid alias bgm\n"
                            "mci play bgm\n"
                            "mci open x.mid\n"
                            "mci play bgm\n";
    const std::string hmm = "dmload town_qvt.mid\ndmplay 1\ndmstop\n";
    GameRunResult run = RunMusic(L"music-on", Save(7) + mci + hmm, {"enMusicVadavuvu=1"});
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    SCOPED_TRACE(run.Dump());
    EXPECT_EQ(Summary(run), (Lines{"0 town_qvt.mid 65535", "0 town_qvt.mid 0", "2  0", "3  0",
                                   // A file that does not exist keeps the path of the command; an open
                                   // without an alias changes nothing.
                                   "0 missing_qvt.mid 0", "0 missing_qvt.mid 0",
                                   "0 town_qvt.mid 1", "2  0", "3  0"}));
    for (const Request& r : Requests(run))
        EXPECT_EQ(r.size, r.kind == MUSIC_REQ_PLAY ? 552ul : 0ul);
    // Every command answers 0, and none reaches the game's own MCI or hmm.dll.
    EXPECT_EQ(GameRunResult::Count(run.result, "mci 0 "), 10);
    EXPECT_EQ(GameRunResult::Count(run.result, "dmload 0"), 1);
    EXPECT_EQ(GameRunResult::Count(run.pluginLog, "DM"), 0);

    // The record carries the date, the area and its record's words from the loaded save.
    std::vector<Request> requests = Requests(run);
    ASSERT_FALSE(requests.empty());
    const MusicRequestRecord& record = requests[0].record;
    EXPECT_EQ(record.month, 0x3000000 + 11);
    EXPECT_EQ(record.day, 0x3000000 + 12);
    EXPECT_EQ(record.hour, 0x3000000 + 13);
    EXPECT_EQ(record.area, 7);
    EXPECT_EQ(record.areaWord0, 7 * 40);
    EXPECT_EQ(record.mapObjId, 7 * 40 + 16);
    EXPECT_EQ(record.gameWord22, 0x3000000 + 22);
}

TEST(MusicBridge, WithTheFeatureOffTheGamesOwnCallsRun)
{
    GameRunResult run = RunMusic(L"music-off", "mci open town_qvt.mid alias bgm\nmci play bgm\nmci close bgm\n"
                                               "dmload town_qvt.mid\ndmplay 1\ndmstop\n",
                                 {"enMusicVadavuvu=0"});
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    SCOPED_TRACE(run.Dump());
    EXPECT_TRUE(Requests(run).empty());
    EXPECT_EQ(GameRunResult::Find(run.pluginLog, "DMLOADFNAME "), "DMLOADFNAME 0 town_qvt.mid 0 0");
    EXPECT_EQ(GameRunResult::Find(run.pluginLog, "DMPLAY "), "DMPLAY 1 0 0 0");
    EXPECT_EQ(GameRunResult::Find(run.pluginLog, "DMSTOP "), "DMSTOP 0 0 0 0");
}

TEST(MusicBridge, SuppressedRestartKeepsThePathAndSendsNoStop)
{
    GameRunResult run = RunMusic(L"music-suppress", "dmload town_qvt.mid\ndmload midi_reset.mid\ndmplay 0\ndmstop\n",
                                 {"enMusicVadavuvu=1", "enMusicVadavuvu_SupressRestart=1"});
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    EXPECT_EQ(Summary(run), (Lines{"0 town_qvt.mid 0"})) << run.Dump();
    EXPECT_EQ(GameRunResult::Count(run.pluginLog, "DM"), 0) << run.Dump();
}

TEST(MusicBridge, MapChangeResendsTheLastRealTrack)
{
    // The first map after loading counts down without a track: nothing is sent then. After a
    // track, five texts on map 9 resend it; five on map 2 do not; an hmm.dll play blocks one.
    const std::string scenario = Save(7) + FiveTexts() +
                                 "mci open town_qvt.mid alias bgm\nmci play bgm\n"
                                 "setword gdata 20 9\n" + FiveTexts() + FiveTexts() +
                                 "setword gdata 20 2\n" + FiveTexts() +
                                 "dmplay 0\nsetword gdata 20 4\n" + FiveTexts();
    GameRunResult run = RunMusic(L"music-resend", scenario, {"enMusicVadavuvu=1"});
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    SCOPED_TRACE(run.Dump());
    EXPECT_EQ(Summary(run), (Lines{"0 town_qvt.mid 0", "0 town_qvt.mid 65535", "0 town_qvt.mid 0"}));
    std::vector<Request> requests = Requests(run);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].record.area, 9);
}

TEST(MusicBridge, EventTracksFromCharacter57AndTheMessageRow)
{
    struct Case {
        const char* name;
        std::string scenario;
        Lines expected;
    };
    const std::string arrive = "text 10 40 a\nsetword gdata 20 2\ntext 10 40 b\n";
    const Case cases[] = {
        {"boss", "charname 57 Ulla the rogue boss\n" + arrive + "text 10 40 c\n", {"0 mcQvtThieves 65535"}},
        {"boss-ja", "charname 57 \\x93\\x90\\x91\\xaf\\x92\\x63\\x82\\xcc\\x93\\xaa\\x97\\xcc\\x82\\xcc\\x83\\x4b\n" + arrive,
         {"0 mcQvtThieves 65535"}},
        {"vendor-raid", "charname 57 \\x8d\\x73\\x8f\\xa4\\x90\\x6c\\x82\\xcc\\x83\\x4b\n" + arrive +
                            "text 10 40 c\nsetword cdata 28509 -3\ntext 10 40 d\ntext 10 40 e\n",
         {"0 mcQvtTrader 65535", "0 mcQvtRaid 65535"}},
        {"babydan", "charname 57 \\x83\\x78\\x83\\x43\\x83\\x78\\x81\\x5b\\x92\\x63\\x82\\xcc\\x93\\xaa\\x97\\xcc\\x82\\xcc\n" +
                        arrive + "mci open town_qvt.mid alias bgm\nmci play bgm notify\nmci play bgm\n",
         {"0 mcQvtBabyDan 65535", "0 town_qvt.mid 0"}},
        {"battle-en", "text 10 580 Welcome home!\ntext 10 580 Ambush!\ntext 10 580 Danger!\ntext 10 580 Level: 4\n"
                      "text 10 40 Level: 4\n",
         {"0 mcQvtBattle 65535"}},
        {"battle-ja", "text 10 580 Welcome home!\ntext 10 580 \\x8f\\x50\\x8c\\x82\\x82\\xbe\\x81\\x49 "
                      "(\\x8d\\xc5\\x82\\xe0\\x8b\\xdf\\x82\\xa2\\x8a\\x58\\x82\\xdc\\x82\\xc5\\x82\\xcc\\x8b\\x97\\x97\\xa3:3)\n",
         {"0 mcQvtBattle 65535"}},
    };
    constexpr size_t kCount = sizeof(cases) / sizeof(cases[0]);
    GameRunResult runs[kCount];
    std::vector<std::thread> threads;
    for (size_t i = 0; i < kCount; ++i) {
        threads.emplace_back([&, i] {
            std::wstring name(cases[i].name, cases[i].name + std::strlen(cases[i].name));
            runs[i] = RunMusic(L"music-event-" + name, Save(5) + cases[i].scenario,
                               {"enMusicVadavuvu=1"});
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (size_t i = 0; i < kCount; ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_EQ(runs[i].exitCode, 5) << runs[i].Dump();
        EXPECT_EQ(Summary(runs[i]), cases[i].expected) << runs[i].Dump();
    }
}
