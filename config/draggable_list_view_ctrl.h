#pragma once
// A report list view that shows the rows of a table and lets the user reorder them by dragging:
// a press on the selected row starts a drag, the release over another row moves the row there,
// in the list and in the bound table. It handles the left button and mouse moves entirely by
// itself (selection, focus and the check-box toggle included).
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/texts.h"
#include "common/zcsv_table.h"
#include "common/ui/window.h"

class CDraggableListViewCtrl : public CSubclassedWindow {
public:
    static constexpr int kMaxColumns = 16;

    CDraggableListViewCtrl() = default;
    ~CDraggableListViewCtrl() override;

    // Report view with single selection, then routes the list's messages through this control.
    bool SubclassWindow(HWND list);

    // Adds one list column per pair (the current language's text); a column whose English name
    // the bound table lacks is added to the table. Without a bound table the program ends.
    void InsertColumns(const TextPair* columns, int count);
    template <size_t N> void InsertColumns(const TextPair (&columns)[N]) { InsertColumns(columns, static_cast<int>(N)); }

    // Deletes the selected row from the list and the table; nothing without a selection.
    // Returns the deleted index or -1.
    int DeleteSelectedRow();

    int SelectedRow() const;

    // The table whose rows the list shows; owned by the dialog.
    CZcsvTable* table = nullptr;
    // Displayed column name → 1-based column position.
    std::map<std::wstring, int> headerMap;
    std::wstring columnNames[kMaxColumns];
    // Called after a drop moved a row (list and table already changed), with the old and new index.
    std::function<void(int from, int to)> onRowMoved;

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void OnLButtonDown(int x, int y);
    void OnLButtonUp(int x, int y);
    HIMAGELIST CreateDragImage(int row);

private:
    int HeaderCount() const;
    void CheckColumnCount(int count) const;
    void EndDrag();

    bool dragging_ = false;
    int dragColumnCount_ = 0;
    int dragRow_ = -1;
    HIMAGELIST dragImage_ = nullptr;
    LPARAM dragItemData_ = 0;
    std::wstring dragTexts_[kMaxColumns];
};
