/*
 * Writes an extended dialog template into one byte buffer, in the order in which the dialog
 * manager reads it. Begin lays down the header, then each Add appends one control and raises the
 * count held in the header. Texts are resolved as they are written, so a later language change
 * leaves a finished template as it is.
 */
#include "common/ui/dialog_template.h"

namespace {
// Offset of cDlgItems in the header: dlgVer, signature, helpID, exStyle, style.
constexpr size_t kItemCountOffset = 2 + 2 + 4 + 4 + 4;
} // namespace

std::wstring DialogText::Current() const
{
    // A pair wins over a fixed text; with neither, the text is empty.
    if (pair)
        return pair->Current();
    return fixed ? fixed : L"";
}

DialogFont CurrentDialogFont()
{
    bool japanese = LanguageIndex != 0;
    return {texts::DialogFont.Current(), 9, FW_NORMAL, FALSE, BYTE(japanese ? SHIFTJIS_CHARSET : ANSI_CHARSET)};
}

void CDialogTemplate::Begin(const DialogHeader& header)
{
    bytes_.clear();
    PutWord(1);      // dlgVer
    PutWord(0xFFFF); // signature of the extended form
    PutDword(0);     // helpID
    PutDword(header.exStyle);
    PutDword(header.style);
    PutWord(0); // cDlgItems, counted by Add
    PutWord(0); // x
    PutWord(0); // y
    PutWord(static_cast<WORD>(header.cx));
    PutWord(static_cast<WORD>(header.cy));
    PutWord(0); // no menu
    PutWord(0); // the dialog class
    PutText(header.caption);
    // The font fields may follow only when DS_SETFONT is set; otherwise they would be read as the
    // first control.
    if (header.style & DS_SETFONT) {
        DialogFont font = CurrentDialogFont();
        PutWord(font.points);
        PutWord(font.weight);
        bytes_.push_back(font.italic);
        bytes_.push_back(font.charset);
        PutString(font.face);
    }
}

void CDialogTemplate::Add(const DialogItem& item)
{
    // Begin has to come first: without a header there is no count to raise, and the item is
    // dropped.
    if (bytes_.size() < kItemCountOffset + 2)
        return;
    // The count is stored low byte first: 255 is FF 00, and one more makes it 00 01.
    WORD count = static_cast<WORD>(bytes_[kItemCountOffset] | (bytes_[kItemCountOffset + 1] << 8));
    ++count;
    bytes_[kItemCountOffset] = static_cast<BYTE>(count & 0xFF);
    bytes_[kItemCountOffset + 1] = static_cast<BYTE>(count >> 8);

    // Each control must start on a four-byte boundary; a buffer of 70 bytes is padded to 72.
    AlignDword();
    PutDword(0); // helpID
    PutDword(item.exStyle);
    PutDword(item.style | WS_CHILD | WS_VISIBLE);
    PutWord(static_cast<WORD>(item.x));
    PutWord(static_cast<WORD>(item.y));
    PutWord(static_cast<WORD>(item.cx));
    PutWord(static_cast<WORD>(item.cy));
    PutDword(static_cast<DWORD>(item.id)); // -1 is written as 0xFFFFFFFF
    if (item.cls.name) {
        PutString(item.cls.name);
    } else {
        PutWord(0xFFFF);
        PutWord(item.cls.atom);
    }
    PutText(item.text);
    PutWord(0); // no creation data
}

void CDialogTemplate::PutWord(WORD value)
{
    bytes_.push_back(static_cast<BYTE>(value & 0xFF));
    bytes_.push_back(static_cast<BYTE>(value >> 8));
}

void CDialogTemplate::PutDword(DWORD value)
{
    PutWord(static_cast<WORD>(value & 0xFFFF));
    PutWord(static_cast<WORD>(value >> 16));
}

void CDialogTemplate::PutText(const DialogText& text)
{
    // The word 0xFFFF tells the reader that an ordinal follows instead of a string.
    if (text.ordinal) {
        PutWord(0xFFFF);
        PutWord(text.ordinal);
    } else {
        PutString(text.Current());
    }
}

void CDialogTemplate::PutString(const std::wstring& text)
{
    for (wchar_t c : text)
        PutWord(static_cast<WORD>(c));
    PutWord(0);
}

void CDialogTemplate::AlignDword()
{
    while (bytes_.size() % 4)
        bytes_.push_back(0);
}
