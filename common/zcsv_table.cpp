/*
 * Turns zcsv text into options, columns and rows, lets callers look up and edit them, and writes
 * them back as UTF-8. Load reads the bytes, widens them and hands the text to Parse; Parse has
 * Tokenize split it into raw rows, then sorts each raw row by its first cell into options, columns
 * or data. Save goes the other way: it checks the data rows, builds the bytes with ToText and
 * replaces the target. Every edit that adds, removes or moves a row must do the same to the
 * parallel list of widths, because ToText indexes both with one row number.
 */
#include "common/zcsv_table.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <new>

#include "common/file_replace.h"
#include "common/format.h"
#include "common/message_box.h"
#include "common/text_convert.h"
#include "common/texts.h"

namespace {

// These are compared exactly, case included, while option keys and column names are folded. ToText
// writes its first row from a literal of its own, so a change to the format keyword has to be made
// there too.
constexpr std::wstring_view kFormatKeyword = L"#format";
constexpr std::wstring_view kOptionKeyword = L"#option";
constexpr std::wstring_view kColumnKeyword = L"#column";
// A 32-bit process cannot hold a table near this size twice (bytes and wide text) anyway.
constexpr LONGLONG kMaxFileBytes = 0x3FFFFFFF;

} // namespace

// Reads as far as the digits go and ignores the rest: " -12abc" gives -12, and an empty cell gives
// 0.
int ParseZcsvInt(std::wstring_view text)
{
    size_t pos = 0;
    while (pos < text.size() && (text[pos] == L' ' || (text[pos] >= L'\t' && text[pos] <= L'\r')))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == L'+' || text[pos] == L'-')) {
        negative = text[pos] == L'-';
        ++pos;
    }
    long long value = 0;
    for (; pos < text.size() && text[pos] >= L'0' && text[pos] <= L'9'; ++pos) {
        value = value * 10 + (text[pos] - L'0');
        // Capping at INT_MAX + 1 inside the loop keeps a long run of digits from overflowing, and
        // leaves just enough room for INT_MIN. "-2147483649" is capped to 2147483648 and negated
        // to -2147483648; without the minus sign the return below lowers it to 2147483647.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        return static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

namespace {

// Cells, option cells and names are quoted when they would otherwise not read back: a comma or
// quote splits or changes the cell, and a CR LF inside would end the row. Appended as UTF-8, quotes
// doubled.
void AppendQuotedUtf8(std::string& out, std::wstring_view text)
{
    // A plain loop: find_first_of calls out once per character.
    if (std::none_of(text.begin(), text.end(),
                     [](wchar_t c) { return c == L',' || c == L'"' || c == L'\r' || c == L'\n'; })) {
        AppendUtf8(out, text);
        return;
    }
    out += '"';
    size_t start = 0;
    // Each pass copies up to and including a quote, then adds a second one. The cell a"b is
    // written as "a""b", which Tokenize turns back into a"b.
    for (size_t quote; (quote = text.find(L'"', start)) != std::wstring_view::npos; start = quote + 1) {
        AppendUtf8(out, text.substr(start, quote + 1 - start));
        out += '"';
    }
    AppendUtf8(out, text.substr(start));
    out += '"';
}

// Both languages must keep the same placeholders in the same order, since Save passes the path,
// the row number counted from 1 and the cell text to whichever is current.
const TextPair kDirectiveRowText{
    L"ZCSV error: Cannot write \"%ls\": data row %d begins with \"%ls\", which the file would read back as a "
    L"directive and so lose the table. Change the first cell of that row. Nothing was saved.",
    L"ZCSV エラー: \"%ls\" に書き込めません: データの %d 行目が \"%ls\" で始まっています。このままでは読み込み時に"
    L"指示行と見なされ、表が失われます。その行の最初のセルを変えてください。何も保存していません。"};

void ShowWriteError(const std::wstring& path)
{
    std::wstring text = FormatW(1023, L"ZCSV error: Cannot write \"%ls\".", path.c_str());
    ShowMessageBox(nullptr, text.c_str(), kProductTitle.Current().c_str(), MB_OK);
}

// Fills the buffer to the size the caller gave it. ReadFile may return less than asked, so it
// loops; a read of 0 bytes before the buffer is full means the file ended early and counts as a
// failure.
bool ReadAll(HANDLE file, std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
        DWORD read = 0;
        if (!ReadFile(file, bytes.data() + done, chunk, &read, nullptr) || read == 0)
            return false;
        done += read;
    }
    return true;
}

} // namespace

CZcsvTable::CZcsvTable() = default;
CZcsvTable::~CZcsvTable() = default;

