/*
 * Turns a report's cells into styled, linked workbook rows, while it sums the amounts and splits
 * the records into the user's groups. A record's keys are first compared with the open groups,
 * which writes subtotals and headings where they changed; then its amounts join the sums and its
 * cells go to the current row. The current sheet and row are shared state, and moving to the next
 * row is also where interruptions, full sheets and page ends are handled. Layout and columns must
 * be set before the rows that depend on them; finishing comes last.
 */
#include "reporting/result/report_writer.h"

#include "core/db/rows.h"
#include "core/lib/local_calendar.h"
#include "platform/data/data_set.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/turkish_text.h"
#include "platform/whole_characters.h"
#include "reporting/result/column_fit.h"
#include "ui/workbook/number_format.h"

#include <QScopedValueRollback>
#include <QThread>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message KayitSayisi{-1260};
}

// Stands for "no number format" in the style cache's key, so that a text's style stays apart from
// that of a number with 0 decimals.
constexpr int kNotANumber = -1;
constexpr Look kGroupLook{.bold = true, .underline = true};

/// Calls `visit` with each cell and the number of its column.
void ForEachCell(const ReportRow& cells, const auto& visit)
{
    int column = 0;
    for (const ReportCell& cell : cells) {
        // A cell without a column of its own follows the one before it: columns 0, 5, 0 land in 1,
        // 5 and 6.
        column = cell.column > 0 ? cell.column : column + 1;
        visit(column, cell);
    }
}

int DecimalsOf(const ReportLayout& layout, TNDSType kind)
{
    return layout.Numbers.places[kind == ndstNone ? ndstMiktar : kind];
}

QString BreakFieldValue(const auto& record, const QString& field)
{
    // Without a dot `indexOf` gives -1, so the whole name is used; "A.B" reads the field "B". A
    // level without a field has the same empty key for all records and never starts a group by
    // itself.
    return field.isEmpty() ? QString() : record[field.mid(field.indexOf('.') + 1)].AsString();
}

} // namespace

Decimal ReportSums::operator[](int column) const
{
    return size_t(column) < sums_.size() ? sums_[size_t(column)] : Decimal();
}

void ReportSums::Add(int column, Decimal amount)
{
    // The column number is the index, so slot 0 stays unused. The list grows only as far as the
    // highest column added to.
    if (size_t(column) >= sums_.size())
        sums_.resize(size_t(column) + 1);
    sums_[size_t(column)] += amount;
}

void ReportSums::Add(const ReportSums& other)
{
    for (size_t column = 1; column < other.sums_.size(); ++column)
        Add(int(column), other.sums_[column]);
}

void ReportSums::Reset()
{
    sums_.clear();
}

/// The open group of one break level.
struct ReportWriter::Group {
    QString key;
    int count = 0;
    ReportSums sums;
};

ReportWriter::ReportWriter() : sheet_(&Book.Sheet()) {}

// Defined here because `groups_` holds `Group`, which the header only declares.
ReportWriter::~ReportWriter() = default;

void ReportWriter::SetColumns(std::vector<ReportColumn> columns)
{
    columns_ = std::move(columns);
    titles_.reset();
    sheetColumns_.clear();
    int col = 0;
    for (const ReportColumn& column : columns_) {
        // Only present columns take a place on the sheet: present, left out, present gives 1, 0,
        // 2. A hidden column is present and keeps its place.
        sheetColumns_.push_back(column.present ? ++col : 0);
        if (column.present && column.hidden)
            sheet_->SetColHidden(col, true);
        if (column.present && column.exceptional)
            exceptionalColumns_.insert(col);
    }
}

const ReportColumn& ReportWriter::ColumnAt(int column) const
{
    static const ReportColumn undeclared;
    return size_t(column) <= columns_.size() ? columns_[size_t(column - 1)] : undeclared;
}

int ReportWriter::SheetColumn(int column) const
{
    if (size_t(column) <= sheetColumns_.size())
        return sheetColumns_.at(size_t(column - 1));
    // Undeclared columns close up over those left out: with four declared and one of them left
    // out, column 5 lies in sheet column 4.
    return column - int(std::ranges::count(sheetColumns_, 0));
}

