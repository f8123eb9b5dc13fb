#pragma once
// Puts keys into one section of a profile file the way the system's profile writes would, one
// after another, but as one new text: a key found in the section is replaced in its line, a key
// not found is appended at the section's end in the order given, a missing section is appended at
// the file's end. Every other line keeps its bytes, its line end included.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct IniKeyValue {
    std::wstring key;
    std::wstring value;
};

// What the rewrite keeps or makes, line by line.
struct IniOutputLine {
    int source = -1;      // the file's line this one stands in place of; -1 for an added line
    bool changed = false; // false: the source line is kept as it stands
    std::wstring text;    // the new text of a changed or added line
};

// Works on the file's lines, decoded and without line ends. Section and key names match without
// regard to the case of A-Z and ignoring blanks around them, as the profile functions match them;
// the first match counts.
std::vector<IniOutputLine> PlanIniRewrite(const std::vector<std::wstring>& lines, const std::wstring& section,
                                          const std::vector<IniKeyValue>& values);

// The 8-bit text of a file without a byte-order mark is in the ANSI code page; the caller converts.
struct AnsiCodec {
    std::function<std::wstring(std::string_view)> decode;
    std::function<std::string(std::wstring_view)> encode;
};

// The same on the file's bytes. A file that starts with the UTF-16 (little-endian) byte-order mark
// stays UTF-16; any other file is taken and written in the ANSI code page. New lines end with
// CR LF. An empty `bytes` (no file yet) gives a new ANSI file.
std::string RewriteIniBytes(const std::string& bytes, const std::wstring& section,
                            const std::vector<IniKeyValue>& values, const AnsiCodec& ansi);
