// The music bridge's decisions: MCI commands, the map-change resend, the event rules and the
// request record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/records.h"
#include "ingame/game_arrays.h"
#include "ingame/music/music_logic.h"

namespace {

// Shift-JIS names of character 57.
const char kThievesBoss[] = "\x93\x90\x91\xaf\x92\x63\x82\xcc\x93\xaa\x97\xcc\x82\xcc\x83\x4b\x83\x8b"; // 盗賊団の頭領のガル
// This name and the next share every byte from 92 63 through 83 4B with the thieves' name, so only
// the characters before 92 63 can tell the three bosses apart.
const char kImoutoBoss[] = "\x96\x85\x92\x63\x82\xcc\x93\xaa\x97\xcc\x82\xcc\x83\x4b";              // 妹団の頭領のガ
const char kBabyBoss[] = "\x83\x78\x83\x43\x83\x78\x81\x5b\x92\x63\x82\xcc\x93\xaa\x97\xcc\x82\xcc\x83\x4b";
// The three vendor names all start with 8D 73 8F A4 and end with 82 CC 83 4B; the bytes between
// decide which vendor's tracks are expected.
const char kVendor[] = "\x8d\x73\x8f\xa4\x90\x6c\x82\xcc\x83\x4b";                                   // 行商人のガ
const char kImoutoVendor[] = "\x8d\x73\x8f\xa4\x96\x85\x82\xcc\x83\x4b";
const char kBabyVendor[] = "\x8d\x73\x8f\xa4\x83\x78\x83\x43\x83\x78\x81\x5b\x82\xcc\x83\x4b";
const char kAmbushJa[] = "\x8f\x50\x8c\x82\x82\xbe\x81\x49\x20\x28\x8d\xc5\x82\xe0\x8b\xdf\x82\xa2\x8a\x58\x82\xdc"
                         "\x82\xc5\x82\xcc\x8b\x97\x97\xa3\x3a\x31\x32\x29";

// Copies the first sendCount entries into strings, so that the tests compare text and order rather
// than pointers. Entries past sendCount are not read.
std::vector<std::string> Sends(const MusicEventActions& actions)
{
    std::vector<std::string> sends;
    for (int i = 0; i < actions.sendCount; ++i)
        sends.emplace_back(actions.sends[i]);
    return sends;
}

} // namespace

