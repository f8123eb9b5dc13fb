#pragma once
// One zcsv table in memory: UTF-8 text, comma cells, CR LF rows, a "#format,zcsv" first row,
// "#option" rows of key:value cells, one "#column" row of names, then data rows. Rows whose
// first cell begins with '#' are comment rows, kept like data rows. Option keys and column
// names are looked up folding only A-Z.
#include <map>
#include <string>
#include <string_view>
#include <vector>

// A cell or option value read as an integer the way the C library's wide atoi reads it: leading
// blanks, an optional sign, decimal digits (none gives 0); out-of-range values saturate.
int ParseZcsvInt(std::wstring_view text);

// The format's long name in file dialogs, and its file pattern.
inline constexpr wchar_t kZcsvFilterName[] = L"Zemra CSV (*.zcsv)";
inline constexpr wchar_t kZcsvFilterPattern[] = L"*.zcsv";

struct ZcsvOption {
    std::wstring key; // as written in the file
    std::wstring value;
};

class CZcsvTable {
public:
    using Row = std::vector<std::wstring>;

    CZcsvTable();
    ~CZcsvTable();

    // Reading. Load: 1 loaded, 0 missing, empty, unreadable or rejected (only a failed open
    // is shown to the user); after a 0 the table is empty, whatever it held before.
    // Parse: 1 accepted, 0 rejected; the text ends at its first NUL.
    int Load(const std::wstring& path);
    int Parse(std::wstring_view text);
    int Tokenize(std::wstring_view text);
    void ParseOptionRow(const Row& row);

    // Lookups: -1 when absent.
    int ColumnIndex(std::wstring_view name) const;
    int OptionIndex(std::wstring_view key) const;
    // The option's value; empty for a negative or unknown index.
    std::wstring GetOptionValue(int optionIndex) const;
    // The cell, or defaultText when the row or column index is out of range.
    std::wstring GetCell(int row, int column, const std::wstring& defaultText = {}) const;
    // The cell read as a decimal integer (atoi-like). Absent column: defaultValue; row or
    // column index out of range: kMissingInt.
    int GetCellInt(int row, std::wstring_view columnName, int defaultValue) const;
    static constexpr int kMissingInt = 0x7FFFFFFF;

    int RowCount() const { return static_cast<int>(rows.size()); }
    const Row& GetRow(int row) const { return rows[static_cast<size_t>(row)]; }
    int ColumnCount() const { return static_cast<int>(columns.size()); }
    const std::wstring& ColumnName(int column) const { return columns[static_cast<size_t>(column)]; }
    int OptionCount() const { return static_cast<int>(options.size()); }
    const std::wstring& OptionKey(int option) const { return options[static_cast<size_t>(option)].key; }
    const std::wstring& OptionValue(int option) const { return options[static_cast<size_t>(option)].value; }
    const std::vector<Row>& RawRows() const { return rawRows; }

    // Editing.
    void AddOption(const std::wstring& key, const std::wstring& value);
    void SetOption(const std::wstring& key, const std::wstring& value);
    // Appends a column unless one of that name (folded) exists; existing rows keep their width.
    void AddColumn(const std::wstring& name);
    // 0 <= index <= row count; a row of empty cells, one per column. 1 done, 0 index out of range.
    int InsertEmptyRow(int index);
    // 0 <= index < row count. 1 done, 0 index out of range.
    int DeleteRow(int index);
    // Moves row `from` to index `to` (both below the row count) with all its cells, those past
    // the last column included. 1 done, 0 index out of range.
    int MoveRow(int from, int to);
    // row == row count appends a row of empty cells first. A column below the column count
    // widens a shorter row so the cell is kept; any other index does nothing.
    void SetCell(int row, int column, const std::wstring& text);
    // Cuts to n rows, or appends rows without cells up to n.
    void SetRowCount(int n);

    // Writing. ToText gives the whole file as UTF-8 bytes; a row read shorter than the column row
    // is written without the empty cells reading padded it with (they read back the same). Save writes it to a temporary file
    // beside the target and renames that over the target, so a failed save leaves the old file
    // whole: 1 written, 0 failed (and shown to the user). A table with a data row whose first cell
    // is "#format", "#option" or "#column" is refused (0, a message naming the row, nothing
    // written): read back, that row would reject the file or turn into options.
    std::string ToText() const;
    // The first data row whose first cell is one of the three keywords, or -1.
    int FindDirectiveRow() const;
    int Save(const std::wstring& path) const;

private:
    void Clear();
    void StoreCurrentRow();

    std::vector<Row> rawRows;
    Row currentRow;
    std::vector<ZcsvOption> options;
    std::map<std::wstring, int> optionIndex;
    std::vector<std::wstring> columns;
    std::map<std::wstring, int> columnIndex;
    std::vector<Row> rows;
    // Per row, the number of cells it had when read (or made); the writer drops the empty cells
    // that reading padded on, so a short row, a comment above all, goes back as it stood.
    std::vector<size_t> widths;
    bool formatSeen = false;
    bool columnSeen = false;
};
