// A small console program that runs the start-up steps from wherever a test copied it, and writes
// what they derived as UTF-8 "name=value" lines into the file named by its second argument.
//   startup_probe folders|in-game|config|launcher|library|install-check|reload-unknown|late-call|late-load
//                 <out file>
// late-call and late-load meet a DLL that exists nowhere, linked to load at the first call.
#include <windows.h>

#include <string>

#include "common/folders.h"
#include "common/late_dlls.h"
#include "common/message_box.h"
#include "common/program_start.h"
#include "common/settings_store.h"
#include "common/text_convert.h"
#include "common/texts.h"

// Runs one start-up path per process, picked by the first argument, and leaves the outcome in a
// text file and in the exit code. wmain stores the output path and installs RecordBox before any
// step runs, so message boxes become lines in that same file instead of waiting for a click. Exit
// code 2 means bad arguments, 1 means a folder or start-up mode ran to its end, and 3 means
// control came back from the step tried in one of the other modes.
extern "C" __declspec(dllimport) int WINAPI QvtAbsentFunction();

namespace {

std::wstring g_outPath;

// The file is opened and closed for each line, so what was written before a step ends the process
// is already there. OPEN_ALWAYS with FILE_APPEND_DATA keeps old content, so lines of an earlier
// run stay in front. A relative path is resolved against the current directory at each call.
void Append(const std::wstring& name, const std::wstring& value)
{
    std::string line = WideToUtf8(name) + "=" + WideToUtf8(value) + "\n";
    HANDLE file = CreateFileW(g_outPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
}

// A null caption is written as "(none)", which keeps it apart from an empty one; a null text comes
// out empty. The type is the decimal value of the MB_ flags, so MB_ICONERROR alone gives 16.
int RecordBox(HWND, const wchar_t* text, const wchar_t* caption, UINT type)
{
    Append(L"box.text", text ? text : L"");
    Append(L"box.caption", caption ? caption : L"(none)");
    Append(L"box.type", std::to_wstring(type));
    return IDOK;
}

void WriteFolders()
{
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    Append(L"current", current);
    Append(L"tool", Folders.toolFolder);
    // The A fields go back through AnsiToWide, so comparing toolA with tool shows what the ANSI
    // form kept.
    Append(L"toolA", AnsiToWide(Folders.toolFolderA));
    Append(L"saveBak", Folders.saveBakFolder);
    Append(L"saveBakA", AnsiToWide(Folders.saveBakFolderA));
    Append(L"screenshot", Folders.screenshotFolder);
    Append(L"screenshotA", AnsiToWide(Folders.screenshotFolderA));
    Append(L"ini", Folders.iniPath);
    Append(L"game", Folders.gameFolder);
    Append(L"gameA", AnsiToWide(Folders.gameFolderA));
    Append(L"data", Folders.dataFolder);
    Append(L"graphic", Folders.graphicFolder);
    Append(L"sound", Folders.soundFolder);
    Append(L"save", Folders.saveFolder);
    Append(L"saveA", AnsiToWide(Folders.saveFolderA));
    Append(L"user", Folders.userFolder);
    Append(L"userMusic", Folders.userMusicFolder);
    Append(L"userSound", Folders.userSoundFolder);
    Append(L"userGraphic", Folders.userGraphicFolder);
}

void WriteSettings()
{
    // The number pointer is followed only when text is null, so a binding without a text must have
    // one.
    for (const SettingBinding& binding : Settings.Bindings())
        Append(binding.key, binding.text ? *binding.text : std::to_wstring(*binding.number));
    Append(L"LanguageIndex", std::to_wstring(LanguageIndex));
    Append(L"BuildLabel", BuildLabel);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return 2;
    std::wstring mode = argv[1];
    g_outPath = argv[2];
    SetMessageBoxSink(RecordBox);

    if (mode == L"folders") {
        SetUpProgramFolders(ProgramKind::Config);
        WriteFolders();
    } else if (mode == L"in-game") {
        SetUpProgramFolders(ProgramKind::Library);
        WriteFolders();
    } else if (mode == L"config" || mode == L"launcher" || mode == L"library") {
        ProgramKind kind = mode == L"config"     ? ProgramKind::Config
                           : mode == L"launcher" ? ProgramKind::Launcher
                                                 : ProgramKind::Library;
        StartUpProgram(kind);
        WriteFolders();
        WriteSettings();
    } else if (mode == L"install-check") {
        // A tool folder without any backslash, as when the program's own path cannot be had.
        SetToolFolders(Folders, L"QvtConfig", "QvtConfig");
        SetUpGameFolders();
        Append(L"returned", L"1");
        return 3;
    } else if (mode == L"late-call") {
        // Comes first because the DLL load is tried at the QvtAbsentFunction call below.
        ReportLateDllFailures();
        Append(L"returned", std::to_wstring(QvtAbsentFunction()));
        return 3;
    } else if (mode == L"late-load") {
        ReportLateDllFailures();
        Append(L"loaded", LoadLateDll("qvt_absent.dll") ? L"true" : L"false");
        return 3;
    } else if (mode == L"reload-unknown") {
        Settings.SetLocation(kSettingsSection, L"C:\\nowhere\\Qvt.ini");
        Settings.Reload(L"enlabel");
        Append(L"returned", L"1");
        return 3;
    } else {
        return 2;
    }
    return 1;
}
