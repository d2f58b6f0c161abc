/*
 * Keeps a table's columns, records, current record and arrangement, and tells of changes through
 * one gate. A value is read from the record's own cell if it has one, otherwise from the source
 * field bound to the column; writes try the source first. Columns and records change through
 * methods that adjust the bindings and the current record, then call Announce. While an update is
 * open, Announce only gathers changes; when the last one closes, it rearranges the rows if needed
 * and calls TableChanged once.
 */
#include "platform/table/table_model.h"

#include "platform/errors.h"
#include "platform/turkish_text.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace tavelmor {

ColumnRef::ColumnRef(int position) : index(position) {}

ColumnRef::ColumnRef(QString field) : name(std::move(field)) {}

ColumnRef::ColumnRef(const char* field) : name(field) {}

TableModel::ColumnChange::ColumnChange(TableModel& table, int column) : table_(table), column_(column) {}

// Runs at the end of the statement that called ChangeColumn, after the assignment made through the
// arrow. Rebinding is needed because the assignment may have changed DataField. Guarded is there
// because this is a destructor, which must not let an exception out.
TableModel::ColumnChange::~ColumnChange()
{
    Guarded([this] {
        table_.BindColumns();
        table_.Announce(Change::Columns);
    });
}

TableColumn* TableModel::ColumnChange::operator->()
{
    return &table_.columns_[column_];
}

// Holds announcements back for the life of the object. Updates nest, and only the end of the
// outermost one lets them through.
TableUpdate::TableUpdate(TableModel& table) : table_(table)
{
    table_.BeginUpdate();
}

TableUpdate::~TableUpdate()
{
    Guarded([this] { table_.EndUpdate(); });
}

RecordChangeHold::RecordChangeHold(TableModel& table) : table_(table)
{
    ++table_.recordChangeHolds_;
}

// Replaces all record changes told during the hold with one call, where -1, -1 names no particular
// cell. With nested holds the inner ones return early and leave the flag for the outermost.
RecordChangeHold::~RecordChangeHold()
{
    if (--table_.recordChangeHolds_ > 0 || !std::exchange(table_.recordChangeHeld_, false))
        return;
    Guarded([this] { table_.OnRecordChanged(-1, -1); });
}

TableModel::TableModel() = default;

TableModel::~TableModel() = default;

// Starts afresh: sort keys, filters, groups and the records' own cells all go by column index and
// would point at the wrong columns. The records themselves remain, but blank.
void TableModel::SetColumns(std::vector<TableColumn> columns)
{
    columns_ = std::move(columns);
    sortKeys_.clear();
    filters_.clear();
    groupColumns_.clear();
    preparedColumns_.clear();
    std::ranges::fill(records_, Record{});
    BindColumns();
    arrangementStale_ = true;
    Announce(Change::Columns);
}

int TableModel::AddColumn(TableColumn column)
{
    columns_.push_back(std::move(column));
    BindColumns();
    Announce(Change::Columns);
    return ColumnCount() - 1;
}

// SetColumns blanks the records, so copies without the removed cell are made first and put back
// afterwards. The update stays open until then, so rows are not arranged over blank records.
void TableModel::RemoveColumn(const ColumnRef& column)
{
    const int index = IndexOfColumn(column);
    std::vector<Record> records = records_;
    for (Record& record : records) {
        // A record's cells are sized only when one is written, so the list can be shorter than the
        // columns.
        if (index < std::ssize(record.cells))
            record.cells.erase(record.cells.begin() + index);
    }
    std::vector<TableColumn> columns = columns_;
    columns.erase(columns.begin() + index);

    const TableUpdate update(*this);
    SetColumns(std::move(columns));
    records_ = std::move(records);
}

const std::vector<TableColumn>& TableModel::Columns() const
{
    return columns_;
}

int TableModel::ColumnCount() const
{
    return static_cast<int>(columns_.size());
}

