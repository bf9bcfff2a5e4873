#pragma once
// A grid of plain texts. Row 0 is the fixed header row (drawn as the table's header, so it
// stays in view) and part of Cells; the other rows are the table's rows. Row is the
// current row, 1 at start; writing cells never moves it. Whole rows are selected.
#include <QTableWidget>
#include <vector>

#include "Canvas.h"
#include "Controls.h"

struct TGridDrawState {
    bool gdSelected = false;
    bool gdFocused = false;
    bool gdFixed = false;
};

class TStringGrid;
using TDrawCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State)>;
using TSelectCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;

class TStringGrid : public QTableWidget, public TWinControl {
public:
    explicit TStringGrid(QWidget* parent);

    int ColCount() const { return static_cast<int>(colWidths_.size()); }
    void SetColCount(int n);
    int RowCount() const { return rowCount_; }
    void SetRowCount(int n);
    int FixedRows() const { return 1; }
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int h);
    void SetDefaultColWidth(int w);
    int ColWidths(int col) const;
    void SetColWidths(int col, int width);

    // Out-of-range cells read as empty; writing them does nothing.
    String Cells(int col, int row) const;
    void SetCell(int col, int row, const String& text);

    int Row() const { return currentRow() + 1; }
    void SetRow(int row);
    int Col() const { return currentColumn() < 0 ? 0 : currentColumn(); }

    TDrawCellEvent OnDrawCell;
    TSelectCellEvent OnSelectCell;

private:
    class CellPainter;
    void Resize();
    void TakeCurrent(int row, int column, int previousRow, int previousColumn);

    int rowCount_ = 0;
    int defaultRowHeight_ = 20;
    int defaultColWidth_ = 64;
    std::vector<int> colWidths_;
    std::vector<std::vector<String>> cells_;  // [row][col], exact bytes; the items only show them
    bool revertingSelection_ = false;
};
