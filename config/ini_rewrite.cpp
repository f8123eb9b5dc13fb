/*
 * Rewrites the text of a profile file in stages: the bytes are cut into raw lines and decoded, a
 * plan says for each output line whether it copies a source line or carries new text, and the plan
 * is turned back into bytes. The planning step sees only decoded text and knows nothing of
 * encodings or line ends. The `source` index ties the two together, because the decoded lines and
 * the raw split lines are numbered alike. No file is opened here; the caller supplies the bytes
 * and the ANSI conversions.
 */
#include "config/ini_rewrite.h"

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// The result is a view into the caller's text, so it must not outlive that text.
std::wstring_view Trim(std::wstring_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

wchar_t FoldAscii(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

bool SameName(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    }
    return true;
}

// The name of a section header line, or false for any other line.
bool SectionName(std::wstring_view line, std::wstring_view& name)
{
    line = Trim(line);
    if (line.empty() || line.front() != L'[')
        return false;
    line.remove_prefix(1);
    // Without a closing bracket `close` is npos and substr takes the rest of the line, so "[Main"
    // still names Main. Text after the bracket is ignored.
    size_t close = line.find(L']');
    name = Trim(line.substr(0, close));
    return true;
}

// The key of a "key=value" line as it is written (blanks around it removed), or false.
bool KeyName(std::wstring_view line, std::wstring_view& key)
{
    size_t equals = line.find(L'=');
    if (equals == std::wstring_view::npos)
        return false;
    key = Trim(line.substr(0, equals));
    return !key.empty();
}

struct SplitLine {
    std::string content; // raw bytes without the line end
    std::string ending;  // raw line end ("\r\n", "\n" or nothing), in the file's encoding
};

std::wstring DecodeUtf16(const std::string& bytes)
{
    // A trailing odd byte has no partner and is left out of the decoded text.
    std::wstring text(bytes.size() / 2, L'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                       (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    }
    return text;
}

std::string EncodeUtf16(std::wstring_view text)
{
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (wchar_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>((c >> 8) & 0xFF);
    }
    return bytes;
}

// Splits at LF units (one byte, or two bytes in UTF-16); a CR unit before the LF belongs to the end.
std::vector<SplitLine> SplitLines(const std::string& bytes, size_t start, size_t unit)
{
    auto unitIs = [&](size_t at, char c) {
        if (bytes[at] != c)
            return false;
        // In UTF-16 the high byte must be zero too: U+010A has the low byte 0x0A but is no line
        // end.
        return unit == 1 || bytes[at + 1] == '\0';
    };
    std::vector<SplitLine> lines;
    size_t lineStart = start;
    size_t pos = start;
    for (; pos + unit <= bytes.size(); pos += unit) {
        if (!unitIs(pos, '\n'))
            continue;
        size_t contentEnd = pos;
        // The first test keeps the look-back inside the current line, so an empty line never takes
        // a unit of the line before it.
        if (contentEnd >= lineStart + unit && unitIs(contentEnd - unit, '\r'))
            contentEnd -= unit;
        lines.push_back({bytes.substr(lineStart, contentEnd - lineStart), bytes.substr(contentEnd, pos + unit - contentEnd)});
        lineStart = pos + unit;
    }
    // Text after the last LF is a line with an empty ending; a file that ends with LF gets no
    // extra empty line.
    if (lineStart < bytes.size())
        lines.push_back({bytes.substr(lineStart), {}});
    return lines;
}

} // namespace

std::vector<IniOutputLine> PlanIniRewrite(const std::vector<std::wstring>& lines, const std::wstring& section,
                                          const std::vector<IniKeyValue>& values)
{
    const int count = static_cast<int>(lines.size());
    int header = -1;
    int sectionEnd = count; // the line after the section's last line
    for (int i = 0; i < count; ++i) {
        std::wstring_view name;
        if (!SectionName(lines[i], name))
            continue;
        // The next header line ends the section, even one with the same name, so a later duplicate
        // section stays untouched.
        if (header >= 0) {
            sectionEnd = i;
            break;
        }
        if (SameName(name, section))
            header = i;
    }

    std::vector<IniOutputLine> out(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        out[static_cast<size_t>(i)].source = i;

    std::vector<IniKeyValue> added;
    for (const IniKeyValue& value : values) {
        bool done = false;
        // Without the section the loop starts at `count`, which equals sectionEnd, and finds
        // nothing. Matching reads the original `lines`, so a key given twice hits the same line
        // again and its later value wins.
        for (int i = header >= 0 ? header + 1 : count; i < sectionEnd && !done; ++i) {
            std::wstring_view key;
            if (KeyName(lines[i], key) && SameName(key, Trim(value.key))) {
                IniOutputLine& line = out[static_cast<size_t>(i)];
                line.changed = true;
                // The key keeps the file's spelling but loses the blanks around it: "  Size = 1"
                // with the new value 2 becomes "Size=2".
                line.text = std::wstring(key) + L"=" + value.value;
                done = true;
            }
        }
        // A key that is to be added and comes again updates the waiting entry, so it yields one
        // line, at its first position and with its last value.
        for (IniKeyValue& earlier : added) {
            if (!done && SameName(earlier.key, value.key)) {
                earlier.value = value.value;
                done = true;
            }
        }
        if (!done)
            added.push_back(value);
    }

    std::vector<IniOutputLine> newLines;
    if (header < 0)
        newLines.push_back({-1, true, L"[" + section + L"]"});
    for (const IniKeyValue& value : added)
        newLines.push_back({-1, true, value.key + L"=" + value.value});

    // New keys follow the section's last line that is not blank, so blank lines that part it
    // from the next section stay between them.
    int insertAt = count;
    if (header >= 0) {
        // With "[A]", "x=1", "", "[B]" the header is 0 and sectionEnd is 3; the last filled line
        // is 1, so new keys go in at 2, before the blank line. An empty section gets them right
        // after its header.
        insertAt = header + 1;
        for (int i = header + 1; i < sectionEnd; ++i) {
            if (!Trim(lines[i]).empty())
                insertAt = i + 1;
        }
    }
    out.insert(out.begin() + insertAt, newLines.begin(), newLines.end());
    return out;
}

std::string RewriteIniBytes(const std::string& bytes, const std::wstring& section,
                            const std::vector<IniKeyValue>& values, const AnsiCodec& ansi)
{
    const bool utf16 = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                       static_cast<unsigned char>(bytes[1]) == 0xFE;
    const size_t start = utf16 ? 2 : 0;
    std::vector<SplitLine> split = SplitLines(bytes, start, utf16 ? 2 : 1);

    auto decode = [&](const std::string& raw) { return utf16 ? DecodeUtf16(raw) : ansi.decode(raw); };
    auto encode = [&](std::wstring_view text) { return utf16 ? EncodeUtf16(text) : ansi.encode(text); };
    const std::string newLineEnd = encode(L"\r\n");

    std::vector<std::wstring> lines;
    lines.reserve(split.size());
    for (const SplitLine& line : split)
        lines.push_back(decode(line.content));

    std::vector<IniOutputLine> plan = PlanIniRewrite(lines, section, values);
    // Carries the byte-order mark over; for an ANSI file this is empty.
    std::string out = bytes.substr(0, start);
    for (size_t i = 0; i < plan.size(); ++i) {
        const IniOutputLine& line = plan[i];
        const SplitLine* source = line.source >= 0 ? &split[static_cast<size_t>(line.source)] : nullptr;
        // `source` is null only for added lines, and the plan marks those as changed, so the copy
        // branch has a line to read.
        out += line.changed ? encode(line.text) : source->content;
        std::string ending = source ? source->ending : newLineEnd;
        // A last line without an end gets one when lines follow it now.
        if (ending.empty() && i + 1 < plan.size())
            ending = newLineEnd;
        out += ending;
    }
    return out;
}