void ReportWriter::Titles(const Look& look)
{
    // Only titles in a sheet's first row are remembered for repeating; the test must come before
    // `Heading` moves the row on.
    if (row_ == 1) {
        repeatedTitles_ = look;
        Book.BaslikBas = true;
    }
    if (!titles_) {
        titles_.emplace();
        for (const ReportColumn& column : columns_)
            titles_->push_back(ReportCell(column.title).With(column.alignedRight ? look::Right : look::Plain));
    }
    Heading(*titles_, look);
}

void ReportWriter::Detail(const ReportRow& cells, const Look& look)
{
    // The sums come before `NewSheetControl`, since that may run the page-end function, whose
    // totals have to include this row.
    AddToSums(cells);
    WriteCells(cells, look, RowKind::Detail);
    NewSheetControl();
}

void ReportWriter::Line(const ReportRow& cells, const Look& look)
{
    RaporBas(cells, look);
    NewSheetControl();
}

void ReportWriter::Heading(const ReportRow& cells, const Look& look)
{
    WriteCells(cells, look, RowKind::Heading);
    NewSheetControl();
}

void ReportWriter::Total(const ReportSums& sums, const ReportRow& cells, const Look& look)
{
    // Both calls fill the same row, as `WriteCells` does not move on. A cell of `cells` in a
    // summed column replaces the sum there.
    WriteCells(CellsOf(sums, true), look, RowKind::Heading);
    Heading(cells, look);
}

void ReportWriter::Blank(int rows)
{
    for (; rows > 0; --rows)
        NewSheetControl();
}

void ReportWriter::RaporBas(const ReportRow& cells, const Look& look)
{
    WriteCells(cells, look, RowKind::Line);
}

void ReportWriter::WriteCells(const ReportRow& cells, const Look& look, RowKind kind)
{
    ForEachCell(cells, [&](int column, const ReportCell& cell) {
        const ReportColumn& declared = ColumnAt(column);
        // Nothing is written for these columns, yet `AddToSums` still counts their amounts.
        if (!declared.present || declared.hidden)
            return;
        // A record's amount that was never entered reads as nought.
        if (cell.value.IsNull() && kind == RowKind::Detail && declared.summed)
            WriteCell(column, Decimal(), look, kind);
        else if (!cell.value.IsNull())
            WriteCell(column, cell, look.With(cell.look), kind);
    });
}

TNDSType ReportWriter::KindOf(int column, const ReportCell& cell) const
{
    return cell.kind != ndstNone ? cell.kind : ColumnAt(column).kind;
}

void ReportWriter::WriteCell(int column, const ReportCell& cell, const Look& look, RowKind kind)
{
    const ReportColumn& declared = ColumnAt(column);
    const int col = SheetColumn(column);
    const Variant& value = cell.value;
    const TNDSType numberKind = KindOf(column, cell);
    int decimals = kNotANumber;
    if (value.IsNumber()) {
        const bool isCount = numberKind == ndstNone && value.GetType() == Variant::Type::Integer;
        decimals = isCount ? 0 : DecimalsOf(Layout, numberKind);
    }
    // Dates are all as wide; to the left they do not run into the text that follows.
    const Look shown = value.IsDate() ? look::Left.With(look) : look;
    // The look is laid over the style the cell already has, so formatting applied to it earlier is
    // kept where the look does not change it.
    sheet_->SetStyleRC(row_, col, StyleOf(sheet_->StyleRC(row_, col), shown, decimals));

    if (value.IsNumber()) {
        // Sums are kept unscaled, so dividing here scales a detail and its total alike, and once:
        // 12500 with a scale of 1000 is written as 12.5.
        const Decimal scale = numberKind == ndstNone ? Decimal(1) : Layout.NDSOlcek[numberKind];
        sheet_->SetNumberRC(row_, col, scale == 1 ? value.AsDecimal() : scale.IsZero() ? 0 : value.AsDecimal() / scale);
    } else if (value.IsDate() && Layout.FarsiDates) {
        sheet_->SetTextRC(row_, col, LocalizationConvert::DateToLocalStr(value.AsDate()));
    } else if (value.IsDate() && value.AsTime() == QTime(0, 0)) {
        sheet_->SetDateRC(row_, col, value.AsDate());
    } else {
        QString text = value.AsString();
        if (Layout.FarsiDates && LocalizationConvert::CanBeFarsiDate(text))
            text = LocalizationConvert::StrDateToStrFarsi(text);
        const bool cut = declared.maxLength > 0 && !cell.whole;
        sheet_->SetTextRC(row_, col, cut ? FirstCharacters(text, declared.maxLength) : text);
    }

    // The cell's own link goes before the column's, even in a heading. A column with a length
    // limit stores the full value as its key, because the sheet may show it cut; otherwise the
    // keys stay empty and the window takes the cell's text.
    if (cell.link)
        WriteLink(col, *cell.link, cell.keys);
    else if (kind != RowKind::Heading && declared.link.index() != 0 && !value.IsEmpty())
        WriteLink(col, declared.link, declared.maxLength > 0 ? QStringList(value.AsString().trimmed()) : QStringList());
}

