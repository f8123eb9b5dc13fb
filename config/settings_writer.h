#pragma once
// The one way the configuration program writes "Qvt.ini": the file is read at the moment of saving,
// the keys are put into section "OstrinVadavuvu_v5" as the profile writes would put them, and the
// new text replaces the file in one step. Either every key is in the file afterwards, or the file
// is as it was (read-only, held open by another program, disk full).
#include <string>
#include <vector>

#include "common/settings_store.h"
#include "common/texts.h"
#include "config/ini_rewrite.h"

// Writes `values` into `section` of the file at `path` (created when missing).
bool WriteIniKeys(const std::wstring& path, const std::wstring& section, const std::vector<IniKeyValue>& values);

// Every key of the store, in key-table order.
bool SaveAllSettings(const CSettingsStore& store);
// Only the named keys, in the order given, with the store's values; nothing is written when one of
// them is not a key of the store.
bool SaveSettingKeys(const CSettingsStore& store, const std::vector<const wchar_t*>& keys);

// "Could not save the settings to Qvt.ini."
extern const TextPair kCannotSaveSettings;