// The two seen flags must be reset with the data. If formatSeen stayed true, the next Parse would
// take the file's own first row for a second "#format" and reject it.
void CZcsvTable::Clear()
{
    rawRows.clear();
    currentRow.clear();
    formatSeen = false;
    columnSeen = false;
    options.clear();
    optionIndex.clear();
    columns.clear();
    columnIndex.clear();
    rows.clear();
    widths.clear();
}

int CZcsvTable::Load(const std::wstring& path)
{
    // A table kept for reloads must not keep the old content when the file is gone or unreadable:
    // a failed load means no options, no columns and no rows.
    Clear();
    // A missing file returns quietly here, before the open whose failure shows a warning.
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return 0;
    // Delete sharing lets a writer rename a new version over the file while we read it.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        ShowWarning(L"%ls\r\n%ls %ls", texts::CannotOpenFile.Current().c_str(), texts::FileName.Current().c_str(),
                    path.c_str());
        return 0;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size) || size.QuadPart <= 0 || size.QuadPart > kMaxFileBytes) {
        CloseHandle(file);
        return 0;
    }
    std::wstring text;
    try {
        std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
        bool read = ReadAll(file, bytes);
        CloseHandle(file);
        // Marks the handle as closed. If the conversion below runs out of memory, the handler must
        // not close it again; if allocating the buffer above failed, the handle is still open and
        // the handler closes it.
        file = INVALID_HANDLE_VALUE;
        if (!read)
            return 0;
        text = Utf8ToWide(bytes);
    } catch (const std::bad_alloc&) {
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        return 0;
    }
    // A rejected file gives no rules at all, not the rows read before the row that rejected it.
    if (!Parse(text)) {
        Clear();
        return 0;
    }
    return 1;
}

void CZcsvTable::StoreCurrentRow()
{
    rawRows.push_back(std::move(currentRow));
    // A moved-from vector has no guaranteed content, and Tokenize relies on this one being empty
    // at the start of a row.
    currentRow.clear();
}

