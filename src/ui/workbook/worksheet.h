#pragma once

#include "platform/decimal.h"
#include "ui/workbook/cell_format.h"
#include "ui/workbook/cell_range.h"

#include <QDate>
#include <QStringList>

#include <functional>
#include <map>
#include <set>
#include <string_view>
#include <vector>

namespace tavelmor {

class TRaporBook;

enum class CellKind : std::uint8_t { Empty, Text, Number, Date, Formula };

/// What a row or a column has beside its cells.
struct LineInfo {
    double size = 0; ///< A row's height in points, a column's width in characters; 0 when it was never set.
    bool hidden = false;
    int outlineLevel = 0;
    StyleId style = 0; ///< Of a column: the format of its cells that have none of their own.
};

/// A cell's link as the workbook keeps it. What the target means is the business of whoever set it.
struct StoredLink {
    int target = 0; ///< 0 for none.
    QStringList keys;
};

/// One sheet of a workbook. Rows and columns count from 1; writing outside them does nothing, and reading there, or
/// where nothing was written, finds an empty cell. Any cell can be written again.
class Worksheet {
public:
    Worksheet(TRaporBook& book, QString name);

    TRaporBook& Book() const;

    QString SheetName;
    int FixedRows = 0; ///< So many first rows and columns stay in view while the rest scrolls.
    int FixedCols = 0;
    double DefaultRowHeight = 0; ///< Points; 0 fits each row to its fonts.
    int ShownOutlineLevel = 0;   ///< Rows grouped this deep or deeper are folded away; 0 shows all.

    /// The last row and column that were given a value; 0 on an empty sheet.
    int LastRow() const;
    int LastCol() const;
    /// The last column of a row that holds a value, and at least 1.
    int LastColOfRow(int row) const;
    /// From A1 to the last cell with a value, a fill, a border or a merge.
    CellRange UsedRange() const;

    /// A text is never taken for a formula or a number, whatever it looks like.
    void SetTextRC(int row, int col, const QString& text);
    void SetNumberRC(int row, int col, const Decimal& number);
    void SetDateRC(int row, int col, QDate date);
    /// Adds the leading "=" where it is missing; an empty text does nothing; raises when the formula is malformed.
    void SetFormulaRC(int row, int col, const QString& formula);

    CellKind KindRC(int row, int col) const;
    /// The value without its number format: 1234,5 or 31.12.2025, and a formula's text.
    QString TextRC(int row, int col) const;
    /// The value as it is shown and printed.
    QString FormattedTextRC(int row, int col) const;
    /// A number, or the result of a sum formula; 0 for anything else.
    Decimal NumberRC(int row, int col) const;
    QDate DateRC(int row, int col) const;
    QString FormulaRC(int row, int col) const;
    /// Whether the cell shows a number or a date, which stand to the right and are never cut short.
    bool ShowsFigure(int row, int col) const;

    StyleId StyleRC(int row, int col) const;
    void SetStyleRC(int row, int col, StyleId style);
    const TCellFormat& GetCellFormat(int row, int col) const;
    void SetCellFormat(const CellRange& range, const TCellFormat& format);
    /// Changes some properties of every cell of a range and keeps the others.
    void ChangeFormat(const CellRange& range, const std::function<void(TCellFormat&)>& change);
    /// The same for whole columns, with the cells that are yet to be written.
    void ChangeColumnFormat(int col1, int col2, const std::function<void(TCellFormat&)>& change);
    /// Draws the range's outline and, unless `inside` is none, the lines between its cells.
    void SetBorder(const CellRange& range, BorderLine outline, BorderLine inside = BorderLine::None);

    /// Without keys, the cell's own text is the key.
    void SetLinkRC(int row, int col, const StoredLink& link);
    StoredLink LinkRC(int row, int col) const;

    /// In characters; a hidden column has 0, and the width 0 hides.
    double ColWidth(int col) const;
    void SetColWidth(int col, double characters);
    void SetColHidden(int col, bool hidden);
    /// In points; the height 0 fits the row to its fonts again.
    void SetRowHeight(int row, double points);
    void SetRowHidden(int row, bool hidden);
    bool IsRowHidden(int row) const;
    LineInfo RowInfo(int row) const;
    LineInfo ColInfo(int col) const;
    /// The rows and columns that have settings, by number.
    const std::map<int, LineInfo>& RowInfos() const;
    const std::map<int, LineInfo>& ColInfos() const;
    void SetRowInfo(int row, const LineInfo& info);
    void SetColInfo(int col, const LineInfo& info);
    /// Puts rows or columns one outline level deeper.
    void GroupRows(int row1, int row2);
    void GroupColumns(int col1, int col2);

    /// Shows the top left cell over the whole range, in place of any merge that it overlaps.
    void MergeCells(const CellRange& range);
    const std::vector<CellRange>& Merges() const;
    /// The merge that holds the cell, or the cell alone.
    CellRange MergeAt(int row, int col) const;

    /// A new page starts with this row.
    void AddRowPageBreak(int row);
    void RemoveRowPageBreak(int row);
    const std::set<int>& RowPageBreaks() const;

    /// Empties the cells and drops their links; formats stay.
    void ClearRange(const CellRange& range);
    void InsertRow(int before, int count = 1);
    void InsertColumn(int before, int count = 1);
    /// Copies rows of a sheet of the same workbook, with formats, heights and merges, over the rows from `toRow` on.
    void CopyRows(const Worksheet& source, int row1, int row2, int toRow);
    /// Reverses the order of the columns, for languages that are read from the right.
    void KolonlariDegistir();

    /// How many cells of a row are stored, with or without a value; for those who walk the whole sheet.
    int StoredCols(int row) const;
    int StoredRows() const;

private:
    struct Cell {
        std::array<char, 16> value{};
        std::uint32_t style : 29 = 0;
        std::uint32_t kind : 3 = 0;
        std::uint32_t link = 0;
    };

    const Cell* Find(int row, int col) const;
    Cell* Reach(int row, int col);
    template <typename Value>
    void Put(int row, int col, CellKind kind, const Value& value);
    template <typename Value>
    Value ValueAt(int row, int col) const;
    QString StoredText(int row, int col) const;

    TRaporBook& book_;
    std::vector<std::vector<Cell>> rows_;
    int lastRow_ = 0;
    int lastCol_ = 0;
    std::map<int, LineInfo> rowInfos_;
    std::map<int, LineInfo> colInfos_;
    std::vector<CellRange> merges_;
    std::set<int> pageBreaks_;
};

} // namespace tavelmor
