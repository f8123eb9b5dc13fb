/*
 * Writes what a dialog edited, settings or a table, and reports whether it reached the disk. The
 * settings path changes the store first and rolls it back if the write fails; the table path may
 * stop at a question before it writes anything.
 */
#include "config/dialogs/dialog_saving.h"

#include <cwchar>
#include <utility>

#include "common/message_box.h"
#include "common/settings_store.h"
#include "common/texts.h"
#include "config/settings_writer.h"

namespace {

const TextPair kOverwriteUnreadable{
    L"\"%ls\" could not be read when this dialog was opened.\nSaving replaces it and loses what it holds.\nSave anyway?",
    L"\"%ls\" は開いたときに読み込めませんでした。\n保存すると、その内容は失われます。\n保存しますか？"};

} // namespace

bool SaveDialogSettings(const std::vector<const wchar_t*>& keys, const std::function<void()>& assign)
{
    // Address and old number of each binding, noted before assign overwrites them; keys without a
    // bound number are passed over.
    std::vector<std::pair<int*, int>> before;
    for (const wchar_t* key : keys) {
        const SettingBinding* binding = Settings.Find(key);
        if (binding && binding->number)
            before.emplace_back(binding->number, *binding->number);
    }
    assign();
    if (SaveSettingKeys(Settings, keys))
        return true;
    // The file kept its values; so does the store, or the main dialog's OK would write what failed here.
    for (const auto& [value, old] : before)
        *value = old;
    ShowWarning(L"%ls", kCannotSaveSettings.Current().c_str());
    return false;
}

bool SaveEditedTable(HWND owner, const CZcsvTable& table, const std::wstring& fileName, bool wasUnreadable)
{
    // Any answer but Yes returns before the save, so the unreadable file stays as it was.
    if (wasUnreadable) {
        wchar_t question[1024];
        std::swprintf(question, 1024, kOverwriteUnreadable.Current().c_str(), fileName.c_str());
        if (ShowMessageBox(owner, question, kProductTitle.Current().c_str(), MB_YESNO | MB_ICONWARNING) != IDYES)
            return false;
    }
    return table.Save(fileName) != 0;
}
