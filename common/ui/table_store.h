#pragma once
// The part of a zcsv table that the window layer uses: options for the sizing dialogs' window
// size, and columns and rows for the draggable list. Names and meanings follow CZcsvTable
// (missing option → index -1 → empty value; GetCell's default for indexes out of range).
#include <string>

class TableStore {
public:
    virtual ~TableStore() = default;

    virtual int OptionIndex(const std::wstring& key) const = 0;
    virtual std::wstring GetOptionValue(int index) const = 0;
    virtual void SetOption(const std::wstring& key, const std::wstring& value) = 0;

    virtual int ColumnCount() const = 0;
    // Index of a column, compared without regard to case; -1 when absent.
    virtual int ColumnIndex(const std::wstring& name) const = 0;
    // Appends a column; existing rows read it as empty.
    virtual void AddColumn(const std::wstring& name) = 0;

    virtual int RowCount() const = 0;
    virtual std::wstring GetCell(int row, int column, const std::wstring& defaultText) const = 0;
    virtual void SetCell(int row, int column, const std::wstring& text) = 0;
    virtual void InsertEmptyRow(int index) = 0;
    virtual void DeleteRow(int index) = 0;
};