// A name, if given, decides and the index is ignored. A field containing a dot is also found by
// the part WithoutTablePrefix leaves. Gives -1 if nothing matches; IndexOfColumn is the variant
// that throws.
int TableModel::FindColumn(const ColumnRef& column) const
{
    if (column.name.isEmpty())
        return column.index >= 0 && column.index < ColumnCount() ? column.index : -1;
    for (int index = 0; index < ColumnCount(); ++index) {
        const QString& field = columns_[index].DataField;
        if (SameText(field, column.name) || (field.contains('.') && SameText(WithoutTablePrefix(field), column.name)))
            return index;
    }
    return -1;
}

int TableModel::IndexOfColumn(const ColumnRef& column) const
{
    const int index = FindColumn(column);
    if (index < 0)
        throw Exception("Tabloda böyle bir kolon yok: " +
                        (column.name.isEmpty() ? QString::number(column.index) : column.name));
    return index;
}

const TableColumn& TableModel::ColumnAt(const ColumnRef& column) const
{
    return columns_[IndexOfColumn(column)];
}

TableModel::ColumnChange TableModel::ChangeColumn(const ColumnRef& column)
{
    return {*this, IndexOfColumn(column)};
}

CellFormat TableModel::FormatOf(const ColumnRef& column) const
{
    const int index = IndexOfColumn(column);
    // A column with no source field behind it is formatted as Auto.
    return {columns_[index], fields_[index] < 0 ? CellType::Auto : source_->FieldType(fields_[index]), numberDisplay_};
}

void TableModel::SetNumberDisplay(const NumberDisplay& display)
{
    numberDisplay_ = display;
    Announce(Change::Cells);
}

// Keeps fields_ in step with columns_: entry n is the source field of column n, or negative when
// there is none. It has to run after any change of columns or source, since reads and writes index
// it without a check.
void TableModel::BindColumns()
{
    fields_.clear();
    for (const TableColumn& column : columns_)
        fields_.push_back(source_ ? source_->FieldIndex(column.DataField) : -1);
}

void TableModel::SetSource(std::unique_ptr<TableSource> source)
{
    BeginUpdate();
    source_ = std::move(source);
    records_.clear();
    current_ = -1;
    // Columns set beforehand are kept; only a table without any takes one per source field, with
    // the field name as title too.
    if (source_ && columns_.empty()) {
        for (const QString& field : source_->FieldNames())
            columns_.emplace_back(field, field);
        Announce(Change::Columns);
    }
    BindColumns();
    Reload();
    EndUpdate();
}

TableSource* TableModel::Source() const
{
    return source_.get();
}

// With a source, all records start blank, which drops their own cells and has them prepared again.
// Without one the records are the only copy of the data and stay.
void TableModel::Reload()
{
    if (source_)
        records_.assign(source_->RecordCount(), {});
    // Limits the current record to the last one, which gives -1 for an empty table.
    current_ = std::min(current_, RecordCount() - 1);
    arrangementStale_ = true;
    Announce(Change::Rows);
}

int TableModel::RecordCount() const
{
    return static_cast<int>(records_.size());
}

bool TableModel::HasMoreRecords() const
{
    return source_ && source_->HasMore();
}

bool TableModel::FetchMore()
{
    if (!HasMoreRecords())
        return false;
    source_->Fetch(false);
    AdoptFetchedRecords();
    return true;
}

void TableModel::FetchAllRecords()
{
    if (!HasMoreRecords())
        return;
    source_->Fetch(true);
    AdoptFetchedRecords();
}

// Only adds blank records at the end, so those already there keep their cells and their prepared
// mark.
void TableModel::AdoptFetchedRecords()
{
    records_.resize(source_->RecordCount());
    Announce(Change::RowsAdded);
}

int TableModel::AppendRecord(const std::vector<Variant>& values)
{
    // Everything is fetched first, so that the end of the list is also the end of the source.
    FetchAllRecords();
    const TableUpdate update(*this);
    const int record = InsertRecord(RecordCount());
    for (int column = 0; column < std::ssize(values); ++column)
        SetValueAt(column, record, values[column]);
    // A blank record has been placed by InsertRecord already; one with values must be sorted and
    // filtered by them.
    arrangementStale_ = arrangementStale_ || !values.empty();
    return record;
}