StyleId ReportWriter::StyleOf(StyleId base, const Look& look, int decimals)
{
    // One style is made for each combination and then reused. The layout's number display is not
    // part of the key, so it must not change once rows are written.
    const auto [entry, isNew] = styles_.try_emplace({base, look, decimals});
    if (isNew) {
        TCellFormat format = Book.Format(base);
        look.ApplyTo(format);
        if (decimals != kNotANumber)
            format.NumberFormat = GroupedNumberFormat(decimals, Layout.Numbers.kind == notTamGoster);
        entry->second = Book.Style(format);
    }
    return entry->second;
}

void ReportWriter::WriteLink(int col, const LinkTarget& target, const QStringList& keys)
{
    if (target.index() == 0)
        return sheet_->SetLinkRC(row_, col, {});
    // Cells store the target's place in this list plus 1, which leaves 0 for "no link"; `TargetOf`
    // takes the 1 off again. Entries must therefore never be moved or removed.
    auto known = std::ranges::find(linkTargets_, target);
    if (known == linkTargets_.end())
        known = linkTargets_.insert(known, target);
    sheet_->SetLinkRC(row_, col, {int(known - linkTargets_.begin()) + 1, keys});
}

LinkTarget ReportWriter::TargetOf(const StoredLink& link) const
{
    return link.target > 0 ? linkTargets_.at(size_t(link.target - 1)) : LinkTarget();
}

const ReportSums& ReportWriter::GrandTotal() const
{
    return grandTotal_;
}

ReportSums& ReportWriter::AddSums()
{
    // The report keeps this reference while more sums are added; a deque leaves references to its
    // elements valid when it grows at the end, which a vector would not.
    return sums_.emplace_back();
}

void ReportWriter::AddToSums(const ReportRow& cells)
{
    ForEachCell(cells, [this](int column, const ReportCell& cell) {
        if (!ColumnAt(column).summed || !cell.value.IsNumber())
            return;
        Decimal amount = cell.value.AsDecimal();
        // With 0 decimals, 1.4 and 1.4 print as 1 and 1: rounded first they add up to 2, otherwise
        // to 2.8, which prints as 3.
        if (Layout.RoundSums)
            amount = amount.Round(DecimalsOf(Layout, KindOf(column, cell)));
        grandTotal_.Add(column, amount);
        for (ReportSums& sums : sums_)
            sums.Add(column, amount);
        // All open levels receive the amount, so an outer subtotal covers its inner groups.
        // `Regroup` has to run first, or the record would count in the group before.
        for (Group& group : groups_)
            group.sums.Add(column, amount);
    });
}

ReportRow ReportWriter::CellsOf(const ReportSums& sums, bool withZeros) const
{
    ReportRow cells;
    for (int column = 1; size_t(column) <= columns_.size(); ++column) {
        const Decimal sum = sums[column];
        if (ColumnAt(column).summed && (withZeros || !sum.IsZero())) {
            // A whole sum of no kind becomes an integer, so that `WriteCell` shows it without
            // decimals, like the counts it was added from.
            const bool isCount = ColumnAt(column).kind == ndstNone && sum.IsWhole();
            cells.push_back(At(column, isCount ? ReportCell(sum.ToInteger()) : ReportCell(sum)));
        }
    }
    return cells;
}

bool ReportWriter::HasSubtotals() const
{
    return std::ranges::any_of(Layout.Breaks, &BreakLevel::OrderSum);
}

bool ReportWriter::Groups() const
{
    return HasSubtotals() || (Layout.KirKaySay && Layout.Breaks.size() > 1);
}

QStringList ReportWriter::KeysOf(const auto& record) const
{
    QStringList keys;
    for (const BreakLevel& level : Layout.Breaks)
        keys << BreakFieldValue(record, level.field);
    return keys;
}

