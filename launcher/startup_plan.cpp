/*
 * Turns the INI switches and the game path into plain values, an outcome and an ordered list of
 * steps, so nothing here registers a hotkey or creates a window itself. The order of the pushes is
 * the order in which the steps run, and a switch that is off adds no step.
 */
#include "launcher/startup_plan.h"

#include "common/format.h"

StartupOutcome DecideStartup(bool iniExists, const std::wstring& gameExecutable)
{
    if (!iniExists)
        return StartupOutcome::ConfigWithoutTray;
    if (gameExecutable.empty())
        return StartupOutcome::ConfigWithTray;
    return StartupOutcome::Launch;
}

std::vector<StartupStep> PlanStartupSteps(const LauncherSwitches& on)
{
    std::vector<StartupStep> steps;
    auto hotKey = [&steps](int id, UINT key) {
        StartupStep step{StartupStep::RegisterHotKey};
        step.hotKeyId = id;
        step.modifiers = MOD_CONTROL | MOD_ALT;
        step.virtualKey = key;
        steps.push_back(step);
    };
    auto companion = [&steps](CompanionWindow window, bool show) {
        StartupStep step{StartupStep::CreateCompanion};
        step.window = window;
        step.show = show;
        steps.push_back(step);
    };
    if (on.screenshot)
        hotKey(HOTKEY_SCREENSHOT, VK_SNAPSHOT);
    if (on.log) {
        companion(CompanionWindow::Log, true);
        // The companion call has just pushed the log step, so back() is that step; another push in
        // between would receive the flag instead.
        steps.back().showFullLog = on.fullLog;
    }
    if (on.petInfo)
        companion(CompanionWindow::PetInfo, true);
    if (on.quickSearch) {
        companion(CompanionWindow::QuickSearch, true);
        hotKey(HOTKEY_SHOW_QUICKSEARCH, 'F');
    }
    if (on.music) {
        companion(CompanionWindow::MusicPanel, true);
        hotKey(HOTKEY_SHOW_MUSIC, 'M');
    }
    // The step is still planned although nothing is shown, so the window exists and can be brought
    // up later.
    if (on.treasureMap)
        companion(CompanionWindow::TreasureMap, false);
    if (on.equipSet)
        companion(CompanionWindow::EquipSet, false);
    if (on.itemInfo)
        companion(CompanionWindow::ItemInfo, false); // it shows itself
    return steps;
}

std::string FormatLibraryPathA(const std::string& toolFolderA)
{
    std::string path = FormatA(MAX_PATH, "%s\\%s", toolFolderA.c_str(), "QvtDLL.dll");
    if (path.size() >= MAX_PATH)
        return std::string();
    return path;
}
