#pragma once

#include "reporting/result/report_cell.h"
#include "reporting/result/report_layout.h"
#include "ui/workbook/workbook.h"

#include <deque>
#include <mutex>
#include <optional>

namespace tavelmor {

class DbRow;
class TDataSet;

/// Sums by column number, unscaled. A column that nothing was added to has 0.
class ReportSums {
public:
    Decimal operator[](int column) const;
    void Add(int column, Decimal amount);
    void Add(const ReportSums& other);
    void Reset();

private:
    std::vector<Decimal> sums_;
};

/// Writes a report's rows into its workbook; see docs/guide/workbook.md. It knows no window. It belongs to the
/// report's worker until `Finish`, and nobody else may touch it meanwhile, except to read `Status`.
///
///     report.SetColumns({TextColumn(503).Linked(ActMuplan), TextColumn(706), AmountColumn(522).Summed()});
///     report.Titles();
///     for (; !query.Eof(); query.Next())
///         report.Detail(query, {query["HESAP_KODU"], query["HS_ADI"], query["BORC"]});
///     report.Total(report.GrandTotal(), {At(2, msg::Toplam)});
///
/// Column numbers count the declared columns from 1, whether they are present or not. Columns beyond the declared
/// ones follow the last, so a report with a free layout needs to declare none.
class ReportWriter {
public:
    ReportWriter();
    ~ReportWriter();

    ReportLayout Layout;
    TRaporBook Book;

    // Rows. Each call writes the current row and moves on to the next.

    /// Holds for the rows that follow; a report with blocks of different shapes calls it for each.
    void SetColumns(std::vector<ReportColumn> columns);
    /// The columns' titles. Written as a sheet's first row, they are repeated when the report runs on to a new sheet.
    void Titles(const Look& look = look::Title);
    /// A row whose summed columns are added to every sum.
    void Detail(const ReportRow& cells, const Look& look = {});
    /// The same for a record that takes part in the user's groups: where a break field of `record` has changed, the
    /// subtotals, counts and headings are written first.
    void Detail(const DbRow& record, const ReportRow& cells, const Look& look = {});
    void Detail(const TDataSet& record, const ReportRow& cells, const Look& look = {});
    /// The same with the break values given, outermost first; `title` stands for the outermost one in its heading.
    void GroupedDetail(const QStringList& keys, const ReportRow& cells, const Look& look = {},
                       const std::optional<QString>& title = {});
    /// Writes what a change of the break fields at `record` calls for, as its `Detail` would, so that a heading of
    /// the report's own before the record's row stands in the record's group. True when a group started.
    bool Regroup(const DbRow& record);
    /// False in a cumulative listing by the user's groups, which sums the records instead of listing them.
    bool ListsRecords() const;
    /// A row that adds to no sum.
    void Line(const ReportRow& cells, const Look& look = {});
    /// A row that adds to no sum and takes no links from its columns.
    void Heading(const ReportRow& cells, const Look& look = look::Title);
    /// The sums in their columns, and `cells` (a label, a balance) in theirs.
    void Total(const ReportSums& sums, const ReportRow& cells = {}, const Look& look = look::Total);
    void Blank(int rows = 1);

    // Sums.

    const ReportSums& GrandTotal() const;
    /// A sum that every later `Detail` adds to: an account's, a month's, a page's. The report resets it.
    ReportSums& AddSums();

    // Pages and sheets.

    /// The next row starts a page. The `countedAbove` rows before it count towards the new page, as a book whose count
    /// of lines takes the page-end lines into the next page's.
    void PageBreak(int countedAbove = 0);
    /// After each row that makes `RowsOnPage` reach `rows`, runs `endPage`, which writes the page's totals, calls
    /// `PageBreak` and writes what is carried over.
    void CarryOver(int rows, std::function<void()> endPage);
    int RowsOnPage() const;
    /// Goes on in the first row of a new sheet; a sheet that is still empty is only named.
    void NewSheet(const QString& name = {});
    /// Goes on below the last row of an earlier sheet.
    void SelectSheet(int number);
    Worksheet& Sheet();
    /// After a full sheet was followed by a new one.
    Event<> OnModifyColumns;

    // Single cells, for statements whose rows are not written in one go.

    int CurrentRow() const;
    void GoToRow(int row);
    /// Writes into the current row and stays there; adds to no sum.
    void RaporBas(const ReportRow& cells, const Look& look = {});
    /// Moves on to the next row, or to a new sheet when this one is full.
    void NewSheetControl();
    /// Where a declared column lies on the sheet; 0 when it is left out. Ranges are in the sheet's columns.
    int SheetColumn(int column) const;
    void Format(const CellRange& range, const Look& look);
    void Box(const CellRange& range);
    /// Marks a row as one at which a dot-matrix print may start a new page.
    void KirilimSatiriYap(int row);

    // Finishing.

    /// Fits the columns to the rows of this range alone, so that a footnote does not widen them.
    /// `Finish` then leaves the widths.
    void RapFormat_Kisitli(const CellRange& range);
    /// Closes the open groups, writes their grand total and sizes the columns. A second call does nothing.
    void Finish();

    /// What the window shows while the report is written. Cheap, and safe from any thread.
    void SetStatus(const Caption& text);
    QString Status() const;

    /// For the window: where a stored link leads.
    LinkTarget TargetOf(const StoredLink& link) const;

private:
    enum class RowKind { Detail, Line, Heading };
    struct Group;

    const ReportColumn& ColumnAt(int column) const;
    TNDSType KindOf(int column, const ReportCell& cell) const;
    void WriteCells(const ReportRow& cells, const Look& look, RowKind kind);
    void WriteCell(int column, const ReportCell& cell, const Look& look, RowKind kind);
    void WriteLink(int col, const LinkTarget& target, const QStringList& keys);
    void AddToSums(const ReportRow& cells);
    StyleId StyleOf(StyleId base, const Look& look, int decimals);
    ReportRow CellsOf(const ReportSums& sums, bool withZeros) const;

    bool HasSubtotals() const;
    /// The records fall into the user's groups: where a level takes subtotals, or where two or three levels count
    /// their records without them.
    bool Groups() const;
    void RecordDetail(const auto& record, const ReportRow& cells, const Look& look);
    QStringList KeysOf(const auto& record) const;
    std::optional<QString> TitleOf(const auto& record) const;
    bool Regroup(const QStringList& keys, const std::optional<QString>& title);
    void CloseGroups(size_t outermost);
    void OpenGroups(size_t outermost, const QStringList& keys, const std::optional<QString>& title);
    void CloseBreakLevels();
    void WriteSums(const ReportSums& sums, CellColor color);

    Worksheet* sheet_;
    int row_ = 1;
    int pageStart_ = 1;
    std::vector<ReportColumn> columns_;
    /// The row of the columns' titles, made once for the columns: a report may write it for each of many blocks.
    std::optional<ReportRow> titles_;
    std::vector<int> sheetColumns_;
    std::set<int> exceptionalColumns_;
    std::optional<Look> repeatedTitles_;
    std::map<std::tuple<StyleId, Look, int>, StyleId> styles_;
    std::vector<LinkTarget> linkTargets_;
    ReportSums grandTotal_;
    std::deque<ReportSums> sums_;
    std::vector<Group> groups_;
    int pageRows_ = 0;
    std::function<void()> endPage_;
    bool endingPage_ = false;
    bool fitted_ = false;
    bool finished_ = false;
    mutable std::mutex statusMutex_;
    Caption status_;
};

} // namespace tavelmor