std::optional<QString> ReportWriter::TitleOf(const auto& record) const
{
    // No title field means that the key is the heading; a title field that is empty in the record
    // gives an empty heading.
    return Layout.BaslikSaha.isEmpty() ? std::nullopt : std::optional(BreakFieldValue(record, Layout.BaslikSaha));
}

void ReportWriter::RecordDetail(const auto& record, const ReportRow& cells, const Look& look)
{
    if (!Groups())
        return Detail(cells, look);
    GroupedDetail(KeysOf(record), cells, look, TitleOf(record));
}

bool ReportWriter::Regroup(const DbRow& record)
{
    // The record's own `Detail` then finds the same keys open and writes no second heading.
    return Groups() && Regroup(KeysOf(record), TitleOf(record));
}

bool ReportWriter::ListsRecords() const
{
    // Without a subtotal level a cumulative listing would have no rows to carry the sums, so the
    // records are listed after all.
    return !Layout.Kumule || !HasSubtotals();
}

void ReportWriter::Detail(const DbRow& record, const ReportRow& cells, const Look& look)
{
    RecordDetail(record, cells, look);
}

void ReportWriter::Detail(const TDataSet& record, const ReportRow& cells, const Look& look)
{
    RecordDetail(record, cells, look);
}

void ReportWriter::GroupedDetail(const QStringList& keys, const ReportRow& cells, const Look& look,
                                 const std::optional<QString>& title)
{
    if (!Groups())
        return Detail(cells, look);
    Regroup(keys, title);
    for (Group& group : groups_)
        ++group.count;
    if (ListsRecords())
        Detail(cells, look);
    else
        AddToSums(cells);
}

bool ReportWriter::Regroup(const QStringList& keys, const std::optional<QString>& title)
{
    // Finds the outermost level that changed; all levels inside it start anew too. From A, X to A,
    // Y only level 1 changes; from A, X to B, X both do. With no group open, all levels open.
    size_t changed = 0;
    while (changed < groups_.size() && SameText(groups_[changed].key, keys.value(qsizetype(changed))))
        ++changed;
    if (changed == Layout.Breaks.size())
        return false;
    CloseGroups(changed);
    OpenGroups(changed, keys, title);
    return true;
}

void ReportWriter::OpenGroups(size_t outermost, const QStringList& keys, const std::optional<QString>& title)
{
    for (size_t level = outermost; level < Layout.Breaks.size(); ++level) {
        const QString key = keys.value(qsizetype(level));
        groups_.push_back({key});
        // A level without subtotals gets no heading, but stays open for its key and its count.
        if (!Layout.Breaks[level].OrderSum)
            continue;
        sheet_->SetTextRC(row_, 1, level == 0 ? title.value_or(key) : key);
        Format(CellRange::Cell(row_, 1), kGroupLook);
        KirilimSatiriYap(row_);
        // A cumulated group is one row: its sums will join its heading.
        if (!Layout.Kumule || level + 1 < Layout.Breaks.size())
            NewSheetControl();
    }
}

void ReportWriter::CloseGroups(size_t outermost)
{
    // Runs from the innermost level outwards: with three open groups and `outermost` 1 it visits
    // 2, then 1. The comparison is made before the decrement, so the unsigned index does not wrap
    // within the loop.
    for (size_t level = groups_.size(); level-- > outermost;) {
        if (Layout.Breaks[level].OrderSum)
            WriteSums(groups_[level].sums, color::Black);
    }
    // The counts follow after all the subtotals, also for levels that have none. The groups are
    // dropped only after both loops have read them.
    for (size_t level = groups_.size(); Layout.KirKaySay && level-- > outermost;) {
        sheet_->SetTextRC(row_, 1, msg::KayitSayisi.Text() + ' ' + QString::number(groups_[level].count));
        Format(CellRange::Cell(row_, 1), kGroupLook);
        NewSheetControl();
    }
    groups_.resize(outermost);
}

void ReportWriter::WriteSums(const ReportSums& sums, CellColor color)
{
    Heading(CellsOf(sums, false), kGroupLook.With({.color = color}));
}

void ReportWriter::CloseBreakLevels()
{
    // Keeps the grand total from being written again when `Finish` follows `RapFormat_Kisitli`,
    // and means that a report without groups gets none here.
    if (groups_.empty())
        return;
    CloseGroups(0);
    if (HasSubtotals())
        WriteSums(grandTotal_, color::Maroon);
}