// Each turn of the outer loop reads one cell: an optional quoted part, then plain text up to a
// comma or CR LF. A quote opens a quoted part only as the first character of a cell; later ones
// are text. A bare LF is text too. A blank line becomes a row with one empty cell, while a CR LF
// at the very end adds no row.
int CZcsvTable::Tokenize(std::wstring_view text)
{
    rawRows.clear();
    currentRow.clear();
    text = text.substr(0, text.find(L'\0'));
    const size_t end = text.size();
    size_t pos = 0;
    for (;;) {
        // Cell start.
        if (pos >= end) {
            // A last row cut off after a comma keeps its cells, with an empty last one.
            if (!currentRow.empty()) {
                currentRow.emplace_back();
                StoreCurrentRow();
            }
            return 1;
        }
        std::wstring cell;
        if (text[pos] == L'"') {
            ++pos;
            // An unclosed quote runs to the end of the text.
            while (pos < end) {
                if (text[pos] == L'"') {
                    // A doubled quote stands for one quote and the quoted part goes on; a single
                    // one closes it. The cell "a""b"c therefore reads as a"bc.
                    if (pos + 1 < end && text[pos + 1] == L'"') {
                        cell += L'"';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                size_t next = text.find(L'"', pos);
                if (next == std::wstring_view::npos)
                    next = end;
                cell.append(text.substr(pos, next - pos));
                pos = next;
            }
        }
        // Unquoted part, also the rest of a quoted cell after its closing quote.
        for (;;) {
            size_t next = text.find_first_of(L",\r", pos);
            if (next == std::wstring_view::npos) {
                cell.append(text.substr(pos));
                currentRow.push_back(std::move(cell));
                StoreCurrentRow();
                return 1;
            }
            cell.append(text.substr(pos, next - pos));
            pos = next;
            if (text[pos] == L',') {
                currentRow.push_back(std::move(cell));
                ++pos;
                break;
            }
            if (pos + 1 < end && text[pos + 1] == L'\n') {
                currentRow.push_back(std::move(cell));
                StoreCurrentRow();
                pos += 2;
                break;
            }
            cell += L'\r'; // a lone CR is text
            ++pos;
        }
    }
}

// Splits at the first colon only, so "a:b:c" gives key "a" and value "b:c". A cell without a colon
// serves as both key and value, and one with an empty key is skipped.
void CZcsvTable::ParseOptionRow(const Row& row)
{
    for (size_t i = 1; i < row.size(); ++i) {
        const std::wstring& cell = row[i];
        size_t colon = cell.find(L':');
        std::wstring key = colon == std::wstring::npos ? cell : cell.substr(0, colon);
        std::wstring value = colon == std::wstring::npos ? cell : cell.substr(colon + 1);
        if (key.empty())
            continue;
        AddOption(key, value);
    }
}

int CZcsvTable::Parse(std::wstring_view text)
{
    Clear();
    Tokenize(text);
    // The first row has to be the format row, which is checked before anything is stored. The loop
    // then meets that row again and sets formatSeen, so a further "#format" row rejects the text.
    if (rawRows.empty() || rawRows[0].size() < 2 || rawRows[0][0] != kFormatKeyword || rawRows[0][1] != L"zcsv")
        return 0;
    for (const Row& raw : rawRows) {
        std::wstring_view first = raw.empty() ? std::wstring_view() : std::wstring_view(raw[0]);
        if (first == kFormatKeyword) {
            if (formatSeen)
                return 0;
            formatSeen = true;
        } else if (first == kOptionKeyword) {
            ParseOptionRow(raw);
        } else if (first == kColumnKeyword) {
            if (columnSeen)
                return 0;
            for (size_t i = 1; i < raw.size(); ++i)
                AddColumn(raw[i]);
            columnSeen = true;
        } else {
            rows.push_back(raw);
            // The width is taken from the raw row, before padding. With five columns, a row read
            // with two cells is padded to five but keeps width 2. Rows standing before the
            // "#column" row are not padded, as there are no columns yet.
            widths.push_back(raw.size());
            if (rows.back().size() < columns.size())
                rows.back().resize(columns.size());
        }
    }
    return 1;
}

int CZcsvTable::ColumnIndex(std::wstring_view name) const
{
    // The map holds folded names, so the lookup must fold exactly as AddColumn does when it stores
    // them.
    auto it = columnIndex.find(ToLowerW(name));
    return it == columnIndex.end() ? -1 : it->second;
}

int CZcsvTable::OptionIndex(std::wstring_view key) const
{
    auto it = optionIndex.find(ToLowerW(key));
    return it == optionIndex.end() ? -1 : it->second;
}

std::wstring CZcsvTable::GetOptionValue(int option) const
{
    if (option < 0 || option >= OptionCount())
        return {};
    return options[static_cast<size_t>(option)].value;
}

std::wstring CZcsvTable::GetCell(int row, int column, const std::wstring& defaultText) const
{
    // The cast turns a negative index into a huge one, so a single comparison rejects both ends:
    // -1 becomes 4294967295.
    if (static_cast<unsigned>(row) >= rows.size())
        return defaultText;
    const Row& cells = rows[static_cast<size_t>(row)];
    if (static_cast<unsigned>(column) >= cells.size())
        return defaultText;
    return cells[static_cast<size_t>(column)];
}

int CZcsvTable::GetCellInt(int row, std::wstring_view columnName, int defaultValue) const
{
    // The column is checked first, so an unknown name gives defaultValue even when the row is out
    // of range too. An empty cell, padded ones included, gives 0 rather than defaultValue. A cell
    // that saturates at the top gives the same number as kMissingInt.
    int column = ColumnIndex(columnName);
    if (column < 0)
        return defaultValue;
    if (static_cast<unsigned>(row) >= rows.size())
        return kMissingInt;
    const Row& cells = rows[static_cast<size_t>(row)];
    if (static_cast<unsigned>(column) >= cells.size())
        return kMissingInt;
    return ParseZcsvInt(cells[static_cast<size_t>(column)]);
}

void CZcsvTable::AddOption(const std::wstring& key, const std::wstring& value)
{
    // The count before the append is the new option's index, so this must come first. A repeated
    // key is stored again and the index moves to the newest entry: lookups and SetOption see the
    // last one, while ToText still writes them all in order.
    optionIndex[ToLowerW(key)] = OptionCount();
    options.push_back({key, value});
}

void CZcsvTable::SetOption(const std::wstring& key, const std::wstring& value)
{
    int option = OptionIndex(key);
    if (option >= 0)
        options[static_cast<size_t>(option)].value = value;
    else
        AddOption(key, value);
}

void CZcsvTable::AddColumn(const std::wstring& name)
{
    if (ColumnIndex(name) >= 0)
        return;
    columnIndex[ToLowerW(name)] = ColumnCount();
    columns.push_back(name);
}

int CZcsvTable::InsertEmptyRow(int index)
{
    if (index < 0 || index > RowCount())
        return 0;
    rows.insert(rows.begin() + index, Row(columns.size()));
    // The width equals the column count, so the writer keeps all the empty cells: with three
    // columns the row is written as ",,".
    widths.insert(widths.begin() + index, columns.size());
    return 1;
}

int CZcsvTable::DeleteRow(int index)
{
    if (index < 0 || index >= RowCount())
        return 0;
    rows.erase(rows.begin() + index);
    widths.erase(widths.begin() + index);
    return 1;
}

int CZcsvTable::MoveRow(int from, int to)
{
    if (from < 0 || from >= RowCount() || to < 0 || to >= RowCount())
        return 0;
    auto first = rows.begin();
    auto width = widths.begin();
    // Rotating a range moves one row and shifts those between by one place, keeping their order.
    // With rows A B C D, moving 1 to 3 gives A C D B, and moving 3 to 1 gives A D B C. Equal
    // indexes take the second branch, which then changes nothing.
    if (from < to) {
        std::rotate(first + from, first + from + 1, first + to + 1);
        std::rotate(width + from, width + from + 1, width + to + 1);
    } else {
        std::rotate(first + to, first + from, first + from + 1);
        std::rotate(width + to, width + from, width + from + 1);
    }
    return 1;
}

void CZcsvTable::SetCell(int row, int column, const std::wstring& text)
{
    if (row == RowCount()) {
        rows.emplace_back(columns.size());
        widths.push_back(columns.size());
    }
    if (row < 0 || row >= RowCount() || column < 0)
        return;
    Row& cells = rows[static_cast<size_t>(row)];
    // A column added after loading is not yet in the old rows; widen them so the cell is kept.
    if (static_cast<size_t>(column) >= cells.size() && column < ColumnCount())
        cells.resize(columns.size());
    if (static_cast<size_t>(column) < cells.size())
        cells[static_cast<size_t>(column)] = text;
}

void CZcsvTable::SetRowCount(int n)
{
    rows.resize(static_cast<size_t>(n < 0 ? 0 : n));
    // Added rows get width 0 to match their lack of cells; SetCell widens them when a cell is set.
    widths.resize(rows.size());
}

std::string CZcsvTable::ToText() const
{
    // Written as UTF-8 straight away: no wide copy of the whole file in between.
    std::string text = "#format,zcsv\r\n";
    for (const ZcsvOption& option : options) {
        // Key and value go into one quoted cell, so a comma or quote in the value reads back.
        AppendUtf8(text, kOptionKeyword);
        text += ',';
        AppendQuotedUtf8(text, option.key + L":" + option.value);
        text += "\r\n";
    }
    AppendUtf8(text, kColumnKeyword);
    for (const std::wstring& name : columns) {
        text += ',';
        AppendQuotedUtf8(text, name);
    }
    text += "\r\n";
    // Comment rows are written whole like data rows; their first cell still begins with '#'.
    for (size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        size_t count = row.size();
        // Only empty cells past the row's width are dropped, so trailing empty cells that stood in
        // the file survive. A row of width 1 padded to four cells, with "x" then set at index 2,
        // shrinks from four to three and is written as "a,,x" if its first cell is "a". The width
        // test also stops the count before it could pass below 0.
        while (count > widths[r] && row[count - 1].empty())
            --count;
        for (size_t i = 0; i < count; ++i) {
            if (i)
                text += ',';
            AppendQuotedUtf8(text, row[i]);
        }
        text += "\r\n";
    }
    return text;
}

namespace {

// Matches the whole cell with its case, as Parse does, so "#Format" or "#columns" stays an
// ordinary comment row.
bool IsDirectiveCell(std::wstring_view cell)
{
    return cell == kFormatKeyword || cell == kOptionKeyword || cell == kColumnKeyword;
}

} // namespace

// Rows that came from Parse cannot match, since it takes such rows as directives; a match comes
// from a later edit. The index counts from 0, and Save adds 1 for the message.
int CZcsvTable::FindDirectiveRow() const
{
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].empty() && IsDirectiveCell(rows[i][0]))
            return static_cast<int>(i);
    }
    return -1;
}

int CZcsvTable::Save(const std::wstring& path) const
{
    // No quoting changes how a first cell is read, so such a row cannot be written safely.
    int directiveRow = FindDirectiveRow();
    if (directiveRow >= 0) {
        std::wstring text = FormatW(1023, kDirectiveRowText.Current().c_str(), path.c_str(), directiveRow + 1,
                                    rows[static_cast<size_t>(directiveRow)][0].c_str());
        ShowMessageBox(nullptr, text.c_str(), kProductTitle.Current().c_str(), MB_OK);
        return 0;
    }
    std::string bytes;
    // The whole file is built in memory before the target is touched, so running out of memory
    // here leaves the old file as it was.
    try {
        bytes = ToText();
    } catch (const std::bad_alloc&) {
        ShowWriteError(path);
        return 0;
    }
    if (!ReplaceFileContents(path, bytes)) {
        ShowWriteError(path);
        return 0;
    }
    return 1;
}
