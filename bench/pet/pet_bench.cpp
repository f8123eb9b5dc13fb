// The pet feed's cost. First the test game's frame (60 texts and one full-window BitBlt) with the
// library and a party of four, the pet feed off and then on (records once a second to the probe's
// pet window), and on with a member joining as the timed frames begin, so one icon strip rebuild
// (the player composed from 16 layers) falls among them; the runs come from one start of this
// program. Then the time of one rebuild
// with the character sheet, per-chip pictures and the player's 16 body-part layers, measured on
// this program's thread.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ingame/pet/pet_feed.h"
#include "bench/frames.h"
#include "tests/hostgame/game_fixture.h"
#include "tests/pet/party_scenario.h"
#include "tests/pet/pet_bitmaps.h"

namespace {

constexpr int kWarmFrames = 100;
constexpr int kFrames = 3000; // several seconds of frames under Wine
constexpr int kBuilds = 20;

// Every layer kind the player's figure uses, each with a magenta ground and a shape on it.
void WriteLayerPictures(const std::wstring& graphicFolder)
{
    for (const wchar_t* kind : {L"mantle", L"hairback", L"body", L"eye", L"pants", L"cloth", L"chest", L"leg", L"belt",
                                L"glove", L"mantleback", L"hair", L"subhair", L"etc"}) {
        pet_test::WriteBitmap(graphicFolder + L"\\pcc_" + kind + L"_1.bmp", 32, 48, [](int x, int y) {
            return (x + y) % 3 == 0 ? RGB(255, 0, 255) : RGB(x * 8, y * 5, 90);
        });
    }
}

bench::FrameFigures FrameFigures(const wchar_t* name, bool petInfo, bool join = false)
{
    qvt_test::TempDir folder(name);
    pet_test::WritePartyPictures(folder.Path());
    if (join) {
        // The player drawn from the 16 layers: the costly rebuild.
        DeleteFileW((folder / L"user\\graphic\\qvt_player_icon.bmp").c_str());
        WriteLayerPictures(folder / L"graphic");
    }
    qvt_test::GameRunOptions options;
    options.scenario = "window Ostrin ver 1.22\nplugins\n" + pet_test::PartySetup(false) +
                       "benchframes " + std::to_string(kWarmFrames) + "\n" + (join ? pet_test::PartyJoin() : "") +
                       "benchframes " + std::to_string(kFrames) + "\n"
                       "exit 0\n";
    options.qvtIni = qvt_test::QvtIni({"iLanguage=0", petInfo ? "enPetInfo=1" : "enPetInfo=0"});
    options.timeoutMs = 300000;
    qvt_test::GameRunResult run = qvt_test::RunGame(folder, options);
    const std::string prefix = "benchframes " + std::to_string(kFrames) + " ";
    std::string line = qvt_test::GameRunResult::Find(run.result, prefix);
    if (run.exitCode != 0 || line.empty()) {
        std::printf("run failed:\n%s\n", run.Dump().c_str());
        return {};
    }
    int blocks = qvt_test::GameRunResult::Count(run.probeLog, "copydata petinfo ");
    std::printf("  %-10s %d record blocks received\n", !petInfo ? "feed off:" : join ? "join:" : "feed on:", blocks);
    return bench::ParseFrameFigures(line.c_str() + prefix.size());
}

double RebuildMilliseconds()
{
    qvt_test::TempDir folder(L"bench-pet-strip");
    for (const wchar_t* sub : {L"\\graphic", L"\\user", L"\\user\\graphic", L"\\tool"})
        CreateDirectoryW((folder.Path() + sub).c_str(), nullptr);
    pet_test::WriteCharacterSheet(folder / L"graphic\\character.bmp", 31);
    pet_test::WriteSolidBitmap(folder / L"user\\graphic\\chara_5.bmp", 48, 48, RGB(250, 10, 10));
    WriteLayerPictures(folder / L"graphic");
    std::vector<int32_t> cdata(16 * 500), pcc(25);
    for (int i = 0; i < 16; ++i) {
        cdata[i * 500] = 1;
        cdata[i * 500 + 7] = i == 3 ? 5 : 70 + 30 * i;
    }
    for (int word = 1; word <= 15; ++word)
        pcc[word] = 1;
    GameArrays arrays;
    arrays.save[kArrayCdata] = GameArray{reinterpret_cast<const uint8_t*>(cdata.data()),
                                         static_cast<uint32_t>(cdata.size() * 4), kArrayFound};
    arrays.save[kArrayPcc] = GameArray{reinterpret_cast<const uint8_t*>(pcc.data()),
                                       static_cast<uint32_t>(pcc.size() * 4), kArrayFound};
    std::wstring graphic = folder / L"graphic", userGraphic = folder / L"user\\graphic", tool = folder / L"tool";
    PetIconFolders folders{graphic.c_str(), userGraphic.c_str(), tool.c_str()};
    BuildPetIconStrip(arrays, folders); // warm the file cache
    LARGE_INTEGER frequency, start, stop;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    int written = 0;
    for (int i = 0; i < kBuilds; ++i)
        written += BuildPetIconStrip(arrays, folders) ? 1 : 0;
    QueryPerformanceCounter(&stop);
    if (written != kBuilds)
        std::printf("  only %d of %d builds wrote the strip\n", written, kBuilds);
    return (stop.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart / kBuilds;
}

} // namespace

int main()
{
    std::printf("frame of 60 texts + BitBlt with the library, %d frames\n", kFrames);
    const bench::FrameFigures off = FrameFigures(L"bench-pet-off", false);
    const bench::FrameFigures on = FrameFigures(L"bench-pet-on", true);
    const bench::FrameFigures join = FrameFigures(L"bench-pet-join", true, true);
    bench::PrintFrameRow("pet feed off:", off);
    bench::PrintFrameRow("pet feed on:", on, &off, 1.05);
    bench::PrintFrameRow("pet feed on, a member joins:", join, &off);
    double rebuild = RebuildMilliseconds();
    std::printf("icon strip rebuild (sheet, one picture, 16 layers), mean of %d: %.2f ms\n", kBuilds, rebuild);
    return off.Valid() && on.Valid() && join.Valid() ? 0 : 1;
}