int ReportWriter::CurrentRow() const
{
    return row_;
}

void ReportWriter::GoToRow(int row)
{
    row_ = std::max(row, 1);
}

void ReportWriter::NewSheetControl()
{
    if (QThread::currentThread()->isInterruptionRequested())
        Abort();
    if (++row_ > Book.MaxRow) {
        // `NewSheet` forgets the look, so it is copied first. `Titles` then writes in row 1 and so
        // remembers it again for the sheet after.
        const std::optional<Look> titles = repeatedTitles_;
        NewSheet();
        if (titles)
            Titles(*titles);
        OnModifyColumns();
    }
    // The page-end function writes rows that come through here themselves; without `endingPage_`
    // the page, still full, would end again and again. The rollback also resets the flag when an
    // exception passes.
    if (endPage_ && !endingPage_ && RowsOnPage() >= pageRows_) {
        const QScopedValueRollback ending(endingPage_, true);
        endPage_();
    }
}

void ReportWriter::PageBreak(int countedAbove)
{
    sheet_->AddRowPageBreak(row_);
    // With `row_` at 61 and `countedAbove` 2 the page starts at 59, so `RowsOnPage` is already 2.
    pageStart_ = row_ - countedAbove;
}

void ReportWriter::CarryOver(int rows, std::function<void()> endPage)
{
    pageRows_ = rows;
    endPage_ = std::move(endPage);
}

int ReportWriter::RowsOnPage() const
{
    return row_ - pageStart_;
}

void ReportWriter::NewSheet(const QString& name)
{
    // Both tests are needed: blank rows move `row_` without filling the sheet, while `RaporBas`
    // can fill row 1 without moving on.
    if (row_ > 1 || sheet_->LastRow() > 0)
        sheet_ = &Book.AddSheet(name);
    else if (!name.isEmpty())
        sheet_->SheetName = name;
    row_ = pageStart_ = 1;
    repeatedTitles_.reset();
    // Column hiding belongs to a sheet, so it has to be applied anew to this one.
    SetColumns(columns_);
}

void ReportWriter::SelectSheet(int number)
{
    sheet_ = &Book.Sheet(number);
    row_ = sheet_->LastRow() + 1;
    pageStart_ = sheet_->RowPageBreaks().empty() ? 1 : *sheet_->RowPageBreaks().rbegin();
}

Worksheet& ReportWriter::Sheet()
{
    return *sheet_;
}

void ReportWriter::Format(const CellRange& range, const Look& look)
{
    FormatRaporBookRange(*sheet_, range, look);
}

void ReportWriter::Box(const CellRange& range)
{
    sheet_->SetBorder(range, BorderLine::Medium);
}

void ReportWriter::KirilimSatiriYap(int row)
{
    // The mark is a flag in the format of the row's first cell, so later formatting of that cell
    // must leave it alone.
    sheet_->ChangeFormat(CellRange::Cell(row, 1), [](TCellFormat& format) { format.ProtectionHidden = true; });
}

void ReportWriter::RapFormat_Kisitli(const CellRange& range)
{
    CloseBreakLevels();
    FitColumns(Book, range, Layout, exceptionalColumns_);
    fitted_ = true;
}

void ReportWriter::Finish()
{
    if (std::exchange(finished_, true))
        return;
    // What the report gave may refer to its locals, which are gone by now.
    endPage_ = {};
    OnModifyColumns.Clear();
    // The page-end function is gone by now, so these closing rows end no page, though they can
    // still run on to a new sheet.
    CloseBreakLevels();
    if (!fitted_)
        FitColumns(Book, {1, 1, TRaporBook::kMaxRows, TRaporBook::kMaxCols}, Layout, exceptionalColumns_);
    // Mirroring comes last because the steps before it, and the exceptional columns, go by the
    // unmirrored column numbers.
    for (int sheet = 1; Layout.MirrorColumns && sheet <= Book.NumSheets(); ++sheet)
        Book.Sheet(sheet).KolonlariDegistir();
}

void ReportWriter::SetStatus(const Caption& text)
{
    // The worker sets the text while the window's timer reads it, so both take the lock.
    const std::lock_guard lock(statusMutex_);
    status_ = text;
}

QString ReportWriter::Status() const
{
    const std::lock_guard lock(statusMutex_);
    return status_.Text();
}

} // namespace tavelmor