int TableModel::InsertRecord(int before)
{
    const int record = std::clamp(before, 0, RecordCount());
    const bool atEnd = record == RecordCount();
    // The source comes first, so a refusal throws before the table's own list has changed.
    if (source_ && !source_->Insert(record))
        throw Exception("Bu listeye satır eklenemez.");
    records_.emplace(records_.begin() + record);
    // The current record moved down by one, so its index follows it.
    if (current_ >= record)
        ++current_;
    RecordsMoved(record, 1);

    // AppendRecord holds one update itself, hence the limit of 1: more than that means a larger
    // batch is open, and a single rearrangement at its end is cheaper than placing each record.
    if (updates_ > 1 || !groupColumns_.empty()) {
        arrangementStale_ = true;
    } else if (IsArranged()) {
        // An empty record passes no filter and sorts anywhere, so it stays where the user asked for it.
        const auto place = std::ranges::find(shown_, record) - shown_.begin();
        // Inserting record 1 into shown {2, 0, 1}: its place is 2, the shift gives {3, 0, 2}, and
        // the insertion gives {3, 0, 1, 2}. If the record at that index is not shown, or there is
        // none, the new one goes last.
        for (int& other : shown_)
            other += other >= record;
        shown_.insert(shown_.begin() + place, record);
        rows_ = shown_;
    }
    Announce(atEnd && groupColumns_.empty() ? Change::RowsAdded : Change::Rows);
    return record;
}

void TableModel::RemoveRecord(int record)
{
    if (record < 0 || record >= RecordCount())
        return;
    // In an arranged table the neighbour on screen takes over, the next row or else the previous
    // one. It must be looked up before the erase, while the row numbers still hold.
    if (record == current_ && IsArranged()) {
        const int row = RowOfRecord(record);
        current_ = RecordOfRow(row + 1) >= 0 ? RecordOfRow(row + 1) : RecordOfRow(row - 1);
    }
    if (source_)
        source_->Remove(record);
    records_.erase(records_.begin() + record);
    // Indexes after the removed record drop by one: if 4 is removed and 7 became current, it is
    // now 6. Removing the last of five while it is current gives min(4, 3), so 3.
    current_ = std::min(current_ - (current_ > record), RecordCount() - 1);
    RecordsMoved(record, -1);
    arrangementStale_ = true;
    Announce(Change::Rows);
    TellRecordChanged(-1, record);
}

// A negative count works as 0. Records are removed from the end, so those remaining keep their
// index.
void TableModel::SetRecordCount(int count)
{
    const TableUpdate update(*this);
    while (RecordCount() > std::max(count, 0))
        RemoveRecord(RecordCount() - 1);
    while (RecordCount() < count)
        AppendRecord();
}

void TableModel::ClearRecords()
{
    // With no current record, the removals need not look for a neighbour each time. Fetching
    // everything comes next, or records still waiting in the source would survive.
    current_ = -1;
    FetchAllRecords();
    SetRecordCount(0);
}

// Calls OnPrepareRecord once per record, on first reading. The mark is set before the call, and
// preparing_ stops values read inside the handler from starting another preparation.
void TableModel::PrepareRecord(int record) const
{
    if (preparing_ || !OnPrepareRecord || record < 0 || record >= RecordCount() || records_[record].prepared)
        return;
    records_[record].prepared = true;
    const QScopedValueRollback guard(preparing_, true);
    OnPrepareRecord(record);
}

// Makes the record read afresh: it will be prepared again, and own cells covering a source field
// or filled by preparation are dropped. Values written to unbound columns stay, as they exist
// nowhere else.
void TableModel::RecordRefreshed(int record)
{
    Record& own = records_.at(record);
    own.prepared = false;
    for (int column = 0; column < std::ssize(own.cells); ++column) {
        if (fields_[column] >= 0 || preparedColumns_.contains(column))
            own.cells[column].reset();
    }
    arrangementStale_ = true;
    Announce(IsArranged() ? Change::Rows : Change::Cells);
}

