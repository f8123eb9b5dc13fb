#pragma once
// The Pet Information window's logic without windows: its settings in "PetInfo.zcsv", which
// records a filter keeps, which list cells change from one block of records to the next and what
// they show, the automatic widths of the bar columns and the bars' rectangles.
#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "common/records.h"
#include "common/zcsv_table.h"

inline constexpr wchar_t kPetInfoTableName[] = L"PetInfo.zcsv";

// List columns, left to right.
enum PetColumn : int {
    kPetIconColumn,
    kPetNameColumn,
    kPetStatColumn,
    kPetLevelColumn,
    kPetNextExpColumn,
    kPetHpColumn,
    kPetMpColumn,
    kPetStColumn,
    kPetColumnCount,
};
constexpr int kPetFixedColumns = 4; // icon, name, state, level; the four after them carry bars

// The bars, in the order of their columns and of the colour dialog's rows.
enum PetBar : int { kXpBar, kHpBar, kMpBar, kStBar, kPetBarCount };
// Each bar has three colours, in this order.
enum PetBarColor : int { kBarFill, kBarBackground, kBarFrame, kBarColorCount };
constexpr int kPetBarColorTotal = static_cast<int>(kPetBarCount) * static_cast<int>(kBarColorCount); // 12

struct PetBarSettings {
    COLORREF text = RGB(0, 0, 0);
    COLORREF background = RGB(255, 255, 255);
    std::array<bool, kPetBarCount> enabled{true, true, true, true};
    // Index bar × 3 + PetBarColor.
    std::array<COLORREF, kPetBarColorTotal> colors{
        RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 0),   // XP
        RGB(255, 155, 155), RGB(0, 0, 0), RGB(0, 0, 0),   // HP
        RGB(0, 0, 255),     RGB(0, 0, 0), RGB(0, 0, 0),   // MP
        RGB(175, 255, 175), RGB(0, 0, 0), RGB(0, 0, 0)};  // ST
    std::array<int, kPetBarCount> ratios{1, 1, 1, 1}; // 0..9
};

struct PetWindowSettings {
    int filterIndex = 0; // 0 same map, 1 all
    bool autoAdjust = true;
    std::array<int, kPetColumnCount> widths{50, 160, 80, 80, 120, 120, 120, 120};
};

// Reading: options that are missing give their defaults; ratios outside 0..9 are limited to it.
PetWindowSettings ReadPetWindowSettings(const CZcsvTable& table);
PetBarSettings ReadPetBarSettings(const CZcsvTable& table);
// Writing into a table loaded afresh, so that the options the other writer owns stay.
void WritePetWindowSettings(CZcsvTable& table, const PetWindowSettings& settings);
void WritePetBarSettings(CZcsvTable& table, const PetBarSettings& settings);
// A ratio as the colour dialog stores it.
int LimitPetRatio(int ratio);

// ---- records ----

// Filter 0 keeps states 1 and 6, filter 1 every state but 0, any other filter nothing. The kept
// records' indexes in the received block, in the order received; returns how many.
int FilterPetRecords(const PetRecordSet& records, int filterIndex, std::array<int, kPetRecordCount>& kept);

// The texts of the "Stat" column, by the current language.
struct PetStateTexts {
    std::array<std::wstring, 9> states; // states 0..8
    std::vector<std::pair<int32_t, std::wstring>> places; // area word → place, shown for state 9
    std::wstring standby;                // state 9 in a place not in the map
};
PetStateTexts MakePetStateTexts();
// State 9 shows the place; a state outside 0..9 shows its number.
std::wstring PetStateText(const PetRecord& record, const PetStateTexts& texts);
// The name in the system's ANSI code page, at most 127 characters.
std::wstring PetNameText(const PetRecord& record);

struct PetCellUpdate {
    int row;
    int column;
    std::wstring text;
};
// The cells of rows 0..count-1 to rewrite: every text cell when the count changed, otherwise the
// cells whose value differs from the same row of the previous block.
std::vector<PetCellUpdate> PetCellUpdates(const PetRecord* current, const PetRecord* previous, int count,
                                          bool countChanged, const PetStateTexts& texts);

// ---- geometry ----

// Widths of the four bar columns: the free width (list width, less the scroll bar, the four
// fixed columns and 4) shared by the ratios; a negative free width gives 0.
std::array<int, kPetBarCount> AutoAdjustWidths(int listWidth, int scrollBarWidth,
                                               const std::array<int, kPetColumnCount>& widths,
                                               const std::array<int, kPetBarCount>& ratios);

struct PetBarRects {
    RECT frame;      // the bar's outer rectangle
    RECT background; // inside the frame
    RECT fill;       // the filled part of the background, from its left
};
// A bar at the bottom of a cell: 2 pixels in from the cell, 6 pixels high; the fill's width is
// value / maximum (1 when the maximum is 0) of the background, limited to it.
PetBarRects PetBarGeometry(const RECT& cell, int32_t value, int32_t maximum);

// Colour dialog: the colour index (bar × 3 + PetBarColor) of a control id of a bar row; -1 when
// the id is outside the rows (ids 1006-1049).
int ColorIndexFromId(int id);
