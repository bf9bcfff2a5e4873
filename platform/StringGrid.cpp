#include "StringGrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

// Default drawing first, then the grid's OnDrawCell, as the classic grid does.
class TStringGrid::CellPainter : public QStyledItemDelegate {
public:
    explicit CellPainter(TStringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (!grid_->OnDrawCell) return;
        const QRect r = option.rect;
        TGridDrawState state;
        state.gdSelected = option.state & QStyle::State_Selected;
        state.gdFocused = option.state & QStyle::State_HasFocus;
        Fire(grid_->OnDrawCell, grid_, index.column(), index.row() + 1,
             TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1}, state);
    }

private:
    TStringGrid* grid_;
};

TStringGrid::TStringGrid(QWidget* parent) : QTableWidget(parent), TWinControl(this)
{
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(defaultRowHeight_);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setMinimumSectionSize(4);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ContiguousSelection);  // a range of whole rows
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setShowGrid(true);
    setItemDelegate(new CellPainter(this));
    QObject::connect(this, &QTableWidget::currentCellChanged, this,
                     [this](int row, int column, int previousRow, int previousColumn) {
                         TakeCurrent(row, column, previousRow, previousColumn);
                     });
    rowCount_ = 5;
    SetColCount(5);
}

void TStringGrid::SetColCount(int n)
{
    colWidths_.resize(static_cast<size_t>(std::max(n, 1)), defaultColWidth_);
    Resize();
}

void TStringGrid::SetRowCount(int n)
{
    rowCount_ = std::max(n, 2);
    Resize();
}

void TStringGrid::Resize()
{
    const int cols = ColCount();
    cells_.resize(static_cast<size_t>(rowCount_));
    for (auto& row : cells_) row.resize(static_cast<size_t>(cols));
    const int previousRows = rowCount();
    setColumnCount(cols);
    setRowCount(rowCount_ - 1);
    for (int c = 0; c < cols; ++c) {
        if (!horizontalHeaderItem(c)) setHorizontalHeaderItem(c, new QTableWidgetItem(ToQ(cells_[0][c])));
        setColumnWidth(c, colWidths_[static_cast<size_t>(c)]);
        for (int r = 0; r < rowCount_ - 1; ++r) {
            if (item(r, c)) continue;
            auto* cell = new QTableWidgetItem(ToQ(cells_[static_cast<size_t>(r + 1)][static_cast<size_t>(c)]));
            cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            setItem(r, c, cell);
        }
    }
    // The current row's selection must cover the new columns too.
    if (previousRows == 0 || currentRow() < 0) setCurrentCell(0, 0);
    else selectRow(currentRow());
}

void TStringGrid::SetDefaultRowHeight(int h)
{
    defaultRowHeight_ = h;
    verticalHeader()->setDefaultSectionSize(h);
    horizontalHeader()->setFixedHeight(h + 2);
}

void TStringGrid::SetDefaultColWidth(int w)
{
    defaultColWidth_ = w;
    for (size_t c = 0; c < colWidths_.size(); ++c) SetColWidths(static_cast<int>(c), w);
}

int TStringGrid::ColWidths(int col) const
{
    if (col < 0 || col >= ColCount()) return 0;
    return columnWidth(col);
}

void TStringGrid::SetColWidths(int col, int width)
{
    if (col < 0 || col >= ColCount()) return;
    colWidths_[static_cast<size_t>(col)] = width;
    setColumnWidth(col, width);
}

String TStringGrid::Cells(int col, int row) const
{
    if (col < 0 || col >= ColCount() || row < 0 || row >= rowCount_) return String();
    return cells_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void TStringGrid::SetCell(int col, int row, const String& text)
{
    if (col < 0 || col >= ColCount() || row < 0 || row >= rowCount_) return;
    cells_[static_cast<size_t>(row)][static_cast<size_t>(col)] = text;
    QTableWidgetItem* shown = row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
    shown->setText(ToQ(text));
}

void TStringGrid::SetRow(int row)
{
    if (row < 1 || row >= rowCount_) return;
    setCurrentCell(row - 1, Col());
}

// The classic grid asks OnSelectCell before a cell becomes current; a refusal keeps the old one.
void TStringGrid::TakeCurrent(int row, int column, int previousRow, int previousColumn)
{
    if (revertingSelection_ || row < 0 || !OnSelectCell) return;
    bool canSelect = true;
    Fire(OnSelectCell, this, column, row + 1, canSelect);
    if (canSelect || previousRow < 0) return;
    revertingSelection_ = true;
    setCurrentCell(previousRow, previousColumn);
    revertingSelection_ = false;
}