// Reads without preparing the record. An own cell goes before the source; an index out of range
// gives an empty value.
Variant TableModel::StoredValue(int column, int record) const
{
    if (record < 0 || record >= RecordCount())
        return {};
    const auto& cells = records_[record].cells;
    if (column < std::ssize(cells) && cells[column])
        return *cells[column];
    // A list that its owner has shortened may be painted before `Reload` is called.
    return fields_[column] >= 0 && record < source_->RecordCount() ? source_->Value(fields_[column], record)
                                                                   : Variant();
}

Variant TableModel::ValueAt(const ColumnRef& column, int record) const
{
    const int index = IndexOfColumn(column);
    // Must come before the read, as the handler may fill this very cell.
    PrepareRecord(record);
    return StoredValue(index, record);
}

// Writes one cell, adding records up to the given one if needed. A negative record is ignored. The
// arrangement is not marked stale, so a write alone does not ask for a new sort.
void TableModel::SetValueAt(const ColumnRef& column, int record, const Variant& value)
{
    const int index = IndexOfColumn(column);
    if (record < 0)
        return;
    // Waiting records are fetched before new ones are made, so that the index reaches an existing
    // record if there is one.
    while (record >= RecordCount()) {
        if (!FetchMore())
            SetRecordCount(record + 1);
    }

    const std::optional<Variant::Type> type = columns_[index].ValueType;
    const Variant typed = type ? value.ConvertedTo(*type) : value;
    // Only a change is told, so that a row rule that writes its own cells again comes to rest.
    const bool tell = !preparing_ && (OnRecordChanged || recordChangeHolds_ > 0);
    const Variant old = tell ? StoredValue(index, record) : Variant();

    auto& cells = records_[record].cells;
    // Remembered so that RecordRefreshed can drop these cells and let the handler fill them again.
    if (preparing_)
        preparedColumns_.insert(index);
    // A value set during preparation never reaches the source. Otherwise the source is asked, and
    // the table keeps the value itself if there is no field or it refuses. When the source
    // accepts, an older own cell is emptied, or it would hide the new value.
    if (preparing_ || fields_[index] < 0 || !source_->SetValue(fields_[index], record, typed)) {
        cells.resize(columns_.size());
        cells[index] = typed;
    } else if (index < std::ssize(cells)) {
        cells[index].reset();
    }
    if (preparing_)
        return;
    Announce(Change::Cells);
    // Compares what is now stored, not what was passed in, so a source that alters or keeps a
    // value is judged by its result.
    if (tell && !(StoredValue(index, record) == old))
        TellRecordChanged(index, record);
}

void TableModel::TellRecordChanged(int column, int record)
{
    if (recordChangeHolds_ > 0)
        recordChangeHeld_ = true;
    else
        OnRecordChanged(column, record);
}

QString TableModel::TextOf(int column, int record, const Variant& value, const CellFormat& format) const
{
    QString text = format.Text(value);
    if (OnGetDisplayText)
        OnGetDisplayText(column, record, text);
    return text;
}

QString TableModel::TextAt(const ColumnRef& column, int record) const
{
    const int index = IndexOfColumn(column);
    if (record < 0 || record >= RecordCount())
        return {};
    return TextOf(index, record, ValueAt(index, record), FormatOf(index));
}

CellStyle TableModel::StyleAt(const ColumnRef& column, int record) const
{
    const int index = IndexOfColumn(column);
    CellStyle style = columns_[index].Style;
    if (OnCellStyle && record >= 0 && record < RecordCount())
        OnCellStyle(index, record, style);
    return style;
}

// Reads the source field directly, even if no column shows it and past any own cell. A name the
// source lacks is looked up as a column, which throws if there is none.
Variant TableModel::FieldValue(const QString& field, int record) const
{
    if (record < 0 || record >= RecordCount())
        return {};
    const int index = source_ ? source_->FieldIndex(field) : -1;
    return index < 0 ? ValueAt(field, record) : source_->Value(index, record);
}

// Fetches only as far as needed. The position carries over between fetches, so no record is
// compared twice; -1 comes only after the source is exhausted.
int TableModel::FindRecord(const ColumnRef& column, const Variant& value)
{
    const int index = IndexOfColumn(column);
    int record = 0;
    do {
        for (; record < RecordCount(); ++record) {
            if (ValueToArrange(index, record) == value)
                return record;
        }
    } while (FetchMore());
    return -1;
}

