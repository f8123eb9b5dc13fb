// The library's pet feed in this process: the strip's file layout, where each icon comes from, the
// player's layers, the records filled from a small copy of the game's arrays, the strip built
// from picture files written here, and the records sent to a window of this test.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "common/hub.h"
#include "ingame/attach.h"
#include "ingame/pet/pet_feed.h"
#include "ingame/pet/pet_feed_logic.h"
#include "ingame/pet/pet_strip_worker.h"
#include "tests/pet/party_arrays.h"
#include "tests/pet/pet_bitmaps.h"
#include "tests/support/test_support.h"

namespace {

using pet_test::BitmapPixel;
using pet_test::PartyArrays;
using pet_test::SheetTileColor;

uint32_t Word32(const uint8_t* bytes, size_t at)
{
    uint32_t value;
    std::memcpy(&value, bytes + at, 4);
    return value;
}

TEST(PetStrip, HeadersDescribeA768By48TwentyFourBitBottomUpPicture)
{
    uint8_t headers[kPetStripHeaderBytes];
    std::memset(headers, 0xCC, sizeof headers);
    WritePetStripHeaders(headers);
    EXPECT_EQ(headers[0], 'B');
    EXPECT_EQ(headers[1], 'M');
    EXPECT_EQ(Word32(headers, 2), 110646u);
    EXPECT_EQ(Word32(headers, 6), 0u); // reserved
    EXPECT_EQ(Word32(headers, 10), 54u);
    EXPECT_EQ(Word32(headers, 14), 40u);
    EXPECT_EQ(Word32(headers, 18), 768u);
    EXPECT_EQ(Word32(headers, 22), 48u); // positive: rows bottom-up
    EXPECT_EQ(headers[26] | headers[27] << 8, 1);
    EXPECT_EQ(headers[28] | headers[29] << 8, 24);
    for (size_t at = 30; at < 54; ++at)
        EXPECT_EQ(headers[at], 0) << "byte " << at;
    EXPECT_EQ(kPetStripRowBytes * 48, 110592u);
}

TEST(PetStrip, ChipsShareTheirTileModuloAThousand)
{
    struct Case {
        int32_t word7;
        int32_t chip;
        int x;
        int y;
    };
    const Case cases[] = {
        {70, 70, 192, 96}, {1070, 70, 192, 96}, {0, 0, 0, 0}, {32, 32, 1536, 0}, {33, 33, 0, 48}, {2999, 999, 9 * 48, 30 * 48},
    };
    PartyArrays party;
    for (const Case& c : cases) {
        party.Word(3, 7, c.word7);
        int32_t chip = PetChip(party.View(), 3);
        EXPECT_EQ(chip, c.chip) << c.word7;
        PixelPoint tile = SheetTileOrigin(chip);
        EXPECT_EQ(tile.x, c.x) << c.word7;
        EXPECT_EQ(tile.y, c.y) << c.word7;
    }
    EXPECT_EQ(PetChip(GameArrays{}, 3), 0); // cdata unknown
}

TEST(PetStrip, PlayerLayersInOrderAndHiddenByTheirWords)
{
    PartyArrays party;
    for (size_t word = 1; word <= 15; ++word)
        party.pcc[word] = static_cast<int32_t>(100 + word);
    BodyLayer layers[kMaxBodyLayers];
    size_t count = PlanPlayerLayers(party.View(), layers);
    struct Expected {
        const wchar_t* kind;
        int32_t number;
    };
    const Expected all[] = {{L"mantle", 104}, {L"hairback", 101}, {L"body", 115}, {L"eye", 114},
                            {L"pants", 107},  {L"cloth", 109},    {L"chest", 102}, {L"leg", 103},
                            {L"belt", 105},   {L"glove", 108},    {L"mantleback", 104}, {L"hair", 101},
                            {L"subhair", 110}, {L"etc", 111},     {L"etc", 112},   {L"etc", 113}};
    ASSERT_EQ(count, 16u);
    for (size_t i = 0; i < count; ++i) {
        EXPECT_STREQ(layers[i].kind, all[i].kind) << i;
        EXPECT_EQ(layers[i].number, all[i].number) << i;
    }

    // Words 20-24 hide chest, leg, belt, glove and both mantle layers.
    for (size_t word = 20; word <= 24; ++word)
        party.pcc[word] = 1;
    count = PlanPlayerLayers(party.View(), layers);
    std::vector<std::wstring> kinds;
    for (size_t i = 0; i < count; ++i)
        kinds.push_back(layers[i].kind);
    EXPECT_EQ(kinds, (std::vector<std::wstring>{L"hairback", L"body", L"eye", L"pants", L"cloth", L"hair", L"subhair",
                                                L"etc", L"etc", L"etc"}));
}

TEST(PetRecords, DoublesAreClampedAndTruncated)
{
    struct Case {
        double value;
        int32_t expected;
    };
    const Case cases[] = {
        {3.0e10, INT32_MAX},      {-3.0e10, INT32_MIN},     {2147483647.0, INT32_MAX}, {2147483648.0, INT32_MAX},
        {-2147483648.0, INT32_MIN}, {12.9, 12},             {-12.9, -12},              {0.0, 0},
        {std::numeric_limits<double>::infinity(), INT32_MAX}, {std::nan(""), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampToInt32(c.value), c.expected) << c.value;
}

TEST(PetRecords, FieldsComeFromTheirWords)
{
    PartyArrays party;
    for (size_t i = 0; i < 16; ++i) {
        party.Word(i, 0, static_cast<int32_t>(i % 3));
        party.Word(i, 7, static_cast<int32_t>(1000 + i));
        party.Word(i, 35, static_cast<int32_t>(10 * i));
        party.Word(i, 36, static_cast<int32_t>(10 * i + 7));
        party.Word(i, 38, static_cast<int32_t>(i + 1));
        party.Word(i, 50, 1);
        party.Word(i, 51, 2);
        party.Word(i, 52, static_cast<int32_t>(52 + i));
        party.Word(i, 53, static_cast<int32_t>(53 + i));
        party.Word(i, 55, static_cast<int32_t>(55 + i));
        party.Word(i, 56, static_cast<int32_t>(56 + i));
        party.Word(i, 80, static_cast<int32_t>(i));
        party.AreaWord(i, 16, static_cast<int32_t>(500 + i));
        party.Double(i, 0, 40.75 + i);
        party.Double(i, 1, 80.0 + i);
    }
    party.Double(2, 0, 3.0e10);
    party.Word(4, 80, -1);  // an area number no array holds
    party.Word(5, 80, 100); // one past the last area
    party.Name(0, "Aldreth");
    party.Name(1, "Pochi");

    PetRecordSet records;
    FillPetRecords(party.View(), records);
    const PetRecord& pochi = records[1];
    EXPECT_EQ(pochi.chipId, 1001);
    EXPECT_STREQ(pochi.name, "Pochi");
    EXPECT_EQ(pochi.state, 1);
    EXPECT_EQ(pochi.level, 2);
    EXPECT_EQ(pochi.exp, 10);
    EXPECT_EQ(pochi.expNext, 17);
    EXPECT_EQ(pochi.hp, 41);
    EXPECT_EQ(pochi.hpMax, 81);
    EXPECT_EQ(pochi.mp, 56);
    EXPECT_EQ(pochi.mpMax, 57);
    EXPECT_EQ(pochi.st, 53);
    EXPECT_EQ(pochi.stMax, 54);
    EXPECT_EQ(pochi.areaWord16, 501);
    EXPECT_STREQ(records[0].name, "Aldreth");
    EXPECT_STREQ(records[2].name, ""); // no name in the table
    EXPECT_EQ(records[2].hp, INT32_MAX);
    EXPECT_EQ(records[4].areaWord16, 0);
    EXPECT_EQ(records[5].areaWord16, 0);
    EXPECT_EQ(records[15].chipId, 1015);

    // Without the floating-point array the hit points are the character's words 50 and 51.
    FillPetRecords(party.View(false), records);
    EXPECT_EQ(records[2].hp, 1);
    EXPECT_EQ(records[2].hpMax, 2);

    // Nothing known: every field 0, every name empty.
    FillPetRecords(GameArrays{}, records);
    PetRecordSet zeros{};
    EXPECT_EQ(std::memcmp(records.data(), zeros.data(), sizeof zeros), 0);
}

TEST(PetRecords, NamesAreCutWhereTheGameEndsReading)
{
    PartyArrays party;
    std::string longName(63, 'p');
    party.Name(0, longName.c_str()); // no terminator within the 40 bytes read
    party.Name(7, std::string(63, 'm').c_str());
    PetRecordSet records;
    FillPetRecords(party.View(), records);
    EXPECT_EQ(std::string(records[0].name), std::string(40, 'p'));
    EXPECT_EQ(std::string(records[7].name), std::string(40, 'm'));
    for (const PetRecord& record : records)
        EXPECT_EQ(record.name[kPetNameBytes - 1], 0);
}

// ---- the strip from picture files ----

class PetStripFiles : public testing::Test {
protected:
    PetStripFiles()
    {
        for (const std::wstring& folder : {graphic, user, userGraphic, tool})
            CreateDirectoryW(folder.c_str(), nullptr);
        for (size_t i = 0; i < 16; ++i)
            party.Word(i, 0, 1);
    }
    ~PetStripFiles() override { SetPetBufferAllocator(nullptr); }

    bool Build() { return BuildPetIconStrip(party.View(), {graphic.c_str(), userGraphic.c_str(), tool.c_str()}); }
    std::string Strip()
    {
        std::string bytes;
        qvt_test::ReadFileBytes(dir / L"tool\\peticons.bmp", bytes);
        return bytes;
    }

    qvt_test::TempDir dir{L"petstrip"};
    std::wstring graphic = dir / L"graphic";
    std::wstring user = dir / L"user";
    std::wstring userGraphic = dir / L"user\\graphic";
    std::wstring tool = dir / L"tool";
    PartyArrays party;
};

TEST_F(PetStripFiles, MembersFromTheirPictureOrTheSheetTile)
{
    ASSERT_TRUE(pet_test::WriteCharacterSheet(graphic + L"\\character.bmp", 3));
    ASSERT_TRUE(pet_test::WriteSolidBitmap(userGraphic + L"\\chara_5.bmp", 60, 60, RGB(250, 10, 10)));
    party.Word(1, 7, 70);
    party.Word(2, 7, 1070);
    party.Word(3, 7, 5);    // has a picture of its own
    party.Word(4, 7, 1005); // the same picture
    party.Word(5, 7, 34);
    ASSERT_TRUE(Build());
    std::string strip = Strip();
    ASSERT_EQ(strip.size(), 110646u);
    uint8_t headers[kPetStripHeaderBytes];
    WritePetStripHeaders(headers);
    EXPECT_EQ(strip.compare(0, 54, reinterpret_cast<const char*>(headers), 54), 0);

    // Tile (192, 96) is tile 2 × 33 + 4 = 70 of the sheet.
    for (int icon : {1, 2}) {
        for (auto [x, y] : {std::pair{0, 0}, {47, 47}, {20, 30}})
            EXPECT_EQ(BitmapPixel(strip, 48 * icon + x, y), SheetTileColor(70)) << icon << " " << x << "," << y;
    }
    EXPECT_EQ(BitmapPixel(strip, 48 * 3 + 10, 10), RGB(250, 10, 10));
    EXPECT_EQ(BitmapPixel(strip, 48 * 4 + 47, 47), RGB(250, 10, 10));
    EXPECT_EQ(BitmapPixel(strip, 48 * 5 + 24, 24), SheetTileColor(34));
    EXPECT_EQ(BitmapPixel(strip, 48 * 6 + 24, 24), SheetTileColor(0)); // chip 0
    EXPECT_FALSE(PetIconBuilderRunning);
}

TEST_F(PetStripFiles, PlayersOwnPictureIsTakenWholeAndNoLayerIsUsed)
{
    ASSERT_TRUE(pet_test::WriteBitmap(userGraphic + L"\\qvt_player_icon.bmp", 64, 64,
                                      [](int x, int y) { return RGB(x * 3, y * 3, 77); }));
    party.pcc[15] = 3;
    ASSERT_TRUE(pet_test::WriteSolidBitmap(graphic + L"\\pcc_body_3.bmp", 32, 48, RGB(0, 255, 0)));
    ASSERT_TRUE(Build());
    std::string strip = Strip();
    for (auto [x, y] : {std::pair{0, 0}, {8, 0}, {20, 30}, {47, 47}})
        EXPECT_EQ(BitmapPixel(strip, x, y), RGB(x * 3, y * 3, 77)) << x << "," << y;
}

TEST_F(PetStripFiles, LayersDrawOverEachOtherWithTheirCornerColourTransparent)
{
    party.pcc[1] = 2;  // hair back, later hair
    party.pcc[15] = 3; // body
    // Hair back: a solid blue sheet, its corner blue too, so all of it is transparent but a
    // white stripe in rows 0-9 (corner at (0,0) is white there, so row 0 is transparent: the
    // corner colour decides).
    ASSERT_TRUE(pet_test::WriteBitmap(graphic + L"\\pcc_hairback_2.bmp", 32, 48,
                                      [](int, int y) { return y < 10 ? RGB(255, 255, 255) : RGB(0, 0, 255); }));
    // Body: magenta corner and background, a red square at x 4-11, y 20-29, and it is larger
    // than 32 × 48 (only the top-left part counts).
    ASSERT_TRUE(pet_test::WriteBitmap(graphic + L"\\pcc_body_3.bmp", 64, 64, [](int x, int y) {
        if (x >= 32 || y >= 48)
            return RGB(0, 255, 0);
        return x >= 4 && x < 12 && y >= 20 && y < 30 ? RGB(255, 0, 0) : RGB(255, 0, 255);
    }));
    // Hair: smaller than 32 × 48; a yellow pixel at (1, 1) on a magenta ground.
    ASSERT_TRUE(pet_test::WriteBitmap(graphic + L"\\pcc_hair_2.bmp", 16, 16,
                                      [](int x, int y) { return x == 1 && y == 1 ? RGB(255, 255, 0) : RGB(255, 0, 255); }));
    ASSERT_TRUE(Build());
    std::string strip = Strip();
    EXPECT_EQ(BitmapPixel(strip, 8 + 5, 25), RGB(255, 0, 0));     // body over hair back
    EXPECT_EQ(BitmapPixel(strip, 8 + 20, 25), RGB(0, 0, 255));    // hair back shows through magenta
    EXPECT_EQ(BitmapPixel(strip, 8 + 20, 5), RGB(0, 0, 0));       // the white rows were hair back's transparent colour
    EXPECT_EQ(BitmapPixel(strip, 8 + 1, 1), RGB(255, 255, 0));    // hair over everything
    EXPECT_EQ(BitmapPixel(strip, 8 + 20, 40), RGB(0, 0, 255));    // nothing of the small hair outside it
    EXPECT_EQ(BitmapPixel(strip, 3, 25), RGB(0, 0, 0));           // left of the layers
    EXPECT_EQ(BitmapPixel(strip, 8 + 32 + 2, 25), RGB(0, 0, 0));  // right of the layers
    for (int y = 0; y < 48; ++y)
        ASSERT_NE(BitmapPixel(strip, 8 + 10, y), RGB(255, 0, 255)) << y;
}

TEST_F(PetStripFiles, MissingPicturesGiveBlackIcons)
{
    party.Word(1, 7, 70);
    ASSERT_TRUE(Build());
    std::string strip = Strip();
    ASSERT_EQ(strip.size(), 110646u);
    for (int x = 0; x < 768; x += 7)
        ASSERT_EQ(BitmapPixel(strip, x, x % 48), RGB(0, 0, 0)) << x;
}

void* NoBuffer(size_t) { return nullptr; }

TEST_F(PetStripFiles, NoPixelBufferSkipsTheBuildAndKeepsTheOldStrip)
{
    ASSERT_TRUE(qvt_test::WriteFileBytes(tool + L"\\peticons.bmp", "old strip"));
    SetPetBufferAllocator(NoBuffer);
    EXPECT_FALSE(Build());
    EXPECT_FALSE(PetIconBuilderRunning);
    EXPECT_EQ(Strip(), "old strip");
    SetPetBufferAllocator(nullptr);
    EXPECT_TRUE(Build());
    EXPECT_EQ(Strip().size(), 110646u);
    // Nothing is left beside the strip.
    EXPECT_EQ(GetFileAttributesW((tool + L"\\peticons.bmp.tmp").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(PetStripFiles, AnUnwritableFolderWritesNothing)
{
    EXPECT_FALSE(BuildPetIconStrip(party.View(), {graphic.c_str(), userGraphic.c_str(), (dir / L"missing").c_str()}));
    EXPECT_FALSE(PetIconBuilderRunning);
}

// ---- the records sent ----

struct Received {
    ULONG_PTR kind = 0;
    std::string bytes;
    int count = 0;
};
Received g_received;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        g_received.kind = data->dwData;
        g_received.bytes.assign(static_cast<const char*>(data->lpData), data->cbData);
        ++g_received.count;
        return 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST(PetRecords, SentAsOneBlockOfSixteenToThePetWindow)
{
    // A dialog captioned as the launcher's pet window: a send to a window looked up anew would reach it.
    HWND sink = CreateWindowW(CompanionWindowTitles::kDialogClass,
                              CompanionCaption(CompanionWindowTitles::PetInfo).c_str(), WS_OVERLAPPED, 0, 0, 10, 10,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(sink, nullptr);
    SetWindowLongPtrW(sink, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingProc));
    ASSERT_EQ(FindCompanionWindow(CompanionWindowTitles::PetInfo), sink);

    PartyArrays party;
    party.Word(0, 0, 1);
    party.Word(0, 38, 12);
    party.Name(0, "Aldreth");
    party.Double(0, 0, 3.0e10);
    const GameArrays saved = TheGameArrays;
    const CompanionHandles savedHandles = Companions;
    TheGameArrays = party.View();

    Companions.petInfoWindow = nullptr;
    g_received = Received{};
    SendPetInfo(); // no window: nothing goes anywhere
    EXPECT_EQ(g_received.count, 0);

    Companions.petInfoWindow = sink;
    SendPetInfo();
    TheGameArrays = saved;
    Companions = savedHandles;
    DestroyWindow(sink);

    ASSERT_EQ(g_received.count, 1);
    EXPECT_EQ(g_received.kind, 16u);
    ASSERT_EQ(g_received.bytes.size(), 1792u);
    PetRecordSet records;
    std::memcpy(records.data(), g_received.bytes.data(), sizeof records);
    EXPECT_STREQ(records[0].name, "Aldreth");
    EXPECT_EQ(records[0].level, 12);
    EXPECT_EQ(records[0].hp, INT32_MAX);
    EXPECT_EQ(records[0].state, 1);
}

// ---- the strip built off the game's thread ----

// Builds that record chip 1 of what they were given and hold until the test opens the gate.
struct GatedBuilds {
    HANDLE started = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE open = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::vector<int32_t> chips;
};
GatedBuilds* g_gate = nullptr;
constexpr DWORD kHangMs = 60000; // only a hang waits this long

bool GatedBuild(const PetStripInputs& inputs)
{
    g_gate->chips.push_back(inputs.chips[1]);
    SetEvent(g_gate->started);
    WaitForSingleObject(g_gate->open, kHangMs);
    return true;
}

class PetStripWorker : public testing::Test {
protected:
    PetStripWorker()
    {
        g_gate = &gate;
        SetPetStripBuilder(GatedBuild);
    }
    ~PetStripWorker() override
    {
        SetEvent(gate.open);
        StopPetStripWorker(false);
        SetPetStripBuilder(nullptr);
        g_gate = nullptr;
        CloseHandle(gate.started);
        CloseHandle(gate.open);
    }
    static PetStripInputs Inputs(int32_t chip)
    {
        PetStripInputs inputs{};
        inputs.chips[1] = chip;
        return inputs;
    }
    // The game's thread takes finished builds on its frames: true once nothing is under way.
    static bool Settles()
    {
        const DWORD start = GetTickCount();
        while (!ServicePetStrip()) {
            if (GetTickCount() - start > kHangMs)
                return false;
            Sleep(1);
        }
        return true;
    }

    GatedBuilds gate;
};

// The party changes again while the strip of the first change is being built: the game's thread
// never waits, no second build runs beside the first, the record blocks wait until the strip is
// settled, and the strip of the newest party is the one built last.
TEST_F(PetStripWorker, APartyChangedDuringABuildIsBuiltAfterItAndLast)
{
    RequestPetStrip(Inputs(70));
    EXPECT_FALSE(ServicePetStrip());
    ASSERT_EQ(WaitForSingleObject(gate.started, kHangMs), WAIT_OBJECT_0);
    RequestPetStrip(Inputs(40));
    EXPECT_FALSE(ServicePetStrip()) << "a block would go out before its strip";
    EXPECT_EQ(gate.chips, std::vector<int32_t>{70});

    SetEvent(gate.open);
    ASSERT_TRUE(Settles());
    EXPECT_EQ(gate.chips, (std::vector<int32_t>{70, 40}));

    // Asked again for what the strip shows: nothing to build.
    RequestPetStrip(Inputs(40));
    EXPECT_TRUE(ServicePetStrip());
    RequestPetStrip(Inputs(70));
    ASSERT_TRUE(Settles());
    EXPECT_EQ(gate.chips, (std::vector<int32_t>{70, 40, 70}));
}

// The game ends with a build under way and a newer party asked for: the end lets the build
// finish and makes the newest strip, so the file left is the party's last.
TEST_F(PetStripWorker, TheEndFinishesTheBuildAndMakesTheNewestStrip)
{
    RequestPetStrip(Inputs(70));
    EXPECT_FALSE(ServicePetStrip());
    ASSERT_EQ(WaitForSingleObject(gate.started, kHangMs), WAIT_OBJECT_0);
    RequestPetStrip(Inputs(40));
    SetEvent(gate.open);
    FinishPetStrip();
    EXPECT_EQ(gate.chips, (std::vector<int32_t>{70, 40}));
    EXPECT_TRUE(ServicePetStrip());
    EXPECT_EQ(gate.chips.size(), 2u);
}

} // namespace
