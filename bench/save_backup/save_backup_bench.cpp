// What the save backup costs the game: its save of the nine files (about 735 KB, written in
// pieces through z.hpi) with the backup off and on, the saved-message step alone (with the backup
// on it writes the note and the picture), and 100,000 small writes to a file outside the save
// folder, where the backup must cost nothing. Both game runs come from one start of this
// program; the figures are means over the saves of a run.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/hostgame/game_fixture.h"

namespace {

constexpr int kSaves = 20;
constexpr int kSmallWrites = 100000;
constexpr int kSmallWriteBytes = 16;

struct Figures {
    double saveUs = -1;    // the nine files, mean per save
    double messageUs = -1; // the saved message, mean per save
    double writesUs = -1;  // all the small writes
};

Figures Measure(const wchar_t* name, bool backup)
{
    qvt_test::TempDir folder(name);
    qvt_test::WriteFileBytes(folder / L"config.txt", "language.\t\"1\"\r\n");
    std::string scenario = "window Ostrin ver 1.22\n"
                           "plugins\n"
                           "readfile config.txt\n"
                           "pattern 6024 6024 4000\n"
                           "names Aldreth\n"
                           "savefiles save\\sav_A 7\n"
                           "loadsave save\\sav_A\n"
                           "text 10 560 Welcome to Fake Town. \n";
    // The first save makes the backup's folders and copies the rest of the save: not timed.
    for (int i = 0; i <= kSaves; ++i)
        scenario += "save save\\sav_A en " + std::to_string(i + 1) + "\n";
    scenario += "writes other.bin " + std::to_string(kSmallWrites) + " " + std::to_string(kSmallWriteBytes) + "\n";
    scenario += "exit 0\n";
    qvt_test::GameRunOptions options;
    options.scenario = scenario;
    // The interval keeps every save of the run in one numbered folder, as saves minutes apart are.
    options.qvtIni = qvt_test::QvtIni({"iLanguage=0", std::string("enSaveBackup=") + (backup ? "1" : "0"),
                                       "iInterval=9999", "iSaveFolders=5"});
    options.timeoutMs = 300000;
    qvt_test::GameRunResult run = qvt_test::RunGame(folder, options);
    Figures figures;
    std::vector<std::string> saves = qvt_test::GameRunResult::All(run.result, "save ");
    std::string writes = qvt_test::GameRunResult::Find(run.result, "writes ");
    if (run.exitCode != 0 || saves.size() != kSaves + 1 || writes.empty()) {
        std::printf("run failed:\n%s\n", run.Dump().c_str());
        return figures;
    }
    if (!run.watchdogLog.empty() && qvt_test::GameRunResult::Count(run.watchdogLog, "box ") > 0)
        std::printf("note: a message box appeared (less than 4 GiB free?):\n%s\n", run.Dump().c_str());
    double save = 0, message = 0;
    for (int i = 1; i <= kSaves; ++i) {
        int files = 0;
        double fileUs = 0, messageUs = 0;
        std::sscanf(saves[i].c_str(), "save %d %lf %lf", &files, &fileUs, &messageUs);
        save += fileUs;
        message += messageUs;
    }
    figures.saveUs = save / kSaves;
    figures.messageUs = message / kSaves;
    int whole = 0;
    std::sscanf(writes.c_str(), "writes %d %lf", &whole, &figures.writesUs);
    return figures;
}

double Ratio(double on, double off) { return off > 0 ? on / off : 0.0; }

} // namespace

int main()
{
    Figures off = Measure(L"bench-backup-off", false);
    Figures on = Measure(L"bench-backup-on", true);
    std::printf("save backup, means of %d saves (nine files, 735 KB, in pieces through z.hpi)\n", kSaves);
    std::printf("                                   backup off     backup on    ratio\n");
    std::printf("  save of the nine files        %10.0f us  %10.0f us  %6.2f\n", off.saveUs, on.saveUs,
                Ratio(on.saveUs, off.saveUs));
    std::printf("  saved-message step            %10.0f us  %10.0f us  %6.2f\n", off.messageUs, on.messageUs,
                Ratio(on.messageUs, off.messageUs));
    std::printf("  %d writes of %d bytes elsewhere %8.0f us  %10.0f us  %6.2f\n", kSmallWrites, kSmallWriteBytes,
                off.writesUs, on.writesUs, Ratio(on.writesUs, off.writesUs));
    return off.saveUs > 0 && on.saveUs > 0 ? 0 : 1;
}
