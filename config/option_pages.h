#pragma once
// The feature pages of the main dialog as data: nine pages of check-box rows, each row bound to one
// switch of the settings store, some with a "Config" button that opens the feature's dialog. A
// child row (level 1) belongs to the row above it and is usable only while that row is checked.
#include <span>
#include <vector>

using OptionOpener = void (*)();

struct OptionRowDef {
    const wchar_t* key; // the switch the row edits
    int level;          // 0 top row, 1 child of the row above
    const wchar_t* english;
    const wchar_t* japanese;
    OptionOpener opener; // the "Config" button's callback, or nullptr for a row without button
};

struct OptionPageDef {
    const wchar_t* english;
    const wchar_t* japanese;
    std::span<const OptionRowDef> rows;
};

// In list order: Additional Info Window, Display (Item), Display (Skill/Magic), Display (Misc-1),
// Display (Misc-2), User Interface, Music, Backup, * Debug *.
extern const OptionPageDef kOptionPages[9];

// Which boxes and buttons of a shown page are usable, from the rows' levels and check states.
struct RowCheck {
    int level = 0;
    bool checked = false;
    bool hasButton = false;
};
struct RowEnable {
    bool box = true;
    bool button = true;
};
// In row order: a row's button is usable while its box is checked; the rows right after it with a
// deeper level (box and button) follow its check. Later rows apply their own rule afterwards, so a
// child's own button follows the child's box.
std::vector<RowEnable> DependentRowEnables(const std::vector<RowCheck>& rows);
