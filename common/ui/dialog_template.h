#pragma once
// In-memory dialog templates (the extended template format), built in the language current when
// the dialog opens. A dialog describes its window in a header and its controls in a table:
//
//     const DialogItem kItems[] = {
//         {kButtonClass, IDOK, 60, 24, 60, 18, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, L"OK"},
//         {kButtonClass, IDCANCEL, 126, 24, 60, 18, WS_TABSTOP, 0, texts::Cancel},
//         {kEditClass, 1000, 6, 6, 180, 12, WS_BORDER | WS_TABSTOP, 0, {}},
//     };
//     tmpl.Build({L"Edit", 192, 48, kFixedDialogStyle}, kItems);
#include <windows.h>

#include <string>
#include <vector>

#include "common/texts.h"

// Fixed dialogs: popup, caption, system menu, modal frame, set-font, fixed-system.
constexpr DWORD kFixedDialogStyle = 0x80C800C8;
// Resizable list dialogs: caption, system menu, sizing border, maximise box, modal frame,
// set-font, fixed-system; not a popup, so the window is an owned overlapped window.
constexpr DWORD kSizingDialogStyle = 0x00CD00C8;

// A control class: one of the predefined class atoms, or a registered class name.
struct DialogClass {
    WORD atom = 0;
    const wchar_t* name = nullptr;
    constexpr DialogClass(WORD classAtom) : atom(classAtom) {}
    constexpr DialogClass(const wchar_t* className) : name(className) {}
};
constexpr DialogClass kButtonClass{WORD(0x0080)};
constexpr DialogClass kEditClass{WORD(0x0081)};
constexpr DialogClass kStaticClass{WORD(0x0082)};
constexpr DialogClass kListBoxClass{WORD(0x0083)};
constexpr DialogClass kScrollBarClass{WORD(0x0084)};
constexpr DialogClass kComboBoxClass{WORD(0x0085)};

// A caption or control text: a fixed text, the current-language text of a pair, or a resource
// ordinal (an icon of a static control).
struct DialogText {
    const wchar_t* fixed = nullptr;
    const TextPair* pair = nullptr;
    WORD ordinal = 0;
    constexpr DialogText() = default;
    constexpr DialogText(const wchar_t* text) : fixed(text) {}
    constexpr DialogText(const TextPair& text) : pair(&text) {}
    static constexpr DialogText Ordinal(WORD id)
    {
        DialogText text;
        text.ordinal = id;
        return text;
    }
    std::wstring Current() const;
};

struct DialogHeader {
    DialogText caption;
    short cx = 0;
    short cy = 0;
    DWORD style = kFixedDialogStyle;
    DWORD exStyle = 0;
};

struct DialogItem {
    DialogClass cls;
    int id;
    short x, y, cx, cy;
    DWORD style; // WS_CHILD | WS_VISIBLE is always added
    DWORD exStyle;
    DialogText text;
};

// The template font of the current language: "Arial" (character set 0) or "Meiryo UI"
// (Shift-JIS, 128), 9 points, weight 400, not italic.
struct DialogFont {
    std::wstring face;
    WORD points;
    WORD weight;
    BYTE italic;
    BYTE charset;
};
DialogFont CurrentDialogFont();

class CDialogTemplate {
public:
    // Starts a template at position 0, 0 with the current language's font.
    void Begin(const DialogHeader& header);
    void Add(const DialogItem& item);
    template <size_t N> void Add(const DialogItem (&items)[N])
    {
        for (const DialogItem& item : items)
            Add(item);
    }
    template <size_t N> void Build(const DialogHeader& header, const DialogItem (&items)[N])
    {
        Begin(header);
        Add(items);
    }
    void Clear() { bytes_.clear(); }

    bool Empty() const { return bytes_.empty(); }
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }
    const std::vector<BYTE>& Bytes() const { return bytes_; }

private:
    void PutWord(WORD value);
    void PutDword(DWORD value);
    void PutText(const DialogText& text);
    void PutString(const std::wstring& text);
    void AlignDword();

    std::vector<BYTE> bytes_;
};
