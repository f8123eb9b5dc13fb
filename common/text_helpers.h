#pragma once
// Small text helpers whose exact results their callers show or store.
#include <string>
#include <vector>

// Digits in groups of three, comma-separated: 1234567 gives "1,234,567"; -1234 gives "-1,234".
std::string FormatThousandsA(int n);
// The same into `out` (outSize bytes, always terminated, cut when too small), allocating nothing;
// returns the number of separators written (0 to 3).
int FormatThousands(int n, char* out, size_t outSize);
std::wstring FormatThousandsW(int n);

// Each text cut before its first " <", joined with "/" (a "/" only once the text built so far is
// not empty).
std::wstring JoinCells(const std::vector<std::wstring>& cells);
// JoinCells, or "*" when that is empty.
std::wstring JoinCellsOrAny(const std::vector<std::wstring>& cells);

// Splits the first 4095 characters at every separator. Empty pieces between separators are kept;
// the piece after the last separator only when it is not empty ("" gives no pieces).
std::vector<std::wstring> SplitText(const std::wstring& text, wchar_t separator);
