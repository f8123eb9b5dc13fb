// The library's pet feed in the test game, with the probe as the launcher's pet window: the
// records sent while frames run, the icon strip in the tool folder, and what happens without the
// launcher, without the character sheet and without the character names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/records.h"
#include "ingame/pet/pet_feed_logic.h"
#include "tests/hostgame/game_fixture.h"
#include "tests/pet/party_scenario.h"
#include "tests/pet/pet_bitmaps.h"

namespace {

using qvt_test::GameRunOptions;
using qvt_test::GameRunResult;
using qvt_test::RunGame;
using qvt_test::TempDir;

std::string FromHex(const std::string& hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16));
    return bytes;
}

// The record blocks the probe's pet window received, in order; a line that is not a whole block
// fails the test.
std::vector<PetRecordSet> PetBlocks(const GameRunResult& run)
{
    std::vector<PetRecordSet> blocks;
    const std::string prefix = "copydata petinfo ";
    for (const std::string& line : run.probeLog) {
        if (line.rfind(prefix, 0) != 0)
            continue;
        const std::string head = "16 1792 "; // records, bytes
        EXPECT_EQ(line.compare(prefix.size(), head.size(), head), 0) << line.substr(0, 40);
        std::string bytes = FromHex(line.substr(line.rfind(' ') + 1));
        EXPECT_EQ(bytes.size(), sizeof(PetRecordSet));
        PetRecordSet block{};
        std::memcpy(block.data(), bytes.data(), std::min(bytes.size(), sizeof block));
        blocks.push_back(block);
    }
    return blocks;
}

// Seconds of the game's "localtime" result line.
int SecondsOf(const std::string& line)
{
    int h = 0, m = 0, s = 0;
    size_t at = line.find(':');
    if (at == std::string::npos || at < 2)
        return 0;
    std::sscanf(line.c_str() + at - 2, "%d:%d:%d", &h, &m, &s);
    return h * 3600 + m * 60 + s;
}

std::vector<std::string> Boxes(const GameRunResult& run)
{
    return GameRunResult::All(run.watchdogLog, "box ");
}

class PetFeedEndToEnd : public testing::Test {
protected:
    GameRunResult Run(const std::string& party, bool withProbe = true, bool withSheet = true)
    {
        EXPECT_TRUE(pet_test::WritePartyPictures(folder.Path(), withSheet));
        GameRunOptions options;
        options.scenario = "window Ostrin ver 1.22\nplugins\n" + party + "exit 5\n";
        options.qvtIni = qvt_test::QvtIni({"iLanguage=0", "enPetInfo=1"});
        options.withProbe = withProbe;
        return RunGame(folder, options);
    }
    std::string Strip()
    {
        std::string bytes;
        qvt_test::ReadFileBytes(folder / L"OstrinVadavuvu\\peticons.bmp", bytes);
        return bytes;
    }

    TempDir folder{L"pet-feed-e2e"};
};

TEST_F(PetFeedEndToEnd, RecordsOncePerSecondAndTheStripRebuiltWhenAMemberJoins)
{
    GameRunResult run = Run(pet_test::PartySetup(false) + "localtime\n" + pet_test::Frames(20, 100) +
                            pet_test::PartyJoin() + pet_test::Frames(20, 100) + "localtime\n");
    ASSERT_TRUE(run.started);
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    EXPECT_TRUE(Boxes(run).empty()) << run.Dump();

    std::vector<PetRecordSet> blocks = PetBlocks(run);
    std::vector<std::string> times = GameRunResult::All(run.result, "localtime ");
    ASSERT_EQ(times.size(), 2u);
    int elapsed = SecondsOf(times[1]) - SecondsOf(times[0]);
    ASSERT_GE(blocks.size(), 2u) << run.Dump();
    EXPECT_LE(static_cast<int>(blocks.size()), elapsed + 2) << elapsed;

    const PetRecordSet& first = blocks.front();
    EXPECT_STREQ(first[0].name, "Aldreth");
    EXPECT_EQ(first[0].state, 1);
    EXPECT_EQ(first[0].level, 12);
    EXPECT_EQ(first[0].exp, 100);
    EXPECT_EQ(first[0].expNext, 180);
    EXPECT_EQ(first[0].hp, 2147483647);
    EXPECT_EQ(first[0].hpMax, 50);
    EXPECT_EQ(first[0].mp, 5);
    EXPECT_EQ(first[0].mpMax, 9);
    EXPECT_EQ(first[0].st, 70);
    EXPECT_EQ(first[0].stMax, 80);
    EXPECT_EQ(first[0].areaWord16, 31);
    EXPECT_STREQ(first[1].name, "Pochi");
    EXPECT_EQ(first[1].chipId, 70);
    EXPECT_EQ(first[1].hp, 21);
    EXPECT_EQ(first[2].chipId, 1070);
    EXPECT_EQ(first[2].state, 6);
    EXPECT_STREQ(first[3].name, "Kuro");
    EXPECT_EQ(first[3].state, 7);
    EXPECT_STREQ(first[4].name, "Member4");
    EXPECT_EQ(first[4].state, 0);
    EXPECT_EQ(first[15].state, 0);

    const PetRecordSet& last = blocks.back();
    EXPECT_EQ(last[4].state, 1);
    EXPECT_EQ(last[4].chipId, 40);
    EXPECT_EQ(last[4].hp, 24);

    // The strip as it was rebuilt after the join.
    std::string strip = Strip();
    ASSERT_EQ(strip.size(), 110646u);
    uint8_t headers[kPetStripHeaderBytes];
    WritePetStripHeaders(headers);
    EXPECT_EQ(strip.compare(0, sizeof headers, reinterpret_cast<const char*>(headers), sizeof headers), 0);
    for (auto [x, y] : {std::pair{0, 0}, {8, 0}, {20, 30}, {47, 47}})
        EXPECT_EQ(pet_test::StripPixel(strip, 0, x, y), pet_test::PlayerPictureColor(x, y)) << x << "," << y;
    for (int icon : {1, 2}) {
        EXPECT_EQ(pet_test::StripPixel(strip, icon, 0, 0), pet_test::SheetTileColor(70)) << icon;
        EXPECT_EQ(pet_test::StripPixel(strip, icon, 47, 47), pet_test::SheetTileColor(70)) << icon;
    }
    EXPECT_EQ(pet_test::StripPixel(strip, 3, 24, 24), pet_test::kChip5Color);
    EXPECT_EQ(pet_test::StripPixel(strip, 4, 24, 24), pet_test::SheetTileColor(40));
    EXPECT_EQ(pet_test::StripPixel(strip, 5, 24, 24), pet_test::SheetTileColor(0));
}

