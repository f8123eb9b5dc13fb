/*
 * Shows a warning that a settings file was left alone, at most once for each notice object, in
 * whichever language is current.
 */
#include "launcher/windows/kept_file_notice.h"

#include <utility>

#include "common/format.h"
#include "common/message_box.h"

namespace {

// Both languages take the file name first and the unsaved things second, the order in which Tell
// passes them.
const TextPair kKeptFileText{
    L"\"%ls\" could not be read, so it is left as it is and %ls are not saved.\r\n"
    L"Mend or remove the file to have them saved again.",
    L"\"%ls\" を読み込めなかったため、このファイルはそのまま残し、%lsは保存していません。\r\n"
    L"ファイルを直すか削除すると、再び保存されます。"};

} // namespace

CKeptFileNotice::CKeptFileNotice(std::wstring fileName, TextPair unsaved)
    : fileName_(std::move(fileName)), unsaved_(std::move(unsaved))
{
}

void CKeptFileNotice::Tell(HWND owner)
{
    if (told_)
        return;
    // Set before the box opens, so a call arriving while it is up returns at once.
    told_ = true;
    std::wstring text =
        FormatW(1023, kKeptFileText.Current().c_str(), fileName_.c_str(), unsaved_.Current().c_str());
    ShowMessageBox(owner, text.c_str(), kProductTitle.Current().c_str(), MB_OK | MB_ICONWARNING);
}
