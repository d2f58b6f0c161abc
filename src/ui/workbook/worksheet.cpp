/*
 * Keeps a sheet's cells in rows that grow as they are written; a cell holds the bytes of its
 * value, a kind, a style number and a link number. Formats, texts and links live in the workbook,
 * so a cell has a meaning only together with its book. Values are set through Put, which grows the
 * storage with Reach, moves the last row and column and raises the workbook's event. Readers go
 * through Find and take a missing cell as empty. Row and column settings, merges and page breaks
 * stand in containers of their own, beside the cells.
 */
#include "ui/workbook/worksheet.h"

#include "platform/formats.h"
#include "ui/workbook/formula.h"
#include "ui/workbook/number_format.h"
#include "ui/workbook/workbook.h"

#include <cstring>

namespace tavelmor {
namespace {

constexpr double kDefaultColWidth = 10;
constexpr double kMaxColWidth = 255;
constexpr int kMaxOutlineLevel = 7;

// Looks up without inserting; `[]` on the map would add an entry for every number that is merely
// asked about.
LineInfo InfoIn(const std::map<int, LineInfo>& infos, int number)
{
    const auto found = infos.find(number);
    return found == infos.end() ? LineInfo() : found->second;
}

// `renumber` must give different numbers for different lines: of two that land on the same one,
// `emplace` keeps only the first.
std::map<int, LineInfo> Renumbered(const std::map<int, LineInfo>& infos, const std::function<int(int)>& renumber)
{
    std::map<int, LineInfo> result;
    for (const auto& [number, info] : infos)
        result.emplace(renumber(number), info);
    return result;
}

// Both ends belong to a range, so rows 1 to 3 and rows 3 to 5 overlap in row 3 when they share a
// column.
bool Overlap(const CellRange& a, const CellRange& b)
{
    return a.Row1 <= b.Row2 && b.Row1 <= a.Row2 && a.Col1 <= b.Col2 && b.Col1 <= a.Col2;
}

// The largest of the four lines stands for all of them, which relies on None being the lowest
// value.
bool LeavesInk(const TCellFormat& format)
{
    return format.PatternFG ||
           std::max({format.BorderLeft, format.BorderTop, format.BorderRight, format.BorderBottom}) != BorderLine::None;
}

} // namespace

Worksheet::Worksheet(TRaporBook& book, QString name) : SheetName(std::move(name)), book_(book) {}

TRaporBook& Worksheet::Book() const
{
    return book_;
}

const Worksheet::Cell* Worksheet::Find(int row, int col) const
{
    // StoredCols gives 0 for a row outside the storage, so this one comparison checks the row as
    // well.
    return col >= 1 && col <= StoredCols(row) ? &rows_[size_t(row - 1)][size_t(col - 1)] : nullptr;
}

// Gives the cell for writing and creates what is missing up to it; null below row or column 1. The
// pointer holds only until the storage grows again.
Worksheet::Cell* Worksheet::Reach(int row, int col)
{
    if (row < 1 || col < 1)
        return nullptr;
    if (row > StoredRows())
        rows_.resize(size_t(row));
    std::vector<Cell>& cells = rows_[size_t(row - 1)];
    if (size_t(col) > cells.capacity()) {
        // Rows are mostly as long as the one above; growing by doubling would waste a third of the memory.
        cells.reserve(size_t(std::max(col, StoredCols(row - 1))));
    }
    // Cells that fill the gap take the format of their column, as StyleRC reported it before they
    // existed. Writing column 5 of a row with 2 cells adds 3, 4 and 5, each with its own column's
    // style.
    while (cells.size() < size_t(col))
        cells.push_back({.style = colInfos_.empty() ? 0 : ColInfo(int(cells.size()) + 1).style});
    return &cells[size_t(col - 1)];
}

// Overwrites value and kind and leaves the cell's style and link alone.
template <typename Value>
void Worksheet::Put(int row, int col, CellKind kind, const Value& value)
{
    // Values are kept as raw bytes, so a type must fit the 16 bytes and need neither constructor
    // nor destructor.
    static_assert(std::is_trivially_copyable_v<Value> && sizeof(Value) <= sizeof(Cell::value));
    Cell* const cell = Reach(row, col);
    if (!cell)
        return;
    std::memcpy(cell->value.data(), &value, sizeof value);
    cell->kind = std::uint32_t(kind);
    // These only grow here; emptying the last cell later does not draw them back.
    lastRow_ = std::max(lastRow_, row);
    lastCol_ = std::max(lastCol_, col);
    // Comes last, so a handler finds the finished cell. It may also write to the sheet and move
    // the storage, hence `cell` is not used after it.
    if (book_.OnCellValueChange)
        book_.OnCellValueChange(*this, row, col);
}

// The cell must exist, and `Value` must be the type its kind was written with: Decimal for a
// number, qint64 for a date, string_view for a text or a formula. Callers check the kind first.
template <typename Value>
Value Worksheet::ValueAt(int row, int col) const
{
    Value value;
    std::memcpy(static_cast<void*>(&value), Find(row, col)->value.data(), sizeof value);
    return value;
}

// The cell holds only a view of UTF-8 bytes that stay in the workbook's text pool.
QString Worksheet::StoredText(int row, int col) const
{
    const auto bytes = ValueAt<std::string_view>(row, col);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

int Worksheet::StoredRows() const
{
    return int(rows_.size());
}

int Worksheet::StoredCols(int row) const
{
    return row >= 1 && row <= StoredRows() ? int(rows_[size_t(row - 1)].size()) : 0;
}

int Worksheet::LastRow() const
{
    return lastRow_;
}

int Worksheet::LastCol() const
{
    return lastCol_;
}

// Walks back from the end of the stored cells over those that have a format but no value.
int Worksheet::LastColOfRow(int row) const
{
    int col = StoredCols(row);
    while (col > 1 && KindRC(row, col) == CellKind::Empty)
        --col;
    return std::max(col, 1);
}

CellRange Worksheet::UsedRange() const
{
    CellRange used{1, 1, lastRow_, lastCol_};
    const auto include = [&used](int row, int col) {
        used.Row2 = std::max(used.Row2, row);
        used.Col2 = std::max(used.Col2, col);
    };
    for (int row = 1; row <= StoredRows(); ++row) {
        // Cells within the last row and column are covered already, so only those outside are
        // tested. With last row 10 and last column 4, row 3 starts at column 5 and row 12 at
        // column 1.
        for (int col = row > lastRow_ ? 1 : lastCol_ + 1; col <= StoredCols(row); ++col) {
            if (LeavesInk(GetCellFormat(row, col)))
                include(row, col);
        }
    }
    for (const CellRange& merge : merges_)
        include(merge.Row2, merge.Col2);
    return used;
}

void Worksheet::SetTextRC(int row, int col, const QString& text)
{
    // An empty text still passes through Put: it empties the cell and raises the event.
    Put(row, col, text.isEmpty() ? CellKind::Empty : CellKind::Text, book_.texts_.Add(text));
}

void Worksheet::SetNumberRC(int row, int col, const Decimal& number)
{
    Put(row, col, CellKind::Number, number);
}

void Worksheet::SetDateRC(int row, int col, QDate date)
{
    // The format is set before the value, so the event finds a date that already shows as one. A
    // date format that the cell has is kept, and an invalid date empties the cell without touching
    // its format.
    if (date.isValid() && !IsDateFormat(GetCellFormat(row, col).NumberFormat))
        ChangeFormat(CellRange::Cell(row, col), [](TCellFormat& format) { format.NumberFormat = kDateFormat; });
    Put(row, col, date.isValid() ? CellKind::Date : CellKind::Empty, date.toJulianDay());
}

void Worksheet::SetFormulaRC(int row, int col, const QString& formula)
{
    // The formula is checked before Put runs, so a malformed one raises while the cell still has
    // its old value. CopyRows passes the empty text of cells that hold no formula.
    if (!formula.isEmpty())
        Put(row, col, CellKind::Formula, book_.texts_.Add(CheckedFormula(formula)));
}

CellKind Worksheet::KindRC(int row, int col) const
{
    const Cell* const cell = Find(row, col);
    return cell ? CellKind(cell->kind) : CellKind::Empty;
}

QString Worksheet::TextRC(int row, int col) const
{
    switch (KindRC(row, col)) {
    case CellKind::Empty: return {};
    case CellKind::Number: return FormatPlain(NumberRC(row, col));
    case CellKind::Date: return FormatDate(DateRC(row, col));
    case CellKind::Text:
    case CellKind::Formula: break;
    }
    return StoredText(row, col);
}

QString Worksheet::FormattedTextRC(int row, int col) const
{
    if (!ShowsFigure(row, col))
        return TextRC(row, col);
    const QString& format = GetCellFormat(row, col).NumberFormat;
    if (KindRC(row, col) == CellKind::Date)
        return ShownDate(DateRC(row, col), format);
    const Decimal number = NumberRC(row, col);
    // With ShowZeroValues off, a sum that comes to 0 is blank too, as NumberRC has already worked
    // it out.
    return number.IsZero() && !book_.ShowZeroValues ? QString() : ShownNumber(number, format);
}

// A formula is evaluated at each call rather than stored with its result.
Decimal Worksheet::NumberRC(int row, int col) const
{
    const CellKind kind = KindRC(row, col);
    if (kind == CellKind::Formula)
        return SumResult(*this, row, col);
    return kind == CellKind::Number ? ValueAt<Decimal>(row, col) : Decimal();
}

QDate Worksheet::DateRC(int row, int col) const
{
    return KindRC(row, col) == CellKind::Date ? QDate::fromJulianDay(ValueAt<qint64>(row, col)) : QDate();
}

QString Worksheet::FormulaRC(int row, int col) const
{
    return KindRC(row, col) == CellKind::Formula ? StoredText(row, col) : QString();
}

// A formula counts only when SummedRange finds a range in it; FormattedTextRC shows the text of
// any other.
bool Worksheet::ShowsFigure(int row, int col) const
{
    const CellKind kind = KindRC(row, col);
    return kind == CellKind::Number || kind == CellKind::Date ||
           (kind == CellKind::Formula && SummedRange(StoredText(row, col)));
}

StyleId Worksheet::StyleRC(int row, int col) const
{
    const Cell* const cell = Find(row, col);
    return cell ? cell->style : ColInfo(col).style;
}

// Creates the cell if need be, but raises no event and leaves the last row and column: a format is
// no value.
void Worksheet::SetStyleRC(int row, int col, StyleId style)
{
    if (Cell* const cell = Reach(row, col))
        cell->style = style;
}

const TCellFormat& Worksheet::GetCellFormat(int row, int col) const
{
    return book_.Format(StyleRC(row, col));
}

void Worksheet::SetCellFormat(const CellRange& range, const TCellFormat& format)
{
    ChangeFormat(range, [&format](TCellFormat& changed) { changed = format; });
}

// Formats are shared between cells, so a changed copy is registered and the cells are pointed to
// it. `change` runs once for each style found, not for each cell: 1000 cells in 2 styles call it
// twice. It should depend on nothing but the format it is given.
void Worksheet::ChangeFormat(const CellRange& range, const std::function<void(TCellFormat&)>& change)
{
    if (range.IsEmpty())
        return;
    std::map<StyleId, StyleId> changed;
    for (int row = range.Row1; row <= range.Row2; ++row) {
        // From right to left, the first cell grows the row to its full length at once; from the
        // left, a short row could be reallocated for cell after cell.
        for (int col = range.Col2; col >= range.Col1; --col) {
            const auto [entry, isNew] = changed.try_emplace(StyleRC(row, col));
            if (isNew) {
                TCellFormat format = book_.Format(entry->first);
                change(format);
                entry->second = book_.Style(format);
            }
            SetStyleRC(row, col, entry->second);
        }
    }
}

void Worksheet::ChangeColumnFormat(int col1, int col2, const std::function<void(TCellFormat&)>& change)
{
    // The cells go first. This may lengthen short rows, whose new cells start with the column's
    // style; were that changed already, `change` would apply to them twice.
    ChangeFormat({1, col1, StoredRows(), col2}, change);
    for (int col = std::max(col1, 1); col <= col2; ++col) {
        TCellFormat format = book_.Format(colInfos_[col].style);
        change(format);
        colInfos_[col].style = book_.Style(format);
    }
}

void Worksheet::SetBorder(const CellRange& range, BorderLine outline, BorderLine inside)
{
    if (range.IsEmpty())
        return;
    // Sets all four sides of every cell, the outer ones included, which the outline below then
    // overwrites. With None, lines already inside the range stay.
    if (inside != BorderLine::None) {
        ChangeFormat(range, [inside](TCellFormat& format) {
            format.BorderLeft = format.BorderTop = format.BorderRight = format.BorderBottom = inside;
        });
    }
    // Changes one side of one edge and keeps the other sides, so a corner gets both its lines and
    // a single cell all four.
    const auto draw = [&](const CellRange& edge, BorderLine TCellFormat::*side) {
        ChangeFormat(edge, [&](TCellFormat& format) { format.*side = outline; });
    };
    draw({range.Row1, range.Col1, range.Row1, range.Col2}, &TCellFormat::BorderTop);
    draw({range.Row2, range.Col1, range.Row2, range.Col2}, &TCellFormat::BorderBottom);
    draw({range.Row1, range.Col1, range.Row2, range.Col1}, &TCellFormat::BorderLeft);
    draw({range.Row1, range.Col2, range.Row2, range.Col2}, &TCellFormat::BorderRight);
}

void Worksheet::SetLinkRC(int row, int col, const StoredLink& link)
{
    if (Cell* const cell = Reach(row, col))
        cell->link = book_.AddLink(link);
}

StoredLink Worksheet::LinkRC(int row, int col) const
{
    const Cell* const cell = Find(row, col);
    StoredLink link = book_.Link(cell ? cell->link : 0);
    // The key is taken when the link is read, so it follows a later change of the cell's text.
    if (link.target != 0 && link.keys.isEmpty())
        link.keys = {TextRC(row, col).trimmed()};
    return link;
}

double Worksheet::ColWidth(int col) const
{
    const LineInfo info = ColInfo(col);
    if (info.hidden)
        return 0;
    return info.size > 0 ? info.size : kDefaultColWidth;
}

void Worksheet::SetColWidth(int col, double characters)
{
    // Width 0 only hides: the stored size stays and returns when the column is shown again. A
    // width above 0 also unhides, and 300 is stored as 255.
    SetColHidden(col, characters <= 0);
    if (col >= 1 && characters > 0)
        colInfos_[col].size = std::min(characters, kMaxColWidth);
}

void Worksheet::SetColHidden(int col, bool hidden)
{
    if (col >= 1)
        colInfos_[col].hidden = hidden;
}

void Worksheet::SetRowHeight(int row, double points)
{
    // A negative height counts as 0. Unlike a column's width, this does not hide the row.
    if (row >= 1)
        rowInfos_[row].size = std::max(points, 0.0);
}

void Worksheet::SetRowHidden(int row, bool hidden)
{
    if (row >= 1)
        rowInfos_[row].hidden = hidden;
}

bool Worksheet::IsRowHidden(int row) const
{
    const LineInfo info = RowInfo(row);
    // With ShownOutlineLevel 2, rows of level 1 stay and those of level 2 or deeper are folded
    // away.
    return info.hidden || (ShownOutlineLevel > 0 && info.outlineLevel >= ShownOutlineLevel);
}

LineInfo Worksheet::RowInfo(int row) const
{
    return InfoIn(rowInfos_, row);
}

LineInfo Worksheet::ColInfo(int col) const
{
    return InfoIn(colInfos_, col);
}

const std::map<int, LineInfo>& Worksheet::RowInfos() const
{
    return rowInfos_;
}

const std::map<int, LineInfo>& Worksheet::ColInfos() const
{
    return colInfos_;
}

void Worksheet::SetRowInfo(int row, const LineInfo& info)
{
    if (row >= 1)
        rowInfos_[row] = info;
}

void Worksheet::SetColInfo(int col, const LineInfo& info)
{
    if (col >= 1)
        colInfos_[col] = info;
}

void Worksheet::GroupRows(int row1, int row2)
{
    // Groups nest by repeated calls: rows 2 to 10 and then 4 to 6 leave 4 to 6 on level 2. Level 7
    // is the deepest and stays 7.
    for (int row = std::max(row1, 1); row <= row2; ++row)
        rowInfos_[row].outlineLevel = std::min(RowInfo(row).outlineLevel + 1, kMaxOutlineLevel);
}

void Worksheet::GroupColumns(int col1, int col2)
{
    for (int col = std::max(col1, 1); col <= col2; ++col)
        colInfos_[col].outlineLevel = std::min(ColInfo(col).outlineLevel + 1, kMaxOutlineLevel);
}

void Worksheet::MergeCells(const CellRange& range)
{
    if (range.IsEmpty() || range == CellRange::Cell(range.Row1, range.Col1))
        return;
    // Overlapped merges go before the new one is added, so that MergeAt can stop at the first that
    // holds a cell.
    std::erase_if(merges_, [&range](const CellRange& merge) { return Overlap(merge, range); });
    merges_.push_back(range);
}

const std::vector<CellRange>& Worksheet::Merges() const
{
    return merges_;
}

CellRange Worksheet::MergeAt(int row, int col) const
{
    const auto found = std::ranges::find_if(merges_, [=](const CellRange& merge) { return merge.Contains(row, col); });
    return found == merges_.end() ? CellRange::Cell(row, col) : *found;
}

void Worksheet::AddRowPageBreak(int row)
{
    // Row 1 starts a page anyway.
    if (row > 1)
        pageBreaks_.insert(row);
}

void Worksheet::RemoveRowPageBreak(int row)
{
    pageBreaks_.erase(row);
}

const std::set<int>& Worksheet::RowPageBreaks() const
{
    return pageBreaks_;
}

void Worksheet::ClearRange(const CellRange& range)
{
    if (range.IsEmpty())
        return;
    // Bounded by what is stored, so clearing a large range creates no cells. The last row and
    // column stay, and no event is raised.
    for (int row = range.Row1; row <= std::min(range.Row2, StoredRows()); ++row) {
        for (int col = range.Col1; col <= std::min(range.Col2, StoredCols(row)); ++col) {
            Cell& cell = *Reach(row, col);
            cell = {.style = cell.style};
        }
    }
}

void Worksheet::InsertRow(int before, int count)
{
    if (before < 1 || count < 1)
        return;
    // Inserting 2 rows before row 3 moves row 3 to 5 and leaves row 2. A merge of rows 2 to 4 has
    // only its end moved and grows to 2 to 6.
    const auto moved = [=](int row) { return row >= before ? row + count : row; };
    if (before <= StoredRows())
        rows_.insert(rows_.begin() + before - 1, size_t(count), {});
    lastRow_ = moved(lastRow_);
    rowInfos_ = Renumbered(rowInfos_, moved);
    for (CellRange& merge : merges_)
        merge = {moved(merge.Row1), merge.Col1, moved(merge.Row2), merge.Col2};
    // The set is emptied first and the old numbers are walked apart from it; inserting into the
    // set being walked could move a break twice.
    for (const int row : std::exchange(pageBreaks_, {}))
        pageBreaks_.insert(moved(row));
}

void Worksheet::InsertColumn(int before, int count)
{
    if (before < 1 || count < 1)
        return;
    const auto moved = [=](int col) { return col >= before ? col + count : col; };
    for (std::vector<Cell>& cells : rows_) {
        // A shorter row has nothing to move. The new cells have style 0, which matches the new
        // columns, as these get no settings either.
        if (size_t(before) <= cells.size())
            cells.insert(cells.begin() + before - 1, size_t(count), {});
    }
    lastCol_ = moved(lastCol_);
    colInfos_ = Renumbered(colInfos_, moved);
    for (CellRange& merge : merges_)
        merge = {merge.Row1, moved(merge.Col1), merge.Row2, moved(merge.Col2)};
}

// Cells are copied with their style and link numbers and their views of pooled text, which is why
// both sheets must belong to one workbook.
void Worksheet::CopyRows(const Worksheet& source, int row1, int row2, int toRow)
{
    if (row1 < 1 || row2 < row1 || toRow < 1)
        return;
    // The source may be this sheet, and the two stretches may overlap: work from a copy.
    const Worksheet from = source;
    const int shift = toRow - row1;
    rows_.resize(size_t(std::max(StoredRows(), row2 + shift)));
    for (int row = row1; row <= row2; ++row) {
        const int target = row + shift;
        rows_[size_t(target - 1)] = row <= from.StoredRows() ? from.rows_[size_t(row - 1)] : std::vector<Cell>();
        // Also copies the defaults of a row without settings, so the target row keeps nothing of
        // its former height or outline level.
        rowInfos_[target] = from.RowInfo(row);
        for (int col = 1; col <= from.StoredCols(row); ++col) {
            if (from.KindRC(row, col) == CellKind::Empty)
                continue;
            // The copied formula still has its old rows, so it is written again with the shift:
            // from row 5 to row 8, that is 3 rows down and no columns across.
            SetFormulaRC(target, col, ShiftedFormula(from.FormulaRC(row, col), shift, 0));
            // The cells were copied past Put, so the last row and column are moved here.
            lastRow_ = std::max(lastRow_, target);
            lastCol_ = std::max(lastCol_, col);
        }
    }
    for (const CellRange& merge : from.merges_) {
        // A merge that reaches beyond the copied rows is left out.
        if (merge.Row1 >= row1 && merge.Row2 <= row2)
            MergeCells({merge.Row1 + shift, merge.Col1, merge.Row2 + shift, merge.Col2});
    }
}

void Worksheet::KolonlariDegistir()
{
    // With last column 5, 1 and 5 change places, 2 and 4 too, and 3 stays. Columns past the last
    // one keep their number.
    const auto mirrored = [this](int col) { return col <= lastCol_ ? lastCol_ + 1 - col : col; };
    for (int row = 1; row <= StoredRows() && lastCol_ > 1; ++row) {
        // Fills a short row up to the last column, without which the reversal would run past its
        // end. It has to happen before the column settings are renumbered, so that the added cells
        // take their old column's style along.
        Reach(row, lastCol_);
        std::vector<Cell>& cells = rows_[size_t(row - 1)];
        std::reverse(cells.begin(), cells.begin() + lastCol_);
        for (int col = 1; col <= lastCol_; ++col) {
            // A line on the left of a cell must stand on its right once the order is reversed.
            // Equal sides need no new format.
            if (const TCellFormat& format = GetCellFormat(row, col); format.BorderLeft != format.BorderRight) {
                ChangeFormat(CellRange::Cell(row, col),
                             [](TCellFormat& turned) { std::swap(turned.BorderLeft, turned.BorderRight); });
            }
        }
    }
    colInfos_ = Renumbered(colInfos_, mirrored);
    for (CellRange& merge : merges_) {
        // The ends change roles: with last column 5, a merge of columns 1 to 2 becomes 4 to 5.
        if (merge.Col2 <= lastCol_)
            merge = {merge.Row1, mirrored(merge.Col2), merge.Row2, mirrored(merge.Col1)};
    }
}

} // namespace tavelmor
