#pragma once
// The equip-set command the launcher's menu hands the library through hub slot 24. Kept apart
// from hub.h and free of <windows.h>, so the library's set machine decodes it in plain C++.
#include <cstdint>

constexpr int32_t EQUIPSET_RESTORE_BASE = 11000;
constexpr int32_t EQUIPSET_SAVE_BASE = 12000;
constexpr int32_t kEquipSetMaxIndex = 999;

struct EquipSetCommand {
    enum Kind { None, Restore, Save } kind = None;
    int index = 0;
};

// Values outside the two ranges (0 included) decode to None.
constexpr EquipSetCommand DecodeEquipSetCommand(int32_t value)
{
    EquipSetCommand command;
    if (value >= EQUIPSET_RESTORE_BASE && value <= EQUIPSET_RESTORE_BASE + kEquipSetMaxIndex) {
        command.kind = EquipSetCommand::Restore;
        command.index = static_cast<int>(value - EQUIPSET_RESTORE_BASE);
    } else if (value >= EQUIPSET_SAVE_BASE && value <= EQUIPSET_SAVE_BASE + kEquipSetMaxIndex) {
        command.kind = EquipSetCommand::Save;
        command.index = static_cast<int>(value - EQUIPSET_SAVE_BASE);
    }
    return command;
}
constexpr int32_t EncodeEquipSetRestore(int index) { return EQUIPSET_RESTORE_BASE + index; }
constexpr int32_t EncodeEquipSetSave(int index) { return EQUIPSET_SAVE_BASE + index; }