TEST(MciMusicCommand, EachKindOfCommand)
{
    // Commands that carry no path must still give an empty, terminated path, because the loop
    // compares it for each row. The loop value is 0xFFFF just for the play with "notify".
    struct Case {
        const char* command;
        MciMusicKind kind;
        const char* path;
        int32_t loop;
    };
    // A path starts at offset 5, after "open ", and runs up to the space before "alias". In "open
    // alias bgm" that space is at offset 4, giving a length of -1; with two spaces it is at offset
    // 5, giving 0. Text between the file name and "alias", such as "type sequencer", stays in the
    // path.
    const Case cases[] = {
        {"open C:\\game\\user\\music\\town_qvt.mid alias bgm", MciMusicKind::Open, "C:\\game\\user\\music\\town_qvt.mid", 0},
        {"open C:\\My Music\\a b.mid type sequencer alias bgm", MciMusicKind::Open,
         "C:\\My Music\\a b.mid type sequencer", 0},
        {"open x.mid", MciMusicKind::Ignore, "", 0},      // no alias
        {"open alias bgm", MciMusicKind::Ignore, "", 0},  // n below 0
        {"open  alias bgm", MciMusicKind::Ignore, "", 0}, // n of 0
        {"play bgm notify", MciMusicKind::Play, "", 0xFFFF},
        {"play bgm from 0", MciMusicKind::Play, "", 0},
        {"stop bgm", MciMusicKind::Stop, "", 0},
        {"close bgm", MciMusicKind::Close, "", 0},
        {"status bgm mode", MciMusicKind::Ignore, "", 0},
        {"playbgm", MciMusicKind::Ignore, "", 0},
        {"", MciMusicKind::Ignore, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        MciMusicCommand parsed = ParseMciMusicCommand(c.command);
        EXPECT_EQ(parsed.kind, c.kind);
        EXPECT_STREQ(parsed.path, c.path);
        EXPECT_EQ(parsed.loop, c.loop);
    }
    EXPECT_EQ(ParseMciMusicCommand(nullptr).kind, MciMusicKind::Ignore);
}

TEST(MciMusicCommand, APathMustFitTheBuffer)
{
    // 259 characters and the terminator take 260 places, the longest path accepted. With one more
    // character the command is ignored as a whole rather than cut, unlike the name in
    // FillMusicRequest.
    std::string longest(259, 'a');
    MciMusicCommand fits = ParseMciMusicCommand(("open " + longest + " alias bgm").c_str());
    EXPECT_EQ(fits.kind, MciMusicKind::Open);
    EXPECT_EQ(std::string(fits.path), longest);
    EXPECT_EQ(ParseMciMusicCommand(("open " + longest + "a alias bgm").c_str()).kind, MciMusicKind::Ignore);
}

TEST(MapChangeResend, FiveTextsOnANewMapResendOnce)
{
    // The object keeps the last map and the countdown between calls, while the played flag belongs
    // to the caller and is cleared through the argument.
    CMapChangeResend resend;
    bool played = false;
    // The first map after the start: the countdown runs from the start value.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(resend.OnText(7, played, true)) << i;
    EXPECT_TRUE(resend.OnText(7, played, true));
    EXPECT_EQ(resend.LastMapId(), 7);
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(resend.OnText(7, played, true));

    // Map 2 resends nothing; the played flag blocks one resend and is cleared.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(resend.OnText(2, played, true));
    // The countdown on map 2 still runs out and records the map, even though no resend comes of
    // it.
    EXPECT_EQ(resend.LastMapId(), 2);
    played = true;
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(resend.OnText(9, played, true));
    // The fifth text on map 9 used up the flag in place of a resend, so map 11 gets its resend at
    // the fifth text again.
    EXPECT_FALSE(played);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(resend.OnText(11, played, true));
    EXPECT_TRUE(resend.OnText(11, played, true));
}

TEST(MapChangeResend, ACountdownIsNotResetByAReturnToTheOldMap)
{
    CMapChangeResend resend;
    bool played = false;
    // Settles map 4 as the last map, so that the texts on map 6 below start a new countdown.
    for (int i = 0; i < 5; ++i)
        resend.OnText(4, played, true);
    // Two of the five texts for map 6 are counted here. The text on map 4 leaves the count alone,
    // so three more complete it.
    EXPECT_FALSE(resend.OnText(6, played, true));
    EXPECT_FALSE(resend.OnText(6, played, true));
    EXPECT_FALSE(resend.OnText(4, played, true)); // back on the old map: no count
    EXPECT_FALSE(resend.OnText(6, played, true));
    EXPECT_FALSE(resend.OnText(6, played, true));
    EXPECT_TRUE(resend.OnText(6, played, true)); // the fifth text on map 6
}

TEST(MapChangeResend, NothingIsResentBeforeARealTrackWasSent)
{
    CMapChangeResend resend;
    bool played = false;
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(resend.OnText(7, played, false));
    // The map is recorded although nothing was sent. Later texts on map 7 therefore start no
    // countdown, even once a real track exists.
    EXPECT_EQ(resend.LastMapId(), 7);
}

TEST(MusicEvents, ArrivalOnMap2ByTheNameOfCharacter57)
{
    struct Case {
        // A row can match by the name or by the drawn text: "Ulla" is no vendor's name, and that
        // row passes through its text alone.
        const char* name;
        const char* text;
        std::vector<std::string> sends;
        // The baby boss sends nothing on arrival and only sets this action. In the game run the
        // next play then goes out as mcQvtBabyDan with loop 65535, and the play after it as
        // town_qvt.mid again.
        bool babyDan;
        bool vendor;
    };
    const Case cases[] = {
        {kThievesBoss, "", {"mcQvtThieves"}, false, false},
        {"the Rogue Boss of the hills", "", {"mcQvtThieves"}, false, false},
        {kImoutoBoss, "", {"mcQvtImoutoDan"}, false, false},
        {kBabyBoss, "", {}, true, false},
        {kVendor, "", {"mcQvtTrader"}, false, true},
        {"Ulla", "You meet The Wandering Vendor.", {"mcQvtTrader"}, false, true},
        {kImoutoVendor, "", {"mcQvtImoutoTrader"}, false, true},
        {kBabyVendor, "", {"mcQvtBabyTrader"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMusicEvents events;
        // The fields are the map, the name of character 57, the drawn text, the battle state and
        // the raid state. Starting on map 5 makes the next call a real change to map 2.
        events.Check({5, c.name, "", false, false});
        EXPECT_FALSE(events.NeedsName(5));
        EXPECT_TRUE(events.NeedsName(2));
        MusicEventActions actions = events.Check({2, c.name, c.text, false, false});
        EXPECT_EQ(Sends(actions), c.sends);
        EXPECT_EQ(actions.setBabyDan, c.babyDan);
        // The vendor flag outlives the arrival flag, because the raid rule needs it on later
        // texts.
        EXPECT_EQ(events.Vendor(), c.vendor);
        EXPECT_FALSE(events.Arrival()) << "the rule clears the arrival flag";
        // Once only.
        actions = events.Check({2, c.name, c.text, false, false});
        EXPECT_EQ(actions.sendCount, 0);
        EXPECT_FALSE(actions.setBabyDan);
    }
}

TEST(MusicEvents, AnOrdinaryOrUnknownNameKeepsTheArrivalFlag)
{
    CMusicEvents events;
    // The first check of a new object already counts as an arrival when it is on map 2. A null
    // name matches no rule, so the flag waits for a later text with a usable name.
    EXPECT_EQ(events.Check({2, nullptr, "", false, false}).sendCount, 0);
    EXPECT_TRUE(events.Arrival());
    EXPECT_EQ(events.Check({2, "Member57", "", false, false}).sendCount, 0);
    EXPECT_TRUE(events.Arrival());
    // The name becomes a boss's while the player is still there.
    EXPECT_EQ(Sends(events.Check({2, kThievesBoss, "", false, false})), std::vector<std::string>{"mcQvtThieves"});
    // Leaving map 2 clears both flags.
    CMusicEvents leaving;
    leaving.Check({2, "Member57", "", false, false});
    leaving.Check({3, "Member57", "", false, false});
    EXPECT_FALSE(leaving.Arrival());
    EXPECT_FALSE(leaving.NeedsName(3));
}

TEST(MusicEvents, RaidWhileTheVendorIsThere)
{
    struct Case {
        const char* name;
        const char* arrival;
        const char* raid;
    };
    const Case cases[] = {
        {kVendor, "mcQvtTrader", "mcQvtRaid"},
        {kImoutoVendor, "mcQvtImoutoTrader", "mcQvtImoutoRaid"},
        {kBabyVendor, "mcQvtBabyTrader", "mcQvtBabyRaid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrival);
        CMusicEvents events;
        EXPECT_EQ(Sends(events.Check({2, c.name, "", false, false})), std::vector<std::string>{c.arrival});
        EXPECT_EQ(events.Check({2, c.name, "", false, false}).sendCount, 0);
        // The raid track follows the kind of vendor seen on arrival. Sending it clears the vendor
        // flag, so the raid state staying on does not send it again.
        EXPECT_EQ(Sends(events.Check({2, c.name, "", false, true})), std::vector<std::string>{c.raid});
        EXPECT_FALSE(events.Vendor());
        EXPECT_EQ(events.Check({2, c.name, "", false, true}).sendCount, 0);
    }
    // The raid state already at arrival: the vendor's track, then the raid's, from one text.
    CMusicEvents both;
    // One text can produce three sends, in this order. The raid rule has to run after the arrival
    // rule, which sets the vendor flag it depends on.
    EXPECT_EQ(Sends(both.Check({2, kVendor, "", true, true})),
              (std::vector<std::string>{"mcQvtBattle", "mcQvtTrader", "mcQvtRaid"}));
}

TEST(MusicEvents, BattleTexts)
{
    EXPECT_TRUE(IsBattleText(true, false, kAmbushJa, "", ""));
    EXPECT_TRUE(IsBattleText(true, true, kAmbushJa, "", ""));
    EXPECT_FALSE(IsBattleText(false, false, kAmbushJa, "", ""));
    // The two earlier texts are passed oldest first: the game draws "Ambush!", "Danger!" and then
    // "Level: 4", and the newest one leads the arguments.
    EXPECT_TRUE(IsBattleText(true, true, "Level: 12", "Ambush!", "Danger rises."));
    EXPECT_TRUE(IsBattleText(true, true, "LEVEL: 3", "an ambush! ", "DANGER"));
    EXPECT_FALSE(IsBattleText(true, false, "Level: 12", "Ambush!", "Danger")) << "English texts in a Japanese game";
    EXPECT_FALSE(IsBattleText(true, true, "Level: 12", "Danger", "Ambush!")) << "out of order";
    EXPECT_FALSE(IsBattleText(false, true, "Level: 12", "Ambush!", "Danger"));
    CMusicEvents events;
    // The battle rule depends on neither map 2 nor a name.
    EXPECT_EQ(Sends(events.Check({7, nullptr, "", true, false})), std::vector<std::string>{"mcQvtBattle"});
}

TEST(ContainsFoldedSjis, FoldsOnlySingleByteLetters)
{
    EXPECT_TRUE(ContainsFoldedSjis("A Rogue BOSS", "rogue boss"));
    EXPECT_TRUE(ContainsFoldedSjis("x", ""));
    EXPECT_FALSE(ContainsFoldedSjis(nullptr, "a"));
    // 襲 is 8F 50 ('P' as its second byte): "p" must not match inside it, nor 8F 70 match 8F 50.
    EXPECT_FALSE(ContainsFoldedSjis("\x8f\x50", "p"));
    // 50 and 70 differ just as "P" and "p" do, so folding second bytes would make two different
    // characters equal.
    EXPECT_FALSE(ContainsFoldedSjis("\x8f\x50", "\x8f\x70"));
    EXPECT_TRUE(ContainsFoldedSjis("a\x8f\x50p", "P"));
    // A match never starts on a second byte: 82 CC 82 is not "CC 82" searched from the middle.
    EXPECT_FALSE(ContainsFoldedSjis("\x82\xcc\x82\xa0", "\xcc\x82"));
    // A drawn text is only the bytes the game counted: a match may not run on into the rest of its
    // buffer, nor a double-byte step cross the end.
    EXPECT_FALSE(ContainsFoldedSjis(std::string_view("the wandering vendor", 10), "the wandering vendor"));
    // The first 30 bytes end with the full stop after "vendor", so the whole phrase lies inside
    // the counted part.
    EXPECT_TRUE(ContainsFoldedSjis(std::string_view("You meet the wandering vendor. Then", 30), "wandering vendor"));
    EXPECT_FALSE(ContainsFoldedSjis(std::string_view("\x82\xcc", 1), "\x82\xcc"));
    // Six bytes hold only the first three characters of the ambush text, too few for a match.
    EXPECT_FALSE(IsBattleText(true, false, std::string_view(kAmbushJa, 6), "", ""));
}

TEST(MusicRequestFill, WordsOfGdataAndOfTheAreasRecord)
{
    // adata holds eight records of 40 words, for areas 0 to 7. Filling gdata with 1000 + i makes a
    // read of a wrong word show up as a wrong value.
    std::vector<int32_t> gdata(100), adata(40 * 8);
    for (size_t i = 0; i < gdata.size(); ++i)
        gdata[i] = static_cast<int32_t>(1000 + i);
    gdata[11] = 12;
    gdata[12] = 24;
    gdata[13] = 13;
    gdata[20] = 5;
    gdata[22] = -7;
    adata[5 * 40 + 0] = 77;
    adata[5 * 40 + 16] = 5001;
    GameArrays arrays{};
    // The size is in bytes: 100 words of 4. The entry points into the vector, so the later changes
    // to gdata[20] are seen without setting it up again, and the vector must not be resized.
    arrays.save[kArrayGdata] = {reinterpret_cast<const uint8_t*>(gdata.data()), 400, kArrayFound};
    arrays.save[kArrayAdata] = {reinterpret_cast<const uint8_t*>(adata.data()), 40 * 8 * 4, kArrayFound};

    MusicRequestRecord record;
    FillMusicRequest(record, arrays, "C:\\game\\user\\music\\town_qvt.mid", 0xFFFF);
    EXPECT_STREQ(record.name, L"C:\\game\\user\\music\\town_qvt.mid");
    EXPECT_EQ(record.month, 12);
    EXPECT_EQ(record.day, 24);
    EXPECT_EQ(record.hour, 13);
    EXPECT_EQ(record.area, 5);
    EXPECT_EQ(record.areaWord0, 77);
    EXPECT_EQ(record.mapObjId, 5001);
    EXPECT_EQ(record.gameWord22, -7);
    EXPECT_EQ(record.loop, 0xFFFF);

    // An area past adata's end, or a negative one, gives 0; no arrays give 0 everywhere.
    gdata[20] = 8;
    // Area 8 would start at word 8 * 40 = 320, the first one past the end. The record is reused,
    // so the old 77 and 5001 must be overwritten with 0.
    FillMusicRequest(record, arrays, "x", 0);
    EXPECT_EQ(record.areaWord0, 0);
    EXPECT_EQ(record.mapObjId, 0);
    gdata[20] = -1;
    FillMusicRequest(record, arrays, "x", 0);
    EXPECT_EQ(record.mapObjId, 0);
    GameArrays none{};
    FillMusicRequest(record, none, nullptr, 0);
    EXPECT_STREQ(record.name, L"");
    EXPECT_EQ(record.month + record.day + record.hour + record.area + record.gameWord22, 0);

    // A name longer than the record's field is cut and stays terminated.
    std::string longName(400, 'n');
    FillMusicRequest(record, arrays, longName.c_str(), 0);
    EXPECT_EQ(std::wstring(record.name), std::wstring(259, L'n'));
}

TEST(MusicConditionTracks, TheTenPseudoTracks)
{
    for (const char* track : MusicConditionTracks)
        EXPECT_TRUE(IsPseudoTrack(track)) << track;
    // The comparison is case-sensitive: this differs from mcQvtBattle only in its "q".
    EXPECT_FALSE(IsPseudoTrack("mcqvtBattle"));
    EXPECT_FALSE(IsPseudoTrack("town.mid"));
}
