#pragma once

#include "platform/decimal.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <limits>

namespace tavelmor::pages {

struct AnnexDefinition;

/// An annex's rows as the window shows them, as texts: column 0 the row's number, column c the c-th annex column;
/// row 0 the titles, rows 1 to `RowCount() - 1` the data.
class AnnexCells {
public:
    virtual ~AnnexCells() = default;
    virtual int RowCount() const = 0;
    /// Titles and data rows; new rows are empty.
    virtual void SetRowCount(int rows) = 0;
    virtual QString Cell(int col, int row) const = 0;
    virtual void SetCell(int col, int row, const QString& text) = 0;
    /// The cell as a number: grouped as shown, 0 when empty or no number.
    Decimal Number(int col, int row) const;
};

/// Rows held in memory, as an annex is read and saved.
class AnnexSheet : public AnnexCells {
public:
    explicit AnnexSheet(int columns = 0, int rows = 2) : columns_(columns + 1) { SetRowCount(rows); }
    int RowCount() const override { return int(rows_.size()); }
    void SetRowCount(int rows) override;
    int ColCount() const { return columns_; }
    QString Cell(int col, int row) const override;
    void SetCell(int col, int row, const QString& text) override;

private:
    int columns_;
    QList<QStringList> rows_;
};

/// An amount as the annex's computed cells show it: grouped, up to eight places.
QString AnnexAmount(Decimal value);

/// Whether a product is under the deposit scheme, so that its contribution is not collected.
using DepositLookup = std::function<bool(const QString& product)>;

/// The cells that the user's last change wrote: all of them (rows read from a sheet, or fetched to be worked out as
/// typed), none (a cell was only stepped into) or a block of rows and columns.
struct AnnexChange {
    int firstRow = 1;
    int lastRow = std::numeric_limits<int>::max();
    int firstCol = 1;
    int lastCol = std::numeric_limits<int>::max();

    static AnnexChange None() { return {0, -1, 0, -1}; }
    static AnnexChange Cell(int col, int row) { return {row, row, col, col}; }
    static AnnexChange Row(int row) { return {row, row}; }
    bool Wrote(int col, int row) const
    {
        return row >= firstRow && row <= lastRow && col >= firstCol && col <= lastCol;
    }
};

/// Works out every computed cell of the annex's rows, and the totals of a statement annex (income statement, assets,
/// liabilities) from its lines. Running it again changes nothing. A recycling contribution is worked out only for the
/// rows whose product, unit amount or quantity `change` wrote: any other row keeps its own, which may be as the
/// documents charged it.
void CalculateAnnexCells(const AnnexDefinition& annex, AnnexCells& cells, const DepositLookup& underDeposit = {},
                         const AnnexChange& change = {});

/// Sets nought as the contribution of the rows of the products made here or imported that are under the deposit
/// scheme, and leaves every other cell as it stands: the rows that a fetch took from the documents.
void ClearDepositContributions(const AnnexDefinition& annex, AnnexCells& cells, const DepositLookup& underDeposit);

/// The cell rules of an annex: `value` is about to go into (col, row), and the cells that hang on it in the row are
/// written first. A statement line that is never negative has its amount made absolute in `value`.
void ApplyCellRules(const AnnexDefinition& annex, AnnexCells& cells, int col, int row, QString& value);

} // namespace tavelmor::pages