// Nothing that goes into the strip or the records changes for seconds of frames, then the party
// count changes with the same chips and layers, then a member joins with a new chip: one strip
// for the start and one for the join. The record blocks still come (the window's filter applies from
// the next block on) and follow each state of the party.
TEST_F(PetFeedEndToEnd, TheStripIsMadeAgainOnlyWhenWhatGoesIntoItChanged)
{
    const std::string strip = "OstrinVadavuvu\\peticons.bmp";
    GameRunResult run = Run(pet_test::PartySetup(false) + pet_test::Frames(15, 100) +
                            "waitfile " + strip + " 60000\ndeletefile " + strip + "\n" +
                            "setword cdata 1500 0\n" + // Kuro (chip 5) leaves: the count changes, the chips do not
                            pet_test::Frames(15, 100) + "readfile " + strip + "\n" + pet_test::PartyJoin() +
                            pet_test::Frames(15, 100) + "readfile " + strip + "\n");
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    SCOPED_TRACE(run.Dump());
    std::vector<std::string> reads = GameRunResult::All(run.result, "readfile ");
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0], "readfile -1") << "the strip was built again from the same chips and layers";
    EXPECT_EQ(reads[1].rfind("readfile 110646 ", 0), 0u) << "the join's new chip needs a new strip";

    std::vector<PetRecordSet> blocks = PetBlocks(run);
    ASSERT_GE(blocks.size(), 3u);
    EXPECT_EQ(blocks.front()[3].state, 7);
    EXPECT_EQ(blocks.back()[4].state, 1);
}

TEST_F(PetFeedEndToEnd, WithoutTheLauncherTheStripIsStillWritten)
{
    GameRunResult run = Run(pet_test::PartySetup(false) + pet_test::Frames(5, 50), false);
    ASSERT_TRUE(run.started);
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    std::string strip = Strip();
    ASSERT_EQ(strip.size(), 110646u);
    EXPECT_EQ(pet_test::StripPixel(strip, 1, 10, 10), pet_test::SheetTileColor(70));
}

TEST_F(PetFeedEndToEnd, AMissingSheetGivesBlackIconsAndTheGameRunsOn)
{
    GameRunResult run = Run(pet_test::PartySetup(false) + pet_test::Frames(5, 50), true, false);
    ASSERT_TRUE(run.started);
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    EXPECT_EQ(GameRunResult::Count(run.result, "frame 1"), 5);
    std::string strip = Strip();
    ASSERT_EQ(strip.size(), 110646u);
    EXPECT_EQ(pet_test::StripPixel(strip, 1, 10, 10), RGB(0, 0, 0));
    EXPECT_EQ(pet_test::StripPixel(strip, 3, 10, 10), pet_test::kChip5Color); // its own picture
    EXPECT_FALSE(PetBlocks(run).empty());
}

TEST_F(PetFeedEndToEnd, NothingWhileTheNamesAreUnknown)
{
    // No name table: the search for it fails (its message is answered) and the feed stays idle.
    std::string party = pet_test::PartySetup(false);
    party.replace(party.find("names Aldreth\n"), 14, "");
    party.erase(party.find("charname"), party.find("text 10 560") - party.find("charname"));
    GameRunResult run = Run(party + pet_test::Frames(15, 100));
    ASSERT_TRUE(run.started);
    ASSERT_EQ(run.exitCode, 5) << run.Dump();
    EXPECT_TRUE(PetBlocks(run).empty()) << run.Dump();
    EXPECT_TRUE(Strip().empty());
}

} // namespace