bool TableModel::IsChecked(const ColumnRef& column, int record) const
{
    return FormatOf(column).IsChecked(ValueAt(column, record));
}

// Looks at the fetched records only, unlike CheckAll, which fetches the rest first.
std::vector<int> TableModel::CheckedRecords(const ColumnRef& column) const
{
    const int index = IndexOfColumn(column);
    const CellFormat format = FormatOf(index);
    std::vector<int> checked;
    for (int record = 0; record < RecordCount(); ++record) {
        if (format.IsChecked(ValueToArrange(index, record)))
            checked.push_back(record);
    }
    return checked;
}

void TableModel::CheckAll(const ColumnRef& column, bool checked)
{
    const int index = IndexOfColumn(column);
    FetchAllRecords();
    const TableUpdate update(*this);
    // Goes through ShownRecords, so records outside that list keep their value.
    for (const int record : ShownRecords())
        SetValueAt(index, record, checked ? columns_[index].CheckedValue : columns_[index].UncheckedValue);
}

bool TableModel::CanEditCell(const ColumnRef& column, int record) const
{
    const int index = FindColumn(column);
    if (index < 0 || record < 0 || record >= RecordCount())
        return false;
    // The column's own settings come first. The handler is asked only if they allow editing, so it
    // can refuse but not permit what the column forbids.
    bool allowed = columns_[index].CanEdit && columns_[index].ColEnabled && columns_[index].Type != CellType::Button;
    if (allowed)
        OnCanEdit(index, record, allowed);
    return allowed;
}

// Asks the handler alone, leaving out the column's settings that CanEditCell checks. An unknown
// column gives false here, not an exception.
bool TableModel::RowTakesCell(const ColumnRef& column, int record) const
{
    const int index = FindColumn(column);
    if (index < 0 || record < 0 || record >= RecordCount())
        return false;
    bool allowed = true;
    OnCanEdit(index, record, allowed);
    return allowed;
}

// The path for a user's edit. An equal value, or empty over empty, ends it without calling a
// handler. OnValidate runs before the write, so an exception there leaves the cell as it was.
void TableModel::EditCell(const ColumnRef& column, int record, Variant value)
{
    const int index = IndexOfColumn(column);
    const Variant old = ValueAt(index, record);
    if (value == old || (value.IsEmpty() && old.IsEmpty()))
        return;
    OnValidate(index, record, value);
    SetValueAt(index, record, value);
    OnCellChanged(index, record);
}

int TableModel::CurrentRecord() const
{
    return current_;
}

void TableModel::StoreCurrentRecord(int record)
{
    current_ = record;
}

void TableModel::BeginUpdate()
{
    ++updates_;
}

void TableModel::EndUpdate()
{
    // None adds no change of its own; the call just releases what has gathered.
    if (--updates_ == 0)
        Announce(Change::None);
}

bool TableModel::IsUpdating() const
{
    return updates_ > 0;
}

void TableModel::Announce(Change change)
{
    // Relies on the order of Change: the larger kind stands for the smaller ones gathered with it.
    pending_ = std::max(pending_, change);
    if (updates_ > 0)
        return;
    // Rows left over from an earlier arrangement count too, so that Arrange can undo them once
    // nothing arranges the table any more.
    if (std::exchange(arrangementStale_, false) && (IsArranged() || !rows_.empty())) {
        // Anything announced during Arrange is only added to pending_, which prevents a nested
        // round.
        const QScopedValueRollback hold(updates_, 1);
        Arrange();
        pending_ = std::max(pending_, Change::Rows);
    }
    if (pending_ != Change::None)
        TableChanged(std::exchange(pending_, Change::None));
}

void TableModel::TableChanged(Change) {}

// Called by InsertRecord and RemoveRecord with the record and +1 or -1, after records_ has changed
// but before the announcement, so that record indexes kept elsewhere can be shifted in time.
void TableModel::RecordsMoved(int, int) {}

} // namespace tavelmor
